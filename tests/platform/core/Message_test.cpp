/*
 * Tests core::MessageWindow, which takes posted numbered messages and hands them to its callback
 * on the GUI thread, and the free PostMessage that reaches a window by its handle number. Posting
 * may come from any thread, but delivery happens only while the event loop runs, so each case
 * pumps with pumpUntil until the expected count arrives. The cases cover posting order across
 * threads, dropping what was queued for a destroyed window, reporting a throwing handler through
 * the message box double, and handles that are never given out again.
 */
#include "platform/core/Message.h"
#include "platform/ui/MessageBox.h"

#include "support/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

TEST(MessageWindow, DeliversOnGuiThreadInPostingOrderFromAnyThread)
{
    std::vector<core::Message> got;
    std::vector<QThread*> threads;
    core::MessageWindow w([&](const core::Message& m) {
        got.push_back(m);
        threads.push_back(QThread::currentThread());
    });

    constexpr int kCount = 500;
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i)
            w.post(core::WM_USER + 1, i, -i);
    });
    // Joining first puts all 500 posts from the other thread ahead of the one from this thread, so
    // the expected order is fixed.
    poster.join();
    w.post(core::WM_USER + 2, 7, 8);

    pumpUntil([&] { return got.size() == kCount + 1; });
    ASSERT_EQ(got.size(), size_t(kCount + 1));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(got[size_t(i)].Msg, core::WM_USER + 1);
        EXPECT_EQ(got[size_t(i)].WParam, i);
        EXPECT_EQ(got[size_t(i)].LParam, -i);
    }
    EXPECT_EQ(got.back().Msg, core::WM_USER + 2);
    EXPECT_EQ(got.back().WParam, 7);
    EXPECT_EQ(got.back().LParam, 8);
    // Every call must have run on the application's thread, whichever thread posted.
    for (QThread* t : threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

TEST(MessageWindow, NothingIsDeliveredBeforeTheLoopRuns)
{
    int calls = 0;
    core::MessageWindow w([&](const core::Message&) { ++calls; });
    w.post(core::WM_USER + 1);
    EXPECT_EQ(calls, 0);
    pumpUntil([&] { return calls == 1; });
    EXPECT_EQ(calls, 1);
}

TEST(MessageWindow, MessagesQueuedForADestroyedWindowAreDropped)
{
    auto calls = std::make_shared<int>(0);
    {
        // The count is shared so the check below stays valid after this window and its callback
        // are gone.
        core::MessageWindow w([calls](const core::Message&) { ++*calls; });
        w.post(core::WM_USER + 1);
        w.post(core::WM_USER + 2);
    }
    int other = 0;
    core::MessageWindow later([&](const core::Message&) { ++other; });
    later.post(core::WM_USER);
    // The test takes the later window's delivery as proof the loop has run past the two dropped
    // messages, so a count of zero means they were discarded rather than still waiting.
    pumpUntil([&] { return other == 1; });
    EXPECT_EQ(other, 1);
    EXPECT_EQ(*calls, 0);
}

TEST(MessageWindow, AThrowingHandlerIsReportedAndLaterMessagesStillArrive)
{
    ui::MessageBoxDouble boxes;
    std::vector<intptr_t> got;
    core::MessageWindow w([&](const core::Message& m) {
        if (m.WParam == 1)
            throw std::runtime_error("frame lost");
        got.push_back(m.WParam);
    });
    w.post(core::WM_USER + 1, 1);
    w.post(core::WM_USER + 1, 2);
    pumpUntil([&] { return !got.empty(); });
    // The throw for WParam 1 is reported and swallowed, so the message with WParam 2 still
    // arrives.
    ASSERT_EQ(got, std::vector<intptr_t>{ 2 });
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("frame lost."));
}

TEST(MessageWindow, PostsByNumberReachTheWindowFromAnyThreadAndStopWhenItIsGone)
{
    std::vector<intptr_t> got;
    core::WindowHandle number = 0;
    {
        core::MessageWindow w([&](const core::Message& m) { got.push_back(m.WParam); });
        number = w.handle();
        ASSERT_NE(number, 0u);
        bool posted = false;
        std::thread poster([&] { posted = core::PostMessage(number, core::WM_USER + 100, 4); });
        poster.join();
        EXPECT_TRUE(posted);
        pumpUntil([&] { return got.size() == 1; });
        ASSERT_EQ(got, std::vector<intptr_t>({ 4 }));
    }
    // A later window never takes the number of one that is gone.
    core::MessageWindow later([&](const core::Message& m) { got.push_back(m.WParam); });
    EXPECT_NE(later.handle(), number);
    EXPECT_FALSE(core::PostMessage(number, core::WM_USER + 100, 1));
    EXPECT_FALSE(core::PostMessage(0, core::WM_USER + 100, 1));
    // A short pump gives any stray delivery a chance to show before the count is checked.
    pumpFor(20);
    EXPECT_EQ(got.size(), 1u);
}
