// The canvas as one picture: the background colour plate and picture behind every layer, the
// snapshots and pictures that leave the canvas, and printing.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "common/u_Language.h"

#include "draw/u_KAVRI2DDrawBlind.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawPicture.h"
#include "draw/u_KAVRI2DDrawSpotLight.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include "platform/gfx/ColorText.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Printer.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Opaque white stands in for a colour text that cannot be read.
gfx::Color backColor(const QString& AText) { return gfx::colorFromText(AText).value_or(0xFFFFFFFFu); }

// Rounds to the nearest whole pixel and floors at zero, so a negative or inverted extent gives an
// empty size; under the default rounding mode 12.5 becomes 12 and 12.6 becomes 13.
int wholePixels(double AValue) { return std::max(0, int(std::nearbyint(AValue))); }

} // namespace

// Setting the text the canvas already has does nothing, so an existing background picture
// survives; any other text repaints the plate and always drops the picture.
void TKAVRI2DDrawCanvas::SetBackgroundColor(const QString& Value)
{
    if (Value == FBackgroundColor)
        return;
    ShowBackgroundColor(Value);
    SetBackgroundBitmap(nullptr);
}

// Changes only the plate, never the picture, which lets page loading set the colour before placing
// a picture whose margins take it.
void TKAVRI2DDrawCanvas::ShowBackgroundColor(const QString& Value)
{
    FBackgroundColor = Value;
    // The unparsed text is still what FBackgroundColor keeps, so an unreadable colour is saved
    // back as written while white is painted.
    const gfx::Color c = backColor(Value);
    // Fill and stroke get the same solid colour, so the plate shows no outline of its own.
    FBaseColor->setFill(ui::Brush::solid(c));
    FBaseColor->setStroke(ui::Brush::solid(c));
}

const gfx::Bitmap& TKAVRI2DDrawCanvas::BackgroundBitmap() const { return FBaseImage->bitmap(); }

void TKAVRI2DDrawCanvas::SetBackgroundBitmap(const gfx::Bitmap* B)
{
    // A null bitmap empties and hides the picture; the colour plate stays.
    if (!B) {
        FBaseImage->setBitmap(gfx::Bitmap());
        FBaseImage->setVisible(false);
        return;
    }
    // A bitmap handed in directly is always placed as not opaque.
    PlaceBackground(*B, false);
}

void TKAVRI2DDrawCanvas::PlaceBackground(const gfx::Bitmap& B, bool AOpaque)
{
    // The picture is built for the canvas's present size with the current colour, so the colour
    // must already be set when this runs.
    FBaseImage->setBitmap(KAVRIBackgroundPicture(B, width(), height(), backColor(FBackgroundColor), AOpaque));
    // The zoom and the pan place the picture afterwards; it starts at the canvas's own place.
    FBaseImage->setBounds(0, 0, width(), height());
    FBaseImage->setVisible(true);
}

bool TKAVRI2DDrawCanvas::SetBackgroundFile(const QString& AFilename)
{
    // A missing path or an undecodable file returns false and leaves the background as it was.
    if (!QFileInfo(AFilename).isFile())
        return false;
    const gfx::Bitmap picture(gfx::readImageFile(AFilename));
    // A file that holds no picture changes nothing, like a missing one.
    if (picture.isEmpty())
        return false;
    SetBackgroundBitmap(&picture);
    return true;
}

bool TKAVRI2DDrawCanvas::SetBackgroundStream(const QByteArray& AStream)
{
    const QImage image = gfx::readImage(AStream);
    if (image.isNull())
        return false;
    // Opacity follows the decoded image: one without an alpha channel is placed as opaque.
    PlaceBackground(gfx::Bitmap(image), !image.hasAlphaChannel());
    return true;
}

void TKAVRI2DDrawCanvas::SetCaptureImage(const gfx::Bitmap& AValue) { FCaptureImage->setBitmap(AValue); }

// Only hides the selection band of each draw thread; the bands stay owned by their threads and
// remain hidden afterwards.
void TKAVRI2DDrawCanvas::DisableAreaSelection()
{
    for (const auto& t : FDrawThread) {
        if (TKAVRISelection* band = t->Selection())
            band->SetHideSelection(true);
    }
}

