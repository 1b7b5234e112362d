#include "MixedWord.h"
#include "SymbolMerge.h"
#include "Utf8.h"
#include "WordChoice.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace reader {

namespace {

// A letter of the English reading that starts inside a syllable's box and reaches into its last
// quarter or beyond is one the syllable was made of; the box of a real syllable often takes in the
// end of the letter before it, but no letter reaches across it.
constexpr int kQuartersOfSyllable = 4;
// A syllable's box less than a third of the line's usual one wide is no syllable of its own, where
// at least three quarters of it lie within a capital the English model read there.
constexpr int kNarrowSyllableParts = 3;
constexpr int kWithinQuarters = 4;
// Hangul syllables are set square, all of one width in a line: a syllable's box half as wide again
// as the line's usual one holds more than that syllable.
constexpr int kWideSyllableHalves = 3;
// One capital is what the English model makes of many a real syllable ("S" for "을"); two or more
// side by side within one syllable's box are letters the Korean model took for one syllable.
constexpr size_t kFewestCapitalsInSyllable = 2;
// A syllable's box holds at least the syllable: a letter taken from it must leave this part of a
// syllable's usual width (in halves) after it, or it is the syllable's own stroke.
constexpr int kHalvesOfSyllableLeft = 2;

bool isLower(char32_t cp)
{
    return cp >= U'a' && cp <= U'z';
}

bool hasLatin(const std::string& utf8)
{
    for (size_t i = 0; i < utf8.size();)
        if (isLatinLetter(nextCodePoint(utf8, i)))
            return true;
    return false;
}

bool isSyllable(const Symbol& s)
{
    return isHangulSyllable(firstCodePoint(s.text));
}

// Signs that close a word: they stay with the syllables before them.
bool isClosingSign(char32_t cp)
{
    return cp == U'.' || cp == U',' || cp == U'!' || cp == U'?' || cp == U':' || cp == U';' || cp == U')' || cp == U'\''
        || cp == U'"' || cp == U'’' || cp == U'”';
}

// Punctuation and brackets, which both models read alike: no letter, digit, syllable or jamo.
bool isSign(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    if (cp < 0x80)
        return !isLatinLetter(cp) && !isDigit(cp);
    return cp == U'’' || cp == U'‘' || cp == U'”' || cp == U'“' || cp == U'·' || cp == U'…' || cp == U'~' || cp == U'〜';
}

float meanConfidence(const std::vector<Symbol>& symbols, size_t begin, size_t end)
{
    float sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += symbols[i].confidence;
    return end > begin ? sum / static_cast<float>(end - begin) : 0.0f;
}

// Letters only, a capital only at the start or among capitals, then closing signs: the shape of a
// word of English prose.
bool wordShaped(const Word& e)
{
    bool lower = false, closed = false;
    for (const Symbol& s : e.symbols) {
        const char32_t cp = firstCodePoint(s.text);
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

// Capitals standing on the line with nothing below it: their boxes are as tall as the face's
// capitals (a Q's tail and a J's hook reach below).
bool flatCapital(const Symbol& s)
{
    return isCapital(s) && s.text != "Q" && s.text != "J";
}

// A capital, or a small letter with neither ascender nor descender: never taller than a capital.
bool noTallerThanCapital(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    return isCapital(s) || (cp < 0x80 && std::string_view("acemnorsuvwxz").find(static_cast<char>(cp)) != std::string_view::npos);
}

// Where the English model read a syllable of the unit as a letter that no letter's height allows:
// taller than the capitals it read before it. A Korean face sets its syllables taller than its Latin
// capitals ("AR을" read whole as "ARS", the S as tall as the syllable), and a letter that is no
// taller than a capital but stands so is the syllable's ink.
bool syllableReadAsLetter(const Word& unit, const Word& again)
{
    const std::vector<Symbol>& symbols = again.symbols;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const Symbol& e = symbols[i];
        const int middle = (e.box.left + e.box.right) / 2;
        const bool overSyllable = std::any_of(unit.symbols.begin(), unit.symbols.end(),
            [&](const Symbol& k) { return isSyllable(k) && k.box.left <= middle && middle < k.box.right; });
        if (!overSyllable || !noTallerThanCapital(e))
            continue;
        std::vector<int> heights;
        for (size_t j = 0; j < i; ++j)
            if (flatCapital(symbols[j]))
                heights.push_back(symbols[j].box.height());
        if (heights.empty())
            continue;
        const int capital = medianOf(heights);
        if (e.box.height() > capital + edgeSlack(capital))
            return true;
    }
    return false;
}

// The unit read again whole by the English model is word-shaped and each of its symbols is surer
// than the Korean model of any syllable in the unit: the syllables are what the Korean model made
// of its letters ("stopwatch," read as "5【00\라다,"), and the unit is no word of both scripts.
// A real syllable read by the English model gives a sign, a capital after small letters, a letter
// it is less sure of, or one standing taller than the word's capitals.
bool englishWordAgain(const Word& unit, const std::optional<Word>& again)
{
    float surest = 0;
    for (const Symbol& k : unit.symbols)
        if (isSyllable(k))
            surest = std::max(surest, k.confidence);
    return again && wordShaped(*again)
        && std::all_of(again->symbols.begin(), again->symbols.end(), [&](const Symbol& s) { return s.confidence > surest; })
        && !syllableReadAsLetter(unit, *again);
}

// A syllable the Korean model made of letters of an English word ("Teacher에게" read as
// "163대라에게"): a small letter of the English reading lies across its end, and the English model
// is surer of that letter than the Korean model of the syllable. A real syllable read by the
// English model gives signs, capitals as wide as the syllable ("S" for "을"), or letters it is less
// sure of than the Korean model is of the syllable.
bool madeOfLetters(const Symbol& syllable, const std::vector<Symbol>& english)
{
    const Box& b = syllable.box;
    return std::any_of(english.begin(), english.end(), [&](const Symbol& s) {
        return isLower(firstCodePoint(s.text)) && s.confidence > syllable.confidence && s.box.left > b.left && s.box.left < b.right
            && kQuartersOfSyllable * (b.right - s.box.right) < b.width();
    });
}

// The symbols of the line's English reading.
bool madeOfLetters(const Symbol& syllable, const Line& english)
{
    std::vector<Symbol> line;
    for (const Word& e : english.words)
        line.insert(line.end(), e.symbols.begin(), e.symbols.end());
    return madeOfLetters(syllable, line);
}

// How far a symbol's ink reaches: the engine's box of a syllable often runs on over the symbols
// after it, never back over the ones before.
int reachOf(const std::vector<Symbol>& symbols, size_t i)
{
    const int right = symbols[i].box.right;
    return i + 1 < symbols.size() ? std::min(right, std::max(symbols[i].box.left + 1, symbols[i + 1].box.left)) : right;
}

// Where the word's capitals stand on the line.
struct Band {
    int top, bottom;
};

// The middle top and bottom of the sure capitals of `again` (the English reading of the whole
// unit on its own crop) over the unit's symbols that are no syllables: the word's letters, read by
// the model that knows them. None where it has no capital there.
std::optional<Band> capitalBand(const std::vector<Symbol>& symbols, const std::vector<bool>& real, const std::optional<Word>& again)
{
    if (!again)
        return std::nullopt;
    std::vector<int> tops, bottoms;
    for (const Symbol& e : again->symbols) {
        const int middle = (e.box.left + e.box.right) / 2;
        const bool overLetters = std::any_of(symbols.begin(), symbols.end(), [&](const Symbol& k) {
            return !real[static_cast<size_t>(&k - symbols.data())] && k.box.left <= middle && middle < k.box.right;
        });
        if (isCapital(e) && e.confidence >= kSureUnitLetter && overLetters) {
            tops.push_back(e.box.top);
            bottoms.push_back(e.box.bottom);
        }
    }
    if (tops.empty())
        return std::nullopt;
    return Band { medianOf(tops), medianOf(bottoms) };
}

// A syllable the Korean model made of capitals ("UNICEF의" read as "UNIC태의", "EF" as "태"):
// everything the English model read within its reach, on the word's own crop, is a capital standing
// where the word's other capitals stand, two or more, and it is sure of them on the mean. A real
// syllable reaches above and below the capitals; read by the English model it gives one capital,
// signs, or letters as tall as the syllable.
bool madeOfCapitals(const std::vector<Symbol>& symbols, size_t i, const Word& again, const Band& band)
{
    const int left = symbols[i].box.left, reach = reachOf(symbols, i);
    // A Korean face sets its Latin capitals shorter than its syllables, which reach above and
    // below them: capitals of one word share their top and bottom, a syllable read as letters does not.
    const int slack = edgeSlack(band.bottom - band.top);
    size_t capitals = 0;
    float sureness = 0;
    for (const Symbol& e : again.symbols) {
        const int middle = (e.box.left + e.box.right) / 2;
        if (middle < left || middle >= reach)
            continue;
        const bool inBand = std::abs(e.box.top - band.top) <= slack && std::abs(e.box.bottom - band.bottom) <= slack;
        if (!isCapital(e) || !inBand)
            return false;
        ++capitals;
        sureness += e.confidence;
    }
    return capitals >= kFewestCapitalsInSyllable && sureness >= kSureUnitLetter * static_cast<float>(capitals);
}

// Which symbols of a unit are real syllables, and which syllables are made of capitals.
struct Syllables {
    std::vector<bool> real, ofCapitals;
};

// Which symbols of the unit the Korean model read as real syllables: all its syllables, but those
// beside other symbols that it made of the letters there ("Dictionary" read as "미어0020>", or
// capitals: "UNIC태의"), taken from those symbols outwards.
Syllables realSyllables(const Word& unit, const Line& english, const std::optional<Word>& again)
{
    const std::vector<Symbol>& symbols = unit.symbols;
    std::vector<bool> real(symbols.size()), capitals(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i)
        real[i] = isSyllable(symbols[i]);
    const auto letters = [&](size_t i) { return !real[i] && !isSign(symbols[i]); };
    const auto besideOther = [&](size_t i) { return (i > 0 && !real[i - 1]) || (i + 1 < symbols.size() && !real[i + 1]); };
    for (bool changed = true; changed;) {
        changed = false;
        const std::optional<Band> band = capitalBand(symbols, real, again);
        for (size_t i = 0; i < symbols.size(); ++i) {
            const bool ofLetters = ((i > 0 && letters(i - 1)) || (i + 1 < symbols.size() && letters(i + 1))) && madeOfLetters(symbols[i], english);
            const bool ofCapitals = band && besideOther(i) && madeOfCapitals(symbols, i, *again, *band);
            if (real[i] && (ofLetters || ofCapitals)) {
                real[i] = false;
                capitals[i] = ofCapitals;
                changed = true;
            }
        }
    }
    // The unit is no English word read whole (`englishWordAgain`), so not all of its syllables are
    // letters: the last one, where a particle stands, stays where the others went ("Replit에" read
    // as "&601에", the "ㅇ" of "에" read as a sure "o").
    if (std::none_of(real.begin(), real.end(), [](bool r) { return r; }))
        for (size_t i = symbols.size(); i-- > 0;)
            if (isSyllable(symbols[i]) && !capitals[i]) {
                real[i] = true;
                break;
            }
    return { real, capitals };
}

// The usual width of a syllable on the line: the middle one of its syllables' reaches.
int usualSyllableWidth(const std::vector<Word>& units)
{
    std::vector<int> widths;
    for (const Word& k : units)
        for (size_t i = 0; i < k.symbols.size(); ++i)
            if (isSyllable(k.symbols[i]))
                widths.push_back(reachOf(k.symbols, i) - k.symbols[i].box.left);
    return widths.empty() ? 0 : medianOf(widths);
}

// The English reading has a letter it is surer of than the Korean model of the syllable, starting
// between `left` and `right`: letters there are ink of their own, not the syllable's strokes.
bool surerLetterIn(const Line& english, int left, int right, float than)
{
    return std::any_of(english.words.begin(), english.words.end(), [&](const Word& e) {
        return std::any_of(e.symbols.begin(), e.symbols.end(), [&](const Symbol& s) {
            return isLatinLetter(firstCodePoint(s.text)) && s.confidence > than && s.box.left >= left && s.box.left < right;
        });
    });
}

// The English reading has a letter it is surer of than `than` lying wholly between `left` and
// `right`.
bool letterWhollyIn(const Line& english, int left, int right, float than)
{
    return std::any_of(english.words.begin(), english.words.end(), [&](const Word& e) {
        return std::any_of(e.symbols.begin(), e.symbols.end(), [&](const Symbol& s) {
            return isLatinLetter(firstCodePoint(s.text)) && s.confidence > than && s.box.left >= left && s.box.right <= right;
        });
    });
}

// Whether the symbols before the `i`th end in a digit, signs after it aside ("24.5“<" before "였").
bool afterNumber(const std::vector<Symbol>& symbols, size_t i)
{
    while (i > 0) {
        const Symbol& s = symbols[--i];
        if (isDigit(firstCodePoint(s.text)))
            return true;
        if (!isSign(s))
            return false;
    }
    return false;
}

// A syllable the Korean model made of a capital's last strokes ("NH3는" read as "바13는", the box of
// "바" a sliver at the right of the "N"): less than a third as wide as the line's usual syllable and
// lying within a capital of the English reading that it is surer of. A real syllable's box is
// narrow only where the engine gave part of its ink to the symbol before ("시" at half width). It
// becomes a symbol of no text over the capital, read again like any stretch before a syllable.
std::vector<Symbol> capitalsForNarrowSyllables(std::vector<Symbol> symbols, int usualWidth, const Line& english)
{
    for (size_t i = 0; i < symbols.size(); ++i) {
        Symbol& k = symbols[i];
        if (!isSyllable(k) || usualWidth <= 0 || kNarrowSyllableParts * (reachOf(symbols, i) - k.box.left) >= usualWidth)
            continue;
        for (const Word& e : english.words)
            for (const Symbol& s : e.symbols) {
                const char32_t cp = firstCodePoint(s.text);
                const bool within = kWithinQuarters * overlap(s.box.left, s.box.right, k.box.left, k.box.right) >= (kWithinQuarters - 1) * k.box.width();
                if (cp >= U'A' && cp <= U'Z' && s.confidence > k.confidence && within) {
                    k.text.clear();
                    k.box = unite(k.box, s.box);
                }
            }
    }
    return symbols;
}

// A syllable whose box the Korean model drew over the letters before it as well ("UN에서" read as
// "에서", the box of "에" over "UN"): the letters vanish into the syllable. Such a box is parted
// into a symbol of no text over the letters, which is read again like any stretch before a
// syllable, and the syllable at the box's right, where a syllable's ink stands.
std::vector<Symbol> partedWideSyllables(const std::vector<Symbol>& symbols, int usualWidth, const Line& english)
{
    std::vector<Symbol> out;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const Symbol& k = symbols[i];
        const int reach = reachOf(symbols, i);
        const bool wide = usualWidth > 0 && 2 * (reach - k.box.left) > kWideSyllableHalves * usualWidth;
        // After a number a letter is the unit's: the English model need not be surer of it than
        // the Korean model of the syllable, only sure, where the letter ends before the syllable's
        // own ink ("24.5°C였고", the box of "였" over the "C"); a letter reaching into it is a
        // stroke of the syllable ("1인당", the "ㅣ" of "인" read as "l").
        const bool parted = afterNumber(symbols, i) ? letterWhollyIn(english, k.box.left, reach - usualWidth, std::min(k.confidence, kSureUnitLetter))
                                                    : surerLetterIn(english, k.box.left, reach - usualWidth, k.confidence);
        if (!isSyllable(k) || !wide || !parted) {
            out.push_back(k);
            continue;
        }
        Symbol letters = k;
        letters.text.clear();
        letters.box.right = reach - usualWidth;
        Symbol syllable = k;
        syllable.box.left = letters.box.right;
        out.push_back(letters);
        out.push_back(syllable);
    }
    return out;
}

// A run of the unit's symbols: syllables, or the rest between them.
struct Stretch {
    size_t begin, end;
    bool syllables;
};

std::vector<Stretch> stretchesOf(const std::vector<bool>& real)
{
    std::vector<Stretch> out;
    for (size_t i = 0; i < real.size(); ++i) {
        if (out.empty() || out.back().syllables != real[i])
            out.push_back({ i, i, real[i] });
        out.back().end = i + 1;
    }
    return out;
}

// What stands before a syllable is read again: letters the Korean model took for digits and signs,
// or for a bracket ("CPU와" read as "(와"), or real digits and brackets ("2024년", "(학교"). Signs
// that close the word after its syllables are not: both models read them alike.
bool worthReadingAgain(const std::vector<Symbol>& symbols, const Stretch& s)
{
    return !s.syllables && s.end < symbols.size();
}

// Between syllables, a single letter of the English reading is a stroke of a syllable the Korean
// model misread ("모1둠은"); a word's letters are more. Before the first syllable any letter may
// be a word ("C로").
size_t fewestLetters(const Stretch& s)
{
    return s.begin == 0 ? 1 : 2;
}

size_t lettersOf(const std::string& utf8)
{
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();)
        n += isLatinLetter(nextCodePoint(utf8, i)) ? 1 : 0;
    return n;
}

