/*
 * Tests opening things with the desktop's default handler. sys::ShellOpenArgument decides what may
 * be passed to xdg-open and normalises it, and sys::ShellOpen and sys::ShellOpenPage start the
 * opener with that one argument. Failures are reported once through the handler set by
 * sys::setOpenFailureHandler. sys::ProcessLauncherDouble collects each launch request in calls,
 * while sys::setShellOpener points launches at a script whose exit code decides the failure
 * message. The last test covers RunProgram's Watch mode, which reports a program's end through
 * onEnd from the event loop.
 */
#include "platform/sys/Process.h"
#include "platform/sys/ProcessList.h"
#include "platform/sys/ShellOpen.h"
#include "support/Pump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what the shell could not open, with the opener replaced by `program`, for its lifetime.
struct OpenFailures {
    // Installs the opener and the handler for this object's lifetime; the destructor resets both
    // to empty.
    explicit OpenFailures(const QString& program = {})
    {
        sys::setShellOpener(program);
        // The handler captures this, so it has to be removed before the object goes away, which
        // the destructor does.
        sys::setOpenFailureHandler([this](const QString& m) { messages << m; });
    }
    ~OpenFailures()
    {
        sys::setOpenFailureHandler({});
        sys::setShellOpener({});
    }
    QStringList messages;
};

