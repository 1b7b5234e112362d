/*
 * Checks the geometry helpers for TexRect, TexPoint and TexSize, the one-byte placement set and
 * the bounds accessors. Each test feeds fixed inputs and compares them with results worked out by
 * hand. SameRect wraps exRectEqual in a gtest assertion, so a failing comparison prints both
 * rectangles through the local operator<<. The intersection cases pin down which containments and
 * argument orders the helper does and does not detect. The placement tests fix the byte encoding,
 * which side or alignment wins over another, and the order in which sides are tried. The last
 * three tests cover windows, scene objects and any other type in turn.
 */
#include "common/unitexDefine.h"

#include <gtest/gtest.h>

#include <ostream>

// Streams a rectangle as (X, Y, CX, CY), so failure messages and the << c.r in the loops show all
// four fields. Being static keeps it local to this test file.
static std::ostream& operator<<(std::ostream& os, const TexRect& r)
{
    return os << "(" << r.X << ", " << r.Y << ", " << r.CX << ", " << r.CY << ")";
}

// Returns an AssertionResult rather than a bool, so EXPECT_TRUE can report the actual and expected
// rectangles whenever exRectEqual says they differ.
static ::testing::AssertionResult SameRect(const TexRect& actual, const TexRect& expected)
{
    if (exRectEqual(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

TEST(unitexDefine, ConstructorsAndCorners)
{
    // exRect is given two corners and keeps a reversed one as a negative side. From left 10, top
    // 20 to right 4, bottom 25 the width is 4 - 10 = -6 and the height is 25 - 20 = 5.
    EXPECT_TRUE(SameRect(exRect(10, 20, 4, 25), TexRect { 10, 20, -6, 5 }));
    const TexRect r { 1, 2, 10, 20 };
    // Corners are X, Y plus CX, CY. For r, bottom-left is (1, 2 + 20), top-right is (1 + 10, 2)
    // and bottom-right is (11, 22).
    EXPECT_TRUE(exPointEqual(exRectBottomLeft(r), exPoint(1, 22)));
    EXPECT_TRUE(exPointEqual(exRectTopRight(r), exPoint(11, 2)));
    EXPECT_TRUE(exPointEqual(exRectBottomRight(r), exPoint(11, 22)));
    EXPECT_TRUE(exPointEqual(exPointAdd(exPoint(1, 2), exPoint(3, 5)), exPoint(4, 7)));
    EXPECT_TRUE(exPointEqual(exPointSub(exPoint(1, 2), exPoint(3, 5)), exPoint(-2, -3)));
    // Size() carries CX and CY, so only (10, 20) matches r.
    EXPECT_FALSE(exSizeEqual(exSize(3, 4), r.Size()));
    EXPECT_TRUE(exSizeEqual(exSize(10, 20), r.Size()));
}

TEST(unitexDefine, EmptyMeansAtTheOriginWithAZeroSide)
{
    struct Case {
        TexRect r;
        bool empty;
    };
    // Emptiness needs the rectangle at the origin as well as a zero side. {5, 5, 0, 0} and {0, 1,
    // 0, 0} cover no area yet are not empty, while {0, 0, 0, 10} and {0, 0, 10, 0} are empty.
    for (const Case& c : { Case { { 5, 5, 0, 0 }, false }, Case { { 0, 0, 0, 10 }, true }, Case { { 0, 0, 10, 0 }, true },
             Case { { 0, 0, 10, 10 }, false }, Case { { 0, 0, 0, 0 }, true }, Case { { 0, 1, 0, 0 }, false } })
        EXPECT_EQ(exRectIsEmpty(c.r), c.empty) << c.r;
    EXPECT_TRUE(exPointIsZero(exPoint(0, 0)));
    // The zero test on a point is exact: a Y of 1e-6 already makes it non-zero.
    EXPECT_FALSE(exPointIsZero(exPoint(0, 1e-6f)));
    // For a size, a zero width alone makes it empty, whatever its height.
    EXPECT_TRUE(exSizeIsEmpty(exSize(0, 5)));
    EXPECT_FALSE(exSizeIsEmpty(exSize(1, 5)));
}

TEST(unitexDefine, PointInRectIncludesEveryEdge)
{
    const TexRect r { 10, 10, 20, 20 };
    // The rectangle spans 10..30 on both axes and every edge is inclusive, so all four corners,
    // the edge midpoints and the centre are inside.
    for (TexPoint p : { exPoint(10, 10), exPoint(30, 10), exPoint(10, 30), exPoint(30, 30), exPoint(20, 10), exPoint(30, 20), exPoint(20, 20) })
        EXPECT_TRUE(exPtInRect(p, r)) << p.X << "," << p.Y;
    // A hundredth past any of the four edges is already outside.
    for (TexPoint p : { exPoint(9.99f, 20), exPoint(30.01f, 20), exPoint(20, 9.99f), exPoint(20, 30.01f) })
        EXPECT_FALSE(exPtInRect(p, r)) << p.X << "," << p.Y;
    // a zero-width rectangle still holds its vertical line
    EXPECT_TRUE(exPtInRect(exPoint(5, 7), TexRect { 5, 0, 0, 10 }));
    // Only X equal to 5 lies on the zero-width line; 5.5 is past its right edge.
    EXPECT_FALSE(exPtInRect(exPoint(5.5f, 7), TexRect { 5, 0, 0, 10 }));
}

TEST(unitexDefine, IntersectionPasses)
{
    struct Case {
        TexRect a, b, expected;
        const char* what;
    };
    // Each expected rectangle is B clipped to A. In "B reaches out to the right", B spans 80..130
    // and A stops at 100, giving width 20. In "only the bottom-right corner of B in A", B spans
    // -10..20 and -10..40, giving {0, 0, 20, 40}. In "degenerate result", B lies wholly below A,
    // yet the result keeps B's X and width.
    const Case cases[] = {
        { { 0, 0, 100, 100 }, { 50, 50, 100, 100 }, { 50, 50, 50, 50 }, "overlapping corner" },
        { { 10, 10, 20, 20 }, { 0, 0, 100, 100 }, { 10, 10, 20, 20 }, "A inside B: second pass" },
        { { 0, 0, 100, 100 }, { 10, 10, 20, 20 }, { 10, 10, 20, 20 }, "B inside A" },
        { { 0, 40, 100, 20 }, { 40, 0, 20, 100 }, { 40, 40, 20, 20 }, "crossing" },
        { { 0, 0, 100, 100 }, { 80, 20, 50, 30 }, { 80, 20, 20, 30 }, "B reaches out to the right" },
        { { 0, 0, 100, 100 }, { -20, 20, 50, 30 }, { 0, 20, 30, 30 }, "top-right corner of B in A" },
        { { 0, 0, 100, 100 }, { 20, -10, 30, 50 }, { 20, 0, 30, 40 }, "bottom corners of B in A" },
        { { 0, 0, 100, 100 }, { -10, -10, 30, 50 }, { 0, 0, 20, 40 }, "only the bottom-right corner of B in A" },
        { { 0, 0, 10, 10 }, { 50, 50, 10, 10 }, { 0, 0, 0, 0 }, "apart" },
        // below A within its horizontal range: B's X and width, zero Y and height
        { { 0, 0, 100, 10 }, { 20, 50, 30, 10 }, { 20, 0, 30, 0 }, "degenerate result" },
    };
    // Every row must match exactly, including the all-zero result for rectangles that lie apart;
    // the what string names the failing row.
    for (const Case& c : cases)
        EXPECT_TRUE(SameRect(exIntersectRect(c.a, c.b), c.expected)) << c.what;

    // the first pass alone does not see A inside B
    EXPECT_TRUE(exRectIsEmpty(exIntersectByCorners(TexRect { 10, 10, 20, 20 }, TexRect { 0, 0, 100, 100 })));
    // the crossing with the roles exchanged is not found
    EXPECT_TRUE(exRectIsEmpty(exIntersectRect(TexRect { 40, 0, 20, 100 }, TexRect { 0, 40, 100, 20 })));
}

TEST(unitexDefine, UnionAndRectFromPoints)
{
    // The union takes the outer edges: left min(0, 5) = 0, top min(10, -5) = -5, right max(10, 25)
    // = 25 and bottom max(20, 0) = 20, so the width and height are both 25.
    EXPECT_TRUE(SameRect(exUnionRect(TexRect { 0, 10, 10, 10 }, TexRect { 5, -5, 20, 5 }), TexRect { 0, -5, 25, 25 }));
    // The two points may come in any order. From (30, 5) and (10, 25) the result has left 10, top
    // 5 and sides 20 and 20.
    EXPECT_TRUE(SameRect(exRectFromPoints(exPoint(30, 5), exPoint(10, 25)), TexRect { 10, 5, 20, 20 }));
    // A QPointF overload gives the same result: (-1, 4) and (3, -2) yield left -1, top -2, width 4
    // and height 6.
    EXPECT_TRUE(SameRect(exRectFromPoints(QPointF(-1, 4), QPointF(3, -2)), TexRect { -1, -2, 4, 6 }));
}

TEST(unitexDefine, FitSize)
{
    struct Case {
        float w, h, mw, mh, cx, cy;
    };
    // Each case scales w x h to fit inside mw x mh and keeps its aspect. 640x480 into 160x160 is
    // bound by width with factor 0.25, giving 160x120. 400x100 into 100x10 is bound by height with
    // factor 0.1, giving 40x10. 100x100 into 300x200 grows to 200x200, so small sources are
    // enlarged as well.
    for (const Case& c : { Case { 640, 480, 160, 160, 160, 120 }, Case { 480, 640, 160, 160, 120, 160 }, Case { 100, 100, 300, 200, 200, 200 },
             Case { 400, 100, 100, 10, 40, 10 }, Case { 100, 400, 10, 100, 10, 40 } }) {
        const TexSize s = exFitSize(c.w, c.h, c.mw, c.mh);
        EXPECT_FLOAT_EQ(s.CX, c.cx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.CY, c.cy) << c.w << "x" << c.h;
    }
}

TEST(unitexDefine, SetOfPlacementsIsOneByte)
{
    // Byte packs a set of sides and alignments into one value and FromByte turns a value back into
    // the set. These fixed numbers pin down that encoding, and later tests compare raw bytes such
    // as 72 and 68 against it.
    EXPECT_EQ((TexSetSubPlacement { exRight, exAlignNear }).Byte(), 18);
    EXPECT_EQ((TexSetSubPlacement { exBottom, exAlignFar }).Byte(), 72);
    EXPECT_EQ((TexSetSubPlacement { exLeft }).Byte(), 1);
    EXPECT_EQ(TexSetSubPlacement::FromByte(68), (TexSetSubPlacement { exTop, exAlignFar }));
    EXPECT_EQ(sizeof(TexSetSubPlacement), 1u);
    EXPECT_EQ(sizeof(TexSubPlacement), 1u);
    // TexRect has to stay four 4-byte fields.
    EXPECT_EQ(sizeof(TexRect), 16u);
}

TEST(unitexDefine, AlignPoint)
{
    const TexRect s { 7, 9, 40, 30 };
    const TexRect r { 100, 100, 200, 50 };
    struct Case {
        TexSetSubPlacement placement;
        bool horizontal;
        float x, y;
    };
    // s is 40x30 and r spans x 100..300 and y 100..150. Horizontally, Y keeps s.Y = 9 and X is
    // near 100, centre 100 + (200 - 40) / 2 = 180 or far 100 + 200 - 40 = 260. Vertically, X keeps
    // 7 and Y is 100, 110 or 120. An empty set acts as near.
    const Case cases[] = {
        { { exAlignNear }, true, 100, 9 },
        { {}, true, 100, 9 },
        { { exAlignCenter }, true, 180, 9 },
        { { exAlignFar }, true, 260, 9 },
        { { exAlignCenter, exAlignFar }, true, 180, 9 }, // centre is tested first
        { { exAlignNear }, false, 7, 100 },
        { { exAlignCenter }, false, 7, 110 },
        { { exAlignFar }, false, 7, 120 },
    };
    for (const Case& c : cases) {
        const TexPoint p = exAlignPoint(s, r, c.placement, c.horizontal);
        EXPECT_FLOAT_EQ(p.X, c.x) << int(c.placement.Byte()) << (c.horizontal ? " h" : " v");
        EXPECT_FLOAT_EQ(p.Y, c.y) << int(c.placement.Byte()) << (c.horizontal ? " h" : " v");
    }
}

TEST(unitexDefine, PlaceRect)
{
    const TexRect s { 0, 0, 40, 30 };
    const TexRect r { 100, 100, 200, 50 };
    struct Case {
        TexSetSubPlacement placement;
        int32_t gap;
        TexRect expected;
    };
    // s is 40x30 and r spans 100..300 by 100..150. Right with gap 5 puts X at 300 + 5 = 305. Top,
    // far with gap 2 gives Y = 100 - 30 - 2 = 68 and X = 300 - 40 = 260. Left, centre with gap 3
    // gives X = 100 - 40 - 3 = 57 and Y = 110. The position of s is not used, and with no
    // alignment given the result is aligned near.
    const Case cases[] = {
        { { exRight, exAlignNear }, 5, { 305, 100, 40, 30 } },
        { { exBottom, exAlignCenter }, 0, { 180, 150, 40, 30 } },
        { { exTop, exAlignFar }, 2, { 260, 68, 40, 30 } },
        { { exLeft, exAlignCenter }, 3, { 57, 110, 40, 30 } },
        { {}, 1, { 301, 100, 40, 30 } }, // no side: right
        { { exLeft, exTop }, 0, { 100, 70, 40, 30 } }, // top wins over left
        { { exBottom, exTop }, 0, { 100, 70, 40, 30 } }, // top wins over bottom
        { { exRight, exLeft }, 0, { 60, 100, 40, 30 } }, // left wins over right
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameRect(exPlaceRect(s, r, c.placement, c.gap), c.expected)) << int(c.placement.Byte());
}

TEST(unitexDefine, GetPlacementTriesBottomTopRightLeft)
{
    const TexRect s { 0, 0, 40, 30 };
    const TexSize bounds { 1000, 1000 };
    struct Case {
        TexRect r;
        uint8_t expected;
        const char* what;
    };
    // Each row is built so that the sides tried before it cannot hold the 40x30 rectangle within
    // 1000x1000. For "above, far", below r the rectangle would span 1000..1030, past the bound.
    // "fits exactly below" shows that an edge landing on 1000 still fits. When no side fits, the
    // result is bottom, far.
    const Case cases[] = {
        { { 0, 0, 100, 50 }, 72, "below, far" },
        { { 0, 980, 100, 20 }, 68, "above, far" },
        { { 0, 10, 100, 985 }, TexSetSubPlacement { exRight, exAlignFar }.Byte(), "right" },
        { { 960, 10, 40, 985 }, TexSetSubPlacement { exLeft, exAlignFar }.Byte(), "left" },
        { { 0, 10, 1000, 985 }, TexSetSubPlacement { exBottom, exAlignFar }.Byte(), "nowhere: below" },
        { { 980, 0, 50, 50 }, TexSetSubPlacement { exBottom, exAlignNear }.Byte(), "right edge beyond the bound" },
        { { 0, 20, 100, 990 }, TexSetSubPlacement { exRight, exAlignNear }.Byte(), "bottom edge beyond the bound" },
        { { 0, 0, 1000, 970 }, TexSetSubPlacement { exBottom, exAlignFar }.Byte(), "fits exactly below, edge on the bound" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(exGetPlacement(s, c.r, bounds).Byte(), c.expected) << c.what;
}

namespace {

// A bare ui::Object subclass with the base constructors, used as a scene control whose resizes can
// be observed.
struct Panel : ui::Object {
    using ui::Object::Object;
};

// A type whose field names look like bounds but which is no ui::Object. It shows that the bounds
// helpers accept such a pointer yet neither read nor write its fields.
struct NotAControl {
    float Left = 5, Top = 6, Width = 7, Height = 8;
};

} // namespace

// A window's bounds are integers, and halves round to the even neighbour: 10.5, 11.5, 300.5 and
// 201.5 become 10, 12, 300 and 202. Reading the bounds back gives those integers, not the values
// that were set.
TEST(unitexDefine, BoundsOfAWindowAreRoundedHalfToEven)
{
    auto form = ui::Form::create<ui::Form>();
    exSetBounds(form.get(), TexRect { 10.5f, 11.5f, 300.5f, 201.5f });
    EXPECT_EQ(form->left(), 10);
    EXPECT_EQ(form->top(), 12);
    EXPECT_EQ(form->width(), 300);
    EXPECT_EQ(form->height(), 202);
    EXPECT_TRUE(SameRect(exGetBounds(form.get()), TexRect { 10, 12, 300, 202 }));
    const TexPoint p = exGetPosition(form.get());
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.Y, 12);
}

TEST(unitexDefine, BoundsOfASceneObjectAreKeptAsGiven)
{
    Panel panel;
    std::vector<std::pair<float, float>> sizes;
    // Records the size at each resize report, so the test can see how many resizes exSetBounds
    // causes and in what order.
    panel.OnResize = [&](ui::Object* o) { sizes.emplace_back(o->width(), o->height()); };
    panel.setSize(10, 10);
    // Drops the report from the setSize call above, so only those caused by exSetBounds are
    // counted.
    sizes.clear();
    exSetBounds(&panel, TexRect { 1.25f, 2.5f, 30.75f, 40.5f });
    EXPECT_EQ(panel.position(), QPointF(1.25, 2.5));
    EXPECT_TRUE(SameRect(exGetBounds(&panel), TexRect { 1.25f, 2.5f, 30.75f, 40.5f }));
    // Through a const ui::Object pointer the same fractional bounds come back.
    const ui::Object* asObject = &panel;
    EXPECT_TRUE(SameRect(exGetBounds(asObject), TexRect { 1.25f, 2.5f, 30.75f, 40.5f }));
    EXPECT_EQ(exGetPosition(&panel).Y, 2.5f);
    // the width is set before the height
    ASSERT_EQ(sizes.size(), 2u);
    // The first report already has the new width 30.75 but the old height 10, so the size changes
    // in two separate steps rather than one.
    EXPECT_EQ(sizes[0], std::make_pair(30.75f, 10.0f));
    EXPECT_EQ(sizes[1], std::make_pair(30.75f, 40.5f));
}

TEST(unitexDefine, AnythingElseHasNoBounds)
{
    NotAControl other;
    // Any other type reads as a zero rectangle, writing to it leaves its fields at 5, 6, 7 and 8,
    // and a null ui::Object pointer also reads as the zero rectangle.
    EXPECT_TRUE(SameRect(exGetBounds(&other), TexRect {}));
    exSetBounds(&other, TexRect { 1, 2, 3, 4 });
    EXPECT_EQ(other.Left, 5);
    EXPECT_EQ(other.Width, 7);
    EXPECT_EQ(exGetPosition(&other).X, 0);
    EXPECT_TRUE(SameRect(exGetBounds(static_cast<const ui::Object*>(nullptr)), TexRect {}));
}
