/*
 * Checks gfx::Bitmap and its canvas by drawing into small bitmaps and reading single pixels back
 * as plain ARGB. It covers stroke width, caps, joins and dashes, filled and outlined shapes,
 * brushes and fitted paths. It also covers clearing, blending and stretching of bitmaps, copying,
 * rotation and the transparency test. The helpers unpack alpha and colour channels, and build a
 * bitmap whose canvas already has a solid stroke, so each test sets only what it varies. Pixels
 * outside a shape are expected as 0, the value of a fresh transparent bitmap.
 */
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PathData.h"

#include <gtest/gtest.h>

#include <set>

using gfx::Bitmap;
using gfx::Color;

namespace {

// Colours are 0xAARRGGBB, which is how alpha() and channel() take them apart: channel(c, 16) is
// red, channel(c, 8) green and channel(c, 0) blue.
constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;
constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kBlack = 0xFF000000;

uint8_t alpha(Color c) { return c >> 24; }
int channel(Color c, int shift) { return (c >> shift) & 0xFF; }

// The empty third member of the brush is its picture, which a solid brush leaves empty. Tests that
// set no cap rely on the canvas default giving flat ends.
Bitmap canvasWithStroke(int w, int h, Color color, float thickness)
{
    Bitmap b(w, h);
    b.canvas().stroke() = { gfx::BrushKind::Solid, color, {} };
    b.canvas().setStrokeThickness(thickness);
    return b;
}

} // namespace

TEST(Bitmap, NewBitmapIsTransparentAndSized)
{
    Bitmap b(30, 20);
    EXPECT_EQ(b.width(), 30);
    EXPECT_EQ(b.height(), 20);
    EXPECT_EQ(b.pixel(0, 0), 0u);
    EXPECT_EQ(b.pixel(29, 19), 0u);
    EXPECT_FALSE(b.isEmpty());
    // Zero or negative width gives an empty bitmap.
    EXPECT_TRUE(Bitmap(0, 5).isEmpty());
    EXPECT_TRUE(Bitmap(-3, 5).isEmpty());
}

TEST(Bitmap, PixelAccessSpeaksPlainArgbAndIgnoresOutside)
{
    Bitmap b(4, 4);
    b.setPixel(1, 2, 0x80FF0000);
    EXPECT_EQ(b.pixel(1, 2), 0x80FF0000u);
    // Stored premultiplied: the red channel of a half-transparent red is halved.
    EXPECT_EQ(b.scanLine(2)[1], 0x80800000u);
    // Writes outside the 4×4 area are dropped, and reads there give 0.
    b.setPixel(-1, 0, kRed);
    b.setPixel(4, 0, kRed);
    EXPECT_EQ(b.pixel(-1, 0), 0u);
    EXPECT_EQ(b.pixel(0, 4), 0u);
}

TEST(Bitmap, StrokedLineHasItsColourAndWidth)
{
    Bitmap b = canvasWithStroke(100, 100, kRed, 6);
    b.canvas().drawLine({ 10, 50 }, { 90, 50 });
    // A 6-wide line centred on y = 50 covers rows 47 to 52.
    for (int y : { 47, 48, 50, 52 })
        EXPECT_EQ(b.pixel(50, y), kRed) << "row " << y;
    for (int y : { 45, 46, 53, 54 })
        EXPECT_EQ(b.pixel(50, y), 0u) << "row " << y;
    // Flat caps end where the line ends.
    EXPECT_EQ(b.pixel(8, 50), 0u);
    EXPECT_EQ(b.pixel(91, 50), 0u);
}

TEST(Bitmap, RoundCapReachesPastTheLineEnd)
{
    Bitmap b = canvasWithStroke(100, 100, kRed, 6);
    b.canvas().setStrokeCap(gfx::StrokeCap::Round);
    b.canvas().drawLine({ 10, 50 }, { 90, 50 });
    // A round cap reaches half the thickness, 3, past each end: x 8 lies within 10 − 3 = 7 and x
    // 91 within 90 + 3 = 93, while x 5 is outside.
    EXPECT_EQ(b.pixel(8, 50), kRed);
    EXPECT_EQ(b.pixel(91, 50), kRed);
    EXPECT_EQ(b.pixel(5, 50), 0u);
}

