#pragma once
// Code points of the engine's UTF-8 text, one at a time.
#include <string>

namespace reader {

// The code point starting at `i`, and `i` moved past it. A sequence cut short at the end of the
// text gives what it has.
inline char32_t nextCodePoint(const std::string& utf8, size_t& i)
{
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    for (size_t k = 1; k <= extra && i + k < utf8.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    return cp;
}

// The first code point of a text, 0 for none.
inline char32_t firstCodePoint(const std::string& utf8)
{
    size_t i = 0;
    return utf8.empty() ? 0 : nextCodePoint(utf8, i);
}

inline bool isHangulSyllable(char32_t cp)
{
    return cp >= 0xAC00 && cp <= 0xD7A3;
}

inline bool isLatinLetter(char32_t cp)
{
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
}

inline bool isDigit(char32_t cp)
{
    return cp >= U'0' && cp <= U'9';
}

// The text with the full-width forms of Latin letters and digits as the letters and digits: the
// Korean model writes some of the Latin letters it reads so ("1.5Ｌ에"), the page has them plain.
inline std::string withPlainLatin(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const char32_t cp = nextCodePoint(utf8, i);
        const char32_t plain = cp - (U'\uFF21' - U'A');
        if (cp >= U'\uFF10' && cp <= U'\uFF5A' && (isLatinLetter(plain) || isDigit(plain)))
            out += static_cast<char>(plain);
        else
            out.append(utf8, start, i - start);
    }
    return out;
}

}
