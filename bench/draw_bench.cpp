// Drawing engine: stroke geometry, stroke rendering, board redraw, hit tests and memory.
// One thread throughout. Meant to run pinned to two cores like the other board benchmarks:
//   flock /tmp/bench.lock taskset -c 6,7 build/bench/b_draw_bench
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawLayer_Cache.h"
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"
#include "draw/u_KAVRI2DDrawLayer_Path.h"
#include "draw/u_KAVRI2DDrawLib.h"

#include <QFile>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// A wavy 200-point drag, about 6 units between samples, like a quick handwritten line.
std::vector<TvgPoint> dragPath(int n = 200, float x0 = 100, float y0 = 100)
{
    std::vector<TvgPoint> pts;
    pts.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        pts.push_back({x0 + float(i) * 5.0f, y0 + 40.0f * std::sin(float(i) * 0.15f)});
    return pts;
}

} // namespace

// One drag sample of the pen: the dots between two pointer events.
static void BM_PenPointsPerSample(benchmark::State& state)
{
    const auto path = dragPath();
    TDrawEventArray dots;
    std::size_t i = 1;
    for (auto _ : state) {
        TvgPoint last = path[i - 1];
        GetPenPoints(last, path[i], dots, float(state.range(0)));
        benchmark::DoNotOptimize(dots.data());
        if (++i == path.size())
            i = 1;
    }
}
BENCHMARK(BM_PenPointsPerSample)->Arg(2)->Arg(8)->Arg(30);

static void BM_BrushPointsPerSample(benchmark::State& state)
{
    const auto path = dragPath();
    TDrawEventArray dots;
    std::size_t i = 1;
    float width = 8;
    for (auto _ : state) {
        TvgPoint last = path[i - 1];
        GetBrushPoints(last, width, path[i], -1, 8, 2, dots);
        benchmark::DoNotOptimize(dots.data());
        if (++i == path.size())
            i = 1;
    }
}
BENCHMARK(BM_BrushPointsPerSample);

static void BM_MarkerPolygonPerSample(benchmark::State& state)
{
    const auto path = dragPath();
    std::vector<TvgPoint> poly;
    std::size_t i = 1;
    for (auto _ : state) {
        LineToPolygon(path[i - 1], path[i], poly, 20, MarkerNibAngle);
        benchmark::DoNotOptimize(poly.data());
        if (++i == path.size())
            i = 1;
    }
}
BENCHMARK(BM_MarkerPolygonPerSample);

static void BM_EllipsePoints(benchmark::State& state)
{
    TDrawEventArray pts;
    for (auto _ : state) {
        GetEllipsePoints(TvgRect{100, 100, 700, 500}, pts, 4);
        benchmark::DoNotOptimize(pts.data());
    }
}
BENCHMARK(BM_EllipsePoints);

namespace {

TDrawEventArray dragEvents(float x0, float y0, int n = 200)
{
    TDrawEventArray out;
    for (const TvgPoint& p : dragPath(n, x0, y0)) {
        TDrawEvent ev;
        ev.Position = p;
        ev.Pressure = -1;
        out.push_back(ev);
    }
    out.front().Pressure = 1;
    out.back().Pressure = 1;
    return out;
}

struct Stroke {
    TKAVRI2DPathModel model;
    TLayerPlacement frame;
    explicit Stroke(TPathKind kind, const TDrawEventArray& input, float width = 4)
        : model(kind)
    {
        TDrawInfo info;
        info.StrokeColor = 0xFF2040C0;
        info.FillColor = 0xFFFFE000;
        info.StrokeThickness = width;
        info.StrokeStyle = vgBrushSolid;
        model.SetDrawInfo(info);
        model.SetDrawEvent(input, frame);
    }
    QTransform frameToScene() const { return FrameToParent(frame.X, frame.Y, frame.Width, frame.Height, 0); }
};

// Strokes spread over a 1920 x 1080 board, each a 200-point drag about 1000 x 80 units long.
std::vector<std::unique_ptr<Stroke>> board(int count, TPathKind kind = TPathKind::Pen)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 900), y(0, 1000);
    std::vector<std::unique_ptr<Stroke>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::make_unique<Stroke>(kind, dragEvents(x(rng), y(rng))));
    return out;
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

} // namespace

// Drawing one finished 200-point stroke at the shown size.
static void BM_PaintStroke200(benchmark::State& state)
{
    const TPathKind kind = TPathKind(state.range(0));
    Stroke s(kind, dragEvents(10, 50), 8);
    QImage img(int(std::ceil(s.frame.Width)), int(std::ceil(s.frame.Height)), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(0);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        s.model.Paint(p, 1, 1);
    }
    state.SetLabel(kind == TPathKind::Pen ? "pen" : kind == TPathKind::Brush ? "brush" : "marker");
}
BENCHMARK(BM_PaintStroke200)->Arg(int(TPathKind::Pen))->Arg(int(TPathKind::Brush))->Arg(int(TPathKind::Marker))->Unit(benchmark::kMicrosecond);

