// The board window shown on the screen, pointer to pixels as a program outside sees them: each
// pen event of a handwriting trace is made by the X server (XTest) on the real board window, at a
// pointer's pace, and timed until the server reports a rectangle of the window's pixels holding
// the event's point (Damage) and the pixel there, read back, has changed. In between lie the server, the toolkit, the
// event loop with the draw thread, the scene, the window's repaint and the hand-over of its
// pixels. The board lies over a still of a page, as board mode has it. Beside it, in the same run
// and taking turns stroke by stroke, a minimal Qt pen board (one widget that draws each segment
// into its picture and repaints that box) is timed the same way. The argument is the number of
// strokes already on the board; the pen board's figures do not depend on it.
//
// The backlog benchmark draws strokes at one pointer event a millisecond through the X server,
// as a quick hand would, whatever the window is doing, on the board and on the pen board in
// alternating rounds of the same strokes, and gives the time from the last drag until the last
// pixels the window draws for it reach the server, and the CPU each took (the windows' threads
// apart from the bench's driver thread, and the X server's apart).
//
// The events are made and the pixels watched on a thread of the bench's own with an X connection
// of its own; it and the window's event loop each block until they have something to do.
//
// Needs an X display (QT_QPA_PLATFORM=xcb) whose work area is 1920 x 1080, with XTest and Damage.
// Meant to run pinned to two cores, the classroom machine:
//   flock /tmp/bench.lock taskset -c 6,7 xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb build/bench/b_board_bench
// The "cores" counter gives the cores the run had, "cpu_share" the CPU of every thread of the
// process over the run's wall time.
#include "draw/u_Canvas.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include "support/CameraStream.h"
#include "support/CanvasTrace.h"
#include "support/ProcCpu.h"
#include "support/RunBenchmarks.h"
#include "support/ThreadedCost.h"
#include "support/XPointerProbe.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace benchtrace;
using benchx::Clock;
using benchx::TPointerProbe;

namespace {

using namespace std::chrono_literals;

double msBetween(Clock::time_point A, Clock::time_point B) { return std::chrono::duration<double, std::milli>(B - A).count(); }

// A 125 Hz pointer, the usual rate of a USB mouse.
constexpr auto PointerPace = 8ms;
// The pens of the board and of the minimal pen board.
constexpr uint32_t BoardPen = 0xFF000000, PenBoardPen = 0xFF2040C0;
// An event whose point is not drawn within this counts as not shown.
constexpr auto ShownWithin = 1s;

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
            p.setPen(QPen(QColor::fromRgb(PenBoardPen), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(FLast, ATo);
        }
        update(QRectF(FLast, ATo).normalized().adjusted(-4, -4, 4, 4).toAlignedRect());
        FLast = ATo;
    }
    QImage FPicture;
    QPointF FLast;
};

