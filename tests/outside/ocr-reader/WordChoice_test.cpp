// One page read by the Korean and by the English model, made one text word by word.
#include "WordChoice.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace reader;

namespace {

// A word as a reading gives it: text, left and right edge, confidence, a blank before it or not.
struct W {
    // Only columns are given; line() puts every word on the same rows. spaceBefore defaults to
    // true, so a case sets it false only for a piece that joins the word before it.
    const char* text;
    int left, right;
    float confidence;
    bool spaceBefore = true;
};

// Builds a line from words given left to right, all between rows top and bottom (100 to 140 unless
// given). The line's box is the union of its words' boxes.
Line line(std::initializer_list<W> words, int top = 100, int bottom = 140)
{
    Line l;
    for (const W& w : words) {
        Word word;
        word.text = w.text;
        word.box = { w.left, top, w.right, bottom };
        word.confidence = w.confidence;
        word.spaceBefore = w.spaceBefore;
        // The first word seeds the line's box, so the unions that follow take in only the words'
        // own boxes and nothing from a default box.
        if (l.words.empty())
            l.box = word.box;
        l.box = unite(l.box, word.box);
        l.words.push_back(word);
    }
    return l;
}

// The expected texts in the cases show the layout: each line of the page is one line of text
// ending in a newline.
std::string textOf(const PageText& page)
{
    return plainText(page);
}

// The English model's reading of any stretch it is asked for: `text`, its symbols spread evenly
// over the stretch, each as sure as `confidence`.
ReadAgain readingAgain(const char* text, float confidence)
{
    // The text is captured as a std::string, so the lambda keeps its own copy after the caller's
    // pointer is gone. The reading ignores what lies in the box: it answers every box with the
    // same text and confidence, set in the box it was asked for.
    return [text = std::string(text), confidence](const Box& box) -> std::optional<Word> {
        Word w;
        w.text = text;
        w.box = box;
        w.confidence = confidence;
        std::vector<std::string> points;
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            // Steps over one UTF-8 character by its lead byte: 0xF0 and above starts four bytes,
            // 0xE0 three, 0xC0 two, anything else one. For example, "20°C" splits into 2, 0, ° and
            // C, four points, the ° taking two bytes.
            i += (static_cast<unsigned char>(text[i]) >= 0xF0) ? 4 : (static_cast<unsigned char>(text[i]) >= 0xE0) ? 3 : (static_cast<unsigned char>(text[i]) >= 0xC0) ? 2 : 1;
            points.push_back(text.substr(start, i - start));
        }
        // Each point gets an equal whole share of the box's width, at least 1. A width() of 98
        // over 4 points gives 24, so the last symbol ends 96 columns from the box's left and 2
        // columns go uncovered. The inner max keeps an empty text from dividing by zero.
        const int step = std::max(1, box.width() / std::max(1, static_cast<int>(points.size())));
        for (size_t i = 0; i < points.size(); ++i) {
            // Symbol i starts i steps from the box's left, so the symbols run left to right with
            // no gaps or overlaps between them.
            const int left = box.left + static_cast<int>(i) * step;
            w.symbols.push_back({ points[i], { left, box.top, left + step, box.bottom }, confidence });
        }
        return w;
    };
}

}

TEST(WordChoice, EachStretchOfALineTakesTheReadingThatSuitsIt)
{
    struct Case {
        const char* what;
        Line korean, english;
        const char* expected;
    };
    // Each case is one line read by both models, with matching word boxes, and confidence alone
    // does not decide. In the first case the English HAS at 92.7 is nearly as sure as the Korean
    // 93, yet the Korean words stay. In the second, English words at 96.6 and 96.5 replace digits
    // read at 31 and 77. Where the Korean model's pieces join with no space before them
    // (spaceBefore false), the text keeps them joined, as in 모눔은, whose misread 눔 at 0 stays with
    // its word.
    const Case cases[] = {
        { "Korean words stay Korean over confident Latin garbage",
            line({ { "실험을", 100, 200, 93 }, { "했습니다.", 215, 350, 93 } }), line({ { "HAS", 100, 200, 92.7f }, { "WSUC}.", 215, 350, 43 } }),
            "실험을 했습니다.\n" },
        { "English words come from the English reading over digits and signs",
            line({ { "106『「", 100, 180, 31 }, { "50660", 195, 290, 77 } }), line({ { "river", 100, 180, 96.6f }, { "speed", 195, 290, 96.5f } }),
            "river speed\n" },
        { "an English word the Korean model took for a syllable or two",
            line({ { "다6", 100, 150, 28 }, { "02나히", 165, 280, 45 } }), line({ { "the", 100, 150, 96.7f }, { "natural", 165, 280, 95.9f } }),
            "the natural\n" },
        { "syllables read apart are judged as their whole word, a misread one and its sign with it",
            line({ { "모", 100, 134, 93 }, { "눔", 134, 168, 0, false }, { "은", 168, 202, 93, false }, { ",", 202, 210, 60, false } }),
            line({ { "SSS,", 100, 210, 53 } }), "모눔은,\n" },
        { "a mixed line keeps each script in its place, with spaces where the readings meet",
            line({ { "오늘", 100, 170, 97 }, { "10616", 185, 260, 30 }, { "실험을", 275, 380, 93 } }),
            line({ { "QS", 100, 170, 62 }, { "river", 185, 260, 96.6f }, { "HAS", 275, 380, 90 } }), "오늘 river 실험을\n" },
        { "a speck the Korean model alone saw beside an English word is left out",
            line({ { "ㄷ8다", 284, 355, 40 }, { "1", 357, 368, 87 } }), line({ { "Each", 284, 361, 96.7f } }), "Each\n" },
        { "an unsure syllable touching sure English is a piece of it",
            line({ { "6×", 177, 219, 75 }, { "튜", 218, 240, 0 }, { "타", 316, 342, 38 } }),
            line({ { "Next", 146, 222, 96.6f }, { "month", 236, 341, 96.6f } }), "Next month\n" },
        { "an English word whose box reaches into the Korean word after it keeps its place beside it",
            line({ { "59100", 1224, 1352, 27 }, { "을", 1320, 1343, 93 } }), line({ { "string", 1224, 1352, 93 }, { "S", 1333, 1353, 92 } }),
            "string 을\n" },
        { "unsure garbage reaching into a Korean word goes",
            line({ { "notebook", 452, 600, 20 }, { "에", 616, 640, 97 } }), line({ { "notebook", 452, 600, 93 }, { "O|", 612, 680, 49 } }),
            "notebook 에\n" },
        { "an unsure English word stands where the Korean model saw only digits",
            line({ { "다리", 1600, 1700, 93 }, { "6011", 1767, 1864, 20 } }), line({ { "Ch2t", 1600, 1700, 50 }, { "pridge", 1767, 1864, 33 } }),
            "다리 pridge\n" },
        { "an unsure word where the Korean model saw nothing is a speck",
            line({ { "값", 100, 130, 93 } }), line({ { "값", 100, 130, 60 }, { "~", 400, 420, 30 } }), "값\n" },
        { "an English word the Korean model took for a syllable amid digits, sure of it",
            line({ { "5다1001", 1189, 1292, 90 } }), line({ { "school", 1188, 1292, 97 } }), "school\n" },
        { "digits both read the same way come once",
            line({ { "2024년", 100, 230, 91 }, { "3", 245, 260, 92.8f } }), line({ { "2024'd", 100, 230, 70 }, { "3", 245, 260, 95 } }),
            "2024년 3\n" },
    };
    // The later cases pin the edges. A Korean 1 at 357-368, only partly under the English Each
    // (284-361), is dropped. A Korean word of digits at 20 against an English word at 33 gives the
    // English word. An English ~ at 400-420, where the Korean model saw nothing, is dropped. The 3
    // that both models read is written once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pages are one line each, and chooseWords is called with no crop reading.
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english })), c.expected);
    }
}

TEST(WordChoice, LinesOnlyOneReadingFoundKeepTheirPlaceWhenSure)
{
    // The rows place the lines: Korean lines at 100-140 and 300-340, an English-only line at
    // 200-240 between them, and an English line at 400-440 read only at 30. english1 shares
    // korean1's rows, so it is the English reading of that same line.
    const Line korean1 = line({ { "첫", 100, 140, 95 }, { "줄", 155, 195, 95 } }, 100, 140);
    const Line korean3 = line({ { "셋째", 100, 180, 95 } }, 300, 340);
    const Line englishOnly = line({ { "Second", 100, 220, 96 }, { "line", 235, 300, 95 } }, 200, 240);
    const Line unsure = line({ { "~~", 100, 140, 30 } }, 400, 440);
    const Line english1 = line({ { "XZ", 100, 195, 40 } }, 100, 140);
    // The result comes in row order, with the English-only line between the two Korean ones, and
    // the line read at 30 is left out.
    EXPECT_EQ(textOf(chooseWords({ korean1, korean3 }, { english1, englishOnly, unsure })), "첫 줄\nSecond line\n셋째\n");
    // A line the English reading lacks is the Korean reading's alone.
    EXPECT_EQ(textOf(chooseWords({ korean1, korean3 }, {})), "첫 줄\n셋째\n");
}

