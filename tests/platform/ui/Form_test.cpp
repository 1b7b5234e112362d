/*
 * These tests cover how ui::Form handles its lifecycle. LoggingForm writes each handler call into
 * a shared log, and the tests compare that log with the exact sequence expected after show, close,
 * hide and destruction. They contrast a close the program asks for with one that comes through the
 * native widget, where close actions, close queries, greyed close and OnCloseRequest each decide
 * the outcome. Modal tests end showModal from QTimer::singleShot(0) callbacks that run inside the
 * modal loop. Other tests check minimising, ownership, cursors and window properties against the
 * native QWidget, and check that an exception from a handler is reported through a message box.
 */
#include "platform/core/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Object.h"
#include "platform/ui/Scene.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A form that writes every event it gets into a log the test reads.
struct LoggingForm : ui::Form {
    // The log is held by reference, so each test declares its Log before the form and keeps it
    // alive for as long as the form lives. action is the value OnClose hands back; it defaults to
    // Hide.
    explicit LoggingForm(std::vector<std::string>& log, ui::CloseAction action = ui::CloseAction::Hide)
        : log(log)
    {
        OnCreate = [this] { this->log.push_back("create"); };
        OnShow = [this] { this->log.push_back("show"); };
        OnHide = [this] { this->log.push_back("hide"); };
        // The handler first checks that the default action it receives is Hide, then replaces it
        // with the action chosen for this form.
        OnClose = [this, action](ui::CloseAction& a) {
            EXPECT_EQ(a, ui::CloseAction::Hide); // the default handed to the handler
            this->log.push_back("close");
            a = action;
        };
        OnDestroy = [this] { this->log.push_back("destroy"); };
    }
    std::vector<std::string>& log;
};

using Log = std::vector<std::string>;

// The inner block makes the form go out of scope before the final check, so "destroy" is in the
// log by then.
TEST(Form, EventsComeInTheOriginalOrder)
{
    Log log;
    {
        auto form = ui::Form::create<LoggingForm>(log);
        EXPECT_EQ(log, (Log { "create" }));
        form->show();
        form->show(); // already shown: no second OnShow
        EXPECT_TRUE(form->visible());
        form->close();
        EXPECT_FALSE(form->visible());
        EXPECT_FALSE(form->nativeWidget()->isVisible());
    }
    // On close, the order is OnClose first and then OnHide. OnDestroy comes only when the form
    // itself goes away.
    EXPECT_EQ(log, (Log { "create", "show", "close", "hide", "destroy" }));
}

// With CloseAction::None a close leaves the form visible; with Hide the form is hidden, and a
// later show brings it back.
TEST(Form, CloseActionsDecideWhatHappens)
{
    Log log;
    auto none = ui::Form::create<LoggingForm>(log, ui::CloseAction::None);
    none->show();
    none->close();
    EXPECT_TRUE(none->visible());

    auto hide = ui::Form::create<LoggingForm>(log, ui::CloseAction::Hide);
    hide->show();
    hide->close();
    EXPECT_FALSE(hide->visible());
    hide->show(); // a hidden form comes back as it was
    EXPECT_TRUE(hide->visible());
}

TEST(Form, CloseQueryCanRefuse)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    // Refusing in OnCloseQuery stops the close before OnClose, so "close" never appears in the
    // log.
    form->OnCloseQuery = [](bool& canClose) { canClose = false; };
    form->show();
    form->close();
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(std::count(log.begin(), log.end(), "close"), 0);
}

TEST(Form, WindowManagerCloseRunsTheSameSequence)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    form->show();
    // Closing the QWidget directly goes through the same close and hide steps as form->close().
    // There is no "destroy" because the form is still alive at the check.
    form->nativeWidget()->close();
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(log, (Log { "create", "show", "close", "hide" }));
}

