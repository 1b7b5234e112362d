#include "draw/u_KAVRI2DDrawDotBlend.h"
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"
#include "draw/u_KAVRI2DDrawLayer_Path.h"
#include "tests/draw/DrawTestPoints.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

struct Built {
    TKAVRI2DPathModel model;
    TLayerPlacement frame;
    float angle = 0;

    Built(TPathKind kind, float thickness, const TDrawEventArray& input, uint32_t color = 0xFF0000FF)
        : model(kind)
    {
        TDrawInfo info;
        info.StrokeColor = color;
        info.FillColor = color;
        info.StrokeThickness = thickness;
        info.StrokeStyle = vgBrushSolid;
        model.SetDrawInfo(info);
        model.SetDrawEvent(input, frame);
    }
    // The layer shown at its frame, turned by `angle`, its parent at the scene origin.
    TPathMapping map(float width = -1, float height = -1) const
    {
        const float w = width < 0 ? frame.Width : width;
        const float h = height < 0 ? frame.Height : height;
        return model.Mapping(FrameToParent(frame.X, frame.Y, w, h, angle), w, h);
    }
    bool hit(float x, float y) const { return model.IntersectRect({x, y, x, y}, map()); }
};

// The model's picture at scene scale, placed where its frame lies.
QImage paintAt(const TKAVRI2DPathModel& m, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    QPainter p(&img);
    p.translate(m.MinX(), m.MinY());
    m.Paint(p, 1, 1);
    return img;
}

// The model painted onto a picture's painter, whose dots are blended straight into the picture,
// and onto a pixmap's painter, which always goes the painter's own way: both moved by AShift,
// cut by AClip (none when empty) and at AZoom.
struct DirectAndPainter {
    int Differing = 0; // pixels
    bool Drawn = false; // the picture changed
};

DirectAndPainter paintDirectAndThroughPainter(const TKAVRI2DPathModel& AModel, QPointF AShift, QRectF AClip, double AZoom)
{
    const auto paint = [&](QPaintDevice& device) {
        QPainter p(&device);
        p.translate(AShift);
        if (!AClip.isEmpty())
            p.setClipRect(AClip.translated(-AShift));
        AModel.Paint(p, AZoom, AZoom);
    };
    QImage blank(120, 90, QImage::Format_ARGB32_Premultiplied);
    blank.fill(QColor::fromRgba(0x40808080));
    QImage direct = blank.copy();
    QPixmap reference(120, 90);
    reference.fill(QColor::fromRgba(0x40808080));
    paint(direct);
    paint(reference);
    const QImage expected = reference.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    DirectAndPainter out;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            out.Differing += direct.pixel(x, y) != expected.pixel(x, y);
    out.Drawn = direct != blank;
    return out;
}

TDrawEventArray squiggle()
{
    return {at(100, 100, 1), at(110, 104), at(120, 100), at(130, 96), at(140, 100, 1)};
}

} // namespace

TEST(PathModel, FrameHoldsThePointsWithHalfAStrokeToSpare)
{
    Built b(TPathKind::Pen, 4, squiggle());
    EXPECT_FLOAT_EQ(b.frame.X, 98);
    EXPECT_FLOAT_EQ(b.frame.Y, 94);
    EXPECT_FLOAT_EQ(b.frame.Width, 44);
    EXPECT_FLOAT_EQ(b.frame.Height, 12);
    EXPECT_FLOAT_EQ(b.model.PathWidth(), 44);
    EXPECT_FLOAT_EQ(b.model.MinX(), 98);
    ASSERT_EQ(b.model.DrawEvent().size(), 5u);
    EXPECT_FLOAT_EQ(b.model.DrawEvent()[0].Position.X, 2); // relative to the frame
    EXPECT_FLOAT_EQ(b.model.DrawEvent()[0].Position.Y, 6);
    EXPECT_EQ(b.model.DrawEvent()[0].Pressure, 1.0f); // input points are kept whole
}