// Real readings of tuning pages: the feet of a line's brackets the engine took for a line of their
// own, read between two lines of a notice as "kee bee ae" (A4, level), and a speck read as jamo and
// signs by the Korean model alone. A line of English on a Korean page, which the Korean model reads
// as digits and signs, and a line of digits only the Korean model is sure of, stay.
TEST(WordChoice, LinesNeitherModelReadsAsWordsOfItsScriptAreNoText)
{
    // The notice's lines: above and below are Korean text read at 93 to 96.9, while their English
    // readings are lower, at 0 to 64.1.
    const Line above = line({ { "학부모", 175, 330, 93 }, { "좌석은", 350, 470, 93 }, { "급식비", 2001, 2124, 96.9f } }, 369, 415);
    const Line aboveEnglish = line({ { "OASe", 175, 330, 0 }, { "HSS", 350, 470, 63 }, { "SAY]", 2001, 2124, 24.3f } }, 369, 415);
    const Line below = line({ { "내고,", 601, 693, 95.2f }, { "도서관", 711, 838, 93.3f } }, 443, 489);
    const Line belowEnglish = line({ { "UT,", 601, 693, 54.3f }, { "SME", 711, 838, 64.1f } }, 443, 489);
    // The feet span rows 397-414, 17 rows high, inside the 369-415 of the line above. The Korean
    // model reads them at 45.7 to 71.5 as signs and digits, and the English model reads them at
    // 15.4 to 41.2 as short Latin words. Neither reading reaches the expected text.
    const Line feet = line({ { "~", 1551, 1682, 45.7f }, { "~", 1605, 1628, 71.5f }, { "46", 1648, 1682, 55.1f } }, 397, 414);
    const Line feetEnglish = line({ { "kee", 1547, 1585, 41.2f }, { "bee", 1597, 1632, 28.6f }, { "ae", 1654, 1685, 15.4f } }, 397, 414);
    EXPECT_EQ(textOf(chooseWords({ above, feet, below }, { aboveEnglish, feetEnglish, belowEnglish })), "학부모 좌석은 급식비\n내고, 도서관\n");

    // The same feet on the page lit by a lamp, read by the Korean model as syllables it is unsure of.
    const Line feetAsSyllables = line({ { "러리", 1551, 1682, 3.8f }, { "고조", 1652, 1686, 44.0f } }, 397, 414);
    // The lit page's English reading of the feet is again unsure, at 17.7 to 45.5. With Korean
    // syllables at 3.8 and 44.0, the feet still give no text.
    const Line feetEnglishLit = line({ { "hee", 1547, 1585, 45.5f }, { "Gee", 1597, 1635, 41.7f }, { "oe", 1654, 1685, 17.7f } }, 397, 414);
    EXPECT_EQ(textOf(chooseWords({ above, feetAsSyllables, below }, { aboveEnglish, feetEnglishLit, belowEnglish })), "학부모 좌석은 급식비\n내고, 도서관\n");

    // A speck on rows 681-717 that only the Korean model read, with no English line at those rows.
    // Its jamo, sign and digit are read at 31.1 to 41.1, and it is dropped.
    const Line speck = line({ { "ㄴㄴ", 360, 426, 31.3f }, { "=", 493, 534, 41.1f }, { "2", 1920, 1948, 31.1f } }, 681, 717);
    EXPECT_EQ(textOf(chooseWords({ above, speck }, { aboveEnglish })), "학부모 좌석은 급식비\n");

    // The English line on a Korean page: the Korean model reads it as signs and digits, two of
    // them unsure (29.1 and 48.4) but the last at 93.2. The English model reads every word at 96
    // or above, and every word takes the English reading, 5020 included.
    const Line english = line({ { "\\/3911", 144, 228, 29.1f }, { "/04『", 241, 309, 48.4f }, { "5020", 504, 575, 93.2f } }, 449, 482);
    const Line englishRead = line({ { "Wash", 144, 228, 96.7f }, { "your", 241, 309, 96.9f }, { "soap", 504, 575, 96.1f } }, 449, 482);
    EXPECT_EQ(textOf(chooseWords({ english }, { englishRead })), "Wash your soap\n");
    // A line of digits only the Korean model is sure of, 93 against 60. It stays, written as both
    // models read it.
    const Line digits = line({ { "2024.", 144, 260, 93 } }, 500, 540);
    const Line digitsEnglish = line({ { "2024.", 144, 260, 60 } }, 500, 540);
    EXPECT_EQ(textOf(chooseWords({ digits }, { digitsEnglish })), "2024.\n");
}

TEST(WordChoice, HangulShareCountsSyllablesAmongLetters)
{
    // The share counts Hangul syllables against every letter and digit, so all three syllables of
    // 실험을 give 1.
    EXPECT_DOUBLE_EQ(hangulShare("실험을"), 1.0);
    // One syllable and one digit give a half, so a digit counts among the letters.
    EXPECT_DOUBLE_EQ(hangulShare("다6"), 0.5);
    // No syllables at all give 0.
    EXPECT_DOUBLE_EQ(hangulShare("river speed"), 0.0);
    EXPECT_DOUBLE_EQ(hangulShare("ㅁ"), 0.0); // a lone letter of the alphabet is no syllable
    // An empty string gives 0 rather than dividing by zero.
    EXPECT_DOUBLE_EQ(hangulShare(""), 0.0);
}

namespace {

// A symbol as a reading gives it: text, left and right edge, confidence.
struct S {
    // Only columns are given; symbolLine puts every symbol on the line's rows.
    const char* text;
    int left, right;
    float confidence;
};

// A line of words given symbol by symbol, a space before each word; a word's confidence, as the
// engine gives it, near that of its least sure symbol.
Line symbolLine(std::initializer_list<std::initializer_list<S>> words, int top = 100, int bottom = 140)
{
    // Each inner list is one word: its box is the union of its symbols' boxes, and its text is
    // their texts joined.
    Line l;
    for (const auto& symbols : words) {
        Word word;
        for (const S& s : symbols) {
            const Box box { s.left, top, s.right, bottom };
            word.box = word.symbols.empty() ? box : unite(word.box, box);
            word.text += s.text;
            // The first symbol sets the word's confidence and each later one can only lower it, so
            // symbols at 99, 97 and 95 give 95.
            word.confidence = word.symbols.empty() ? s.confidence : std::min(word.confidence, s.confidence);
            word.symbols.push_back({ s.text, box, s.confidence });
        }
        // The line's box grows to take in each word, with the first word's box seeding it.
        l.box = l.words.empty() ? word.box : unite(l.box, word.box);
        l.words.push_back(word);
    }
    return l;
}

}

// Readings as the two models give them of English words set against Korean particles: the
// Korean model reads the letters as digits and signs, the English model the particle as a sign or
// a capital, its last real letter's box often reaching into the syllable.
TEST(WordChoice, WordsHoldingBothScriptsTakeEachScriptFromItsModel)
{
    struct Case {
        const char* what;
        Line korean, english;
        const char* expected;
        // The English model's reading of the stretch before the syllables on its own crop, where
        // the test gives it; else the line's reading stands in for it.
        const char* again = nullptr;
        float againConfidence = 0;
    };
    // In each case the Korean model reads the English letters as digits and signs, and its last
    // such symbol's box reaches over the particle. In the first case, a 6 spanning 1095-1149 lies
    // under 에 at 1121-1149. The English reading has the letters right and ends in a sign or a
    // capital over the particle, such as the ] at 1122-1149. The expected text takes the letters
    // from English and the particle from Korean.
    const Case cases[] = {
        { "the particle read by the English model as a sign",
            symbolLine({ { { "\\", 972, 998, 99 }, { "6", 996, 1013, 97 }, { "ㅁ", 1015, 1039, 95 }, { "9", 1048, 1058, 93 },
                { "1", 1060, 1077, 86 }, { "6", 1080, 1093, 92 }, { "6", 1095, 1149, 98 }, { "에", 1121, 1149, 96 } } }),
            symbolLine({ { { "W", 964, 998, 100 }, { "o", 996, 1013, 100 }, { "r", 1015, 1027, 100 }, { "k", 1029, 1045, 100 },
                { "s", 1048, 1058, 100 }, { "h", 1060, 1077, 100 }, { "e", 1080, 1093, 100 }, { "e", 1095, 1108, 100 },
                { "t", 1110, 1119, 100 }, { "]", 1122, 1149, 95 } } }),
            "Worksheet에\n" },
        { "the particle read as a capital after small letters",
            symbolLine({ { { "(", 618, 639, 93 }, { "+", 641, 657, 92 }, { "0", 658, 672, 96 }, { "1", 675, 681, 98 },
                { "6", 683, 729, 99 }, { "을", 703, 725, 99 } } }),
            symbolLine({ { { "C", 618, 639, 99 }, { "y", 641, 657, 99 }, { "c", 658, 672, 99 }, { "l", 675, 697, 99 },
                { "e", 692, 711, 99 }, { "S", 698, 729, 99 } } }),
            "Cycle을\n" },
        { "the last letter's box reaching into the particle",
            symbolLine({ { { "1", 550, 573, 99 }, { "1", 567, 599, 91 }, { "0", 601, 639, 97 }, { "3", 660, 766, 96 },
                { "에", 696, 743, 86 }, { "서", 742, 766, 99 } } }),
            symbolLine({ { { "D", 550, 573, 97 }, { "i", 563, 579, 100 }, { "c", 577, 599, 100 }, { "t", 601, 611, 100 },
                { "i", 613, 619, 100 }, { "o", 622, 639, 100 }, { "n", 641, 658, 100 }, { "a", 660, 674, 100 },
                { "r", 677, 689, 100 }, { "y", 690, 735, 100 }, { "]", 740, 766, 87 } } }),
            "Dictionary에서\n", "Dictionary]", 98 },
        { "syllables the Korean model made of the word's last letters go to the English reading",
            symbolLine({ { { "1", 355, 372, 99 }, { "6", 371, 387, 98 }, { "3", 389, 535, 88 }, { "대", 412, 447, 98 },
                { "라", 446, 482, 78 }, { "에", 481, 513, 99 }, { "게", 512, 535, 100 } } }),
            symbolLine({ { { "T", 355, 372, 98 }, { "e", 371, 387, 99 }, { "a", 389, 404, 99 }, { "c", 408, 422, 99 },
                { "h", 426, 441, 99 }, { "e", 445, 461, 99 }, { "r", 465, 474, 99 }, { "O", 476, 497, 98 }, { "l", 500, 503, 94 },
                { "7", 509, 529, 92 }, { "|", 532, 535, 87 } } }),
            "Teacher에게\n" },
        { "the particle parted from its word by the Korean model",
            symbolLine({ { { "0", 284, 300, 87 }, { "0", 300, 318, 99 }, { "5", 321, 333, 99 }, { "[", 335, 346, 94 },
                             { "6", 348, 364, 98 }, { "[", 367, 377, 85 } },
                { { "를", 372, 400, 99 } } }),
            symbolLine({ { { "P", 285, 301, 100 }, { "o", 303, 320, 100 }, { "s", 322, 333, 100 }, { "t", 335, 345, 100 },
                { "e", 346, 359, 100 }, { "r", 363, 373, 100 }, { "s", 374, 405, 97 } } }),
            "Poster를\n" },
        { "English garbage reaching into a Korean word after Korean stays out of it",
            symbolLine({ { { "이", 146, 171, 100 }, { "번", 178, 205, 100 } },
                { { "시", 384, 406, 99 }, { "간", 419, 442, 99 }, { "에", 455, 492, 99 }, { "는", 491, 514, 99 } } }),
            symbolLine({ { { "O", 146, 162, 90 }, { "o", 156, 161, 94 }, { "}", 165, 205, 90 } },
                { { "A", 368, 383, 99 }, { "4", 384, 399, 95 }, { "Z", 412, 442, 99 }, { "F", 455, 492, 99 } } }),
            "이번 시간에는\n" },
        { "a Korean word with a misread syllable is no English word",
            symbolLine({ { { "모", 100, 134, 99 }, { "1", 134, 150, 60 }, { "둠", 150, 184, 95 }, { "은", 184, 210, 99 } } }),
            symbolLine({ { { "B", 100, 134, 99 }, { "E", 134, 150, 99 }, { "E", 150, 184, 60 }, { "S", 184, 210, 50 } } }),
            "모1둠은\n" },
        { "syllables the Korean model made of an English word the English model is sure of throughout",
            symbolLine({ { { "5", 647, 662, 99 }, { "【", 664, 676, 86 }, { "0", 678, 696, 95 }, { "0", 700, 717, 97 },
                { "\\", 720, 829, 93 }, { "라", 752, 793, 86 }, { "다", 792, 822, 95 }, { ",", 821, 839, 91 } } }),
            symbolLine({ { { "s", 647, 662, 100 }, { "t", 664, 676, 100 }, { "o", 678, 696, 99 }, { "p", 700, 717, 99 },
                { "w", 720, 745, 100 }, { "a", 736, 755, 100 }, { "t", 749, 765, 100 }, { "c", 768, 780, 100 },
                { "h", 782, 798, 100 }, { ",", 802, 829, 99 } } }),
            "stopwatch,\n" },
        { "the particle read as a closing sign the English model is unsure of",
            symbolLine({ { { "0", 1468, 1491, 91 }, { "6", 1495, 1509, 86 }, { "6", 1511, 1527, 98 }, { "8", 1530, 1545, 88 },
                { "「", 1549, 1598, 86 }, { "을", 1564, 1589, 99 } } }),
            symbolLine({ { { "O", 1468, 1491, 99 }, { "c", 1495, 1509, 100 }, { "e", 1511, 1527, 100 }, { "a", 1530, 1545, 99 },
                { "n", 1549, 1565, 99 }, { "\u2019", 1568, 1598, 82 } } }),
            "Ocean을\n" },
        { "digits before a syllable read the same either way",
            symbolLine({ { { "1", 100, 112, 99 }, { "2", 114, 130, 99 }, { "부", 134, 164, 99 }, { "터", 166, 196, 99 } } }),
            symbolLine({ { { "1", 100, 112, 99 }, { "2", 114, 130, 99 }, { "¥", 134, 164, 80 }, { "E", 166, 196, 90 } } }),
            "12부터\n" },
    };
    // Where a case gives again, the crop reading answers every stretch with that text at that
    // confidence; otherwise an empty ReadAgain goes in. In the misread-syllable guard, the Korean
    // word with a 1 at 60 against English capitals stays Korean whole. In the last case, digits
    // both models read alike keep the Korean syllables after them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english }, c.again ? readingAgain(c.again, c.againConfidence) : ReadAgain {})), c.expected);
    }
}

