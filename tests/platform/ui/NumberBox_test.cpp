/*
 * Drives a ui::NumberBox through scene key, mouse and wheel events. Typed text becomes the value
 * only when taken: by Return, Enter, leaving the field, or a click outside the box. Taken values
 * are clamped to min and max, and Escape brings back the old text. Arrow and page keys, the arrow
 * buttons, the wheel and dragging step the value by the horizontal or vertical increment.
 * OnChange, recorded by the fixture, fires only when the value changes.
 */
#include "platform/ui/ArrowButton.h"
#include "platform/ui/HudButton.h"
#include "platform/ui/NumberBox.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// The auto-capture window's box: 1 to 500, steps 1 and 5, at (10, 10), 91 x 22.
struct NumberBoxFixture : ::testing::Test, SceneHarness {
    NumberBoxFixture()
    {
        box->setBounds(10, 10, 91, 22);
        box->setMin(1);
        box->setMax(500);
        box->setValue(1);
        box->setHorzIncrement(1);
        box->setVertIncrement(5);
        box->OnChange = [this](ui::Object*) { changes.push_back(box->value()); };
    }
    void key(int k, QChar ch = QChar(), ui::ShiftState s = 0) { scene->keyEvent(true, k, ch, s); }
    // Turns each character into a key press carrying that character; anything that is not a digit
    // is sent as the minus key.
    void type(const QString& text)
    {
        for (QChar c : text)
            key(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Minus, c);
    }
    ui::NumberBox* box = new ui::NumberBox(&root());
    std::vector<double> changes;
};

TEST_F(NumberBoxFixture, TypedNumbersAreClampedWhenTaken)
{
    struct Case {
        QString typed;
        int taking; // the key that takes it, or 0 for leaving the field
        double expected;
    };
    // 9999 clamps down to the max of 500, 0 and -7 clamp up to the min of 1, and a lone minus is
    // not a number.
    const Case cases[] = {
        { "42", Qt::Key_Return, 42 },
        { "9999", Qt::Key_Return, 500 },
        { "0", Qt::Key_Enter, 1 },
        { "-7", 0, 1 },
        { "250", 0, 250 },
        { "-", Qt::Key_Return, 250 }, // not a number: the old value stays
    };
    auto* other = new ui::Object(&root());
    other->setCanFocus(true);
    for (const Case& c : cases) {
        box->setFocus(); // the whole number is selected: typing replaces it
        type(c.typed);
        EXPECT_EQ(box->text(), c.typed);
        if (c.taking)
            key(c.taking);
        else
            other->setFocus();
        EXPECT_EQ(box->value(), c.expected) << c.typed.toStdString();
        // After each case, the text is reformatted from the value, including when the typed text
        // was rejected.
        EXPECT_EQ(box->text(), box->valueText());
    }
}

TEST_F(NumberBoxFixture, EscapeBringsTheOldNumberBack)
{
    box->setValue(30);
    box->setFocus();
    type("77");
    key(Qt::Key_Escape);
    EXPECT_EQ(box->text(), "30");
    EXPECT_EQ(box->value(), 30);
}

TEST_F(NumberBoxFixture, StepsGoByTheirIncrementsAndStopAtTheEnds)
{
    struct Case {
        double start;
        int key;
        double expected;
    };
    // Up and Down step by the horizontal increment 1, and PageUp and PageDown by the vertical
    // increment 5. 498 + 5 stops at 500, and 3 - 5 stops at 1.
    const Case cases[] = {
        { 10, Qt::Key_Up, 11 },
        { 10, Qt::Key_Down, 9 },
        { 10, Qt::Key_PageUp, 15 },
        { 10, Qt::Key_PageDown, 5 },
        { 498, Qt::Key_PageUp, 500 },
        { 3, Qt::Key_PageDown, 1 },
        { 1, Qt::Key_Down, 1 },
    };
    box->setFocus();
    for (const Case& c : cases) {
        box->setValue(c.start);
        key(c.key);
        EXPECT_EQ(box->value(), c.expected) << c.start << " key " << c.key;
    }
}

TEST_F(NumberBoxFixture, ArrowButtonsAndTheWheelStepByTheHorizontalIncrement)
{
    EXPECT_EQ(box->upButton().width(), 11);
    EXPECT_EQ(box->upButton().height(), 11);
    box->setValue(10);
    const QPointF up = box->upButton().localToAbsolute(QPointF(5, 5));
    const QPointF down = box->downButton().localToAbsolute(QPointF(5, 5));
    // Up twice and down once: 10 + 1 + 1 - 1 = 11.
    click(up);
    click(up);
    click(down);
    EXPECT_EQ(box->value(), 11);
    // One wheel notch of 120 steps once by the horizontal increment, in the direction of the turn.
    scene->wheelEvent(0, 120, QPointF(30, 20));
    EXPECT_EQ(box->value(), 12);
    scene->wheelEvent(0, -120, QPointF(30, 20));
    EXPECT_EQ(box->value(), 11);
}