// The part of the page a stretch covers: from its first symbol to where the next syllable starts,
// over the unit's rows.
Box stretchBox(const Word& unit, const Stretch& s)
{
    const std::vector<Symbol>& symbols = unit.symbols;
    Box box = symbols[s.begin].box;
    for (size_t i = s.begin; i < s.end; ++i)
        box = unite(box, symbols[i].box);
    if (s.end < symbols.size())
        box.right = std::max(box.left + 1, symbols[s.end].box.left);
    box.top = unit.box.top;
    box.bottom = unit.box.bottom;
    return box;
}

// The English reading of a stretch replaces the Korean one where it has letters enough and the
// English model is at least as sure of them as the Korean model of its digits and signs there;
// where it reads digits and signs too, the Korean model's stay ("2024년", "(4월)에는"). Under a
// syllable's box it must be sure of every letter, as of letters seen whole.
// Where the stretch holds a syllable made of capitals, the Korean model's reading there is no
// reading of it however sure: the English one stands where it is sure of its symbols on the mean.
bool englishReadsBetter(const Word& again, const std::vector<Symbol>& korean, const Stretch& s, const std::vector<bool>& ofCapitals)
{
    const auto begin = korean.begin() + static_cast<std::ptrdiff_t>(s.begin), end = korean.begin() + static_cast<std::ptrdiff_t>(s.end);
    const bool underSyllable = std::any_of(begin, end, [](const Symbol& k) { return k.text.empty(); });
    const bool syllableOfCapitals = std::any_of(ofCapitals.begin() + static_cast<std::ptrdiff_t>(s.begin), ofCapitals.begin() + static_cast<std::ptrdiff_t>(s.end), [](bool c) { return c; });
    const bool sureThroughout = std::all_of(again.symbols.begin(), again.symbols.end(), [](const Symbol& e) { return e.confidence >= kSureLetterAlone; });
    if (lettersOf(again.text) < fewestLetters(s))
        return false;
    if (syllableOfCapitals)
        return again.confidence >= kSureUnitLetter;
    return again.confidence >= meanConfidence(korean, s.begin, s.end) && (!underSyllable || sureThroughout);
}