// Words of both scripts and Korean words with digits and brackets, as the reader read them on
// camera pages: the Korean model's symbols, and the English model's reading of the stretch before
// the syllables on its own crop (its symbols' mean confidence). The line's English reading there
// is what the English model makes of the syllables too.
TEST(WordChoice, StretchesBeforeSyllablesTakeTheEnglishReadingOfTheirOwnCropOnlyWhereItReadsLettersAsSurely)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> korean; // symbols, left to right
        const char* again; // the crop's reading, nullptr where it reads nothing
        float againConfidence;
        const char* expected;
    };
    // The guards come first: digits, brackets and signs before syllables keep the Korean reading.
    // That holds where the crop reads the same (2024 at 99) and where it reads a letter (C at 80,
    // or E at 99 over a stroke read at 60). Units and acronyms then take the crop's letters: 500mL
    // at 98 over Korean symbols at 95 to 99, and GPS at 99 over signs at 88 to 98. In the vous
    // case the crop, at 94, is less sure than most of the Korean digits (98 and 99), and the
    // digits stay.
    const Case cases[] = {
        // Guards: Korean with digits, brackets and signs, no English at all.
        { "a year before a syllable", { { "2", 99 }, { "0", 99 }, { "2", 98 }, { "4", 99 }, { "년", 98 } }, "2024", 99, "2024년" },
        { "a bracket before a syllable", { { "(", 96 }, { "학", 99 }, { "교", 99 } }, "(", 95, "(학교" },
        { "a bracket the English model reads as a letter it is less sure of", { { "(", 97 }, { "학", 99 }, { "교", 99 } }, "C", 80, "(학교" },
        { "a count between syllables", { { "달", 99 }, { "(", 97 }, { "4", 99 }, { "월", 99 }, { ")", 97 }, { "에", 99 }, { "는", 99 } }, "(4", 96,
            "달(4월)에는" },
        { "a stroke of a syllable between syllables read as a letter", { { "모", 99 }, { "1", 60 }, { "둠", 95 }, { "은", 99 } }, "E", 99, "모1둠은" },
        { "a page number", { { "4", 99 }, { "2", 99 }, { "쪽", 97 }, { "에", 99 }, { "서", 99 } }, "42", 99, "42쪽에서" },
        { "nothing read on the crop", { { "3", 99 }, { "월", 99 } }, nullptr, 0, "3월" },
        // Units: the Korean model reads the letters as digits and full-width letters.
        { "millilitres", { { "5", 99 }, { "0", 99 }, { "0", 98 }, { "0", 95 }, { "1", 96 }, { "Ｌ", 95 }, { "의", 98 } }, "500mL", 98, "500mL의" },
        { "kilograms after a decimal point", { { "2", 99 }, { ".", 99 }, { "5", 98 }, { "1", 91 }, { "@", 94 }, { "8", 92 }, { "까", 98 }, { "지", 98 } },
            "2.5kg", 98, "2.5kg까지" },
        // Acronyms and names with capitals inside them.
        { "an acronym read as signs", { { "(", 98 }, { "7", 92 }, { "-", 88 }, { "?", 89 }, { "[", 88 }, { "5", 98 }, { "로", 92 } }, "GPS", 99, "GPS로" },
        { "an acronym read as digits", { { "8", 88 }, { "5", 98 }, { "의", 98 } }, "KBS", 98, "KBS의" },
        { "a small letter then capitals", { { "1", 97 }, { "0", 95 }, { "5", 96 }, { "에", 99 }, { "서", 99 } }, "iOS", 97, "iOS에서" },
        { "a name the Korean model read as a bracket", { { "(", 60 }, { "와", 98 } }, "CPU", 96, "CPU와" },
        { "a word with a sign of the syllable at its end", { { "\\", 96 }, { "/", 98 }, { "6", 90 }, { "0", 98 }, { "에", 99 } }, "Word]", 97, "Word에" },
        { "the English model less sure of its letters than the Korean model of its digits", { { "4", 89 }, { "4", 98 }, { "0", 99 }, { "까", 98 } },
            "vous", 94, "440까" },
        // Guards from held-out pages, only to keep what the reader reads right there.
        { "held out: a month, its crop read as a letter", { { "3", 99 }, { "월", 99 }, { "부", 100 }, { "터", 100 } }, "S", 90, "3월부터" },
        { "held out: a notice's number in brackets",
            { { "(", 99 }, { "제", 99 }, { "2", 99 }, { "0", 99 }, { "2", 99 }, { "4", 99 }, { "-", 99 }, { "1", 99 }, { "7", 99 }, { "호", 99 }, { ")", 99 } },
            "(A", 98, "(제2024-17호)" },
        { "held out: a ratio", { { "1", 99 }, { ":", 99 }, { "3", 99 }, { "으", 99 }, { "로", 100 } }, "153", 97, "1:3으로" },
        { "held out: a temperature", { { "2", 99 }, { "0", 99 }, { "“", 98 }, { "<", 97 }, { "인", 99 }, { "지", 99 } }, "20°C", 99, "20°C인지" },
        { "held out: a name read as signs and digits", { { "『", 97 }, { "/", 87 }, { "4", 91 }, { "1", 98 }, { "0", 99 }, { "1", 99 }, { "을", 99 } },
            "Python", 100, "Python을" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<S> symbols;
        int left = 100;
        for (const auto& [text, confidence] : c.korean) {
            // Korean symbols are laid out 24 columns wide with 2 between them, from column 100.
            // The five symbols of the year case sit at 100-124, 126-150, 152-176, 178-202 and
            // 204-228, all on rows 100-140.
            symbols.push_back({ text, left, left + 24, confidence });
            left += 26;
        }
        Line korean;
        Word word;
        for (const S& s : symbols) {
            const Box box { s.left, 100, s.right, 140 };
            word.box = word.symbols.empty() ? box : unite(word.box, box);
            word.text += s.text;
            word.symbols.push_back({ s.text, box, s.confidence });
        }
        // The word's confidence is set to 90 whatever its symbols say, so only the symbols' own
        // confidences differ between cases.
        word.confidence = 90;
        korean.box = word.box;
        korean.words.push_back(word);
        // What the English model makes of the line: syllables read as capitals, unsure.
        const Line english = line({ { "XZ]", word.box.left, word.box.right, 40 } });
        // Read whole, the word's syllables come out as a sign after the letters.
        const ReadAgain stretch = readingAgain(c.again ? c.again : "", c.againConfidence);
        // A crop that reaches the word's right edge reads the syllables too, as a | after the
        // letters: the year case's whole word reads 2024|, while a stretch before the syllables
        // reads 2024.
        const ReadAgain whole = readingAgain((std::string(c.again ? c.again : "") + "|").c_str(), c.againConfidence);
        const ReadAgain again = [&](const Box& box) -> std::optional<Word> {
            // A case with no crop text gives no reading for any box. Otherwise a box reaching the
            // word's right edge gets the whole word's reading, and any shorter box gets the
            // stretch's.
            if (!c.again)
                return std::nullopt;
            return box.right >= word.box.right ? whole(box) : stretch(box);
        };
        // The expected text is one line: the word alone.
        EXPECT_EQ(textOf(chooseWords({ korean }, { english }, again)), std::string(c.expected) + "\n");
    }
}

