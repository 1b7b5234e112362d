/*
 * Tests a single-line text box: editing and selection keys, clipboard copy, cut and paste,
 * input-method composing, and mouse-drag selection. The fixture focuses the box and counts its
 * OnChange calls. Key presses go through the scene's keyEvent, so routing and focus rules apply as
 * they would in use. Other tests check that Return and Escape reach the enclosing object's
 * containerKey. They also check that leaving the field fires OnExit before a later button click.
 */
#include "platform/ui/HudButton.h"
#include "platform/ui/TextBox.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

struct TextBoxFixture : ::testing::Test, SceneHarness {
    TextBoxFixture()
    {
        box->setBounds(10, 10, 200, 22);
        box->OnChange = [this](ui::Object*) { ++changes; };
        box->setFocus();
    }
    // Sends a key press to the scene, which delivers it to the focused box.
    void key(int k, ui::ShiftState s = 0, QChar ch = QChar()) { scene->keyEvent(true, k, ch, s); }
    ui::TextBox* box = new ui::TextBox(&root());
    int changes = 0;
};

struct Key {
    int key;
    ui::ShiftState shift;
    QChar ch;
};

TEST_F(TextBoxFixture, EditingKeys)
{
    using namespace ui;
    struct Case {
        const char* name;
        QString start;
        int caret;
        std::vector<Key> keys;
        QString expected;
        int expectedCaret;
        QString selected;
    };
    // In "ctrl+backspace", the caret after "big" at 9 deletes back to 6, leaving both spaces. In
    // "korean typed", key 0 carries only the character.
    const Case cases[] = {
        { "type at the caret", "abc", 1, { { Qt::Key_X, 0, 'x' } }, "axbc", 2, "" },
        { "backspace", "abc", 2, { { Qt::Key_Backspace, 0, {} } }, "ac", 1, "" },
        { "delete", "abc", 0, { { Qt::Key_Delete, 0, {} } }, "bc", 0, "" },
        { "backspace at the start", "abc", 0, { { Qt::Key_Backspace, 0, {} } }, "abc", 0, "" },
        { "home and end", "abc", 1, { { Qt::Key_End, 0, {} }, { Qt::Key_Y, 0, 'y' }, { Qt::Key_Home, 0, {} }, { Qt::Key_Z, 0, 'z' } },
            "zabcy", 1, "" },
        { "shift selects, typing replaces", "hello world", 0,
            { { Qt::Key_Right, ssShift, {} }, { Qt::Key_Right, ssShift, {} }, { Qt::Key_J, 0, 'J' } }, "Jllo world", 1, "" },
        { "shift+end selects to the end", "hello world", 6, { { Qt::Key_End, ssShift, {} } }, "hello world", 11, "world" },
        { "ctrl+left jumps a word", "hello big world", 15, { { Qt::Key_Left, ssCtrl, {} } }, "hello big world", 10, "" },
        { "ctrl+backspace deletes a word", "hello big world", 9, { { Qt::Key_Backspace, ssCtrl, {} } }, "hello  world", 6, "" },
        { "ctrl+a then delete", "all of it", 3, { { Qt::Key_A, ssCtrl, {} }, { Qt::Key_Delete, 0, {} } }, "", 0, "" },
        { "left collapses a selection to its start", "abcdef", 4,
            { { Qt::Key_Left, ssShift, {} }, { Qt::Key_Left, ssShift, {} }, { Qt::Key_Left, 0, {} } }, "abcdef", 2, "" },
        { "korean typed", "", 0, { { 0, 0, QChar(0xD55C) }, { 0, 0, QChar(0xAE00) } }, QStringLiteral("한글"), 2, "" },
    };
    for (const Case& c : cases) {
        box->setText(c.start);
        // The second argument is the selection length, so 0 places a bare caret.
        box->select(c.caret, 0);
        for (const Key& k : c.keys)
            key(k.key, k.shift, k.ch);
        EXPECT_EQ(box->text(), c.expected) << c.name;
        EXPECT_EQ(box->caretPosition(), c.expectedCaret) << c.name;
        EXPECT_EQ(box->selText(), c.selected) << c.name;
    }
}

