// test-lock: updater
// (the toolbar's end terminates the user's updaters by name, so these tests take turns)
// test-needs: fake_arprogram
// The toolbar's AR command on a real display with the built-in camera: the outside program gets
// the camera and the screen until it ends, and then the live picture comes back.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitProcess.h"
#include "common/unitTools.h"
#include "platform/core/Runtime.h"
#include "platform/sys/Process.h"
#include "platform/ui/MessageBox.h"
#include "support/FakeUpdater.h"
#include "support/WindowUnits.h"
#include "tests/app/LiveToolbar.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/unitDShow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ARCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set before StartWindowUnits so that everything started after it sees
        // only the built-in camera, and TearDown removes it only after the window units have
        // stopped.
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        StartWindowUnits();
        // The shutter sound path lies inside the temporary home, which TempHome keeps only for the
        // life of the fixture.
        WorkTool->ShutterSound = home.file(QStringLiteral("no-shutter.wav"));
        // AppPath is the fake updater folder's path for the whole test, and TearDown clears it
        // after the units it serves are gone.
        AppPath = programFolder.path();
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the toolbar is destroyed first, then the global
        // MainForm pointer is dropped, and only then do the window units stop.
        toolbar.reset();
        MainForm = nullptr;
        AppPath.clear();
        StopWindowUnits();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }

    // The shown toolbar with the live picture running.
    TMainForm& liveToolbar() { return ShowLiveToolbar(toolbar); }
    // This is valid only after liveToolbar has created and shown the toolbar, because it
    // dereferences toolbar without checking.
    TDSVideo& engine() { return *toolbar->VideoForm()->DSVideo(); }

    // A capture after the AR program: it needs a running camera to be written.
    bool captureWorks()
    {
        // Captures are looked for in a per-day folder under SavePath, named by the current date in
        // the pattern yyyy-mm-dd.
        const QString today = Config->DefaultConfig.SavePath + QLatin1Char('/')
            + core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime::currentDateTime());
        // Command 10 asks for a capture. The result is true only when at least one .JPG appears in
        // that folder before pumpUntil gives up, so a camera left stopped after the AR run makes
        // it false.
        toolbar->ExecuteCommand(10);
        return pumpUntil([&] { return !QDir(today).entryList({ QStringLiteral("*.JPG") }, QDir::Files).isEmpty(); });
    }

    TempHome home;
    FakeUpdaterFolder programFolder { false };
    // The message box double records each shown box; the tests read boxes.shown to check what the
    // user was told.
    ui::MessageBoxDouble boxes;
    ui::FormPtr<TMainForm> toolbar;
};

// What the toolbar looked like while the outside program ran.
struct SeenDuringRun {
    bool called = false;
    // cameraPlaying and transparent start out true, the opposite of what a run should show, so if
    // run was never reached those checks fail instead of passing by default.
    bool cameraPlaying = true;
    bool toolbarMinimized = false;
    bool videoMinimized = false;
    bool transparent = true;
};

// Answers like a launcher and notes the state of the program at the moment of the start.
class WatchingLauncher final : public sys::ProcessLauncher {
public:
    // The constructor installs this object as the process-wide launcher, and the destructor
    // restores the previous one. Each test declares it as a local, so it is gone before TearDown
    // destroys the toolbar it refers to.
    explicit WatchingLauncher(TMainForm& AToolbar)
        : m_toolbar(AToolbar)
        , m_previous(sys::processLauncher())
    {
        sys::setProcessLauncher(this);
    }
    ~WatchingLauncher() override { sys::setProcessLauncher(m_previous); }

    // The toolbar's state is sampled at the moment of the start, after the toolbar has prepared
    // for the program and before it restores itself. The preset answer is returned unchanged.
    sys::ProcessOutcome run(const sys::ProcessRequest& request, sys::ProcessWait wait, int timeoutMs) override
    {
        calls.push_back({ request, wait, timeoutMs });
        seen.called = true;
        seen.cameraPlaying = m_toolbar.VideoForm()->DSVideo()->IsPlaying();
        seen.toolbarMinimized = m_toolbar.minimized();
        seen.videoMinimized = m_toolbar.VideoForm()->minimized();
        seen.transparent = m_toolbar.transparent();
        return answer;
    }