// Runs the driver on a thread of its own while this thread runs the windows' event loop, as the
// program's own loop would, until the driver is done.
void runBeside(const std::function<void()>& ADriver)
{
    QEventLoop loop;
    std::thread driver([&] {
        ADriver();
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    driver.join();
}

// Pen strokes only, each from its press to its release: every event of the trace puts pixels on
// the screen.
std::vector<std::vector<TraceEvent>> penStrokes(int AEvents)
{
    std::vector<std::vector<TraceEvent>> strokes;
    int n = 0;
    for (const TraceEvent& e : recordedTrace()) {
        if (e.Tool != dtPen || n >= AEvents)
            continue;
        if (e.Kind == ieDown)
            strokes.emplace_back();
        strokes.back().push_back(e);
        ++n;
    }
    return strokes;
}

int px(float AV) { return int(std::lround(AV)); }

struct ShownBoardWindow {
    ui::FormPtr<TCanvasForm> form = ui::Form::create<TCanvasForm>();
    TKAVRI2DDrawCanvas& canvas = *form->DrawCanvas();
    QWidget* input = form->scene().nativeWidget();

    bool fits() const { return int(canvas.width()) == BoardW && int(canvas.height()) == BoardH; }
    void show(int AStrokes)
    {
        // Board mode is entered over a still of the live picture.
        form->SetBackground(0, 0, gfx::Bitmap(bench::CameraPage(BoardW, BoardH).convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        fillBoard(canvas, AStrokes);
        form->SetDrawTool(dtPen);
        // Black, unlike the blue strokes already on the board, so that the pen changes every
        // pixel it reaches however full the board is.
        form->SetDrawColor(BoardPen);
        form->show();
    }
    uint64_t window() const { return uint64_t(input->window()->winId()); }
    bool drawn() const { return canvas.DrawThread(0)->Pending() == 0; }
    // From the driver's thread: whether the board has drawn every event it has taken in.
    bool drawnFromAside() const
    {
        bool done = false;
        QMetaObject::invokeMethod(input, [&] { done = drawn(); }, Qt::BlockingQueuedConnection);
        return done;
    }
};

// From the driver's thread: until the windows have shown nothing new for AQuiet and the window
// has nothing left to draw (ADrawn); the time of the last pixels drawn on the way.
std::optional<Clock::time_point> settle(TPointerProbe& AProbe, const std::function<bool()>& ADrawn, Clock::duration AQuiet)
{
    std::optional<Clock::time_point> last;
    const auto deadline = Clock::now() + 600s;
    for (;;) {
        if (const auto d = AProbe.WaitQuiet(AQuiet, deadline))
            last = d;
        if (ADrawn() || Clock::now() > deadline)
            return last;
    }
}

// The X server's pointer on a shown window, or why there is none.
std::unique_ptr<TPointerProbe> openProbe(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("the windows must be on an X display: run with QT_QPA_PLATFORM=xcb");
        return nullptr;
    }
    std::string why;
    auto probe = TPointerProbe::Open(why);
    if (!probe)
        state.SkipWithError(why.c_str());
    return probe;
}

// Each event of a stroke made by the server on the window, the next at the pointer's pace once
// the window has drawn nothing for a moment. Each drag is timed until the pixel at its point has
// changed on the screen: it puts the pen on a point not drawn before (the points are about 6
// pixels apart, farther than the pen reaches from the point before), so the pixel there changes
// only once the drag itself has been drawn, and a late rectangle of the event before that holds
// the point leaves it as it was. The press and the release draw nothing at a point of their own
// (the stroke's first segment comes with the first drag; the release lifts the pen where the last
// drag left it): they are made, not timed. Nor is a drag onto a point that an earlier stroke of
// the trace left in the pen's colour (APen, 0xRRGGBB): its pixel cannot change. Both windows take
// the same strokes, so both leave out the same drags.
void timedStroke(TPointerProbe& AProbe, uint64_t AWindow, uint32_t APen, const std::vector<TraceEvent>& AStroke, std::vector<double>& ATimes,
    int& AUnshown)
{
    // The window comes to the top where the stroke begins, and its repaint is over before the
    // first event.
    AProbe.Raise(AWindow);
    const int x0 = px(AStroke.front().P.X), y0 = px(AStroke.front().P.Y);
    AProbe.MoveTo(AWindow, x0, y0);
    AProbe.WaitDrawnAt(AWindow, x0, y0, Clock::now() + 5s);
    AProbe.WaitQuiet(50ms, Clock::now() + 5s);
    for (const TraceEvent& e : AStroke) {
        const int x = px(e.P.X), y = px(e.P.Y);
        const uint32_t before = AProbe.PixelAt(AWindow, x, y);
        const auto t0 = Clock::now();
        if (e.Kind == ieMove)
            AProbe.MoveTo(AWindow, x, y);
        else
            AProbe.Button(e.Kind == ieDown);
        if (e.Kind == ieMove && before != APen) {
            if (const auto shown = AProbe.WaitChangedAt(AWindow, x, y, before, t0 + ShownWithin))
                ATimes.push_back(msBetween(t0, *shown));
            else
                ++AUnshown;
        }
        AProbe.ReadUntil(t0 + PointerPace - 1ms);
        AProbe.WaitQuiet(1ms, t0 + ShownWithin);
    }
}

} // namespace

static void BM_BoardWindowPointerToPixels(benchmark::State& state)
{
    const int strokes = int(state.range(0));
    const std::vector<std::vector<TraceEvent>> trace = penStrokes(2000);
    ShownBoardWindow board;
    if (!board.fits()) {
        state.SkipWithError("the board is not 1920 x 1080: run on a screen of that work area");
        return;
    }
    board.show(strokes);
    MinimalPenBoard pen;
    pen.show();
    // Declared after the windows, so that it goes before them.
    const std::unique_ptr<TPointerProbe> probe = openProbe(state);
    if (!probe)
        return;
    const uint64_t boardWindow = board.window(), penWindow = uint64_t(pen.winId());
    probe->Watch(boardWindow);
    probe->Watch(penWindow);
    std::vector<double> b, p;
    int boardUnshown = 0, penUnshown = 0;
    int64_t boardEarly = 0, penEarly = 0;
    double cpuMs = 0, wallMs = 0;
    for (auto _ : state) {
        runBeside([&] {
            settle(*probe, [&] { return board.drawnFromAside(); }, 200ms);
            const double cpu0 = benchcost::processCpuMs();
            const auto t0 = Clock::now();
            for (const std::vector<TraceEvent>& stroke : trace) {
                int64_t before = probe->UnchangedHits();
                timedStroke(*probe, boardWindow, BoardPen & 0xFFFFFFu, stroke, b, boardUnshown);
                boardEarly += probe->UnchangedHits() - before;
                before = probe->UnchangedHits();
                timedStroke(*probe, penWindow, PenBoardPen & 0xFFFFFFu, stroke, p, penUnshown);
                penEarly += probe->UnchangedHits() - before;
            }
            cpuMs += benchcost::processCpuMs() - cpu0;
            wallMs += msBetween(t0, Clock::now());
        });
    }
    const double boardP50 = percentile(b, 0.5), penP50 = percentile(p, 0.5);
    state.counters["strokes"] = strokes;
    state.counters["timed"] = double(b.size());
    state.counters["board_p50_ms"] = boardP50;
    state.counters["board_p99_ms"] = percentile(b, 0.99);
    state.counters["pen_p50_ms"] = penP50;
    state.counters["pen_p99_ms"] = percentile(p, 0.99);
    state.counters["p50_ratio"] = penP50 > 0 ? boardP50 / penP50 : 0;
    // Drags whose point was not drawn within a second: none is expected.
    state.counters["board_unshown"] = boardUnshown;
    state.counters["pen_unshown"] = penUnshown;
    // Rectangles that held an event's point before its pixel changed (an earlier event's, late).
    state.counters["board_early_rects"] = double(boardEarly);
    state.counters["pen_early_rects"] = double(penEarly);
    state.counters["cpu_share"] = wallMs > 0 ? cpuMs / wallMs : 0;
    benchcost::reportCores(state);
}
BENCHMARK(BM_BoardWindowPointerToPixels)->Arg(0)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// How many pointer moves a window took in: the toolkit folds moves that wait in its queue into
// one, so a window that falls behind takes fewer, and two windows did the same work only when
// they took about as many. And how many times it painted: each paint has a cost of its own
// whatever it shows.
class TMoveCounter : public QObject {
public:
    // Counted on the windows' thread, read on the driver's.
    std::atomic<int64_t> Moves {0};
    std::atomic<int64_t> Paints {0};

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseMove)
            Moves.fetch_add(1, std::memory_order_relaxed);
        else if (AEvent->type() == QEvent::Paint)
            Paints.fetch_add(1, std::memory_order_relaxed);
        return QObject::eventFilter(AWatched, AEvent);
    }
};

