#include "RtfText.h"

#include <cstdint>

namespace reader {

namespace {

// Appends one code point; \uN takes a signed 16-bit number, so the planes above are surrogates.
void appendEscaped(std::string& out, char32_t cp)
{
    auto unit = [&out](uint16_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
    if (cp == U'\\' || cp == U'{' || cp == U'}') {
        out += '\\';
        out += static_cast<char>(cp);
    } else if (cp == U'\t') {
        out += "\\tab ";
    } else if (cp >= 0x20 && cp < 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
        // Other control characters carry nothing a reader could show.
    } else if (cp < 0x10000) {
        unit(static_cast<uint16_t>(cp));
    } else {
        cp -= 0x10000;
        unit(static_cast<uint16_t>(0xD800 + (cp >> 10)));
        unit(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes UTF-8; a broken sequence becomes U+FFFD rather than stray bytes in the document.
void appendText(std::string& out, const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            out += "\\par\n";
            ++i;
            continue;
        }
        const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
        bool valid = (b < 0x80 || extra > 0) && i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        appendEscaped(out, valid ? cp : U'\uFFFD');
        i += valid ? 1 + extra : 1;
    }
}

// Tesseract ends a page's text with an empty line; the page break stands in its place.
std::string withoutTrailingBreaks(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text;
}

}

std::string rtfDocument(const std::vector<std::string>& pagesUtf8)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                      "{\\fonttbl{\\f0\\fnil\\fcharset129 NanumGothic;}}\n"
                      "\\viewkind4\\pard\\f0\\fs22\n";
    for (size_t p = 0; p < pagesUtf8.size(); ++p) {
        if (p > 0)
            out += "\\page\n";
        appendText(out, withoutTrailingBreaks(pagesUtf8[p]));
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

}