    // There is one entry per start. The tests require exactly one entry to show that a single
    // press led to a single start.
    std::vector<sys::ProcessLauncherDouble::Call> calls;
    SeenDuringRun seen;
    // The answer is default-constructed until a test fills it; the missing-program test never sets
    // it because no call is expected.
    sys::ProcessOutcome answer;

private:
    TMainForm& m_toolbar;
    sys::ProcessLauncher* m_previous;
};

// The helper writes a one-line shell script and adds owner-execute permission, so the file passes
// as an existing executable. It returns an empty string if the file cannot be created.
QString executable(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return APath;
}

}

TEST_F(ARCommandTest, TheProgramRunsWithTheCameraStoppedAndTheWindowsAwayAndThenTheLivePictureReturns)
{
    // The name contains a space and a semicolon. The request is later checked to carry it as the
    // whole program with no arguments, so the path reaches the launcher unsplit and uninterpreted.
    const QString program = executable(home.file(QStringLiteral("my AR; program")));
    Config->DefaultConfig.ARPath = program;
    TMainForm& t = liveToolbar();
    WatchingLauncher launcher(t);
    // The answer says the program started and finished with exit code 0, all inside the single run
    // call.
    launcher.answer.started = true;
    launcher.answer.finished = true;
    launcher.answer.exitCode = 0;
    // Command 20 is the toolbar's AR command.
    t.ExecuteCommand(20);

    ASSERT_EQ(launcher.calls.size(), 1u);
    const sys::ProcessRequest& r = launcher.calls[0].request;
    EXPECT_EQ(r.program, program); // one argument vector entry, no shell
    EXPECT_TRUE(r.arguments.isEmpty());
    EXPECT_EQ(launcher.calls[0].wait, sys::ProcessWait::PumpMessages);
    // A negative timeout means the toolbar waits for the program with no limit.
    EXPECT_LT(launcher.calls[0].timeoutMs, 0); // the teacher works in it as long as needed
    EXPECT_FALSE(launcher.seen.cameraPlaying);
    EXPECT_TRUE(launcher.seen.toolbarMinimized);
    EXPECT_TRUE(launcher.seen.videoMinimized);
    EXPECT_FALSE(launcher.seen.transparent);

    // The camera is playing again as soon as the command returns. The windows' restore is awaited
    // with pumpUntil instead.
    EXPECT_TRUE(engine().IsPlaying());
    EXPECT_TRUE(pumpUntil([&] { return !t.minimized() && !t.VideoForm()->minimized(); }));
    EXPECT_TRUE(t.transparent());
    EXPECT_FALSE(t.ARProgramRunning());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(captureWorks());
}

TEST_F(ARCommandTest, AMissingProgramIsToldAndLeavesTheCameraAndTheWindowsAlone)
{
    struct Case {
        const char* name;
        QString path;
        QString told;
    };
    const QString missing = home.file(QStringLiteral("no-such-ar"));
    // In the language of the table: Korean without a language file.
    const Tu_MainUI& texts = LanguageTexts().u_MainUI();
    // The expected message is built with %1 here, and the language table must hold the same text
    // with %s in its place. The test therefore checks the table's placeholder and the toolbar's
    // substitution separately.
    const QString notFound = QStringLiteral("AR 프로그램 \"%1\"을(를) 찾을 수 없습니다.");
    ASSERT_EQ(texts.MsgARNotFound, notFound.arg(QStringLiteral("%s")));
    // A path of spaces counts as no program at all. A folder exists but is reported as not found,
    // with its path in the message.
    const Case cases[] = {
        { "none set", QString(), texts.MsgNoARProgram },
        { "blank", QStringLiteral("   "), texts.MsgNoARProgram },
        { "missing", missing, notFound.arg(missing) },
        { "a folder", home.path(), notFound.arg(home.path()) },
    };
    TMainForm& t = liveToolbar();
    WatchingLauncher launcher(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same toolbar and launcher serve every case. Clearing the boxes each time means a
        // size of 1 is exactly one box per press, while launcher.calls must stay empty across all
        // cases together.
        boxes.shown.clear();
        Config->DefaultConfig.ARPath = c.path;
        t.ExecuteCommand(20);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_EQ(boxes.shown[0].text, c.told);
        EXPECT_TRUE(launcher.calls.empty());
        EXPECT_TRUE(engine().IsPlaying());
        EXPECT_FALSE(t.minimized());
        EXPECT_TRUE(t.transparent());
    }
}

