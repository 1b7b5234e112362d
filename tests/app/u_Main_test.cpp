// test-lock: updater
// (the updater is ended by its name for the whole user, so these tests take turns)
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/unitProcess.h"
#include "platform/core/Application.h"
#include "platform/sys/Process.h"
#include "platform/ui/MessageBox.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <gtest/gtest.h>

namespace {

// A toolbar as the program makes it, with AppPath pointing at `folder`.
struct Toolbar {
    // AppPath has to hold the folder before the form is created, so that whatever the form reads
    // from it already sees the updater's folder; MainForm then points at this form for code that
    // reaches the toolbar through the global.
    explicit Toolbar(const QString& folder)
    {
        AppPath = folder;
        form = ui::Form::create<TMainForm>();
        MainForm = form.get();
    }
    // The form is destroyed before the globals are cleared, so its own teardown, which ends the
    // updater, still runs with AppPath and MainForm as they were during its life; afterwards no
    // global is left pointing at a freed form.
    ~Toolbar()
    {
        form.reset();
        MainForm = nullptr;
        AppPath.clear();
    }
    // Owns the toolbar; resetting it is what destroys the form and ends the updaters it started.
    ui::FormPtr<TMainForm> form;
};

}

// First() is true only until the first show; hiding, showing again, minimizing and restoring must
// not launch the updater a second time, so exactly one launch is recorded, with no arguments and
// no waiting.
TEST(u_Main, OnlyTheFirstShowStartsTheUpdaterWithoutWaiting)
{
    // The default folder holds a runnable updater, and the launcher double records each launch
    // request instead of starting a process.
    FakeUpdaterFolder folder;
    sys::ProcessLauncherDouble launcher;
    {
        // The toolbar lives in its own scope so that it is destroyed while the folder and the
        // launcher double still exist.
        Toolbar t(folder.path());
        EXPECT_TRUE(t.form->First());
        t.form->show();
        EXPECT_FALSE(t.form->First());
        t.form->hide();
        t.form->show();
        t.form->minimize();
        t.form->restore();
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0].request.program, folder.file(QStringLiteral("ZEViduded.exe")));
        EXPECT_TRUE(launcher.calls[0].request.arguments.isEmpty());
        EXPECT_EQ(launcher.calls[0].wait, sys::ProcessWait::None);
    }
}

