/*
 * Tests the stroke geometry helpers. Pen, line and brush walks turn a segment into evenly spaced
 * dots, the marker nib becomes a closed polygon, and an ellipse becomes a ring of points. The pen
 * and line walks replace whatever the output array held, carry the width in each dot's Pressure,
 * and leave the end point itself out. Pen and brush walks also move the caller's last point to the
 * segment end, so the next call goes on from there. The last two tests tie PenPointsAny and
 * ForEachPenPoint to GetPenPoints, so a change to that walk has to be matched in both.
 */
#include "draw/u_KAVRI2DDrawLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Collects only the X of each dot, which is enough to compare spacing along the horizontal
// segments below.
std::vector<float> xs(const TDrawEventArray& a)
{
    std::vector<float> r;
    for (const TDrawEvent& ev : a)
        r.push_back(ev.Position.X);
    return r;
}

} // namespace

TEST(StrokeGeometry, PenDotsAlongAHorizontalSegment)
{
    struct Case {
        float width;
        std::vector<float> expected;
    } cases[] = {
        {8, {0, 2, 4, 6, 8}},                  // a dot only after moving more than 1
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},   // more than 0.5: every unit
    };
    for (const Case& c : cases) {
        TvgPoint last{0, 0};
        // Three default dots are already in the array, so an exact match on xs shows the walk
        // cleared them.
        TDrawEventArray dots(3); // stale content must go
        // The spacing grows with width. At width 4 there is a dot every unit (0..9), and at width
        // 8 every 2 units (0..8). The end point 10 itself is never emitted.
        GetPenPoints(last, TvgPoint{10, 0}, dots, c.width);
        EXPECT_EQ(xs(dots), c.expected) << "width " << c.width;
        for (const TDrawEvent& ev : dots) {
            EXPECT_EQ(ev.Position.Y, 0.0f);
            EXPECT_EQ(ev.Pressure, c.width);
            EXPECT_EQ(ev.Time, 0u);
            EXPECT_FALSE(ev.Pass);
        }
        // last is moved to the segment end, so the next segment starts where this one stopped.
        EXPECT_EQ(last.X, 10.0f);
        EXPECT_EQ(last.Y, 0.0f);
    }
}

TEST(StrokeGeometry, ZeroLengthSegmentEmitsNothingButMovesOn)
{
    TvgPoint last{5.25f, 7.0f};
    TDrawEventArray dots(2);
    GetPenPoints(last, TvgPoint{5.25f, 7.0f}, dots, 3);
    EXPECT_TRUE(dots.empty());
    EXPECT_EQ(last.X, 5.25f);
    // Under half a unit rounds to no step either.
    GetPenPoints(last, TvgPoint{5.6f, 7.3f}, dots, 3);
    EXPECT_TRUE(dots.empty());
    EXPECT_EQ(last.X, 5.6f);
    EXPECT_EQ(last.Y, 7.3f);
}

TEST(StrokeGeometry, RoundsDistancesHalfToEven)
{
    TDrawEventArray dots;
    // Step counts use round-half-to-even. 2.5 gives 2 steps (dots 0 and 1), 3.5 gives 4 steps
    // (dots 0..3), and -2.5 gives -2, which walks backwards.
    GetLinePoints(TvgPoint{0, 0}, TvgPoint{2.5f, 0}, dots, 1); // 2.5 -> 2 steps
    EXPECT_EQ(xs(dots), (std::vector<float>{0, 1}));
    GetLinePoints(TvgPoint{0, 0}, TvgPoint{3.5f, 0}, dots, 1); // 3.5 -> 4 steps
    EXPECT_EQ(xs(dots), (std::vector<float>{0, 1, 2, 3}));
    GetLinePoints(TvgPoint{0, 0}, TvgPoint{-2.5f, 0}, dots, 1); // -2.5 -> -2
    EXPECT_EQ(xs(dots), (std::vector<float>{0, -1}));
}

