// The board window: the recorded pointer trace of the canvas benchmark sent through the board
// window's scene, as the window system delivers it, against the same trace handed to a bare canvas
// in the same run. The board's share of the latency is the ratio of the two p99 figures.
// The window stays unmapped, so that both sides stop at the same pixels, the canvas's own
// pictures: the window system's painting of a shown board is the same for both and left out.
//
// Run it where the desktop's work area is 1920 x 1080 (for example under
// xvfb-run -s "-screen 0 1920x1080x24" with QT_QPA_PLATFORM=xcb): the board takes the work area.
// Meant to run pinned to two cores, the classroom machine:
//   flock /tmp/bench.lock taskset -c 6,7 xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb build/bench/b_board_bench
// The "cores" counter gives the cores the run had.
#include "draw/u_Canvas.h"

#include "support/CanvasTrace.h"
#include "support/ThreadedCost.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace benchtrace;

namespace {

void sendToCanvas(TKAVRI2DDrawCanvas& c, const TraceEvent& e)
{
    switch (e.Kind) {
    case ieDown:
        c.PenDown(0, 1, e.P.X, e.P.Y);
        break;
    case ieMove:
        c.PenMove(0, -1, e.P.X, e.P.Y);
        break;
    case ieUp:
        c.PenUp(0, 1, e.P.X, e.P.Y);
        break;
    }
}

void sendToWindow(ui::Scene& scene, const TraceEvent& e)
{
    const ui::MouseAction action = e.Kind == ieDown ? ui::MouseAction::Down : e.Kind == ieMove ? ui::MouseAction::Move : ui::MouseAction::Up;
    scene.mouseEvent(action, ui::MouseButton::Left, e.Kind == ieUp ? 0 : ui::ssLeft, QPointF(e.P.X, e.P.Y));
}

// One event until its canvas shows it, in milliseconds.
template <class Send>
double timed(TKAVRI2DDrawCanvas& c, const TraceEvent& e, Send send)
{
    if (e.Kind == ieDown)
        c.SetDrawTool(e.Tool);
    const auto t0 = std::chrono::steady_clock::now();
    send(e);
    settle(c.DrawThread(0));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}

// Both boards take each event in turn, so that a busy machine slows both alike.
static void BM_BoardWindowPointerTraceLatency(benchmark::State& state)
{
    const std::vector<TraceEvent> trace = recordedTrace();
    std::vector<double> b, w;
    for (auto _ : state) {
        auto bare = fullBoard();
        auto form = ui::Form::create<TCanvasForm>();
        TKAVRI2DDrawCanvas& c = *form->DrawCanvas();
        if (int(c.width()) != BoardW || int(c.height()) != BoardH) {
            state.SkipWithError("the board is not 1920 x 1080: run on a screen of that work area");
            return;
        }
        fillBoard(c);
        ui::Scene& scene = form->scene();
        b.clear();
        w.clear();
        for (const TraceEvent& e : trace) {
            b.push_back(timed(*bare, e, [&](const TraceEvent& x) { sendToCanvas(*bare, x); }));
            w.push_back(timed(c, e, [&](const TraceEvent& x) { sendToWindow(scene, x); }));
        }
    }
    const double bareP99 = percentile(b, 0.99), boardP99 = percentile(w, 0.99);
    state.counters["bare_p50_ms"] = percentile(b, 0.5);
    state.counters["board_p50_ms"] = percentile(w, 0.5);
    state.counters["bare_p99_ms"] = bareP99;
    state.counters["board_p99_ms"] = boardP99;
    state.counters["ratio"] = bareP99 > 0 ? boardP99 / bareP99 : 0;
    benchcost::reportCores(state);
}
BENCHMARK(BM_BoardWindowPointerTraceLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
