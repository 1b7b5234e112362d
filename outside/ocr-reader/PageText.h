#pragma once
// What one reading of a page found: its lines in reading order, each with its words, where they
// stand on the page and how sure the engine was of each.
#include <algorithm>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace reader {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// One letter, digit or sign of a word as the engine read it.
struct Symbol {
    std::string text; // UTF-8
    Box box;
    float confidence = 0; // 0..100
};

struct Word {
    std::string text; // UTF-8
    Box box;
    float confidence = 0; // 0..100
    bool spaceBefore = true; // false inside a word the engine read as several (Korean syllables)
    std::vector<Symbol> symbols; // left to right; the text's, where the engine gives them
};

struct Line {
    std::vector<Word> words;
    Box box;
    bool endsParagraph = false;
};

using PageText = std::vector<Line>;

// The lines of the page the engine has just recognised.
PageText pageTextOf(tesseract::TessBaseAPI& api);

// Plain text: a line a row, words apart where the engine saw a space, a blank row after each
// paragraph, as the engine's own text output has it.
std::string plainText(const PageText& page);

// Runs of words with no space between them made one word over their joined boxes; its confidence
// the mean of theirs.
std::vector<Word> wholeWords(const std::vector<Word>& words);

Box unite(const Box& a, const Box& b);

// How far the spans [a0, a1) and [b0, b1) share, 0 where they do not meet.
inline int overlap(int a0, int a1, int b0, int b1)
{
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

}
