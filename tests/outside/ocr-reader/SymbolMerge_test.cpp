// The readings of a stretch before a word's syllables weighed symbol by symbol, by the ink's shape.
#include "SymbolMerge.h"
#include "Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace reader;

namespace {

// A symbol as a case writes it: edges in the order left, right, top, bottom, which symbols()
// reorders into a box. Confidence defaults to 99, so a case gives it only where a rule weighs it.
struct T {
    const char* text;
    int left, right, top, bottom;
    float confidence = 99;
};

// Turns each T into a Symbol whose box is { left, top, right, bottom }: { "3", 728, 744, 126, 150
// } becomes a box from column 728 to 744 and from row 126 to 150. The order of the list is kept,
// and the functions under test read the symbols left to right.
std::vector<Symbol> symbols(std::initializer_list<T> list)
{
    std::vector<Symbol> out;
    for (const T& t : list)
        out.push_back({ t.text, { t.left, t.top, t.right, t.bottom }, t.confidence });
    return out;
}

// Joins the symbols' texts with nothing between them. A dropped symbol vanishes from the result,
// and a symbol of empty text adds nothing, which is why the cases with an empty-text symbol after
// a "1" expect just "1".
std::string textOf(const std::vector<Symbol>& list)
{
    std::string out;
    for (const Symbol& s : list)
        out += s.text;
    return out;
}

// Builds a word from its symbols and lets retext set its text from them. roundZerosAsLetters is
// judged by the word's text, so without retext the piece would have no text to compare against.
Word wordOf(std::initializer_list<T> list)
{
    Word w;
    w.symbols = symbols(list);
    retext(w);
    return w;
}

}

// Boxes as the engine gave them on camera pages at 34-pixel type: digits 24-28 tall, a g's box
// 6-8 lower than theirs.
TEST(SymbolMerge, OnlyANineHangingBelowTheDigitsBesideItIsAG)
{
    struct Case {
        const char* what;
        std::vector<Symbol> symbols;
        const char* expected;
    };
    // The g hangs lower than the digits. In "grams" the 9 takes rows 132-156, 6 below the 126-150
    // of the 6 beside it, and it becomes a g. A nine at the digits' rows stays a nine, and so does
    // one only a row or two off (127-152). A nine with no digit beside it also stays, even though
    // it hangs as low as the g.
    const Case cases[] = {
        { "grams", symbols({ { "3", 728, 744, 126, 150 }, { ".", 750, 754, 148, 152 }, { "6", 759, 776, 126, 150 }, { "9", 779, 796, 132, 156 } }), "3.6g" },
        { "a nine level with the digits", symbols({ { "2", 100, 116, 126, 150 }, { "9", 120, 136, 126, 150 } }), "29" },
        { "a nine a pixel or two off", symbols({ { "1", 100, 108, 126, 150 }, { "9", 112, 128, 127, 152 } }), "19" },
        { "a nine alone, nothing to weigh it against", symbols({ { "9", 100, 116, 132, 156 } }), "9" },
    };
    // The cases are const, and lettersForHangingDigits rewrites the vector in place, so each case
    // runs on its own copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Symbol> s = c.symbols;
        lettersForHangingDigits(s);
        EXPECT_EQ(textOf(s), c.expected);
    }
}

