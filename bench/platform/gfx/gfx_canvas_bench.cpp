/*
 * Benchmarks three gfx::Canvas workloads: a 200-segment stroked polyline at thickness 2 and 8,
 * 2000 filled 15-px dots, and a 1600 x 1200 bitmap stretched onto 2048 x 1536 in smooth and fast
 * modes. Each benchmark builds its bitmaps and points before the timed loop. Each pass passes
 * scanLine(0) to DoNotOptimize so the drawing cannot be optimized away.
 */
#include "platform/gfx/Bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Returns segments + 1 points, because the loop includes i == segments; the fixed seed gives every
// run the same points.
std::vector<QPointF> polyline(int segments, int w, int h)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, w), y(0, h);
    std::vector<QPointF> points;
    for (int i = 0; i <= segments; ++i)
        points.emplace_back(x(rng), y(rng));
    return points;
}

// A pen stroke as the board draws it: one stroked segment after another.
void BM_StrokedPolyline200(benchmark::State& state)
{
    gfx::Bitmap b(1920, 1080);
    gfx::Canvas& c = b.canvas();
    c.stroke() = { gfx::BrushKind::Solid, 0xFFE03030, {} };
    c.setStrokeThickness(float(state.range(0)));
    c.setStrokeCap(gfx::StrokeCap::Round);
    c.setStrokeJoin(gfx::StrokeJoin::Round);
    const std::vector<QPointF> points = polyline(200, 1920, 1080);
    for (auto _ : state) {
        for (size_t i = 1; i < points.size(); ++i)
            c.drawLine(points[i - 1], points[i]);
        benchmark::DoNotOptimize(b.scanLine(0));
    }
    // 201 points make 200 segments, so one item is counted per drawLine call.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_StrokedPolyline200)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// Strokes are stored as dense dots; a layer redraw paints thousands of them.
void BM_FilledDots(benchmark::State& state)
{
    gfx::Bitmap b(1920, 1080);
    gfx::Canvas& c = b.canvas();
    c.fill() = { gfx::BrushKind::Solid, 0xFF2050E0, {} };
    // Passing range - 1 segments yields exactly range points, e.g. Arg(2000) gives 1999 segments
    // and 2000 dots.
    const std::vector<QPointF> points = polyline(int(state.range(0)) - 1, 1920, 1080);
    for (auto _ : state) {
        for (const QPointF& p : points)
            c.fillEllipse(QRectF(p.x() - 7.5, p.y() - 7.5, 15, 15));
        benchmark::DoNotOptimize(b.scanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilledDots)->Arg(2000)->Unit(benchmark::kMillisecond);

// A camera frame stretched over the whole of a frame-sized picture.
void BM_DrawBitmapStretch(benchmark::State& state)
{
    // Arg(0) runs the smooth path and Arg(1) the fast one; the flag is drawBitmap's last argument,
    // and the label records which mode ran.
    const bool highSpeed = state.range(0) != 0;
    gfx::Bitmap src(1600, 1200);
    src.canvas().clear(0xFF406080);
    src.canvas().fill().color = 0xFFF0E0A0;
    src.canvas().fillEllipse(QRectF(100, 100, 1400, 1000));
    gfx::Bitmap dst(2048, 1536);
    for (auto _ : state) {
        dst.canvas().drawBitmap(src, QRectF(0, 0, 1600, 1200), QRectF(0, 0, 2048, 1536), 1, highSpeed);
        benchmark::DoNotOptimize(dst.scanLine(0));
    }
    state.SetLabel(highSpeed ? "fast" : "smooth");
}
BENCHMARK(BM_DrawBitmapStretch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