TEST(Bitmap, RoundLineIsEvenAlongItsLengthWhateverItsOpacity)
{
    struct Case {
        Color color;
        float opacity;
    };
    // The three cases are an opaque colour, a half-transparent colour, and an opaque colour at
    // half opacity. In the two translucent ones, painting cap and line separately would raise
    // alpha where they overlap.
    for (const Case& c : { Case { kRed, 1 }, Case { 0x80FF0000, 1 }, Case { kRed, 0.5f } }) {
        Bitmap b = canvasWithStroke(100, 40, c.color, 10);
        b.canvas().setStrokeCap(gfx::StrokeCap::Round);
        b.canvas().drawLine({ 20, 20 }, { 80, 20 }, c.opacity);
        const Color middle = b.pixel(50, 20);
        // A middle alpha above 100 makes sure the translucent cases painted something, so the
        // equality checks below do not compare empty pixels.
        EXPECT_GT(alpha(middle), 100);
        // near the ends the cap and the line overlap; the colour must not darken there
        for (int x : { 17, 21, 23, 77, 79, 82 })
            EXPECT_EQ(b.pixel(x, 20), middle) << std::hex << c.color << " opacity " << c.opacity << " x " << std::dec << x;
    }
}

TEST(Bitmap, ZeroLengthRoundLineIsADot)
{
    Bitmap b = canvasWithStroke(20, 20, kRed, 6);
    b.canvas().setStrokeCap(gfx::StrokeCap::Round);
    // With radius 3 around (10, 10), the pixel (8, 10) is 2 away and inside, while (10, 15) is 5
    // away and outside.
    b.canvas().drawLine({ 10, 10 }, { 10, 10 });
    EXPECT_EQ(b.pixel(10, 10), kRed);
    EXPECT_EQ(b.pixel(8, 10), kRed);
    EXPECT_EQ(b.pixel(10, 15), 0u);
}

TEST(Bitmap, DashPatternsLeaveGaps)
{
    struct Case {
        gfx::StrokeDash dash;
        gfx::StrokeCap cap;
        std::vector<int> on, off; // x positions along a 4-wide line starting at x = 0
    };
    const std::vector<Case> cases = {
        // dash 12, gap 4
        { gfx::StrokeDash::Dash, gfx::StrokeCap::Flat, { 2, 10, 18, 26 }, { 13, 14, 29, 30 } },
        // dot 4, gap 4
        { gfx::StrokeDash::Dot, gfx::StrokeCap::Flat, { 1, 9, 17 }, { 5, 6, 13, 14 } },
        // round caps keep the same rhythm: the gap stays open
        { gfx::StrokeDash::Dash, gfx::StrokeCap::Round, { 4, 20 }, { 12, 13, 28, 29 } },
        { gfx::StrokeDash::Solid, gfx::StrokeCap::Flat, { 2, 13, 14, 29, 60 }, {} },
    };
    for (const Case& c : cases) {
        // The 4-wide line runs the full 100 px at y = 10, and only alpha is checked. With dash 12
        // and gap 4 the pattern repeats every 16 px, so x 13 and 29 fall in the gaps [12, 16) and
        // [28, 32). With dot 4 and gap 4 it repeats every 8 px.
        Bitmap b = canvasWithStroke(100, 20, kBlack, 4);
        b.canvas().setStrokeDash(c.dash);
        b.canvas().setStrokeCap(c.cap);
        b.canvas().drawLine({ 0, 10 }, { 100, 10 });
        for (int x : c.on)
            EXPECT_EQ(alpha(b.pixel(x, 10)), 255) << "dash " << int(c.dash) << " cap " << int(c.cap) << " x " << x;
        for (int x : c.off)
            EXPECT_EQ(alpha(b.pixel(x, 10)), 0) << "dash " << int(c.dash) << " cap " << int(c.cap) << " x " << x;
    }
}

