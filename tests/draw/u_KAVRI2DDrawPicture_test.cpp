/*
 * Tests the maths behind the board and background pictures. KAVRIFitCentered scales a picture that
 * is too large down into a box, keeping its aspect, and centres it; a picture that fits is centred
 * unscaled. KAVRIBackgroundPicture draws that result onto a canvas-sized bitmap filled with a
 * colour. KAVRIUnionPixels rounds layer rectangles to whole pixels and joins them,
 * KAVRIBoardPictureBox grows the canvas box to hold that union, and KAVRIBoardPictureSize turns
 * the box into a width and height.
 */
#include "draw/u_KAVRI2DDrawPicture.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BackgroundPicture, FitsLargePicturesAndCentresSmallOnes)
{
    struct Case {
        float pw, ph, bw, bh;
        QRectF want;
    };
    // The first case is scaled by min(1500/3000, 800/1000) = 0.5 to 1500 x 500 and centred at y
    // (800 - 500) / 2 = 150. The 400 x 300 picture fits, so it is only centred at ((1500 - 400) /
    // 2, (800 - 300) / 2). A picture one pixel too wide is still scaled.
    const Case cases[] = {
        {3000, 1000, 1500, 800, QRectF(0, 150, 1500, 500)},
        {400, 300, 1500, 800, QRectF(550, 250, 400, 300)},
        {1000, 2000, 1500, 800, QRectF(550, 0, 400, 800)},
        {1500, 800, 1500, 800, QRectF(0, 0, 1500, 800)},
        {1501, 10, 1500, 800, QRectF(0, 395, 1500, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KAVRIFitCentered(c.pw, c.ph, c.bw, c.bh), c.want) << c.pw << "x" << c.ph;
    }
}

TEST(BackgroundPicture, IsCanvasSizedWithTheColourAroundThePicture)
{
    gfx::Bitmap picture(300, 100);
    picture.canvas().clear(0xFFFF0000);
    const gfx::Bitmap bg = KAVRIBackgroundPicture(picture, 150.4f, 80.6f, 0xFF00FF00);
    // Each canvas size is rounded to the nearest pixel, so 150.4 becomes 150 and 80.6 becomes 81.
    ASSERT_EQ(bg.width(), 150);
    ASSERT_EQ(bg.height(), 81);
    // 300 x 100 is halved to 150 x 50, centred: rows 15.5 .. 65.5.
    EXPECT_EQ(bg.pixel(75, 5), 0xFF00FF00u);
    EXPECT_EQ(bg.pixel(75, 40), 0xFFFF0000u);
    EXPECT_EQ(bg.pixel(75, 75), 0xFF00FF00u);
}

TEST(BackgroundPicture, EmptyPictureGivesThePlainColourAndNoCanvasNoPicture)
{
    const gfx::Bitmap plain = KAVRIBackgroundPicture(gfx::Bitmap(), 20, 10, 0xFF102030);
    ASSERT_EQ(plain.width(), 20);
    EXPECT_EQ(plain.pixel(19, 9), 0xFF102030u);
    // A canvas of zero width gives an empty bitmap even when there is a picture.
    EXPECT_TRUE(KAVRIBackgroundPicture(gfx::Bitmap(4, 4), 0, 10, 0xFF102030).isEmpty());
}

TEST(BoardPicture, UnionRoundsEachEdge)
{
    // Each edge is the outermost of the boxes, rounded on its own. The left edge is min(500.4,
    // -10.6) and rounds to -11. The top is min(300.6, 350) and rounds to 301.
    const TKAVRIPixelBox box = KAVRIUnionPixels({{500.4f, 300.6f, 600.2f, 400.5f}, {-10.6f, 350, 20, 360}});
    EXPECT_EQ(box.Left, -11);
    EXPECT_EQ(box.Top, 301);
    EXPECT_EQ(box.Right, 600);
    EXPECT_EQ(box.Bottom, 400); // half to even
}

// The picture keeps the canvas's own corner: layers inside it stay where they are shown, layers
// beyond an edge grow the picture that way.
TEST(BoardPicture, PictureBoxIsTheCanvasGrownToHoldTheLayers)
{
    struct Case {
        const char* name;
        std::vector<TvgRect> layers;
        float canvasWidth, canvasHeight;
        TKAVRIPixelBox box;
    };
    const Case cases[] = {
        {"one stroke inside", {{1000, 700, 1400, 800}}, 1920, 1080, {0, 0, 1920, 1080}},
        {"inside and beyond the left", {{500.4f, 300.6f, 600.2f, 400.5f}, {-10.6f, 350, 20, 360}}, 1000, 800, {-11, 0, 1000, 800}},
        {"beyond every edge", {{-100, -50, 1200, 900}}, 1000, 800, {-100, -50, 1200, 900}},
        {"no layers", {}, 1000.2f, 799.7f, {0, 0, 1000, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TKAVRIPixelBox box = KAVRIBoardPictureBox(KAVRIUnionPixels(c.layers), c.canvasWidth, c.canvasHeight);
        EXPECT_EQ(box.Left, c.box.Left);
        EXPECT_EQ(box.Top, c.box.Top);
        EXPECT_EQ(box.Right, c.box.Right);
        EXPECT_EQ(box.Bottom, c.box.Bottom);
        // The size is the box's span. For {-11, 0, 1000, 800} that is 1011 x 800.
        EXPECT_EQ(KAVRIBoardPictureSize(box), QSize(int(c.box.Right - c.box.Left), int(c.box.Bottom - c.box.Top)));
    }
}

TEST(BackgroundPicture, CanvasSizedPictureShowsTheColourOnlyThroughTransparentPixels)
{
    gfx::Bitmap picture(30, 20);
    picture.canvas().clear(0xFFFF0000);
    const gfx::Bitmap same = KAVRIBackgroundPicture(picture, 30, 20, 0xFF00FF00);
    EXPECT_EQ(same.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(same.pixel(29, 19), 0xFFFF0000u);

    picture.canvas().clearRect(QRectF(0, 0, 10, 10), 0);
    const gfx::Bitmap holed = KAVRIBackgroundPicture(picture, 30, 20, 0xFF00FF00);
    EXPECT_EQ(holed.pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(holed.pixel(20, 15), 0xFFFF0000u);
}

TEST(BoardPicture, EdgesOutOfRangeAreHeldAndBoxesThatAreNoNumberLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    // The first box has a NaN edge, so the whole box is left out; its top of 0 does not count, and
    // the top stays 5. The edges at plus and minus 1e30 are held at plus and minus INT32_MAX.
    const TKAVRIPixelBox box = KAVRIUnionPixels({{nan, 0, 10, 10}, {-huge, 5, huge, 20}});
    EXPECT_EQ(box.Left, -int64_t(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(box.Right, int64_t(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(box.Top, 5);
    EXPECT_EQ(box.Bottom, 20);
    // Far too wide for one picture; the caller gets a size it can try and see fail.
    const QSize size = KAVRIBoardPictureSize(KAVRIBoardPictureBox(box, 100, 100));
    EXPECT_EQ(size.height(), 100);
    // The height comes from the canvas, because rows 5 to 20 lie inside 0 to 100.
    EXPECT_EQ(size.width(), std::numeric_limits<int>::max());
}
