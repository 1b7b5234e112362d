#include "MixedWord.h"
#include "Utf8.h"
#include "WordChoice.h"

#include <algorithm>

namespace reader {

namespace {

// How sure the English model is, on the mean, of the letters it gives a word.
constexpr float kSureLetters = 90.0f;
// How sure the English model is of a real letter of a word, and the Korean one of a real syllable.
constexpr float kSureLetter = 98.0f;
constexpr float kSureSyllable = 99.0f;

bool hasHangul(const std::string& utf8)
{
    return hangulShare(utf8) > 0;
}

bool isLatinLetter(char32_t cp)
{
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
}

bool isLower(char32_t cp)
{
    return cp >= U'a' && cp <= U'z';
}

// Signs that close a word: they stay with the syllables before them.
bool isClosingSign(char32_t cp)
{
    return cp == U'.' || cp == U',' || cp == U'!' || cp == U'?' || cp == U':' || cp == U';' || cp == U')' || cp == U'\''
        || cp == U'"' || cp == U'’' || cp == U'”';
}

// Where a word of the Korean reading ends in Hangul (and the signs after it): the index of the first
// syllable of that run, or none.
std::optional<size_t> hangulTail(const std::vector<Symbol>& symbols)
{
    size_t end = symbols.size();
    while (end > 0 && isClosingSign(firstCodePoint(symbols[end - 1].text)))
        --end;
    size_t start = end;
    while (start > 0 && isHangulSyllable(firstCodePoint(symbols[start - 1].text)))
        --start;
    if (start == end)
        return std::nullopt;
    return start;
}

// The English reading's symbols of a Hangul syllable lie over it and are signs, digits or a capital
// after small letters; the last letter of an English word may reach into the syllable, but starts
// before it. The engine's boxes of single symbols are rough: a few pixels either way.
bool readsSyllable(const Symbol& s, const Symbol* before, const Box& syllable)
{
    const char32_t cp = firstCodePoint(s.text);
    // A capital after small letters within a syllable's width of it, even where the Korean
    // model's box of the syllable starts late.
    if (before && isLower(firstCodePoint(before->text)) && isLatinLetter(cp) && !isLower(cp)
        && s.box.right > syllable.left - syllable.height())
        return true;
    return s.box.right > syllable.left && (s.box.left >= syllable.left || !isLatinLetter(cp));
}

// A syllable the Korean model made of the end of an English word ("Teacher에게" read as "163대라에게") has a
// letter the English model is sure of starting well inside it; the English reading of a real
// syllable starts at its edge and is less sure.
bool madeOfLetters(const Symbol& syllable, const std::vector<Word>& english)
{
    if (syllable.confidence >= kSureSyllable)
        return false;
    const Box& b = syllable.box;
    for (const Word& e : english)
        for (const Symbol& s : e.symbols)
            if (isLower(firstCodePoint(s.text)) && s.confidence >= kSureLetter && s.box.left > b.left + 1
                && s.box.left < b.right - b.width() / 4)
                return true;
    return false;
}

// An English word the English model is sure of symbol by symbol, capitals only where a word may
// have them and nothing after its letters but closing signs: over a syllable, the syllable is what
// the Korean model made of its letters (the English reading of a real syllable is a sign or a
// letter it is less sure of) ("stopwatch," read as "5【00\\라다,").
bool sureEnglishWord(const Word& e)
{
    bool lower = false, closed = false;
    for (const Symbol& s : e.symbols) {
        const char32_t cp = firstCodePoint(s.text);
        if (s.confidence < kSureLetter)
            return false;
        if (isClosingSign(cp)) {
            closed = true;
            continue;
        }
        if (closed || !isLatinLetter(cp) || (lower && !isLower(cp)))
            return false;
        lower = isLower(cp);
    }
    return !e.symbols.empty();
}

}

// `others` are the Korean reading's words of the line, whose Hangul the letters may not cover.
std::optional<MixedWord> mixedWord(const Word& unit, const std::vector<Word>& others, const Line& english)
{
    std::optional<size_t> tail = hangulTail(unit.symbols);
    if (!tail)
        return std::nullopt;
    while (*tail + 1 < unit.symbols.size() && isHangulSyllable(firstCodePoint(unit.symbols[*tail].text))
        && madeOfLetters(unit.symbols[*tail], english.words))
        ++*tail;
    if (!isHangulSyllable(firstCodePoint(unit.symbols[*tail].text)))
        return std::nullopt;
    const Box& first = unit.symbols[*tail].box;
    Box hangul = first;
    for (size_t i = *tail; i < unit.symbols.size(); ++i)
        hangul = unite(hangul, unit.symbols[i].box);
    // What stands before the Hangul must be something the Korean model could not read as Korean.
    std::string head;
    for (size_t i = 0; i < *tail; ++i)
        head += unit.symbols[i].text;
    if (hangulShare(head) >= 0.5)
        return std::nullopt;
    const auto overKorean = [&](const Symbol& s) {
        return std::any_of(others.begin(), others.end(), [&](const Word& k) {
            return &k != &unit && hasHangul(k.text) && s.box.right > k.box.left && s.box.right <= k.box.right;
        });
    };
    MixedWord out;
    float sum = 0;
    size_t letters = 0;
    for (const Word& e : english.words) {
        // English words over the head, or, where the Korean model parted the particle from the
        // word before it, one running into the particle.
        const bool overHead = *tail > 0 && overlap(e.box.left, e.box.right, unit.box.left, first.left) > 0;
        const bool intoParticle = e.box.left < first.left && e.box.right > first.left
            && std::any_of(others.begin(), others.end(), [&](const Word& k) {
                   return !hasHangul(k.text) && overlap(k.box.left, k.box.right, e.box.left, first.left) > 0;
               });
        if ((!overHead && !intoParticle) || e.symbols.empty())
            continue;
        if (sureEnglishWord(e) && e.box.right > (first.left + first.right) / 2)
            return std::nullopt;
        Word piece;
        const Symbol* before = nullptr;
        for (const Symbol& s : e.symbols) {
            if (s.box.left >= hangul.right || readsSyllable(s, before, first))
                break;
            if (overKorean(s))
                return std::nullopt;
            piece.text += s.text;
            piece.box = before ? unite(piece.box, s.box) : s.box;
            sum += s.confidence;
            ++letters;
            before = &s;
        }
        out.english.push_back(&e);
        if (!piece.text.empty())
            out.pieces.push_back(std::move(piece));
    }
    if (out.pieces.empty() || sum / static_cast<float>(letters) < kSureLetters)
        return std::nullopt;
    Word syllables;
    syllables.spaceBefore = false;
    syllables.box = hangul;
    syllables.confidence = unit.confidence;
    for (size_t i = *tail; i < unit.symbols.size(); ++i) {
        syllables.text += unit.symbols[i].text;
        syllables.symbols.push_back(unit.symbols[i]);
    }
    for (Word& p : out.pieces)
        p.confidence = sum / static_cast<float>(letters);
    out.pieces.push_back(std::move(syllables));
    return out;
}

}
