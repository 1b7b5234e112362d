#include "draw/u_KAVRI2DDrawThread.h"
#include "tests/draw/DrawTestPoints.h"
#include "tests/support/Pump.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void push(TKAVRI2DDrawThread& t, TInputEvent kind, float x, float y)
{
    t.SetDrawEvent(std::make_unique<TDrawEventClass>(kind, at(x, y, kind == ieMove ? -1.0f : 1.0f)));
}

struct Stroke {
    TDrawInfo Info;
    TDrawEventArray Data;
    TvgRect Rect;
};

} // namespace

TEST(DrawThread, ManyEventsFromSeveralThreadsArriveInOrderPerPen)
{
    constexpr int Pens = 4;
    constexpr int Moves = 400;
    std::vector<std::unique_ptr<TKAVRI2DDrawThread>> threads;
    std::vector<std::vector<Stroke>> strokes(Pens);
    for (int i = 0; i < Pens; ++i) {
        auto t = std::make_unique<TKAVRI2DDrawThread>();
        t->Index = i;
        t->PenID = i;
        t->Callback_AddLayer = [&strokes, i](TKAVRI2DDrawThread* self, TDrawInfo& info, const TDrawEventArray& data, TvgRect& rect) {
            EXPECT_EQ(self->Index, i);
            strokes[std::size_t(i)].push_back({info, data, rect});
        };
        t->Start();
        threads.push_back(std::move(t));
    }
    // Each producer feeds its own pen two strokes while the GUI thread keeps handing over.
    std::vector<std::thread> producers;
    for (int i = 0; i < Pens; ++i)
        producers.emplace_back([&, i] {
            TKAVRI2DDrawThread& t = *threads[std::size_t(i)];
            for (int s = 0; s < 2; ++s) {
                push(t, ieDown, 0, float(i));
                for (int k = 1; k <= Moves; ++k)
                    push(t, ieMove, float(k), float(i + s));
                push(t, ieUp, float(Moves + 1), float(i));
            }
        });
    for (std::thread& p : producers)
        p.join();
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& s : strokes)
            if (s.size() < 2)
                return false;
        return true;
    }, 30000));
    for (int i = 0; i < Pens; ++i) {
        ASSERT_EQ(strokes[std::size_t(i)].size(), 2u);
        for (const Stroke& s : strokes[std::size_t(i)]) {
            ASSERT_EQ(s.Data.size(), std::size_t(Moves + 2));
            for (std::size_t k = 0; k < s.Data.size(); ++k)
                ASSERT_EQ(s.Data[k].Position.X, float(k)) << "pen " << i << " point " << k;
            EXPECT_EQ(s.Data.front().Pressure, 1.0f);
            EXPECT_EQ(s.Data.back().Pressure, 1.0f);
            EXPECT_EQ(s.Info.DrawTool, dtPen);
            EXPECT_EQ(s.Info.StrokeColor, 0xFF000000u);
            EXPECT_EQ(s.Info.StrokeThickness, 5.0f);
        }
        EXPECT_EQ(threads[std::size_t(i)]->Pending(), 0);
    }
}

TEST(DrawThread, DestroyingWithEventsQueuedNeitherHangsNorDelivers)
{
    auto delivered = std::make_shared<std::atomic<int>>(0);
    for (int round = 0; round < 20; ++round) {
        {
            TKAVRI2DDrawThread t;
            t.DrawTool = dtEraser;
            t.Callback_Eraser = [delivered](TKAVRI2DDrawThread*, TvgPoint, TvgPoint, float) { ++*delivered; };
            t.Start();
            push(t, ieDown, 0, 0);
            for (int k = 1; k < 200; ++k)
                push(t, ieMove, float(k), 0);
            // Let a few through so that a hand-over is in flight when the thread goes.
            if (round % 2)
                QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
        }
        const int before = delivered->load();
        pumpFor(20);
        EXPECT_EQ(delivered->load(), before) << "round " << round;
    }
}

