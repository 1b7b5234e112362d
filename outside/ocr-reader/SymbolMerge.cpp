#include "SymbolMerge.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace reader {

namespace {

// A digit hangs below its neighbours where its top and its bottom both lie at least this part of
// their height lower: a descender reaches a fifth to a third of the digits' height below the line;
// the engine's boxes of digits on one line differ by a pixel or two.
constexpr int kHangingParts = 5;
// Width over height of a zero's box: the digit is at most three quarters as wide as tall in the
// faces a school prints in (0.57-0.75), the capital O nearly as wide as tall (0.88-0.97).
constexpr float kRoundShare = 0.82f;
// A capital O is as tall as the capitals beside it; a small o about two thirds of them.
constexpr float kCapitalHeightShare = 0.9f;

// Two symbols of one reading are one ink read twice where the narrower lies at least two thirds
// over the wider, its middle inside it; neighbours' boxes overlap by half at most.
constexpr int kDoubleParts = 3;

// How far the edges of one symbol's boxes may differ and still be the same cut: a tenth of its
// height, and at least two pixels for the small ones (the engine's boxes are a pixel or two off).
constexpr int kSlackParts = 10;
constexpr int kLeastSlack = 2;

const char32_t kDegree = U'\u00B0';

// A bracket's ink is narrow, a fifth to a third as wide as tall; the capitals and small letters a
// lone letter before a particle is read as (C, X, Y, D, c, x) are three quarters as wide as tall or
// more. Less than half as wide as tall is a bracket the English models read as a letter ("(" as "C").
constexpr int kNarrowHalves = 2;

int centre(const Box& b)
{
    return (b.left + b.right) / 2;
}

bool isLetter(const Symbol& s)
{
    return isLatinLetter(firstCodePoint(s.text));
}

bool isDigitSymbol(const Symbol& s)
{
    return isDigit(firstCodePoint(s.text));
}

// Neither letter, digit nor syllable: a sign.
bool isSignSymbol(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    return cp != 0 && !isLatinLetter(cp) && !isDigit(cp) && !isHangulSyllable(cp) && !(cp >= 0x3131 && cp <= 0x318E);
}

// Each box holds the other's middle: the two symbols are the same ink.
bool sameInk(const Box& a, const Box& b)
{
    return a.left <= centre(b) && centre(b) < a.right && b.left <= centre(a) && centre(a) < b.right;
}

// Whether `box` hangs below the digits of `symbols` (`self` aside): its top and its bottom both lie
// a fifth of their height or more lower. No digit reaches below the line; a descender does.
bool hangsBelowDigits(const Box& box, const std::vector<Symbol>& symbols, const Symbol* self)
{
    std::vector<int> tops, bottoms;
    for (const Symbol& o : symbols)
        if (&o != self && isDigitSymbol(o)) {
            tops.push_back(o.box.top);
            bottoms.push_back(o.box.bottom);
        }
    if (tops.empty())
        return false;
    const int top = medianOf(tops), bottom = medianOf(bottoms);
    const int drop = std::max(1, (bottom - top) / kHangingParts);
    return box.top - top >= drop && box.bottom - bottom >= drop;
}

// The letters with a descender, which a model reading the ink as a digit takes for one ("g" for 9
// or 0, "q" for 9).
bool hasDescender(const Symbol& s)
{
    return s.text == "g" || s.text == "j" || s.text == "p" || s.text == "q" || s.text == "y";
}

// A sure letter with a descender of an English reading whose middle lies within the Korean digit
// `k` and which hangs below the digits before it (`number`): the ink the Korean model read as a
// digit is that letter ("0.5g의" read as "0.50의").
const Symbol* hangingLetterOver(const Symbol& k, const std::vector<Symbol>& number, const std::vector<Symbol>& english)
{
    for (const Symbol& e : english)
        if (hasDescender(e) && e.confidence >= kSureUnitLetter && k.box.left <= centre(e.box) && centre(e.box) < k.box.right
            && hangsBelowDigits(e.box, number, nullptr))
            return &e;
    return nullptr;
}

}

int edgeSlack(int height)
{
    return std::max(kLeastSlack, height / kSlackParts);
}