// Signs at the end of the English reading of letters right before a syllable: the English model
// reads the syllable's first stroke as one ("Worksheet]에", "Marker.와").
void dropTrailingSigns(Word& again)
{
    if (!hasLatin(again.text))
        return;
    while (!again.symbols.empty() && isSign(again.symbols.back()))
        again.symbols.pop_back();
    retext(again);
}

// Digits and points of the Korean reading that the English reading of the same stretch has nothing
// over: the English model read the stretch on its own and passed over a small mark ("18.5°C" read
// as "185°C"), which the Korean model, sure of it, saw.
void keepMarksPassedOver(Word& again, const std::vector<Symbol>& korean, const Stretch& s)
{
    for (size_t i = s.begin; i < s.end; ++i) {
        const Symbol& k = korean[i];
        const char32_t cp = firstCodePoint(k.text);
        const int middle = (k.box.left + k.box.right) / 2;
        // A digit is as wide as a letter: where any symbol of the English reading reaches into it,
        // that symbol is the English model's reading of it ("O" over the Korean model's "0").
        const bool covered = std::any_of(again.symbols.begin(), again.symbols.end(), [&](const Symbol& e) {
            return isDigit(cp) ? overlap(e.box.left, e.box.right, k.box.left, k.box.right) > 0 : e.box.left <= middle && middle < e.box.right;
        });
        if (covered || !(isDigit(cp) || cp == U'.' || cp == U',') || k.confidence < again.confidence)
            continue;
        const auto at = std::find_if(again.symbols.begin(), again.symbols.end(), [&](const Symbol& e) { return e.box.left > middle; });
        if (at == again.symbols.begin() || at == again.symbols.end())
            continue;
        again.symbols.insert(at, k);
    }
    again.text.clear();
    for (const Symbol& e : again.symbols)
        again.text += e.text;
}

