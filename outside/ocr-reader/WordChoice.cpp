#include "WordChoice.h"
#include "MixedWord.h"
#include "Utf8.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace reader {

namespace {

// A word only one reading has is kept when that reading is fairly sure of it.
constexpr float kSureAlone = 40.0f;
// How sure the English model is of real English; of Korean read as Latin it rarely is.
constexpr float kSureEnglish = 90.0f;
// Where the Korean model reads Hangul, the English reading wins only when clearly surer: English
// words read as Hangul come with little confidence.
constexpr float kEnglishOverHangul = 8.0f;
// A word of the Korean reading whose letters are mostly digits and Latin around a syllable or so
// ("5다1001") is more likely an English word the Korean model took apart than Korean: a sure English
// reading of the same stretch wins there however sure the Korean one is. Korean words with digits
// ("2024년", "3월") have their share of syllables.
constexpr double kFewSyllables = 0.2;

bool sameLine(const Box& a, const Box& b)
{
    return 2 * overlap(a.top, a.bottom, b.top, b.bottom) >= std::min(a.height(), b.height())
        && overlap(a.left, a.right, b.left, b.right) > 0;
}

// Two words stand over the same stretch when they share at least half of the narrower one.
bool sameStretch(const Box& a, const Box& b)
{
    return 2 * overlap(a.left, a.right, b.left, b.right) >= std::max(1, std::min(a.width(), b.width()));
}

bool hasHangul(const std::string& utf8)
{
    return hangulShare(utf8) > 0;
}

// A line is text where a model reads a word of its own script there: the Korean model syllables,
// or either model a word as surely as the English model reads real English. Ink that neither reads
// so (a ruled line, a shadow, the feet of brackets the engine took for a line of their own) comes
// back from the English model as short words it is unsure of ("kee bee ae") and from the Korean
// one as stray letters and signs ("ㄴㄴ = 2").
bool holdsText(const Line& korean, const Line& english)
{
    const auto sure = [](const Word& w) { return w.confidence >= kSureEnglish; };
    return std::any_of(korean.words.begin(), korean.words.end(), [&](const Word& w) { return hasHangul(w.text) || sure(w); })
        || std::any_of(english.words.begin(), english.words.end(), sure);
}

// The engine sometimes parts the lowest strokes of a line (the feet of its brackets) from it as a
// line of their own, wholly inside the rows and the width of the line they belong to; text of a
// line of its own never lies there. The Korean model may read such strokes as syllables ("러리").
bool pieceOfAnother(const Line& line, const PageText& reading)
{
    const Box& b = line.box;
    return std::any_of(reading.begin(), reading.end(), [&](const Line& other) {
        const Box& o = other.box;
        return &other != &line && o.height() > b.height() && o.left <= b.left && b.right <= o.right && o.top <= b.top && b.bottom <= o.bottom;
    });
}

struct Chosen {
    const Word* word;
    bool korean;
    bool keepsSpacing = false; // a piece of a word that holds both scripts: its own spacing holds
};

Line chosenLine(const Line& korean, const Line& english, const ReadAgain& readAgain)
{
    // Hangul in the Korean reading is Korean, unless the English reading of the same stretch is
    // as sure as it is of English and clearly surer than the Korean one: then it was an English
    // word the Korean model took for a syllable or two.
    // Syllables the Korean model read as pieces of one word are judged as that word, its signs
    // with it. A syllable it is unsure of that touches sure English is a piece of that English.
    const std::vector<Word> units = wholeWords(korean.words);
    std::vector<const Word*> hangul;
    std::vector<Chosen> chosen;
    std::deque<MixedWord> mixed;
    for (const Word& k : units) {
        if (!hasHangul(k.text))
            continue;
        if (std::optional<MixedWord> both = mixedWord(k, units, english, readAgain ? readAgain : symbolsOfLine(english))) {
            const MixedWord& m = mixed.emplace_back(std::move(*both));
            for (const Word& piece : m.pieces) {
                chosen.push_back({ &piece, true, true });
                hangul.push_back(&piece);
            }
            continue;
        }
        const bool outdone = std::any_of(english.words.begin(), english.words.end(), [&](const Word& e) {
            if (e.confidence < kSureEnglish)
                return false;
            if (k.confidence < kSureAlone)
                return overlap(k.box.left, k.box.right, e.box.left, e.box.right) > 0;
            return sameStretch(k.box, e.box) && (e.confidence >= k.confidence + kEnglishOverHangul || hangulShare(k.text) < kFewSyllables);
        });
        if (!outdone) {
            hangul.push_back(&k);
            chosen.push_back({ &k, true });
        }
    }
    // The English model reads everything else: Latin, digits, signs. Where it stands over kept
    // Hangul it read Korean as Latin garbage.
    for (const Word& e : english.words) {
        // A sure word's box may reach into the next word; it is garbage only where Hangul covers
        // half of it. An unsure one touching Hangul is garbage.
        int underHangul = 0;
        for (const Word* k : hangul)
            underHangul += overlap(k->box.left, k->box.right, e.box.left, e.box.right);
        const bool overHangul = 2 * underHangul >= std::max(1, e.box.width()) || (underHangul > 0 && e.confidence < kSureEnglish);
        // Where the Korean model saw something other than Hangul, the English reading is the
        // better one however unsure; where it saw nothing, only a fairly sure word is one.
        const bool overOther = std::any_of(units.begin(), units.end(),
            [&](const Word& k) { return !hasHangul(k.text) && sameStretch(k.box, e.box); });
        if (!overHangul && (overOther || e.confidence >= kSureAlone))
            chosen.push_back({ &e, false });
    }
    // What the Korean model alone found besides Hangul, where the English reading has nothing at all.
    for (const Word& k : units) {
        if (hasHangul(k.text) || k.confidence < kSureAlone)
            continue;
        const bool near = std::any_of(english.words.begin(), english.words.end(),
            [&](const Word& e) { return overlap(k.box.left, k.box.right, e.box.left, e.box.right) > 0; });
        if (!near)
            chosen.push_back({ &k, true });
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const Chosen& a, const Chosen& b) { return a.word->box.left < b.word->box.left; });

