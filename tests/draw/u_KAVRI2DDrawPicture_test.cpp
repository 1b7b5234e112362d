#include "draw/u_KAVRI2DDrawPicture.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BackgroundPicture, FitsLargePicturesAndCentresSmallOnes)
{
    struct Case {
        float pw, ph, bw, bh;
        QRectF want;
    };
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
    EXPECT_TRUE(KAVRIBackgroundPicture(gfx::Bitmap(4, 4), 0, 10, 0xFF102030).isEmpty());
}

TEST(BoardPicture, UnionRoundsEachEdgeAndGrowsToTheCanvas)
{
    const TKAVRIPixelBox box = KAVRIUnionPixels({{500.4f, 300.6f, 600.2f, 400.5f}, {-10.6f, 350, 20, 360}});
    EXPECT_EQ(box.Left, -11);
    EXPECT_EQ(box.Top, 301);
    EXPECT_EQ(box.Right, 600);
    EXPECT_EQ(box.Bottom, 400); // half to even
    EXPECT_EQ(KAVRIBoardPictureSize(box, 1000, 800), QSize(1000, 800));
    EXPECT_EQ(KAVRIBoardPictureSize(KAVRIUnionPixels({{-100, 0, 1200, 900}}), 1000, 800), QSize(1300, 900));
}

TEST(BoardPicture, NoLayersGiveTheCanvasSize)
{
    EXPECT_EQ(KAVRIBoardPictureSize(KAVRIUnionPixels({}), 1000.2f, 799.7f), QSize(1000, 800));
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
    const TKAVRIPixelBox box = KAVRIUnionPixels({{nan, 0, 10, 10}, {-huge, 5, huge, 20}});
    EXPECT_EQ(box.Left, -int64_t(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(box.Right, int64_t(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(box.Top, 5);
    EXPECT_EQ(box.Bottom, 20);
    // Far too wide for one picture; the caller gets a size it can try and see fail.
    EXPECT_EQ(KAVRIBoardPictureSize(box, 100, 100).height(), 100);
    EXPECT_EQ(KAVRIBoardPictureSize(box, 100, 100).width(), std::numeric_limits<int>::max());
}