TEST(PathModel, EmptyInputChangesNothing)
{
    Built b(TPathKind::Pen, 4, squiggle());
    TLayerPlacement f {1, 2, 3, 4};
    EXPECT_FALSE(b.model.SetDrawEvent({}, f));
    EXPECT_EQ(f.X, 1);
    EXPECT_EQ(b.model.DrawEvent().size(), 5u);
    EXPECT_FLOAT_EQ(b.model.PathWidth(), 44);
}

TEST(PathModel, SinglePointPenLeavesOneDotOfItsWidth)
{
    Built b(TPathKind::Pen, 5, {at(30, 40, 1)});
    EXPECT_FLOAT_EQ(b.frame.X, 27.5f);
    EXPECT_FLOAT_EQ(b.frame.Y, 37.5f);
    EXPECT_FLOAT_EQ(b.frame.Width, 5);
    EXPECT_FLOAT_EQ(b.frame.Height, 5);
    QImage img(15, 15, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    QPainter p(&img);
    b.model.Paint(p, 3, 3);
    p.end();
    EXPECT_EQ(img.pixel(7, 7), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(1, 7), 0xFF0000FFu); // the dot fills the frame's width
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);   // and is round

    // Erased, the click leaves nothing.
    TDrawEventArray erased = b.model.DrawEvent();
    erased[0].Pass = true;
    b.model.ReplaceDrawEvent(erased);
    img.fill(0);
    QPainter q(&img);
    b.model.Paint(q, 3, 3);
    q.end();
    EXPECT_EQ(qAlpha(img.pixel(7, 7)), 0);
}

TEST(PathModel, StoredPointsPerShape)
{
    // A rectangle dragged from lower right to upper left starts there and runs its edges in order.
    Built rect(TPathKind::Rectangle, 2, {at(20, 10, 1), at(15, 8), at(10, 5, 1)});
    const TDrawEventArray& r = rect.model.DrawEvent();
    ASSERT_FALSE(r.empty());
    EXPECT_FLOAT_EQ(r.front().Position.X + rect.model.MinX(), 20);
    EXPECT_FLOAT_EQ(r.front().Position.Y + rect.model.MinY(), 10);
    EXPECT_EQ(r.front().Pressure, 2.0f);
    EXPECT_EQ(r.size(), 10u + 5u + 10u + 5u);
    EXPECT_FLOAT_EQ(r[10].Position.X + rect.model.MinX(), 10); // second edge: down the left side
    EXPECT_FLOAT_EQ(r[10].Position.Y + rect.model.MinY(), 10);

    // A line uses only its first and last points.
    Built line(TPathKind::Line, 2, {at(0, 0, 1), at(50, 50), at(10, 0, 1)});
    EXPECT_EQ(line.model.DrawEvent().size(), 10u);
    EXPECT_FLOAT_EQ(line.frame.Height, 52); // the frame still holds every input point
    Built dot(TPathKind::Line, 2, {at(5, 5, 1), at(5, 5, 1)});
    EXPECT_TRUE(dot.model.DrawEvent().empty());
    EXPECT_FALSE(dot.hit(5, 5));

    // Ellipse: two points are the corners; more points take the box, left and top half a
    // stroke inside.
    Built two(TPathKind::Ellipse, 4, {at(0, 0, 1), at(100, 50, 1)});
    ASSERT_EQ(two.model.DrawEvent().size(), 720u);
    EXPECT_FLOAT_EQ(two.model.DrawEvent()[0].Position.X + two.model.MinX(), 100);
    EXPECT_FLOAT_EQ(two.model.DrawEvent()[0].Position.Y + two.model.MinY(), 25);
    Built three(TPathKind::Ellipse, 4, {at(0, 0, 1), at(60, 10), at(100, 50, 1)});
    EXPECT_FLOAT_EQ(three.model.DrawEvent()[360].Position.X + three.model.MinX(), 2); // left edge
    EXPECT_FLOAT_EQ(three.model.DrawEvent()[0].Position.X + three.model.MinX(), 100); // right edge
}

TEST(PathModel, PointerHitsWithinTenUnitsWhateverTheWidth)
{
    for (float width : {2.0f, 20.0f}) {
        Built b(TPathKind::Pen, width, {at(100, 100, 1), at(100, 100, 1)});
        EXPECT_TRUE(b.hit(109, 100)) << width;
        EXPECT_TRUE(b.hit(100, 91)) << width;
        EXPECT_FALSE(b.hit(111, 100)) << width;
        EXPECT_FALSE(b.hit(100, 89)) << width;
    }
}