// Readings of the same grey page cut a symbol at the same places, within a tenth of its height (at
// least a pixel or two).
bool sameCut(const Box& a, const Box& b)
{
    const int slack = edgeSlack(std::max(a.height(), b.height()));
    return std::abs(a.left - b.left) <= slack && std::abs(a.right - b.right) <= slack;
}

int medianOf(std::vector<int> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

bool isCapital(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    return cp >= U'A' && cp <= U'Z';
}

char32_t foldedCase(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    return cp >= U'a' && cp <= U'z' ? cp - U'a' + U'A' : cp;
}

std::vector<Symbol> englishSymbols(const Line& english)
{
    std::vector<Symbol> out;
    for (const Word& e : english.words)
        out.insert(out.end(), e.symbols.begin(), e.symbols.end());
    return out;
}

void retext(Word& w)
{
    w.text.clear();
    float sum = 0;
    for (const Symbol& s : w.symbols) {
        w.text += s.text;
        w.box = &s == &w.symbols.front() ? s.box : unite(w.box, s.box);
        sum += s.confidence;
    }
    w.confidence = w.symbols.empty() ? 0 : sum / static_cast<float>(w.symbols.size());
}

bool loneLetterBothReadingsAgreeOn(Word& piece, const std::vector<Symbol>& line, const Word& word)
{
    if (piece.symbols.size() != 1)
        return false;
    const Symbol& k = piece.symbols.front();
    if (!k.text.empty() && !isSignSymbol(k) && !isLetter(k))
        return false;
    // The letter is all the symbol's ink: the Korean model's sign is cut where the letter is, and
    // under a syllable's box the line's reading has nothing else there, and the letter ends before
    // the syllable's own ink and stands shorter than the syllable, as a Korean face sets its Latin
    // letters (a syllable's first stroke read as a letter is as tall as it: "쓰" read as "S").
    // A sign over more letters is a word's letters the Korean model read as one ("Cu와", "Fe는").
    const auto within = [&](const Symbol& e) { return centre(e.box) >= k.box.left && centre(e.box) < k.box.right; };
    const bool alone = k.text.empty() ? std::count_if(line.begin(), line.end(), within) == 1 : true;
    const auto beforeSyllable = [&](const Box& b) {
        const int slack = edgeSlack(k.box.height());
        return b.right <= k.box.right && (b.top - k.box.top >= slack || k.box.bottom - b.bottom >= slack);
    };
    for (const Symbol& l : line)
        for (const Symbol& w : word.symbols) {
            const bool agree = isLetter(l) && isLetter(w) && foldedCase(l) == foldedCase(w) && sameCut(l.box, w.box);
            const bool over = k.text.empty() ? alone && within(l) && beforeSyllable(l.box) : sameCut(k.box, l.box);
            const bool narrow = kNarrowHalves * l.box.width() < l.box.height();
            if (!agree || !over || narrow || l.confidence < kSureUnitLetter || w.confidence < kSureUnitLetter)
                continue;
            // A model reading one letter alone before a particle cannot tell a capital from the
            // small letter of the same shape; where the two differ, the capital: a lone letter
            // before a particle names an axis, a grade, a vitamin or a blood type.
            Symbol letter = isCapital(l) ? l : w;
            letter.box = unite(l.box, w.box);
            letter.confidence = std::max(l.confidence, w.confidence);
            const bool spaceBefore = piece.spaceBefore;
            piece.symbols = { letter };
            retext(piece);
            piece.spaceBefore = spaceBefore;
            return true;
        }
    return false;
}

bool partOfNumber(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    return isDigit(cp) || cp == U'.' || cp == kDegree;
}

void dropDoubles(std::vector<Symbol>& symbols, Doubles which)
{
    for (size_t i = 0; i + 1 < symbols.size();) {
        const Box& a = symbols[i].box;
        const Box& b = symbols[i + 1].box;
        const Box& narrower = a.width() < b.width() ? a : b;
        const Box& wider = &narrower == &a ? b : a;
        const bool same = wider.left <= centre(narrower) && centre(narrower) < wider.right
            && kDoubleParts * overlap(a.left, a.right, b.left, b.right) >= (kDoubleParts - 1) * std::max(1, narrower.width());
        const bool letterAndDigit = (isLetter(symbols[i]) && isDigitSymbol(symbols[i + 1])) || (isDigitSymbol(symbols[i]) && isLetter(symbols[i + 1]));
        if (!same || (which == Doubles::LetterAndDigit && !letterAndDigit)) {
            ++i;
            continue;
        }
        symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(symbols[i].confidence < symbols[i + 1].confidence ? i : i + 1));
    }
}

