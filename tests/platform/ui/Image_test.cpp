/*
 * Checks where ui::Image places its bitmap for each wrap mode, and that tiling repeats it. Also
 * checks that the interpolation switch selects between hard-edged and blended magnification, and
 * that a picture supplied later by a callback is drawn only when first needed. Results are read
 * back through pictureRect and makeScreenshot.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 checkerboard, black on the diagonal and white off it, so every pixel differs from its
// horizontal and vertical neighbours.
QImage checker()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, Qt::black);
    image.setPixelColor(1, 1, Qt::black);
    image.setPixelColor(1, 0, Qt::white);
    image.setPixelColor(0, 1, Qt::white);
    return image;
}

struct WrapCase {
    ui::WrapMode mode;
    QRectF expected;
};

class ImageWrapTest : public ::testing::TestWithParam<WrapCase> { };

// A 40 x 20 picture in a 100 x 100 image.
TEST_P(ImageWrapTest, PictureLandsByWrapMode)
{
    ui::Image image;
    image.setSize(100, 100);
    image.setBitmap(gfx::Bitmap(QImage(40, 20, QImage::Format_ARGB32)));
    image.setWrapMode(GetParam().mode);
    EXPECT_EQ(image.pictureRect(), GetParam().expected);
}

// Fit scales 40 x 20 by min(100/40, 100/20) = 2.5 to 100 x 50 and centres it at y = (100 - 50) / 2
// = 25. Stretch ignores the aspect ratio and fills all 100 x 100.
INSTANTIATE_TEST_SUITE_P(Image, ImageWrapTest,
    ::testing::Values(WrapCase { ui::WrapMode::Original, { 0, 0, 40, 20 } },
        WrapCase { ui::WrapMode::Fit, { 0, 25, 100, 50 } },
        WrapCase { ui::WrapMode::Stretch, { 0, 0, 100, 100 } }));

TEST(Image, TiledPictureRepeats)
{
    ui::Image image;
    image.setSize(6, 6);
    image.setBitmap(gfx::Bitmap(checker()));
    image.setWrapMode(ui::WrapMode::Tile);
    // With the 2 x 2 tile repeated, pixel (4, 4) matches (0, 0) and (5, 4) matches (1, 0).
    const QImage shot = image.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(4, 4), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(5, 4), QColor(Qt::white));
}

TEST(Image, InterpolationSwitchChoosesBetweenBlendedAndBlockyPixels)
{
    ui::Image image;
    image.setSize(20, 20);
    image.setBitmap(gfx::Bitmap(checker()));
    image.setWrapMode(ui::WrapMode::Stretch);
    image.setDisableInterpolation(true);
    QImage shot = image.makeScreenshot();
    // Stretched to 20 x 20, each source pixel covers a 10 x 10 block, so columns 9 and 10 lie on
    // either side of the black and white boundary.
    EXPECT_EQ(shot.pixelColor(9, 5), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(10, 5), QColor(Qt::white));

    image.setDisableInterpolation(false);
    shot = image.makeScreenshot();
    // Blended, the centre where all four source pixels meet comes out grey, clear of both black
    // and white.
    const int grey = shot.pixelColor(10, 10).red();
    EXPECT_GT(grey, 40);
    EXPECT_LT(grey, 215);
}

TEST(Image, EmptyPicturePaintsNothing)
{
    ui::Image image;
    image.setSize(10, 10);
    EXPECT_EQ(image.makeScreenshot().pixelColor(5, 5).alpha(), 0);
}

} // namespace

// A later picture is drawn once, when first painted or asked for; a picture set meanwhile wins.
TEST(Image, ALaterPictureIsDrawnWhenFirstNeeded)
{
    ui::Image image;
    image.setSize(40, 20);
    image.setWrapMode(ui::WrapMode::Original);
    int drawn = 0;
    // The callback fills the bitmap reference it is handed; the counter shows how many times it
    // runs.
    image.setLaterBitmap([&drawn](gfx::Bitmap& picture) {
        ++drawn;
        picture = gfx::Bitmap(checker());
    });
    EXPECT_TRUE(image.pictureToCome());
    EXPECT_EQ(drawn, 0);
    // Where the picture lands needs its size.
    EXPECT_EQ(image.pictureRect().size(), QSizeF(2, 2));
    EXPECT_EQ(image.bitmap().width(), 2);
    // Asking for the rect ran the callback, and asking for the bitmap afterwards did not run it
    // again; it runs once, and then pictureToCome is false.
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(image.pictureToCome());

    image.setLaterBitmap([&drawn](gfx::Bitmap&) { ++drawn; });
    // Setting a bitmap directly replaces the pending callback, which then never runs.
    image.setBitmap(gfx::Bitmap(QImage(5, 5, QImage::Format_ARGB32)));
    EXPECT_EQ(image.bitmap().width(), 5);
    EXPECT_EQ(drawn, 1);
}
