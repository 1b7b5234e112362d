/*
 * Tests core::Application's run loop, its process-wide terminated flag, its message hook and how
 * it treats closed windows and quit requests. The terminated flag outlives each case, so every
 * case that runs the loop clears it with resetTerminated before and after; a leftover flag would
 * make the next run return at once. Hook cases send Qt events straight to plain widgets, read what
 * the hook was handed as Windows-style messages, and clear the hook afterwards so later cases see
 * none. Error reports land in the message box double, which records them instead of showing them.
 */
#include "platform/core/Application.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

TEST(Application, TerminateBeforeTheLoopMakesRunReturnAtOnce)
{
    core::Application::resetTerminated();
    // The flag is set while no loop runs and must be remembered, so the run below sees it and
    // returns 0 without waiting for events.
    core::Application::terminate();
    EXPECT_TRUE(core::Application::terminated());
    EXPECT_EQ(core::Application::run(), 0);
    core::Application::resetTerminated();
}

TEST(Application, TerminateFromInsideTheLoopEndsIt)
{
    core::Application::resetTerminated();
    // The timer can fire only after run has entered the loop, so this checks a terminate made from
    // inside it.
    QTimer::singleShot(10, [] { core::Application::terminate(); });
    EXPECT_EQ(core::Application::run(), 0);
    EXPECT_TRUE(core::Application::terminated());
    core::Application::resetTerminated();
}

TEST(Application, HookSeesAltF4AndLeftDoubleClicksOfEveryWindow)
{
    std::vector<core::Message> seen;
    // The hook records each message and leaves the bool it is passed alone.
    core::Application::setMessageHook([&](const core::Message& m, bool&) { seen.push_back(m); });

    QWidget a, b;
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(&b, &altF4);
    QKeyEvent plainF4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(&a, &plainF4);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&a, &dbl);
    QMouseEvent rightDbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&a, &rightDbl);
    core::Application::setMessageHook({});
    QCoreApplication::sendEvent(&a, &altF4);

    // Of the five events sent, only the first Alt+F4 and the left double click may reach the hook:
    // plain F4 and the right double click are not passed on, and the last Alt+F4 comes after the
    // hook was cleared.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Msg, core::WM_SYSKEYDOWN);
    EXPECT_EQ(seen[0].WParam, core::VK_F4);
    EXPECT_EQ(seen[1].Msg, core::WM_LBUTTONDBLCLK);
}

TEST(Application, AThrowingHookIsReported)
{
    ui::MessageBoxDouble boxes;
    core::Application::setMessageHook([](const core::Message&, bool&) { throw std::runtime_error("hook"); });
    QWidget w;
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(&w, &altF4);
    core::Application::setMessageHook({});
    // The report carries the exception's text with a full stop added.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("hook."));
}

// A dialog of its own (no parent), shown and closed while the loop runs: when the system's windows
// take no part in Qt's window count, that close must not look like the last window going.
TEST(Application, ClosingAWindowOfItsOwnNeverEndsTheLoop)
{
    core::Application::resetTerminated();
    QWidget systemWindow;
    // Kept out of Qt's last-window count, as the system's windows are; it must still be visible
    // once the loop ends.
    systemWindow.setAttribute(Qt::WA_QuitOnClose, false);
    systemWindow.show();
    bool ranOn = false;
    QTimer::singleShot(0, [] {
        QDialog box;
        QTimer::singleShot(10, &box, [&box] { box.accept(); });
        box.exec();
    });
    QTimer::singleShot(30, [] {
        auto* plain = new QWidget;
        plain->setAttribute(Qt::WA_DeleteOnClose);
        plain->show();
        plain->close();
    });
    // By now the dialog and the plain window have both closed; ranOn is true only if neither close
    // ended the loop first.
    QTimer::singleShot(300, [&] {
        ranOn = !core::Application::terminated();
        core::Application::terminate();
    });
    EXPECT_EQ(core::Application::run(), 0);
    EXPECT_TRUE(ranOn);
    EXPECT_TRUE(systemWindow.isVisible());
    core::Application::resetTerminated();
}

// A window that records its close requests.
class CloseCounter final : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        // Ignoring the event keeps the window open, so a close request shows only in the count.
        e->ignore();
    }
};

TEST(Application, AQuitRequestEndsTheLoopWithoutClosingTheWindows)
{
    core::Application::resetTerminated();
    CloseCounter window;
    window.show();
    QTimer::singleShot(10, [] { QCoreApplication::quit(); });
    QTimer::singleShot(3000, [] { core::Application::terminate(); }); // a bound, should the quit be lost
    EXPECT_EQ(core::Application::run(), 0);
    EXPECT_TRUE(core::Application::terminated());
    // The quit alone ended the loop: a count of 0 shows no window was asked to close on the way.
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(window.isVisible());
    core::Application::resetTerminated();
}