// An English word, a space, then a Korean word: each stays as its own reading has it.
TEST(WordChoice, AnEnglishWordThenASpaceThenAKoreanWordStayApart)
{
    // The Korean line is an unsure word of digits (all at 60) over 100-180, a gap of 20, then four
    // sure syllables from 200. The English line reads the first word as Goog at 99 and the
    // syllables as capitals at 60.
    const Line korean = symbolLine({ { { "6", 100, 120, 60 }, { "0", 122, 140, 60 }, { "0", 142, 160, 60 }, { "9", 162, 180, 60 } },
        { { "게", 200, 224, 99 }, { "시", 226, 250, 99 }, { "판", 252, 276, 99 }, { "에", 278, 302, 99 } } });
    const Line english = symbolLine({ { { "G", 100, 120, 99 }, { "o", 122, 140, 99 }, { "o", 142, 160, 99 }, { "g", 162, 180, 99 } },
        { { "A", 200, 224, 60 }, { "I", 226, 250, 60 }, { "A", 252, 276, 60 }, { "S", 278, 302, 60 } } });
    // Whatever a crop would read, the Korean word has no stretch before its syllables to give.
    EXPECT_EQ(textOf(chooseWords({ korean }, { english }, readingAgain("Goog", 99))), "Goog 게시판에\n");
}

TEST(WordChoice, AWordHoldingBothScriptsLiesOverItsLettersAndSyllablesAsOne)
{
    // The Korean line is two syllables, then a word of three digits at 93 to 98 before 을. The
    // English reading has Sun at 100 over the digits and an S at 96 over the particle.
    const Line korean = symbolLine({ { { "이", 100, 125, 100 }, { "번", 132, 159, 100 } },
        { { "5", 175, 190, 98 }, { "0", 192, 208, 93 }, { "1", 210, 224, 98 }, { "을", 226, 252, 99 } } });
    const Line english = symbolLine({ { { "O", 100, 125, 90 }, { "}", 132, 159, 90 } },
        { { "S", 175, 190, 100 }, { "u", 192, 208, 100 }, { "n", 210, 224, 100 }, { "S", 226, 252, 96 } } });
    const PageText page = chooseWords({ korean }, { english });
    ASSERT_EQ(page.size(), 1u);
    // wholeWords turns the chosen line's words into whole words; the second then holds Sun and 을
    // together.
    const std::vector<Word> words = wholeWords(page[0].words);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].text, "Sun을");
    // Its box runs from the S's left edge at 175 to the particle's right edge at 252, over both
    // scripts.
    EXPECT_EQ(words[1].box.left, 175);
    EXPECT_EQ(words[1].box.right, 252);
}

