#include "SecondReading.h"
#include "Utf8.h"

#include <algorithm>

namespace reader {

namespace {

// Below this the Korean model's Hangul may be an English word taken for syllables; a sure English
// reading of the same stretch could win there.
constexpr float kSureHangul = 80.0f;

// Hangul syllables with the signs Korean prose sets between them, nothing else.
bool plainHangul(const std::string& utf8)
{
    bool syllable = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (isHangulSyllable(cp))
            syllable = true;
        else if (cp >= 0x80 || (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z'))
            return false;
    }
    return syllable;
}

}

bool wantsEnglishReading(const Line& korean)
{
    const std::vector<Word> units = wholeWords(korean.words);
    return std::any_of(units.begin(), units.end(), [](const Word& w) { return w.confidence < kSureHangul || !plainHangul(w.text); });
}

std::vector<Rows> englishRows(const PageText& korean, int top, int bottom)
{
    std::vector<Rows> rows;
    for (size_t i = 0; i < korean.size(); ++i) {
        if (!wantsEnglishReading(korean[i]))
            continue;
        const Box& box = korean[i].box;
        // Halfway to the neighbours; at the ends of the stretch, a line's height of margin.
        const int above = i > 0 ? (korean[i - 1].box.bottom + box.top + 1) / 2 : box.top - box.height();
        const int below = i + 1 < korean.size() ? (box.bottom + korean[i + 1].box.top) / 2 : box.bottom + box.height();
        Rows r { std::clamp(std::min(above, box.top), top, bottom), std::clamp(std::max(below, box.bottom), top, bottom) };
        if (r.bottom <= r.top)
            continue;
        if (!rows.empty() && r.top <= rows.back().bottom + 1)
            rows.back().bottom = std::max(rows.back().bottom, r.bottom);
        else
            rows.push_back(r);
    }
    return rows;
}

}
