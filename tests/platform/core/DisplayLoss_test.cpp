#include "platform/core/DisplayLoss.h"
#include "platform/core/TerminationSignals.h"
#include "support/Pump.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <gtest/gtest.h>

// Each case ends its process, as a lost display does: it runs in a process of its own.
class DisplayLoss : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

namespace {

constexpr const char* kLoss = "The X11 connection broke (error 1). Did the X11 server die?";

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}

TEST_F(DisplayLoss, TheHandlerRunsInsteadOfQtsExitAndTheProcessEndsWithOne)
{
    EXPECT_EXIT(
        {
            core::whenDisplayLost([] {
                if (!onGuiThread())
                    std::_Exit(3);
                std::fputs("shut down without a display\n", stderr);
            });
            qWarning("%s", kLoss);
            std::_Exit(2); // Qt's own exit(1) would follow here
        },
        ::testing::ExitedWithCode(1), "shut down without a display");
}

TEST_F(DisplayLoss, AfterATerminationSignalTheEndIsANormalOne)
{
    EXPECT_EXIT(
        {
            core::catchTerminationSignals();
            ::raise(SIGTERM);
            core::whenDisplayLost([] { std::fputs("shut down without a display\n", stderr); });
            qWarning("%s", kLoss);
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "shut down without a display");
}

TEST_F(DisplayLoss, AHandlerThatMeetsTheLossAgainGoesOnWithWhatIsLeft)
{
    EXPECT_EXIT(
        {
            static int steps = 0;
            core::whenDisplayLost([] {
                if (steps == 0) {
                    ++steps;
                    // Something the first step calls notices the loss anew, and Qt ends the process.
                    qWarning("%s", kLoss);
                    std::exit(4);
                }
                std::fputs("second step\n", stderr);
            });
            qWarning("%s", kLoss);
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(1), "second step");
}

TEST_F(DisplayLoss, ALossNoticedOnAnotherThreadIsHandledOnTheGuiThreadAndThatThreadNeverReturnsIntoExit)
{
    EXPECT_EXIT(
        {
            core::whenDisplayLost([] {
                if (!onGuiThread())
                    std::_Exit(3);
                std::fputs("handled on the GUI thread\n", stderr);
            });
            std::atomic<bool> returned { false };
            std::thread other([&] {
                qWarning("%s", kLoss);
                returned = true; // Qt's exit(1) would follow here, under the GUI thread
            });
            other.detach();
            // The GUI thread goes on with its loop meanwhile, as it would.
            pumpUntil([&] { return returned.load(); });
            std::_Exit(returned ? 5 : 6);
        },
        ::testing::ExitedWithCode(1), "handled on the GUI thread");
}