Word pieceOf(const std::vector<Symbol>& symbols, size_t begin, size_t end)
{
    Word w;
    w.spaceBefore = false;
    w.symbols.assign(symbols.begin() + static_cast<std::ptrdiff_t>(begin), symbols.begin() + static_cast<std::ptrdiff_t>(end));
    retext(w);
    return w;
}

// The letters of `symbols` whose middles lie between `left` and `right` (excluded), in order.
std::vector<const Symbol*> lettersWithin(const std::vector<Symbol>& symbols, int left, int right)
{
    std::vector<const Symbol*> out;
    for (const Symbol& s : symbols) {
        const int middle = (s.box.left + s.box.right) / 2;
        if (isLatinLetter(firstCodePoint(s.text)) && left <= middle && middle < right)
            out.push_back(&s);
    }
    return out;
}

// The letters the stretch's own crop read at the start of a word, letters alone, where the line's
// reading and the whole word's crop both read other letters there and agree on them: the whole
// word's, however sure the stretch's crop is. A crop of a few letters alone gives the English model
// little to read them by ("PC" before a particle read on its own crop as "PG" or "Re", at 96-99, and
// as "PC" on the line and on the word's crop); two readings of more ink agreeing on every letter
// outweigh it. A stretch with a number is not weighed so: its crop reads a unit's letters against
// the digits, where the other two read the unit's last letter against the syllable's ink
// ("2.5kg까지", the "g" read as "e" on both). The letters are matched in order, not by their
// boxes: the engine's boxes of one word in two readings may lie a letter apart. The word's crop
// gives the case and sureness: it reads the word's letters against the word's own heights, where
// the line's reading sets them against the syllables around.
void lettersOutvoted(Word& again, const std::vector<Symbol>& line, const std::optional<Word>& word, const Box& unit)
{
    if (!word)
        return;
    std::vector<Symbol*> mine;
    for (Symbol& c : again.symbols)
        if (isLatinLetter(firstCodePoint(c.text)))
            mine.push_back(&c);
    if (mine.empty() || mine.size() < again.symbols.size())
        return;
    // The stretch's crop may find a first letter before the Korean model's box of the word.
    const int left = std::min(unit.left, mine.front()->box.left);
    const std::vector<const Symbol*> whole = lettersWithin(word->symbols, left, unit.right);
    const std::vector<const Symbol*> ofLine = lettersWithin(line, left, unit.right);
    if (whole.size() < mine.size() || ofLine.size() < mine.size())
        return;
    // The three readings start at the same letter, or their letters are not matched in order.
    if (!sameCut(whole.front()->box, mine.front()->box) || !sameCut(ofLine.front()->box, mine.front()->box))
        return;
    bool differs = false;
    for (size_t i = 0; i < mine.size(); ++i) {
        if (foldedCase(*whole[i]) != foldedCase(*ofLine[i]))
            return;
        differs = differs || foldedCase(*whole[i]) != foldedCase(*mine[i]);
    }
    if (!differs)
        return;
    for (size_t i = 0; i < mine.size(); ++i) {
        mine[i]->text = whole[i]->text;
        mine[i]->confidence = whole[i]->confidence;
    }
    retext(again);
}

