#include "platform/core/Application.h"
#include "platform/core/TerminationSignals.h"
#include "support/Pump.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

// The signals are watched once per process: a case that needs them not yet watched runs in a
// process of its own, whatever ran before it here.
class TerminationSignalsFresh : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TerminationSignalsFresh, ASigtermBeforeTheLoopIsWatchedEndsItOnceItIs)
{
    EXPECT_EXIT(
        {
            core::catchTerminationSignals();
            if (::raise(SIGTERM) != 0) // a log-out while the program still connects to the display
                std::_Exit(2);
            if (core::Application::terminated())
                std::_Exit(3);
            core::terminateOnSignals();
            if (!pumpUntil([] { return core::Application::terminated(); }))
                std::_Exit(4);
            std::_Exit(core::terminatedBySignal() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TerminationSignals, SigtermEndsTheLoopInsteadOfKillingTheProgram)
{
    core::Application::resetTerminated();
    core::terminateOnSignals();
    ASSERT_EQ(::raise(SIGTERM), 0); // without the handler this test program would die here
    EXPECT_TRUE(pumpUntil([] { return core::Application::terminated(); }));
    EXPECT_TRUE(core::terminatedBySignal());
    core::Application::resetTerminated();
}