// Redrawing a whole 1920 x 1080 board of 500 strokes from their points.
static void BM_RedrawBoard500(benchmark::State& state)
{
    const auto strokes = board(500);
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(0xFFFFFFFF);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (const auto& s : strokes) {
            p.save();
            p.translate(s->frame.X, s->frame.Y);
            s->model.Paint(p, 1, 1);
            p.restore();
        }
    }
}
BENCHMARK(BM_RedrawBoard500)->Unit(benchmark::kMillisecond);

// The touch eraser's test of every layer at one pointer position.
static void BM_HandEraserTest5000(benchmark::State& state)
{
    const auto strokes = board(5000);
    std::vector<QTransform> frames;
    for (const auto& s : strokes)
        frames.push_back(s->frameToScene());
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0, 1920), y(0, 1080);
    int hits = 0;
    for (auto _ : state) {
        const float px = x(rng), py = y(rng);
        const TvgRect r {px, py, px, py};
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const Stroke& s = *strokes[i];
            hits += s.model.IntersectRect(r, s.model.Mapping(frames[i], s.frame.Width, s.frame.Height));
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HandEraserTest5000)->Unit(benchmark::kMillisecond);

// What 500 finished strokes keep in memory.
static void BM_Memory500Strokes(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = residentKiB();
        auto strokes = board(500);
        const long after = residentKiB();
        state.counters["board_MB"] = double(after - before) / 1024.0;
        benchmark::DoNotOptimize(strokes.data());
    }
}
BENCHMARK(BM_Memory500Strokes)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// A board of stroke layers in a 1920 x 1080 layer layout, as the canvas holds them.
struct LayerBoard {
    ui::Object layout;
    std::vector<TKAVRI2DLayerPath*> layers;

    LayerBoard(int count, TPathKind kind = TPathKind::Pen)
    {
        layout.setSize(1920, 1080);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, 900), y(0, 1000);
        TDrawInfo info;
        info.StrokeColor = 0xFF2040C0;
        info.FillColor = 0xFFFFE000;
        info.StrokeThickness = 4;
        info.StrokeStyle = vgBrushSolid;
        for (int i = 0; i < count; ++i) {
            TKAVRI2DLayerPath* l = kind == TPathKind::Brush ? static_cast<TKAVRI2DLayerPath*>(new TKAVRI2DLayerBrush(&layout))
                : kind == TPathKind::Marker                 ? static_cast<TKAVRI2DLayerPath*>(new TKAVRI2DLayerMarker(&layout))
                                                            : static_cast<TKAVRI2DLayerPath*>(new TKAVRI2DLayerPen(&layout));
            l->SetDrawInfo(info);
            l->SetDrawEvent(dragEvents(x(rng), y(rng)));
            layers.push_back(l);
        }
    }
};

} // namespace

// Painting the whole board through its layers. Cold: every stroke is painted from its points
// (after a zoom). Warm: the pictures kept from the last paint are reused (a pan or an expose).
static void BM_RedrawBoardLayers500(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    LayerBoard board(500);
    board.layout.makeScreenshot();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            for (auto* l : board.layers)
                TStrokePictureCache::Instance().Forget(l);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(board.layout.makeScreenshot());
    }
    state.SetLabel(warm ? "warm" : "cold");
    state.counters["cache_MB"] = double(TStrokePictureCache::Instance().Bytes()) / (1 << 20);
}
BENCHMARK(BM_RedrawBoardLayers500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The touch eraser at one pointer position: every layer of the board tested through the scene.
static void BM_HandEraserLayers5000(benchmark::State& state)
{
    LayerBoard board(5000);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0, 1920), y(0, 1080);
    int hits = 0;
    for (auto _ : state) {
        const float px = x(rng), py = y(rng);
        for (auto* l : board.layers)
            hits += l->IntersectRect({px, py, px, py});
    }
    state.counters["hits_per_move"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HandEraserLayers5000)->Unit(benchmark::kMillisecond);

// What a board of 500 finished strokes costs once it has been shown.
static void BM_MemoryBoardLayers500(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = residentKiB();
        LayerBoard board(500, TPathKind(state.range(0)));
        board.layout.makeScreenshot();
        board.layout.makeScreenshot(); // shown again at the same size: pictures are kept
        const long after = residentKiB();
        std::size_t points = 0;
        for (auto* l : board.layers)
            points += l->DrawEvent().capacity() * sizeof(TDrawEvent);
        state.counters["rss_growth_MB"] = double(after - before) / 1024.0;
        state.counters["points_MB"] = double(points) / (1 << 20);
        state.counters["cache_MB"] = double(TStrokePictureCache::Instance().Bytes()) / (1 << 20);
        state.counters["cache_budget_MB"] = double(TStrokePictureCache::Instance().Budget()) / (1 << 20);
    }
}
BENCHMARK(BM_MemoryBoardLayers500)->Arg(int(TPathKind::Pen))->Arg(int(TPathKind::Marker))->Iterations(1)->Unit(benchmark::kMillisecond);
