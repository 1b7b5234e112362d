/*
 * Tests the process helpers. The first test checks the program-folder global between
 * Initialization and Finalization. Others check that SetJpegDpi stamps dots per inch into a JPEG's
 * JFIF header, both in a file and in memory. The rest cover RunProcess, RunProcessAndWait,
 * ShellExecuteAndWait and ShellOpen starting programs. Files live in QTemporaryDir folders, so
 * each test's files are removed when it ends. A shell script from makeScript records its working
 * folder and each argument it got, so argument passing can be compared byte for byte. Tests that
 * must not really open documents or links install sys::ProcessLauncherDouble and then check its
 * recorded calls.
 */
#include "common/unitProcess.h"
#include "platform/sys/ProcessList.h"
#include "platform/core/Guard.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An empty array stands for a file that cannot be opened, so a missing file reads the same as
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on with
    // the file unwritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small program that writes its folder and arguments, one a line, into `out`.
QString makeScript(const QTemporaryDir& dir, const QString& out, int exitCode = 0)
{
    const QString path = dir.filePath(QStringLiteral("probe.sh"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // pwd is written first with '>', replacing any earlier output. Each argument is quoted as "$a"
    // and printed with printf '%s\n' on its own line, so spaces, quotes and $(...) in an argument
    // appear as plain text.
    f.write("#!/bin/sh\npwd > \"" + out.toUtf8() + "\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + out.toUtf8()
        + "\"; done\nexit " + QByteArray::number(exitCode) + "\n");
    f.close();
    // Owner execute permission lets the script be started directly through its #! line.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}

TEST(unitProcess, AppPathIsTheProgramFolderFromInitialisationToFinalisation)
{
    unitProcess::Initialization();
    EXPECT_EQ(AppPath, sys::AppPath());
    EXPECT_TRUE(AppPath.endsWith(QLatin1Char('/')));
    unitProcess::Finalization();
    // Finalization must leave AppPath cleared.
    EXPECT_TRUE(AppPath.isEmpty());
}

TEST(unitProcess, SetJpegDpiStampsAJpegWrittenByTheImageEncoder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("still.JPG"));
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(file, "JPG"));
    const QByteArray before = readAll(file);
    // Bytes 6 to 10 of a JFIF file hold the identifier and its zero. The stamp checks below need
    // the encoder to have written that header.
    ASSERT_EQ(before.mid(6, 5), QByteArray("JFIF\0", 5));

    SetJpegDpi(file, 300, 300);
    const QByteArray after = readAll(file);
    ASSERT_EQ(after.size(), before.size());
    // Bytes 13 to 17 are the density unit and two 16-bit densities, high byte first. Unit 1 means
    // dots per inch, and 300 is 0x012C, so each density reads 01 2C.
    EXPECT_EQ(after.mid(13, 5), QByteArray("\x01\x01\x2C\x01\x2C", 5));
    // Every byte outside those five must be unchanged, and the picture must still decode at its
    // old size.
    EXPECT_EQ(after.left(13), before.left(13));
    EXPECT_EQ(after.mid(18), before.mid(18));
    EXPECT_EQ(QImage(file).size(), img.size());

    // 0x1234 splits into 12 34 and 72 into 00 48, so the two densities are written separately,
    // high byte first.
    SetJpegDpi(file, 0x1234, 72);
    EXPECT_EQ(readAll(file).mid(13, 5), QByteArray("\x01\x12\x34\x00\x48", 5));
}

TEST(unitProcess, SetJpegDpiLeavesFilesWithoutAUsableHeaderUnchanged)
{
    QTemporaryDir dir;
    QByteArray late(60, 'x');
    late.replace(52, 4, "JFIF"); // beyond the first 50 bytes
    // Each case must come back byte for byte: an empty file, an Exif header in place of JFIF, and
    // the two cases marked below.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif\0\0", 12),
        late,
        QByteArray("\xFF\xD8\xFF\xE0\x00\x10" "JFIF\0\x01", 12), // header cut short
    };
    for (const QByteArray& bytes : cases) {
        // The same file name is rewritten each round, so every case starts from its own bytes.
        const QString file = dir.filePath(QStringLiteral("pic.jpg"));
        writeAll(file, bytes);
        SetJpegDpi(file, 300, 300);
        EXPECT_EQ(readAll(file), bytes);
    }
}

TEST(unitProcess, SetJpegDpiOnBytesMatchesTheFileStamp)
{
    QTemporaryDir dir;
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString file = dir.filePath(QStringLiteral("still.JPG"));
    ASSERT_TRUE(img.save(file, "JPG"));
    QByteArray bytes = readAll(file);
    // The in-memory overload returns whether it stamped anything. Its buffer must end up equal to
    // what the file overload writes.
    EXPECT_TRUE(SetJpegDpi(bytes, 300, 300));
    SetJpegDpi(file, 300, 300);
    EXPECT_EQ(bytes, readAll(file));
    // Bytes without a usable header stay as they are.
    for (QByteArray other : { QByteArray("\xFF\xD8\xFF\xE1\x00\x10" "Exif\0\0", 12), QByteArray("\xFF\xD8\xFF\xE0\x00\x10" "JFIF\0\x01", 12) }) {
        const QByteArray before = other;
        // A false result must come with the buffer left as it was.
        EXPECT_FALSE(SetJpegDpi(other, 300, 300));
        EXPECT_EQ(other, before);
    }
}

