/*
 * Covers its parent with a coloured veil that has one shaped hole. A left-drag on the veil moves
 * the hole, a corner image resizes it, and image buttons around the hole change the opacity, open
 * a shape popup or close the overlay. PaintHole is the one place the hole moves: it repaints the
 * old box, records the new centre and radius, and places the buttons again. paint fills the four
 * bands around the hole box and draws the box itself from FTile, a tile that is rebuilt only when
 * its FTileKey changes.
 */
#include "draw/u_KAVRI2DDrawSpotLight.h"

#include "platform/ui/HudButton.h"
#include "platform/ui/HudWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Popup.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor PopupFill = QColor::fromRgba(0xEA044596);
constexpr float PopupPadding = 25;
constexpr float ShapeButtonHeight = 22;

} // namespace

// Tile fits whichever path is chosen into the hole box, so only the paths' proportions matter, not
// their coordinates. Any shape value not named here, ShapeCircle included, gets the last path.
QString TKAVRI2DSpotLight::ShapeData(intptr_t AShape)
{
    switch (AShape) {
    case ShapeRectangle:
        return QStringLiteral("M 351.860,344.072 L 288.129,344.072 L 288.129,282.197 L 351.860,282.197 Z");
    case ShapeTriangle:
        return QStringLiteral("M 351.860,328.926 L 281.046,328.926 L 316.451,294.551 Z");
    case ShapeStar:
        return QStringLiteral("M 281.083,295.840 L 307.968,292.080 L 319.973,268.394 L 331.981,292.080 L 358.866,295.840 "
                              "L 339.393,314.263 L 344.039,340.259 L 319.973,327.959 L 295.910,340.259 L 300.499,314.263 Z");
    default:
        return QStringLiteral(
            "M 351.860,313.135 C 351.860,321.661 348.745,328.949 342.511,334.998 L 342.511,334.998 C 336.277,341.051 "
            "328.771,344.076 319.993,344.072 L 319.993,344.072 C 311.218,344.076 303.712,341.051 297.478,334.998 L "
            "297.478,334.998 C 291.248,328.949 288.129,321.661 288.129,313.135 L 288.129,313.135 C 288.129,304.615 "
            "291.248,297.330 297.478,291.278 L 297.478,291.278 C 303.712,285.229 311.218,282.201 319.993,282.197 L "
            "319.993,282.197 C 328.771,282.201 336.277,285.229 342.511,291.278 L 342.511,291.278 C 348.745,297.330 "
            "351.860,304.615 351.860,313.135 L 351.860,313.135 Z");
    }
}

TKAVRI2DSpotLight::TKAVRI2DSpotLight(ui::Object* AOwner)
    : ui::Object(AOwner)
{
    // The path is set before the first PaintHole so that the first tile already has a shape.
    FShapePath.setData(ShapeData(FShape));
    setHitTest(true);
    setAutoCapture(true);

    // Tag 0 matches no case in ButtonClick and OnClick is cleared as well, so this image only
    // drags.
    FSizeImage = NewButton(0);
    FSizeImage->OnClick = nullptr;
    FSizeImage->setCursor(Qt::SizeFDiagCursor);
    // Each move adds the pointer's x offset from the press point to the radius. PlaceControls then
    // moves the image right by the same amount, which brings the press point back under the
    // pointer, so offsets do not pile up. E.g. press at 8 and move to 18: the radius grows by 10
    // and the image moves 10 to the right.
    FSizeImage->OnMouseDown = [this](ui::Object*, ui::MouseButton b, ui::ShiftState, float x, float y) {
        FResize = b == ui::MouseButton::Left;
        FResizePos = QPointF(x, y);
    };
    FSizeImage->OnMouseMove = [this](ui::Object*, ui::ShiftState, float x, float) {
        if (FResize)
            SetRadius(FRadius + int32_t(std::lround(x - FResizePos.x())));
    };
    FSizeImage->OnMouseUp = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { FResize = false; };
    FBtnOpacityInc = NewButton(TagOpacityInc);
    FBtnOpacityDec = NewButton(TagOpacityDec);
    FBtnClose = NewButton(TagClose);
    FBtnShape = NewButton(TagShape);

    FPopup = new ui::Popup(this);
    FPopup->setSize(150, 140);
    FPopup->setPlacementTarget(FBtnShape);
    FPopup->setPlacement(ui::Placement::Bottom);
    FPopupWin = new ui::HudWindow(FPopup);
    FPopupWin->setAlign(ui::Align::Client);
    FPopupWin->setFill(PopupFill);
    FPopupWin->setShowCaption(false);
    FPopupWin->setShowSizeGrip(false);
    FPopupLayout = new ui::Layout(FPopupWin);
    FPopupLayout->setHitTest(false);
    FPopupLayout->setPadding(ui::Bounds::all(PopupPadding));
    FPopupLayout->setAlign(ui::Align::Client);
    // Each new top-aligned button goes below the ones before it.
    FPopupBtnRectangle = NewShapeButton(QStringLiteral("사각형"), ShapeRectangle);
    FPopupBtnCircle = NewShapeButton(QStringLiteral("원"), ShapeCircle);
    FPopupBtnStar = NewShapeButton(QStringLiteral("별"), ShapeStar);
    FPopupBtnTriangle = NewShapeButton(QStringLiteral("삼각형"), ShapeTriangle);

    setAlign(ui::Align::Contents);
    // The first hole is centred on whatever size the overlay has at this point.
    PaintHole(width() / 2, height() / 2);
}