TEST(Form, AGreyedCloseRefusesTheWindowManagerButNotTheProgram)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    // With close greyed out, the native flags keep the title and minimise button but drop the
    // close button, and CustomizeWindowHint is set.
    form->setCloseEnabled(false);
    form->OnCloseRequest = [&] { log.push_back("request"); };
    const Qt::WindowFlags flags = form->nativeWidget()->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    form->show();
    // QWidget::close returns false because the close was refused. The log shows neither "request"
    // nor "close", so a greyed close stops before OnCloseRequest is called.
    EXPECT_FALSE(form->nativeWidget()->close()); // as the window manager asks
    EXPECT_TRUE(form->visible());
    EXPECT_TRUE(form->nativeWidget()->isVisible());
    EXPECT_EQ(log, (Log { "create", "show" }));
    form->close();
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(log, (Log { "create", "show", "close", "hide" }));
}

TEST(Form, ACloseRequestHandlerTakesTheWindowManagersCloseButNotTheProgramsOwn)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    form->OnCloseRequest = [&] { log.push_back("request"); };
    form->show();
    // Once OnCloseRequest is set, a native close only calls it and the form stays shown; a close
    // from the program skips the handler and runs the usual close and hide.
    EXPECT_FALSE(form->nativeWidget()->close()); // as the window manager asks
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(log, (Log { "create", "show", "request" }));
    form->close();
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(log, (Log { "create", "show", "request", "close", "hide" }));
}

TEST(Form, TheFormsCursorShowsWhereNoObjectOfItsSceneSetsOne)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    form->setBounds(0, 0, 200, 100);
    form->show();
    // Two child objects of the root: plain covers 0..50 with no cursor of its own, and hand covers
    // 100..150. The move to (10, 10) lands in plain and the move to (110, 10) lands in hand.
    ui::Object* plain = new ui::Object(&form->scene().root());
    plain->setBounds(0, 0, 50, 50);
    ui::Object* hand = new ui::Object(&form->scene().root());
    hand->setBounds(100, 0, 50, 50);
    hand->setCursor(Qt::PointingHandCursor);
    const auto shown = [&] { return form->scene().nativeWidget()->cursor().shape(); };
    EXPECT_EQ(form->cursor(), Qt::ArrowCursor);
    form->setCursor(Qt::BusyCursor);
    EXPECT_EQ(form->cursor(), Qt::BusyCursor);
    EXPECT_EQ(shown(), Qt::BusyCursor);
    form->scene().mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, {}, QPointF(10, 10));
    EXPECT_EQ(shown(), Qt::BusyCursor);
    form->scene().mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, {}, QPointF(110, 10));
    EXPECT_EQ(shown(), Qt::PointingHandCursor);
    // Moving back over plain before changing the form's cursor checks that the new form cursor is
    // shown where no object sets its own.
    form->scene().mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, {}, QPointF(10, 10));
    form->setCursor(Qt::ArrowCursor);
    EXPECT_EQ(shown(), Qt::ArrowCursor);
}

// Window managers refuse to iconify a window without a taskbar entry (a utility window): it is
// hidden instead, without the program's own hide, and comes back with restore.
TEST(Form, AWindowWithoutATaskbarEntryMinimisesOutOfSight)
{
    Log log;
    auto tool = ui::Form::create<LoggingForm>(log);
    tool->setShowInTaskbar(false);
    tool->show();
    // For this form, minimized() reports true while the native widget is hidden, yet visible()
    // stays true and no "hide" is logged.
    tool->minimize();
    EXPECT_TRUE(tool->minimized());
    EXPECT_FALSE(tool->nativeWidget()->isVisible());
    EXPECT_TRUE(tool->visible());
    tool->restore();
    EXPECT_FALSE(tool->minimized());
    EXPECT_TRUE(tool->nativeWidget()->isVisible());
    EXPECT_EQ(log, (Log { "create", "show" }));

    // Hidden meanwhile: a restore does not show it.
    tool->minimize();
    // Hiding a minimised form clears the minimised state, so the restore that follows has nothing
    // to bring back.
    tool->hide();
    EXPECT_FALSE(tool->minimized());
    tool->restore();
    EXPECT_FALSE(tool->nativeWidget()->isVisible());
    // Shown again: no longer minimised.
    tool->minimize();
    // Showing a minimised form also clears the minimised state and makes the native widget
    // visible.
    tool->show();
    EXPECT_FALSE(tool->minimized());
    EXPECT_TRUE(tool->nativeWidget()->isVisible());

    Log other;
    // A form with a taskbar entry is really iconified: the QWidget itself reports isMinimized.
    auto normal = ui::Form::create<LoggingForm>(other);
    normal->show();
    normal->minimize();
    EXPECT_TRUE(normal->minimized());
    EXPECT_TRUE(normal->nativeWidget()->isMinimized());
    normal->restore();
    EXPECT_FALSE(normal->minimized());
}

