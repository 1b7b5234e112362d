/*
 * Exercises core::Timer on the test thread, with events driven by the pump helpers. It checks the
 * defaults, repeated firing through OnTimer, and that interval 0 stays silent while the timer
 * still reports enabled. It also checks that setInterval restarts the count, that disabling stops
 * ticks and re-enabling starts afresh, that a handler may delete its own timer, and that an
 * exception from the handler is shown in a message box while ticking goes on.
 */
#include "platform/core/Timer.h"
#include "platform/ui/MessageBox.h"

#include "support/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

TEST(Timer, StartsEnabledWithOneSecondLikeTheComponent)
{
    core::Timer t;
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 1000u);
}

TEST(Timer, FiresRepeatedlyWhileEnabled)
{
    core::Timer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.setInterval(10);
    pumpUntil([&] { return ticks >= 3; });
    EXPECT_GE(ticks, 3);
    t.setEnabled(false);
    // The count is taken after disabling, so any tick delivered during the following 60 ms shows
    // up as a difference.
    const int stopped = ticks;
    pumpFor(60);
    EXPECT_EQ(ticks, stopped);
}

TEST(Timer, IntervalZeroNeverFires)
{
    core::Timer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.setInterval(0);
    t.setEnabled(false);
    t.setEnabled(true);
    pumpFor(100);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(t.enabled());
}

TEST(Timer, ChangingTheIntervalRestartsTheCount)
{
    core::Timer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.setInterval(500);
    // Keep changing the interval far more often than it could elapse: it never completes.
    QElapsedTimer clock;
    clock.start();
    // Alternating 500 and 501 makes each call a real change; if the count were not restarted, 500
    // ms would pass within the 1200 ms loop and ticks would rise.
    for (int i = 0; clock.elapsed() < 1200; ++i) {
        t.setInterval(i % 2 ? 500 : 501);
        pumpFor(30);
    }
    EXPECT_EQ(ticks, 0);
    t.setEnabled(false);
    t.setEnabled(true);
    t.setInterval(20);
    pumpUntil([&] { return ticks > 0; });
    EXPECT_GE(ticks, 1);
}

TEST(Timer, DisabledTimerDoesNotFireAndReenablingStartsAnew)
{
    core::Timer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.setEnabled(false);
    t.setInterval(10);
    pumpFor(60);
    EXPECT_EQ(ticks, 0);
    t.setEnabled(true);
    pumpUntil([&] { return ticks > 0; });
    EXPECT_GT(ticks, 0);
}

TEST(Timer, HandlerMayDestroyItsOwnTimer)
{
    auto t = std::make_unique<core::Timer>();
    int ticks = 0;
    t->OnTimer = [&] {
        ++ticks;
        t.reset();
    };
    t->setInterval(5);
    pumpUntil([&] { return !t; });
    // Pumping on after the reset would show a second tick from the deleted timer as ticks == 2.
    pumpFor(30);
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, AThrowingHandlerIsReportedAndTheTimerGoesOn)
{
    ui::MessageBoxDouble boxes;
    core::Timer t;
    int ticks = 0;
    t.OnTimer = [&] {
        if (++ticks == 1)
            throw std::runtime_error("first tick failed");
    };
    t.setInterval(5);
    pumpUntil([&] { return ticks >= 2; });
    EXPECT_GE(ticks, 2);
    ASSERT_EQ(boxes.shown.size(), 1);
    // The expected text is the exception message with a full stop added.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("first tick failed."));
}