TKAVRI2DSpotLight::~TKAVRI2DSpotLight() = default;

ui::Image* TKAVRI2DSpotLight::NewButton(intptr_t ATag)
{
    auto* B = new ui::Image(this);
    B->setTag(ATag);
    // Buttons start hidden and are shown only by PlaceControls, so none appears before a hole
    // exists.
    B->setVisible(false);
    B->setHitTest(true);
    B->setWrapMode(ui::WrapMode::Stretch);
    B->setCursor(Qt::PointingHandCursor);
    B->OnClick = [this](ui::Object* s) { ButtonClick(s); };
    return B;
}

ui::HudButton* TKAVRI2DSpotLight::NewShapeButton(const QString& ACaption, intptr_t ATag)
{
    auto* B = new ui::HudButton(FPopupLayout);
    B->setText(ACaption);
    B->setTag(ATag);
    B->setHeight(ShapeButtonHeight);
    B->setAlign(ui::Align::Top);
    B->OnClick = [this](ui::Object* s) { ShapeClick(s); };
    return B;
}

ui::HudButton* TKAVRI2DSpotLight::PopupButton(intptr_t AShape) const
{
    switch (AShape) {
    case ShapeRectangle: return FPopupBtnRectangle;
    case ShapeCircle: return FPopupBtnCircle;
    case ShapeTriangle: return FPopupBtnTriangle;
    case ShapeStar: return FPopupBtnStar;
    }
    return nullptr;
}

void TKAVRI2DSpotLight::SetButtonBitmap(ui::Image* AButton, const gfx::Bitmap& B)
{
    AButton->setBitmap(B);
    // The button takes its bitmap's size, and since the placements depend on button widths, they
    // are computed again when a hole already exists.
    AButton->setSize(float(B.width()), float(B.height()));
    if (FHasHole)
        PlaceControls();
}

void TKAVRI2DSpotLight::SetSizeBitmap(const gfx::Bitmap& B) { SetButtonBitmap(FSizeImage, B); }
void TKAVRI2DSpotLight::SetCloseBitmap(const gfx::Bitmap& B) { SetButtonBitmap(FBtnClose, B); }
void TKAVRI2DSpotLight::SetOpacityIncBitmap(const gfx::Bitmap& B) { SetButtonBitmap(FBtnOpacityInc, B); }
void TKAVRI2DSpotLight::SetOpacityDecBitmap(const gfx::Bitmap& B) { SetButtonBitmap(FBtnOpacityDec, B); }
void TKAVRI2DSpotLight::SetShapeBitmap(const gfx::Bitmap& B) { SetButtonBitmap(FBtnShape, B); }

void TKAVRI2DSpotLight::SetRadius(int32_t Value)
{
    if (Value == FRadius)
        return;
    FRadius = std::clamp(Value, MinRadius, MaxRadius);
    PaintHole(FOldx, FOldy);
}

void TKAVRI2DSpotLight::SetColor(uint32_t Value)
{
    FColor = Value;
    // The veil colour shows everywhere, so the whole overlay is repainted.
    repaint();
}