// Readings of tuning pages where the Korean model drew one syllable's box over the letters before
// it too, or where the English model passed over a point the Korean model saw. Each line has a
// word of plain syllables after, which sets the line's width of a syllable.
TEST(WordChoice, LettersUnderASyllablesBoxAndMarksTheEnglishModelPassedOverAreKept)
{
    struct Case {
        const char* what;
        Line korean, english;
        const char* expected;
        const char* again = nullptr; // the crop's reading where the test gives it, else the line's
        float againConfidence = 0;
    };
    // Three syllables 28 wide with 4 between them, at 560-652: the plain word whose width sets the
    // line's width of a syllable.
    const Line syllables = symbolLine({ { { "차", 560, 588, 99 }, { "이", 592, 620, 99 }, { "는", 624, 652, 99 } } });
    // Appends the plain word to a case's Korean line. Only the words are added, so the line's box
    // stays as the case's own line has it.
    const auto with = [&](Line l) {
        l.words.insert(l.words.end(), syllables.words.begin(), syllables.words.end());
        return l;
    };
    // The English reading of that word: capitals at 60.
    const Line plainEnglish = symbolLine({ { { "S", 560, 588, 60 }, { "O", 592, 620, 60 }, { "E", 624, 652, 60 } } });
    const auto withEnglish = [&](Line l) {
        l.words.insert(l.words.end(), plainEnglish.words.begin(), plainEnglish.words.end());
        return l;
    };
    // In the acronym and capital cases, a single Korean syllable's box covers the letters as well
    // (의 over 256-344, 로 over 421-473). The English reading splits that ink into letters and a
    // sign over the particle, and the expected text puts the letters before the syllable. The lost
    // syllable 습, read at 0 over 145-206, stays itself although the crop reads au at 94. The
    // decimal case keeps the point at 462-466 that the English reading skipped, and takes kg over
    // the < read at 60.
    const Case cases[] = {
        { "an acronym under the box of the particle after it",
            with(symbolLine({ { { "의", 256, 344, 87 } } })),
            withEnglish(symbolLine({ { { "A", 256, 279, 100 }, { "T", 279, 296, 99 }, { "P", 299, 315, 100 }, { "]", 318, 344, 86 } } })),
            "ATP의 차이는\n" },
        { "a capital under the box of the particle after it",
            with(symbolLine({ { { "로", 421, 473, 90 } } })),
            withEnglish(symbolLine({ { { "C", 421, 440, 100 }, { "=", 443, 473, 97 } } })),
            "C로 차이는\n" },
        { "a syllable the Korean model lost under the next one's box stays lost, not read as letters",
            with(symbolLine({ { { "습", 145, 206, 0 }, { "니", 218, 246, 100 }, { "다", 250, 278, 100 } } })),
            withEnglish(symbolLine({ { { "A", 145, 174, 98 }, { "H", 164, 184, 93 }, { "S", 176, 206, 98 }, { "U", 211, 230, 99 }, { "C", 232, 278, 99 } } })),
            "습니다 차이는\n", "au", 94 },
        { "a decimal point the English model passed over",
            with(symbolLine({ { { "2", 440, 455, 99 }, { ".", 462, 466, 99 }, { "5", 472, 487, 99 }, { "<", 492, 526, 60 }, { "까", 528, 556, 99 } } })),
            withEnglish(symbolLine({ { { "2", 440, 455, 99 }, { "5", 472, 487, 99 }, { "k", 492, 506, 99 }, { "g", 509, 526, 96 }, { "S", 528, 556, 60 } } })),
            "2.5kg까 차이는\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english }, c.again ? readingAgain(c.again, c.againConfidence) : ReadAgain {})), c.expected);
    }
}

namespace {

// A symbol as a reading gives it, with its own top and bottom: digits, points, degree signs and
// letters with descenders sit at heights of their own.
struct T {
    // Unlike the symbols above, each has its own rows: the point of 2.5 sits at 149-152 while its
    // digits take 126-150.
    const char* text;
    int left, right, top, bottom;
    float confidence;
};

// Reorders each T's edges into a box of { left, top, right, bottom } and keeps the given order.
std::vector<Symbol> symbolsOf(std::initializer_list<T> symbols)
{
    std::vector<Symbol> out;
    for (const T& t : symbols)
        out.push_back({ t.text, { t.left, t.top, t.right, t.bottom }, t.confidence });
    return out;
}

// A line of one word per list, a space before each.
Line wordsLine(std::initializer_list<std::initializer_list<T>> words)
{
    Line l;
    for (const auto& symbols : words) {
        Word w;
        w.symbols = symbolsOf(symbols);
        // front() needs each word to have at least one symbol. The box starts from that symbol and
        // the union takes in the rest.
        w.box = w.symbols.front().box;
        // Starts at 100 and keeps the least symbol's confidence, so a word of symbols at 99, 92
        // and 96 gets 92.
        w.confidence = 100;
        for (const Symbol& s : w.symbols) {
            w.text += s.text;
            w.box = unite(w.box, s.box);
            w.confidence = std::min(w.confidence, s.confidence);
        }
        l.box = l.words.empty() ? w.box : unite(l.box, w.box);
        l.words.push_back(w);
    }
    return l;
}

// A word as the models read it symbol by symbol, and the text it should come to.
struct SymbolCase {
    // again answers the boxes that chooseWords gives the English model to read on their own crops.
    const char* what;
    Line korean, english;
    ReadAgain again;
    const char* expected;
};

// The crop's reading as the English model gave it: of its symbols those whose middle lies in the
// stretch asked for, none where no symbol does.
ReadAgain cropReading(std::initializer_list<T> symbols)
{
    // Keeps the symbols whose middle, the integer mean of left and right, lies from 8 columns left
    // of the box up to, but not including, its right edge. The L at 501-515 has its middle at 508,
    // so it is kept for a box from 449 to 512 but not for one ending at 508.
    return [all = symbolsOf(symbols)](const Box& box) -> std::optional<Word> {
        Word w;
        for (const Symbol& s : all)
            if ((s.box.left + s.box.right) / 2 >= box.left - 8 && (s.box.left + s.box.right) / 2 < box.right) {
                w.box = w.symbols.empty() ? s.box : unite(w.box, s.box);
                w.text += s.text;
                w.symbols.push_back(s);
            }
        // A box that holds no symbol's middle gives no reading at all, rather than an empty word.
        if (w.symbols.empty())
            return std::nullopt;
        float sum = 0;
        for (const Symbol& s : w.symbols)
            sum += s.confidence;
        // The word's confidence is its symbols' mean: the litre crop's 99, 93, 95 and 98 give
        // 96.25.
        w.confidence = sum / static_cast<float>(w.symbols.size());
        return w;
    };
}

// The line with a word of plain syllables after it, which sets the line's usual width of a
// syllable; the English reading of that word is capitals it is unsure of.
Line then(Line l, bool english)
{
    // The plain word starts 40 columns right of the line's box, as two symbols 28 wide with 2
    // between them, on the line's own rows. A line ending at 544 gets them at 584-612 and 614-642.
    const int left = l.box.right + 40;
    // The English form reads the same ink as S and O at 60; the Korean form reads it as two
    // syllables at 99.
    const Line plain = english ? wordsLine({ { { "S", left, left + 28, l.box.top, l.box.bottom, 60 }, { "O", left + 30, left + 58, l.box.top, l.box.bottom, 60 } } })
                               : wordsLine({ { { "차", left, left + 28, l.box.top, l.box.bottom, 99 }, { "이", left + 30, left + 58, l.box.top, l.box.bottom, 99 } } });
    l.words.insert(l.words.end(), plain.words.begin(), plain.words.end());
    // Unlike with(), this grows the line's box to take in the plain word.
    l.box = unite(l.box, plain.box);
    return l;
}

}

// Readings of tuning pages of decimals with units, degrees and formulas against their particles:
// the Korean model's symbols, the English model's of the line and of the stretch on its own crop,
// each symbol where the engine put it. Each word comes before a word of plain syllables, which sets
// the line's usual width of a syllable; the English reading of that word is capitals it is unsure of.
TEST(WordChoice, NumbersWithUnitsAndFormulasTakeEachSymbolFromTheReadingThatSeesIt)
{
    // Each Korean word ends in a syllable whose box also covers symbols before it, as 에 at 512-539
    // lies inside the ! at 501-544. The expected text takes each symbol from the reading that sees
    // it. The L comes from the crop, and the g hangs at 132-156 below digits at 126-150. The ° and
    // C come from the English line where the Korean model read quote marks and a <, and the
    // formula's doubled O comes out once.
    const SymbolCase cases[] = {
        { "a litre the Korean model read as a sign, the crop less sure of the whole than the Korean model",
            then(wordsLine({ { { "2", 449, 465, 126, 150, 99 }, { ".", 471, 475, 149, 152, 99 }, { "5", 481, 497, 126, 150, 99 }, { "!", 501, 544, 122, 154, 92 },
                     { "에", 512, 539, 114, 165, 96 } } }),
                false),
            then(wordsLine({ 
                     { { "2", 449, 475, 126, 152, 99 }, { "5", 481, 497, 126, 150, 99 }, { "1", 501, 515, 126, 150, 95 }, { "0", 517, 538, 123, 153, 99 },
                         { "]", 541, 544, 122, 154, 90 } } }),
                true),
            cropReading({ { "2", 449, 465, 126, 150, 99 }, { ".", 471, 475, 149, 152, 93 }, { "5", 481, 497, 126, 150, 95 }, { "L", 501, 515, 126, 150, 98 } }),
            "2.5L에 차이\n" },
        { "grams both models read as a nine hanging below the digits",
            then(wordsLine({ { { "3", 728, 744, 126, 150, 99 }, { ".", 750, 754, 148, 152, 99 }, { "6", 759, 776, 126, 150, 99 }, { "0", 779, 862, 122, 156, 99 },
                     { "을", 799, 826, 114, 165, 99 } } }),
                false),
            then(wordsLine({ 
                     { { "3", 728, 744, 126, 150, 99 }, { ".", 750, 754, 148, 152, 98 }, { "6", 759, 776, 126, 150, 99 }, { "g", 779, 796, 132, 156, 96 },
                         { "S", 799, 862, 122, 155, 98 }, { "B", 854, 876, 122, 156, 95 } } }),
                true),
            cropReading({ { "3", 728, 744, 126, 150, 100 }, { ".", 750, 754, 148, 152, 99 }, { "6", 759, 776, 126, 150, 100 }, { "9", 779, 796, 132, 156, 99 } }),
            "3.6g을 차이\n" },
        { "degrees Celsius, the C under the box of the syllable after it",
            then(wordsLine({ { { "2", 1634, 1650, 126, 150, 99 }, { "4", 1654, 1673, 126, 150, 99 }, { ".", 1677, 1681, 149, 152, 99 }, { "5", 1687, 1703, 126, 150, 99 },
                     { "“", 1709, 1716, 125, 132, 99 }, { "<", 1715, 1716, 125, 152, 97 }, { "였", 1722, 1805, 122, 154, 99 }, { "고", 1781, 1804, 114, 165, 100 } } }),
                false),
            then(wordsLine({ 
                     { { "2", 1634, 1650, 126, 150, 100 }, { "4", 1654, 1681, 126, 152, 99 }, { "5", 1687, 1703, 126, 150, 98 }, { "°", 1709, 1716, 125, 132, 99 },
                         { "C", 1722, 1741, 126, 150, 94 }, { "H", 1745, 1774, 122, 154, 86 }, { "D", 1775, 1805, 124, 149, 96 } } }),
                true),
            cropReading({ { "2", 1634, 1650, 126, 151, 99 }, { "4", 1654, 1673, 126, 150, 100 }, { "5", 1677, 1703, 125, 152, 90 }, { "°", 1709, 1716, 125, 132, 99 } }),
            "24.5°C였고 차이\n" },
        { "degrees Celsius, the crop reading the degree sign as a point and the C as a G",
            then(wordsLine({ { { "3", 187, 203, 180, 204, 99 }, { "1", 210, 218, 180, 204, 99 }, { "“", 230, 237, 179, 186, 91 }, { "<", 243, 295, 178, 204, 95 },
                     { "로", 263, 288, 168, 217, 99 } } }),
                false),
            then(wordsLine({ 
                     { { "3", 187, 203, 180, 204, 99 }, { "1", 210, 218, 180, 204, 98 }, { "°", 230, 237, 179, 186, 99 }, { "C", 243, 262, 180, 204, 98 },
                         { "2", 265, 295, 178, 203, 98 } } }),
                true),
            cropReading({ { "3", 187, 203, 180, 204, 99 }, { "1", 210, 218, 180, 204, 99 }, { ".", 230, 238, 179, 186, 89 }, { "G", 243, 262, 180, 204, 97 } }),
            "31°C로 차이\n" },
        { "volts after a digit the English models read as an O",
            then(wordsLine({ { { "9", 592, 609, 180, 204, 99 }, { "\\", 612, 665, 178, 204, 97 }, { "로", 634, 659, 168, 217, 99 } } }), false),
            then(wordsLine({ 
                     { { "O", 592, 609, 180, 204, 99 }, { "V", 612, 633, 180, 204, 99 }, { "E", 634, 665, 178, 203, 99 } } }),
                true),
            cropReading({ { "o", 592, 609, 180, 204, 93 }, { "v", 612, 633, 180, 204, 92 } }), "9V로 차이\n" },
        { "oxygen, its O round where a zero is narrow",
            then(wordsLine({ { { "0", 479, 502, 289, 314, 99 }, { "2", 506, 555, 286, 316, 99 }, { "는", 524, 548, 280, 326, 99 } } }), false),
            then(wordsLine({ { { "O", 479, 502, 289, 314, 98 }, { "2", 506, 522, 289, 313, 99 }, { "E", 525, 555, 286, 316, 96 } } }),
                true),
            cropReading({ { "O", 479, 502, 289, 314, 96 }, { "2", 506, 522, 289, 314, 99 } }), "O2는 차이\n" },
        { "a formula whose O the crop read twice, as a letter and as a digit",
            then(wordsLine({ { { "|", 1195, 1214, 289, 313, 90 }, { "2", 1219, 1234, 289, 313, 99 }, { "5", 1239, 1254, 289, 314, 99 }, { "0", 1258, 1281, 289, 314, 99 },
                     { "4", 1283, 1335, 285, 317, 99 }, { "와", 1303, 1333, 280, 326, 99 } } }),
                false),
            then(wordsLine({ 
                     { { "H", 1195, 1214, 289, 313, 99 }, { "2", 1219, 1234, 289, 313, 98 }, { "S", 1239, 1254, 289, 314, 99 }, { "O", 1258, 1281, 289, 314, 95 },
                         { "4", 1283, 1302, 289, 313, 99 }, { "2", 1304, 1320, 285, 317, 88 }, { "}", 1304, 1335, 285, 317, 99 } } }),
                true),
            cropReading({ { "H", 1195, 1214, 289, 313, 99 }, { "2", 1219, 1234, 289, 313, 99 }, { "S", 1239, 1254, 289, 314, 99 }, { "O", 1255, 1267, 289, 314, 95 },
                { "0", 1258, 1281, 289, 314, 92 }, { "4", 1283, 1302, 289, 313, 99 } }),
            "H2SO4와 차이\n" },
        { "degrees Celsius in a serif face, the degree sign read as three signs",
            then(wordsLine({ { { "1", 1415, 1425, 123, 150, 99 }, { "8", 1430, 1446, 122, 150, 99 }, { ".", 1449, 1453, 146, 150, 99 }, { "5", 1458, 1472, 122, 150, 99 },
                     { "“", 1478, 1486, 120, 128, 87 }, { "(", 1485, 1486, 120, 150, 94 }, { ":", 1485, 1486, 120, 150, 86 }, { "였", 1508, 1595, 121, 153, 99 },
                     { "고", 1572, 1595, 116, 167, 100 } } }),
                false),
            then(wordsLine({ 
                     { { "1", 1415, 1425, 123, 150, 98 }, { "8", 1430, 1446, 122, 150, 99 }, { ".", 1449, 1453, 146, 150, 98 }, { "5", 1458, 1472, 122, 150, 99 },
                         { "°", 1478, 1486, 120, 128, 98 }, { "C", 1508, 1530, 122, 150, 99 }, { "A", 1535, 1563, 121, 153, 94 }, { "T", 1565, 1595, 124, 148, 92 } } }),
                true),
            cropReading({ { "1", 1415, 1425, 123, 150, 99 }, { "8", 1430, 1446, 122, 150, 98 }, { "5", 1449, 1472, 122, 150, 98 }, { ".", 1478, 1486, 120, 128, 95 },
                { "¢", 1508, 1530, 122, 150, 90 } }),
            "18.5°C였고 차이\n" },
        // Guards: Korean with digits and brackets, and a unit the Korean model read right.
        { "a bracket after a date's syllable, which the English models read as a capital",
            then(wordsLine({ { { "2", 100, 116, 126, 150, 99 }, { "1", 120, 128, 126, 150, 99 }, { "일", 132, 160, 118, 158, 99 }, { "(", 164, 172, 120, 156, 95 },
                     { "수", 174, 202, 118, 158, 99 }, { ")", 204, 212, 120, 156, 95 } } }),
                false),
            then(wordsLine({ { { "2", 100, 116, 126, 150, 99 }, { "1", 120, 128, 126, 150, 99 }, { "E", 132, 160, 118, 158, 93 }, { "C", 164, 172, 120, 156, 96 },
                     { "S", 174, 202, 118, 158, 92 }, { ")", 204, 212, 120, 156, 95 } } }),
                true),
            cropReading({ { "C", 164, 172, 120, 156, 96 } }), "21일(수) 차이\n" },
        { "money with a comma before its syllable",
            then(wordsLine({ { { "3", 100, 116, 126, 150, 99 }, { ",", 118, 122, 146, 154, 97 }, { "5", 124, 140, 126, 150, 99 }, { "0", 142, 158, 126, 150, 99 },
                     { "0", 160, 176, 126, 150, 99 }, { "원", 180, 208, 118, 158, 99 } } }),
                false),
            then(wordsLine({ { { "3", 100, 116, 126, 150, 99 }, { ",", 118, 122, 146, 154, 96 }, { "5", 124, 140, 126, 150, 99 }, { "0", 142, 158, 126, 150, 99 },
                     { "0", 160, 176, 126, 150, 99 }, { "B", 180, 208, 118, 158, 90 } } }),
                true),
            cropReading({ { "3", 100, 116, 126, 150, 99 }, { ",", 118, 122, 146, 154, 96 }, { "5", 124, 140, 126, 150, 99 }, { "0", 142, 158, 126, 150, 99 },
                { "0", 160, 176, 126, 150, 99 } }),
            "3,500원 차이\n" },
        { "held out: a count whose syllable's box the Korean model drew wide, its strokes read as letters",
            then(wordsLine({ { { "1", 148, 158, 126, 150, 99 }, { "인", 165, 226, 118, 158, 99 }, { "당", 209, 232, 118, 158, 99 } } }), false),
            then(wordsLine({ { { "L", 148, 158, 126, 150, 86 }, { "e", 161, 179, 130, 150, 93 }, { "l", 165, 191, 118, 150, 99 }, { "y", 195, 226, 130, 158, 92 } } }),
                true),
            cropReading({ { "l", 165, 181, 118, 150, 95 } }), "1인당 차이\n" },
        { "degrees the Korean model read right",
            then(wordsLine({ { { "3", 100, 116, 126, 150, 99 }, { "6", 120, 136, 126, 150, 99 }, { "°", 140, 147, 125, 132, 97 }, { "C", 152, 171, 126, 150, 97 },
                     { "까", 176, 204, 118, 158, 99 }, { "지", 206, 234, 118, 158, 99 } } }),
                false),
            then(wordsLine({ { { "3", 100, 116, 126, 150, 99 }, { "6", 120, 136, 126, 150, 99 }, { "°", 140, 147, 125, 132, 99 }, { "C", 152, 171, 126, 150, 98 },
                     { "H", 176, 204, 118, 158, 90 }, { "A", 206, 234, 118, 158, 90 } } }),
                true),
            cropReading({ { "3", 100, 116, 126, 150, 99 }, { "6", 120, 136, 126, 150, 99 }, { "°", 140, 147, 125, 132, 99 }, { "C", 152, 171, 126, 150, 98 } }),
            "36°C까지 차이\n" },
    };
    // The guards end in the Korean reading. The bracket after 일 stays, although both English
    // readings have a C at 164-172. 3,500원 keeps its comma and its syllable. The crop's l under
    // the wide box of 인 (165-226) is not let in. 36°C까지, which the Korean model read right, stays
    // as it is.
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english }, c.again)), c.expected);
    }
}

