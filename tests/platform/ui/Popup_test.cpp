/*
 * Checks the pure placement rule Popup::place against a fixed screen, then a pop-up whose owner
 * and target is a button on a shown form. The fixture tests open it and close it with Escape, with
 * presses inside and outside its window, and with the press that closes it. They also check that a
 * modal opener does not block it, that it sits on screen where the target's bottom-left corner is,
 * and that deleting its owner deletes it.
 */
#include "platform/ui/Form.h"
#include "platform/ui/HudButton.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Scene.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using ui::Placement;

// With a 1000x800 screen and a 175x144 pop-up: below a target at y 700 with height 30, the bottom
// would be 874, past 800, so it goes above at 700-144=556. Right of x 900 it would end at 1115, so
// it goes left at 900-175=725. Below a target at x 950 it is pushed in to 1000-175=825. A target
// at y -200 puts its top at -170, which is clamped to 0.
TEST(PopupPlace, OpensBesideTheTargetAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(175, 144);
    struct Case {
        const char* name;
        QRect target;
        Placement placement;
        QPoint expected;
    };
    const Case cases[] = {
        { "below, room", { 100, 100, 40, 30 }, Placement::Bottom, { 100, 130 } },
        { "below at the bottom edge: above", { 100, 700, 40, 30 }, Placement::Bottom, { 100, 556 } },
        { "above, room", { 100, 300, 40, 30 }, Placement::Top, { 100, 156 } },
        { "above at the top edge: below", { 100, 10, 40, 30 }, Placement::Top, { 100, 40 } },
        { "right, room", { 100, 100, 40, 30 }, Placement::Right, { 140, 100 } },
        { "right at the right edge: left", { 900, 100, 40, 30 }, Placement::Right, { 725, 100 } },
        { "left, room", { 400, 100, 40, 30 }, Placement::Left, { 225, 100 } },
        { "left at the left edge: right", { 20, 100, 40, 30 }, Placement::Left, { 60, 100 } },
        { "below past the right edge: pushed in", { 950, 100, 40, 30 }, Placement::Bottom, { 825, 130 } },
        { "right past the bottom edge: pushed up", { 100, 760, 40, 30 }, Placement::Right, { 140, 656 } },
        { "target off the left edge: pushed in", { -100, 300, 40, 30 }, Placement::Bottom, { 0, 330 } },
        { "target above the screen: pushed down", { 300, -200, 40, 30 }, Placement::Bottom, { 300, 0 } },
    };
    for (const Case& c : cases) {
        // place is static and needs no window, so each case is computed directly.
        const QRect r = ui::Popup::place(c.target, size, c.placement, screen);
        EXPECT_EQ(r.topLeft(), c.expected) << c.name;
        EXPECT_EQ(r.size(), size) << c.name;
        // Every result, moved or flipped, lies wholly inside the screen rectangle.
        EXPECT_TRUE(screen.contains(r)) << c.name;
    }
    // A screen with an offset work area (a panel at the top) keeps the pop-up below the panel.
    const QRect work(0, 30, 1000, 770);
    // Above a target at y 40, the top would be 40-144, which is above the work area starting at
    // 30, so the pop-up goes below the target: 40+20=60.
    EXPECT_EQ(ui::Popup::place({ 100, 40, 40, 20 }, size, Placement::Top, work).top(), 60);
}