TEST(StrokeGeometry, SteepSegmentStepsInY)
{
    TDrawEventArray dots;
    // With dy 10 larger than dx 3, the walk steps one unit in Y and adds 0.3 to X each step,
    // giving 10 dots from y 0 to 9.
    GetLinePoints(TvgPoint{0, 0}, TvgPoint{3, 10}, dots, 4);
    ASSERT_EQ(dots.size(), 10u);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i].Position.Y, float(i));
        EXPECT_NEAR(dots[i].Position.X, float(i) * 0.3f, 1e-5);
    }
    EXPECT_EQ(dots[0].Position.X, 0.0f);
}

TEST(StrokeGeometry, FlatAndVerticalSegmentsBackwards)
{
    TDrawEventArray dots;
    // dx -10 and dy -5 give a slope of magnitude 0.5. The walk steps X down from 10 to 1 while Y
    // falls by 0.5 per step.
    GetLinePoints(TvgPoint{10, 10}, TvgPoint{0, 5}, dots, 4); // |m| = 0.5, x falls
    ASSERT_EQ(dots.size(), 10u);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i].Position.X, 10.0f - float(i));
        EXPECT_NEAR(dots[i].Position.Y, 10.0f - 0.5f * float(i), 1e-5);
    }
    // Width 16 widens the step to 3. Over 6 units upward that gives only y 3 and y 0.
    GetLinePoints(TvgPoint{1, 3}, TvgPoint{1, -3}, dots, 16); // up, a dot only after moving more than 2
    EXPECT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].Position.Y, 3.0f);
    EXPECT_EQ(dots[1].Position.Y, 0.0f);
}

TEST(StrokeGeometry, BrushThinsWithSpeedAndIsRateLimited)
{
    TvgPoint last{0, 0};
    float width = 10;
    TDrawEventArray dots;
    // The arguments are last, width, target, pressure (-1 for a moving point), pen width 10,
    // minimum width 2, and the output. 26 units of motion would thin the stroke by more than 3, so
    // the width is held to 10 - 3 = 7. The dots sit 2 apart while the width is still large, then 1
    // apart from x 19 on.
    GetBrushPoints(last, width, TvgPoint{26, 0}, -1, 10, 2, dots);
    std::vector<float> expected;
    for (int x = 0; x <= 18; x += 2)
        expected.push_back(float(x));
    for (int x = 19; x <= 25; ++x)
        expected.push_back(float(x));
    EXPECT_EQ(xs(dots), expected);
    for (const TDrawEvent& ev : dots)
        EXPECT_NEAR(ev.Pressure, 10.0f - ev.Position.X * 3.0f / 26.0f, 1e-4) << ev.Position.X;
    // The reduced width is written back through the reference, so the next segment starts from 7.
    EXPECT_EQ(width, 7.0f);
    EXPECT_EQ(last.X, 26.0f);
}

TEST(StrokeGeometry, BrushTargetLimits)
{
    // Each case starts at the origin with the given last width and checks the width the call
    // leaves behind. The minimum width is 1 here.
    struct Case {
        float lastWidth, maxWidth;
        TvgPoint to;
        float pressure, target;
    } cases[] = {
        {5, 10, {0, 0}, -1, 8},   // no motion: target the pen width, raised by at most 3
        {9, 10, {0, 0}, -1, 10},  // never above the pen width
        {2, 10, {130, 0}, -1, 1}, // very fast: never below 1
        {6, 10, {13, 0}, -1, 3},  // 13 units: 10 thinner, limited to 3 less
        {6, 10, {13, 0}, 1, 6},   // press and release points hold the width
    };
    for (const Case& c : cases) {
        TvgPoint last{0, 0};
        float width = c.lastWidth;
        TDrawEventArray dots;
        GetBrushPoints(last, width, c.to, c.pressure, c.maxWidth, 1, dots);
        EXPECT_EQ(width, c.target) << c.lastWidth << " to " << c.to.X;
    }
}

