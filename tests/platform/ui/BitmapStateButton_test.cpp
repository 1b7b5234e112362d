#include "platform/ui/BitmapStateButton.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

QImage filled(QColor c)
{
    QImage image(33, 33, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

TEST(BitmapStateButton, ShowsThePictureOfItsState)
{
    SceneHarness h;
    auto* b = new ui::BitmapStateButton(&h.root());
    b->setPosition(10, 10);
    b->bitmap() = gfx::Bitmap(filled(Qt::red));
    b->bitmapHot() = gfx::Bitmap(filled(Qt::green));
    b->bitmapDown() = gfx::Bitmap(filled(Qt::blue));
    auto shown = [&] { return b->makeScreenshot().pixelColor(16, 16); };

    EXPECT_EQ(shown(), QColor(Qt::red));
    h.hover({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::green));
    h.press({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::blue));
    h.release({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::green));
    h.hover({ 100, 100 });
    EXPECT_EQ(shown(), QColor(Qt::red));

    b->setStaysPressed(true);
    h.click({ 20, 20 });
    h.hover({ 100, 100 });
    EXPECT_EQ(shown(), QColor(Qt::blue)); // pressed stays down
}

TEST(BitmapStateButton, MissingPicturesFallBack)
{
    SceneHarness h;
    auto* b = new ui::BitmapStateButton(&h.root());
    b->bitmap() = gfx::Bitmap(filled(Qt::red));
    b->bitmapHot() = gfx::Bitmap(filled(Qt::green));
    h.press({ 5, 5 });
    EXPECT_EQ(QColor::fromRgba(b->currentBitmap().pixel(0, 0)), QColor(Qt::green)); // no down picture: the hot one
    h.release({ 5, 5 });
    b->bitmapHot() = gfx::Bitmap();
    h.hover({ 6, 6 });
    EXPECT_EQ(QColor::fromRgba(b->currentBitmap().pixel(0, 0)), QColor(Qt::red));
}

} // namespace
