/*
 * Covers what a drawing canvas puts behind its layers and how it turns the board into pictures.
 * The background is a colour plus an optional picture, set from a bitmap, a file or bytes, and
 * scaled down, never up, and centred on that colour. Image_SaveToBitmap paints the layers over the
 * colour alone, growing to hold layers that lie outside the canvas. SnapShot copies an area
 * without the rubber-band selection. Image_SavetoFile writes by extension, PrinterCurrent prints,
 * and a capture image is taken as a copy.
 */
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawClass.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawThread.h"
#include "tests/draw/DrawTestPoints.h"
#include "tests/support/FileBytes.h"

#include "platform/ui/Printer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates a w x h bitmap cleared to one colour, so any pixel shows whether the picture covers that
// spot.
gfx::Bitmap picture(int w, int h, uint32_t color)
{
    gfx::Bitmap b(w, h);
    b.canvas().clear(color);
    return b;
}

// Opaque 0xAARRGGBB colours, compared directly with pixel() values.
constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t Blue = 0xFF0000FF;

} // namespace

TEST(CanvasBackground, StartsOpaqueWhiteWithoutPicture)
{
    TKAVRI2DDrawCanvas c(nullptr, 200, 100);
    EXPECT_EQ(c.BackgroundColor(), "#FFFFFFFF");
    EXPECT_TRUE(c.BackgroundBitmap().isEmpty());
    const gfx::Bitmap shot(c.makeScreenshot());
    EXPECT_EQ(shot.pixel(100, 50), 0xFFFFFFFFu);
}

// Setting the colour the canvas already has keeps the picture; any other colour drops the picture
// and fills with the new colour.
TEST(CanvasBackground, SameColourKeepsThePictureAnyOtherRemovesIt)
{
    TKAVRI2DDrawCanvas c(nullptr, 200, 100);
    c.SetBackgroundColor("#FF00FF00");
    const gfx::Bitmap p = picture(50, 50, Red);
    c.SetBackgroundBitmap(&p);
    ASSERT_FALSE(c.BackgroundBitmap().isEmpty());

    c.SetBackgroundColor("#FF00FF00");
    EXPECT_FALSE(c.BackgroundBitmap().isEmpty());

    c.SetBackgroundColor("#FF0000FF");
    EXPECT_TRUE(c.BackgroundBitmap().isEmpty());
    EXPECT_EQ(c.BackgroundColor(), "#FF0000FF");
    EXPECT_EQ(gfx::Bitmap(c.makeScreenshot()).pixel(100, 50), Blue);
}

// 3000x1000 on 1500x800 scales by min(0.5, 0.8) = 0.5 to 1500x500 at y 150..650. 400x300 is not
// enlarged and sits at (550, 250)-(950, 550). The inside rectangles stay 1 px clear of each edge,
// and the outside points fall just above or to the left of the picture.
TEST(CanvasBackground, PictureIsFittedAndCentredOnTheColour)
{
    struct Case {
        int pw, ph;
        QRect inside; // a rectangle of the canvas that the picture covers
        QPoint outside; // a canvas point it leaves to the colour
    };
    const Case cases[] = {
        {3000, 1000, QRect(0, 151, 1500, 498), QPoint(750, 140)},
        {400, 300, QRect(551, 251, 398, 298), QPoint(540, 400)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pw);
        TKAVRI2DDrawCanvas c(nullptr, 1500, 800);
        c.SetBackgroundColor("#FF00FF00");
        const gfx::Bitmap p = picture(k.pw, k.ph, Red);
        c.SetBackgroundBitmap(&p);
        const gfx::Bitmap& bg = c.BackgroundBitmap();
        // The stored background is a canvas-sized bitmap that already has the picture composed
        // onto the colour.
        ASSERT_EQ(bg.width(), 1500);
        ASSERT_EQ(bg.height(), 800);
        for (QPoint pt : {k.inside.topLeft(), k.inside.bottomRight(), k.inside.center()})
            EXPECT_EQ(bg.pixel(pt.x(), pt.y()), Red) << pt.x() << "," << pt.y();
        EXPECT_EQ(bg.pixel(k.outside.x(), k.outside.y()), Green);
        EXPECT_EQ(gfx::Bitmap(c.makeScreenshot()).pixel(k.inside.center().x(), k.inside.center().y()), Red);
    }
}

