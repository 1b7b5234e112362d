#include "platform/core/Application.h"
#include "platform/core/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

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
