/*
 * Tests sys::RunProgram in its wait modes. None returns at once, Block waits without handling
 * events, and PumpMessages waits while the Qt event loop keeps running. The ProcessOutcome flags
 * tell whether the program started, finished with an exit code, timed out, was stopped, was killed
 * after ignoring SIGTERM, or was cancelled because core::Application::terminate was called. Two
 * tests work together across processes: one starts this test binary filtered to the other, which
 * starts a child and is then killed.
 */
#include "platform/core/Application.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProcessList.h"
#include "support/ProcessGone.h"

#include <csignal>
#include <sys/types.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Process, WaitsForTheExitCode)
{
    for (const auto wait : { sys::ProcessWait::Block, sys::ProcessWait::PumpMessages }) {
        // The 10 s limit is only a safety net, since exit 3 arrives at once.
        const auto out = sys::RunProgram({ QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("exit 3") } }, wait, 10000);
        EXPECT_TRUE(out.started);
        EXPECT_TRUE(out.finished);
        EXPECT_FALSE(out.timedOut);
        EXPECT_EQ(out.exitCode, 3);
    }
}

TEST(Process, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    // Shell syntax in an argument stays text: the program sees exactly one argument.
    const QString tricky = QStringLiteral("a b; exit 7 \"$HOME\" `id` |");
    // The script passes only if it gets exactly one positional argument and $0 followed by x
    // equals $1 followed by x. That holds only if tricky arrived as one unchanged argument;
    // otherwise the test exits non-zero.
    const auto out = sys::RunProgram({ QStringLiteral("/bin/sh"),
                                         { QStringLiteral("-c"), QStringLiteral("[ \"$#\" = 1 ] && [ \"$1x\" = \"$0\" ]"), tricky + QStringLiteral("x"), tricky } },
        sys::ProcessWait::Block, 10000);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.exitCode, 0);
}

TEST(Process, AMissingProgramIsNotStartedAndNothingWaits)
{
    for (const auto wait : { sys::ProcessWait::None, sys::ProcessWait::Block, sys::ProcessWait::PumpMessages }) {
        QElapsedTimer t;
        t.start();
        // A 60 s limit would show as a long wait if a program that never started were still waited
        // for, so the elapsed time must stay under 5 s.
        const auto out = sys::RunProgram({ QStringLiteral("/nonexistent/reader"), {} }, wait, 60000);
        EXPECT_FALSE(out.started);
        EXPECT_FALSE(out.finished);
        EXPECT_LT(t.elapsed(), 5000);
    }
    // A request with no program does not start either.
    EXPECT_FALSE(sys::RunProgram({}, sys::ProcessWait::Block, 100).started);
}

TEST(Process, AProgramThatOutlivesItsTimeOutIsEndedAndReported)
{
    for (const auto wait : { sys::ProcessWait::Block, sys::ProcessWait::PumpMessages }) {
        QElapsedTimer t;
        t.start();
        // A 200 ms limit on a 30 s sleep forces the time-out path.
        const auto out = sys::RunProgram({ QStringLiteral("/bin/sleep"), { QStringLiteral("30") } }, wait, 200);
        EXPECT_TRUE(out.started);
        EXPECT_FALSE(out.finished);
        EXPECT_TRUE(out.timedOut);
        EXPECT_TRUE(out.stopped);
        EXPECT_FALSE(out.killed); // sleep ends on SIGTERM, within the grace
        // The whole run, including any grace after SIGTERM, must stay well under 3 s.
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_FALSE(sys::IsProcessAlive(out.pid));
    }
}

TEST(Process, AProgramDeafToSigtermIsKilledWithWhatItStarted)
{
    QTemporaryDir dir;
    const QString helperPid = dir.filePath(QStringLiteral("helper.pid"));
    // The program ignores SIGTERM and so does the helper it starts (ignored signals are inherited).
    const QString script = QStringLiteral("trap '' TERM; sleep 30 & echo $! > \"$1\"; wait");
    // sh runs the script with $0 set to sh and $1 set to the pid file; the helper's pid goes there
    // so the test can check the end reached the helper too.
    const auto out = sys::RunProgram({ QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script, QStringLiteral("sh"), helperPid } },
        sys::ProcessWait::PumpMessages, 300);
    EXPECT_TRUE(out.timedOut);
    EXPECT_TRUE(out.stopped);
    // killed is set because the program ignored SIGTERM.
    EXPECT_TRUE(out.killed);
    EXPECT_FALSE(sys::IsProcessAlive(out.pid));

    QFile f(helperPid);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const int64_t helper = f.readAll().trimmed().toLongLong();
    ASSERT_GT(helper, 0);
    // The helper ignores SIGTERM as well, so it ends only if the kill also reached what the
    // program started.
    EXPECT_TRUE(waitUntilGone(helper));
}

