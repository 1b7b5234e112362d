/*
 * Tests TCalcAngle's geometry around the point (10,10), with radius 5 and one-pixel neighbours. It
 * covers placing a point at an angle, reading a point's angle about a centre, distances, turning a
 * point, the scene-angle conversion and the angle between two directions. One const instance
 * serves every test but the last. The last test checks the program-wide CalcAngle pointer, which
 * CreateCalcAngle sets and FreeCalcAngle clears.
 */
#include "draw/_unitexDefine.h"
#include "draw/u_KAVRI2DDrawDefine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const TCalcAngle calc;
}

TEST(CalcAngle, PointFromPoint)
{
    struct Case {
        float angle, x, y;
    } cases[] = {{0, 10, 15}, {90, 15, 10}, {180, 10, 5}, {270, 5, 10}};
    for (const Case& c : cases) {
        float x = 0, y = 0;
        calc.PointFromPoint(10, 10, c.angle, 5, x, y);
        EXPECT_NEAR(x, c.x, 1e-5) << c.angle;
        EXPECT_NEAR(y, c.y, 1e-5) << c.angle;
        // The point overload must give exactly the same floats as the out-parameter form.
        const TvgPoint p = calc.PointFromPoint(TvgPoint{10, 10}, c.angle, 5);
        EXPECT_EQ(p.X, x);
        EXPECT_EQ(p.Y, y);
    }
}

TEST(CalcAngle, AngleByQuadrant)
{
    struct Case {
        float x, y, expected;
    } cases[] = {
        {11, 10, 180}, // right
        {10, 11, 90},  // below
        {10, 9, 270},  // above
        {9, 10, 360},  // left
        {10, 10, 0},   // the centre itself
        {11, 11, 45},  // below right: quadrant 2, base 0
        {11, 9, 135},  // above right: quadrant 1, base 90
        {9, 9, 225},   // above left: quadrant 4, base 180
        {9, 11, 315},  // below left: quadrant 3, base 270
    };
    // Angle uses its own scheme, different from PointFromPoint's. A point to the right reads 180
    // and one below reads 90, and a point on the centre reads 0 rather than 360.
    for (const Case& c : cases)
        EXPECT_NEAR(calc.Angle(c.x, c.y, 10, 10), c.expected, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(calc.Angle(TvgPoint{11, 10}, TvgPoint{10, 10}), 180, 1e-4);
}

TEST(CalcAngle, DistanceIsSymmetric)
{
    EXPECT_FLOAT_EQ(calc.Distance(3, 4, 0, 0), 5.0f);
    // Swapping the ends must give the same float bit for bit, not merely a close one.
    EXPECT_EQ(calc.Distance(1.5f, -7, 20, 3.25f), calc.Distance(20, 3.25f, 1.5f, -7));
    EXPECT_EQ(calc.Distance(TvgPoint{0, 0}, TvgPoint{-6, 8}), 10.0f);
}

TEST(CalcAngle, PointByAngleTurnsAboutTheCentre)
{
    // Below the centre (angle 90 in the quadrant scheme) turned by 90 more lands at 180.
    const TvgPoint p = calc.PointByAngle(TvgPoint{10, 15}, TvgPoint{10, 10}, 90);
    float x = 0, y = 0;
    calc.PointFromPoint(10, 10, 180, 5, x, y);
    EXPECT_NEAR(p.X, x, 1e-4);
    EXPECT_NEAR(p.Y, y, 1e-4);
}

TEST(CalcAngle, SceneAngleAndInternalAngle)
{
    // Both cases fit the negative of the angle plus 90, taken modulo 360: 180 gives -270 and 300
    // gives -30. Two equal points have angle 0 and so give -90.
    EXPECT_FLOAT_EQ(TCalcAngle::vgAngleOf(180), -270.0f);
    EXPECT_FLOAT_EQ(TCalcAngle::vgAngleOf(300), -30.0f);
    EXPECT_FLOAT_EQ(calc.vgAngle(TvgPoint{10, 10}, TvgPoint{10, 10}), -90.0f);
    // InternalAngleOf gives the smaller gap between two angles, wrapping past 360: 10 and 350 are
    // 20 apart, and 200 and 10 are 170 apart.
    EXPECT_FLOAT_EQ(TCalcAngle::InternalAngleOf(90, 180), 90.0f);
    EXPECT_FLOAT_EQ(TCalcAngle::InternalAngleOf(10, 350), 20.0f);
    EXPECT_FLOAT_EQ(TCalcAngle::InternalAngleOf(200, 10), 170.0f);
    // Directions right (180) and below (90) from (10,10) make a right angle.
    EXPECT_NEAR(calc.GetInternalAngle(TvgPoint{10, 10}, TvgPoint{9, 10}, TvgPoint{10, 9}), 90.0f, 1e-4);
}

TEST(CalcAngle, ProgramWideInstanceIsMadeAndFreed)
{
    // This only holds if nothing earlier in the same run left the program-wide instance made.
    EXPECT_EQ(CalcAngle, nullptr);
    CreateCalcAngle();
    ASSERT_NE(CalcAngle, nullptr);
    EXPECT_EQ(CalcAngle->Distance(0, 0, 3, 4), 5.0f);
    FreeCalcAngle();
    EXPECT_EQ(CalcAngle, nullptr);
}
