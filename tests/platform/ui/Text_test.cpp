/*
 * Tests text rendering by finding the visible ink in a screenshot. It checks that alignment puts
 * the ink in the matching halves, that word wrap adds lines, that a vertical gradient fill runs
 * red to blue, and that Hangul produces ink.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// The columns and rows of an image that hold any visible pixel.
QRect inkBounds(const QImage& image)
{
    // The box grows to hold each pixel whose alpha is over 64. If there is none, it stays empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 64)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct TextAlignCase {
    ui::TextAlign horz;
    ui::TextAlign vert;
    bool inLeftHalf, inRightHalf, inTopHalf, inBottomHalf;
};

class TextAlignTest : public ::testing::TestWithParam<TextAlignCase> { };

TEST_P(TextAlignTest, TextStandsWhereItIsAligned)
{
    ui::Text t;
    t.setSize(300, 100);
    t.setWordWrap(false);
    t.setText("Wx");
    t.setFill(ui::Brush::solid(Qt::white));
    t.setHorzTextAlign(GetParam().horz);
    t.setVertTextAlign(GetParam().vert);
    const QRect ink = inkBounds(t.makeScreenshot());
    ASSERT_FALSE(ink.isEmpty());
    // The 300 x 100 object splits into halves at x 150 and y 50. Centred ink crosses both lines,
    // so all four checks are true.
    EXPECT_EQ(ink.left() < 150, GetParam().inLeftHalf);
    EXPECT_EQ(ink.right() >= 150, GetParam().inRightHalf);
    EXPECT_EQ(ink.top() < 50, GetParam().inTopHalf);
    EXPECT_EQ(ink.bottom() >= 50, GetParam().inBottomHalf);
}

INSTANTIATE_TEST_SUITE_P(Text, TextAlignTest,
    ::testing::Values(TextAlignCase { ui::TextAlign::Leading, ui::TextAlign::Leading, true, false, true, false },
        TextAlignCase { ui::TextAlign::Trailing, ui::TextAlign::Trailing, false, true, false, true },
        TextAlignCase { ui::TextAlign::Center, ui::TextAlign::Center, true, true, true, true }));

TEST(Text, WordWrapBreaksLongLines)
{
    ui::Text t;
    t.setSize(80, 200);
    t.setFill(ui::Brush::solid(Qt::white));
    t.setVertTextAlign(ui::TextAlign::Leading);
    t.setText("one two three four five six");
    // Wrapping into 80 pixels must give more than twice the height of one unwrapped line.
    const int wrapped = inkBounds(t.makeScreenshot()).height();
    t.setWordWrap(false);
    const int single = inkBounds(t.makeScreenshot()).height();
    EXPECT_GT(wrapped, 2 * single);
}

TEST(Text, GradientFillRunsTopToBottom)
{
    ui::Text t;
    t.setSize(100, 40);
    ui::Font f;
    f.size = 40;
    f.bold = true;
    t.setFont(f);
    t.setText("II");
    t.setFill(ui::Brush::vertical(Qt::red, Qt::blue));
    const QImage shot = t.makeScreenshot();
    const QRect ink = inkBounds(shot);
    ASSERT_GT(ink.height(), 10);
    // Returns the first fully opaque pixel on the row, or an invalid colour if there is none.
    auto inkColourOnRow = [&](int y) {
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (shot.pixelColor(x, y).alpha() == 255)
                return shot.pixelColor(x, y);
        return QColor();
    };
    // Rows one inside the ink's top and bottom avoid the anti-aliased edges.
    const QColor top = inkColourOnRow(ink.top() + 1);
    const QColor bottom = inkColourOnRow(ink.bottom() - 1);
    EXPECT_GT(top.red(), top.blue());
    EXPECT_GT(bottom.blue(), bottom.red());
}

TEST(Text, KoreanTextRenders)
{
    ui::Text t;
    t.setSize(120, 30);
    t.setFill(ui::Brush::solid(Qt::white));
    t.setText(QString::fromUtf8("\xEC\xBA\xA1\xEC\xB2\x98")); // two Hangul syllables
    EXPECT_GT(inkBounds(t.makeScreenshot()).width(), 10);
}

} // namespace