TEST(CanvasBackground, NullRemovesThePicture)
{
    TKAVRI2DDrawCanvas c(nullptr, 200, 100);
    const gfx::Bitmap p = picture(20, 20, Red);
    c.SetBackgroundBitmap(&p);
    c.SetBackgroundBitmap(nullptr);
    EXPECT_TRUE(c.BackgroundBitmap().isEmpty());
    EXPECT_EQ(gfx::Bitmap(c.makeScreenshot()).pixel(100, 50), 0xFFFFFFFFu);
}

// The 40x20 picture is not enlarged, so it lies centred at (80, 40)-(120, 60), and (100, 50) is
// blue. Neither the missing file nor the broken one replaces a picture already set.
TEST(CanvasBackground, FileSetsThePictureAndAMissingOrBadFileChangesNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("still.png");
    ASSERT_TRUE(picture(40, 20, Blue).saveToFile(good));
    const QString bad = dir.filePath("broken.jpg");
    ASSERT_TRUE(testfiles::WriteBytes(bad, "not a picture"));

    TKAVRI2DDrawCanvas c(nullptr, 200, 100);
    EXPECT_FALSE(c.SetBackgroundFile(dir.filePath("missing.png")));
    EXPECT_TRUE(c.BackgroundBitmap().isEmpty());
    EXPECT_TRUE(c.SetBackgroundFile(good));
    EXPECT_EQ(c.BackgroundBitmap().pixel(100, 50), Blue);
    EXPECT_FALSE(c.SetBackgroundFile(bad));
    EXPECT_EQ(c.BackgroundBitmap().pixel(100, 50), Blue);
}

// The picture makes a round trip through bytes in a QBuffer. Red is checked to within 2, and bytes
// that do not decode return false and keep the current picture.
TEST(CanvasBackground, StreamSetsThePicture)
{
    TKAVRI2DDrawCanvas c(nullptr, 200, 100);
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture(200, 100, Red).saveToStream(b));
    }
    EXPECT_TRUE(c.SetBackgroundStream(bytes));
    EXPECT_NEAR(int(qRed(c.BackgroundBitmap().pixel(10, 10))), 255, 2);
    EXPECT_FALSE(c.SetBackgroundStream(QByteArray("junk")));
    EXPECT_FALSE(c.BackgroundBitmap().isEmpty());
}

// The saved board is what the teacher saw: a layer inside the canvas keeps its place, not moved
// to the picture's corner.
TEST(CanvasBackground, BoardPictureKeepsTheLayersWhereTheyAreShownAndLeavesTheBackgroundPictureOut)
{
    // Corners at (50, 50) and (990, 790) show green, the colour, not the blue picture, which
    // proves the background picture is left out of the saved board.
    TKAVRI2DDrawCanvas c(nullptr, 1000, 800);
    c.SetBackgroundColor("#FF00FF00");
    // Centred in the view: (450, 350) - (550, 450).
    ASSERT_NE(c.Image_LoadFromBitmap(picture(100, 100, Red), 100, 100, false), nullptr);
    const gfx::Bitmap bg = picture(1000, 800, Blue);
    c.SetBackgroundBitmap(&bg);

    const std::unique_ptr<gfx::Bitmap> board = c.Image_SaveToBitmap();
    ASSERT_EQ(board->width(), 1000);
    ASSERT_EQ(board->height(), 800);
    EXPECT_EQ(board->pixel(500, 400), Red);
    EXPECT_EQ(board->pixel(455, 355), Red);
    EXPECT_EQ(board->pixel(50, 50), Green);
    EXPECT_EQ(board->pixel(990, 790), Green);
}

