// Which lines of the Korean reading the English model reads again.
#include "SecondReading.h"

#include <gtest/gtest.h>

using namespace reader;

namespace {

struct W {
    const char* text;
    float confidence;
    bool spaceBefore = true;
};

// A line of words side by side between rows `top` and `bottom`.
Line line(std::initializer_list<W> words, int top, int bottom)
{
    Line l;
    int left = 100;
    for (const W& w : words) {
        Word word;
        word.text = w.text;
        word.box = { left, top, left + 60, bottom };
        word.confidence = w.confidence;
        word.spaceBefore = w.spaceBefore;
        left += 75;
        l.words.push_back(word);
    }
    l.box = { 100, top, left, bottom };
    return l;
}

const Line kSureKorean = line({ { "실험을", 93 }, { "했습니다.", 91 } }, 0, 40);

}

TEST(SecondReading, OnlyLinesWithWordsTheEnglishModelMayReadBetterAreReadAgain)
{
    struct Case {
        const char* what;
        Line korean;
        bool wanted;
    };
    const Case cases[] = {
        { "sure Hangul with the signs of Korean prose", line({ { "모둠은,", 90 }, { "(오늘)", 88 }, { "\"값\"?", 95 } }, 0, 40), false },
        { "English read as digits and signs", line({ { "오늘", 97 }, { "10616", 95 } }, 0, 40), true },
        { "English read as Latin by the Korean model", line({ { "오늘", 97 }, { "river", 92 } }, 0, 40), true },
        { "an English word taken for a syllable or two, sure of it", line({ { "다6", 90 } }, 0, 40), true },
        { "Hangul the Korean model is unsure of", line({ { "실험을", 93 }, { "나히", 45 } }, 0, 40), true },
        { "a sign alone", line({ { "실험을", 93 }, { "—", 93 } }, 0, 40), true },
        { "syllables read apart are judged as their word: one unsure piece makes the word unsure",
            line({ { "모", 93 }, { "둠", 20, false }, { "은", 93, false } }, 0, 40), true },
        { "syllables read apart, all sure", line({ { "모", 93 }, { "둠", 90, false }, { "은", 93, false } }, 0, 40), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wantsEnglishReading(c.korean), c.wanted);
    }
}

TEST(SecondReading, RowsHoldTheWantedLinesWholeAndNoPieceOfTheOthers)
{
    // Lines 40 rows high, 20 rows apart: Korean, mixed, mixed, Korean, mixed.
    const PageText page = {
        line({ { "첫", 95 } }, 100, 140),
        line({ { "river", 95 } }, 160, 200),
        line({ { "speed", 95 } }, 220, 260),
        line({ { "넷째", 95 } }, 280, 320),
        line({ { "bridge", 95 } }, 340, 380),
    };
    const std::vector<Rows> rows = englishRows(page, 0, 1000);
    ASSERT_EQ(rows.size(), 2u);
    // The two mixed neighbours are read together, with the blank rows up to halfway to the
    // Korean lines around them.
    EXPECT_EQ(rows[0].top, 150);
    EXPECT_EQ(rows[0].bottom, 270);
    // The last line gets a line's height below it.
    EXPECT_EQ(rows[1].top, 330);
    EXPECT_EQ(rows[1].bottom, 420);
    for (const Rows& r : rows) {
        for (const Line& l : page) {
            if (wantsEnglishReading(l))
                continue;
            EXPECT_TRUE(r.bottom <= l.box.top || r.top >= l.box.bottom) << l.words[0].text;
        }
    }
}

TEST(SecondReading, RowsStayInsideTheStretchRead)
{
    const PageText page = { line({ { "river", 95 } }, 510, 550) };
    const std::vector<Rows> rows = englishRows(page, 500, 560);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].top, 500);
    EXPECT_EQ(rows[0].bottom, 560);
    EXPECT_TRUE(englishRows({ kSureKorean }, 0, 1000).empty());
}