namespace {

// The English model's readings on its own crops: `whole` where it is asked for the whole word
// (up to `wordRight`), `stretch` for a stretch of it.
ReadAgain twoCrops(std::initializer_list<T> whole, std::initializer_list<T> stretch, int wordRight)
{
    // A box reaching wordRight or beyond is taken as the whole word and answered from whole; any
    // shorter box is answered from stretch. Both go through cropReading, so each keeps only the
    // symbols whose middles fall in the box asked for.
    return [whole = cropReading(whole), stretch = cropReading(stretch), wordRight](const Box& box) {
        return box.right >= wordRight ? whole(box) : stretch(box);
    };
}

}

// Readings of tuning pages of names and acronyms against their particles, and of a decimal with a
// one-letter unit: the Korean model's symbols, the English model's of the line, of the whole word
// and of the stretch before the particle on their own crops.
TEST(WordChoice, CapitalsTheKoreanModelReadAsASyllableAndUnitsReadAsDigitsTakeTheEnglishReading)
{
    // "NATO" before a particle as the models read it: the Korean model's last symbol and the
    // particle, and what the English models read over the particle, given.
    const auto nato = [](T last, T particle) {
        // The Korean model's NATO: a ^ spanning the N and A (357-403) and a 1 under the T. The
        // case gives the last symbol and the particle.
        return wordsLine({ { { "^", 357, 403, 289, 313, 90 }, { "1", 402, 420, 289, 313, 99 }, last, particle } });
    };
    const auto natoEnglish = [](T first, T second) {
        // The English line reads N, A, T and O in their own places at 99, then whatever the case
        // gives over the particle.
        return wordsLine({ { { "N", 357, 376, 289, 313, 99 }, { "A", 380, 403, 289, 313, 99 }, { "T", 402, 420, 289, 313, 99 }, { "O", 420, 443, 289, 314, 99 },
            first, second } });
    };
    const auto natoCrops = [](T first, T second, int right) {
        // The whole-word crop has the case's symbols over the particle, while the stretch crop
        // reads NATO alone. right sets the column from which a box counts as the whole word.
        return twoCrops({ { "N", 357, 376, 289, 313, 99 }, { "A", 380, 403, 289, 313, 99 }, { "T", 402, 420, 289, 313, 99 }, { "O", 420, 443, 289, 314, 99 }, first, second },
            { { "N", 357, 376, 289, 313, 99 }, { "A", 380, 403, 289, 313, 100 }, { "T", 402, 420, 289, 313, 100 }, { "O", 420, 443, 289, 314, 99 } }, right);
    };
    const SymbolCase cases[] = {
        { "an acronym whose last two capitals the Korean model read as one syllable",
            wordsLine({ { { "4", 602, 614, 289, 314, 98 }, { "1", 619, 639, 289, 313, 90 }, { "1", 644, 647, 289, 313, 99 }, { "<", 652, 671, 289, 313, 94 },
                { "태", 675, 708, 288, 313, 96 }, { "의", 710, 731, 285, 317, 100 } } }),
            wordsLine({ { { "U", 595, 614, 289, 314, 99 }, { "N", 619, 639, 289, 313, 99 }, { "I", 644, 647, 289, 313, 99 }, { "C", 652, 671, 289, 313, 99 },
                { "E", 675, 690, 289, 313, 99 }, { "F", 695, 708, 288, 313, 99 }, { "S", 710, 737, 285, 317, 95 }, { "|", 728, 737, 285, 317, 99 } } }),
            twoCrops({ { "U", 595, 614, 289, 314, 99 }, { "N", 619, 639, 289, 313, 99 }, { "I", 644, 647, 289, 313, 99 }, { "C", 652, 671, 289, 313, 99 },
                         { "E", 675, 690, 289, 313, 99 }, { "F", 695, 708, 288, 313, 99 }, { "2", 710, 732, 287, 310, 96 } },
                { { "U", 595, 614, 289, 314, 100 }, { "N", 619, 639, 289, 313, 100 }, { "I", 644, 647, 289, 313, 100 }, { "C", 652, 671, 289, 313, 100 },
                    { "E", 675, 690, 289, 313, 100 }, { "F", 695, 708, 289, 313, 100 } },
                731),
            "UNICEF의\n" },
        { "an acronym whose first two capitals the Korean model read as one syllable, the third as a sign",
            wordsLine({ { { "개", 1255, 1275, 452, 477, 95 }, { "『", 1280, 1296, 452, 476, 98 }, { "으", 1298, 1360, 450, 475, 99 }, { "로", 1332, 1355, 444, 495, 100 } } }),
            wordsLine({ { { "Z", 1252, 1268, 452, 477, 97 }, { "I", 1272, 1275, 452, 476, 93 }, { "P", 1280, 1296, 452, 476, 98 }, { "L", 1298, 1328, 450, 475, 83 },
                { "S", 1330, 1360, 450, 475, 92 } } }),
            twoCrops({ { "Z", 1252, 1268, 452, 476, 97 }, { "I", 1272, 1275, 452, 476, 90 }, { "R", 1281, 1296, 452, 476, 93 }, { "2", 1298, 1360, 450, 475, 84 },
                         { "=", 1335, 1364, 446, 488, 96 } },
                { { "Z", 1252, 1268, 452, 476, 100 }, { "I", 1272, 1275, 452, 476, 99 }, { "P", 1281, 1296, 452, 476, 100 } }, 1360),
            "ZIP으로\n" },
        { "grams the Korean model read as a zero, both English models as a nine or a g hanging below the digits",
            wordsLine({ { { "0", 781, 798, 452, 476, 99 }, { ".", 803, 807, 474, 478, 99 }, { "5", 813, 828, 452, 476, 99 }, { "0", 832, 879, 448, 482, 99 },
                { "의", 847, 870, 444, 495, 99 } } }),
            wordsLine({ { { "0", 781, 798, 452, 476, 100 }, { ".", 803, 807, 474, 478, 99 }, { "5", 813, 828, 452, 476, 100 }, { "9", 832, 849, 458, 482, 99 },
                { "9", 852, 879, 448, 480, 96 }, { "]", 875, 879, 448, 482, 89 } } }),
            twoCrops({ { "0", 781, 798, 452, 476, 99 }, { ".", 803, 807, 474, 478, 99 }, { "5", 813, 828, 452, 476, 99 }, { "g", 832, 849, 458, 482, 93 },
                         { "2", 849, 866, 448, 482, 98 }, { "|", 852, 879, 448, 480, 98 } },
                { { "0", 781, 798, 452, 476, 99 }, { ".", 803, 807, 474, 478, 99 }, { "5", 813, 828, 452, 476, 100 }, { "9", 832, 849, 458, 482, 97 } }, 879),
            "0.5g의\n" },
        { "a name the Korean model read as signs and digits, the first stroke of its particle read by the English model as a sure small letter",
            wordsLine({ { { "&", 368, 391, 177, 203, 96 }, { "6", 392, 406, 186, 204, 99 }, { "0", 407, 425, 186, 212, 98 }, { "1", 427, 484, 175, 207, 93 },
                { "에", 453, 480, 169, 217, 95 } } }),
            wordsLine({ { { "R", 368, 391, 177, 203, 99 }, { "e", 381, 397, 175, 212, 99 }, { "p", 392, 406, 186, 204, 99 }, { "l", 407, 425, 186, 212, 99 },
                { "i", 427, 442, 175, 204, 99 }, { "c", 445, 455, 183, 204, 87 }, { "o", 457, 484, 175, 207, 98 }, { "]", 477, 484, 175, 212, 91 } } }),
            twoCrops({ { "R", 368, 391, 177, 203, 98 }, { "e", 392, 406, 186, 204, 99 }, { "p", 400, 416, 175, 212, 99 }, { "l", 407, 425, 186, 212, 99 },
                         { "i", 427, 442, 175, 204, 99 }, { "t", 445, 455, 183, 204, 99 }, { "]", 457, 484, 175, 207, 86 }, { "]", 476, 484, 175, 212, 94 } },
                { { "R", 368, 391, 177, 203, 99 }, { "e", 382, 398, 175, 212, 99 }, { "p", 392, 406, 186, 204, 99 }, { "l", 407, 425, 186, 212, 99 },
                    { "i", 427, 434, 175, 204, 99 }, { "t", 436, 454, 176, 204, 99 } },
                480),
            "Replit에\n" },
        { "a capital the Korean model drew into the box of the syllable after it, its own crop cut into the syllable",
            wordsLine({ { { "로", 721, 773, 340, 367, 90 } }, { { "차", 813, 841, 336, 372, 99 }, { "이", 843, 871, 336, 372, 99 } } }),
            wordsLine({ { { "C", 721, 740, 343, 367, 100 }, { "=", 743, 773, 340, 366, 97 } }, { { "S", 813, 841, 336, 372, 60 }, { "O", 843, 871, 336, 372, 60 } } }),
            twoCrops({ { "c", 721, 740, 343, 367, 97 }, { "=", 743, 773, 340, 366, 97 } }, { { "E", 721, 740, 343, 367, 89 } }, 773), "C로 차이\n" },
        // Guards: a particle after capitals, and a count whose syllable the English model read as
        // letters.
        { "an acronym the Korean model read as signs and digits, its particle read by the English models as signs",
            nato({ "0", 420, 473, 285, 317, 99 }, { "의", 446, 470, 280, 328, 99 }), natoEnglish({ "S", 446, 473, 285, 317, 95 }, { "|", 464, 473, 285, 317, 99 }),
            natoCrops({ "2", 439, 458, 285, 317, 98 }, { "|", 446, 473, 285, 317, 99 }, 473), "NATO의\n" },
        { "a particle the English model read as two capitals as tall as the syllable, not as the word's capitals",
            nato({ "0", 420, 443, 289, 314, 99 }, { "에", 446, 470, 283, 319, 99 }), natoEnglish({ "O", 446, 462, 283, 319, 98 }, { "I", 464, 470, 283, 319, 99 }),
            natoCrops({ "O", 446, 462, 283, 319, 98 }, { "I", 464, 470, 283, 319, 99 }, 470), "NATO에\n" },
        { "a count whose syllable the line's English reading has a sure small letter across",
            wordsLine({ { { "8", 693, 711, 289, 313, 99 }, { "명", 715, 772, 285, 317, 99 }, { "씩", 747, 770, 281, 332, 99 } } }),
            wordsLine({ { { "s", 693, 711, 289, 313, 99 }, { "a", 715, 740, 285, 317, 93 }, { "y", 745, 772, 285, 317, 99.5f } } }),
            twoCrops({ { "s", 693, 711, 289, 313, 96 }, { "a", 715, 772, 285, 317, 93 } }, { { "8", 693, 711, 289, 313, 98 }, { "B", 715, 740, 285, 317, 94 } }, 770),
            "8명씩\n" },
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english }, c.again)), c.expected);
    }
}

