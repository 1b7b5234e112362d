// Drawing canvas: pointer-event-to-pixels latency of a recorded pointer trace on a full board, and
// one zoom step of a full board.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int BoardW = 1920;
constexpr int BoardH = 1080;
constexpr int BoardStrokes = 500;
constexpr int TraceEvents = 10000;
constexpr int EventsPerStroke = 50; // press, 48 drags, release

// A fixed pseudo-random sequence, so every run replays the same trace.
struct Lcg {
    uint32_t s;
    float next(float range)
    {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24) * range;
    }
};

struct TraceEvent {
    TInputEvent Kind;
    TDrawTool Tool;
    TvgPoint P;
};

// Handwriting-like strokes: a wavy drag of about 6 units between samples.
std::vector<TvgPoint> wavy(Lcg& r, int n)
{
    const float x0 = 40 + r.next(BoardW - 400), y0 = 40 + r.next(BoardH - 120);
    const float phase = r.next(6.28f);
    std::vector<TvgPoint> v;
    for (int i = 0; i < n; ++i)
        v.push_back({x0 + float(i) * 6.0f, y0 + 30.0f * std::sin(phase + float(i) * 0.2f)});
    return v;
}

std::vector<TraceEvent> recordedTrace()
{
    static const TDrawTool tools[] = {dtPen, dtMarker, dtRectangle, dtEraserHand};
    Lcg r {20261214u};
    std::vector<TraceEvent> trace;
    for (int s = 0; int(trace.size()) < TraceEvents; ++s) {
        const TDrawTool tool = tools[s % 4];
        const auto pts = wavy(r, EventsPerStroke - 1);
        trace.push_back({ieDown, tool, pts.front()});
        for (std::size_t i = 1; i < pts.size(); ++i)
            trace.push_back({ieMove, tool, pts[i]});
        trace.push_back({ieUp, tool, pts.back()});
    }
    return trace;
}

std::unique_ptr<TKAVRI2DDrawCanvas> fullBoard()
{
    auto c = std::make_unique<TKAVRI2DDrawCanvas>(nullptr, BoardW, BoardH);
    Lcg r {7u};
    TDrawInfo info;
    info.DrawTool = dtPen;
    info.StrokeColor = info.FillColor = 0xFF2040C0;
    info.StrokeThickness = 5;
    info.StrokeStyle = info.FillStyle = vgBrushSolid;
    info.StrokeCap = vgCapRound;
    info.StrokeJoin = vgJoinRound;
    for (int i = 0; i < BoardStrokes; ++i) {
        TDrawEventArray data;
        for (const TvgPoint& p : wavy(r, 60)) {
            TDrawEvent e;
            e.Position = p;
            e.Pressure = -1;
            data.push_back(e);
        }
        c->AddPenLayer(info, data);
    }
    return c;
}

void settle(TKAVRI2DDrawThread* t)
{
    while (t->Pending() != 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

} // namespace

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
    for (auto _ : state) {
        c->SetZoom(c->Zoom() + (in ? 0.1f : -0.1f));
        in = !in;
        const QImage shot = c->makeScreenshot();
        pixels += shot.width() * shot.height();
        benchmark::DoNotOptimize(shot.constBits());
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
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
    for (auto _ : state) {
        layer->setPosition(layer->position() + QPointF(step, 0));
        step = -step;
        const QImage shot = c->makeScreenshot();
        benchmark::DoNotOptimize(shot.constBits());
    }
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
    for (auto _ : state) {
        x += right ? 4.0f : -4.0f;
        right = !right;
        c->PenMove(0, -1, x, 500);
        const QImage shot = c->makeScreenshot();
        benchmark::DoNotOptimize(shot.constBits());
    }
    c->PenUp(0, 1, x, 500);
}
BENCHMARK(BM_CanvasPanStepAndPaint500)->Unit(benchmark::kMillisecond);
