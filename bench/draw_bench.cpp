// Drawing engine: stroke geometry, stroke rendering, board redraw, hit tests and memory.
#include "draw/u_KAVRI2DDrawLib.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

BENCHMARK_MAIN();