TEST(Bitmap, FilledEllipseInsideAndOutside)
{
    Bitmap b(100, 60);
    b.canvas().fill() = { gfx::BrushKind::Solid, kBlue, {} };
    // The rectangle gives centre (50, 30) with radii 40 and 20. The pixel (15, 30) is 35 from the
    // centre along the long axis and inside, while (5, 30) lies left of the box.
    b.canvas().fillEllipse(QRectF(10, 10, 80, 40));
    EXPECT_EQ(b.pixel(50, 30), kBlue);
    EXPECT_EQ(b.pixel(15, 30), kBlue);
    EXPECT_EQ(b.pixel(50, 12), kBlue);
    // the corners of the bounding box lie outside the ellipse
    EXPECT_EQ(b.pixel(12, 12), 0u);
    EXPECT_EQ(b.pixel(87, 47), 0u);
    EXPECT_EQ(b.pixel(5, 30), 0u);
}

TEST(Bitmap, OutlinedEllipseLeavesItsMiddleEmpty)
{
    Bitmap b = canvasWithStroke(100, 60, kRed, 4);
    // The 4-wide outline straddles the ellipse, so (10, 30) on the left edge and (50, 10) on the
    // top are painted, and the centre is not.
    b.canvas().drawEllipse(QRectF(10, 10, 80, 40));
    EXPECT_EQ(b.pixel(50, 30), 0u);
    EXPECT_EQ(b.pixel(10, 30), kRed);
    EXPECT_EQ(b.pixel(50, 10), kRed);
}

TEST(Bitmap, OutlinesAreCentredOnTheEdge)
{
    Bitmap rect = canvasWithStroke(60, 60, kRed, 4);
    // The two zeros are the corner radii that round the corners in the rounded-rectangle test, so
    // this is a square. With the edge at 10 and thickness 4 the outline spans 8 to 12, so x 8 and
    // 11 are red while x 6 and 13 are not; the far side at 50 spans 48 to 52.
    rect.canvas().drawRect(QRectF(10, 10, 40, 40), 0, 0);
    Bitmap polygon = canvasWithStroke(60, 60, kRed, 4);
    polygon.canvas().drawPolygon(QPolygonF({ { 10, 10 }, { 50, 10 }, { 50, 50 }, { 10, 50 } }));
    for (Bitmap* b : { &rect, &polygon }) {
        for (auto [x, y] : { std::pair { 8, 30 }, { 11, 30 }, { 30, 8 }, { 30, 11 }, { 48, 30 }, { 51, 30 }, { 30, 51 } })
            EXPECT_EQ(b->pixel(x, y), kRed) << x << "," << y;
        for (auto [x, y] : { std::pair { 30, 30 }, { 13, 30 }, { 6, 30 }, { 30, 54 } })
            EXPECT_EQ(b->pixel(x, y), 0u) << x << "," << y;
    }
    // miter joins fill the corner, round joins cut it
    EXPECT_EQ(rect.pixel(8, 8), kRed);
    // With thickness 8 the outer edge lies at 6. A round join stays within radius 4 of the corner
    // (10, 10), so (6, 6), about 5.7 away, stays clear, while (6, 30) on the straight side is
    // painted.
    Bitmap round = canvasWithStroke(60, 60, kRed, 8);
    round.canvas().setStrokeJoin(gfx::StrokeJoin::Round);
    round.canvas().drawRect(QRectF(10, 10, 40, 40), 0, 0);
    EXPECT_EQ(round.pixel(6, 6), 0u);
    EXPECT_EQ(round.pixel(6, 30), kRed);
}