TEST(DrawThread, ToolsReportTheirStroke)
{
    TKAVRI2DDrawThread t;
    std::vector<Stroke> added;
    std::vector<TvgRect> selected;
    std::vector<std::pair<TvgPoint, float>> erased;
    t.Callback_AddLayer = [&](TKAVRI2DDrawThread*, TDrawInfo& i, const TDrawEventArray& d, TvgRect& r) { added.push_back({i, d, r}); };
    t.Callback_OnSelected = [&](TKAVRI2DDrawThread*, TvgRect r) { selected.push_back(r); };
    t.Callback_Eraser = [&](TKAVRI2DDrawThread*, TvgPoint, TvgPoint p2, float w) { erased.push_back({p2, w}); };
    t.Start();
    auto stroke = [&](TDrawTool tool, std::initializer_list<TvgPoint> moves, TvgPoint up) {
        t.DrawTool = tool;
        push(t, ieDown, 10, 10);
        for (TvgPoint p : moves)
            push(t, ieMove, p.X, p.Y);
        push(t, ieUp, up.X, up.Y);
        ASSERT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
        pumpFor(20);
    };

    // A press and release without a drag makes a two-point pen stroke.
    t.DrawColor = 0xFF00FF00;
    stroke(dtPen, {}, {10, 10});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].Data.size(), 2u);
    EXPECT_EQ(added[0].Info.StrokeColor, 0xFF00FF00u);
    EXPECT_EQ(added[0].Info.FillStyle, vgBrushSolid);
    EXPECT_FLOAT_EQ(added[0].Rect.Left, 5.0f);
    EXPECT_FLOAT_EQ(added[0].Rect.Right, 15.0f);

    // A drag to the same point is dropped.
    stroke(dtPen, {{10, 10}, {20, 10}, {20, 10}}, {30, 10});
    EXPECT_EQ(added.back().Data.size(), 3u);

    // A shape records only its press and release, whatever the drag did.
    t.DrawThickness = 2;
    stroke(dtRectangle, {{90, 90}, {40, 30}}, {40, 30});
    EXPECT_EQ(added.back().Data.size(), 2u);
    EXPECT_EQ(added.back().Info.DrawTool, dtRectangle);
    EXPECT_EQ(added.back().Info.FillStyle, vgBrushNone);
    EXPECT_EQ(added.back().Info.StrokeThickness, 2.0f);

    // A rubber band passes its corners as they come, press point first.
    stroke(dtArea, {{0, 0}}, {2, 3});
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].Left, 10.0f);
    EXPECT_EQ(selected[0].Right, 2.0f);
    EXPECT_EQ(selected[0].Bottom, 3.0f);

    // The eraser: one segment per drag, 30 wide, and no layer.
    const std::size_t layers = added.size();
    stroke(dtEraser, {{11, 10}, {12, 10}, {13, 10}}, {13, 10});
    EXPECT_EQ(erased.size(), 3u);
    EXPECT_EQ(erased[1].second, 30.0f);
    EXPECT_EQ(erased[2].first.X, 13.0f);
    EXPECT_EQ(added.size(), layers);
}

TEST(DrawThread, AFailingCallbackDoesNotStopTheNextEvent)
{
    TKAVRI2DDrawThread t;
    int calls = 0;
    t.DrawTool = dtEraser;
    t.Callback_Eraser = [&](TKAVRI2DDrawThread*, TvgPoint, TvgPoint, float) {
        if (++calls == 1)
            throw std::runtime_error("first segment fails");
    };
    t.Start();
    push(t, ieDown, 0, 0);
    push(t, ieMove, 1, 0);
    push(t, ieMove, 2, 0);
    push(t, ieUp, 2, 0);
    ASSERT_TRUE(pumpUntil([&] { return calls == 2 && t.Pending() == 0; }));
}