    Line out;
    out.box = english.words.empty() ? korean.box : unite(korean.box, english.box);
    out.endsParagraph = korean.endsParagraph;
    for (size_t i = 0; i < chosen.size(); ++i) {
        Word w = *chosen[i].word;
        // The Korean words are whole, so where the readings meet the Korean one has a space.
        if (i == 0 || (!chosen[i].keepsSpacing && chosen[i - 1].korean != chosen[i].korean))
            w.spaceBefore = true;
        out.words.push_back(std::move(w));
    }
    return out;
}

}

double hangulShare(const std::string& utf8)
{
    size_t letters = 0, hangul = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp == U' ' || cp == U'\t' || cp == U'\n')
            continue;
        ++letters;
        if (isHangulSyllable(cp))
            ++hangul;
    }
    return letters == 0 ? 0.0 : static_cast<double>(hangul) / static_cast<double>(letters);
}

PageText chooseWords(const PageText& korean, const PageText& english, const ReadAgain& readAgain)
{
    std::vector<bool> matched(english.size(), false);
    const Line none;
    PageText out;
    for (const Line& k : korean) {
        if (pieceOfAnother(k, korean))
            continue;
        std::optional<size_t> partner;
        for (size_t e = 0; e < english.size() && !partner; ++e)
            if (!matched[e] && sameLine(k.box, english[e].box))
                partner = e;
        if (partner)
            matched[*partner] = true;
        // A line the English reading has not: read by the Korean model alone.
        const Line& other = partner ? english[*partner] : none;
        if (holdsText(k, other))
            out.push_back(chosenLine(k, other, readAgain));
    }
    // Lines only the English reading found, where they hold text, in their place down the page.
    for (size_t e = 0; e < english.size(); ++e) {
        if (matched[e] || !holdsText({}, english[e]) || pieceOfAnother(english[e], english))
            continue;
        const auto at = std::find_if(out.begin(), out.end(), [&](const Line& l) { return l.box.top > english[e].box.top; });
        out.insert(at, english[e]);
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const Line& l) { return l.words.empty(); }), out.end());
    return out;
}

}
