// One page read by the Korean and by the English model, made one text word by word.
#include "WordChoice.h"

#include <gtest/gtest.h>

using namespace reader;

namespace {

// A word as a reading gives it: text, left and right edge, confidence, a blank before it or not.
struct W {
    const char* text;
    int left, right;
    float confidence;
    bool spaceBefore = true;
};

Line line(std::initializer_list<W> words, int top = 100, int bottom = 140)
{
    Line l;
    for (const W& w : words) {
        Word word;
        word.text = w.text;
        word.box = { w.left, top, w.right, bottom };
        word.confidence = w.confidence;
        word.spaceBefore = w.spaceBefore;
        if (l.words.empty())
            l.box = word.box;
        l.box = unite(l.box, word.box);
        l.words.push_back(word);
    }
    return l;
}

std::string textOf(const PageText& page)
{
    return plainText(page);
}

}

TEST(WordChoice, EachStretchOfALineTakesTheReadingThatSuitsIt)
{
    struct Case {
        const char* what;
        Line korean, english;
        const char* expected;
    };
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
            line({ { "6011", 1767, 1864, 20 } }), line({ { "pridge", 1767, 1864, 33 } }), "pridge\n" },
        { "an unsure word where the Korean model saw nothing is a speck",
            line({ { "값", 100, 130, 93 } }), line({ { "값", 100, 130, 60 }, { "~", 400, 420, 30 } }), "값\n" },
        { "an English word the Korean model took for a syllable amid digits, sure of it",
            line({ { "5다1001", 1189, 1292, 90 } }), line({ { "school", 1188, 1292, 97 } }), "school\n" },
        { "digits both read the same way come once",
            line({ { "2024년", 100, 230, 91 }, { "3", 245, 260, 92.8f } }), line({ { "2024'd", 100, 230, 70 }, { "3", 245, 260, 95 } }),
            "2024년 3\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(chooseWords({ c.korean }, { c.english })), c.expected);
    }
}

TEST(WordChoice, LinesOnlyOneReadingFoundKeepTheirPlaceWhenSure)
{
    const Line korean1 = line({ { "첫", 100, 140, 95 }, { "줄", 155, 195, 95 } }, 100, 140);
    const Line korean3 = line({ { "셋째", 100, 180, 95 } }, 300, 340);
    const Line englishOnly = line({ { "Second", 100, 220, 96 }, { "line", 235, 300, 95 } }, 200, 240);
    const Line unsure = line({ { "~~", 100, 140, 30 } }, 400, 440);
    const Line english1 = line({ { "XZ", 100, 195, 40 } }, 100, 140);
    EXPECT_EQ(textOf(chooseWords({ korean1, korean3 }, { english1, englishOnly, unsure })), "첫 줄\nSecond line\n셋째\n");
    // A line the English reading lacks is the Korean reading's alone.
    EXPECT_EQ(textOf(chooseWords({ korean1, korean3 }, {})), "첫 줄\n셋째\n");
}

TEST(WordChoice, HangulShareCountsSyllablesAmongLetters)
{
    EXPECT_DOUBLE_EQ(hangulShare("실험을"), 1.0);
    EXPECT_DOUBLE_EQ(hangulShare("다6"), 0.5);
    EXPECT_DOUBLE_EQ(hangulShare("river speed"), 0.0);
    EXPECT_DOUBLE_EQ(hangulShare("ㅁ"), 0.0); // a lone letter of the alphabet is no syllable
    EXPECT_DOUBLE_EQ(hangulShare(""), 0.0);
}