// Three ways the updater can be unusable: no file at all, a file of plain text, and a directory
// with the program's name; none of them may launch anything or show a message box.
TEST(u_Main, AMissingOrUnusableUpdaterIsSilent)
{
    ui::MessageBoxDouble boxes;
    sys::ProcessLauncherDouble launcher;
    // Passing false gives a folder without the updater.
    FakeUpdaterFolder empty(false);
    {
        Toolbar t(empty.path());
        t.form->show();
        // First() turns false on the first show even when there was nothing to start.
        EXPECT_FALSE(t.form->First());
    }
    FakeUpdaterFolder notExecutable(false);
    QFile f(notExecutable.file(QStringLiteral("ZEViduded.exe")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a program");
    f.close();
    {
        Toolbar t(notExecutable.path());
        t.form->show();
    }
    FakeUpdaterFolder folderNamedLikeIt(false);
    // A directory carrying the program's file name, so only a check of what the path is, not just
    // that it exists, keeps it from being run.
    QDir().mkpath(folderNamedLikeIt.file(QStringLiteral("ZEViduded.exe")));
    {
        Toolbar t(folderNamedLikeIt.path());
        t.form->show();
    }
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Destroying the toolbar ends every updater process of that name, also one that another instance
// of the program started.
TEST(u_Main, DestructionTerminatesEveryRunningUpdater)
{
    FakeUpdaterFolder folder;
    {
        Toolbar t(folder.path());
        t.form->show();
        // A second instance's updater is ended too.
        ASSERT_TRUE(RunProcess({ folder.file(QStringLiteral("ZEViduded.exe")), QStringLiteral("other") }, false, false));
        // Both starts must be logged before destruction, or the termination could race a process
        // that has not started yet.
        ASSERT_TRUE(pumpUntil([&] { return folder.log().size() == 2; }));
    }
    // After destruction the log has four entries: two starts and two terminations.
    ASSERT_TRUE(pumpUntil([&] { return folder.log().size() == 4; }));
    const QStringList log = folder.log();
    EXPECT_EQ(log.filter(QStringLiteral("start")).size(), 2);
    EXPECT_EQ(log.filter(QStringLiteral("terminated")).size(), 2);
    // The second word of each of the first two lines is spliced into a "start ... args=0" line;
    // the check passes when either of those lines has that exact form, which is the toolbar's own
    // start without arguments.
    EXPECT_TRUE(log.contains(QStringLiteral("start %1 args=0").arg(log[0].section(QLatin1Char(' '), 1, 1)))
        || log.contains(QStringLiteral("start %1 args=0").arg(log[1].section(QLatin1Char(' '), 1, 1))));
}

// The threadsafe death-test style runs the block in a freshly started child process; M_PERTURB
// makes glibc fill freed memory with the given byte, and _Exit skips static destructors so that
// only the toolbar's teardown is tested, the printed line showing it was reached.
TEST(u_Main, DestroyingTheToolbarTouchesNoFreedCaptureEngine)
{
    // Freed memory is overwritten at once, so that a window reaching into the capture engine after
    // the video window has freed it calls through garbage and crashes, as a log-out once did.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            sys::ProcessLauncherDouble launcher;
            FakeUpdaterFolder empty(false);
            mallopt(M_PERTURB, 0xA5);
            {
                Toolbar t(empty.path());
                t.form->show();
            }
            mallopt(M_PERTURB, 0);
            std::fputs("toolbar destroyed\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "toolbar destroyed");
}

// The return value tells whether a matching process was found; "zeviduded.EXE" still matches the
// running "ZEViduded.exe", so the name is compared without regard to case.
TEST(u_Main, TerminateProcessByNameSaysWhetherOneWasFound)
{
    FakeUpdaterFolder folder;
    Toolbar t(folder.path());
    EXPECT_FALSE(t.form->TerminateProcessByName(QStringLiteral("zz-no-such-program.exe")));
    ASSERT_TRUE(RunProcess({ folder.file(QStringLiteral("ZEViduded.exe")) }, false, false));
    // The start has to be logged before the call, or there would be nothing yet to terminate.
    ASSERT_TRUE(pumpUntil([&] { return folder.log().size() == 1; }));
    EXPECT_TRUE(t.form->TerminateProcessByName(QStringLiteral("zeviduded.EXE")));
    ASSERT_TRUE(pumpUntil([&] { return folder.log().size() == 2; }));
    EXPECT_TRUE(folder.log()[1].startsWith(QStringLiteral("terminated")));
}

// With the toolbar alive, Alt+F4 sent to a widget that has nothing to do with it ends the program,
// while F4 alone does not; the terminated flag is process-wide, so it is cleared before and after.
TEST(u_Main, AltF4InAnyWindowEndsTheProgram)
{
    FakeUpdaterFolder folder(false);
    Toolbar t(folder.path());
    core::Application::resetTerminated();
    QWidget elsewhere;
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(&elsewhere, &f4);
    EXPECT_FALSE(core::Application::terminated());
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(&elsewhere, &altF4);
    EXPECT_TRUE(core::Application::terminated());
    core::Application::resetTerminated();
}

// The carrier window is 1×1, almost fully transparent and shown in the taskbar in place of the
// toolbar; once shown it carries the program's title, lies wholly below the primary screen, and
// has shown the toolbar.
TEST(u_DummyForm, CarrierSitsBelowTheScreenWithTheProgramTitle)
{
    FakeUpdaterFolder folder(false);
    Toolbar t(folder.path());
    auto carrier = ui::Form::create<TFormDummy>();
    // Set so the program can reach the carrier through the global, and cleared before the carrier
    // is destroyed at the end of the scope.
    FormDummy = carrier.get();
    EXPECT_EQ(carrier->width(), 1);
    EXPECT_EQ(carrier->height(), 1);
    EXPECT_TRUE(carrier->alphaBlend());
    EXPECT_EQ(carrier->alphaBlendValue(), 1);
    EXPECT_TRUE(carrier->showInTaskbar());
    EXPECT_FALSE(t.form->showInTaskbar());

    carrier->show();
    EXPECT_EQ(carrier->caption(), QStringLiteral("VornView_AF v2.51"));
    // Nothing of the window's area is on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = carrier->nativeWidget()->frameGeometry();
    EXPECT_GE(area.top(), screen.height());
    EXPECT_FALSE(area.intersects(screen));
    // Showing the carrier shows the toolbar.
    EXPECT_TRUE(t.form->visible());
    EXPECT_FALSE(t.form->First());
    FormDummy = nullptr;
}

// Without loaded settings (Config is null), none of these commands launches anything, arms a
// still-shot callback or shows a message, while command 999 still closes, that is hides, the
// toolbar.
TEST(u_Main, WithoutSettingsNoCommandWritesOrOpensAnythingYetClosingWorks)
{
    FakeUpdaterFolder folder(false);
    sys::ProcessLauncherDouble launcher;
    ui::MessageBoxDouble boxes;
    Toolbar t(folder.path());
    t.form->show();
    // The guard the whole test rests on: no settings object exists here.
    ASSERT_EQ(Config, nullptr);
    for (int tag : { 10, 13, 16, 18, 19, 21, 22, 25 })
        t.form->ExecuteCommand(tag);
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(bool(t.form->VideoForm()->OnStillShotCallBack));
    EXPECT_TRUE(boxes.shown.isEmpty());
    t.form->ExecuteCommand(999);
    EXPECT_FALSE(t.form->visible());
}