TEST(Bitmap, RoundedRectangleLeavesItsCornersOut)
{
    Bitmap b(60, 60);
    b.canvas().fill() = { gfx::BrushKind::Solid, kBlue, {} };
    // Radius 15 puts the corner arc's centre at (15, 15): (1, 1) is about 19.8 from it and
    // outside, while (8, 8) is about 9.9 away and inside.
    b.canvas().fillRect(QRectF(0, 0, 60, 60), 15, 15);
    EXPECT_EQ(b.pixel(1, 1), 0u);
    EXPECT_EQ(b.pixel(58, 58), 0u);
    EXPECT_EQ(b.pixel(30, 0), kBlue);
    EXPECT_EQ(b.pixel(8, 8), kBlue);
}

TEST(Bitmap, NoneBrushesAndZeroThicknessDrawNothing)
{
    Bitmap b(40, 40);
    // Three ways of drawing nothing follow: a None fill, a stroke of thickness 0 and a None
    // stroke. Every one of the 1600 pixels must stay 0.
    b.canvas().fill().kind = gfx::BrushKind::None;
    b.canvas().fillRect(QRectF(0, 0, 40, 40), 0, 0);
    b.canvas().stroke().kind = gfx::BrushKind::Solid;
    b.canvas().setStrokeThickness(0);
    b.canvas().drawLine({ 0, 20 }, { 40, 20 });
    b.canvas().setStrokeThickness(5);
    b.canvas().stroke().kind = gfx::BrushKind::None;
    b.canvas().drawLine({ 0, 20 }, { 40, 20 });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(b.pixel(x, y), 0u) << x << "," << y;
}

TEST(Bitmap, FilledPolygonAndRectangle)
{
    Bitmap b(100, 100);
    b.canvas().fill() = { gfx::BrushKind::Solid, kBlue, {} };
    // The triangle's long side is x + y = 60, so (10, 10), with a sum of 20, is inside, and (50,
    // 50), with 100, is outside.
    b.canvas().fillPolygon(QPolygonF({ { 0, 0 }, { 60, 0 }, { 0, 60 } }));
    EXPECT_EQ(b.pixel(10, 10), kBlue);
    EXPECT_EQ(b.pixel(50, 50), 0u);
    b.canvas().fill().color = kRed;
    // The rectangle covers x and y from 70 up to, but not including, 90.
    b.canvas().fillRect(QRectF(70, 70, 20, 20), 0, 0);
    EXPECT_EQ(b.pixel(70, 70), kRed);
    EXPECT_EQ(b.pixel(89, 89), kRed);
    EXPECT_EQ(b.pixel(90, 90), 0u);
}

