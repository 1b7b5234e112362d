// test-lock: updater
// (the updater is ended by its name for the whole user, so these tests take turns)
// test-needs: vornview fake_wmclose
// The real program on a real X display: its one taskbar entry, nothing of it on the screen,
// the updater started once and ended, and the exit code and shut-down order for each way out.
#include "support/FakeUpdater.h"
#include "tests/app/ProgramSteps.h"
#include "support/Pump.h"
#include "support/WindowManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <optional>
#include <gtest/gtest.h>

namespace {

QString tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& args)
{
    return tool(QStringLiteral("xdotool"), args);
}

QRect geometryOf(const QString& window)
{
    // --shell prints WINDOW=, X=, Y=, WIDTH=, HEIGHT=, SCREEN= lines.
    QRect r;
    for (const QString& line : xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window }).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("X"))
            r.moveLeft(value.toInt());
        else if (key == QLatin1String("Y"))
            r.moveTop(value.toInt());
        else if (key == QLatin1String("WIDTH"))
            r.setWidth(value.toInt());
        else if (key == QLatin1String("HEIGHT"))
            r.setHeight(value.toInt());
    }
    return r;
}

QRect screenGeometry()
{
    const QStringList wh = xdotool({ QStringLiteral("getdisplaygeometry") }).split(QLatin1Char(' '));
    return wh.size() == 2 ? QRect(0, 0, wh[0].toInt(), wh[1].toInt()) : QRect();
}