// The popup's parent is the button it is placed against, and the form is shown so that real native
// windows exist for the press tests.
struct PopupFixture : ::testing::Test, SceneHarness {
    PopupFixture()
    {
        button->setBounds(20, 20, 80, 22);
        popup->setPlacementTarget(button);
        popup->setSize(175, 144);
        popup->OnClosePopup = [this](ui::Object*) { ++closes; };
        form->show();
    }
    // Builds a left-button press at local point 5,5 with the matching global position, and sends
    // it straight to the widget, so it is handled before sendEvent returns.
    void pressOn(QWidget* w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    ui::HudButton* button = new ui::HudButton(&root());
    ui::Popup* popup = new ui::Popup(button);
    int closes = 0;
};

TEST_F(PopupFixture, EscapeClosesItAlsoFromAFocusedControlInside)
{
    auto* field = new ui::Object(popup);
    field->setCanFocus(true);
    popup->popup();
    ASSERT_TRUE(popup->isOpen());
    EXPECT_TRUE(popup->form().visible());
    ui::Scene& s = popup->form().scene();
    // When it opens, the focus goes to the pop-up itself and not to the focusable child.
    EXPECT_EQ(s.focused(), popup);
    s.keyEvent(true, Qt::Key_Escape, QChar(), 0);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(popup->form().visible());
    EXPECT_EQ(closes, 1);
    popup->popup();
    // The second round moves the focus to the child, so the Escape must reach the pop-up from a
    // focused control inside it.
    field->setFocus();
    s.keyEvent(true, Qt::Key_Escape, QChar(), 0);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(closes, 2);
}

TEST_F(PopupFixture, APressInAnotherWindowClosesItAndOneInsideDoesNot)
{
    popup->popup();
    // A press in the pop-up's own window leaves it open; only the press in the main form's window
    // closes it, and counts one close.
    pressOn(popup->form().scene().nativeWidget());
    EXPECT_TRUE(popup->isOpen());
    pressOn(scene->nativeWidget());
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(closes, 1);
}

// The press that closes it is the whole of what that click does: what lies under the pointer hears
// neither the press, the drag nor the release; the next click reaches it.
TEST_F(PopupFixture, ThePressThatClosesItDoesNothingElse)
{
    // The point 50,150 used below lies inside this object, which covers 0..400 by 100..300.
    auto* under = new ui::Object(&root());
    under->setBounds(0, 100, 400, 200);
    int downs = 0, moves = 0, ups = 0, clicks = 0;
    under->OnMouseDown = [&](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ++downs; };
    under->OnMouseMove = [&](ui::Object*, ui::ShiftState, float, float) { ++moves; };
    under->OnMouseUp = [&](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ++ups; };
    under->OnClick = [&](ui::Object*) { ++clicks; };
    QWidget* w = scene->nativeWidget();
    auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    popup->popup();
    ASSERT_TRUE(popup->isOpen());
    send(QEvent::MouseButtonPress, { 50, 150 }, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(popup->isOpen());
    // The move still reports the left button as held, and the release then reports no buttons, as
    // a real drag would.
    send(QEvent::MouseMove, { 60, 160 }, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, { 60, 160 }, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(clicks, 0);
    // Once the pop-up is closed, a fresh press and release at the same point reach the object and
    // make one click.
    send(QEvent::MouseButtonPress, { 50, 150 }, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, { 50, 150 }, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
    // A press on its opener closes it and does not open it again.
    button->OnClick = [this](ui::Object*) { popup->popup(); };
    popup->popup();
    const QPointF opener = button->absoluteRect().center();
    send(QEvent::MouseButtonPress, opener, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, opener, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(popup->isOpen());
}

// A pop-up opened from a modal window (a combo box in the settings) must take the pointer: the
// click goes through the window system, where a modal window blocks the windows not its own.
TEST_F(PopupFixture, ThePointerReachesItWhenItOpensFromAModalWindow)
{
    QWidget* opener = scene->nativeWidget()->window();
    // Qt applies a change of window modality only when the window is shown, so the window is
    // hidden, made modal, then shown again.
    opener->hide();
    opener->setWindowModality(Qt::ApplicationModal);
    opener->show();
    auto* inside = new ui::Object(popup);
    inside->setBounds(0, 0, 175, 144);
    int presses = 0;
    inside->OnMouseDown = [&](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ++presses; };
    popup->popup();
    ASSERT_TRUE(popup->isOpen());
    QWindow* window = popup->form().nativeWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    // QTest::mouseClick on the pop-up's QWindow sends the click through the window system path.
    // Point 20,20 lies inside the child that fills the pop-up.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(popup->isOpen());
    popup->closePopup();
    opener->setWindowModality(Qt::NonModal);
}

TEST_F(PopupFixture, OpensBelowItsTargetOnTheScreen)
{
    popup->popup();
    // The button sits at 20,20 and is 22 high, so its bottom-left corner is 20,42 in the scene,
    // mapped here to screen coordinates.
    const QPoint targetBottomLeft = scene->nativeWidget()->mapToGlobal(QPoint(20, 42));
    EXPECT_EQ(popup->form().left(), targetBottomLeft.x());
    EXPECT_EQ(popup->form().top(), targetBottomLeft.y());
    EXPECT_EQ(popup->form().clientWidth(), 175);
    popup->closePopup();
}

TEST_F(PopupFixture, GoesWithItsOwner)
{
    // The weak pointer turns false once the pop-up is deleted; deleting its parent button does
    // this while it is still open.
    ui::Weak<ui::Popup> alive(popup);
    popup->popup();
    delete button;
    EXPECT_FALSE(alive);
}

} // namespace
