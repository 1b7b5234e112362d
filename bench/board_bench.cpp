// The board window shown on the screen, pointer event to pixels: each event of a handwriting
// trace is posted to the window as the window system delivers it and timed until the window has
// handed the pixels that show it to the display server, through the event loop with the draw
// thread, the scene and the window's repaint all on their usual paths. Beside it, in the same run
// and taking turns event by event, a minimal Qt pen board: one widget that draws each segment
// into its picture and repaints that box. The argument is the number of strokes already on the
// board; the pen board's figures do not depend on it.
//
// The backlog benchmark draws strokes at one pointer event a millisecond from a thread of its
// own, as a quick hand would, whatever the window is doing, and gives the time from the last
// event until every event is drawn and on the screen.
//
// Needs a real display (the window is mapped) whose work area is 1920 x 1080. Meant to run pinned
// to two cores, the classroom machine:
//   flock /tmp/bench.lock taskset -c 6,7 xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb build/bench/b_board_bench
// The "cores" counter gives the cores the run had.
#include "draw/u_Canvas.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include "support/CanvasTrace.h"
#include "support/RunBenchmarks.h"
#include "support/ThreadedCost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace benchtrace;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Counts the repaints of one top-level window as they finish: a window's repaint ends with its
// pixels handed to the display server.
class WatchedApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* AReceiver, QEvent* AEvent) override
    {
        const bool watched = AEvent == Watched;
        const bool flush = AEvent->type() == QEvent::UpdateRequest && AReceiver == Window;
        const bool result = QApplication::notify(AReceiver, AEvent);
        if (watched) {
            Watched = nullptr;
            Delivered = true;
        }
        if (flush) {
            ++Flushes;
            LastFlush = std::chrono::steady_clock::now();
        }
        if (AfterEvent)
            AfterEvent();
        return result;
    }
    const QEvent* Watched = nullptr;
    const QObject* Window = nullptr; // whose repaints are counted
    bool Delivered = false;
    uint64_t Flushes = 0;
    std::chrono::steady_clock::time_point LastFlush;
    std::function<void()> AfterEvent;
};

WatchedApp& app() { return *static_cast<WatchedApp*>(QCoreApplication::instance()); }

// The least a Qt program can do to follow a pen: one picture, a segment drawn into it per move,
// and a repaint of the segment's box.
class MinimalPenBoard : public QWidget {
public:
    MinimalPenBoard()
        : FPicture(BoardW, BoardH, QImage::Format_ARGB32_Premultiplied)
    {
        FPicture.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(0, 0, BoardW, BoardH);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        FLast = e->position();
        segment(FLast);
    }
    void mouseMoveEvent(QMouseEvent* e) override { segment(e->position()); }
    void mouseReleaseEvent(QMouseEvent* e) override { segment(e->position()); }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.drawImage(e->rect().topLeft(), FPicture, e->rect());
    }

private:
    void segment(QPointF ATo)
    {
        {
            QPainter p(&FPicture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x20, 0x40, 0xC0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(FLast, ATo);
        }
        update(QRectF(FLast, ATo).normalized().adjusted(-4, -4, 4, 4).toAlignedRect());
        FLast = ATo;
    }
    QImage FPicture;
    QPointF FLast;
};

QMouseEvent* mouseEvent(TInputEvent AKind, QPointF AAt)
{
    const QEvent::Type type = AKind == ieDown ? QEvent::MouseButtonPress : AKind == ieMove ? QEvent::MouseMove : QEvent::MouseButtonRelease;
    const Qt::MouseButton button = AKind == ieMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = AKind == ieUp ? Qt::NoButton : Qt::LeftButton;
    return new QMouseEvent(type, AAt, AAt, button, held, Qt::NoModifier);
}

// A board under test: where its events go, and whether the last one has been drawn.
struct Target {
    QWidget* Input;
    std::function<bool()> Drawn;
};

// One event posted to the target, until a repaint that began after it was drawn has finished.
double timedEvent(const Target& ATarget, const TraceEvent& AEvent)
{
    WatchedApp& a = app();
    QMouseEvent* ev = mouseEvent(AEvent.Kind, QPointF(AEvent.P.X, AEvent.P.Y));
    a.Watched = ev;
    a.Window = ATarget.Input->window();
    a.Delivered = false;
    uint64_t drawnAt = UINT64_MAX;
    a.AfterEvent = [&] {
        if (drawnAt == UINT64_MAX && a.Delivered && ATarget.Drawn())
            drawnAt = a.Flushes;
    };
    const auto t0 = Clock::now();
    QCoreApplication::postEvent(ATarget.Input, ev);
    QElapsedTimer guard;
    guard.start();
    while ((drawnAt == UINT64_MAX || a.Flushes <= drawnAt) && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double ms = msSince(t0);
    a.AfterEvent = nullptr;
    return ms;
}

// Pen strokes only: every event of the trace puts pixels on the screen.
std::vector<TraceEvent> penTrace(int AEvents)
{
    std::vector<TraceEvent> trace;
    for (const TraceEvent& e : recordedTrace())
        if (e.Tool == dtPen && int(trace.size()) < AEvents)
            trace.push_back(e);
    return trace;
}

struct ShownBoardWindow {
    ui::FormPtr<TCanvasForm> form = ui::Form::create<TCanvasForm>();
    TKAVRI2DDrawCanvas& canvas = *form->DrawCanvas();
    QWidget* input = form->scene().nativeWidget();

    bool fits() const { return int(canvas.width()) == BoardW && int(canvas.height()) == BoardH; }
    void show(int AStrokes)
    {
        fillBoard(canvas, AStrokes);
        form->SetDrawTool(dtPen);
        form->show();
        settle();
    }
    // Until nothing is left to draw or to paint.
    void settle() const
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    bool drawn() const { return canvas.DrawThread(0)->Pending() == 0; }
};

} // namespace