// What a quick hand left behind on one window: the time from the last drag until the last
// pixels drawn after it; the CPU over the input and the catching up of the windows' threads (the
// process without the thread that makes the events and reads the server's reports), of that
// driver thread and of the X server; the moves the window took in.
struct TBacklog {
    std::optional<double> IdleMs;
    double CpuMs = 0, DriverMs = 0, ServerMs = -1, InputMs = 0;
    int64_t Moves = 0, Paints = 0;
};

// Strokes of a press, four drags and a release (the points drawn from ASeed) made by the X server
// at one event a millisecond on a shown window, whatever it is doing, then until it has drawn
// every event it took in (ADrawn, asked from the driver's thread) and shown nothing new for half
// a second. Runs on the driver's thread.
TBacklog quickHand(TPointerProbe& AProbe, uint64_t AWindow, int AStrokes, uint32_t ASeed, qint64 AServer, const TMoveCounter& AMoves,
    const std::function<bool()>& ADrawn)
{
    TBacklog out;
    AProbe.Raise(AWindow);
    settle(AProbe, ADrawn, 200ms);
    const double cpu0 = benchcost::processCpuMs(), driver0 = benchcost::threadCpuMs();
    const double server0 = AServer ? benchproc::CpuSeconds(AServer) : -1;
    const int64_t moves0 = AMoves.Moves.load(), paints0 = AMoves.Paints.load();
    const auto t0 = Clock::now();
    Lcg r {ASeed};
    auto next = t0;
    // The last drag is the last event that draws; the release after it lifts the pen.
    Clock::time_point lastDrag {}, drawnAt {};
    bool drawnSince = false;
    const auto drawn = [&](const std::optional<Clock::time_point>& AAt) {
        if (AAt) {
            drawnAt = *AAt;
            drawnSince = true;
        }
    };
    for (int s = 0; s < AStrokes; ++s) {
        const std::vector<TvgPoint> pts = wavy(r, 5);
        for (int i = 0; i <= 5; ++i) {
            next += 1ms;
            drawn(AProbe.ReadUntil(next));
            const TvgPoint at = pts[std::size_t(std::min(i, 4))];
            if (i == 0)
                AProbe.MoveTo(AWindow, px(at.X), px(at.Y));
            if (i == 0 || i == 5) {
                AProbe.Button(i == 0);
            } else {
                AProbe.MoveTo(AWindow, px(at.X), px(at.Y));
                lastDrag = Clock::now();
                drawnSince = false;
            }
        }
    }
    out.InputMs = msBetween(t0, Clock::now());
    drawn(settle(AProbe, ADrawn, 500ms));
    // Only pixels drawn after the last drag say when the window caught up with the hand.
    if (drawnSince)
        out.IdleMs = msBetween(lastDrag, drawnAt);
    out.DriverMs = benchcost::threadCpuMs() - driver0;
    out.CpuMs = benchcost::processCpuMs() - cpu0 - out.DriverMs;
    if (server0 >= 0)
        out.ServerMs = (benchproc::CpuSeconds(AServer) - server0) * 1e3;
    out.Moves = AMoves.Moves.load() - moves0;
    out.Paints = AMoves.Paints.load() - paints0;
    return out;
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

// The quick hand on the board and on the minimal pen board, in rounds: each round gives both the
// same strokes, the board first in one round and the pen board first in the next, so that a
// machine that gets busier or quieter weighs on both alike. "cpu_ratio" is the median over the
// rounds of the board's CPU over the pen board's (the windows' threads only), "cpu_ratio_min" and
// "cpu_ratio_max" its range; "cpu_share" and "pen_cpu_share" the CPU of each over the time of its
// input, "x_cpu_share" and "pen_x_cpu_share" the X server's, "driver_cpu_share" the bench's own
// driver thread's (beside the board; apart from the windows' figures); "moves" and "pen_moves" the
// pointer moves each window took in (the board takes the moves between strokes too, with no
// button held, which the pen board never sees), "paints" and "pen_paints" the paints each window
// did; "idle_ms" and "pen_idle_ms" the median time from
// the last drag until the last pixels reach the server.
static void BM_BoardWindowBacklog(benchmark::State& state)
{
    const int strokes = int(state.range(0)), rounds = int(state.range(1));
    ShownBoardWindow board;
    if (!board.fits()) {
        state.SkipWithError("the board is not 1920 x 1080: run on a screen of that work area");
        return;
    }
    board.show(0);
    MinimalPenBoard pen;
    pen.show();
    TMoveCounter boardMoves, penMoves;
    board.input->installEventFilter(&boardMoves);
    pen.installEventFilter(&penMoves);
    const std::unique_ptr<TPointerProbe> probe = openProbe(state);
    if (!probe)
        return;
    const uint64_t boardWindow = board.window(), penWindow = uint64_t(pen.winId());
    probe->Watch(boardWindow);
    probe->Watch(penWindow);
    const qint64 server = benchproc::XServerPid();
    std::vector<TBacklog> b, p;
    for (auto _ : state) {
        runBeside([&] {
            for (int round = 0; round < rounds; ++round) {
                const int each = strokes / rounds + (round < strokes % rounds ? 1 : 0);
                const uint32_t seed = 99u + uint32_t(round);
                const auto onBoard = [&] {
                    b.push_back(quickHand(*probe, boardWindow, each, seed, server, boardMoves, [&] { return board.drawnFromAside(); }));
                };
                const auto onPen = [&] { p.push_back(quickHand(*probe, penWindow, each, seed, server, penMoves, [] { return true; })); };
                if (round % 2 == 0) {
                    onBoard();
                    onPen();
                } else {
                    onPen();
                    onBoard();
                }
            }
        });
        state.counters["layers"] = double(board.canvas.Layers().size());
    }
    const auto drewAfterLast = [](const TBacklog& AOne) { return AOne.IdleMs.has_value(); };
    if (b.empty() || !std::all_of(b.begin(), b.end(), drewAfterLast) || !std::all_of(p.begin(), p.end(), drewAfterLast)) {
        state.SkipWithError("a window drew nothing after the last drag");
        return;
    }
    std::vector<double> ratios, idle, penIdle;
    TBacklog bSum, pSum;
    bSum.ServerMs = pSum.ServerMs = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        ratios.push_back(p[i].CpuMs > 0 ? b[i].CpuMs / p[i].CpuMs : 0);
        idle.push_back(*b[i].IdleMs);
        penIdle.push_back(*p[i].IdleMs);
        for (auto [sum, one] : {std::pair {&bSum, &b[i]}, std::pair {&pSum, &p[i]}}) {
            sum->CpuMs += one->CpuMs;
            sum->DriverMs += one->DriverMs;
            sum->ServerMs = (sum->ServerMs < 0 || one->ServerMs < 0) ? -1 : sum->ServerMs + one->ServerMs;
            sum->InputMs += one->InputMs;
            sum->Moves += one->Moves;
            sum->Paints += one->Paints;
        }
    }
    state.counters["strokes"] = strokes;
    state.counters["rounds"] = rounds;
    state.counters["idle_ms"] = median(idle);
    state.counters["pen_idle_ms"] = median(penIdle);
    state.counters["cpu_share"] = bSum.CpuMs / bSum.InputMs;
    state.counters["pen_cpu_share"] = pSum.CpuMs / pSum.InputMs;
    state.counters["cpu_ratio"] = median(ratios);
    state.counters["cpu_ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["cpu_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    if (bSum.ServerMs >= 0) {
        state.counters["x_cpu_share"] = bSum.ServerMs / bSum.InputMs;
        state.counters["pen_x_cpu_share"] = pSum.ServerMs / pSum.InputMs;
    }
    state.counters["driver_cpu_share"] = bSum.DriverMs / bSum.InputMs;
    state.counters["moves"] = double(bSum.Moves);
    state.counters["pen_moves"] = double(pSum.Moves);
    state.counters["paints"] = double(bSum.Paints);
    state.counters["pen_paints"] = double(pSum.Paints);
    benchcost::reportCores(state);
}
BENCHMARK(BM_BoardWindowBacklog)->Args({5000, 10})->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication a(argc, argv);
    return runBenchmarks(argc, argv);
}