TEST(DrawThread, PatternToolsPaintWithTheirPatternOrElseTheirColour)
{
    ui::Object canvas;
    canvas.setSize(200, 100);
    TKAVRI2DDrawThread t(&canvas, 200, 100);
    t.Start();
    t.DrawTool = dtPatternPen;
    t.DrawThickness = 6;
    t.DrawColor = 0xFFFF0000;
    // The preview of a drag along y, before the release clears it.
    const auto previewAt = [&](float y, int x) {
        push(t, ieDown, 10, y);
        push(t, ieMove, 190, y);
        EXPECT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
        const gfx::Color c = t.DrawBitmap()->pixel(x, int(y));
        push(t, ieUp, 190, y);
        EXPECT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
        return c;
    };
    // A fresh thread's pattern: one opaque black pixel.
    ASSERT_NE(t.DrawPattern(), nullptr);
    EXPECT_EQ(t.DrawPattern()->width(), 1);
    EXPECT_EQ(previewAt(20, 100), 0xFF000000u);

    // A given pattern is copied and tiled.
    QImage two(2, 1, QImage::Format_ARGB32);
    two.setPixel(0, 0, 0xFF0000FF);
    two.setPixel(1, 0, 0xFF00FF00);
    gfx::Bitmap given(two);
    t.SetDrawPattern(&given);
    given.canvas().clear(0xFFFFFFFF);
    EXPECT_EQ(previewAt(50, 100), 0xFF0000FFu);
    EXPECT_EQ(previewAt(50, 101), 0xFF00FF00u);
    t.DrawTool = dtPatternMarker;
    EXPECT_EQ(previewAt(50, 101) | 0xFF000000u, 0xFF00FF00u); // the marker's half opacity

    // None: the colour.
    t.SetDrawPattern(nullptr);
    EXPECT_EQ(t.DrawPattern(), nullptr);
    t.DrawTool = dtPatternPen;
    EXPECT_EQ(previewAt(80, 100), 0xFFFF0000u);
}

// A board that is never drawn on holds no preview picture: it is made, canvas-sized and
// transparent, by the first stroke, and wiping a picture not made yet leaves it unmade.
TEST(DrawThread, PreviewPictureIsMadeByTheFirstStroke)
{
    ui::Object canvas;
    canvas.setSize(200, 100);
    TKAVRI2DDrawThread t(&canvas, 200, 100);
    t.Start();
    const TKAVRI2DPreviewImage& preview = *t.DrawImage();
    t.Clear();
    EXPECT_TRUE(preview.Bitmap().isEmpty());

    t.DrawTool = dtPen;
    t.DrawThickness = 6;
    t.DrawColor = 0xFFFF0000;
    push(t, ieDown, 10, 20);
    push(t, ieMove, 190, 20);
    ASSERT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
    ASSERT_EQ(preview.Bitmap().width(), 200);
    ASSERT_EQ(preview.Bitmap().height(), 100);
    EXPECT_EQ(preview.Bitmap().pixel(100, 20), 0xFFFF0000u);
    EXPECT_EQ(preview.Bitmap().pixel(100, 80), 0u);
    EXPECT_NE(qAlpha(t.DrawImage()->makeScreenshot().pixel(100, 20)), 0);

    push(t, ieUp, 190, 20);
    ASSERT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
    EXPECT_EQ(preview.Bitmap().pixel(100, 20), 0u);
    push(t, ieDown, 10, 50);
    push(t, ieMove, 190, 50);
    ASSERT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
    t.Clear();
    EXPECT_EQ(preview.Bitmap().pixel(100, 50), 0u);
}

// Events that pile up while the GUI thread is busy are all drawn by the next hand-over, before
// anything posted after it: a quick hand never leaves a backlog that drains one event a frame.
TEST(DrawThread, EventsWaitingAreDrawnInOneHandOver)
{
    TKAVRI2DDrawThread t;
    t.DrawTool = dtPen;
    t.Start();
    bool ended = false;
    std::optional<int32_t> pendingAtMarker;
    std::optional<bool> endedAtMarker;
    t.Callback_StrokeUp = [&](TKAVRI2DDrawThread*, TDrawTool) { ended = true; };
    // Posted while the press is drawn, so behind the hand-over that carries it: whatever that
    // hand-over does not draw comes after it.
    t.Callback_StrokeDown = [&](TKAVRI2DDrawThread* self, TDrawTool) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&, self] {
                pendingAtMarker = self->Pending();
                endedAtMarker = ended;
            },
            Qt::QueuedConnection);
    };
    push(t, ieDown, 0, 0);
    for (int k = 1; k <= 100; ++k)
        push(t, ieMove, float(k), float(k % 7));
    push(t, ieUp, 101, 0);
    ASSERT_TRUE(pumpUntil([&] { return pendingAtMarker.has_value() && ended; }));
    EXPECT_EQ(*pendingAtMarker, 0);
    EXPECT_TRUE(*endedAtMarker);
    EXPECT_EQ(t.DrawData().size(), 102u); // none lost or merged
}

