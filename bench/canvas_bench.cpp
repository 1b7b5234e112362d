// Drawing canvas: pointer-event-to-pixels latency of a recorded pointer trace on a full board, and
// one zoom step of a full board.
//
// Meant to run pinned to two cores, the classroom machine:
//   flock /tmp/bench.lock taskset -c 6,7 build/bench/b_canvas_bench
// The "cores" counter gives the cores the run had. A whole board is drawn in bands on worker
// threads, so the paths that paint report "cpu_ms", the CPU of every thread of the process per
// iteration, beside the wall time (Google Benchmark's own CPU column counts the calling thread
// only). The pictures here are screenshots, drawn whole before they are taken; what the screen
// shows during a zoom is timed in b_canvasview_bench.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include "support/CanvasTrace.h"
#include "support/ThreadedCost.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace benchtrace;
using namespace benchcost;

// Each recorded event is handed to the canvas as the mouse handler would and timed until the
// preview (or the board, for a release and for the hand eraser) shows it. A teacher's mouse
// reports far slower than the board draws, so the queue is empty at every event, as here.
static void BM_CanvasPointerTraceLatency(benchmark::State& state)
{
    const std::vector<TraceEvent> trace = recordedTrace();
    std::vector<double> latencies;
    int64_t lost = 0;
    int64_t handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = fullBoard();
        TKAVRI2DDrawThread* t = c->DrawThread(0);
        latencies.clear();
        latencies.reserve(trace.size());
        std::size_t layersBefore = 0;
        int drags = 0;
        state.ResumeTiming();
        for (const TraceEvent& e : trace) {
            if (e.Kind == ieDown) {
                c->SetDrawTool(e.Tool);
                layersBefore = c->Layers().size();
                drags = 0;
            }
            const auto t0 = std::chrono::steady_clock::now();
            switch (e.Kind) {
            case ieDown:
                c->PenDown(0, 1, e.P.X, e.P.Y);
                break;
            case ieMove:
                c->PenMove(0, -1, e.P.X, e.P.Y);
                ++drags;
                break;
            case ieUp:
                c->PenUp(0, 1, e.P.X, e.P.Y);
                break;
            }
            settle(t);
            latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++handled;
            if (e.Kind != ieUp || e.Tool == dtEraserHand)
                continue;
            // Every stroke became one layer holding every sample it was drawn with.
            if (c->Layers().size() != layersBefore + 1)
                ++lost;
            else if (e.Tool != dtRectangle && int(t->DrawData().size()) != drags + 2)
                ++lost;
        }
    }
    state.counters["events"] = double(trace.size());
    state.counters["lost"] = double(lost);
    state.counters["handled"] = benchmark::Counter(double(handled), benchmark::Counter::kAvgIterations);
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    reportCores(state);
}
BENCHMARK(BM_CanvasPointerTraceLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// One wheel step of the zoom with 500 strokes on the board.
static void BM_CanvasZoomStep500(benchmark::State& state)
{
    auto c = fullBoard();
    bool in = true;
    for (auto _ : state) {
        c->SetZoom(c->Zoom() + (in ? 0.1f : -0.1f));
        in = !in;
    }
    state.counters["layers"] = double(c->Layers().size());
}
BENCHMARK(BM_CanvasZoomStep500)->Unit(benchmark::kMillisecond);

// The same step followed by painting the whole board at its new zoom, as the screen shows it.
static void BM_CanvasZoomStepAndPaint500(benchmark::State& state)
{
    auto c = fullBoard();
    bool in = true;
    int64_t pixels = 0;
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        c->SetZoom(c->Zoom() + (in ? 0.1f : -0.1f));
        in = !in;
        const QImage shot = c->makeScreenshot();
        pixels += shot.width() * shot.height();
        benchmark::DoNotOptimize(shot.constBits());
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(processCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
    reportCores(state);
}
BENCHMARK(BM_CanvasZoomStepAndPaint500)->Unit(benchmark::kMillisecond);

// One layer of the full board nudged by a pixel and the whole board painted again, as when an
// edit changes one stroke: the cost should follow the layer, not the board.
static void BM_CanvasOneLayerChangeAndPaint500(benchmark::State& state)
{
    auto c = fullBoard();
    (void)c->makeScreenshot();
    TKAVRI2DLayer* layer = c->Layers()[BoardStrokes / 2];
    int step = 1;
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        layer->setPosition(layer->position() + QPointF(step, 0));
        step = -step;
        const QImage shot = c->makeScreenshot();
        benchmark::DoNotOptimize(shot.constBits());
    }
    state.counters["cpu_ms"] = benchmark::Counter(processCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
    reportCores(state);
}
BENCHMARK(BM_CanvasOneLayerChangeAndPaint500)->Unit(benchmark::kMillisecond);

// One pointer move of a pan by a few pixels on the full board, then the board painted, as a drag
// of the board shows it.
static void BM_CanvasPanStepAndPaint500(benchmark::State& state)
{
    auto c = fullBoard();
    c->SetDrawTool(dtMove);
    c->PenDown(0, 1, 500, 500);
    (void)c->makeScreenshot();
    float x = 500;
    bool right = true;
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        x += right ? 4.0f : -4.0f;
        right = !right;
        c->PenMove(0, -1, x, 500);
        const QImage shot = c->makeScreenshot();
        benchmark::DoNotOptimize(shot.constBits());
    }
    state.counters["cpu_ms"] = benchmark::Counter(processCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
    reportCores(state);
    c->PenUp(0, 1, x, 500);
}
BENCHMARK(BM_CanvasPanStepAndPaint500)->Unit(benchmark::kMillisecond);
