#pragma once
// Which rows of a page the English model reads after the Korean one. A line the Korean model read
// as sure Hangul and signs alone has nothing the English reading could win: the English model
// reads only the other lines, far fewer on a Korean page.
#include "PageText.h"

#include <vector>

namespace reader {

struct Rows {
    int top = 0, bottom = 0; // bottom excluded
};

// Whether a line of the Korean reading may hold words the English reading suits better: a word
// with Latin letters or digits in it, or one the Korean model was unsure of.
bool wantsEnglishReading(const Line& korean);

// The rows between `top` and `bottom` holding the lines of the Korean reading that want an English
// reading, neighbours joined, each line with the blank rows halfway to the lines around it: never a
// piece of a line that does not want one.
std::vector<Rows> englishRows(const PageText& korean, int top, int bottom);

}
