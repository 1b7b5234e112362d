/*
 * Tests the parsing of path text into gfx::PathData points and the geometry built on them. Each
 * parsed segment becomes MoveTo, LineTo, CurveTo or Close points in absolute coordinates.
 * Relative, horizontal, vertical, smooth, quadratic and arc commands are resolved to these kinds.
 * setData reports syntax errors but keeps the points read before them. Further tests cover bounds,
 * translation, fitting into a rectangle, text round trips, and random text that must never yield
 * non-finite points.
 */
#include "platform/gfx/PathData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using gfx::PathData;
using Kind = PathData::Kind;

namespace {

struct Expected {
    Kind kind;
    double x, y;
};

// The size is asserted first, so the loop below never indexes past either list; the 1e-3 tolerance
// absorbs the thirds in quadratic results.
void expectPoints(const PathData& path, const std::vector<Expected>& expected, const char* text)
{
    ASSERT_EQ(path.points().size(), expected.size()) << text;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(path.points()[i].kind, expected[i].kind) << text << " point " << i;
        EXPECT_NEAR(path.points()[i].point.x(), expected[i].x, 1e-3) << text << " point " << i;
        EXPECT_NEAR(path.points()[i].point.y(), expected[i].y, 1e-3) << text << " point " << i;
    }
}

} // namespace

TEST(PathData, ParsesCommandsAbsoluteAndRelative)
{
    struct Case {
        const char* text;
        std::vector<Expected> points;
    };
    // A Close point carries the start of its sub-path. For "m 10,20 l 5,5 h 10 v -5", each step
    // adds to the last point: (15, 25), then (25, 25), then (25, 20).
    const std::vector<Case> cases = {
        { "M 10,20 L 30,40 Z", { { Kind::MoveTo, 10, 20 }, { Kind::LineTo, 30, 40 }, { Kind::Close, 10, 20 } } },
        { "m 10,20 l 5,5 h 10 v -5 z", { { Kind::MoveTo, 10, 20 }, { Kind::LineTo, 15, 25 }, { Kind::LineTo, 25, 25 }, { Kind::LineTo, 25, 20 }, { Kind::Close, 10, 20 } } },
        { "M 1 2 H 7 V 9", { { Kind::MoveTo, 1, 2 }, { Kind::LineTo, 7, 2 }, { Kind::LineTo, 7, 9 } } },
        // further pairs after a move are lines
        { "M0 0 10 10 20 0", { { Kind::MoveTo, 0, 0 }, { Kind::LineTo, 10, 10 }, { Kind::LineTo, 20, 0 } } },
        { "m5 5 10 0", { { Kind::MoveTo, 5, 5 }, { Kind::LineTo, 15, 5 } } },
        { "M10 10 C 10 20 20 20 20 10", { { Kind::MoveTo, 10, 10 }, { Kind::CurveTo, 10, 20 }, { Kind::CurveTo, 20, 20 }, { Kind::CurveTo, 20, 10 } } },
        // relative curve points all refer to the segment's start
        { "M10 10 c 0 10 10 10 10 0", { { Kind::MoveTo, 10, 10 }, { Kind::CurveTo, 10, 20 }, { Kind::CurveTo, 20, 20 }, { Kind::CurveTo, 20, 10 } } },
        // the smooth curve reflects the previous second control point
        { "M0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
            { { Kind::MoveTo, 0, 0 }, { Kind::CurveTo, 0, 10 }, { Kind::CurveTo, 10, 10 }, { Kind::CurveTo, 10, 0 },
                { Kind::CurveTo, 10, -10 }, { Kind::CurveTo, 20, -10 }, { Kind::CurveTo, 20, 0 } } },
        // quadratic segments become cubic ones
        { "M0 0 Q 30 30 60 0", { { Kind::MoveTo, 0, 0 }, { Kind::CurveTo, 20, 20 }, { Kind::CurveTo, 40, 20 }, { Kind::CurveTo, 60, 0 } } },
        { "M0 0 Q 10 10 20 0 T 40 0",
            { { Kind::MoveTo, 0, 0 }, { Kind::CurveTo, 20 / 3.0, 20 / 3.0 }, { Kind::CurveTo, 40 / 3.0, 20 / 3.0 }, { Kind::CurveTo, 20, 0 },
                { Kind::CurveTo, 80 / 3.0, -20 / 3.0 }, { Kind::CurveTo, 100 / 3.0, -20 / 3.0 }, { Kind::CurveTo, 40, 0 } } },
        // compact number forms
        { "M-1.5e1,.5L.5.5", { { Kind::MoveTo, -15, 0.5 }, { Kind::LineTo, 0.5, 0.5 } } },
        { "M1-2l3-4", { { Kind::MoveTo, 1, -2 }, { Kind::LineTo, 4, -6 } } },
        // a second sub-path closes to its own start
        { "M0 0 L 1 1 Z M 5 5 L 6 6 Z L 9 9",
            { { Kind::MoveTo, 0, 0 }, { Kind::LineTo, 1, 1 }, { Kind::Close, 0, 0 }, { Kind::MoveTo, 5, 5 }, { Kind::LineTo, 6, 6 }, { Kind::Close, 5, 5 }, { Kind::LineTo, 9, 9 } } },
        { "", {} },
        { "   ", {} },
    };
    // For "Q 30 30 60 0" from (0, 0), the cubic controls lie two thirds of the way from each end
    // to the quadratic control: (20, 20), and 60 + (30 − 60)·2/3 = 40 at height 20. For "T 40 0",
    // the control (10, 10) is mirrored about (20, 0) to (30, −10), giving the cubic controls
    // (80/3, −20/3) and (100/3, −20/3).
    for (const Case& c : cases) {
        PathData path;
        EXPECT_TRUE(path.setData(QString::fromLatin1(c.text))) << c.text;
        expectPoints(path, c.points, c.text);
    }
}