// A stroke drawn low on the right of an emptied board, as the board's save writes it.
TEST(CanvasBackground, SavedBoardHoldsAStrokeWhereItWasDrawn)
{
    // The saved board must be pixel-for-pixel the same as the screenshot at the same coordinates,
    // so the stroke is not shifted toward the board's origin.
    TKAVRI2DDrawCanvas c(nullptr, 1600, 900);
    c.SetBackgroundColor("#FFFFFFFF");
    c.Clear();
    ASSERT_NE(c.AddRectangleLayer(info(dtRectangle, 6.0f, Red), {at(1000, 700, 1), at(1400, 800, 1)}), nullptr);
    const QImage shown = c.makeScreenshot();
    const std::unique_ptr<gfx::Bitmap> board = c.Image_SaveToBitmap();
    ASSERT_EQ(board->width(), 1600);
    ASSERT_EQ(board->height(), 900);
    // The rectangle's four sides, and the white inside and around it.
    for (const QPoint p : {QPoint(1000, 750), QPoint(1400, 750), QPoint(1200, 700), QPoint(1200, 800)})
        EXPECT_EQ(board->pixel(p.x(), p.y()), Red) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(1200, 750), QPoint(990, 690), QPoint(3, 3), QPoint(200, 100), QPoint(1410, 810)})
        EXPECT_EQ(board->pixel(p.x(), p.y()), 0xFFFFFFFFu) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(1000, 750), QPoint(1200, 800), QPoint(1200, 750), QPoint(3, 3)})
        EXPECT_EQ(board->pixel(p.x(), p.y()), shown.pixel(p)) << p.x() << "," << p.y();
}

TEST(CanvasBackground, BoardPictureWithoutLayersIsTheColourOnly)
{
    TKAVRI2DDrawCanvas c(nullptr, 300, 200);
    c.SetBackgroundColor("#FF0000FF");
    const gfx::Bitmap bg = picture(300, 200, Red);
    c.SetBackgroundBitmap(&bg);
    const std::unique_ptr<gfx::Bitmap> board = c.Image_SaveToBitmap();
    ASSERT_EQ(board->width(), 300);
    ASSERT_EQ(board->height(), 200);
    for (QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)})
        EXPECT_EQ(board->pixel(p.x(), p.y()), Blue);
}

// The layer starts left of x 0, so the board extends left to the layer's rounded left edge and
// right to at least the canvas's 400. Canvas point (380, 250) moves right by -box.Left in it, and
// the height stays 300 because the layer fits vertically.
TEST(CanvasBackground, BoardPictureGrowsToHoldLayersOutsideTheCanvas)
{
    TKAVRI2DDrawCanvas c(nullptr, 400, 300);
    TKAVRI2DLayer* l = c.AddRectangleLayer(info(dtRectangle, 4.0f, Red), {at(-100, 50, 1), at(380, 250, 1)});
    ASSERT_NE(l, nullptr);
    const TvgRect box = l->SceneBox();
    const std::unique_ptr<gfx::Bitmap> board = c.Image_SaveToBitmap();
    // From the layer's left edge to the canvas's right one: the canvas keeps its place in it.
    EXPECT_EQ(board->width(), std::max<int>(400, int(std::nearbyint(box.Right))) - int(std::nearbyint(box.Left)));
    EXPECT_EQ(board->height(), 300);
    EXPECT_EQ(board->pixel(int(std::nearbyint(-box.Left)) + 380, 250), Red) << "the corner drawn at (380, 250)";
}

// The signature bytes show that the format follows the extension, PNG for .png and JPEG for .jpg.
// A path through an existing plain file, or an unknown extension, makes the save fail.
TEST(CanvasBackground, SaveToFileFollowsTheExtensionAndReportsFailure)
{
    QTemporaryDir dir;
    TKAVRI2DDrawCanvas c(nullptr, 120, 80);
    c.SetBackgroundColor("#FF0000FF");
    const QString png = dir.filePath("a/b/board.png");
    ASSERT_TRUE(c.Image_SavetoFile(png)); // the folders are made
    gfx::Bitmap back;
    ASSERT_TRUE(back.loadFromFile(png));
    EXPECT_EQ(back.width(), 120);
    EXPECT_EQ(back.pixel(60, 40), Blue);
    EXPECT_TRUE(testfiles::ReadBytes(png).startsWith("\x89PNG"));

    const QString jpg = dir.filePath("board.jpg");
    ASSERT_TRUE(c.Image_SavetoFile(jpg));
    EXPECT_TRUE(testfiles::ReadBytes(jpg).startsWith("\xFF\xD8"));

    ASSERT_TRUE(testfiles::WriteBytes(dir.filePath("plain"), "x"));
    EXPECT_FALSE(c.Image_SavetoFile(dir.filePath("plain/board.png"))); // a file in the way
    EXPECT_FALSE(c.Image_SavetoFile(dir.filePath("board.unknownext")));
}