// Whether the Korean symbols of a stretch hold letters parted from a syllable's box (symbols of no
// text): the stretch's crop is cut at the syllable's own ink there.
bool underSyllableBox(const std::vector<Symbol>& korean)
{
    return std::any_of(korean.begin(), korean.end(), [](const Symbol& k) { return k.text.empty(); });
}

// The crop's reading with what the ink and the other readings tell of its symbols: one symbol where
// it read a letter and a digit over the same ink, a digit that hangs below the others as the letter
// it is, a narrow O as the Korean model's digit, a letter or sign the line's reading is surer of, a
// letter under a syllable's box the line's and the whole word's readings agree on, the scale after
// a degree sign, and no sign of the syllable at its end.
void mended(Word& again, const std::vector<Symbol>& line, const std::optional<Word>& word, const std::vector<Symbol>& korean)
{
    dropDoubles(again.symbols, Doubles::LetterAndDigit);
    lettersForHangingDigits(again.symbols);
    digitsByShape(again, korean);
    mendFromLine(again, line);
    // Only under a syllable's box, where the stretch's crop is cut at the syllable's own ink: a crop
    // cut at a gap reads its letters better than the other two.
    if (word && underSyllableBox(korean))
        lettersTwoReadingsAgreeOn(again, line, word->symbols);
    scalesAfterDegrees(again, line);
    dropTrailingSigns(again);
}

