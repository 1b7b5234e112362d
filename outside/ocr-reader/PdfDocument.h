#pragma once
// A PDF of page pictures with the recognised text laid invisibly over each, word by word, so that
// a viewer finds, selects and copies the words where they stand. A word the engine read as several
// pieces without spaces (Korean syllables) is laid as one, so the text layer reads as the text
// output does.
#include "PageText.h"

#include <cstdio>
#include <string>
#include <vector>

struct Pix;

namespace reader {

class PdfDocument {
public:
    // `fontFile`: a font whose single glyph draws nothing, for the text layer.
    PdfDocument(std::string path, std::string fontFile);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    bool begin();
    // The page as `picture` shows it, `dotsPerInch` setting its printed size; the text's boxes are
    // in the picture's pixels.
    bool addPage(Pix* picture, int dotsPerInch, const PageText& text);
    // Writes the page tree and the cross-reference table and closes the file.
    bool end();

private:
    long startObject();
    bool writeStream(const std::string& dictionary, const std::string& data);

    std::string m_path, m_fontFile;
    FILE* m_file = nullptr;
    std::vector<long> m_offsets; // by object number - 1
    std::vector<int> m_pages; // page object numbers
    bool m_ok = true;
};

// The content that lays the words of a page as invisible text: one text object a word, scaled
// across its box, a space after every word but a line's last. Heights in pixels, `scale` points
// a pixel.
std::string textLayer(const PageText& text, int pageHeight, double scale);

}
