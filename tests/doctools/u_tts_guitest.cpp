// The speech window under a window manager (openbox), owned by a full-screen window as the live
// picture is: a click on that window must not bury the speech window under it.
#include "doctools/u_tts.h"

#include "platform/ui/WindowHooks.h"
#include "support/Pump.h"
#include "support/WindowManager.h"

#include <QProcess>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

TEST(TTTSFormUnderWm, AClickOnTheFullScreenLivePictureLeavesTheSpeechWindowAbove)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    WindowManager wm;
    ASSERT_TRUE(WindowManager::running()) << "openbox is one of the test packages";

    // The live picture's window as the video window is: borderless over the whole work area.
    auto live = ui::Form::create<ui::Form>();
    live->setBorderStyle(ui::BorderStyle::None);
    const QRect area = ui::workArea();
    live->setBounds(area.x(), area.y(), area.width(), area.height());
    live->show();
    auto speech = ui::Form::create<TTTSForm>();
    speech->setOwner(live.get());
    speech->show();
    QWidget* liveWindow = live->nativeWidget();
    QWidget* speechWindow = speech->nativeWidget();
    // The teacher works in the speech window. A manager still starting may hand the focus to the
    // window it took in last, so the speech window is activated as a task bar would.
    ASSERT_TRUE(pumpUntil([&] { return mapped(liveWindow) && mapped(speechWindow); }));
    QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), QString::number(speechWindow->winId()) });
    ASSERT_TRUE(pumpUntil([&] { return speech->active() && stackedAbove(speechWindow, liveWindow); }));

    // A click on the picture beside the speech window, as a teacher points at the page.
    const QPoint beside(area.x() + 40, area.y() + 40);
    ASSERT_FALSE(speech->bounds().contains(beside));
    QProcess::execute(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(beside.x()), QString::number(beside.y()), QStringLiteral("click"), QStringLiteral("1") });
    ASSERT_TRUE(pumpUntil([&] { return live->active(); })) << "the click reached the live picture";
    ASSERT_TRUE(windowManagerCaughtUp(liveWindow));
    EXPECT_TRUE(stackedAbove(speechWindow, liveWindow));
    EXPECT_TRUE(mapped(speechWindow));
}
