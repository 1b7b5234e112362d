#pragma once
// What one reading of a page found: its lines in reading order, each with its words, where they
// stand on the page and how sure the engine was of each.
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

struct Word {
    std::string text; // UTF-8
    Box box;
    float confidence = 0; // 0..100
    bool spaceBefore = true; // false inside a word the engine read as several (Korean syllables)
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

}
