#include "draw/u_KAVRI2DDrawSelection_Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SelectionGeometry, HandlesOfA110By60Frame)
{
    const TSelectionHandles h = SelectionHandlePositions(110, 60);
    EXPECT_EQ(h.Rotate, QPointF(47.5, -7.5));
    EXPECT_EQ(h.Resize, QPointF(95, 45));
    EXPECT_EQ(h.Close, QPointF(90, 0));
}

TEST(SelectionGeometry, ResizeHandleEdgesCount)
{
    struct Case {
        float x, y;
        bool in;
    } cases[] = {{95, 45, true}, {110, 60, true}, {100, 50, true}, {94, 50, false}, {100, 44, false}, {110.5f, 50, false}};
    for (const Case& c : cases)
        EXPECT_EQ(InResizeHandle(110, 60, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(SelectionGeometry, AngleNormalisation)
{
    struct Case {
        float in, out;
    } cases[] = {{0, 0}, {359, 359}, {360, 0}, {370, 10}, {-179, -179}, {-181, 179}, {-360, 0}, {-540, -180}, {725, 5}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NormaliseSelectionAngle(c.in), c.out) << c.in;
}

TEST(SelectionGeometry, RotateTurnsByTheAngleBetweenPressAndPointer)
{
    // About (50, 50): from straight above to straight right is a quarter turn clockwise.
    EXPECT_NEAR(RotateSelectionAngle(0, {50, 0}, {100, 50}, 100, 100), 90, 1e-4);
    EXPECT_NEAR(RotateSelectionAngle(0, {100, 50}, {50, 0}, 100, 100), -90, 1e-4);
    EXPECT_NEAR(RotateSelectionAngle(350, {50, 0}, {100, 50}, 100, 100), 80, 1e-4);
    EXPECT_NEAR(RotateSelectionAngle(-170, {100, 50}, {50, 0}, 100, 100), 100, 1e-4);
    // Several moves past 180 reach just under 360 and never drop below -180.
    float a = 0;
    for (int i = 0; i < 35; ++i) {
        a = RotateSelectionAngle(a, {50, 0}, {50 + 50 * std::sin(0.17453292f), 50 - 50 * std::cos(0.17453292f)}, 100, 100);
        EXPECT_GE(a, -180);
        EXPECT_LT(a, 360);
    }
    EXPECT_NEAR(a, 350, 1e-2);
}

TEST(SelectionGeometry, RotateNeverGivesNaN)
{
    // Parallel and anti-parallel vectors whose quotient rounds past +-1.
    const QPointF pairs[][2] = {
        {{0.1, 0.3}, {0.1 + 1e-7, 0.3 + 3e-7}},
        {{1e-3, 7e-3}, {-3e-3, -21e-3}},
        {{50, 50}, {60, 60}}, // the press at the centre
        {{1e30, 1e30}, {2e30, -1e30}},
    };
    for (const auto& pq : pairs) {
        const float a = RotateSelectionAngle(30, pq[0], pq[1], 100, 100);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_GE(a, -180);
        EXPECT_LT(a, 360);
    }
    EXPECT_NEAR(RotateSelectionAngle(30, {60, 60}, {40, 40}, 100, 100), -150, 1e-3); // half a turn
}

TEST(SelectionGeometry, APointerAtTheCentreHasNoDirectionAndLeavesTheAngle)
{
    // About (50, 50): a press or a move exactly on the centre gives no angle to turn by.
    EXPECT_EQ(RotateSelectionAngle(30, {50, 50}, {60, 60}, 100, 100), 30);
    EXPECT_EQ(RotateSelectionAngle(30, {50, 0}, {50, 50}, 100, 100), 30);
    EXPECT_EQ(RotateSelectionAngle(-170, {50, 50}, {50, 50}, 100, 100), -170);
}

TEST(SelectionGeometry, ReferenceFollowsTheLayerNotTheFrame)
{
    // A layer 100 wide shown at zoom 2 of its reference (OrgWidth 50) in a frame 110 wide:
    // moving 10 units is 5 reference units.
    EXPECT_FLOAT_EQ(SelectionReferenceDelta(10, 50, 100), 5);
    EXPECT_FLOAT_EQ(SelectionReferenceDelta(10, 50, 0), 0);
    // Resizing the frame from 110 to 210 (the layer from 100 to 200) doubles the reference.
    EXPECT_FLOAT_EQ(SelectionResizedReference(50, 110 - 2 * SelectionMargin, 210 - 2 * SelectionMargin), 100);
    EXPECT_FLOAT_EQ(SelectionResizedReference(50, 0, 20), 50);
}