// A copy of the program in its own folder, with the fake updater beside it.
class ProgramRun {
public:
    // The user folder is a fresh one unless given.
    explicit ProgramRun(const QString& userFolder = {})
    {
        const QString built = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/vornview");
        program = folder.file(QStringLiteral("vornview"));
        QFile::copy(built, program);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("VORNVIEW_HOME"), userFolder.isEmpty() ? home.path() : userFolder);
        env.insert(QStringLiteral("VORNVIEW_BUILTIN_CAMERA_ONLY"), QStringLiteral("1"));
        env.insert(QStringLiteral("VORNVIEW_PROGRAM_TRACE"), home.filePath(QStringLiteral("trace.txt")));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, {});
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The program's mapped windows by title, once the carrier, the toolbar and the video window are there.
    QMap<QString, QString> windows()
    {
        QMap<QString, QString> byTitle;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kEventBudgetMs) {
            byTitle.clear();
            const QStringList ids = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                QString::number(process.processId()) })
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& id : ids)
                byTitle.insert(xdotool({ QStringLiteral("getwindowname"), id }), id);
            if (byTitle.size() >= 3)
                break;
            QThread::msleep(100);
        }
        return byTitle;
    }

    bool ended(int& code)
    {
        if (!process.waitForFinished(15000))
            return false;
        code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return true;
    }

    QStringList trace() const
    {
        QFile f(home.filePath(QStringLiteral("trace.txt")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    FakeUpdaterFolder folder;
    QTemporaryDir home;
    QString program;
    QProcessEnvironment env;
    QProcess process;
};

// Window type and state as a taskbar reads them.
bool inTaskbar(const QString& window)
{
    const QString props = tool(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_STATE") });
    return props.contains(QLatin1String("= _NET_WM_WINDOW_TYPE_NORMAL")) && !props.contains(QLatin1String("SKIP_TASKBAR"));
}

void checkStartedProgram(ProgramRun& run, QMap<QString, QString>& windows)
{
    ASSERT_TRUE(run.process.waitForStarted(10000));
    windows = run.windows();
    ASSERT_TRUE(windows.contains(QStringLiteral("VornView_AF v2.51"))) << windows.keys().join(QLatin1Char(',')).toStdString();

    // The carrier's taskbar entry, and the live video window's own.
    QStringList entries;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        if (inTaskbar(it.value()))
            entries << it.key();
    EXPECT_EQ(entries, (QStringList { QStringLiteral("VornView_AF v2.51"), QStringLiteral("VornView_AF(Video)") }));

    // Mapped, yet nothing of it on the screen.
    const QRect screen = screenGeometry();
    ASSERT_FALSE(screen.isEmpty());
    const QRect carrier = geometryOf(windows.value(QStringLiteral("VornView_AF v2.51")));
    EXPECT_FALSE(carrier.intersects(screen)) << carrier.y() << " " << screen.height();

    QElapsedTimer t;
    t.start();
    while (run.folder.log().isEmpty() && t.elapsed() < kEventBudgetMs)
        QThread::msleep(50);
    ASSERT_EQ(run.folder.log().size(), 1);
    EXPECT_TRUE(run.folder.log()[0].startsWith(QStringLiteral("start ")));
}

// Camera values in a "video.ini" that every start must keep.
bool writeCameraValues(const QString& videoIni)
{
    QFile f(videoIni);
    return f.open(QIODevice::WriteOnly) && f.write("[VideoProperty]\nBRIGHTNESS=-30\nCONSTRAST=50\n") > 0;
}

void checkEndedProgram(ProgramRun& run)
{
    int code = -1;
    ASSERT_TRUE(run.ended(code));
    EXPECT_EQ(code, 0);
    // None of these ways goes through the close button, so the live video runs to the loop's end.
    EXPECT_EQ(run.trace(), expectedRun(true, true));
    QElapsedTimer t;
    t.start();
    while (run.folder.log().size() < 2 && t.elapsed() < kEventBudgetMs)
        QThread::msleep(50);
    ASSERT_EQ(run.folder.log().size(), 2);
    EXPECT_TRUE(run.folder.log()[1].startsWith(QStringLiteral("terminated ")));
}

}

TEST(ProgramOnX, AltF4OverAnyWindowEndsTheProgram)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    ProgramRun run;
    QMap<QString, QString> windows;
    checkStartedProgram(run, windows);
    if (HasFatalFailure())
        return;
    // Keyboard focus follows the pointer without a window manager: put it over the toolbar.
    const QString toolbar = windows.value(QStringLiteral("VornView"));
    ASSERT_FALSE(toolbar.isEmpty());
    const QRect r = geometryOf(toolbar);
    xdotool({ QStringLiteral("mousemove"), QString::number(r.center().x()), QString::number(r.center().y()) });
    xdotool({ QStringLiteral("key"), QStringLiteral("alt+F4") });
    checkEndedProgram(run);
}

namespace {

// Asks the window of that title to close as a window manager does (its close button, Alt+F4 over
// it, a pager) and sees the program end.
void endByClosing(const QString& title)
{
    const QString wmclose = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/wmclose/wmclose");
    ASSERT_TRUE(QFile::exists(wmclose));
    ProgramRun run;
    QMap<QString, QString> windows;
    checkStartedProgram(run, windows);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(windows.contains(title));
    EXPECT_EQ(tool(wmclose, { windows.value(title) }), QString());
    checkEndedProgram(run);
}

}

TEST(ProgramOnX, ClosingTheTaskbarEntryEndsTheProgram)
{
    endByClosing(QStringLiteral("VornView_AF v2.51"));
}

TEST(ProgramOnX, ClosingTheToolbarEndsTheProgram)
{
    endByClosing(QStringLiteral("VornView"));
}

TEST(ProgramOnX, ClosingTheVideoWindowEndsTheProgram)
{
    // The video window's close button is greyed; what comes anyway is Alt+F4 under a window manager.
    endByClosing(QStringLiteral("VornView_AF(Video)"));
}

TEST(ProgramOnX, TheCameraValuesCarryOverFromOneStartToTheNext)
{
    QTemporaryDir user;
    const QString videoIni = user.filePath(QStringLiteral("video.ini"));
    ASSERT_TRUE(writeCameraValues(videoIni));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ProgramRun run(user.path());
        ASSERT_TRUE(run.process.waitForStarted(10000));
        ASSERT_GE(run.windows().size(), 3);
        // Ended by the session: the normal shut-down, which stores what the camera holds.
        run.process.terminate();
        int code = -1;
        ASSERT_TRUE(run.ended(code));
        EXPECT_EQ(code, 0);
        QFile f(videoIni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("BRIGHTNESS=-30"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CONSTRAST=50"))) << text.toStdString();
    }
}

namespace {

// Whether the process has a handler for SIGTERM (its SigCgt mask in /proc).
bool catchesSigterm(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Keeps every other client of the display waiting while it lives: a program that starts meanwhile
// stays inside its connection to the display.
class DisplayHeld {
public:
    DisplayHeld()
    {
        xcb_grab_server(connection());
        xcb_flush(connection());
    }
    ~DisplayHeld()
    {
        xcb_ungrab_server(connection());
        xcb_flush(connection());
    }
    DisplayHeld(const DisplayHeld&) = delete;
    DisplayHeld& operator=(const DisplayHeld&) = delete;
};

}

TEST(ProgramOnX, ALogOutWhileTheProgramStillStartsEndsItCleanly)
{
    QTemporaryDir user;
    const QString videoIni = user.filePath(QStringLiteral("video.ini"));
    ASSERT_TRUE(writeCameraValues(videoIni));
    std::optional<ProgramRun> run;
    {
        DisplayHeld held;
        run.emplace(user.path());
        ASSERT_TRUE(run->process.waitForStarted(10000));
        // The program can hear it before its display connection, which cannot be made now.
        QElapsedTimer t;
        t.start();
        while (!catchesSigterm(run->process.processId()) && run->process.state() == QProcess::Running && t.elapsed() < kEventBudgetMs)
            QThread::usleep(200);
        ASSERT_TRUE(catchesSigterm(run->process.processId()));
        run->process.terminate();
    }
    int code = -1;
    ASSERT_TRUE(run->ended(code));
    EXPECT_EQ(code, 0);
    // The whole start-up ran, then the normal shut-down; the settings were written anew.
    EXPECT_EQ(run->trace(), expectedRun(true, true));
    QFile f(videoIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("CONSTRAST=50"))) << text.toStdString();
    EXPECT_TRUE(QFile::exists(user.filePath(QStringLiteral("config.ini"))));
}

TEST(ProgramOnX, ASecondStartOnTheSameSettingsHandsOverToTheFirstAndExitsZero)
{
    ProgramRun run;
    QMap<QString, QString> windows;
    checkStartedProgram(run, windows);
    if (HasFatalFailure())
        return;

    QProcess second;
    second.setProcessEnvironment(run.env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(run.program, {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();

    // The first was asked to come to the front, and is the one copy that runs.
    QElapsedTimer t;
    t.start();
    while (!run.trace().contains(QStringLiteral("activate")) && t.elapsed() < kEventBudgetMs)
        QThread::msleep(50);
    EXPECT_TRUE(run.trace().contains(QStringLiteral("activate")));
    EXPECT_EQ(run.process.state(), QProcess::Running);
    EXPECT_EQ(xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^VornView_AF v2.51$") })
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .size(),
        1);
    run.process.terminate();
    int code = -1;
    ASSERT_TRUE(run.ended(code));
    EXPECT_EQ(code, 0);
}

TEST(ProgramOnX, ACopyThatWasKilledDoesNotKeepTheNextFromStarting)
{
    QTemporaryDir user;
    {
        ProgramRun killed(user.path());
        ASSERT_TRUE(killed.process.waitForStarted(10000));
        ASSERT_GE(killed.windows().size(), 3);
        killed.process.kill();
        ASSERT_TRUE(killed.process.waitForFinished(10000));
    }
    ProgramRun next(user.path());
    ASSERT_TRUE(next.process.waitForStarted(10000));
    EXPECT_GE(next.windows().size(), 3);
    EXPECT_EQ(next.process.state(), QProcess::Running);
    next.process.terminate();
    int code = -1;
    ASSERT_TRUE(next.ended(code));
    EXPECT_EQ(code, 0);
}