TEST(PathModel, OnlySmallRectanglesAreWidened)
{
    Built b(TPathKind::Pen, 2, {at(100, 100, 1), at(100, 100, 1)});
    // 9 x 50 beginning 5 to the right: not widened, misses.
    EXPECT_FALSE(b.model.IntersectRect({105, 80, 114, 130}, b.map()));
    // 9 x 9 beginning 5 to the right: widened, hits.
    EXPECT_TRUE(b.model.IntersectRect({105, 95, 114, 104}, b.map()));
    // 10 x 5: not widened.
    EXPECT_FALSE(b.model.IntersectRect({101, 98, 111, 103}, b.map()));
}

TEST(PathModel, ErasedStrokesAreNotHitButFilledBoxesAre)
{
    Built pen(TPathKind::Pen, 2, squiggle());
    Built fill(TPathKind::FillRectangle, 2, {at(10, 10, 1), at(40, 30, 1)});
    EXPECT_TRUE(pen.model.Eraser({0, 0, 500, 500}, pen.map()));
    EXPECT_TRUE(fill.model.Eraser({0, 0, 500, 500}, fill.map()));
    EXPECT_FALSE(pen.hit(120, 100));
    EXPECT_TRUE(fill.hit(25, 20)); // inside the box, nothing drawn there
    EXPECT_FALSE(fill.hit(60, 60));
}

TEST(PathModel, ErasingMarksPointsAndNeverRemovesThem)
{
    Built b(TPathKind::Pen, 2, squiggle());
    const TDrawEventArray before = b.model.DrawEvent();
    const TvgRect square = TKAVRI2DPathModel::EraserSquare({120, 100}, 30); // covers 105..135
    EXPECT_TRUE(b.model.InEraser(square, b.map()));
    EXPECT_TRUE(b.model.Eraser(square, b.map()));
    const TDrawEventArray& after = b.model.DrawEvent();
    ASSERT_EQ(after.size(), before.size());
    const bool passes[] = {false, true, true, true, false};
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Pass, passes[i]) << i;
        EXPECT_EQ(after[i].Position.X, before[i].Position.X);
        EXPECT_EQ(after[i].Position.Y, before[i].Position.Y);
    }
    EXPECT_FLOAT_EQ(b.model.PathWidth(), 42); // the frame stays
}

TEST(PathModel, SecondPassOverTheSamePlace)
{
    const TvgRect square = TKAVRI2DPathModel::EraserSquare({120, 100}, 30);
    // A pen still answers yes (its erased points count) but nothing changes, so no redraw.
    Built pen(TPathKind::Pen, 2, squiggle());
    ASSERT_TRUE(pen.model.Eraser(square, pen.map()));
    EXPECT_TRUE(pen.model.InEraser(square, pen.map()));
    EXPECT_FALSE(pen.model.Eraser(square, pen.map()));
    // A line answers no.
    Built line(TPathKind::Line, 2, {at(100, 100, 1), at(140, 100, 1)});
    ASSERT_TRUE(line.model.Eraser(square, line.map()));
    EXPECT_FALSE(line.model.InEraser(square, line.map()));
    EXPECT_FALSE(line.model.Eraser(square, line.map()));
}

TEST(PathModel, VectorShapesAreNotErased)
{
    Built v(TPathKind::Vector, 2, {at(0, 0, 1), at(50, 50, 1)});
    EXPECT_TRUE(v.model.DrawEvent().empty());
    EXPECT_FALSE(v.model.InEraser({0, 0, 100, 100}, v.map()));
    EXPECT_FALSE(v.model.Eraser({0, 0, 100, 100}, v.map()));
    EXPECT_TRUE(v.hit(25, 25));
}