void mendFromLine(Word& again, const std::vector<Symbol>& line)
{
    for (Symbol& c : again.symbols)
        for (const Symbol& l : line) {
            const bool sameKind = (isLetter(c) && isLetter(l)) || (isSignSymbol(c) && isSignSymbol(l));
            if (sameKind && c.confidence < kSureUnitLetter && l.text != c.text && l.confidence > c.confidence && sameCut(c.box, l.box)) {
                // Only the text: under a syllable's box the line's reading is sure of the
                // syllable's strokes as letters ("쓰" read as "G" at 99), so its sureness says
                // nothing of letters there.
                c.text = l.text;
            }
        }
    retext(again);
}

void lettersTwoReadingsAgreeOn(Word& again, const std::vector<Symbol>& line, const std::vector<Symbol>& word)
{
    for (Symbol& c : again.symbols) {
        if (!isLetter(c) || c.confidence >= kSureLetterAlone)
            continue;
        for (const Symbol& l : line)
            for (const Symbol& w : word)
                if (isLetter(l) && isLetter(w) && foldedCase(l) == foldedCase(w) && sameCut(c.box, l.box) && sameCut(c.box, w.box)) {
                    c.text = l.text;
                    c.confidence = std::min(l.confidence, w.confidence);
                }
    }
    retext(again);
}

void scalesAfterDegrees(Word& again, const std::vector<Symbol>& line)
{
    for (size_t i = 1; i < again.symbols.size(); ++i) {
        Symbol& c = again.symbols[i];
        if (firstCodePoint(again.symbols[i - 1].text) != kDegree || !isLetter(c) || c.text == "C" || c.text == "F")
            continue;
        for (const Symbol& l : line)
            if ((l.text == "C" || l.text == "F") && sameCut(c.box, l.box))
                c.text = l.text;
    }
    retext(again);
}

void digitsByShape(Word& again, const std::vector<Symbol>& korean)
{
    int tallest = 0;
    for (const Symbol& s : again.symbols)
        if (isDigitSymbol(s) || isCapital(s))
            tallest = std::max(tallest, s.box.height());
    for (Symbol& c : again.symbols) {
        const bool oh = c.text == "O" || c.text == "o";
        const bool narrow = static_cast<float>(c.box.width()) < kRoundShare * static_cast<float>(c.box.height());
        const bool tall = static_cast<float>(c.box.height()) >= kCapitalHeightShare * static_cast<float>(tallest);
        if (!oh || !narrow || !tall)
            continue;
        for (const Symbol& k : korean)
            if (isDigitSymbol(k) && k.confidence > c.confidence && sameInk(k.box, c.box)) {
                c.text = k.text;
                c.confidence = k.confidence;
            }
    }
    retext(again);
}

void lettersForHangingDigits(std::vector<Symbol>& symbols)
{
    for (Symbol& s : symbols)
        if (s.text == "9" && hangsBelowDigits(s.box, symbols, &s))
            s.text = "g";
}

