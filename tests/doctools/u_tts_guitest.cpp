// The speech window under a window manager (openbox), owned by a full-screen window as the live
// picture is: a click on that window must not bury the speech window under it.
#include "doctools/u_tts.h"

#include "platform/ui/WindowHooks.h"
#include "support/Pump.h"
#include "support/WindowManager.h"

#include <QProcess>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

TEST(TTTSFormUnderWm, AClickOnTheFullScreenLivePictureLeavesTheSpeechWindowAbove)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));

    // The live picture's window as the video window is: borderless over the whole screen.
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
    ASSERT_TRUE(pumpUntil([&] { return mapped(liveWindow) && mapped(speechWindow); }));
    // The manager starts after the windows are up, as a session's manager is there before the
    // program: it takes them in as it starts, where a window mapped while it still starts up may
    // never be taken in at all.
    WindowManager wm;
    ASSERT_TRUE(WindowManager::running()) << "openbox is one of the test packages";
    auto managed = [](QWidget* w) {
        const std::vector<uint32_t> clients = listProperty(rootWindow(), "_NET_CLIENT_LIST");
        return std::find(clients.begin(), clients.end(), uint32_t(w->winId())) != clients.end();
    };
    ASSERT_TRUE(pumpUntil([&] { return managed(liveWindow) && managed(speechWindow) && mapped(liveWindow) && mapped(speechWindow); }));
    // The teacher works in the speech window, activated as a task bar would.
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