void TKAVRI2DSpotLight::SetStrokeColor(uint32_t Value)
{
    FStrokeColor = Value;
    // Only the stroke changes, and it lies inside the hole box.
    if (FHasHole)
        repaint(HoleBox());
}

void TKAVRI2DSpotLight::SetStrokeThickness(float Value)
{
    // The hole box grows or shrinks with the stroke, so it is repainted at the old thickness and
    // again at the new one. The buttons sit on the box's edges and are placed again. A negative
    // thickness is taken as 0.
    if (FHasHole)
        repaint(QRectF(TileRect()));
    FStrokeThickness = std::max(0.0f, Value);
    if (FHasHole) {
        repaint(QRectF(TileRect()));
        PlaceControls();
    }
}

void TKAVRI2DSpotLight::SetShow(bool Value)
{
    if (Value == visible())
        return;
    setVisible(Value);
    repaint();
}

QRectF TKAVRI2DSpotLight::HoleBox() const
{
    // The box reaches past the radius by the stroke width. E.g. radius 50, thickness 3 and centre
    // (200, 150) give (147, 97, 106, 106).
    const float r = float(FRadius) + FStrokeThickness;
    return QRectF(FOldx - r, FOldy - r, 2 * r, 2 * r);
}

// toAlignedRect takes the smallest integer rectangle holding the box, so fractional edges round
// outward.
QRect TKAVRI2DSpotLight::TileRect() const { return HoleBox().toAlignedRect(); }

QRect TKAVRI2DSpotLight::ShownTileRect() const
{
    // By the time SetRadius calls PaintHole, FRadius already holds the new radius, which is why
    // the radius of the shown hole is kept apart in FOldRadius.
    const float r = float(FOldRadius) + FStrokeThickness;
    return QRectF(FOldx - r, FOldy - r, 2 * r, 2 * r).toAlignedRect();
}

void TKAVRI2DSpotLight::PaintHole(float X, float Y)
{
    // Whatever the centre, even off the board: the box of the hole on screen is always repainted,
    // at the size it was cut, so no part of a larger hole is left behind.
    if (FHasHole)
        repaint(QRectF(ShownTileRect()));
    // The new centre and radius are stored before the second repaint and before PlaceControls,
    // both of which read them through HoleBox.
    FOldx = X;
    FOldy = Y;
    FOldRadius = FRadius;
    FHasHole = true;
    repaint(QRectF(TileRect()));
    PlaceControls();
}

void TKAVRI2DSpotLight::PlaceControls()
{
    const QRectF G = HoleBox();
    const float l = float(G.left()), t = float(G.top()), r = float(G.right()), b = float(G.bottom());
    // The size image hangs below the bottom-right corner, close sits centred above the top edge,
    // shape sits above the top-left corner, and the two opacity buttons sit in a row below the
    // bottom-left corner with a 10-unit gap between them.
    FSizeImage->setPosition(r - FSizeImage->width(), b);
    FBtnClose->setPosition(l + float(G.width()) / 2 - FBtnClose->width() / 2, t - FBtnClose->height());
    FBtnShape->setPosition(l, t - FBtnShape->height());
    FBtnOpacityInc->setPosition(l, b);
    FBtnOpacityDec->setPosition(l + FBtnOpacityInc->width() + 10, b);
    for (ui::Image* B : {FSizeImage, FBtnClose, FBtnShape, FBtnOpacityInc, FBtnOpacityDec})
        B->setVisible(true);
}