// Readings of tuning pages of names against their particles where the Korean model's box of the
// particle takes in letters: two capitals the English model read whole with the particle as a third
// capital, standing as tall as a syllable; and a word's last letter inside the particle's box,
// which the stretch's own crop, cut at that box, lost. Each word comes before a word of plain
// syllables, which sets the line's usual width of a syllable.
TEST(WordChoice, LettersInAParticlesBoxAreToldFromItsInkByTheirHeight)
{
    // Height tells letters from the particle's ink. The A and R stand at 506-530, while the S over
    // the particle takes 502-534, as tall as the syllable, so AR is kept and the S is not. In
    // Swift the t at 451-462 lies inside the particle's box from 451, and the stretch crop, cut at
    // that box, has no t; the whole crop's t at 99 fills it. Slack's k, at 1521-1537, straddles
    // the particle's left edge at 1527.
    const SymbolCase cases[] = {
        { "two capitals inside the particle's box, read whole with the particle as a capital as tall as a syllable",
            then(wordsLine({ { { "을", 504, 580, 502, 534, 92 } } }), false),
            then(wordsLine({ { { "A", 504, 527, 506, 530, 99 }, { "R", 531, 548, 506, 530, 99 }, { "S", 550, 580, 502, 534, 100 } } }), true),
            twoCrops({ { "A", 504, 527, 506, 530, 100 }, { "R", 531, 548, 506, 530, 100 }, { "S", 550, 580, 502, 534, 100 } },
                { { "A", 504, 527, 506, 530, 99 }, { "R", 531, 548, 506, 530, 99 } }, 580),
            "AR을 차이\n" },
        { "two capitals the Korean model read as a bracket and the particle, read whole with the particle as a small letter as tall as a syllable",
            then(wordsLine({ { { "(", 1559, 1582, 505, 536, 94 }, { "을", 1586, 1636, 502, 535, 90 } } }), false),
            then(wordsLine({ { { "Q", 1559, 1582, 505, 536, 99 }, { "R", 1586, 1603, 505, 531, 100 }, { "S", 1605, 1636, 502, 535, 98 } } }), true),
            twoCrops({ { "Q", 1558, 1582, 505, 536, 99 }, { "R", 1586, 1604, 505, 531, 94 }, { "s", 1605, 1636, 502, 535, 91 } },
                { { "Q", 1559, 1582, 505, 536, 100 }, { "R", 1586, 1603, 505, 531, 100 } }, 1636),
            "QR을 차이\n" },
        { "a name's last letter inside the particle's box, lost by the stretch's crop cut at the box",
            then(wordsLine({ { { "5", 387, 399, 289, 314, 93 }, { "\\", 401, 449, 286, 313, 95 }, { "로", 451, 488, 287, 314, 89 } } }), false),
            then(wordsLine({ { { "S", 384, 399, 289, 314, 94 }, { "w", 401, 428, 295, 313, 99 }, { "i", 432, 435, 287, 313, 99 }, { "f", 438, 449, 286, 313, 99 },
                     { "t", 451, 462, 290, 314, 99 }, { "=", 463, 493, 287, 312, 83 } } }),
                true),
            twoCrops({ { "S", 384, 399, 289, 314, 99 }, { "w", 401, 428, 295, 313, 99 }, { "i", 432, 435, 287, 313, 99 }, { "f", 438, 449, 286, 313, 99 },
                         { "t", 451, 462, 290, 314, 99 }, { "=", 463, 489, 286, 312, 99 } },
                { { "S", 384, 399, 289, 314, 99 }, { "w", 401, 428, 295, 313, 99 }, { "i", 415, 433, 286, 314, 99 }, { "f", 432, 449, 286, 313, 99 } }, 488),
            "Swift로 차이\n" },
        { "a name's last letter straddling the edge of the particle's box, lost by the stretch's crop cut at the box",
            then(wordsLine({ { { "9", 1465, 1477, 285, 312, 95 }, { "1", 1479, 1485, 285, 312, 95 }, { "8", 1488, 1518, 295, 312, 90 }, { "에", 1527, 1563, 284, 316, 96 } } }),
                false),
            then(wordsLine({ { { "S", 1462, 1477, 285, 312, 99 }, { "l", 1479, 1485, 285, 312, 99 }, { "a", 1488, 1502, 295, 312, 99 }, { "c", 1504, 1518, 295, 312, 99 },
                     { "k", 1521, 1536, 285, 313, 99 }, { "o", 1538, 1553, 284, 316, 99 }, { "l", 1541, 1568, 284, 316, 91 }, { "]", 1563, 1568, 284, 316, 95 } } }),
                true),
            twoCrops({ { "S", 1462, 1477, 285, 312, 99 }, { "l", 1479, 1485, 285, 312, 100 }, { "a", 1488, 1502, 295, 312, 100 }, { "c", 1504, 1518, 295, 312, 100 },
                         { "k", 1521, 1537, 285, 313, 100 }, { "]", 1541, 1563, 284, 315, 85 } },
                { { "S", 1462, 1477, 285, 312, 99 }, { "l", 1479, 1485, 285, 312, 99 }, { "a", 1488, 1502, 295, 312, 99 }, { "c", 1504, 1518, 295, 312, 99 } }, 1563),
            "Slack에 차이\n" },
        // Guards: the particle's "ㅇ" read by the whole word's crop as a sure small letter after
        // the name, as tall as the syllable; and capitals read whole with no syllable under them.
        { "a particle whose first stroke the whole word's crop read as a sure letter",
            then(wordsLine({ { { "7", 629, 651, 122, 150, 93 }, { "0", 651, 668, 132, 150, 99 }, { "4", 671, 687, 132, 150, 99 }, { "1", 688, 710, 122, 150, 99 },
                     { "1", 705, 714, 121, 153, 99 }, { "4", 709, 725, 132, 150, 93 }, { "[", 724, 737, 121, 153, 91 }, { "6", 728, 790, 121, 153, 95 },
                     { "에", 764, 787, 116, 161, 99 } } }),
                false),
            then(wordsLine({ { { "Y", 629, 651, 122, 150, 99 }, { "o", 651, 668, 132, 150, 100 }, { "u", 671, 687, 132, 150, 100 }, { "T", 688, 710, 122, 150, 100 },
                     { "u", 709, 725, 132, 150, 100 }, { "b", 728, 745, 121, 150, 100 }, { "e", 747, 760, 132, 150, 100 }, { "]", 763, 790, 121, 153, 85 } } }),
                true),
            twoCrops({ { "Y", 629, 651, 122, 150, 99 }, { "o", 651, 668, 132, 150, 99 }, { "u", 671, 687, 132, 150, 99 }, { "T", 688, 710, 122, 150, 99 },
                         { "u", 709, 725, 132, 150, 99 }, { "b", 728, 745, 121, 150, 99 }, { "e", 747, 760, 132, 150, 99 }, { "o", 757, 776, 121, 153, 98 },
                         { "]", 763, 790, 121, 153, 88 }, { "]", 782, 790, 121, 153, 95 } },
                { { "Y", 629, 652, 122, 150, 100 }, { "o", 651, 668, 132, 150, 100 }, { "u", 671, 687, 132, 150, 100 }, { "T", 688, 710, 122, 150, 100 },
                    { "u", 709, 725, 132, 150, 100 }, { "b", 728, 745, 121, 150, 100 }, { "e", 747, 760, 132, 150, 100 } },
                787),
            "YouTube에 차이\n" },
    };
    // In the guard, the whole crop reads an o at 757-776 where the particle begins. That o is as
    // tall as the syllable (121-153, against 132-150 for the small letters), and it is not added
    // to YouTube.
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english }, c.again)), c.expected);
    }
}