TEST(PathData, SyntaxErrorKeepsWhatCameBefore)
{
    struct Case {
        const char* text;
        size_t kept;
    };
    // kept counts the points read before the error. That is the move of "M 0 0 L 10", the two
    // points before "#", and the move before an arc whose flag is 2. It is none when a path starts
    // without a move, as in "10 10", "L 5 5" and "Z M 1 1".
    for (const Case& c : { Case { "M 0 0 L 10", 1 }, Case { "X 1 2", 0 }, Case { "M 0 0 L 5 5 # 3", 2 }, Case { "10 10", 0 }, Case { "M 0 0 A 5 5 0 2 0 10 0", 1 }, Case { "L 5 5", 0 }, Case { "Z M 1 1", 0 } }) {
        PathData path;
        EXPECT_FALSE(path.setData(QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(path.points().size(), c.kept) << c.text;
    }
}

TEST(PathData, ArcBecomesCurvesThroughTheRightSide)
{
    PathData path;
    // A radius-10 arc from (0, 0) to (20, 0) is a half circle centred on (10, 0), so its middle
    // lies 10 above or below the chord.
    ASSERT_TRUE(path.setData(QStringLiteral("M 0 0 A 10 10 0 0 1 20 0")));
    ASSERT_GE(path.points().size(), 4u);
    EXPECT_EQ(path.points().back().kind, Kind::CurveTo);
    EXPECT_NEAR(path.points().back().point.x(), 20, 1e-9);
    EXPECT_NEAR(path.points().back().point.y(), 0, 1e-9);
    // sweep 1 turns clockwise on screen: over the top
    const QPointF middle = path.toPainterPath().pointAtPercent(0.5);
    EXPECT_NEAR(middle.x(), 10, 0.1);
    EXPECT_NEAR(middle.y(), -10, 0.1);

    ASSERT_TRUE(path.setData(QStringLiteral("M 0 0 a 10 10 0 0 0 20 0")));
    EXPECT_NEAR(path.toPainterPath().pointAtPercent(0.5).y(), 10, 0.1);
    // flags written without separators, radii too small for the chord are scaled up
    ASSERT_TRUE(path.setData(QStringLiteral("M0 0a1 1 0 0120 0")));
    // The digits "0120" are read as flags 0 and 1 and then x 20. Radius 1 is scaled to 10, half
    // the chord, giving the same upper half circle as the first arc.
    EXPECT_NEAR(path.toPainterPath().pointAtPercent(0.5).y(), -10, 0.1);
}

TEST(PathData, BoundsTranslateAndFit)
{
    PathData path(QStringLiteral("M 351.860,328.926 L 281.046,328.926 L 316.451,294.551 Z"));
    const QRectF b = path.bounds();
    EXPECT_NEAR(b.left(), 281.046, 1e-6);
    EXPECT_NEAR(b.top(), 294.551, 1e-6);
    EXPECT_NEAR(b.width(), 351.860 - 281.046, 1e-6);
    EXPECT_NEAR(b.height(), 328.926 - 294.551, 1e-6);

    // The two sides are stretched separately: the 70.8×34.4 triangle fills 100×50 exactly even
    // though the two scale factors differ.
    const QRectF fitted = path.fittedInto(QRectF(10, 20, 100, 50)).boundingRect();
    EXPECT_NEAR(fitted.left(), 10, 1e-6);
    EXPECT_NEAR(fitted.top(), 20, 1e-6);
    EXPECT_NEAR(fitted.width(), 100, 1e-6);
    EXPECT_NEAR(fitted.height(), 50, 1e-6);

    // Moving by minus the left and top puts the corner of the bounds at the origin.
    path.translate(-b.left(), -b.top());
    EXPECT_NEAR(path.bounds().left(), 0, 1e-9);
    EXPECT_NEAR(path.bounds().top(), 0, 1e-9);

    // control points count towards the bounds
    EXPECT_EQ(PathData(QStringLiteral("M0 0 C 0 -10 10 -10 10 0")).bounds(), QRectF(0, -10, 10, 10));
    // nothing to fit: empty path, or bounds without area
    EXPECT_TRUE(PathData().fittedInto(QRectF(0, 0, 10, 10)).isEmpty());
    EXPECT_TRUE(PathData(QStringLiteral("M 0 5 L 50 5")).fittedInto(QRectF(0, 0, 10, 10)).isEmpty());
}

TEST(PathData, TextRoundTrip)
{
    const PathData original(QStringLiteral("M 1.5,2 L 3,4 C 5,6 7,8 9,10 Q 11 12 13 14 Z"));
    PathData copy;
    // The round trip is judged by points, not by text.
    ASSERT_TRUE(copy.setData(original.data()));
    EXPECT_EQ(copy.points(), original.points());
}

TEST(PathData, ArbitraryTextNeverGivesPointsOutsideTheNumbers)
{
    // The text is random, drawn from command letters, digits and separators with a fixed seed.
    // Every 7th round is replaced by arcs with extreme radii, and every 11th by relative steps
    // summing to 1e308 + 1e308, which overflows a double. In rounds divisible by both, the
    // 11th-round text wins.
    const QString alphabet = QStringLiteral("MmLlHhVvCcSsQqTtAaZzXe0123456789.-+, \t\n");
    std::mt19937 rng(3);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(rng() % 60);
        for (int i = 0; i < length; ++i)
            text += alphabet[int(rng() % alphabet.size())];
        if (round % 7 == 0)
            text = QStringLiteral("M0 0 A 1e300 1e-300 45 1 1 1e300 -1e300 a 1e308 1e308 0 0 0 -1e308 1e308");
        if (round % 11 == 0)
            text = QStringLiteral("m 1e308 1e308 l 1e308 0 h 1e308 v 1e308 c 1e308 0 0 0 0 0");
        PathData path;
        // The result of setData is ignored: whatever points it keeps must be finite, and a
        // non-empty path must start with a move.
        path.setData(text);
        for (const PathData::Point& p : path.points())
            ASSERT_TRUE(std::isfinite(p.point.x()) && std::isfinite(p.point.y())) << text.toStdString();
        if (!path.isEmpty()) {
            ASSERT_EQ(path.points().front().kind, Kind::MoveTo) << text.toStdString();
        }
    }
}
