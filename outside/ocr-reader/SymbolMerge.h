#pragma once
// The readings of a stretch before a word's syllables weighed symbol by symbol: the Korean model's,
// the English model's on its own crop and the English model's of the whole line. Each is right in
// places the others are not: the Korean model sees small points and digits, the English models
// letters and degree signs, and the ink's shape tells a letter from the digit it looks like.
#include "PageText.h"

#include <vector>

namespace reader {

// The English model reads letters it sees whole at 97-100 each; the strokes of a syllable it reads
// as letters it is less sure of, at most the low nineties. Under a wide syllable's box, where there
// may be letters or a syllable the Korean model lost, it must be this sure of every letter.
constexpr float kSureLetterAlone = 97.0f;
// A unit's letters right after a number are taken from an English reading that is at least this
// sure of them: it reads letters it sees whole in the nineties, and the strokes of a syllable after
// a number as capitals it is less sure of or as signs.
constexpr float kSureUnitLetter = 90.0f;

// The symbols of the line's English reading, left to right.
std::vector<Symbol> englishSymbols(const Line& english);
// How far two boxes' edges may lie apart for the same ink of a symbol this tall.
int edgeSlack(int height);
// Both edges of two readings' boxes of a symbol lie within the slack of each other: the two
// readings cut the symbol at the same places, so they read the same ink.
bool sameCut(const Box& a, const Box& b);
// The middle one of some heights or edges.
int medianOf(std::vector<int> v);
bool isCapital(const Symbol& s);
// Case aside, as one letter.
char32_t foldedCase(const Symbol& s);

// A word's text, box and confidence made again from its symbols.
void retext(Word& w);

// Two symbols over the same ink: the one the model is less sure of goes. Symbols of two readings
// put together are often doubles; one reading has doubles only where it read a letter and a digit
// over the same ink ("H2SO04"), its neighbours' boxes overlapping as much ("Wi").
enum class Doubles { Any, LetterAndDigit };
void dropDoubles(std::vector<Symbol>& symbols, Doubles which);

// Where the line's reading cut a symbol of the crop's reading at the same places, read it as one of
// the same kind (both letters, or both signs) and is surer of it, the line's symbol stands where the
// crop's reading is unsure of its own (below `kSureUnitLetter`): a sure letter of the crop is
// right more often than the line's, whose letters near syllables are the syllables' strokes.
void mendFromLine(Word& again, const std::vector<Symbol>& line);

// A letter of the crop's reading the English model is unsure of, where its readings of the line and
// of the whole word on its own crop (`word`) both have a letter cut at the same places, the same but
// for its case: the line's letter, as sure as the less sure of the two. Two readings of other
// crops agreeing tell the letter; the stretch's own crop is often cut into the syllable's first
// stroke ("C로" read on it as "E", on the line as "C", on the word's crop as "c").
void lettersTwoReadingsAgreeOn(Word& again, const std::vector<Symbol>& line, const std::vector<Symbol>& word);

// After a degree sign the letter is the scale: a C or F of the line's reading over the same ink
// stands for another letter of the crop's ("31°G" is "31°C").
void scalesAfterDegrees(Word& again, const std::vector<Symbol>& line);

// An O of the crop's reading narrower than round and as tall as the digits and capitals beside it
// is the digit the Korean model read over the same ink where that model is the surer ("9V" read as
// "ov").
void digitsByShape(Word& again, const std::vector<Symbol>& korean);

// A digit that hangs below the digits beside it is the letter with a descender the models took for
// it ("3.6g" read as "3.69").
void lettersForHangingDigits(std::vector<Symbol>& symbols);

// The Korean model's symbols of a stretch before a syllable that starts at `end`: a sign, or letters
// under a syllable's box (a symbol of no text), right after a number are the unit's letters or a
// degree sign where an English reading (`english`, the line's and the crop's symbols) has them
// there, sure of them ("2.5!에" is "2.5L에", "9\로" is "9V로").
// A digit of it after a number is a letter with a descender where an English reading has one,
// sure of it, over the digit's ink and hanging below the number's digits ("0.50의" is "0.5g의").
void unitsAfterNumbers(std::vector<Symbol>& stretch, int end, const std::vector<Symbol>& english);

// A digit of the Korean reading of a stretch before a syllable that starts at `end`, right after a
// number, where every English reading of it (the line's, the stretch's crop and the whole word's
// crop) has one sure letter first over its ink, the same but for case, over the same ink: that
// letter, the unit ("4.54로" is "4.5V로", "0.84를" is "0.8A를"). The English model reads digits as
// digits; one reading may take a digit for a letter ("8" for "s"), not all of them.
void digitsEveryEnglishReadingReadsAsALetter(std::vector<Symbol>& stretch, int end, const std::vector<std::vector<Symbol>>& english);

// A zero as wide as it is tall where an English reading has a capital O over it, or beside a capital
// as tall as it, is the letter O ("O2", "H2O"): the digit is narrower than tall in every face.
void roundZerosAsLetters(Word& piece, const std::vector<Symbol>& english);

// The one symbol before a word's syllables (`piece`), a sign, a letter or letters under a
// syllable's box as the Korean model read it, where the line's English reading and the whole
// word's own crop (`word`) both have one sure letter over it, the same but for case and cut at the
// same places: that letter ("C는" read as "<는" or "(는", "D가" as "L가", the "Y" of "Y축은" under
// the box of "축"). The stretch's own crop of a lone letter is cut close to it and reads it poorly
// ("G", "€", "¥"). A bracket, whose ink is narrow however the English models read it, stays; so
// does a digit. Whether it changed.
bool loneLetterBothReadingsAgreeOn(Word& piece, const std::vector<Symbol>& line, const Word& word);

// Whether the symbol's text is a digit, a point or a degree sign: part of a number and its unit.
bool partOfNumber(const Symbol& s);

}
