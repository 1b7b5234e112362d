// The board window: the recorded pointer trace of the canvas benchmark sent through the board
// window's scene, as the window system delivers it, against the same trace handed to a bare canvas
// in the same run. The board's share of the latency is the ratio of the two p99 figures.
//
// Run it where the desktop's work area is 1920 x 1080 (for example under
// xvfb-run -s "-screen 0 1920x1080x24" with QT_QPA_PLATFORM=xcb): the board takes the work area.
#include "draw/u_Canvas.h"

#include "support/CanvasTrace.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace benchtrace;

namespace {

template <class Send>
std::vector<double> replay(const std::vector<TraceEvent>& trace, TKAVRI2DDrawCanvas& c, Send send)
{
    TKAVRI2DDrawThread* t = c.DrawThread(0);
    std::vector<double> latencies;
    latencies.reserve(trace.size());
    for (const TraceEvent& e : trace) {
        if (e.Kind == ieDown)
            c.SetDrawTool(e.Tool);
        const auto t0 = std::chrono::steady_clock::now();
        send(e);
        settle(t);
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return latencies;
}

}

static void BM_BoardWindowPointerTraceLatency(benchmark::State& state)
{
    const std::vector<TraceEvent> trace = recordedTrace();
    double bareP99 = 0, boardP99 = 0;
    for (auto _ : state) {
        auto bare = fullBoard();
        const std::vector<double> b = replay(trace, *bare, [&](const TraceEvent& e) {
            switch (e.Kind) {
            case ieDown:
                bare->PenDown(0, 1, e.P.X, e.P.Y);
                break;
            case ieMove:
                bare->PenMove(0, -1, e.P.X, e.P.Y);
                break;
            case ieUp:
                bare->PenUp(0, 1, e.P.X, e.P.Y);
                break;
            }
        });
        bare.reset();

        auto form = ui::Form::create<TCanvasForm>();
        TKAVRI2DDrawCanvas& c = *form->DrawCanvas();
        if (int(c.width()) != BoardW || int(c.height()) != BoardH) {
            state.SkipWithError("the board is not 1920 x 1080: run on a screen of that work area");
            return;
        }
        fillBoard(c);
        form->show();
        ui::Scene& scene = form->scene();
        const std::vector<double> w = replay(trace, c, [&](const TraceEvent& e) {
            const ui::MouseAction action = e.Kind == ieDown ? ui::MouseAction::Down : e.Kind == ieMove ? ui::MouseAction::Move : ui::MouseAction::Up;
            scene.mouseEvent(action, ui::MouseButton::Left, e.Kind == ieUp ? 0 : ui::ssLeft, QPointF(e.P.X, e.P.Y));
        });
        bareP99 = percentile(b, 0.99);
        boardP99 = percentile(w, 0.99);
    }
    state.counters["bare_p99_ms"] = bareP99;
    state.counters["board_p99_ms"] = boardP99;
    state.counters["ratio"] = bareP99 > 0 ? boardP99 / bareP99 : 0;
}
BENCHMARK(BM_BoardWindowPointerTraceLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
