// test-lock: updater
// (the updater is ended by its name for the whole user, so these tests take turns)
#include "app/Program.h"
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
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
#include <QStringList>
#include <QTimer>
#include <QWidget>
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
    QTimer::singleShot(50, [how] {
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