TEST(PathModel, ResizedLayerStretchesItsPointsBeforeTheTest)
{
    // One point at x = 10 in layer units (frame starts at 0 with thickness 0).
    Built b(TPathKind::Line, 0, {at(0, 0, 1), at(20, 0, 1)});
    ASSERT_FLOAT_EQ(b.frame.X, 0);
    ASSERT_FLOAT_EQ(b.frame.Width, 20);
    const TPathMapping twice = b.map(40, b.frame.Height);
    const TvgRect at20 {20, 0, 20, 0};
    // The point at 10 now sits at 20; an exact 10 x 10 rectangle is not widened.
    EXPECT_TRUE(b.model.InEraser({20, -5, 20.5f, 5}, twice));
    EXPECT_FALSE(b.model.InEraser({20.6f, -5, 21.5f, 5}, twice)); // odd points 21 landed at 42
    EXPECT_TRUE(b.model.IntersectRect(at20, twice));
}

TEST(PathModel, TurnedStrokeIsHitAlongItsPointsOnly)
{
    Built b(TPathKind::Pen, 2, {at(0, 50, 1), at(100, 50, 1)});
    b.angle = 90; // about the frame centre (50, 50): now runs from (50, 0) to (50, 100)
    EXPECT_TRUE(b.hit(50, 5));
    EXPECT_TRUE(b.hit(50, 95));
    EXPECT_FALSE(b.hit(5, 50));
    EXPECT_FALSE(b.hit(95, 50));
}

TEST(PathModel, PaintDrawsOnlyUnerasedPartsOfThePen)
{
    Built b(TPathKind::Pen, 4, {at(0, 10, 1), at(40, 10), at(80, 10, 1)}, 0xFF00FF00);
    auto render = [&] { return paintAt(b.model, 100, 30); };
    QImage whole = render();
    EXPECT_EQ(qAlpha(whole.pixel(20, 10)), 255);
    EXPECT_EQ(qAlpha(whole.pixel(60, 10)), 255);
    EXPECT_EQ(qGreen(whole.pixel(60, 10)), 255);
    EXPECT_EQ(qAlpha(whole.pixel(20, 20)), 0);

    // Erasing the middle point drops the segment that ends there, keeps the one from it.
    ASSERT_TRUE(b.model.Eraser(TKAVRI2DPathModel::EraserSquare({40, 10}, 4), b.map()));
    QImage erased = render();
    EXPECT_EQ(qAlpha(erased.pixel(20, 10)), 0);
    EXPECT_EQ(qAlpha(erased.pixel(60, 10)), 255);
}

TEST(PathModel, MarkerOverlapsDarken)
{
    // Out along x and half-way back.
    Built b(TPathKind::Marker, 10, {at(0, 10, 1), at(40, 10), at(20, 10, 1)}, 0xFF000000);
    const QImage img = paintAt(b.model, 60, 30);
    const int once = qAlpha(img.pixel(10, 10));  // under the first sweep only
    const int twice = qAlpha(img.pixel(30, 10)); // under both
    EXPECT_NEAR(once, 128, 2);
    EXPECT_NEAR(twice, 191, 2); // 1 - 0.5 * 0.5
}

TEST(PathModel, FilledRectangleFillsTheBoxOfRemainingPoints)
{
    Built b(TPathKind::FillRectangle, 2, {at(10, 10, 1), at(50, 40, 1)}, 0xFFFF0000);
    auto render = [&] { return paintAt(b.model, 80, 60); };
    EXPECT_EQ(qAlpha(render().pixel(30, 25)), 255);
    // Erase the bottom half of the outline: the fill shrinks to the box of the top half.
    ASSERT_TRUE(b.model.Eraser({0, 30, 100, 100}, b.map()));
    const QImage half = render();
    EXPECT_EQ(qAlpha(half.pixel(30, 20)), 255);
    EXPECT_EQ(qAlpha(half.pixel(30, 36)), 0);
    ASSERT_TRUE(b.model.Eraser({0, 0, 100, 100}, b.map()));
    EXPECT_EQ(qAlpha(render().pixel(30, 20)), 0);
}