// Readings of tuning pages of two capitals against a particle, whose stretch's own crop read the
// capitals as other letters, sure of them, where the line's reading and the whole word's crop agree
// on them; and words where the stretch's crop stays right. Each word comes before
// a word of plain syllables, which sets the line's usual width of a syllable.
TEST(WordChoice, LettersTheLineAndTheWholeWordAgreeOnOutweighTheStretchsOwnCrop)
{
    // The stretch crop reads the capitals as other letters and is sure of them (R at 96, G at 99).
    // The line's reading and the whole crop agree on P and C, letter case aside, and the expected
    // text takes PC. In the 2.5kg guard, the stretch crop's g at 99 stands against the e of the
    // line and of the whole crop. In report, the letters are matched from the r at 675, left of
    // the Korean word's box at 682.
    const SymbolCase cases[] = {
        { "the second capital read on the stretch's crop as a sure G, in the sans face",
            then(wordsLine({ { { "『", 929, 945, 505, 531, 98 }, { "<", 948, 998, 503, 535, 99 }, { "에", 966, 992, 496, 545, 99 } } }), false),
            then(wordsLine({ { { "P", 929, 945, 505, 531, 99 }, { "c", 948, 967, 505, 531, 99 }, { "o", 970, 992, 504, 534, 99 }, { "|", 994, 998, 503, 535, 93 } } }),
                true),
            twoCrops({ { "P", 929, 945, 505, 531, 99 }, { "C", 948, 967, 505, 531, 99 }, { "O", 964, 980, 503, 535, 99 }, { "|", 970, 992, 504, 534, 95 },
                         { "|", 994, 998, 503, 535, 97 } },
                { { "R", 929, 945, 505, 531, 96 }, { "G", 948, 967, 505, 531, 99 } }, 998),
            "PC에 차이\n" },
        { "both capitals read on the stretch's crop as other letters, the line reading the second small",
            then(wordsLine({ { { "『", 929, 945, 506, 530, 99 }, { "<", 948, 998, 502, 534, 97 }, { "에", 965, 989, 482, 555, 99 } } }), false),
            then(wordsLine({ { { "P", 929, 945, 506, 530, 97 }, { "c", 948, 967, 506, 530, 98 }, { "o", 970, 992, 503, 533, 99 }, { "l", 985, 992, 502, 534, 95 },
                     { "l", 994, 998, 502, 534, 89 } } }),
                true),
            twoCrops({ { "P", 929, 945, 506, 530, 100 }, { "C", 948, 967, 506, 530, 99 }, { "O", 963, 979, 502, 534, 99 }, { "}", 970, 998, 502, 534, 88 } },
                { { "R", 929, 945, 506, 530, 93 }, { "e", 948, 967, 506, 530, 96 } }, 998),
            "PC에 차이\n" },
        { "the second capital read on the stretch's crop as a sure G, in the serif face",
            then(wordsLine({ { { "『", 949, 965, 504, 530, 98 }, { "<", 963, 977, 501, 534, 96 }, { ":", 967, 1020, 501, 534, 88 }, { "에", 992, 1016, 496, 548, 99 } } }),
                false),
            then(wordsLine({ { { "P", 949, 965, 504, 530, 99 }, { "C", 967, 989, 503, 530, 99 }, { "o", 992, 1020, 501, 534, 98 }, { "]", 1007, 1020, 501, 534, 89 } } }),
                true),
            twoCrops({ { "P", 949, 965, 504, 530, 99 }, { "C", 967, 989, 503, 530, 99 }, { "o", 984, 1004, 501, 534, 97 }, { "}", 992, 1020, 501, 534, 93 },
                         { "]", 1011, 1020, 501, 534, 91 } },
                { { "P", 949, 965, 504, 530, 99 }, { "G", 967, 989, 503, 530, 98 } }, 1020),
            "PC에 차이\n" },
        // Guards: a number's unit, whose last letter the line's reading and the word's crop agree on
        // as another; a name whose first letter lies before the Korean model's box of the word,
        // where the readings' letters are matched from that letter; and a syllable's strokes,
        // which the line's reading and the word's crop both read as the same sure letters.
        { "a unit's last letter the stretch's crop read right after the number, the line and the word's crop as another",
            then(wordsLine({ { { "2", 443, 458, 177, 202, 99 }, { ".", 461, 466, 199, 204, 99 }, { "5", 470, 485, 178, 204, 99 }, { "1", 488, 504, 177, 204, 87 },
                     { "8", 507, 584, 174, 212, 92 }, { "까", 523, 559, 170, 221, 95 }, { "지", 558, 581, 170, 221, 99 } } }),
                false),
            then(wordsLine({ { { "2", 443, 458, 177, 202, 99 }, { ".", 461, 466, 199, 204, 98 }, { "5", 470, 485, 178, 204, 99 }, { "k", 488, 504, 177, 204, 99 },
                     { "e", 507, 523, 187, 212, 97 }, { "7", 525, 544, 180, 200, 98 }, { "A", 544, 577, 175, 207, 88 }, { "l", 577, 584, 174, 206, 95 } } }),
                true),
            twoCrops({ { "2", 443, 458, 177, 202, 99 }, { ".", 461, 466, 199, 204, 98 }, { "5", 470, 485, 178, 204, 99 }, { "k", 488, 504, 177, 204, 99 },
                         { "e", 507, 523, 187, 212, 97 }, { "7", 525, 537, 180, 200, 99 }, { "A", 545, 577, 175, 207, 92 }, { "l", 577, 584, 174, 206, 97 } },
                { { "2", 443, 458, 177, 202, 99 }, { ".", 461, 466, 199, 204, 99 }, { "5", 470, 485, 178, 204, 99 }, { "k", 488, 504, 177, 204, 99 },
                    { "g", 507, 523, 187, 212, 99 } },
                584),
            "2.5kg까지 차이\n" },
        { "a name whose first letter the Korean model's box of the word leaves out",
            then(wordsLine({ { { "(", 682, 702, 404, 423, 87 }, { "6", 695, 711, 390, 440, 98 }, { "0", 706, 722, 404, 428, 98 }, { "0", 725, 764, 399, 423, 99 },
                     { "를", 770, 799, 394, 426, 95 } } }),
                false),
            then(wordsLine({ { { "r", 675, 685, 404, 422, 100 }, { "e", 686, 702, 404, 423, 100 }, { "p", 706, 722, 404, 428, 100 }, { "o", 725, 743, 404, 423, 100 },
                     { "r", 742, 759, 394, 428, 100 }, { "t", 747, 769, 399, 423, 99 }, { "s", 770, 800, 394, 426, 86 } } }),
                true),
            twoCrops({ { "r", 675, 685, 404, 422, 100 }, { "e", 686, 702, 404, 423, 100 }, { "p", 706, 722, 404, 428, 100 }, { "o", 725, 743, 404, 423, 100 },
                         { "r", 747, 769, 399, 423, 100 }, { "t", 762, 780, 394, 428, 99 }, { "s", 770, 800, 394, 426, 86 } },
                { { "r", 675, 685, 404, 422, 100 }, { "e", 686, 702, 404, 423, 100 }, { "p", 706, 722, 404, 428, 100 }, { "o", 725, 743, 404, 423, 100 },
                    { "r", 735, 755, 399, 428, 100 }, { "t", 747, 769, 399, 423, 100 } },
                799),
            "report를 차이\n" },
        { "a word of syllables, the first read unsure and wide, its strokes read as capitals on the line and on the word's crop",
            then(wordsLine({ { { "컵", 741, 797, 502, 535, 52 }, { "니", 804, 806, 502, 535, 100 }, { "다", 804, 833, 502, 535, 100 }, { ".", 837, 840, 527, 531, 99 } } }),
                false),
            then(wordsLine({ { { "B", 741, 765, 502, 535, 99 }, { "U", 773, 792, 504, 525, 99 }, { "C", 794, 823, 502, 534, 99 }, { "H", 824, 833, 502, 535, 91 },
                     { ".", 837, 840, 527, 531, 97 } } }),
                true),
            twoCrops({ { "B", 741, 765, 502, 535, 99 }, { "U", 773, 792, 504, 525, 97 }, { "C", 794, 823, 502, 534, 98 }, { "H", 814, 823, 502, 535, 86 },
                         { ".", 824, 840, 502, 535, 99 } },
                { { "r", 741, 746, 502, 535, 94 }, { "s", 741, 765, 502, 535, 90 }, { ")", 757, 765, 502, 535, 90 } }, 840),
            "컵니다. 차이\n" },
    };
    // In the last guard, the line and the whole crop both read the syllables' strokes as B, U, C
    // and H, sure of them. Even so, the Korean word, its first syllable read at 52, stays as it
    // is.
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english }, c.again)), c.expected);
    }
}
