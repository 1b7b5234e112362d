#include "platform/core/Application.h"
#include "platform/core/TerminationSignals.h"
#include "support/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

// Runs first: the signals are watched once per process.
TEST(TerminationSignals, ASigtermBeforeTheLoopIsWatchedEndsItOnceItIs)
{
    core::Application::resetTerminated();
    core::catchTerminationSignals();
    ASSERT_EQ(::raise(SIGTERM), 0); // a log-out while the program still connects to the display
    EXPECT_FALSE(core::Application::terminated());
    core::terminateOnSignals();
    EXPECT_TRUE(pumpUntil([] { return core::Application::terminated(); }));
    EXPECT_TRUE(core::terminatedBySignal());
    core::Application::resetTerminated();
}

TEST(TerminationSignals, SigtermEndsTheLoopInsteadOfKillingTheProgram)
{
    core::Application::resetTerminated();
    core::terminateOnSignals();
    ASSERT_EQ(::raise(SIGTERM), 0); // without the handler this test program would die here
    QElapsedTimer t;
    t.start();
    while (!core::Application::terminated() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(core::Application::terminated());
    core::Application::resetTerminated();
}
