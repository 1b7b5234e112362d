/*
 * Tests ComboBox through a fixture holding three entries with values 2, 3 and 4, logging itemIndex
 * at each OnChange. The tests cover choosing by value, choosing by arrow keys, and the list opened
 * by Alt+Down or a click. Once open, the list takes keys and clicks in the popup form's own scene.
 * They also check what a read-only box shows with nothing chosen, when OnSelect fires though
 * OnChange does not, and how an editable box keeps its text.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Scene.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

struct ComboFixture : ::testing::Test, SceneHarness {
    ComboFixture()
    {
        combo->setBounds(10, 10, 302, 22);
        // The record resolutions: two entries holding the values 2 and 3.
        combo->addItem("640x480", 2);
        combo->addItem("800x600", 3);
        combo->addItem(QStringLiteral("1024x768 (권장)"), 4);
        combo->OnChange = [this](ui::Object*) { changes.push_back(combo->itemIndex()); };
    }
    // Sends a key into the main scene with the given shift state and character.
    void key(int k, ui::ShiftState s = 0, QChar ch = QChar()) { scene->keyEvent(true, k, ch, s); }
    // Member initializers run before the constructor body, so the combo already exists for
    // setBounds and addItem.
    ui::ComboBox* combo = new ui::ComboBox(&root());
    std::vector<int> changes;
};

TEST_F(ComboFixture, SelectionByValue)
{
    struct Case {
        QVariant value;
        bool found;
        int index;
        QString text;
    };
    // Each case runs after the one before it, so "found" and the index left behind depend on
    // order.
    const Case cases[] = {
        { 3, true, 1, "800x600" },
        { 4, true, 2, QStringLiteral("1024x768 (권장)") },
        { 7, false, 2, QStringLiteral("1024x768 (권장)") }, // no entry holds it: nothing changes
        { 2, true, 0, "640x480" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo->selectValue(c.value), c.found);
        EXPECT_EQ(combo->itemIndex(), c.index);
        EXPECT_EQ(combo->text(), c.text);
        EXPECT_EQ(combo->value(), combo->itemValue(c.index));
    }
    // Value 7 matched nothing and logged no change.
    EXPECT_EQ(changes, (std::vector<int> { 1, 2, 0 }));
    // Emptying the list leaves index -1 and an invalid value.
    combo->clear();
    EXPECT_EQ(combo->itemIndex(), -1);
    EXPECT_FALSE(combo->value().isValid());
}

TEST_F(ComboFixture, KeysChooseAndTheListOpensAndChooses)
{
    combo->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    // Down on the last entry does not wrap round to the first.
    key(Qt::Key_Down); // stays on the last
    EXPECT_EQ(combo->itemIndex(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(combo->itemIndex(), 1);
    // Alt+Down opens the list with its list box focused; Up from row 1 and Return choose row 0 and
    // close it.
    key(Qt::Key_Down, ui::ssAlt);
    ASSERT_TRUE(combo->isDroppedDown());
    ui::Scene& list = combo->popup().form().scene();
    EXPECT_EQ(list.focused(), &combo->listBox());
    list.keyEvent(true, Qt::Key_Up, QChar(), 0);
    list.keyEvent(true, Qt::Key_Return, QChar(), 0);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(combo->itemIndex(), 0);
    // A click on a read-only box opens the list; a click on a row chooses and closes it.
    click({ 100, 20 });
    ASSERT_TRUE(combo->isDroppedDown());
    // Rows are taken as 22 high starting 2 down, so y = 2 + 44 + 10 lands inside row 2.
    const QPointF third = combo->listBox().localToAbsolute({ 50, 2 + 22 * 2 + 10 });
    list.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, third);
    list.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, third);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(combo->itemIndex(), 2);
    // Escape closes the list and keeps the choice.
    combo->dropDown();
    list.keyEvent(true, Qt::Key_Escape, QChar(), 0);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(combo->itemIndex(), 2);
}

// A read-only box shows the chosen item or nothing: never the text of an item no longer chosen.
TEST_F(ComboFixture, AReadOnlyBoxWithNoChosenItemShowsNoText)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        int index;
        QString text;
    };
    // An index past the end is not clamped: nothing is chosen and the text is empty.
    const Case cases[] = {
        { "chosen", [&] { combo->setItemIndex(2); }, 2, QStringLiteral("1024x768 (권장)") },
        { "none chosen", [&] { combo->setItemIndex(-1); }, -1, QString() },
        { "chosen again", [&] { combo->selectValue(3); }, 1, "800x600" },
        { "an index past the list", [&] { combo->setItemIndex(7); }, -1, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(combo->itemIndex(), c.index);
        EXPECT_EQ(combo->text(), c.text);
    }
}

// Choosing in the open list is told also when the item was chosen already; keys and code are not.
TEST_F(ComboFixture, AChoiceInTheOpenListIsToldAlsoWhenNothingChanges)
{
    std::vector<int> selects;
    combo->OnSelect = [&](ui::Object*) { selects.push_back(combo->itemIndex()); };
    combo->setItemIndex(1);
    combo->setFocus();
    // Down moves from 1 to 2 by key: OnChange hears it, OnSelect does not.
    key(Qt::Key_Down);
    EXPECT_TRUE(selects.empty());
    ui::Scene& list = combo->popup().form().scene();
    const auto clickRow = [&](int row) {
        click({ 100, 20 });
        ASSERT_TRUE(combo->isDroppedDown());
        const QPointF at = combo->listBox().localToAbsolute({ 50, 2 + 22.0f * row + 10 });
        list.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, at);
        list.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, at);
        EXPECT_FALSE(combo->isDroppedDown());
    };
    // Row 2 is already chosen: OnSelect hears it, and changes stays {1, 2}.
    clickRow(2); // the one already chosen
    EXPECT_EQ(selects, (std::vector<int> { 2 }));
    EXPECT_EQ(changes, (std::vector<int> { 1, 2 }));
    clickRow(0);
    combo->dropDown();
    // Return on the highlighted row 0 reports a select again, but nothing changes.
    list.keyEvent(true, Qt::Key_Return, QChar(), 0);
    EXPECT_EQ(selects, (std::vector<int> { 2, 0, 0 }));
    EXPECT_EQ(changes, (std::vector<int> { 1, 2, 0 }));
    // Escape chooses nothing.
    combo->dropDown();
    list.keyEvent(true, Qt::Key_Escape, QChar(), 0);
    EXPECT_EQ(selects.size(), 3u);
}

TEST_F(ComboFixture, AnEditableBoxTakesTypedTextAndAChosenItemFillsIt)
{
    combo->setEditable(true);
    int typed = 0;
    combo->OnTextChange = [&](ui::Object*) { ++typed; };
    // The text is set before focus, and typed is 1 once both setText and Backspace are done.
    combo->setText("https://search.example/?q=<#KEYWORD#>");
    combo->setFocus();
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(combo->text(), "https://search.example/?q=<#KEYWORD#");
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(combo->itemIndex(), -1);
    // Choosing an item overwrites the typed text with the item's.
    combo->setItemIndex(1);
    EXPECT_EQ(combo->text(), "800x600");
    // Its text is the user's, also when no item is chosen.
    combo->setText("typed");
    // Unlike a read-only box, clearing the choice keeps the text.
    combo->setItemIndex(-1);
    EXPECT_EQ(combo->text(), "typed");
}

} // namespace