const QImage& TKAVRI2DSpotLight::Tile(qreal ADpr)
{
    const QRect box = TileRect();
    // The key holds the hole box relative to the tile's integer origin, so moving the hole by
    // whole pixels reuses the tile. A change in the fractional offset, pixel ratio, radius, shape,
    // colour or stroke rebuilds it.
    TileKey key {HoleBox().translated(-box.topLeft()), ADpr, FRadius, FShape, FColor, FStrokeColor, FStrokeThickness};
    if (key == FTileKey && !FTile.isNull())
        return FTile;
    FTileKey = key;
    // The image is sized in device pixels, rounded up, and carries the ratio so that painting can
    // use logical units. E.g. a 106-wide box at ratio 1.5 gives 159 pixels.
    FTile = QImage(QSize(int(std::ceil(box.width() * ADpr)), int(std::ceil(box.height() * ADpr))),
        QImage::Format_ARGB32_Premultiplied);
    FTile.setDevicePixelRatio(ADpr);
    FTile.fill(QColor::fromRgba(FColor));
    QPainter p(&FTile);
    p.setRenderHint(QPainter::Antialiasing);
    const float t = FStrokeThickness;
    // The shape is inset by the stroke width so that the stroke, which is centred on the path,
    // stays inside the box.
    const QRectF S = key.Box.adjusted(t, t, -t, -t);
    const QPainterPath shape = FShapePath.fittedInto(S);
    // The shape becomes see-through with smooth edges; the rest of the box keeps the surround.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(shape, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A zero thickness draws no outline; a QPen of width 0 would draw a cosmetic one-pixel line
    // instead.
    if (t > 0)
        p.strokePath(shape, QPen(QColor::fromRgba(FStrokeColor), t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    return FTile;
}

void TKAVRI2DSpotLight::paint(QPainter& painter)
{
    ui::Object::paint(painter);
    const QColor c = QColor::fromRgba(FColor);
    const QRect all = localRect().toAlignedRect();
    if (!FHasHole) {
        painter.fillRect(all, c);
        return;
    }
    const QRect box = TileRect();
    // The surround: the bands above and below the box, then left and right of it.
    const QRect bands[] = {
        QRect(QPoint(all.left(), all.top()), QPoint(all.right(), box.top() - 1)),
        QRect(QPoint(all.left(), box.bottom() + 1), QPoint(all.right(), all.bottom())),
        QRect(QPoint(all.left(), box.top()), QPoint(box.left() - 1, box.bottom())),
        QRect(QPoint(box.right() + 1, box.top()), QPoint(all.right(), box.bottom())),
    };
    // The veil is filled band by band, so it never paints over the hole and whatever lies beneath
    // shows through. Each band is clipped to the overlay, and a band comes out empty when the box
    // reaches or passes that edge. E.g. a box whose top is at or above the overlay's top leaves no
    // upper band.
    for (const QRect& b : bands) {
        const QRect r = b.intersected(all);
        if (!r.isEmpty())
            painter.fillRect(r, c);
    }
    if (box.intersects(all)) {
        // The tile is made at the device's pixel ratio so its edges stay sharp on high-density
        // screens; the ratio is 1 when the painter has no device.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.drawImage(QRectF(box), Tile(dpr));
    }
}

void TKAVRI2DSpotLight::mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    ui::Object::mouseDown(button, shift, x, y);
    // The base handler runs first; only a left press starts moving the hole.
    FMove = button == ui::MouseButton::Left;
}

void TKAVRI2DSpotLight::mouseMove(ui::ShiftState shift, float x, float y)
{
    ui::Object::mouseMove(shift, x, y);
    // The hole's centre jumps to the pointer, wherever on the overlay the press was made.
    if (FMove)
        PaintHole(x, y);
}

void TKAVRI2DSpotLight::mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    ui::Object::mouseUp(button, shift, x, y);
    FMove = false;
}

void TKAVRI2DSpotLight::ButtonClick(ui::Object* Sender)
{
    switch (Sender->tag()) {
    case TagOpacityInc:
    case TagOpacityDec: {
        const float step = Sender->tag() == TagOpacityInc ? 0.1f : -0.1f;
        // Kept on tenths so that five steps land on the limit exactly.
        const float v = std::round((opacity() + step) * 10.0f) / 10.0f;
        // The result is held to [MinOpacity, MaxOpacity], so a press at a limit changes nothing.
        setOpacity(std::clamp(v, MinOpacity, MaxOpacity));
        break;
    }
    case TagShape:
        FPopup->popup();
        break;
    case TagClose:
        SetShow(false);
        break;
    }
}

void TKAVRI2DSpotLight::ShapeClick(ui::Object* Sender)
{
    const intptr_t s = Sender->tag();
    // Only tags from ShapeRectangle to ShapeStar are taken as shapes; any other sender is ignored.
    if (s < ShapeRectangle || s > ShapeStar)
        return;
    FShape = s;
    FShapePath.setData(ShapeData(s));
    FPopup->closePopup();
    // Repainting at the same centre rebuilds the tile, because FShape is part of its key.
    PaintHole(FOldx, FOldy);
}
