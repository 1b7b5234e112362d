// test-lock: updater
// (the updater is ended by its name for the whole user, so these tests take turns)
// test-needs: ocrassist
#include "app/Program.h"
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "common/unitFlashMsg.h"
#include "doctools/u_tts.h"
#include "doctools/unitDlgWaitFor.h"
#include "doctools/unitFormEBook.h"
#include "doctools/unitFormEbookSelect.h"
#include "doctools/unitFormOCRTool.h"
#include "platform/core/Application.h"
#include "common/unitProcess.h"
#include "doctools/unitOCRAssist.h"
#include "platform/sys/Paths.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "tests/app/ProgramSteps.h"
#include "video/unitDefine.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

TEST(Program, UnitsInitialiseInOrderAndFinaliseInReverse)
{
    TempHome home;
    QStringList steps;
    ProgramTrace = [&](const QString& s) { steps << s; };
    InitializeUnits();
    // What the units set is there once they have run.
    EXPECT_EQ(AppPath, sys::AppPath());
    EXPECT_EQ(ProgramEdition, 0);
    EXPECT_TRUE(OCRAssist);
    FinalizeUnits();
    ProgramTrace = nullptr;
    EXPECT_FALSE(OCRAssist);

    QStringList reversed = kUnitOrder;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(steps, prefixed(QStringLiteral("init "), kUnitOrder) + prefixed(QStringLiteral("fin "), reversed));
    EXPECT_TRUE(AppPath.isEmpty());
    // The settings were written at finalisation, into the user folder.
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("config.ini"))));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("video.ini"))));
}

namespace {

enum class Ending { CloseCarrier, AltF4, ToolbarClose };

QStringList runEndingWith(Ending how, const FakeUpdaterFolder& folder, int& code, bool& hung)
{
    TempHome home;
    qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
    QStringList steps;
    ProgramTrace = [&](const QString& s) { steps << s; };
    sys::setAppPathForTesting(folder.path());
    // Ended once it has started: the toolbar is shown.
    QTimer started;
    QObject::connect(&started, &QTimer::timeout, [how, &started] {
        if (!MainForm || !MainForm->visible())
            return;
        started.stop();
        switch (how) {
        case Ending::CloseCarrier:
            // What the window system's close of the taskbar entry does.
            FormDummy->nativeWidget()->close();
            break;
        case Ending::AltF4: {
            QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
            QCoreApplication::sendEvent(MainForm->nativeWidget(), &altF4);
            break;
        }
        case Ending::ToolbarClose:
            MainForm->CloseCommand();
            break;
        }
    });
    started.start(10);
    // A safety net so that a broken ending cannot hang the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    hung = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&hung] {
        hung = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(10000);
    code = RunProgram();
    qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    sys::setAppPathForTesting({});
    ProgramTrace = nullptr;
    return steps;
}

}

TEST(Program, EveryWayOfEndingShutsDownInOrderWithExitCodeZero)
{
    for (const Ending how : { Ending::CloseCarrier, Ending::AltF4, Ending::ToolbarClose }) {
        FakeUpdaterFolder folder;
        int code = -1;
        bool hung = true;
        const QStringList steps = runEndingWith(how, folder, code, hung);
        EXPECT_FALSE(hung) << int(how);
        EXPECT_EQ(code, 0) << int(how);
        EXPECT_EQ(steps, expectedRun(true, how != Ending::ToolbarClose)) << int(how);
        EXPECT_EQ(FormDummy, nullptr);
        EXPECT_EQ(MainForm, nullptr);
        // The updater was started once and ended at exit.
        ASSERT_TRUE(pumpUntil([&] { return folder.log().size() == 2; })) << int(how);
        EXPECT_TRUE(folder.log()[0].startsWith(QStringLiteral("start ")));
        EXPECT_TRUE(folder.log()[1].startsWith(QStringLiteral("terminated ")));
    }
}

TEST(Program, WithoutAnUpdaterStartAndEndAreTheSameMinusTheUpdater)
{
    FakeUpdaterFolder folder(false);
    int code = -1;
    bool hung = true;
    const QStringList steps = runEndingWith(Ending::AltF4, folder, code, hung);
    EXPECT_FALSE(hung);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(steps, expectedRun(false, true));
}

namespace {

bool OCRAssistMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libocrassist.so");
}

// The build's own OCR clean-up library is found, as the program finds it beside itself.
struct BuildsOCRFolder {
    BuildsOCRFolder() { qputenv("VORNVIEW_PROGRAM_FILES", qgetenv("VORNVIEW_BINARY_DIR")); }
    ~BuildsOCRFolder() { qunsetenv("VORNVIEW_PROGRAM_FILES"); }
};

// Whether everything the start makes is there and shown: the late windows, the e-book window
// wired to the camera, the OCR clean-up library (the build's own), the board window, the carrier and
// the toolbar.
bool WholeStartDone()
{
    return MainForm && MainForm->BoardMade() && FlashMsgBox && TTSForm && FormEbook && FormOCRTool && FormEbookSelect && DlgWaitFor && FormDummy && FormDummy->visible()
        && MainForm && MainForm->visible() && !MainForm->First() && FormEbook->DSVideo() == MainForm->VideoForm()->DSVideo() && OCRAssistMapped();
}

}

TEST(Program, WhateverReachesTheProgramBeforeItsFirstFrameFindsTheWholeStartDone)
{
    using Reach = std::function<void()>;
    const std::pair<const char*, Reach> ways[] = {
        { "a second start's activation", [] { ActivateProgram(); } },
        { "a key in the live window", [] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
             QCoreApplication::sendEvent(MainForm->VideoForm()->nativeWidget(), &key);
         } },
        { "a click in the live window", [] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), QPointF(50, 50), Qt::RightButton,
                 Qt::RightButton, Qt::NoModifier);
             QCoreApplication::sendEvent(MainForm->VideoForm()->nativeWidget(), &press);
         } },
    };
    for (const auto& [name, reach] : ways) {
        SCOPED_TRACE(name);
        TempHome home;
        FakeUpdaterFolder folder;
        const BuildsOCRFolder ocr;
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        sys::setAppPathForTesting(folder.path());
        bool deferred = false, doneAfterReach = false;
        // The loop's first work, ahead of the camera's first frame on the screen.
        QTimer::singleShot(0, [&, reach = reach] {
            deferred = !FormEbook && !MainForm->BoardMade() && !FormDummy->visible() && !OCRAssistMapped();
            reach();
            doneAfterReach = WholeStartDone();
            core::Application::terminate();
        });
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_TRUE(deferred);
        EXPECT_TRUE(doneAfterReach);
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
        sys::setAppPathForTesting({});
    }
}

TEST(Program, LeftAloneTheWholeStartIsDoneOnceTheFirstFrameIsShown)
{
    TempHome home;
    FakeUpdaterFolder folder;
    const BuildsOCRFolder ocr;
    qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
    sys::setAppPathForTesting(folder.path());
    bool frameBeforeRest = false, done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!FormEbook)
            return;
        poll.stop();
        frameBeforeRest = !MainForm->VideoForm()->ImgFrame->Frame().isNull();
        done = WholeStartDone();
        core::Application::terminate();
    });
    poll.start(1);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(frameBeforeRest);
    EXPECT_TRUE(done);
    qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    sys::setAppPathForTesting({});
}