TEST_F(NumberBoxFixture, DraggingStepsSidewaysAndUpOrDown)
{
    box->setValue(100);
    drag({ { 30, 20 }, { 42, 20 } }); // 12 px right: three horizontal steps
    EXPECT_EQ(box->value(), 103);
    drag({ { 30, 20 }, { 30, 12 } }); // 8 px up: two vertical steps
    // Three horizontal steps of 1 gave 103, and two vertical steps of 5 add 10, giving 113.
    EXPECT_EQ(box->value(), 113);
}

TEST_F(NumberBoxFixture, ChangeFiresOnlyWhenTheValueChanges)
{
    box->setValue(5);
    box->setValue(5);
    box->setValue(600);
    box->setMax(300);
    // Setting 5 again fires nothing, and 600 is clamped to 500. Lowering the max to 300 pulls the
    // value down and fires once more.
    EXPECT_EQ(changes, (std::vector<double> { 5, 500, 300 }));
}

TEST_F(NumberBoxFixture, FloatValuesKeepTheirDigitsAndPastedTextIsFiltered)
{
    box->setValueType(ui::NumberType::Float);
    box->setDecimalDigits(1);
    box->setValue(2.46);
    // With one decimal digit, 2.46 is rounded to 2.5 when set.
    EXPECT_EQ(box->value(), 2.5);
    EXPECT_EQ(box->text(), "2.5");
    QGuiApplication::clipboard()->setText("12a.5x");
    box->setFocus();
    // Ctrl+V pastes the clipboard with characters that cannot belong to a number dropped, so
    // "12a.5x" becomes "12.5".
    key(Qt::Key_V, QChar(), ui::ssCtrl);
    EXPECT_EQ(box->text(), "12.5");
    key(Qt::Key_Return);
    EXPECT_EQ(box->value(), 12.5);
}

TEST_F(NumberBoxFixture, AButtonClickedRightAfterTypingSeesTheTypedNumber)
{
    // A button of the same window, an empty spot of it, and a button of another window.
    SceneHarness otherWindow;
    std::vector<double> seen;
    auto makeButton = [&](ui::Object& parent) {
        auto* b = new ui::HudButton(&parent);
        b->setBounds(10, 100, 70, 22);
        b->OnClick = [&](ui::Object*) { seen.push_back(box->value()); };
    };
    makeButton(root());
    makeButton(otherWindow.root());
    struct Case {
        SceneHarness* window;
        QPointF at;
        bool focusStays;
    };
    // Each case names the window that is clicked, the point, and whether focus stays in the box.
    // Focus stays only when the click lands in the other window.
    const Case cases[] = { { this, { 20, 110 }, false }, { this, { 300, 250 }, false }, { &otherWindow, { 20, 110 }, true } };
    int typed = 7;
    for (const Case& c : cases) {
        seen.clear();
        click({ 20, 20 });
        ASSERT_TRUE(box->isFocused());
        // Ctrl+A selects all the text, so the typed number replaces it.
        key(Qt::Key_A, QChar(), ui::ssCtrl);
        const double before = box->value();
        // The typed numbers are 8, 9 and 10, so each taken value differs from the one before.
        type(QString::number(++typed));
        ASSERT_EQ(box->value(), before); // typing alone takes nothing
        c.window->click(c.at);
        // Whichever click follows, the typed number is already taken. For the two button clicks,
        // seen shows that OnClick observed the new value.
        EXPECT_EQ(box->value(), typed);
        EXPECT_EQ(box->text(), QString::number(typed));
        if (c.at.y() == 110) {
            EXPECT_EQ(seen, std::vector<double> { double(typed) });
        }
        EXPECT_EQ(box->isFocused(), c.focusStays);
    }
}

TEST_F(NumberBoxFixture, APressInsideTheBoxKeepsTheTypingGoing)
{
    box->setValue(30);
    click({ 20, 20 });
    key(Qt::Key_A, QChar(), ui::ssCtrl);
    type("4");
    click({ 85, 20 }); // behind the text: the caret goes to its end
    type("2");
    EXPECT_EQ(box->text(), "42");
    // Clicking inside the box neither takes nor resets the text, so the value stays 30 until
    // Return.
    EXPECT_EQ(box->value(), 30);
    key(Qt::Key_Return);
    EXPECT_EQ(box->value(), 42);
    EXPECT_EQ(changes.back(), 42);
}

TEST_F(NumberBoxFixture, ANotEditableBoxIgnoresTyping)
{
    box->setEditable(false);
    box->setValue(20);
    box->setFocus();
    type("3");
    EXPECT_EQ(box->text(), "20");
    // With editing off, typed digits are ignored, but key steps still work: 20 + 1 = 21.
    key(Qt::Key_Up);
    EXPECT_EQ(box->value(), 21);
}

} // namespace