void unitsAfterNumbers(std::vector<Symbol>& stretch, int end, const std::vector<Symbol>& english)
{
    std::vector<Symbol> out;
    bool afterNumber = false;
    int covered = -1; // the right edge of the English symbols taken so far
    for (size_t i = 0; i < stretch.size(); ++i) {
        const Symbol& k = stretch[i];
        if (afterNumber && isDigitSymbol(k))
            if (const Symbol* letter = hangingLetterOver(k, out, english)) {
                out.push_back(*letter);
                covered = std::max(covered, letter->box.right);
                continue;
            }
        // A Korean sign over ink already taken from the English reading is that ink read again.
        if (isSignSymbol(k) && centre(k.box) < covered)
            continue;
        const bool replaceable = k.text.empty() || isSignSymbol(k);
        if (!afterNumber || !replaceable || partOfNumber(k)) {
            out.push_back(k);
            afterNumber = partOfNumber(k);
            continue;
        }
        // The engine's box of a sign before a syllable often runs on over the syllable: only up
        // to the next symbol is its own.
        const int next = i + 1 < stretch.size() ? stretch[i + 1].box.left : end;
        const int right = std::min(k.box.right, std::max(k.box.left + 1, next));
        // The unit stands after the number's last symbol: an English letter over that symbol is
        // the English model's reading of it ("1" read as "l"), not more ink.
        const int left = out.empty() ? k.box.left : std::max(k.box.left, out.back().box.right);
        std::vector<Symbol> unit;
        for (const Symbol& e : english)
            // Under a syllable's box only letters wholly before the syllable's own ink count.
            if ((isLetter(e) || firstCodePoint(e.text) == kDegree) && e.confidence >= kSureUnitLetter && centre(e.box) >= left && centre(e.box) < right
                && (!k.text.empty() || e.box.right <= k.box.right))
                unit.push_back(e);
        std::stable_sort(unit.begin(), unit.end(), [](const Symbol& a, const Symbol& b) { return a.box.left < b.box.left; });
        dropDoubles(unit, Doubles::Any);
        if (unit.empty()) {
            out.push_back(k);
            afterNumber = false;
            continue;
        }
        for (const Symbol& e : unit)
            covered = std::max(covered, e.box.right);
        out.insert(out.end(), unit.begin(), unit.end());
    }
    stretch = std::move(out);
}

void digitsEveryEnglishReadingReadsAsALetter(std::vector<Symbol>& stretch, int end, const std::vector<std::vector<Symbol>>& english)
{
    for (size_t i = 1; i < stretch.size(); ++i) {
        Symbol& k = stretch[i];
        if (!isDigitSymbol(k) || !partOfNumber(stretch[i - 1]))
            continue;
        // The engine's box of a symbol before a syllable often runs on over the syllable.
        const int reach = std::min(k.box.right, std::max(k.box.left + 1, i + 1 < stretch.size() ? stretch[i + 1].box.left : end));
        std::vector<const Symbol*> letters;
        for (const std::vector<Symbol>& reading : english) {
            // The first symbol over the digit's ink: a digit there is the digit read again, a
            // letter after it ink the Korean model drew into the digit's box besides it ("4.5로"
            // for "4.5V로").
            const auto over = std::find_if(reading.begin(), reading.end(), [&](const Symbol& e) { return centre(e.box) >= k.box.left && centre(e.box) < reach; });
            if (over == reading.end() || !isLetter(*over) || over->confidence < kSureUnitLetter)
                break;
            letters.push_back(&*over);
        }
        const bool agree = !english.empty() && letters.size() == english.size() && std::all_of(letters.begin(), letters.end(), [&](const Symbol* e) {
            return foldedCase(*e) == foldedCase(*letters.front()) && sameInk(e->box, letters.front()->box);
        });
        if (!agree)
            continue;
        const auto capital = std::find_if(letters.begin(), letters.end(), [](const Symbol* e) { return isCapital(*e); });
        k.text = (capital != letters.end() ? *capital : letters.front())->text;
        k.box.right = reach;
    }
}

void roundZerosAsLetters(Word& piece, const std::vector<Symbol>& english)
{
    int capitalHeight = 0;
    for (const Symbol& s : piece.symbols)
        if (isCapital(s))
            capitalHeight = std::max(capitalHeight, s.box.height());
    bool changed = false;
    for (Symbol& s : piece.symbols) {
        if (s.text != "0" || static_cast<float>(s.box.width()) < kRoundShare * static_cast<float>(s.box.height()))
            continue;
        const bool readAsO = std::any_of(english.begin(), english.end(), [&](const Symbol& e) { return e.text == "O" && sameInk(e.box, s.box); });
        const bool besideCapital = capitalHeight > 0 && static_cast<float>(s.box.height()) >= kCapitalHeightShare * static_cast<float>(capitalHeight);
        if (readAsO || besideCapital) {
            s.text = "O";
            changed = true;
        }
    }
    if (changed) {
        const bool spaceBefore = piece.spaceBefore;
        retext(piece);
        piece.spaceBefore = spaceBefore;
    }
}

}