TEST(Form, FreeActionDeletesASelfOwnedFormOnTheEventLoop)
{
    Log log;
    // selfOwned takes over the created form and returns a raw pointer. With CloseAction::Free, the
    // form is deleted only once the event loop runs, which is why "destroy" appears only after
    // processEvents.
    auto* form = ui::Form::selfOwned(ui::Form::create<LoggingForm>(log, ui::CloseAction::Free));
    form->show();
    form->close();
    EXPECT_EQ(log.back(), "hide"); // not yet: deletion waits for the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (Log { "create", "show", "close", "hide", "destroy" }));
}

TEST(Form, ModalShowReturnsTheResultSet)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    // A zero-delay timer fires inside the modal loop that showModal runs. There the form reports
    // isModal, and setting a modal result ends the loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(form->isModal());
        form->setModalResult(ui::mrOk);
    });
    EXPECT_EQ(form->showModal(), ui::mrOk);
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(form->isModal());
    // Ending a modal form through a modal result runs the full close sequence: the form is hidden
    // and isModal is false again.
    EXPECT_EQ(log, (Log { "create", "show", "close", "hide" }));
}

TEST(Form, ClosingAModalFormCancels)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log);
    // A plain close during the modal loop, with no result set, makes showModal return mrCancel.
    QTimer::singleShot(0, [&] { form->close(); });
    EXPECT_EQ(form->showModal(), ui::mrCancel);
}

TEST(Form, ModalFormKeptOpenByItsCloseHandler)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log, ui::CloseAction::None);
    int attempts = 0;
    // Held in a std::function so the lambda can schedule itself again by name. The first try is
    // kept open by the handler's None, and the second clears OnClose so the close goes through;
    // attempts == 2 shows the first try did not end the loop.
    std::function<void()> tryClose = [&] {
        ++attempts;
        if (attempts == 2)
            form->OnClose = nullptr; // the second try is let through
        form->setModalResult(ui::mrYes);
        if (attempts < 2)
            QTimer::singleShot(0, tryClose);
    };
    QTimer::singleShot(0, tryClose);
    EXPECT_EQ(form->showModal(), ui::mrYes);
    EXPECT_EQ(attempts, 2);
}