std::unique_ptr<gfx::Bitmap> TKAVRI2DDrawCanvas::SnapShot(const TvgRect& AValue)
{
    // The bands are hidden before the screenshot so they are not captured in it.
    DisableAreaSelection();
    auto result = std::make_unique<gfx::Bitmap>(wholePixels(RectWidth(AValue)), wholePixels(RectHeight(AValue)));
    // A rectangle that rounds to zero width or height returns the empty bitmap without taking a
    // screenshot.
    if (result->isEmpty())
        return result;
    const gfx::Bitmap shot(makeScreenshot());
    // The source uses the exact rectangle and the target the rounded size, so a 10.4 wide area is
    // squeezed slightly into 10 pixels.
    result->canvas().drawBitmap(shot, QRectF(AValue.Left, AValue.Top, RectWidth(AValue), RectHeight(AValue)),
        QRectF(0, 0, result->width(), result->height()), 1.0f);
    return result;
}

// Builds the board from each layer's own snapshot rather than the screen, so layers outside the
// view or panned away are included; the layer lock is held for the whole build.
std::unique_ptr<gfx::Bitmap> TKAVRI2DDrawCanvas::Image_SaveToBitmap()
{
    std::lock_guard layers(FLayerCriticalSection);
    auto result = std::make_unique<gfx::Bitmap>();
    try {
        std::vector<TvgRect> boxes;
        boxes.reserve(FLayers.size());
        for (const TKAVRI2DLayer* layer : FLayers)
            boxes.push_back(layer->SceneBox());
        // The board box covers every layer's scene box together with the canvas size.
        const TKAVRIPixelBox box = KAVRIBoardPictureBox(KAVRIUnionPixels(boxes), width(), height());
        const QSize size = KAVRIBoardPictureSize(box);
        result->setSize(size.width(), size.height());
        // A board too large for one picture gives an empty one, which the caller can tell.
        if (result->isEmpty())
            return result;
        result->canvas().clear(backColor(FBackgroundColor));
        // Index i matches boxes because the list cannot change while the lock is held.
        for (std::size_t i = 0; i < FLayers.size(); ++i) {
            const std::unique_ptr<gfx::Bitmap> shot = FLayers[i]->SnapShot();
            if (!shot || shot->isEmpty())
                continue;
            const TvgRect& r = boxes[i];
            // Each shot is stretched to its scene box, shifted by the board's top-left; a board
            // Left of -50 and a layer Left of 10 put the layer at x 60.
            result->canvas().drawBitmap(*shot, QRectF(0, 0, shot->width(), shot->height()),
                QRectF(r.Left - double(box.Left), r.Top - double(box.Top), RectWidth(r), RectHeight(r)), 1.0f);
        }
    } catch (...) {
        // What was drawn so far is the picture; an empty one tells the caller that nothing was.
    }
    // After an exception the partly drawn picture is returned as it stands.
    return result;
}

bool TKAVRI2DDrawCanvas::Image_SavetoFile(const QString& AFilename, QString* AError)
{
    const std::unique_ptr<gfx::Bitmap> picture = Image_SaveToBitmap();
    // An empty board returns false without setting AError.
    if (!picture || picture->isEmpty())
        return false;
    const QString folder = QFileInfo(AFilename).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (AError)
            *AError = FormatLanguageText(LanguageTexts().UserMessage().FolderNotMade, { folder });
        return false;
    }
    // Saved with the JPEG quality constant; any write error is passed out through AError.
    return picture->saveToFile(AFilename, gfx::kJpegFileQuality, AError);
}

// Prints what is on screen now, stretched to the page.
bool TKAVRI2DDrawCanvas::PrinterCurrent() { return ui::Printer::printStretched({makeScreenshot()}); }

bool TKAVRI2DDrawCanvas::ShowBlind() const { return FBlind->visible(); }

void TKAVRI2DDrawCanvas::SetShowBlind(bool Value)
{
    FBlind->setVisible(Value);
    // Only showing brings the covers forward; hiding leaves the stacking as it is.
    if (Value)
        KeepCoversInFront();
}

bool TKAVRI2DDrawCanvas::ShowSpotLight() const { return FSpotLight->Show(); }

void TKAVRI2DDrawCanvas::SetShowSpotLight(bool Value)
{
    FSpotLight->SetShow(Value);
    if (Value)
        KeepCoversInFront();
}

void TKAVRI2DDrawCanvas::KeepCoversInFront()
{
    // Blind first, then spotlight, so the spotlight ends up above the blind.
    FBlind->bringToFront();
    FSpotLight->bringToFront();
}