// A stand-in for xdg-open: writes its pid and argument to `log`, then ends with `exitCode`.
QString FakeOpener(const QTemporaryDir& dir, const QString& log, int exitCode)
{
    const QString path = dir.filePath(QStringLiteral("opener-%1").arg(exitCode));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The script writes its pid ($$) and argument to log.tmp and then renames it. The log
    // therefore appears complete in one step, and the polling test never reads half a line.
    f.write("#!/bin/sh\necho $$ \"$1\" > \"" + log.toUtf8() + ".tmp\"\nmv \"" + log.toUtf8() + ".tmp\" \"" + log.toUtf8()
        + "\"\nexit " + QByteArray::number(exitCode) + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Gone from the process table: ended and reaped, not a zombie.
bool Reaped(int64_t pid)
{
    // A zombie still has a /proc entry, so the entry vanishing means its parent has collected the
    // exit status.
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

TEST(ShellOpen, AcceptsWebPagesMailAddressesFoldersAndFilesOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot 1.JPG"));
    QFile(file).open(QIODevice::WriteOnly);

    // Only http, https and mailto addresses and existing folders or files pass; anything else,
    // including an option-like text, a file URL and a missing file, yields an empty string. A
    // space in a URL becomes %20, and an upper-case scheme is lowercased.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        { QStringLiteral("https://example.org/search?q=a b"), QStringLiteral("https://example.org/search?q=a%20b") },
        { QStringLiteral("http://example.org/"), QStringLiteral("http://example.org/") },
        { QStringLiteral("HTTP://example.org/x"), QStringLiteral("http://example.org/x") },
        { QStringLiteral("mailto:teacher@example.org"), QStringLiteral("mailto:teacher@example.org") },
        { dir.path(), dir.path() },
        { file, file },
        { QStringLiteral("ftp://example.org/"), QString() },
        { QStringLiteral("javascript:alert(1)"), QString() },
        { QStringLiteral("file:///etc/passwd"), QString() },
        { QStringLiteral("smb://server/share"), QString() },
        { QStringLiteral("http://"), QString() },
        { QStringLiteral("--help"), QString() },
        { dir.filePath(QStringLiteral("missing.jpg")), QString() },
        { QString(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::ShellOpenArgument(c.in), c.out) << c.in.toStdString();
}

TEST(ShellOpen, StartsXdgOpenWithOneArgumentOrNothing)
{
    // Only the two accepted targets reach the launcher; the rejected one returns false without any
    // launch.
    sys::ProcessLauncherDouble launcher;
    EXPECT_TRUE(sys::ShellOpen(QStringLiteral("https://example.org/")));
    EXPECT_FALSE(sys::ShellOpen(QStringLiteral("ftp://example.org/")));
    EXPECT_TRUE(sys::ShellOpen(QDir::tempPath()));
    ASSERT_EQ(launcher.calls.size(), 2u);
    // The opener is given by bare name and receives the normalised target as its single argument,
    // so a target is never split into several.
    EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList{ QStringLiteral("https://example.org/") });
    EXPECT_EQ(launcher.calls[1].request.arguments, QStringList{ QDir::tempPath() });
}

TEST(ShellOpen, APageOpensOnlyAsAWebPageOrAMailAddress)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("run.sh"));
    QFile(program).open(QIODevice::WriteOnly);
    sys::ProcessLauncherDouble launcher;
    // ShellOpenPage refuses folders and files, even a local file in file URL form, although
    // ShellOpen accepts a plain existing path.
    const struct {
        QString page;
        bool opened;
    } cases[] = {
        { QStringLiteral("https://example.org/drive"), true },
        { QStringLiteral("http://example.org/"), true },
        { QStringLiteral("mailto:teacher@example.org"), true },
        { dir.path(), false },
        { program, false },
        { QStringLiteral("file://") + program, false },
        { QStringLiteral("ftp://example.org/"), false },
        { QString(), false },
    };
    for (const auto& c : cases) {
        launcher.calls.clear();
        EXPECT_EQ(sys::ShellOpenPage(c.page), c.opened) << c.page.toStdString();
        // A refused page must not start anything.
        EXPECT_EQ(launcher.calls.size(), c.opened ? 1u : 0u) << c.page.toStdString();
    }
}

TEST(ShellOpen, WhatCannotBeOpenedIsToldOnceWithTheReason)
{
    QTemporaryDir dir;
    const QString page = QStringLiteral("https://example.org/class");
    struct Case {
        const char* name;
        int exitCode; // of the fake opener; -1: no opener at all
        QString target;
        bool started;
        QString told; // part of the message; empty: nothing told
    };
    // Exit code 3 of the script is told as a missing browser or a missing file manager depending
    // on the target, 4 as a browser that failed, and 1 as a bare error number; empty or blank
    // targets and missing paths are refused before any start.
    const Case cases[] = {
        { "opened", 0, page, true, {} },
        { "empty address", 0, QString(), false, QStringLiteral("nothing to open") },
        { "blank address", 0, QStringLiteral("  "), false, QStringLiteral("nothing to open") },
        { "missing folder", 0, dir.filePath(QStringLiteral("gone")), false, QStringLiteral("no folder or file of that name exists") },
        { "no browser", 3, page, true, QStringLiteral("no web browser is set up") },
        { "no file manager", 3, dir.path(), true, QStringLiteral("no file manager is set up") },
        { "browser failed", 4, page, true, QStringLiteral("the web browser set up for it could not open it") },
        { "opener error", 1, page, true, QStringLiteral("ended with error 1") },
        { "no opener", -1, page, false, QStringLiteral("is not installed or cannot be started") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = dir.filePath(QStringLiteral("log-%1").arg(c.name));
        // A path that does not exist leaves the opener impossible to start.
        const QString opener = c.exitCode < 0 ? dir.filePath(QStringLiteral("no-such-opener")) : FakeOpener(dir, log, c.exitCode);
        // Made anew for each case, so each case starts with an empty message list and its own
        // opener.
        OpenFailures failures(opener);
        EXPECT_EQ(sys::ShellOpen(c.target), c.started);
        if (c.started) {
            // The opener ran with the target; its end is seen from the event loop.
            ASSERT_TRUE(pumpUntil([&] { return QFile::exists(log); }));
            const QList<QByteArray> ran = ReadAll(log).trimmed().split(' ');
            ASSERT_EQ(ran.size(), 2);
            EXPECT_EQ(QString::fromUtf8(ran[1]), sys::ShellOpenArgument(c.target));
            const int64_t pid = ran[0].toLongLong();
            // Waits until the opener is reaped, the point after which its outcome has been judged.
            ASSERT_TRUE(pumpUntil([&] { return Reaped(pid); }));
            // Reaped means judged: whatever is to be told has been told.
        }
        if (c.told.isEmpty()) {
            EXPECT_TRUE(failures.messages.isEmpty()) << failures.messages.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(failures.messages.size(), 1) << failures.messages.join('\n').toStdString();
        EXPECT_TRUE(failures.messages[0].contains(c.told, Qt::CaseInsensitive)) << failures.messages[0].toStdString();
        // A blank target has nothing to quote, so only a non-blank target must appear in the
        // message.
        if (!c.target.trimmed().isEmpty()) {
            EXPECT_TRUE(failures.messages[0].contains(c.target)) << failures.messages[0].toStdString();
        }
    }
}

TEST(ShellOpen, AWatchedProgramIsToldOnceHowItEndedOrThatItOutlivedTheWatch)
{
    QTemporaryDir dir;
    std::vector<sys::ProcessOutcome> ends;
    // onEnd is given the outcome once the program ends or the watch time runs out.
    sys::ProcessRequest quick { QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("exit 5") } };
    quick.onEnd = [&](const sys::ProcessOutcome& o) { ends.push_back(o); };
    // Watch returns straight after starting, so finished is still false and the end arrives later
    // through onEnd.
    const sys::ProcessOutcome started = sys::RunProgram(quick, sys::ProcessWait::Watch, 60000);
    ASSERT_TRUE(started.started);
    EXPECT_FALSE(started.finished);
    // pumpUntil drives the event loop through which onEnd is delivered.
    ASSERT_TRUE(pumpUntil([&] { return !ends.empty(); }));
    EXPECT_TRUE(ends[0].finished);
    EXPECT_EQ(ends[0].exitCode, 5);
    EXPECT_EQ(ends[0].pid, started.pid);

    // Still running when the watch ends: told so, and left running, never ended by us.
    ends.clear();
    const QString go = dir.filePath(QStringLiteral("go"));
    // The script loops until the go file exists; $0 holds the go path.
    sys::ProcessRequest slow { QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.05; done"), go } };
    slow.onEnd = [&](const sys::ProcessOutcome& o) { ends.push_back(o); };
    // A zero limit ends the watch at once while the program keeps running.
    const sys::ProcessOutcome running = sys::RunProgram(slow, sys::ProcessWait::Watch, 0);
    ASSERT_TRUE(running.started);
    ASSERT_TRUE(pumpUntil([&] { return !ends.empty(); }));
    EXPECT_TRUE(ends[0].timedOut);
    EXPECT_FALSE(ends[0].finished);
    EXPECT_TRUE(sys::IsProcessAlive(running.pid));
    // Once it ends, it is reaped without anyone waiting.
    QFile(go).open(QIODevice::WriteOnly);
    EXPECT_TRUE(pumpUntil([&] { return Reaped(running.pid); }));
    // The program's later end triggers no second onEnd, so only the time-out report stays.
    EXPECT_EQ(ends.size(), 1u);
}