// The end of the program (a signal, the session) reaches a modal form as it waits: it closes as
// cancelled, even with a handler that would keep it open, and a later one does not wait at all.
TEST(Form, TheProgramEndingClosesAModalFormThatNobodyAnswered)
{
    Log log;
    auto form = ui::Form::create<LoggingForm>(log, ui::CloseAction::None);
    // The ending is requested from inside the modal loop. showModal returns mrCancel even though
    // the close handler answers None, and the second showModal returns mrCancel without showing
    // the form.
    QTimer::singleShot(0, [] { core::Application::terminate(); });
    EXPECT_EQ(form->showModal(), ui::mrCancel);
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->showModal(), ui::mrCancel);
    EXPECT_FALSE(form->visible());

    // Back to a running application for the tests that follow: a loop that has run clears the end.
    core::Application::resetTerminated();
    // The exit is queued before exec, so exec returns right after its first pass through the loop.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(Form, WindowPropertiesReachTheNativeWindow)
{
    auto form = ui::Form::create<ui::Form>();
    QWidget* w = form->nativeWidget();
    // All properties are set before the first show, and each one is checked directly on the
    // QWidget. The form has no border, so the client width equals the full width of 566.
    form->setBorderStyle(ui::BorderStyle::None);
    form->setStayOnTop(true);
    form->setTransparent(true);
    form->setCaption("FlashMsgBox");
    form->setBounds(10, 20, 566, 61);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(w->windowTitle(), "FlashMsgBox");
    EXPECT_EQ(form->bounds(), QRect(10, 20, 566, 61));
    EXPECT_EQ(form->clientWidth(), 566);

    form->show();
    form->setStayOnTop(false); // changing flags on a shown window keeps it shown
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);

    form->setAlphaBlend(true);
    // An alpha blend value of 128 gives an opacity of 128 / 255, about 0.502. Turning alpha blend
    // off brings the opacity back to exactly 1.0.
    form->setAlphaBlendValue(128);
    EXPECT_NEAR(w->windowOpacity(), 128 / 255.0, 0.01);
    form->setAlphaBlend(false);
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
}

// An owned window is a transient of its owner's native window, which window managers keep it
// above; the tie outlives a change of flags, which makes the native window again.
TEST(Form, AnOwnedWindowBelongsToItsOwnersWindow)
{
    auto owner = ui::Form::create<ui::Form>();
    auto owned = ui::Form::create<ui::Form>();
    auto other = ui::Form::create<ui::Form>();
    owned->setShowInTaskbar(false);
    // Ownership is checked only after setOwner. Once both forms are shown it holds, and it still
    // holds after setStayOnTop rebuilds the native window.
    EXPECT_FALSE(owned->ownedBy(*owner));
    owned->setOwner(owner.get());
    owner->show();
    owned->show();
    EXPECT_TRUE(owned->ownedBy(*owner));
    EXPECT_FALSE(owned->ownedBy(*other));
    owned->setStayOnTop(true);
    EXPECT_TRUE(owned->nativeWidget()->isVisible());
    EXPECT_TRUE(owned->ownedBy(*owner));
    owned->hide();
    // The owner is cleared while the form is hidden, so the next show has no transient parent.
    owned->setOwner(nullptr);
    owned->show();
    EXPECT_FALSE(owned->ownedBy(*owner));
    EXPECT_EQ(owned->nativeWidget()->windowHandle()->transientParent(), nullptr);
    // Its own owner it cannot be.
    owned->setOwner(owned.get());
    EXPECT_FALSE(owned->ownedBy(*owned));
}

TEST(Form, ShowWithoutFocusLeavesTheActiveWindow)
{
    auto form = ui::Form::create<ui::Form>();
    // showNoActivate sets WA_ShowWithoutActivating on the QWidget, and a later plain show clears
    // it again.
    form->showNoActivate();
    EXPECT_TRUE(form->nativeWidget()->testAttribute(Qt::WA_ShowWithoutActivating));
    form->hide();
    form->show();
    EXPECT_FALSE(form->nativeWidget()->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(Form, ExceptionInAHandlerDoesNotEscape)
{
    // MessageBoxDouble collects the message boxes shown while it exists, so the error report can
    // be read back here.
    ui::MessageBoxDouble boxes;
    auto form = ui::Form::create<ui::Form>();
    form->OnShow = [] { throw std::runtime_error("broken handler"); };
    // The exception thrown by OnShow does not leave show(). The form still becomes visible, and
    // exactly one Error box appears with the exception's text.
    EXPECT_NO_THROW(form->show());
    EXPECT_TRUE(form->visible());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(boxes.shown[0].text.contains("broken handler"));
}

} // namespace
