/*
 * Checks the layer geometry helpers: ZoomPlacement rescales a stored placement about the canvas
 * centre, FrameToParent maps frame-local points into the parent with the frame placed and turned
 * about its centre, and MappedBox takes the axis-aligned box of the mapped frame. BoxTouches tests
 * a rectangle against that box, RectTouchesFrame against the exact turned frame, and both count
 * shared edges as touching.
 */
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"

#include <gtest/gtest.h>

TEST(LayerGeometry, ZoomScalesAboutTheCanvasCentre)
{
    // As the cases bear out, the reference holds the zoom it was taken at, then width, height, X
    // and Y; sizes and offsets from the centre scale by zoom over that zoom, so 50 wide at 1
    // becomes 100 at 2.
    struct Case {
        TLayerReference ref;
        float zoom, cw, ch;
        TLayerPlacement want;
    } cases[] = {
        {{1, 50, 50, 100, 100}, 2, 1000, 800, {-300, -200, 100, 100}},
        {{1, 200, 100, 100, 0}, 2, 800, 600, {-200, -300, 400, 200}},
        {{2, 100, 100, -300, -200}, 1, 1000, 800, {100, 100, 50, 50}}, // and back
        {{1, 50, 50, 100, 100}, 1, 1000, 800, {100, 100, 50, 50}},
    };
    for (const Case& c : cases) {
        const TLayerPlacement p = ZoomPlacement(c.ref, c.zoom, c.cw, c.ch);
        EXPECT_FLOAT_EQ(p.X, c.want.X);
        EXPECT_FLOAT_EQ(p.Y, c.want.Y);
        EXPECT_FLOAT_EQ(p.Width, c.want.Width);
        EXPECT_FLOAT_EQ(p.Height, c.want.Height);
    }
    // The canvas centre stays where it is.
    const TLayerPlacement p = ZoomPlacement({1, 50, 50, 100, 100}, 2, 1000, 800);
    // X 100 lay 400 left of the centre 500; doubled that is 800, so X -300 plus 800 lands on 500
    // again.
    EXPECT_FLOAT_EQ(p.X + (500 - 100) * 2, 500);
}

TEST(LayerGeometry, BoxTestCountsTouchingEdges)
{
    // Unturned, the frame's box is exactly 10..110 across and 20..70 down.
    const QTransform t = FrameToParent(10, 20, 100, 50, 0);
    const TvgRect box = MappedBox(t, 100, 50);
    EXPECT_EQ(box.Left, 10);
    EXPECT_EQ(box.Bottom, 70);
    struct Case {
        TvgRect r;
        bool hit;
    } cases[] = {
        {{110, 70, 110, 70}, true},        // corner point
        {{110.01f, 40, 110.01f, 40}, false}, // a hundredth outside
        {{0, 0, 9.99f, 100}, false},
        {{0, 0, 10, 20}, true},
        {{50, 30, 60, 40}, true}, // inside
    };
    // Touching must not depend on argument order, and for an unturned frame the exact test must
    // agree with the box test.
    for (const Case& c : cases) {
        EXPECT_EQ(BoxTouches(c.r, box), c.hit) << c.r.Left << "," << c.r.Top;
        EXPECT_EQ(BoxTouches(box, c.r), c.hit);
        EXPECT_EQ(RectTouchesFrame(c.r, t, 100, 50), c.hit);
    }
}

TEST(LayerGeometry, ARectangleBesideATurnedFrameMissesIt)
{
    // 100 x 100 at (0, 0) turned 45 degrees: a diamond about (50, 50) reaching 50 * sqrt 2.
    const QTransform t = FrameToParent(0, 0, 100, 100, 45);
    const TvgRect box = MappedBox(t, 100, 100);
    EXPECT_NEAR(box.Left, 50 - 70.7107f, 1e-3);
    EXPECT_NEAR(box.Bottom, 50 + 70.7107f, 1e-3);

    const TvgRect corner {-15, -15, -15, -15}; // in the box, outside the diamond
    EXPECT_TRUE(BoxTouches(corner, box));
    EXPECT_FALSE(RectTouchesFrame(corner, t, 100, 100));
    EXPECT_TRUE(RectTouchesFrame({50, 50, 50, 50}, t, 100, 100));
    EXPECT_TRUE(RectTouchesFrame({-20, 49, -20, 51}, t, 100, 100));  // near the left tip
    EXPECT_FALSE(RectTouchesFrame({-21, 45, -21, 55}, t, 100, 100)); // just beside it
    EXPECT_FALSE(RectTouchesFrame({-100, -100, 0, 0}, t, 100, 100));
    EXPECT_TRUE(RectTouchesFrame({-100, -100, 16, 16}, t, 100, 100)); // reaches the edge
}

TEST(LayerGeometry, FrameTurnsAboutItsCentre)
{
    // The centre is (70, 55); turning 90 degrees moves the top-left, 55 left and 30 above it, to
    // 30 right and 55 above: (100, 0).
    const QTransform t = FrameToParent(15, 25, 110, 60, 90);
    const QPointF c = t.map(QPointF(55, 30));
    EXPECT_NEAR(c.x(), 70, 1e-4);
    EXPECT_NEAR(c.y(), 55, 1e-4);
    const QPointF o = t.map(QPointF(0, 0)); // top-left goes to the top-right of the turned frame
    EXPECT_NEAR(o.x(), 70 + 30, 1e-4);
    EXPECT_NEAR(o.y(), 55 - 55, 1e-4);
}