// Letters with a stroke as tall as a capital: with the capitals, they give the height of the
// word's tallest letters.
bool fullHeightLetter(const Symbol& s)
{
    const char32_t cp = firstCodePoint(s.text);
    return flatCapital(s) || (cp < 0x80 && std::string_view("bdfhklt").find(static_cast<char>(cp)) != std::string_view::npos);
}

// Letters the stretch's own crop lost where the Korean model's box of the syllable after it took
// them in ("Swift로" cut as "Swif" and "t로"): the English model's reading of the whole word on its
// own crop has them, sure of them, right after the stretch's letters and reaching into the
// syllable's box, with room for a whole syllable left in the box after them. A syllable's jamo read as a letter
// ("O" for the "ㅇ" of "에") leaves less than that, stands taller than any letter of the word, or is
// a capital after small letters, and stays the syllable's.
void lettersCutOff(Word& again, const std::optional<Word>& word, const Box& syllable, int usualWidth)
{
    if (!word || again.symbols.empty() || !isLatinLetter(firstCodePoint(again.symbols.back().text)))
        return;
    // The two crops read the same letters up to where the stretch's crop was cut: the word's
    // reading goes on after the stretch's letters, in order. Their boxes may lie apart by a letter.
    std::string letters, wordLetters;
    for (const Symbol& e : again.symbols)
        if (isLatinLetter(firstCodePoint(e.text)))
            letters += e.text;
    const std::vector<Symbol>& symbols = word->symbols;
    std::vector<int> heights;
    size_t i = 0;
    for (; i < symbols.size() && wordLetters.size() < letters.size(); ++i) {
        if (isLatinLetter(firstCodePoint(symbols[i].text)))
            wordLetters += symbols[i].text;
        if (fullHeightLetter(symbols[i]))
            heights.push_back(symbols[i].box.height());
    }
    if (wordLetters != letters || heights.empty())
        return;
    const int tallest = medianOf(heights) + edgeSlack(medianOf(heights));
    const int slack = edgeSlack(again.symbols.back().box.height());
    bool added = false;
    // The last symbol of the word's reading is the syllable's, whatever it was read as.
    for (; i + 1 < symbols.size(); ++i) {
        const Symbol& e = symbols[i];
        const bool inBox = e.box.right > syllable.left + slack;
        const bool roomLeft = kHalvesOfSyllableLeft * (syllable.right - e.box.right) >= usualWidth;
        // A capital after small letters is what the English model makes of a syllable ("O" for "이").
        const bool capitalAfterSmall = isCapital(e) && isLower(firstCodePoint(again.symbols.back().text));
        if (!isLatinLetter(firstCodePoint(e.text)) || e.confidence < kSureLetterAlone || e.box.height() > tallest || !inBox || !roomLeft || capitalAfterSmall)
            break;
        again.symbols.push_back(e);
        added = true;
    }
    if (added)
        retext(again);
}