// Zeros and capital O as the two faces give them: the digit 0.57-0.75 as wide as tall, the capital
// 0.88-0.97, the small o two thirds as tall as a capital.
TEST(SymbolMerge, OnlyARoundZeroUnderAnEnglishOOrBesideACapitalAsTallIsTheLetter)
{
    struct Case {
        const char* what;
        Word piece;
        std::vector<Symbol> english;
        const char* expected;
    };
    // Width over height sorts the zeros. The oxygen zero is 23 wide by 25 tall, 0.92, in the
    // capital's range, and it has the English O over the same box. Water's zero has the same shape
    // beside an H of the same 25 rows. The N20 zero is 17 by 25 (0.68) and the serif zero 16 by 28
    // (0.57), both in the digit's range, so an English O over them changes nothing. The zero
    // beside Z stands 19 rows to Z's 25, near a small o, and stays.
    const Case cases[] = {
        { "oxygen, the English model reading an O", wordOf({ { "0", 479, 502, 289, 314 }, { "2", 506, 522, 289, 313 } }),
            symbols({ { "O", 479, 502, 289, 314, 98 } }), "O2" },
        { "water, beside its capital H", wordOf({ { "H", 400, 421, 289, 314 }, { "2", 424, 440, 289, 314 }, { "0", 443, 466, 289, 314 } }), {}, "H2O" },
        { "a narrow zero beside a capital stays a digit", wordOf({ { "N", 400, 421, 289, 314 }, { "2", 424, 440, 289, 314 }, { "0", 443, 460, 289, 314 } }),
            symbols({ { "O", 443, 460, 289, 314, 99 } }), "N20" },
        { "a serif zero", wordOf({ { "1", 100, 110, 122, 150 }, { "0", 114, 130, 122, 150 } }), symbols({ { "O", 114, 130, 122, 150, 90 } }), "10" },
        { "a small o beside a capital", wordOf({ { "Z", 100, 121, 289, 314 }, { "0", 124, 142, 296, 315 } }), {}, "Z0" },
        { "a round zero with no capital and no English O", wordOf({ { "0", 479, 502, 289, 314 }, { "2", 506, 522, 289, 313 } }), {}, "02" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // roundZerosAsLetters changes the piece in place and rewrites its text, which is what the
        // case compares.
        Word piece = c.piece;
        roundZerosAsLetters(piece, c.english);
        EXPECT_EQ(piece.text, c.expected);
    }
}

TEST(SymbolMerge, OneReadingsDoublesAreALetterAndADigitOverOneInkNotNeighbours)
{
    // The crop's reading of "H2SO4": an O and a 0 over the same ink.
    std::vector<Symbol> formula = symbols({ { "S", 1239, 1254, 289, 314, 99 }, { "O", 1255, 1267, 289, 314, 95 }, { "0", 1258, 1281, 289, 314, 92 },
        { "4", 1283, 1302, 289, 313, 99 } });
    // The O spans 1255-1267 and the 0 spans 1258-1281, so they share 9 columns of ink. Under
    // LetterAndDigit one of this letter-and-digit pair goes, and the O, at 95 against the 0's 92,
    // is the one kept.
    dropDoubles(formula, Doubles::LetterAndDigit);
    EXPECT_EQ(textOf(formula), "SO4");
    // "Wikipedia": the box of the W runs over the narrow i after it.
    std::vector<Symbol> word = symbols({ { "W", 100, 136, 120, 150, 99 }, { "i", 124, 135, 120, 150, 97 }, { "k", 138, 152, 120, 150, 99 } });
    // The W's box, 100-136, takes in all of the i's 124-135, yet both are letters. Under
    // LetterAndDigit they are no double, and both stay.
    dropDoubles(word, Doubles::LetterAndDigit);
    EXPECT_EQ(textOf(word), "Wik");
    // Two readings put together: each letter once, the surer one.
    std::vector<Symbol> both = symbols({ { "V", 612, 633, 180, 204, 99 }, { "v", 612, 633, 180, 204, 92 } });
    // Under Any, two symbols over the same box are doubles whatever their kinds, so V at 99 and v
    // at 92 leave only the V.
    dropDoubles(both, Doubles::Any);
    EXPECT_EQ(textOf(both), "V");
}

// Korean stretches before a syllable at `end`, as the Korean model read them, and what the English
// readings have there.
TEST(SymbolMerge, OnlyASignLettersUnderASyllableOrAHangingLetterRightAfterANumberTakeTheUnitFromEnglish)
{
    // end is the column where the syllable after the stretch begins; a symbol whose box runs past
    // it lies under that syllable's box.
    struct Case {
        const char* what;
        std::vector<Symbol> stretch;
        int end;
        std::vector<Symbol> english;
        const char* expected;
    };
    // In the litre case the sign's box, 501-544, runs past the syllable's start at 512. The
    // English readings there hold a 1 and an L over 501-515, the L the surer at 98, and the sign
    // becomes the unit L. The stretch stays as it was in three cases: a bracket with no number
    // before it, a hyphen the English reading also read as a hyphen, and a V read at only 85.
    const Case cases[] = {
        { "a litre read as a sign", symbols({ { "2", 449, 465, 126, 150 }, { ".", 471, 475, 149, 152 }, { "5", 481, 497, 126, 150 }, { "!", 501, 544, 122, 154, 92 } }),
            512, symbols({ { "1", 501, 515, 126, 150, 95 }, { "L", 501, 515, 126, 150, 98 }, { "0", 517, 538, 123, 153, 99 } }), "2.5L" },
        { "a bracket after a syllable stays", symbols({ { "(", 164, 172, 120, 156, 95 } }), 174, symbols({ { "C", 164, 172, 120, 156, 99 } }), "(" },
        { "a hyphen in a number stays where the English model read no letter",
            symbols({ { "5", 100, 116, 126, 150 }, { "-", 118, 126, 136, 140, 97 }, { "0", 128, 144, 126, 150 } }), 150,
            symbols({ { "-", 118, 126, 136, 140, 99 } }), "5-0" },
        { "a letter the English model is unsure of is no unit", symbols({ { "9", 592, 609, 180, 204 }, { "\\", 612, 665, 178, 204, 97 } }), 634,
            symbols({ { "V", 612, 633, 180, 204, 85 } }), "9\\" },
        { "the English reading of the number's last digit as a letter is no unit",
            symbols({ { "1", 100, 108, 126, 150 }, { "", 104, 130, 122, 154, 99 } }), 130, symbols({ { "l", 100, 108, 126, 150, 96 } }), "1" },
        { "a letter under a syllable's box reaching into the syllable's own ink is its stroke",
            symbols({ { "1", 148, 158, 126, 150 }, { "", 165, 183, 122, 154, 99 } }), 183, symbols({ { "l", 165, 191, 126, 150, 99 } }), "1" },
        { "letters under a syllable's box after a degree sign",
            symbols({ { "5", 1687, 1703, 126, 150 }, { "“", 1709, 1716, 125, 132, 99 }, { "<", 1715, 1716, 125, 152, 97 }, { "", 1722, 1753, 122, 154, 99 } }), 1753,
            symbols({ { "°", 1709, 1716, 125, 132, 99 }, { "C", 1722, 1741, 126, 150, 94 } }), "5°C" },
        { "grams read as a zero, the English readings' g hanging below the digits",
            symbols({ { "0", 781, 798, 452, 476 }, { ".", 803, 807, 474, 478 }, { "5", 813, 828, 452, 476 }, { "0", 832, 879, 448, 482 } }), 847,
            symbols({ { "9", 832, 849, 458, 482, 99 }, { "g", 832, 849, 458, 482, 93 } }), "0.5g" },
        { "a nine level with the digits beside it stays, though an English reading has a g there",
            symbols({ { "3", 728, 744, 126, 150 }, { ".", 750, 754, 148, 152 }, { "6", 759, 776, 126, 150 }, { "9", 779, 796, 126, 150 } }), 799,
            symbols({ { "g", 779, 796, 126, 150, 96 } }), "3.69" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty-text symbols stand for letters under a syllable's box. The stretch comes out as
        // the number alone in two cases: where the English l lies over the number's last digit
        // (100-108), and where it reaches into the syllable's own ink. In the grams case the
        // Korean zero at 832-879 runs under the syllable from 847, and both English symbols there
        // hang at 458-482, 6 rows below the digits' 452-476.
        std::vector<Symbol> s = c.stretch;
        unitsAfterNumbers(s, c.end, c.english);
        EXPECT_EQ(textOf(s), c.expected);
    }
}

// The stretch's crop reading of a letter it is unsure of, and the letters the line's reading and the
// whole word's crop have over the same ink.
TEST(SymbolMerge, OnlyALetterTheOtherTwoReadingsAgreeOnReplacesAnUnsureOne)
{
    struct Case {
        const char* what;
        std::vector<Symbol> again, line, word;
        const char* expected;
    };
    // The crop's unsure E at 89 gives way when the line's C and the word's c agree on the letter,
    // and the result takes the capital. It stays E in three cases: when the two disagree (C and
    // G), when the crop is as sure as 98, and when the word's symbol is cut at 721-752 against the
    // crop's 721-740.
    const Case cases[] = {
        { "both read the letter, one as a small one", symbols({ { "E", 721, 740, 343, 367, 89 } }), symbols({ { "C", 721, 740, 343, 367, 100 } }),
            symbols({ { "c", 721, 740, 343, 367, 97 } }), "C" },
        { "the two disagree", symbols({ { "E", 721, 740, 343, 367, 89 } }), symbols({ { "C", 721, 740, 343, 367, 100 } }),
            symbols({ { "G", 721, 740, 343, 367, 97 } }), "E" },
        { "the crop is sure of its own", symbols({ { "E", 721, 740, 343, 367, 98 } }), symbols({ { "C", 721, 740, 343, 367, 100 } }),
            symbols({ { "c", 721, 740, 343, 367, 97 } }), "E" },
        { "one of them cut elsewhere", symbols({ { "E", 721, 740, 343, 367, 89 } }), symbols({ { "C", 721, 740, 343, 367, 100 } }),
            symbols({ { "c", 721, 752, 343, 367, 97 } }), "E" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Word again;
        again.symbols = c.again;
        retext(again);
        // Only again changes; the line's and the word's symbols are only read, and again's
        // retexted text is what the case compares.
        lettersTwoReadingsAgreeOn(again, c.line, c.word);
        EXPECT_EQ(again.text, c.expected);
    }
}

// The one symbol the Korean model read before a word's syllables (a sign, or no text where it is
// letters under a syllable's box), and the line's and the whole word's English readings over it, as
// the reader read them on tuning pages of science words.
TEST(SymbolMerge, OnlyALoneSignOrLettersUnderASyllableBothEnglishReadingsReadAsOneLetterBecomeIt)
{
    struct Case {
        const char* what;
        std::vector<Symbol> korean, line, word;
        const char* expected;
    };
    // In each case that changes, both English readings hold the same letter over the Korean
    // symbol's ink, letter case aside. Where one has it small and the other capital, the capital
    // is what comes out, as in the axis cases' y and Y. The guards keep a bracket and a digit that
    // the English models read as letters, and keep a sign where the two readings disagree. Empty
    // Korean text stays empty in two kinds of case: over more than one English letter, as with the
    // formula's C and u, and over a syllable's first stroke.
    const Case cases[] = {
        { "a vitamin's capital read as a sign", symbols({ { "<", 1060, 1078, 452, 476, 99 } }), symbols({ { "C", 1059, 1078, 452, 476, 100 }, { "H", 1080, 1110, 449, 480, 94 } }),
            symbols({ { "c", 1059, 1078, 452, 476, 99 }, { "e", 1080, 1110, 449, 480, 94 } }), "C" },
        { "a capital as tall as a serif face's syllables, read as a bracket", symbols({ { "(", 1072, 1094, 448, 476, 99 } }),
            symbols({ { "C", 1072, 1094, 448, 476, 99 }, { "E", 1096, 1127, 448, 478, 98 } }), symbols({ { "C", 1072, 1094, 448, 476, 97 }, { "=", 1096, 1127, 448, 478, 97 } }), "C" },
        { "an axis under the box of the syllable after it, one reading with the small letter", symbols({ { "", 1754, 1776, 285, 317, 88 } }),
            symbols({ { "y", 1754, 1774, 289, 313, 96 }, { "e", 1776, 1806, 285, 317, 89 } }), symbols({ { "Y", 1754, 1774, 289, 313, 99 }, { "S", 1776, 1806, 285, 317, 95 } }), "Y" },
        { "an axis read as a backslash", symbols({ { "\\", 1754, 1774, 288, 314, 98 } }), symbols({ { "y", 1754, 1774, 288, 314, 99 }, { "a", 1776, 1806, 285, 318, 99 } }),
            symbols({ { "Y", 1754, 1774, 288, 314, 92 }, { "4", 1776, 1807, 285, 318, 84 } }), "Y" },
        { "a blood type's capital the Korean model read as another letter", symbols({ { "L", 1396, 1418, 449, 476, 99 } }),
            symbols({ { "D", 1396, 1420, 449, 476, 100 }, { "7", 1423, 1439, 452, 471, 99 } }), symbols({ { "D", 1396, 1420, 449, 476, 100 }, { "7", 1423, 1439, 452, 471, 99 } }), "D" },
        // Guards.
        { "a bracket the English models read as a capital", symbols({ { "(", 164, 172, 120, 156, 95 } }), symbols({ { "C", 164, 172, 120, 156, 96 } }),
            symbols({ { "C", 164, 172, 120, 156, 96 } }), "(" },
        { "a count's digit the English models read as a letter", symbols({ { "8", 693, 711, 289, 313, 99 } }), symbols({ { "s", 693, 711, 289, 313, 99 } }),
            symbols({ { "s", 693, 711, 289, 313, 96 } }), "8" },
        { "the two English readings disagree", symbols({ { "<", 1060, 1078, 452, 476, 99 } }), symbols({ { "C", 1059, 1078, 452, 476, 100 } }),
            symbols({ { "G", 1059, 1078, 452, 476, 95 } }), "<" },
        { "a formula's two letters under the box of the syllable after them", symbols({ { "", 1243, 1288, 283, 316, 84 } }),
            symbols({ { "C", 1243, 1265, 286, 312, 100 }, { "u", 1268, 1283, 295, 312, 100 }, { "s", 1284, 1302, 283, 316, 94 } }),
            symbols({ { "C", 1243, 1265, 285, 312, 99 }, { "u", 1268, 1283, 295, 312, 100 }, { "e", 1283, 1301, 283, 316, 90 } }), "" },
        { "a syllable's first stroke reaching past the letters' part of its box", symbols({ { "", 864, 892, 176, 208, 6 } }),
            symbols({ { "S", 864, 894, 177, 208, 99 }, { "U", 898, 918, 178, 199, 99 } }), symbols({ { "S", 864, 894, 177, 208, 97 }, { "U", 898, 918, 178, 199, 99 } }), "" },
        { "a syllable's first stroke as tall as the syllable", symbols({ { "", 784, 814, 339, 371, 5 } }),
            symbols({ { "S", 784, 814, 340, 371, 98 }, { "U", 820, 838, 341, 362, 99 } }), symbols({ { "S", 784, 814, 340, 371, 97 }, { "U", 820, 838, 341, 362, 98 } }), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Korean symbol and the whole word's English reading both go through retext, so each
        // word's text matches its symbols; the line's reading goes in as bare symbols.
        Word piece;
        piece.symbols = c.korean;
        retext(piece);
        Word word;
        word.symbols = c.word;
        retext(word);
        loneLetterBothReadingsAgreeOn(piece, c.line, word);
        EXPECT_EQ(piece.text, c.expected);
    }
}

// The Korean model writes some Latin letters and digits it reads in their full-width forms.
TEST(SymbolMerge, FullWidthLettersAndDigitsAreThePlainOnes)
{
    // Full-width Latin letters and digits become their plain forms, and everything else keeps its
    // place, so the Hangul syllable after a unit or a year is left after it.
    EXPECT_EQ(withPlainLatin("1.5\uFF2C\uC5D0"), "1.5L\uC5D0");
    EXPECT_EQ(withPlainLatin("\uFF2E\uFF41\uFF2F\uFF28\uB294"), "NaOH\uB294");
    EXPECT_EQ(withPlainLatin("\uFF12\uFF10\uFF12\uFF14\uB144"), "2024\uB144");
    // Hangul, signs and full-width brackets stay as they are.
    EXPECT_EQ(withPlainLatin("(4\uC6D4)\uC5D0\uB294 \uFF08\uC218\uFF09"), "(4\uC6D4)\uC5D0\uB294 \uFF08\uC218\uFF09");
}

// Stretches before a syllable at `end` as the Korean model read them, a unit's letter taken for a
// digit, and the English readings of the line, of the stretch's crop and of the whole word's crop.
TEST(SymbolMerge, OnlyADigitAfterANumberEveryEnglishReadingReadsAsOneLetterIsThatLetter)
{
    // end is again the left edge of the syllable after the stretch, and the three English readings
    // are laid over the stretch symbol by symbol.
    struct Case {
        const char* what;
        std::vector<Symbol> stretch;
        int end;
        std::vector<Symbol> line, crop, word;
        const char* expected;
    };
    // In the volts case the Korean 4 spans 196-248, past the syllable at 213. The line, the
    // stretch's crop and the word's crop all read a V over 195-217, and the 4 becomes the capital
    // V, although the word's crop read a small v. The amperes read as a 4 take A the same way. A 5
    // whose Korean box runs over 279-315 stays a digit, because every English reading has a 5 at
    // 279-294 with a V after it. An 8 that the stretch's crop still reads as 8 also stays.
    const Case cases[] = {
        { "volts read as a four, its box running over the syllable",
            symbols({ { "4", 144, 163, 180, 204, 99 }, { ".", 167, 171, 203, 206, 99 }, { "5", 178, 193, 180, 204, 99 }, { "4", 196, 248, 178, 204, 98 } }), 213,
            symbols({ { "4", 144, 171, 180, 206, 99 }, { "5", 178, 193, 180, 204, 96 }, { "V", 196, 217, 180, 204, 98 }, { "2", 218, 248, 178, 203, 95 } }),
            symbols({ { "4", 144, 171, 152, 206, 99 }, { ".", 159, 173, 152, 206, 95 }, { "5", 178, 193, 179, 204, 98 }, { "V", 195, 217, 152, 204, 98 } }),
            symbols({ { "4", 144, 171, 152, 206, 97 }, { "5", 178, 193, 179, 204, 93 }, { "v", 195, 217, 152, 204, 98 }, { "e", 218, 248, 152, 203, 93 } }), "4.5V" },
        { "amperes read as a four",
            symbols({ { "0", 578, 595, 177, 203, 99 }, { ".", 598, 603, 199, 204, 99 }, { "8", 606, 622, 177, 203, 99 }, { "4", 625, 680, 177, 207, 90 } }), 645,
            symbols({ { "0", 578, 595, 177, 203, 95 }, { ".", 598, 603, 199, 204, 97 }, { "8", 606, 622, 177, 203, 99 }, { "A", 625, 646, 177, 203, 99 },
                { "S", 649, 680, 177, 207, 98 } }),
            symbols({ { "0", 578, 595, 177, 204, 99 }, { ".", 598, 603, 199, 204, 99 }, { "8", 606, 622, 176, 203, 99 }, { "A", 624, 646, 177, 203, 99 } }),
            symbols({ { "0", 578, 595, 177, 204, 99 }, { ".", 598, 603, 199, 204, 99 }, { "8", 606, 622, 176, 204, 99 }, { "A", 624, 646, 177, 203, 99 },
                { "S", 649, 680, 177, 207, 99 } }),
            "0.8A" },
        // Guards.
        { "a digit whose box the Korean model drew over the unit after it as well",
            symbols({ { "4", 259, 268, 176, 203, 99 }, { ".", 271, 275, 199, 204, 99 }, { "5", 279, 315, 178, 204, 99 } }), 322,
            symbols({ { "4", 251, 275, 176, 204, 99 }, { "5", 279, 294, 178, 204, 98 }, { "V", 297, 320, 178, 203, 99 } }),
            symbols({ { "4", 251, 268, 176, 203, 99 }, { ".", 270, 276, 199, 204, 96 }, { "5", 279, 294, 178, 204, 99 }, { "V", 297, 320, 178, 203, 99 } }),
            symbols({ { "4", 251, 268, 176, 203, 99 }, { ".", 270, 276, 199, 204, 96 }, { "5", 279, 294, 178, 204, 99 }, { "V", 297, 320, 178, 203, 99 } }), "4.5" },
        { "a count's digit that one English reading takes for a letter",
            symbols({ { "1", 680, 688, 289, 313, 99 }, { "8", 693, 711, 289, 313, 99 } }), 715,
            symbols({ { "1", 680, 688, 289, 313, 99 }, { "s", 693, 711, 289, 313, 99 } }), symbols({ { "1", 680, 688, 289, 313, 99 }, { "8", 693, 711, 289, 313, 98 } }),
            symbols({ { "1", 680, 688, 289, 313, 99 }, { "s", 693, 711, 289, 313, 96 } }), "18" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Symbol> s = c.stretch;
        // The three English readings go in together, in the order line, crop, word.
        digitsEveryEnglishReadingReadsAsALetter(s, c.end, { c.line, c.crop, c.word });
        EXPECT_EQ(textOf(s), c.expected);
    }
}
