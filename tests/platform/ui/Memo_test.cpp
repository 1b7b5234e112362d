/*
 * Drives a focused ui::Memo through scene key, wheel and mouse events. Checks selection by shifted
 * navigation keys, line breaking, and replacement of a selection by typed text. Also checks word
 * wrap with scrolling to the caret, and the mapping of points to text positions.
 */
#include "platform/ui/Memo.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

struct MemoFixture : ::testing::Test, SceneHarness {
    MemoFixture()
    {
        memo->setBounds(10, 10, 200, 80);
        memo->setFocus();
    }
    // Sends one key press with an optional shift state and character.
    void key(int k, ui::ShiftState s = 0, QChar ch = QChar()) { scene->keyEvent(true, k, ch, s); }
    ui::Memo* memo = new ui::Memo(&root());
};

TEST_F(MemoFixture, SelectionByKeysAcrossLines)
{
    struct Case {
        const char* name;
        int caret;
        std::vector<std::pair<int, ui::ShiftState>> keys;
        QString selected;
    };
    // Positions: "first line" spans 0 to 9 with its newline at 10, "second line" starts at 11 with
    // its newline at 22, and "third" starts at 23.
    memo->setText("first line\nsecond line\nthird");
    const Case cases[] = {
        { "shift+down takes a whole line from its start", 0, { { Qt::Key_Down, ui::ssShift } }, "first line\n" },
        { "shift+end to the line end", 11, { { Qt::Key_End, ui::ssShift } }, "second line" },
        { "shift+home from the middle", 18, { { Qt::Key_Home, ui::ssShift } }, "second " },
        { "ctrl+shift+end to the text end", 18, { { Qt::Key_End, ui::ssShift | ui::ssCtrl } }, "line\nthird" },
        { "shift+up back to the first line", 23, { { Qt::Key_Up, ui::ssShift } }, "second line\n" },
        { "ctrl+a", 5, { { Qt::Key_A, ui::ssCtrl } }, "first line\nsecond line\nthird" },
    };
    for (const Case& c : cases) {
        // Each case starts from a collapsed selection at its own caret, so no case inherits the
        // previous selection.
        memo->select(c.caret, 0);
        for (auto [k, s] : c.keys)
            key(k, s);
        EXPECT_EQ(memo->selText(), c.selected) << c.name;
    }
}

TEST_F(MemoFixture, EnterBreaksTheLineAndTypingReplacesTheSelection)
{
    memo->setText("ab");
    memo->select(1, 0);
    key(Qt::Key_Return);
    EXPECT_EQ(memo->lines(), (QStringList { "a", "b" }));
    memo->selectAll();
    // A key code of 0 with a character types that character, replacing the whole selection.
    key(0, 0, QChar(0xAC00));
    EXPECT_EQ(memo->text(), QStringLiteral("가"));
}

TEST_F(MemoFixture, LongTextWrapsAndScrollsToTheCaret)
{
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    memo->setText(words);
    // Sixty words with no newline stay one logical line however they wrap, while contentHeight
    // measures the wrapped layout.
    EXPECT_EQ(memo->lines().size(), 1);
    EXPECT_GT(memo->contentHeight(), 80 * 2); // one paragraph, wrapped over many lines
    memo->setWordWrap(false);
    EXPECT_LT(memo->contentHeight(), 30);
    memo->setWordWrap(true);
    EXPECT_EQ(memo->scrollTop(), 0);
    // Ctrl+End puts the caret at the text end, far below the memo's 80-pixel height, so the view
    // has to scroll.
    key(Qt::Key_End, ui::ssCtrl);
    EXPECT_GT(memo->scrollTop(), 0); // the caret at the end shows
    const QRectF caret = memo->textCursorRect();
    EXPECT_GE(caret.top(), 0);
    EXPECT_LE(caret.bottom(), memo->height());
    // A large upward wheel turn scrolls back and stops at the top, 0.
    scene->wheelEvent(0, 120 * 50, QPointF(50, 50));
    EXPECT_EQ(memo->scrollTop(), 0);
}

TEST_F(MemoFixture, MouseDragSelectsFromLineToLine)
{
    memo->setText("alpha\nbeta\ngamma");
    const int start = memo->positionAt({ 5, 8 });
    EXPECT_EQ(start, 0);
    const int onThird = memo->positionAt({ 150, 60 });
    // A point to the right of the last line maps to the text end: "alpha\n" and "beta\n" are 11
    // characters, plus 5 for "gamma", gives 16.
    EXPECT_EQ(onThird, 16); // past the end of "gamma"
    // Dragging past the memo's bottom-right corner extends the selection to the end of the text.
    drag({ { 15, 18 }, { 300, 300 } });
    EXPECT_EQ(memo->selText(), "alpha\nbeta\ngamma");
}

} // namespace
