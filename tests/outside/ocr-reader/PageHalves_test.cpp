// A page's two readings parted into halves whose words are chosen apart, on two cores: the text
// is the one the page gives whole, and no part is made where a line would lose its partner.
#include "PageHalves.h"
#include "WordChoice.h"

#include <gtest/gtest.h>
#include <string>

using namespace reader;

namespace {

// One line of one word, `top` to `bottom`, across the page.
Line line(const char* text, int top, int bottom, float confidence = 90)
{
    Word w;
    w.text = text;
    w.box = { 100, top, 1800, bottom };
    w.confidence = confidence;
    w.spaceBefore = true;
    Line l;
    l.box = w.box;
    l.words.push_back(w);
    return l;
}

std::string chosenInHalves(const PageHalves& h)
{
    PageText out = chooseWords(h.korean[0], h.english[0]);
    const PageText bottom = chooseWords(h.korean[1], h.english[1]);
    out.insert(out.end(), bottom.begin(), bottom.end());
    return plainText(out);
}

}

// Korean lines 100-140, 200-240, 300-340, 400-440; the English reading has lines of its own
// between them, one of which only it found.
TEST(PageHalves, TheHalvesChooseTheWordsThePageChoosesWhole)
{
    const PageText korean = { line("첫째", 100, 140), line("둘째", 200, 240), line("셋째", 300, 340), line("넷째", 400, 440) };
    const PageText english = { line("first", 102, 141), line("only", 260, 290, 95), line("third", 301, 338), line("fourth", 398, 441) };
    const std::optional<PageHalves> h = pageHalves(korean, english);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->korean[0].size(), 2u);
    EXPECT_EQ(h->korean[1].size(), 2u);
    EXPECT_EQ(h->english[0].size(), 2u);
    EXPECT_EQ(chosenInHalves(*h), plainText(chooseWords(korean, english)));
}

TEST(PageHalves, NoHalvesWhereALineWouldLoseItsPartnerOrTheOrder)
{
    struct Case {
        const char* what;
        PageText korean, english;
        bool halves;
    };
    const Case cases[] = {
        { "an English line over each gap", { line("가", 100, 140), line("나", 200, 240), line("다", 300, 340) },
            { line("ab", 120, 220), line("cd", 230, 320) }, false },
        { "an English line over the middle gap only: parted at another", { line("가", 100, 140), line("나", 200, 240), line("다", 300, 340), line("라", 400, 440) },
            { line("ab", 230, 310) }, true },
        { "Korean lines not top first", { line("나", 200, 240), line("가", 100, 140) }, {}, false },
        { "one line", { line("가", 100, 140) }, {}, false },
        { "a line of no height", { line("가", 100, 140), line("나", 200, 240) }, { line("ab", 170, 170) }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PageHalves> h = pageHalves(c.korean, c.english);
        EXPECT_EQ(h.has_value(), c.halves);
        if (h) {
            EXPECT_EQ(chosenInHalves(*h), plainText(chooseWords(c.korean, c.english)));
        }
    }
}
