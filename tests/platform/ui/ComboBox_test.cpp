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
    void key(int k, ui::ShiftState s = 0, QChar ch = QChar()) { scene->keyEvent(true, k, ch, s); }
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
    EXPECT_EQ(changes, (std::vector<int> { 1, 2, 0 }));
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
    key(Qt::Key_Down); // stays on the last
    EXPECT_EQ(combo->itemIndex(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(combo->itemIndex(), 1);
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

TEST_F(ComboFixture, AnEditableBoxTakesTypedTextAndAChosenItemFillsIt)
{
    combo->setEditable(true);
    int typed = 0;
    combo->OnTextChange = [&](ui::Object*) { ++typed; };
    combo->setText("https://search.example/?q=<#KEYWORD#>");
    combo->setFocus();
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(combo->text(), "https://search.example/?q=<#KEYWORD#");
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(combo->itemIndex(), -1);
    combo->setItemIndex(1);
    EXPECT_EQ(combo->text(), "800x600");
}

} // namespace