TEST(Bitmap, BitmapBrushTilesItsPicture)
{
    QImage checker(2, 2, QImage::Format_ARGB32);
    checker.setPixel(0, 0, kRed);
    checker.setPixel(1, 1, kRed);
    checker.setPixel(1, 0, kBlue);
    checker.setPixel(0, 1, kBlue);
    Bitmap b(10, 10);
    // The tile repeats from the origin every 2 px, so red lands where x + y is even and blue where
    // it is odd. The white brush colour is not used while there is a picture.
    b.canvas().fill() = { gfx::BrushKind::Bitmap, kWhite, checker };
    b.canvas().fillRect(QRectF(0, 0, 10, 10), 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(b.pixel(x, y), (x + y) % 2 ? kBlue : kRed) << x << "," << y;
    // without a picture the brush paints its colour
    b.canvas().fill().pattern = QImage();
    b.canvas().fillRect(QRectF(0, 0, 10, 10), 0, 0);
    EXPECT_EQ(b.pixel(3, 4), kWhite);
}

TEST(Bitmap, PathIsFittedIntoTheRectangle)
{
    Bitmap b(100, 100);
    b.canvas().fill() = { gfx::BrushKind::Solid, kBlue, {} };
    const gfx::PathData square(QStringLiteral("M 351.860,344.072 L 288.129,344.072 L 288.129,282.197 L 351.860,282.197 Z"));
    // The square's own coordinates are scaled into the 40×20 target, filling x 20 to 59 and y 30
    // to 49 and nothing beyond.
    b.canvas().fillPath(square, QRectF(20, 30, 40, 20));
    EXPECT_EQ(b.pixel(20, 30), kBlue);
    EXPECT_EQ(b.pixel(59, 49), kBlue);
    EXPECT_EQ(b.pixel(19, 40), 0u);
    EXPECT_EQ(b.pixel(60, 40), 0u);
    EXPECT_EQ(b.pixel(40, 50), 0u);

    // A path without area cannot be fitted and draws nothing.
    Bitmap flat(100, 100);
    flat.canvas().setStrokeThickness(4);
    flat.canvas().drawPath(gfx::PathData(QStringLiteral("M 0 5 L 50 5")), QRectF(0, 0, 100, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(flat.pixel(x, y), 0u) << x << "," << y;
}

TEST(Bitmap, ClearRectMakesPixelsTransparent)
{
    Bitmap b(50, 50);
    b.canvas().clear(kRed);
    b.canvas().clearRect(QRectF(10, 10, 20, 20));
    EXPECT_EQ(b.pixel(10, 10), 0u);
    EXPECT_EQ(b.pixel(29, 29), 0u);
    EXPECT_EQ(b.pixel(9, 10), kRed);
    EXPECT_EQ(b.pixel(30, 30), kRed);
    // A rectangle reaching past the bitmap is cut to it.
    b.canvas().clearRect(QRectF(40, -10, 100, 20), 0x00000000);
    EXPECT_EQ(b.pixel(45, 5), 0u);
    EXPECT_EQ(b.pixel(45, 10), kRed);
    // Far-off and turned-round rectangles are cut to the picture too.
    b.canvas().clear(kRed);
    // This rectangle starts at y 44 and extends 1e30 to the left and right, far beyond the range
    // of int; rows 44 to 49 are cleared across their full width.
    b.canvas().clearRect(QRectF(-1e30, 44, 2e30, 1e30));
    EXPECT_EQ(b.pixel(5, 43), kRed);
    EXPECT_EQ(b.pixel(5, 44), 0u);
    EXPECT_EQ(b.pixel(0, 46), 0u);
    EXPECT_EQ(b.pixel(49, 49), 0u);
    // Built from (30, 20) to (20, 10), this rectangle has negative width and height, yet it is
    // expected to clear x 20 to 30 and y 10 to 20 all the same.
    b.canvas().clearRect(QRectF(QPointF(30, 20), QPointF(20, 10)));
    EXPECT_EQ(b.pixel(25, 15), 0u);
    EXPECT_EQ(b.pixel(25, 9), kRed);
    b.canvas().clear(kRed);
    // Clearing to a colour sets it without blending.
    b.canvas().clearRect(QRectF(0, 40, 5, 5), 0x40112233);
    EXPECT_EQ(alpha(b.pixel(2, 42)), 0x40);
}

TEST(Bitmap, DrawBitmapWithHalfOpacityBlends)
{
    Bitmap src(10, 10);
    src.canvas().clear(kBlack);
    Bitmap dst(10, 10);
    dst.canvas().clear(kWhite);
    // Black at opacity 0.5 over opaque white gives channels near 128 with full alpha. On a
    // transparent target, only the alpha comes out near 128.
    dst.canvas().drawBitmap(src, QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10), 0.5f);
    const Color c = dst.pixel(5, 5);
    EXPECT_EQ(alpha(c), 255);
    for (int shift : { 0, 8, 16 })
        EXPECT_NEAR(channel(c, shift), 128, 2);

    Bitmap clear(10, 10);
    clear.canvas().drawBitmap(src, QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10), 0.5f);
    EXPECT_NEAR(alpha(clear.pixel(5, 5)), 128, 2);
}

TEST(Bitmap, FastStretchKeepsPixelsSmoothStretchBlends)
{
    Bitmap src(2, 1);
    src.setPixel(0, 0, kBlack);
    src.setPixel(1, 0, kWhite);
    auto greys = [&](bool highSpeed) {
        Bitmap dst(40, 4);
        // The 2×1 source is stretched to 40×4. The fast path repeats source pixels, giving only 0
        // and 255, while the smooth path must produce more than four distinct greys. x 2 and x 37
        // lie well inside each half and stay pure either way.
        dst.canvas().drawBitmap(src, QRectF(0, 0, 2, 1), QRectF(0, 0, 40, 4), 1, highSpeed);
        std::set<int> values;
        for (int x = 0; x < 40; ++x)
            values.insert(channel(dst.pixel(x, 2), 0));
        EXPECT_EQ(channel(dst.pixel(2, 2), 0), 0);
        EXPECT_EQ(channel(dst.pixel(37, 2), 0), 255);
        return values;
    };
    EXPECT_EQ(greys(true), (std::set<int> { 0, 255 }));
    EXPECT_GT(greys(false).size(), 4u);
}

TEST(Bitmap, DrawBitmapPartOntoItself)
{
    Bitmap b(20, 10);
    b.canvas().clearRect(QRectF(0, 0, 10, 10), kRed);
    // Source and target are the same bitmap: its red left half is copied onto its right half.
    b.canvas().drawBitmap(b, QRectF(0, 0, 10, 10), QRectF(10, 0, 10, 10), 1, true);
    EXPECT_EQ(b.pixel(15, 5), kRed);
}

TEST(Bitmap, CopiesAreIndependentAndDrawIntoThemselves)
{
    Bitmap a = canvasWithStroke(20, 20, kRed, 2);
    // A copy takes the pixels and the canvas state, here the red stroke, but drawing into the copy
    // leaves the original untouched.
    Bitmap b = a;
    EXPECT_EQ(b.canvas().stroke().color, kRed);
    b.canvas().drawLine({ 0, 10 }, { 20, 10 });
    EXPECT_EQ(b.pixel(10, 10), kRed);
    EXPECT_EQ(a.pixel(10, 10), 0u);

    Bitmap moved = std::move(b);
    moved.canvas().clear(kBlue);
    EXPECT_EQ(moved.pixel(0, 0), kBlue);

    Bitmap c(5, 5);
    c.canvas().stroke().color = kBlue;
    // assign takes the size and pixels of moved, 20 wide and blue, but c keeps its own blue
    // stroke, while moved's stroke is red. Clearing c afterwards does not reach moved.
    c.assign(moved);
    EXPECT_EQ(c.width(), 20);
    EXPECT_EQ(c.pixel(3, 3), kBlue);
    EXPECT_EQ(c.canvas().stroke().color, kBlue); // the canvas keeps its own state
    c.canvas().clear(kRed);
    EXPECT_EQ(moved.pixel(3, 3), kBlue);
}

TEST(Bitmap, RotateGrowsToTheTurnedBoundingBox)
{
    Bitmap b(100, 50);
    b.canvas().clear(kRed);
    Bitmap quarter = b;
    quarter.rotate(90);
    EXPECT_EQ(quarter.width(), 50);
    EXPECT_EQ(quarter.height(), 100);
    EXPECT_EQ(quarter.pixel(25, 50), kRed);

    // Turned 30°, a 100×50 picture needs about 100·cos 30° + 50·sin 30° ≈ 111.6 by 100·sin 30° +
    // 50·cos 30° ≈ 93.3, so both sides grow.
    b.rotate(30);
    EXPECT_GT(b.width(), 100);
    EXPECT_GT(b.height(), 50);
    EXPECT_EQ(b.pixel(b.width() / 2, b.height() / 2), kRed);
    EXPECT_EQ(b.pixel(0, 0), 0u); // transparent around the picture
}

TEST(Bitmap, HasTransparencyLooksAtEveryPixel)
{
    Bitmap b(8, 8);
    b.canvas().clear(kWhite);
    EXPECT_FALSE(b.hasTransparency());
    // Alpha 0xFE, one below opaque, in a single corner pixel is enough to count as transparency.
    b.setPixel(7, 7, 0xFEFFFFFF);
    EXPECT_TRUE(b.hasTransparency());
}