TEST(StrokeGeometry, BrushWidthFloors)
{
    TDrawEventArray dots;
    TvgPoint last{0, 0};
    float width = 1;
    // The last width is 1, below the minimum of 2. On the diagonal every dot comes out at 3.
    GetBrushPoints(last, width, TvgPoint{1, 1}, -1, 10, 2, dots);
    ASSERT_FALSE(dots.empty());
    for (const TDrawEvent& ev : dots)
        EXPECT_EQ(ev.Pressure, 3.0f); // AMinWidth + 1 in the sloped cases

    last = {0, 0};
    width = 1;
    // On a straight vertical move the dots stay at or above the minimum, and the first one is
    // exactly 2.
    GetBrushPoints(last, width, TvgPoint{0, 2}, -1, 10, 2, dots);
    ASSERT_FALSE(dots.empty());
    for (const TDrawEvent& ev : dots)
        EXPECT_GE(ev.Pressure, 2.0f);
    EXPECT_EQ(dots[0].Pressure, 2.0f);
}

TEST(StrokeGeometry, MarkerNibCorners)
{
    std::vector<TvgPoint> poly;
    // The arguments are half width 5 and 35. The corner offsets are 5·cos 35° = 4.096 and 5·sin
    // 35° = 2.868. A zero-length segment gives pairs of equal corners.
    LineToPolygon(TvgPoint{0, 0}, TvgPoint{0, 0}, poly, 10, 35);
    ASSERT_EQ(poly.size(), 5u);
    // The polygon has 5 points: from+e1, to+e1, to+e2, from+e2, and from+e1 again to close it.
    const float e1x = -2.868f, e1y = 4.096f, e2x = 4.096f, e2y = -2.868f;
    const float want[5][2] = {{e1x, e1y}, {e1x, e1y}, {e2x, e2y}, {e2x, e2y}, {e1x, e1y}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(poly[i].X, want[i][0], 1e-3) << i;
        EXPECT_NEAR(poly[i].Y, want[i][1], 1e-3) << i;
    }

    LineToPolygon(TvgPoint{0, 0}, TvgPoint{20, 10}, poly, 10, 35);
    ASSERT_EQ(poly.size(), 5u);
    EXPECT_NEAR(poly[1].X, 20 + e1x, 1e-3);
    EXPECT_NEAR(poly[1].Y, 10 + e1y, 1e-3);
    EXPECT_NEAR(poly[2].X, 20 + e2x, 1e-3);
    // from is the origin, so the fourth corner is just e2.
    EXPECT_NEAR(poly[3].Y, e2y, 1e-3);
    EXPECT_EQ(poly[4].X, poly[0].X);
    EXPECT_EQ(poly[4].Y, poly[0].Y);
}

TEST(StrokeGeometry, EllipsePoints)
{
    TDrawEventArray pts;
    // The rectangle's left 10, top 20, right 110 and bottom 80 give radii 50 and 30 around (60,
    // 50).
    GetEllipsePoints(TvgRect{10, 20, 110, 80}, pts, 3); // rx 50, ry 30, centre (60, 50)
    // The ring has 720 points, one every half degree, starting at angle 0 on the right.
    ASSERT_EQ(pts.size(), 720u);
    EXPECT_NEAR(pts[0].Position.X, 110, 1e-4); // rightmost
    EXPECT_NEAR(pts[0].Position.Y, 50, 1e-4);
    // Y grows downwards here, so index 180 (90°) is the bottom at y 80, index 360 is the left at x
    // 10, and index 540 is the top at y 20.
    EXPECT_NEAR(pts[1].Position.Y, 50 + 30 * std::sin(0.5 * M_PI / 180), 1e-4); // downwards first
    EXPECT_NEAR(pts[180].Position.X, 60, 1e-4); // 90 degrees: bottom
    EXPECT_NEAR(pts[180].Position.Y, 80, 1e-4);
    EXPECT_NEAR(pts[360].Position.X, 10, 1e-4);
    EXPECT_NEAR(pts[540].Position.Y, 20, 1e-4);
    EXPECT_NEAR(pts[719].Position.Y, 50 - 30 * std::sin(0.5 * M_PI / 180), 1e-4);
    for (const TDrawEvent& ev : pts) {
        EXPECT_EQ(ev.Pressure, 3.0f);
        const float u = (ev.Position.X - 60) / 50, v = (ev.Position.Y - 50) / 30;
        EXPECT_NEAR(u * u + v * v, 1.0f, 1e-4);
    }

    // A zero-size rectangle still yields all 720 points, each on its single corner.
    GetEllipsePoints(TvgRect{7, 9, 7, 9}, pts, 2);
    ASSERT_EQ(pts.size(), 720u);
    for (const TDrawEvent& ev : pts) {
        EXPECT_EQ(ev.Position.X, 7.0f);
        EXPECT_EQ(ev.Position.Y, 9.0f);
    }
}