// The band is made visible and shown over the area, yet every sampled pixel is the green colour.
// Afterwards the band is left hidden, and fractional edges give 130 wide (170.6 - 40.4 = 130.2).
TEST(CanvasBackground, SnapShotCopiesTheAreaWithoutTheRubberBand)
{
    TKAVRI2DDrawCanvas c(nullptr, 400, 300);
    c.SetBackgroundColor("#FF00FF00");
    TKAVRISelection* band = c.DrawThread(0)->Selection();
    ASSERT_NE(band, nullptr);
    band->setBounds(50, 50, 100, 80);
    band->setVisible(true);
    band->SetHideSelection(false);

    const std::unique_ptr<gfx::Bitmap> shot = c.SnapShot({40.4f, 40, 170.6f, 140});
    ASSERT_EQ(shot->width(), 130);
    ASSERT_EQ(shot->height(), 100);
    for (int y = 0; y < shot->height(); y += 3) {
        for (int x = 0; x < shot->width(); x += 3)
            ASSERT_EQ(shot->pixel(x, y), Green) << x << "," << y;
    }
    EXPECT_TRUE(band->HideSelection());
}

// The 40x40 layer lands at (10, 10)-(50, 50) in a snapshot that starts at (170, 120), so (30, 30)
// is red and (2, 2) is the default white.
TEST(CanvasBackground, SnapShotShowsLayersAtTheirPlace)
{
    TKAVRI2DDrawCanvas c(nullptr, 400, 300);
    c.Image_LoadFromBitmap(picture(40, 40, Red), 40, 40, false); // (180, 130) - (220, 170)
    const std::unique_ptr<gfx::Bitmap> shot = c.SnapShot({170, 120, 230, 180});
    ASSERT_EQ(shot->width(), 60);
    EXPECT_EQ(shot->pixel(30, 30), Red);
    EXPECT_EQ(shot->pixel(2, 2), 0xFFFFFFFFu);
}

// The print is redirected to a PDF and the redirect is reset before any ASSERT can return early.
// The regex counts /Type /Page but not /Pages, so exactly one page is checked.
TEST(CanvasBackground, PrintsTheCanvasOnOneLandscapePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    ui::Printer::setOutputFileForTesting(pdf);
    TKAVRI2DDrawCanvas c(nullptr, 320, 200);
    c.Image_LoadFromBitmap(picture(40, 40, Red), 40, 40, false);
    const bool printed = c.PrinterCurrent();
    ui::Printer::setOutputFileForTesting(QString());
    ASSERT_TRUE(printed);
    const QString text = QString::fromLatin1(testfiles::ReadBytes(pdf));
    ASSERT_TRUE(text.startsWith("%PDF-"));
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")), 1);
    EXPECT_TRUE(text.contains("/Subtype /Image"));
}

// Clearing the source bitmap to blue after handing it over leaves the cut tool's screenshot red,
// which shows the canvas kept its own copy.
TEST(CanvasBackground, CaptureImageTakesACopy)
{
    TKAVRI2DDrawCanvas c(nullptr, 200, 100);
    gfx::Bitmap p = picture(200, 100, Red);
    c.SetCaptureImage(p);
    p.canvas().clear(Blue);
    c.SetDrawTool(dtCut);
    EXPECT_EQ(gfx::Bitmap(c.makeScreenshot()).pixel(100, 50), Red);
}
