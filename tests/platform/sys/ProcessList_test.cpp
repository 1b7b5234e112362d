/*
 * Tests finding and ending processes by executable name. Copies of /bin/sleep are started under
 * chosen names, and sys::UserProcesses must list one of them by its exact name.
 * sys::TerminateProcessesByName must end every process whose whole name matches without regard to
 * case, leave other processes running, and return false when nothing matched.
 */
#include "platform/sys/Process.h"
#include "platform/sys/ProcessList.h"
#include "support/ProcessGone.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(ProcessList, TerminatesEveryProcessOfThatNameIgnoringCase)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("Zz-Updater.Exe"));
    // The pid in this name makes it unique to this test process, so the second termination touches
    // only this copy.
    const QString otherExe = dir.filePath(QStringLiteral("zz-other-%1").arg(::getpid()));
    for (const QString& copy : { exe, otherExe }) {
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner);
    }

    const auto a = sys::RunProgram({ exe, { QStringLiteral("30") } });
    const auto b = sys::RunProgram({ exe, { QStringLiteral("30") } });
    const auto other = sys::RunProgram({ otherExe, { QStringLiteral("30") } });
    ASSERT_TRUE(a.started && b.started && other.started);
    ASSERT_GT(a.pid, 0);

    bool listed = false;
    for (const auto& p : sys::UserProcesses())
        listed |= p.pid == a.pid && p.exeName == QStringLiteral("Zz-Updater.Exe");
    EXPECT_TRUE(listed);
    EXPECT_TRUE(sys::ProcessMatchesName(a.pid, QStringLiteral("zz-updater.exe")));
    // The whole name must match; a prefix is not enough.
    EXPECT_FALSE(sys::ProcessMatchesName(a.pid, QStringLiteral("zz-updater")));

    EXPECT_TRUE(sys::TerminateProcessesByName(QStringLiteral("ZZ-UPDATER.EXE")));
    EXPECT_TRUE(waitUntilGone(a.pid));
    EXPECT_TRUE(waitUntilGone(b.pid));
    EXPECT_TRUE(sys::IsProcessAlive(other.pid));
    // No process of that name is left, so the second call finds nothing and returns false.
    EXPECT_FALSE(sys::TerminateProcessesByName(QStringLiteral("Zz-Updater.Exe")));

    ASSERT_TRUE(sys::TerminateProcessesByName(QFileInfo(otherExe).fileName()));
    EXPECT_TRUE(waitUntilGone(other.pid));
}

TEST(ProcessList, NoNameFindsNothing)
{
    EXPECT_FALSE(sys::TerminateProcessesByName(QString()));
    // An empty name matches nothing, and pid 0 never counts as alive.
    EXPECT_FALSE(sys::IsProcessAlive(0));
}