TEST_F(TextBoxFixture, CopyCutAndPasteGoThroughTheClipboard)
{
    QClipboard* clip = QGuiApplication::clipboard();
    box->setText("camera folder");
    box->select(0, 6);
    key(Qt::Key_C, ui::ssCtrl);
    EXPECT_EQ(clip->text(), "camera");
    // With the caret at 13, the end of "camera folder", Ctrl+V appends the clipboard.
    box->select(13, 0);
    key(Qt::Key_V, ui::ssCtrl);
    EXPECT_EQ(box->text(), "camera foldercamera");
    // Seven characters select "camera " with its space, which Ctrl+X removes and puts on the
    // clipboard.
    box->select(0, 7);
    key(Qt::Key_X, ui::ssCtrl);
    EXPECT_EQ(box->text(), "foldercamera");
    EXPECT_EQ(clip->text(), "camera ");
    clip->setText(QStringLiteral("/home/선생님\n/tmp"));
    box->selectAll();
    key(Qt::Key_Insert, ui::ssShift); // one line only: the rest of a pasted text is dropped
    EXPECT_EQ(box->text(), QStringLiteral("/home/선생님"));
    box->setReadOnly(true);
    key(Qt::Key_V, ui::ssCtrl);
    key(Qt::Key_A, 0, 'a');
    EXPECT_EQ(box->text(), QStringLiteral("/home/선생님"));
    // Only three changes are counted: the Ctrl+V paste, the cut and the Shift+Insert paste.
    // setText, the copy and the keys pressed while read-only add none.
    EXPECT_EQ(changes, 3);
}

TEST_F(TextBoxFixture, InputMethodComposesThenCommits)
{
    box->setText("ab");
    // The first argument is committed text and the second is text still being composed.
    scene->inputMethodEvent({}, QStringLiteral("ㅎ"));
    EXPECT_EQ(box->text(), "ab"); // composing is not yet text
    scene->inputMethodEvent({}, QStringLiteral("하"));
    scene->inputMethodEvent(QStringLiteral("한"), {});
    EXPECT_EQ(box->text(), QStringLiteral("ab한"));
    EXPECT_TRUE(box->acceptsTextInput());
}

TEST_F(TextBoxFixture, EnterAndEscapeAreLeftToTheWindowAndLeavingFiresExit)
{
    std::vector<int> keys;
    // It consumes every key offered to it as a container and records the key.
    struct Window : ui::Object {
        using ui::Object::Object;
        std::vector<int>* keys = nullptr;
        bool containerKey(int k, ui::ShiftState) override
        {
            keys->push_back(k);
            return true;
        }
    };
    auto* window = new Window(&root());
    window->keys = &keys;
    // The box is moved under the window so that keys the box leaves unhandled go up to the window.
    box->setParent(window);
    auto* other = new ui::TextBox(window);
    other->setBounds(10, 40, 100, 22);
    int exits = 0;
    box->OnExit = [&](ui::Object*) { ++exits; };
    box->setFocus();
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_EQ(keys, (std::vector<int> { Qt::Key_Return, Qt::Key_Escape }));
    // Tab moves the focus to the next text box, and leaving the field fires OnExit once.
    key(Qt::Key_Tab);
    EXPECT_TRUE(other->isFocused());
    EXPECT_EQ(exits, 1);
}

TEST_F(TextBoxFixture, AButtonOfTheWindowClickedAfterTypingComesAfterTheFieldWasLeft)
{
    std::vector<std::string> log;
    box->OnExit = [&](ui::Object*) { log.push_back("exit " + box->text().toStdString()); };
    auto* button = new ui::HudButton(&root());
    button->setBounds(10, 100, 70, 22);
    button->OnClick = [&](ui::Object*) { log.push_back("click"); };
    key(Qt::Key_2, 0, '2');
    key(Qt::Key_0, 0, '0');
    // The click lands inside the button at 10..80, 100..122.
    click({ 20, 110 });
    // OnExit runs before the click and already sees the typed "20".
    EXPECT_EQ(log, (std::vector<std::string> { "exit 20", "click" }));
    EXPECT_FALSE(box->isFocused());
}

TEST_F(TextBoxFixture, MouseDragSelects)
{
    box->setText("select me");
    // The drag runs from near the box's left edge to past its right end, so every character is
    // selected.
    drag({ { 16, 20 }, { 205, 20 } });
    EXPECT_EQ(box->selText(), "select me");
}

} // namespace
