#pragma once
// Words that hold both scripts: English letters against a Korean particle with no space between
// ("Worksheet에", "Teacher에게"). The Korean model reads the letters as digits and signs, the English
// model the syllables as a sign or a letter or two; each is sure of its own script. Such a word is
// made of the English reading's letters, up to where its symbols begin reading the syllables, and
// the Korean reading's syllables.
#include "PageText.h"

#include <optional>
#include <vector>

namespace reader {

struct MixedWord {
    std::vector<Word> pieces; // English words, the last one followed, unspaced, by the syllables
    std::vector<const Word*> english; // the words of the English reading the letters came from
};

// `unit` a word of the Korean reading of a line with its syllables joined (`wholeWords`), `units`
// all those of the line, `english` the English reading of the line. None where `unit` has no
// syllables after something the Korean model could not read as Korean, or the English reading
// there is unsure.
std::optional<MixedWord> mixedWord(const Word& unit, const std::vector<Word>& units, const Line& english);

}
