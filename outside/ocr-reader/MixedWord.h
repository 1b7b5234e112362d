#pragma once
// Words that hold both scripts: English letters against a Korean particle with no space between
// ("Worksheet에", "iOS에서", "250mL에"), and Korean words with digits and brackets ("(4월)에는",
// "2024년"). The Korean model reads its syllables right and English letters as digits, signs and
// stray jamo; the English model reads letters and digits right and syllables as signs or letters.
// So each stretch of such a word that the Korean model did not read as syllables is read again by
// the English model on its own, cut off from the syllables at the gap in the ink, and the two
// readings of that stretch are weighed against each other.
#include "PageText.h"

#include <functional>
#include <optional>
#include <vector>

namespace reader {

// The English model's reading of a stretch of the page alone, its edges moved to the nearest gap
// in the ink; none where it reads nothing there.
using ReadAgain = std::function<std::optional<Word>(const Box&)>;

// A reading again made of the English reading of the line already there: its symbols inside the
// stretch. For pages without their picture (and the tests); a real crop reads better, as no
// symbol of the line's reading reaches from the syllables into the stretch.
ReadAgain symbolsOfLine(const Line& english);

struct MixedWord {
    std::vector<Word> pieces; // in order, no space between them
};

// `unit` a word of the Korean reading of a line with its syllables joined (`wholeWords`), `units`
// all those of the line, `english` the English reading of the line. None where `unit` has no
// stretch besides syllables and signs, or where the English reading has it as a word of its own
// it is surer of than the Korean model of the syllables under it.
std::optional<MixedWord> mixedWord(const Word& unit, const std::vector<Word>& units, const Line& english, const ReadAgain& readAgain);

}