TEST_F(ARCommandTest, AProgramThatCannotStartIsToldAfterTheLivePictureIsBack)
{
    const QString program = executable(home.file(QStringLiteral("ar")));
    Config->DefaultConfig.ARPath = program;
    TMainForm& t = liveToolbar();
    WatchingLauncher launcher(t);
    // Only started is set to false: the launcher reports a program that never started.
    launcher.answer.started = false;
    t.ExecuteCommand(20);
    ASSERT_EQ(launcher.calls.size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("AR 프로그램 \"%1\"을(를) 실행하지 못했습니다.").arg(program));
    EXPECT_TRUE(engine().IsPlaying());
    EXPECT_TRUE(pumpUntil([&] { return !t.minimized(); }));
    EXPECT_TRUE(t.transparent());
    EXPECT_TRUE(captureWorks());
}

TEST_F(ARCommandTest, TheToolbarWaitsForTheRealProgramWhileStayingResponsiveAndStartsItOnce)
{
    // QTemporaryDir removes the program, its log and the quit file when the test ends.
    QTemporaryDir programs;
    const QString program = programs.filePath(QStringLiteral("AR program"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/arprogram/fake_arprogram"), program));
    const QString log = programs.filePath(QStringLiteral("AR.log"));
    // The log is re-read on each call. A log that does not exist yet gives an empty list.
    const auto logLines = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    };
    Config->DefaultConfig.ARPath = program;
    TMainForm& t = liveToolbar();

    // Runs inside the toolbar's wait: the messages keep being handled while the program works.
    SeenDuringRun seen;
    bool secondPressReturned = false;
    // A zero-delay shot runs once the toolbar's wait pumps messages, so the lambda runs inside the
    // ExecuteCommand below, which does not return until the program ends.
    QTimer::singleShot(0, [&] {
        seen.called = pumpUntil([&] { return logLines().contains(QStringLiteral("start args=0")); });
        seen.cameraPlaying = engine().IsPlaying();
        seen.toolbarMinimized = t.minimized();
        seen.transparent = t.transparent();
        // A second press while it runs starts nothing.
        t.ExecuteCommand(20);
        secondPressReturned = true;
        // The test relies on this empty file to let the fake program end, which in turn lets the
        // outer command return.
        QFile(programs.filePath(QStringLiteral("quit"))).open(QIODevice::WriteOnly);
    });
    t.ExecuteCommand(20);

    EXPECT_TRUE(seen.called);
    EXPECT_TRUE(secondPressReturned);
    EXPECT_FALSE(seen.cameraPlaying);
    EXPECT_TRUE(seen.toolbarMinimized);
    EXPECT_FALSE(seen.transparent);
    // Exactly one start line and one end line prove that the second press started nothing.
    EXPECT_EQ(logLines(), (QStringList { QStringLiteral("start args=0"), QStringLiteral("end args=0") }));
    EXPECT_TRUE(engine().IsPlaying());
    EXPECT_TRUE(pumpUntil([&] { return !t.minimized(); }));
    EXPECT_TRUE(t.transparent());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(captureWorks());
}