// The symbols of the line's English reading and of the crop's reading together.
std::vector<Symbol> bothEnglish(const std::vector<Symbol>& line, const std::optional<Word>& again)
{
    std::vector<Symbol> out = line;
    if (again)
        out.insert(out.end(), again->symbols.begin(), again->symbols.end());
    return out;
}

// The Korean reading of a stretch kept, with a unit's letters and degree signs after its numbers
// from the English readings (`digitsEveryEnglishReadingReadsAsALetter`, `unitsAfterNumbers`;
// `word` the whole word's crop); whether it changed.
bool withUnits(Word& piece, int syllableLeft, const std::vector<Symbol>& line, const std::optional<Word>& again, const std::optional<Word>& word)
{
    const std::string before = piece.text;
    if (again && word)
        digitsEveryEnglishReadingReadsAsALetter(piece.symbols, syllableLeft, { line, again->symbols, word->symbols });
    unitsAfterNumbers(piece.symbols, syllableLeft, bothEnglish(line, again));
    retext(piece);
    return piece.text != before;
}

// The piece with its round zeros as the letter O (`roundZerosAsLetters`); whether it changed.
bool withRoundLetters(Word& piece, const std::vector<Symbol>& line, const std::optional<Word>& again)
{
    const std::string before = piece.text;
    roundZerosAsLetters(piece, bothEnglish(line, again));
    return piece.text != before;
}

// Where the Korean model parted a particle from the word before it ("005[6[ 를") and the English
// reading has one word over both and none starting over the particle: the word before, which has
// no syllable.
const Word* partedHead(const Word& unit, const std::vector<Word>& units, const Line& english)
{
    // A particle, or a particle behind a sign the Korean model made of a unit's letter ("31° (로").
    const std::vector<Symbol>& symbols = unit.symbols;
    const bool particle = !symbols.empty() && (isSyllable(symbols.front()) || (symbols.size() > 1 && isSign(symbols.front()) && isSyllable(symbols[1])));
    if (!particle)
        return nullptr;
    const Box& first = unit.symbols.front().box;
    const Word* before = nullptr;
    for (const Word& k : units)
        if (&k != &unit && k.box.left < first.left && (!before || k.box.left > before->box.left))
            before = &k;
    if (!before || hangulShare(before->text) > 0 || before->symbols.empty())
        return nullptr;
    const bool joined = std::any_of(english.words.begin(), english.words.end(), [&](const Word& e) {
        return e.box.left < before->box.right && e.box.right > first.left && overlap(e.box.left, e.box.right, before->box.left, before->box.right) > 0;
    });
    // The English model saw a space before the syllable where a word of its reading starts over it
    // ("string 을" read as "string S").
    const bool spaced = std::any_of(english.words.begin(), english.words.end(),
        [&](const Word& e) { return e.box.left >= first.left && e.box.left < first.right; });
    return joined && !spaced ? before : nullptr;
}

}