TEST(Process, PumpingWaitLetsTheApplicationHandleMessages)
{
    int fired = 0;
    // Fires after 10 ms, well within the 0.3 s sleep, so it can only run if the wait pumps events.
    QTimer::singleShot(10, [&] { ++fired; });
    const auto out = sys::RunProgram({ QStringLiteral("/bin/sleep"), { QStringLiteral("0.3") } }, sys::ProcessWait::PumpMessages, 10000);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(fired, 1);
}

TEST(Process, BlockingWaitDoesNotHandleMessages)
{
    int fired = 0;
    // Queued before the blocking wait, it must stay pending until events are processed explicitly
    // afterwards.
    QTimer::singleShot(0, [&] { ++fired; });
    const auto out = sys::RunProgram({ QStringLiteral("/bin/sleep"), { QStringLiteral("0.1") } }, sys::ProcessWait::Block, 10000);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(fired, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

TEST(Process, AProgramWaitedForWhenTheApplicationEndsIsEndedWithIt)
{
    QTimer::singleShot(100, [] { core::Application::terminate(); });
    // -1 sets no time limit, so only the application's end can stop this wait.
    const auto out = sys::RunProgram({ QStringLiteral("/bin/sleep"), { QStringLiteral("30") } }, sys::ProcessWait::PumpMessages, -1);
    EXPECT_TRUE(out.cancelled);
    EXPECT_TRUE(out.stopped);
    EXPECT_FALSE(out.timedOut);
    EXPECT_FALSE(out.finished);
    EXPECT_FALSE(sys::IsProcessAlive(out.pid));
    // Work done once the end has begun (writing settings, say) still waits for its programs.
    const auto after = sys::RunProgram({ QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("sleep 0.2; exit 4") } },
        sys::ProcessWait::PumpMessages, 10000);
    // Cleared only after the second run, which must still run to completion while the end is under
    // way, and before the checks, so later tests start without the terminated state.
    core::Application::resetTerminated();
    EXPECT_TRUE(after.finished);
    EXPECT_EQ(after.exitCode, 4);
}

// Run by the next test in a process of its own, which that test then kills.
TEST(Process, ParentThatDiesWhileWaiting)
{
    // Set only when the next test starts this binary as a child; in a normal run this test is
    // skipped.
    const QString pidFile = qEnvironmentVariable("PROCESS_TEST_CHILD_PID_FILE");
    if (pidFile.isEmpty())
        GTEST_SKIP() << "only run as the parent of the next test";
    // exec makes sleep keep the shell's pid, so the pid written is that of the waited program
    // itself.
    sys::RunProgram({ QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("echo $$ > \"$1\"; exec sleep 30"), QStringLiteral("sh"), pidFile } },
        sys::ProcessWait::Block, -1);
}

TEST(Process, AWaitedProgramDoesNotOutliveAKilledParent)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
    QProcess parent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PROCESS_TEST_CHILD_PID_FILE"), pidFile);
    parent.setProcessEnvironment(env);
    // Runs this same binary, filtered to the test above, as the parent that will be killed.
    parent.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=Process.ParentThatDiesWhileWaiting") });
    ASSERT_TRUE(parent.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    int64_t child = 0;
    // Polls for up to 10 s until the child has written its pid.
    while (child <= 0 && t.elapsed() < 10000) {
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly))
            child = f.readAll().trimmed().toLongLong();
        if (child <= 0)
            QThread::msleep(10);
    }
    ASSERT_GT(child, 0);
    // A crash gives the program no chance to end what it waits for.
    ::kill(pid_t(parent.processId()), SIGKILL);
    parent.waitForFinished(5000);
    EXPECT_TRUE(waitUntilGone(child)) << "the reader of a crashed program must not work on for nobody";
    // Ends a survivor, so a failing run does not leave sleep running for 30 s.
    if (sys::IsProcessAlive(child))
        ::kill(pid_t(child), SIGKILL);
}

TEST(Process, ExecutableFileTest)
{
    EXPECT_TRUE(sys::IsExecutableFile(QStringLiteral("/bin/sh")));
    EXPECT_FALSE(sys::IsExecutableFile(QStringLiteral("/etc/passwd")));
    // A folder carries execute permission but is not an executable file.
    EXPECT_FALSE(sys::IsExecutableFile(QStringLiteral("/bin")));
    EXPECT_FALSE(sys::IsExecutableFile(QStringLiteral("/nonexistent")));
}