namespace {

const TDrawEventArray& wavyInput()
{
    static const TDrawEventArray input {at(20, 20), at(35, 28), at(50, 22), at(71, 40), at(88, 31), at(96, 60)};
    return input;
}

// A stroke drawn straight into a picture and through the painter, at that zoom, shifted and
// clipped so: not a pixel may differ, and the stroke must be there.
void expectDirectAsPainter(TPathKind AKind, float AThickness, uint32_t AColor, QPointF AShift, QRectF AClip, double AZoom,
    const TDrawEventArray& AInput = wavyInput())
{
    SCOPED_TRACE(testing::Message() << "kind " << int(AKind) << " width " << AThickness << " zoom " << AZoom << " at "
                                    << AShift.x() << "," << AShift.y() << " clip " << AClip.x() << "," << AClip.y() << " "
                                    << AClip.width() << "x" << AClip.height());
    Built b(AKind, AThickness, AInput, AColor);
    const DirectAndPainter r = paintDirectAndThroughPainter(b.model, AShift, AClip, AZoom);
    EXPECT_EQ(r.Differing, 0);
    EXPECT_TRUE(r.Drawn);
}

struct DotCase {
    TPathKind kind;
    float thickness;
    double zoom;
    uint32_t color;
    QPointF shift;
    QRectF clip; // empty: none
    const TDrawEventArray* input = nullptr; // the wavy stroke when none
};

void expectDirectAsPainter(const DotCase& c)
{
    expectDirectAsPainter(c.kind, c.thickness, c.color, c.shift, c.clip, c.zoom, c.input ? *c.input : wavyInput());
}

// Dots close together are blended a few at a time with the widest vectors the processor has;
// each width the processor runs is checked, whichever the machine would choose.
class DotsWith : public testing::TestWithParam<DotBlend::Width> {
protected:
    void SetUp() override
    {
        if (!DotBlend::Supported(GetParam()))
            GTEST_SKIP() << "this processor does not run " << DotBlend::Name(GetParam());
        m_forced.emplace(GetParam());
        ASSERT_EQ(DotBlend::Active().Kind, GetParam());
    }
    void TearDown() override { m_forced.reset(); }

private:
    std::optional<DotBlend::Forced> m_forced;
};

std::string widthName(const testing::TestParamInfo<DotBlend::Width>& AInfo)
{
    switch (AInfo.param) {
    case DotBlend::Width::Sse2:
        return "Sse2";
    case DotBlend::Width::Avx2:
        return "Avx2";
    case DotBlend::Width::Avx512:
        return "Avx512";
    }
    return "Unknown";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Widths, DotsWith,
    testing::Values(DotBlend::Width::Sse2, DotBlend::Width::Avx2, DotBlend::Width::Avx512), widthName);

// Dots are blended straight into a picture's rows when the painter allows it. What lands must be
// what the painter itself blends, bit for bit, wherever the stroke sits between pixels and
// however a rectangle cuts it. A pixmap's painter always goes the painter's own way.
TEST_P(DotsWith, DotsBlendedIntoAPictureMatchThePainterBitForBit)
{
    struct Case {
        TPathKind kind;
        float thickness;
        uint32_t color;
        QPointF shift;
        QRectF clip; // empty: none
    };
    const Case cases[] = {
        {TPathKind::Pen, 5, 0xFF2040C0, {10, 12}, {}},
        {TPathKind::Pen, 5, 0xFF2040C0, {10.5, 12.5}, {}},
        {TPathKind::Pen, 7.3f, 0x80FF0000, {3.25, 9.75}, {}},
        {TPathKind::Brush, 12, 0xFF00A000, {4.4, 7.6}, {}},
        {TPathKind::Pen, 5, 0xFF2040C0, {10.3, 12.7}, {20.4, 15.5, 60.2, 30.6}},
        {TPathKind::Pen, 9, 0xC0102030, {-6.5, -3.5}, {0.5, 0.5, 90.5, 40.5}},
        {TPathKind::Line, 6, 0xFF000000, {2.49, 2.51}, {10.49, 10.51, 50.5, 50.49}},
        {TPathKind::Ellipse, 4, 0xFF404040, {1.7, 1.2}, {}},
        // Strips a pixel or a few wide, as a pan brings into view, at every place among four.
        {TPathKind::Pen, 5, 0xFF2040C0, {10, 12}, {41, 0, 1, 90}},
        {TPathKind::Pen, 5, 0xFF2040C0, {10.5, 12}, {46, 0, 2, 90}},
        {TPathKind::Pen, 7.3f, 0x80FF0000, {3.25, 9.75}, {47, 0, 3, 90}},
        {TPathKind::Brush, 12, 0xFF00A000, {4.4, 7.6}, {50, 10, 7, 70}},
        {TPathKind::Pen, 9, 0xC0102030, {-15, 0}, {0, 18, 120, 3}},
        {TPathKind::Pen, 9, 0xC0102030, {-15, 0}, {2, 5, 5, 60}},
        // Dots wider than the run of pixels neighbouring dots are blended over together.
        {TPathKind::Pen, 21, 0xFF2040C0, {10.5, 12.25}, {}},
        {TPathKind::Brush, 19, 0xC000A000, {4.4, 7.6}, {30, 0, 17, 90}},
    };
    for (const Case& c : cases)
        expectDirectAsPainter(c.kind, c.thickness, c.color, c.shift, c.clip, 1.0);
}

// The same comparison at the zooms a board shows, for dots from one pixel to far wider than a
// group of pixels blended at once, opaque and translucent, placed just either side of half a
// pixel (and of the 1/1024 the places are first taken to), and cut close to their edges.
TEST_P(DotsWith, DotsOfEveryWidthAndZoomMatchThePainterBitForBit)
{
    constexpr double tie = 0.5 / 1024; // a place here is rounded on its way to a pixel
    const DotCase cases[] = {
        {TPathKind::Pen, 1, 1.0, 0xFF2040C0, {10.3, 12.6}, {}},
        {TPathKind::Pen, 1, 0.25, 0x80FF0000, {10.3, 12.6}, {}},
        {TPathKind::Pen, 2, 0.5, 0xFF2040C0, {3.7, 4.1}, {}},
        {TPathKind::Pen, 3, 2.0, 0x40102030, {-40.5, -20.5}, {}},
        {TPathKind::Pen, 5, 1.1, 0xFF2040C0, {10.35, 12.8}, {}},
        {TPathKind::Pen, 5, 1.1, 0x802040C0, {10.35, 12.8}, {}},
        {TPathKind::Pen, 5, 0.9, 0xFF2040C0, {7 + tie, 9 - tie}, {}},
        {TPathKind::Pen, 5, 1.3, 0xFF2040C0, {7 + tie + 1e-9, 9 + tie - 1e-9}, {}},
        {TPathKind::Pen, 5, 1.0, 0xFF2040C0, {7.5 + 1e-12, 9.5 - 1e-12}, {}},
        {TPathKind::Pen, 8, 3.0, 0xFF00A000, {-180.25, -60.75}, {}},
        {TPathKind::Pen, 12, 4.0, 0xC000A000, {-300.5, -120.5}, {}},
        {TPathKind::Pen, 20, 0.75, 0xFF000000, {1.6, 2.2}, {}},
        {TPathKind::Pen, 40, 1.0, 0xFF2040C0, {0.5, 0.5}, {}},
        {TPathKind::Pen, 40, 0.25, 0x80FFFFFF, {20.2, 10.9}, {}},
        {TPathKind::Brush, 12, 1.5, 0xFF00A000, {-20.4, -12.6}, {}},
        {TPathKind::Ellipse, 7, 2.5, 0xFF404040, {-90.7, -40.2}, {}},
        // Cut a pixel either side of the dots' edges, and through their middles.
        {TPathKind::Pen, 5, 1.1, 0xFF2040C0, {10.35, 12.8}, {20, 20, 1, 60}},
        {TPathKind::Pen, 5, 1.1, 0xFF2040C0, {10.35, 12.8}, {33, 0, 5, 90}},
        {TPathKind::Pen, 9, 2.0, 0x80FF0000, {-60.5, -30.25}, {41, 9, 6, 3}},
        {TPathKind::Pen, 30, 1.0, 0xFF2040C0, {-10.5, -10.5}, {1, 1, 118, 88}},
        {TPathKind::Pen, 30, 1.0, 0xFF2040C0, {-10.5, -10.5}, {7, 3, 13, 70}},
        {TPathKind::Line, 15, 0.5, 0x80000000, {2.49, 2.51}, {3, 3, 37, 29}},
    };
    for (const DotCase& c : cases)
        expectDirectAsPainter(c);
}

// A long stroke passes over whole runs of its segments away from a strip of the picture; the
// segments that reach it, also the one joining a run passed over to the next, are all drawn.
TEST_P(DotsWith, ALongStrokeCutByStripsMatchesThePainterBitForBit)
{
    // A run along the top, a long segment down to the next run (up the right side), then back
    // and forth across the picture, each pass a little lower, so that runs near a strip and runs
    // far from it take turns; some points erased, one of them ending a run.
    TDrawEventArray input;
    for (int i = 0; i < 16; ++i)
        input.push_back(at(4.0f + i * 4.0f, 10));
    for (int i = 0; i < 16; ++i)
        input.push_back(at(110, 80.0f - i * 3.0f));
    for (int i = 0; i < 68; ++i) {
        const int leg = i / 10, step = i % 10;
        const float x = leg % 2 == 0 ? 8.0f + step * 11.0f : 107.0f - step * 11.0f;
        input.push_back(at(x, 20.0f + i * 0.9f + (step % 3) * 2.0f));
    }
    Built b(TPathKind::Pen, 5, input, 0xFF2040C0);
    for (const int i : {47, 56, 57, 79})
        ASSERT_TRUE(b.model.Eraser(TKAVRI2DPathModel::EraserSquare(input[std::size_t(i)].Position, 2), b.map()));
    const QRectF strips[] = {
        {}, {0, 0, 7, 90}, {12, 0, 3, 90}, {57, 0, 1, 90}, {85, 0, 3, 90}, {104, 0, 7, 90}, {0, 8, 120, 3},
        {0, 40, 120, 2}, {0, 70, 120, 3}, {30, 30, 4, 4},
    };
    for (const QRectF& strip : strips)
        for (const QPointF shift : {QPointF(0, 0), QPointF(-3.5, 2.25)}) {
            SCOPED_TRACE(testing::Message() << "strip " << strip.x() << "," << strip.y() << " " << strip.width() << "x"
                                            << strip.height() << " at " << shift.x() << "," << shift.y());
            const DirectAndPainter r = paintDirectAndThroughPainter(b.model, shift, strip, 1.0);
            EXPECT_EQ(r.Differing, 0);
            EXPECT_TRUE(r.Drawn);
        }
}

// A stroke moved by whole pixels is the same pixels moved, also where it hangs off the picture's
// top-left edge on half a pixel: a board moved by a pan draws only the strip that came into view
// and must meet what it kept. On a picture and through the painter alike.
TEST_P(DotsWith, MovedByWholePixelsAcrossTheEdgeTheDotsMoveAlong)
{
    struct Case {
        TPathKind kind;
        uint32_t color;
        QPointF from;
        QPoint by;
    };
    const Case cases[] = {
        {TPathKind::Rectangle, 0x80000000, {-26.5, -20.5}, {31, 17}},
        {TPathKind::Pen, 0xFF2040C0, {-25.5, 4.5}, {12, 0}},
        {TPathKind::Brush, 0xC000A000, {3.5, -22.5}, {0, 9}},
        {TPathKind::Ellipse, 0xFF404040, {-30.25, -18.75}, {40, 25}},
    };
    const TDrawEventArray input {at(20, 20), at(35, 28), at(50, 22), at(71, 40), at(88, 31), at(96, 60)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " from " << c.from.x() << "," << c.from.y());
        Built b(c.kind, 9, input, c.color);
        const auto paint = [&](QPaintDevice& device, QPointF at) {
            QPainter p(&device);
            p.translate(at);
            b.model.Paint(p, 1.0, 1.0);
        };
        const auto onPicture = [&](QPointF at) {
            QImage img(140, 110, QImage::Format_ARGB32_Premultiplied);
            img.fill(0);
            paint(img, at);
            return img;
        };
        const auto throughPainter = [&](QPointF at) {
            QPixmap pix(140, 110);
            pix.fill(Qt::transparent);
            paint(pix, at);
            return pix.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        for (const auto& draw : {std::function<QImage(QPointF)>(onPicture), std::function<QImage(QPointF)>(throughPainter)}) {
            const QImage was = draw(c.from);
            const QImage is = draw(c.from + QPointF(c.by));
            int differing = 0, drawn = 0;
            for (int y = c.by.y(); y < is.height(); ++y)
                for (int x = c.by.x(); x < is.width(); ++x) {
                    differing += is.pixel(x, y) != was.pixel(x - c.by.x(), y - c.by.y());
                    drawn += qAlpha(is.pixel(x, y)) != 0;
                }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(drawn, 0);
        }
    }
}

// Where a window of neighbouring dots is cut by the clip's left or right edge (and moved in, or
// given up for dot by dot), holds as many dots as it may, holds dots running up and down within
// its columns or of changing sizes, or meets dots wider than itself; opaque and translucent.
TEST_P(DotsWith, WindowsCutCrowdedOrOutgrownMatchThePainterBitForBit)
{
    // Each is drawn relative to its frame's corner.
    const TDrawEventArray flat {at(6, 40), at(110, 41)};
    const TDrawEventArray zigzag {at(20, 10), at(23, 70), at(26, 12), at(30, 75), at(31, 15), at(60, 16), at(62, 80)};
    const TDrawEventArray steep {at(50, 5), at(52, 85)};
    const DotCase cases[] = {
        // Clip edges at every place among a window's columns, narrower and wider than a window.
        {TPathKind::Pen, 5, 1.1, 0xFF2040C0, {0.3, 40.6}, {17, 0, 33, 90}, &flat},
        {TPathKind::Pen, 5, 1.1, 0x802040C0, {0.3, 40.6}, {3, 0, 29, 90}, &flat},
        {TPathKind::Pen, 5, 1.0, 0xFF2040C0, {0.5, 40.5}, {45, 10, 31, 70}, &flat},
        {TPathKind::Pen, 6, 1.0, 0xC0FF0000, {0.25, 40.75}, {9, 0, 15, 90}, &flat},
        {TPathKind::Pen, 6, 1.0, 0xC0FF0000, {0.25, 40.75}, {61, 0, 47, 90}, &flat},
        {TPathKind::Pen, 5, 1.1, 0xFF2040C0, {-10.35, 2.8}, {1, 1, 37, 88}, nullptr},
        {TPathKind::Pen, 5, 1.1, 0x402040C0, {-10.35, 2.8}, {22, 1, 65, 88}, nullptr},
        // Many small dots to a window; dots running down, up and both ways in its columns.
        {TPathKind::Pen, 2, 1.0, 0xFF000000, {0.4, 40.4}, {}, &flat},
        {TPathKind::Pen, 3, 1.0, 0x80000000, {10.4, 5.4}, {}, &zigzag},
        {TPathKind::Pen, 5, 1.0, 0xFF2040C0, {10.7, 5.2}, {}, &zigzag},
        {TPathKind::Pen, 5, 1.0, 0x902040C0, {10.7, 5.2}, {24, 0, 20, 90}, &zigzag},
        {TPathKind::Pen, 4, 1.0, 0xFF00A000, {40.1, 3.9}, {}, &steep},
        {TPathKind::Brush, 9, 1.0, 0xC000A000, {10.6, 5.3}, {}, &zigzag},
        {TPathKind::Brush, 12, 0.8, 0xFF00A000, {0.6, 0.3}, {18, 0, 21, 90}, nullptr},
        // Dots about as wide as a window, and wider.
        {TPathKind::Pen, 11, 1.0, 0xFF2040C0, {0.5, 40.5}, {}, &flat},
        {TPathKind::Pen, 15, 1.0, 0x80FF0000, {10.5, 5.5}, {}, &zigzag},
        {TPathKind::Pen, 29, 1.0, 0xFF2040C0, {0.3, 40.3}, {}, &flat},
        {TPathKind::Pen, 31, 1.0, 0xC02040C0, {0.3, 40.3}, {5, 0, 100, 90}, &flat},
        {TPathKind::Pen, 36, 1.0, 0x802040C0, {10.3, 5.3}, {}, &zigzag},
    };
    for (const DotCase& c : cases)
        expectDirectAsPainter(c);
}