TEST(unitProcess, SetJpegDpiOnAFileThatCannotBeWrittenRaises)
{
    QTemporaryDir dir;
    // A missing file raises core::Error instead of being created.
    EXPECT_THROW(SetJpegDpi(dir.filePath(QStringLiteral("missing.jpg")), 300, 300), core::Error);
    const QString ro = dir.filePath(QStringLiteral("ro.jpg"));
    writeAll(ro, QByteArray("\xFF\xD8\xFF\xE0\x00\x10" "JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20));
    QFile::setPermissions(ro, QFile::ReadOwner);
    // If the read-only file still opens for writing, as it does for a superuser, the permission
    // case cannot be tested and is skipped.
    if (QFile(ro).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_THROW(SetJpegDpi(ro, 300, 300), core::Error);
}

TEST(unitProcess, RunProcessPassesTheArgumentVectorAndWorkFolder)
{
    QTemporaryDir dir, work;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString script = makeScript(dir, out, 4);
    // A backslash, a space, quotes and $(id) must reach the program unchanged. The first output
    // line must be the canonical form of the work folder, as pwd prints it.
    const TProcessResult r = RunProcess({ script, QStringLiteral("C:\\pic 1.jpg"), QStringLiteral("\"48\""), QStringLiteral("$(id)") },
        true, true, work.path());
    // The result converts to true even though the script exits with 4. A non-zero exit is reported
    // through ExitCode, not as a failed run.
    EXPECT_TRUE(r);
    EXPECT_TRUE(r.Finished);
    EXPECT_EQ(r.ExitCode, 4);
    EXPECT_EQ(readAll(out), (QDir(work.path()).canonicalPath() + QStringLiteral("\nC:\\pic 1.jpg\n\"48\"\n$(id)\n")).toUtf8());
}

TEST(unitProcess, RunProcessWithAMissingProgramFailsWithoutWaiting)
{
    // A program that does not exist makes both calls return false. An empty argument vector is
    // refused as well.
    EXPECT_FALSE(RunProcess({ QStringLiteral("/nonexistent/Reader.exe"), QStringLiteral("x") }, true, true));
    EXPECT_FALSE(RunProcessAndWait({ QStringLiteral("/nonexistent/Reader.exe") }, true));
    EXPECT_FALSE(RunProcess({}, true, false));
}

TEST(unitProcess, RunProcessAndWaitReportsATimeOutAndKeepsTheLoopAlive)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // A 300 ms limit on a 10 s sleep forces the time-out. The 10 ms timer ticking more than three
    // times shows that events were handled while RunProcessAndWait waited.
    const TProcessResult r = RunProcessAndWait({ QStringLiteral("/bin/sleep"), QStringLiteral("10") }, true, {}, 300);
    EXPECT_TRUE(r.Created);
    EXPECT_TRUE(r.TimedOut);
    EXPECT_FALSE(r.Finished);
    EXPECT_GT(ticks, 3);
    // RunProcess with its blocking flag also times out, here after 200 ms.
    const TProcessResult blocked = RunProcess({ QStringLiteral("/bin/sleep"), QStringLiteral("10") }, true, true, {}, 200);
    EXPECT_TRUE(blocked.TimedOut);
    // After either time-out the result must have Stopped set and Killed clear, and its pid must no
    // longer be alive.
    for (const TProcessResult& ended : { r, blocked }) {
        EXPECT_TRUE(ended.Stopped);
        EXPECT_FALSE(ended.Killed);
        EXPECT_FALSE(sys::IsProcessAlive(ended.Pid));
    }
}

TEST(unitProcess, ShellExecuteAndWaitRunsProgramsAndHandsDocumentsToTheShell)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString script = makeScript(dir, out);
    // A program path is run directly with its arguments, so "a b" arrives as one argument.
    const TProcessResult r = ShellExecuteAndWait(script, { QStringLiteral("a b") });
    EXPECT_TRUE(r.Finished);
    EXPECT_TRUE(readAll(out).endsWith("\na b\n"));

    sys::ProcessLauncherDouble launcher;
    // From here on the double takes launches, so no real application opens. A document that is not
    // a program goes to xdg-open and is only watched, giving Created but not Finished.
    const TProcessResult doc = ShellExecuteAndWait(out, {});
    EXPECT_TRUE(doc.Created);
    EXPECT_FALSE(doc.Finished);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.calls[0].wait, sys::ProcessWait::Watch);
    // A missing program is refused before any launch, so the call count stays at one.
    EXPECT_FALSE(ShellExecuteAndWait(QStringLiteral("/nonexistent/ar.exe"), {}).Created);
    EXPECT_EQ(launcher.calls.size(), 1u);
}

TEST(unitProcess, ShellOpenRefusesOtherSchemes)
{
    sys::ProcessLauncherDouble launcher;
    // Only the mailto link reaches the launcher, as the single argument of one call. The other
    // schemes are refused without a launch.
    EXPECT_TRUE(ShellOpen(QStringLiteral("mailto:class@example.org")));
    EXPECT_FALSE(ShellOpen(QStringLiteral("ms-settings:privacy")));
    EXPECT_FALSE(ShellOpen(QStringLiteral("file:///etc/passwd")));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList{ QStringLiteral("mailto:class@example.org") });
}