// Drags queued on the GUI thread (drawn at once when nothing waits before them) and drags queued
// from another thread at the same time, into one pen: every drag is drawn once, none is lost, and
// each side's drags come in the order it queued them.
TEST(DrawThread, DragsFromTheGuiThreadAndAnotherAtOnceAreEachDrawnOnceInTheirOrder)
{
    constexpr int Moves = 3000;
    TKAVRI2DDrawThread t;
    t.DrawTool = dtPen;
    t.Start();
    push(t, ieDown, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return t.Pending() == 0 && t.DrawData().size() == 1u; }));
    // Points of the two sides never meet: the GUI thread's on y = 0, the other's on y = 1.
    std::atomic<bool> go {false};
    std::thread other([&] {
        while (!go)
            std::this_thread::yield();
        for (int k = 1; k <= Moves; ++k)
            push(t, ieMove, float(k), 1);
    });
    go = true;
    for (int k = 1; k <= Moves; ++k) {
        push(t, ieMove, float(k), 0);
        if (k % 16 == 0)
            QCoreApplication::processEvents();
    }
    other.join();
    ASSERT_TRUE(pumpUntil([&] { return t.Pending() == 0; }));
    // The two sides' drags interleave in any way; each side's keep their order.
    std::vector<float> gui, fromOther;
    for (std::size_t i = 1; i < t.DrawData().size(); ++i) {
        const TvgPoint p = t.DrawData()[i].Position;
        (p.Y == 0 ? gui : fromOther).push_back(p.X);
    }
    ASSERT_EQ(gui.size(), std::size_t(Moves));
    ASSERT_EQ(fromOther.size(), std::size_t(Moves));
    for (int k = 0; k < Moves; ++k) {
        ASSERT_EQ(gui[std::size_t(k)], float(k + 1)) << "GUI thread, drag " << k;
        ASSERT_EQ(fromOther[std::size_t(k)], float(k + 1)) << "other thread, drag " << k;
    }
}

// Strokes drawn from the GUI thread never wake the worker: each hand-over is posted where the
// event comes, and one that ends with nothing waiting leaves the worker asleep. Input from
// another thread is still handed over by the worker, and drawn.
TEST(DrawThread, StrokesFromTheGuiThreadLeaveTheWorkerAsleep)
{
    TKAVRI2DDrawThread t;
    t.DrawTool = dtPen;
    int strokes = 0;
    t.Callback_AddLayer = [&](TKAVRI2DDrawThread*, TDrawInfo&, const TDrawEventArray&, TvgRect&) { ++strokes; };
    t.Start();
    std::thread other([&] {
        push(t, ieDown, 0, 50);
        push(t, ieMove, 5, 50);
        push(t, ieUp, 6, 50);
    });
    other.join();
    ASSERT_TRUE(pumpUntil([&] { return strokes == 1 && t.Pending() == 0; }));
    EXPECT_EQ(t.DrawData().size(), 3u);
    // Drawn, so the worker is running: only it hands over another thread's input. Every wake so
    // far came before the hand-over it made, and those are all done.
    const int64_t woken = t.WorkerWakes();

    for (int s = 0; s < 20; ++s) {
        push(t, ieDown, 0, float(s));
        for (int k = 1; k <= 10; ++k) {
            push(t, ieMove, float(k), float(s));
            // Some drags come while the press's hand-over is still in flight, some after.
            if (k % 4 == 0)
                QCoreApplication::processEvents();
        }
        push(t, ieUp, 11, float(s));
        ASSERT_TRUE(pumpUntil([&] { return strokes == s + 2 && t.Pending() == 0; }));
        EXPECT_EQ(t.DrawData().size(), 12u);
    }
    EXPECT_EQ(t.WorkerWakes(), woken);
}