TEST(StrokeGeometry, DamagedCoordinatesGiveNoDots)
{
    TDrawEventArray dots;
    // A NaN coordinate and a 3e9 distance both give an empty array, not a huge or undefined walk.
    GetLinePoints(TvgPoint{0, 0}, TvgPoint{NAN, 3}, dots, 2);
    EXPECT_TRUE(dots.empty());
    GetLinePoints(TvgPoint{0, 0}, TvgPoint{3e9f, 0}, dots, 2);
    EXPECT_TRUE(dots.empty());
}

// A painter skips the segments it cannot see once it knows the stroke has moved: the answer must
// be the walk's own, also for a segment too short to step, too long to walk or not a number.
TEST(DrawLib, PenPointsAnyAnswersAsTheWalk)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The from and to points include NaN, a value just past the 32-bit integer range, sub-step
    // moves and very long moves. Widths include 0.5, 2e10 and NaN.
    const TvgPoint from[] = {{10, 10}, {10.4f, 10}, {-3.5f, 7.25f}, {2147483648.0f, 5}, {nan, 0}};
    const TvgPoint to[] = {{10, 10}, {10.4f, 10}, {10.6f, 10}, {11, 10}, {10, 14}, {16, 13}, {12, 19}, {10.2f, 9.7f},
        {3e6f, 10}, {nan, 10}, {2147483648.0f, 5}, {-4, 7.5f}};
    const float widths[] = {5, 0.5f, 40, 2e10f, nan};
    for (const TvgPoint& a : from)
        for (const TvgPoint& b : to)
            for (float w : widths) {
                SCOPED_TRACE(testing::Message() << a.X << "," << a.Y << " to " << b.X << "," << b.Y << " width " << w);
                TvgPoint last = a;
                TDrawEventArray dots;
                GetPenPoints(last, b, dots, w);
                // PenPointsAny must say yes exactly when the full walk would give at least one
                // dot.
                EXPECT_EQ(PenPointsAny(a, b, w), !dots.empty());
            }
}

// A painter walks a pen segment without an array in between: the same dots in the same order,
// for every kind of step and for segments that give none.
TEST(DrawLib, PenPointsHandedOneByOneAsInTheArray)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TvgPoint from[] = {{10, 10}, {10.4f, 10.3f}, {-3.5f, 7.25f}, {nan, 0}};
    const TvgPoint to[] = {{10, 10}, {22, 10}, {10, 1}, {16.7f, 13.2f}, {12.1f, 29.6f}, {-8, -2.5f}, {3e6f, 10}, {nan, 10}};
    const float widths[] = {1, 5, 12.5f, 40};
    for (const TvgPoint& a : from)
        for (const TvgPoint& b : to)
            for (float w : widths) {
                SCOPED_TRACE(testing::Message() << a.X << "," << a.Y << " to " << b.X << "," << b.Y << " width " << w);
                TvgPoint last = a;
                TDrawEventArray expected;
                GetPenPoints(last, b, expected, w);
                TDrawEventArray handed;
                // The callback gets x, y and the dot width. Each call must match the array's dot
                // in order, with d equal to its Pressure.
                ForEachPenPoint(a, b, w, [&](float x, float y, float d) {
                    TDrawEvent ev;
                    ev.Position = {x, y};
                    ev.Pressure = d;
                    handed.push_back(ev);
                });
                ASSERT_EQ(handed.size(), expected.size());
                for (std::size_t i = 0; i < handed.size(); ++i) {
                    EXPECT_EQ(handed[i].Position.X, expected[i].Position.X);
                    EXPECT_EQ(handed[i].Position.Y, expected[i].Position.Y);
                    EXPECT_EQ(handed[i].Pressure, expected[i].Pressure);
                }
            }
}
