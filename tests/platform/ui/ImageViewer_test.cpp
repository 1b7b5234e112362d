/*
 * Checks ui::ImageViewer through a SceneHarness. The scale setter keeps the scale at or above a
 * floor. A picture smaller than the viewer is centred, while a larger one starts at the top-left
 * and scrolls by pointer drags no further than its far edge. Painting draws the bitmap magnified
 * by its scale.
 */
#include "platform/ui/ImageViewer.h"

#include "SceneHarness.h"

#include <gtest/gtest.h>

namespace {

// Builds a bitmap of one solid colour, so only its size matters to the layout checks.
gfx::Bitmap Picture(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return gfx::Bitmap(image);
}

TEST(ImageViewer, ScaleNeverFallsBelowItsFloor)
{
    ui::ImageViewer viewer;
    for (float s : { 0.5f, 0.05f, 0.0f, -1.0f, 0.01f }) {
        viewer.setBitmapScale(s);
        EXPECT_GE(viewer.bitmapScale(), ui::ImageViewer::MinBitmapScale) << s;
    }
    viewer.setBitmapScale(2.0f);
    EXPECT_FLOAT_EQ(viewer.bitmapScale(), 2.0f);
}

TEST(ImageViewer, SmallPictureIsCentredLargeOneScrolledByDragging)
{
    SceneHarness h(400, 300);
    auto* viewer = new ui::ImageViewer(&h.root());
    viewer->setBounds(0, 0, 200, 100);
    viewer->setBitmap(Picture(100, 50, Qt::red));
    // A 100 x 50 picture in a 200 x 100 viewer is centred at ((200 - 100) / 2, (100 - 50) / 2) =
    // (50, 25).
    EXPECT_EQ(viewer->pictureOrigin(), QPointF(50, 25));

    viewer->setBitmap(Picture(400, 300, Qt::blue));
    EXPECT_EQ(viewer->pictureOrigin(), QPointF(0, 0));
    // Dragging from (150, 80) to (100, 50) moves the pointer by (-50, -30), and the picture
    // scrolls the opposite way, to (50, 30).
    h.drag({ { 150, 80 }, { 120, 60 }, { 100, 50 } });
    EXPECT_EQ(viewer->scrollPosition(), QPointF(50, 30));
    // Never past the picture's far edge.
    h.drag({ { 190, 95 }, { -100, -150 } });
    // A 400 x 300 picture in a 200 x 100 viewer scrolls at most to (400 - 200, 300 - 100). The
    // drag of (-290, -245) would reach (340, 275), so it stops at (200, 200).
    EXPECT_EQ(viewer->scrollPosition(), QPointF(200, 200));
}

TEST(ImageViewer, PaintsThePictureAtItsScale)
{
    SceneHarness h(200, 200);
    auto* viewer = new ui::ImageViewer(&h.root());
    viewer->setBounds(0, 0, 200, 200);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            image.setPixelColor(x, y, Qt::red);
    viewer->setBitmap(gfx::Bitmap(image));
    viewer->setBitmapScale(2.0f);
    const QImage shot = h.scene->grab();
    // At scale 2 the red quarter fills the viewer's top-left 100 x 100.
    EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(90, 90)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(150, 150)), QColor(Qt::white));
}

}