ReadAgain symbolsOfLine(const Line& english)
{
    return [&english](const Box& box) -> std::optional<Word> {
        Word w;
        for (const Word& e : english.words)
            for (const Symbol& s : e.symbols)
                if (2 * box.left <= s.box.left + s.box.right && s.box.left + s.box.right < 2 * box.right)
                    w.symbols.push_back(s);
        if (w.symbols.empty())
            return std::nullopt;
        retext(w);
        return w;
    };
}

std::optional<MixedWord> mixedWord(const Word& unit, const std::vector<Word>& units, const Line& english, const ReadAgain& readAgain)
{
    if (hangulShare(unit.text) == 0)
        return std::nullopt;
    const std::optional<Word> unitAgain = readAgain(unit.box);
    if (englishWordAgain(unit, unitAgain))
        return std::nullopt;
    // The unit with the word the Korean model parted from it in front.
    Word whole = unit;
    const Word* head = partedHead(unit, units, english);
    if (head) {
        whole.symbols.insert(whole.symbols.begin(), head->symbols.begin(), head->symbols.end());
        whole.box = unite(whole.box, head->box);
    }
    const int usualWidth = usualSyllableWidth(units);
    whole.symbols = partedWideSyllables(capitalsForNarrowSyllables(whole.symbols, usualWidth, english), usualWidth, english);
    const Syllables syllables = realSyllables(whole, english, unitAgain);
    const std::vector<Stretch> stretches = stretchesOf(syllables.real);
    if (std::none_of(stretches.begin(), stretches.end(), [&](const Stretch& s) { return worthReadingAgain(whole.symbols, s); }))
        return std::nullopt;
    MixedWord out;
    bool english_ = false;
    const std::vector<Symbol> line = englishSymbols(english);
    for (const Stretch& s : stretches) {
        std::optional<Word> again;
        if (worthReadingAgain(whole.symbols, s))
            again = readAgain(stretchBox(whole, s));
        if (again) {
            const std::vector<Symbol> stretchSymbols(whole.symbols.begin() + static_cast<std::ptrdiff_t>(s.begin), whole.symbols.begin() + static_cast<std::ptrdiff_t>(s.end));
            mended(*again, line, unitAgain, stretchSymbols);
            Box syllable = whole.symbols[s.end].box;
            syllable.right = reachOf(whole.symbols, s.end);
            // The word's crop starts where the unit does: its first letters are the first stretch's.
            // Under a syllable's box both other readings read the syllable's strokes as letters,
            // sure of them ("봅" read as "BU" on the line and on the word's crop).
            if (s.begin == 0 && !head && !underSyllableBox(stretchSymbols))
                lettersOutvoted(*again, line, unitAgain, unit.box);
            lettersCutOff(*again, unitAgain, syllable, usualWidth);
        }
        Word piece = pieceOf(whole.symbols, s.begin, s.end);
        if (s.begin == 0 && worthReadingAgain(whole.symbols, s) && unitAgain && loneLetterBothReadingsAgreeOn(piece, line, *unitAgain)) {
            english_ = true;
        } else if (again && englishReadsBetter(*again, whole.symbols, s, syllables.ofCapitals)) {
            keepMarksPassedOver(*again, whole.symbols, s);
            piece = std::move(*again);
            english_ = true;
        } else {
            if (worthReadingAgain(whole.symbols, s) && withUnits(piece, whole.symbols[s.end].box.left, line, again, unitAgain))
                english_ = true;
        }
        if (!s.syllables && withRoundLetters(piece, line, again))
            english_ = true;
        piece.spaceBefore = false;
        if (!piece.text.empty())
            out.pieces.push_back(std::move(piece));
    }
    // Read as the Korean model read it: nothing for this word to change.
    if (!english_ && !head)
        return MixedWord { { unit } };
    out.pieces.front().spaceBefore = true;
    return out;
}

}
