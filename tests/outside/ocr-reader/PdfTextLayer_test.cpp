// The invisible text over a PDF page: a word a text object, Korean syllables read apart laid as
// their one word, a space after each word but a line's last.
#include "PdfDocument.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

using namespace reader;

namespace {

Word word(const char* text, int left, int right, bool spaceBefore = true)
{
    Word w;
    w.text = text;
    w.box = { left, 100, right, 140 };
    w.confidence = 90;
    w.spaceBefore = spaceBefore;
    return w;
}

// The hexadecimal codes of each text object, in order.
QStringList shownCodes(const std::string& layer)
{
    QStringList codes;
    static const QRegularExpression shown(QStringLiteral("\\[<([0-9A-F]*)>\\] TJ"));
    for (const QRegularExpressionMatch& m : shown.globalMatch(QString::fromStdString(layer)))
        codes += m.captured(1);
    return codes;
}

}

TEST(PdfTextLayer, KoreanSyllablesReadApartAreLaidAsOneWord)
{
    Line korean;
    // "오늘은 맑다": the engine read the first word as two pieces with no blank between them.
    korean.words = { word("오", 100, 140), word("늘은", 140, 220, false), word("맑다", 240, 320) };
    korean.box = { 100, 100, 320, 140 };
    Line english;
    english.words = { word("Read", 100, 180), word("the", 195, 250), word("page", 265, 350) };
    english.box = { 100, 160, 350, 200 };
    const std::string layer = textLayer({ korean, english }, 1000, 0.24);
    EXPECT_EQ(shownCodes(layer),
        (QStringList { "C624B298C7400020", "B9D1B2E4", "0052006500610064" "0020", "007400680065" "0020", "0070006100670065" }));
    // Invisible, and within one text block.
    EXPECT_NE(layer.find("3 Tr"), std::string::npos);
    EXPECT_EQ(layer.rfind("BT", 0), 0u);
}

TEST(PdfTextLayer, EachWordSpansItsPlaceOnThePage)
{
    Line line;
    line.words = { word("ab", 100, 200), word("cd", 300, 400) };
    line.box = { 100, 100, 400, 140 };
    const double scale = 0.5;
    const std::string layer = textLayer({ line }, 1000, scale);
    // Font size the line's height; the first word stretched up to the next word's start: three
    // glyphs of half the size each, 200 pixels wide.
    const double size = 40 * scale, width = 200 * scale;
    const QString expected = QStringLiteral("/F1 %1 Tf %2 Tz 1 0 0 1 %3 %4 Tm")
                                 .arg(size, 0, 'f', 2)
                                 .arg(100.0 * width / (3 * 0.5 * size), 0, 'f', 2)
                                 .arg(100 * scale, 0, 'f', 2)
                                 .arg((1000 - 140) * scale, 0, 'f', 2);
    EXPECT_NE(layer.find(expected.toStdString()), std::string::npos) << layer;
}
