// The drawing canvas as the screen shows it: a full board at 1920 x 1080 in a window whose view
// is painted after each step, as the window system would ask. Zoom and pan steps, a cold redraw
// and the recorded pointer trace, each timed until the view has painted. The last argument of
// each benchmark is the number of strokes on the board.
//
// Meant to run pinned to two cores, the classroom machine:
//   flock /tmp/bench.lock taskset -c 6,7 build/bench/b_canvasview_bench
// The "cores" counter gives the cores the run had. Wall figures are per step; "cpu" figures are
// the CPU of every thread of the process (worker threads included) per step, until the board has
// settled, so a path that moves work onto workers does not look cheaper than it is.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer_Board.h"
#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"

#include "support/CanvasTrace.h"
#include "support/ThreadedCost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace benchtrace;
using namespace benchcost;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A board in a shown window.
struct ShownBoard {
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    TKAVRI2DDrawCanvas* canvas = nullptr;
    QWidget* view = nullptr;

    ShownBoard(bool inBackground, int strokes)
    {
        form->setBounds(0, 0, BoardW, BoardH);
        canvas = new TKAVRI2DDrawCanvas(&form->scene().root(), BoardW, BoardH);
        fillBoard(*canvas, strokes);
        board().SetDrawInBackground(inBackground);
        form->show();
        view = form->scene().nativeWidget();
        view->repaint();
        settleBoard();
    }
    TKAVRI2DLayerBoard& board() const { return *static_cast<TKAVRI2DLayerBoard*>(canvas->LayerLayout()); }
    // The board's change painted as the event loop paints it: the scene gathers its changes and
    // the view paints them. Until the board has painted once more.
    void paint() const
    {
        const uint64_t before = board().Paints();
        QElapsedTimer t;
        t.start();
        while (board().Paints() == before && t.elapsed() < 2000)
            QCoreApplication::processEvents();
    }
    // What the scene marked as changed painted, as the event loop paints it: the scene gathers
    // its changes in one pass and the view paints them in the next.
    void paintChanged() const
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Until a picture still being drawn has been shown.
    void settleBoard() const
    {
        QElapsedTimer t;
        t.start();
        // Asleep until the worker's message comes: a loop that polls would count its own spinning
        // as the board's CPU.
        while (board().Refining() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
};

void label(benchmark::State& state, bool inBackground)
{
    state.SetLabel(inBackground ? "shown scaled, drawn on a worker" : "drawn whole before the paint");
}

void strokes(benchmark::State& state, int count) { state.counters["strokes"] = count; }

const std::vector<int64_t> StrokeCounts {500, 5000, 20000};

} // namespace

// One wheel step of the zoom and the view painted. First argument 0: the whole board drawn again
// before the paint (the baseline); 1: as the program does it. "settle" is the time until the view
// shows the board as drawn at its new zoom.
static void BM_ViewZoomStep(benchmark::State& state)
{
    const bool inBackground = state.range(0) != 0;
    ShownBoard b(inBackground, int(state.range(1)));
    std::vector<double> step, settle, cpu;
    bool in = true;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const double cpu0 = processCpuMs();
            const auto t0 = Clock::now();
            b.canvas->SetZoom(b.canvas->Zoom() + (in ? 0.1f : -0.1f));
            in = !in;
            b.paint();
            step.push_back(msSince(t0));
            b.settleBoard();
            settle.push_back(msSince(t0));
            cpu.push_back(processCpuMs() - cpu0);
        }
    }
    state.counters["step_p50_ms"] = percentile(step, 0.5);
    state.counters["step_p90_ms"] = percentile(step, 0.9);
    state.counters["settle_p50_ms"] = percentile(settle, 0.5);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    reportCores(state);
    label(state, inBackground);
    strokes(state, int(state.range(1)));
}
BENCHMARK(BM_ViewZoomStep)->ArgsProduct({{0, 1}, StrokeCounts})->Iterations(1)->Unit(benchmark::kMillisecond);

// One pointer move of a pan drag and the view painted: right for a while, then back.
static void BM_ViewPanStep(benchmark::State& state)
{
    ShownBoard b(true, int(state.range(0)));
    std::vector<double> step, cpu;
    for (auto _ : state) {
        b.canvas->SetDrawTool(dtMove);
        float x = 900, y = 500;
        b.canvas->PenDown(0, 1, x, y);
        for (int i = 0; i < 120; ++i) {
            // Whole units, as a mouse reports them.
            const float d = i < 60 ? 1.0f : -1.0f;
            x += 7 * d;
            y += 3 * d;
            const double cpu0 = processCpuMs();
            const auto t0 = Clock::now();
            b.canvas->PenMove(0, -1, x, y);
            b.paint();
            step.push_back(msSince(t0));
            b.settleBoard();
            cpu.push_back(processCpuMs() - cpu0);
        }
        b.canvas->PenUp(0, 1, x, y);
    }
    state.counters["step_p50_ms"] = percentile(step, 0.5);
    state.counters["step_p90_ms"] = percentile(step, 0.9);
    state.counters["step_max_ms"] = percentile(step, 1.0);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    reportCores(state);
    strokes(state, int(state.range(0)));
}
BENCHMARK(BM_ViewPanStep)->ArgsProduct({StrokeCounts})->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole board drawn again from its strokes and shown, as after a page is read.
static void BM_ViewColdRedraw(benchmark::State& state)
{
    ShownBoard b(false, int(state.range(0)));
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const double cpu0 = processCpuMs();
        const auto t0 = Clock::now();
        b.board().Invalidate();
        b.view->repaint();
        wall.push_back(msSince(t0));
        cpu.push_back(processCpuMs() - cpu0);
    }
    state.counters["wall_p50_ms"] = percentile(wall, 0.5);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    reportCores(state);
    strokes(state, int(state.range(0)));
}
BENCHMARK(BM_ViewColdRedraw)->ArgsProduct({StrokeCounts})->Iterations(10)->Unit(benchmark::kMillisecond);

// Each event of the recorded trace until the view has painted what it drew.
static void BM_ViewPointerTraceLatency(benchmark::State& state)
{
    std::vector<TraceEvent> trace = recordedTrace();
    trace.resize(3000); // 60 strokes of each tool: enough for a p99, short enough at 20,000 strokes
    ShownBoard b(true, int(state.range(0)));
    TKAVRI2DDrawThread* t = b.canvas->DrawThread(0);
    std::vector<double> latencies;
    for (auto _ : state) {
        for (const TraceEvent& e : trace) {
            if (e.Kind == ieDown)
                b.canvas->SetDrawTool(e.Tool);
            const auto t0 = Clock::now();
            switch (e.Kind) {
            case ieDown:
                b.canvas->PenDown(0, 1, e.P.X, e.P.Y);
                break;
            case ieMove:
                b.canvas->PenMove(0, -1, e.P.X, e.P.Y);
                break;
            case ieUp:
                b.canvas->PenUp(0, 1, e.P.X, e.P.Y);
                break;
            }
            benchtrace::settle(t);
            b.paintChanged();
            latencies.push_back(msSince(t0));
        }
    }
    state.counters["p50_ms"] = percentile(latencies, 0.5);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    reportCores(state);
    strokes(state, int(state.range(0)));
}
BENCHMARK(BM_ViewPointerTraceLatency)->ArgsProduct({StrokeCounts})->Iterations(1)->Unit(benchmark::kMillisecond);