static void BM_BoardWindowPointerToPixels(benchmark::State& state)
{
    const int strokes = int(state.range(0));
    const std::vector<TraceEvent> trace = penTrace(2000);
    ShownBoardWindow board;
    if (!board.fits()) {
        state.SkipWithError("the board is not 1920 x 1080: run on a screen of that work area");
        return;
    }
    board.show(strokes);
    MinimalPenBoard pen;
    pen.show();
    board.settle();
    const Target boardTarget {board.input, [&] { return board.drawn(); }};
    const Target penTarget {&pen, [] { return true; }};
    std::vector<double> b, p;
    for (auto _ : state) {
        for (const TraceEvent& e : trace) {
            b.push_back(timedEvent(boardTarget, e));
            p.push_back(timedEvent(penTarget, e));
        }
    }
    const double boardP50 = percentile(b, 0.5), penP50 = percentile(p, 0.5);
    state.counters["strokes"] = strokes;
    state.counters["board_p50_ms"] = boardP50;
    state.counters["board_p99_ms"] = percentile(b, 0.99);
    state.counters["pen_p50_ms"] = penP50;
    state.counters["pen_p99_ms"] = percentile(p, 0.99);
    state.counters["p50_ratio"] = penP50 > 0 ? boardP50 / penP50 : 0;
    benchcost::reportCores(state);
}
BENCHMARK(BM_BoardWindowPointerToPixels)->Arg(500)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Strokes of a press, four drags and a release queued at one event a millisecond from a thread of
// their own for the shown board window, whatever it is doing, each taken in when the window's
// loop comes to it; "idle_ms" is the time from the last event until every event has been drawn
// and the window has shown it.
static void BM_BoardWindowBacklog(benchmark::State& state)
{
    const int strokes = int(state.range(0));
    ShownBoardWindow board;
    if (!board.fits()) {
        state.SkipWithError("the board is not 1920 x 1080: run on a screen of that work area");
        return;
    }
    board.show(0);
    WatchedApp& a = app();
    a.Window = board.input->window();
    for (auto _ : state) {
        std::atomic<bool> done {false};
        std::atomic<int64_t> lastPosted {0};
        Clock::time_point last;
        std::thread feeder([&] {
            Lcg r {99u};
            auto next = Clock::now();
            for (int s = 0; s < strokes; ++s) {
                const std::vector<TvgPoint> pts = wavy(r, 5);
                for (int i = 0; i <= 5; ++i) {
                    const TInputEvent kind = i == 0 ? ieDown : i == 5 ? ieUp : ieMove;
                    const TvgPoint at = pts[std::size_t(std::min(i, 4))];
                    next += std::chrono::milliseconds(1);
                    std::this_thread::sleep_until(next);
                    // The event is made where it is taken in: a pointer event made on this thread
                    // would share the pointing device's state with the GUI thread.
                    QMetaObject::invokeMethod(
                        board.input,
                        [input = board.input, kind, at] {
                            std::unique_ptr<QMouseEvent> ev(mouseEvent(kind, QPointF(at.X, at.Y)));
                            QCoreApplication::sendEvent(input, ev.get());
                        },
                        Qt::QueuedConnection);
                }
            }
            last = Clock::now();
            done = true;
        });
        // The window takes the events as they come, as the program's own loop would.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        feeder.join();
        // Every queued event taken in and drawn, and the window's last repaint after that: the
        // window is idle once it has drawn everything and shown nothing new for half a second.
        Clock::time_point drawnAt {};
        QElapsedTimer guard;
        guard.start();
        while (guard.elapsed() < 600000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
            if (!board.drawn()) {
                drawnAt = {};
                continue;
            }
            if (drawnAt == Clock::time_point {})
                drawnAt = Clock::now();
            if (Clock::now() - std::max(drawnAt, a.LastFlush) > std::chrono::milliseconds(500))
                break;
        }
        const Clock::time_point idleFrom = std::max(drawnAt, a.LastFlush);
        state.counters["idle_ms"] = std::chrono::duration<double, std::milli>(idleFrom - last).count();
        state.counters["layers"] = double(board.canvas.Layers().size());
    }
    state.counters["strokes"] = strokes;
    benchcost::reportCores(state);
}
BENCHMARK(BM_BoardWindowBacklog)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    WatchedApp a(argc, argv);
    return runBenchmarks(argc, argv);
}
