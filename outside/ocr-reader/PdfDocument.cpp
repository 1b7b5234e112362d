/*
 * Writes a PDF of page pictures with an invisible text layer, one object after another, straight
 * to the file. begin writes the header, the catalog, a reserved number for the page tree and the
 * shared font objects. Each addPage appends a page, its JPEG image and its compressed drawing,
 * whose text part comes from textLayer. end writes the page tree into the reserved number, then
 * the cross-reference table from m_offsets and the trailer, and closes the file. Calls go begin,
 * then addPage any number of times, then end; m_ok records the first failure, after which addPage
 * and end return false.
 */
#include "PdfDocument.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace reader {

namespace {

// Fixed object numbers of the shared font; pages follow.
constexpr int kCatalog = 1, kPages = 2, kFont = 3, kCidFont = 4, kCidToGid = 5, kToUnicode = 6, kDescriptor = 7,
              kFontFile = 8, kFirstFree = 9;
// Every glyph of the font is 500 units wide.
constexpr double kGlyphWidth = 0.5;

std::string number(double v)
{
    char buf[32];
    // Two decimals, so 595.2 becomes "595.20".
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// UTF-8 to big-endian UTF-16 code units in hexadecimal, as the font's two-byte codes.
std::string utf16Hex(const std::string& utf8, size_t& units)
{
    std::string out;
    auto unit = [&](uint32_t u) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", u & 0xFFFF);
        out += buf;
        ++units;
    };
    // "A" gives "0041" and one unit; U+1F600 gives the surrogate pair "D83DDE00" and two units.
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        uint32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
        // A stray continuation byte, with extra 0 but a value of 0x80 or above, is invalid here
        // and becomes U+FFFD.
        bool valid = i + extra < utf8.size() && (b < 0x80 || extra > 0);
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += valid ? 1 + extra : 1;
        if (!valid)
            cp = 0xFFFD;
        // Control characters add no code and no unit, so a word made only of them counts zero
        // units and is skipped.
        if (cp < 0x20)
            continue;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Empty when the file cannot be opened; begin treats an empty font as failure.
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

std::string deflated(const std::string& data)
{
    size_t size = 0;
    l_uint8* packed = zlibCompress(reinterpret_cast<const l_uint8*>(data.data()), data.size(), &size);
    // Empty output when zlibCompress fails.
    if (!packed)
        return {};
    std::string out(reinterpret_cast<const char*>(packed), size);
    lept_free(packed);
    return out;
}

}

std::string textLayer(const PageText& text, int pageHeight, double scale)
{
    std::ostringstream out;
    // 3 Tr is the invisible rendering mode, so the text can be found and selected but is never
    // painted.
    out << "BT\n3 Tr\n";
    for (const Line& line : text) {
        const std::vector<Word> words = wholeWords(line.words);
        // The font size is the line's height in points, at least one pixel's worth.
        const double size = std::max(1, line.box.height()) * scale;
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            size_t units = 0;
            std::string codes = utf16Hex(w.text, units);
            // A space closes every word but the line's last, so that text tools part the words.
            if (i + 1 < words.size())
                codes += utf16Hex(" ", units);
            if (units == 0)
                continue;
            // Up to the next word's start, or the word's own width at a line's end.
            const int right = i + 1 < words.size() ? words[i + 1].box.left : w.box.right;
            const double width = std::max(1, right - w.box.left) * scale;
            // Tz stretches the glyphs sideways so the units fill the width. Three units at size 10
            // have a natural width of 3 × 0.5 × 10 = 15; over 30 points the stretch is 200.
            const double stretch = 100.0 * width / (static_cast<double>(units) * kGlyphWidth * size);
            // The baseline sits at the line's bottom. PDF counts up from the page foot, so a
            // bottom at row 300 of 3300, at 0.24 points a pixel, lands at 3000 × 0.24 = 720.
            out << "/F1 " << number(size) << " Tf " << number(stretch) << " Tz 1 0 0 1 " << number(w.box.left * scale) << ' '
                << number((pageHeight - line.box.bottom) * scale) << " Tm [<" << codes << ">] TJ\n";
        }
    }
    out << "ET\n";
    return out.str();
}

PdfDocument::PdfDocument(std::string path, std::string fontFile)
    : m_path(std::move(path))
    , m_fontFile(std::move(fontFile))
{
}

PdfDocument::~PdfDocument()
{
    // Closes a file left open when end never ran or stopped early.
    if (m_file)
        std::fclose(m_file);
}

long PdfDocument::startObject()
{
    // Objects are numbered 1, 2, ... in the order they are started, so the number printed is the
    // offset count after this push; the offset goes into the xref table.
    const long at = std::ftell(m_file);
    m_offsets.push_back(at);
    std::fprintf(m_file, "%zu 0 obj\n", m_offsets.size());
    return at;
}

bool PdfDocument::writeStream(const std::string& dictionary, const std::string& data)
{
    // /Length is the byte count of data as written, which readers use to find endstream.
    std::fprintf(m_file, "<< %s /Length %zu >>\nstream\n", dictionary.c_str(), data.size());
    std::fwrite(data.data(), 1, data.size(), m_file);
    std::fputs("\nendstream\nendobj\n", m_file);
    return !std::ferror(m_file);
}

bool PdfDocument::begin()
{
    // The font is read before the file is opened. If either is missing begin fails, and an opened
    // file is left for the destructor to close.
    const std::string font = readAll(m_fontFile);
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file || font.empty())
        return m_ok = false;
    // The second line is a comment of bytes above 127, the customary sign that the file holds
    // binary data.
    std::fputs("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n", m_file);
    startObject(); // kCatalog
    std::fprintf(m_file, "<< /Type /Catalog /Pages %d 0 R >>\nendobj\n", kPages);
    // The page tree is written last, when its pages are known; its number is kept free.
    m_offsets.push_back(0);
    startObject(); // kFont
    std::fprintf(m_file,
        "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H /DescendantFonts [ %d 0 R ] "
        "/ToUnicode %d 0 R >>\nendobj\n",
        kCidFont, kToUnicode);
    startObject(); // kCidFont
    std::fprintf(m_file,
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont /CIDToGIDMap %d 0 R "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor %d 0 R /DW %d >>\nendobj\n",
        kCidToGid, kDescriptor, static_cast<int>(kGlyphWidth * 1000));
    // Every code draws the font's one glyph, number 1.
    std::string map(2 * 65536, '\0');
    // Each entry is two big-endian bytes; setting only the odd, low byte makes every entry 1.
    for (size_t i = 1; i < map.size(); i += 2)
        map[i] = 1;
    startObject(); // kCidToGid
    writeStream("/Filter /FlateDecode", deflated(map));
    startObject(); // kToUnicode
    // The ToUnicode map sends each code to the same UTF-16 unit. Since the codes are the text's
    // own UTF-16 units, copying from the page recovers the text.
    writeStream("",
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        "1 beginbfrange\n<0000> <FFFF> <0000>\nendbfrange\n"
        "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    startObject(); // kDescriptor
    std::fprintf(m_file,
        "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [ 0 0 %d 1000 ] /ItalicAngle 0 "
        "/Ascent 1000 /Descent -1 /CapHeight 1000 /StemV 80 /FontFile2 %d 0 R >>\nendobj\n",
        static_cast<int>(kGlyphWidth * 1000), kFontFile);
    startObject(); // kFontFile
    writeStream("/Length1 " + std::to_string(font.size()), font);
    // Six objects after the catalog and the reserved page-tree number bring the next free number
    // to 9. The constants match only while objects are started in this order.
    static_assert(kFirstFree == 9);
    // Success also requires that no write failed along the way.
    return m_ok = m_ok && !std::ferror(m_file);
}

bool PdfDocument::addPage(Pix* picture, int dotsPerInch, const PageText& text)
{
    if (!m_file || !m_ok)
        return false;
    // JPEG takes grey or colour at eight bits.
    Pix* shown = pixGetDepth(picture) == 32 ? pixClone(picture) : pixConvertTo8(picture, 0);
    if (!shown)
        return m_ok = false;
    const bool colour = pixGetDepth(shown) == 32;
    const int w = pixGetWidth(shown), h = pixGetHeight(shown);
    l_uint8* jpeg = nullptr;
    size_t jpegSize = 0;
    // Quality 90, not progressive.
    const bool encoded = pixWriteMemJpeg(&jpeg, &jpegSize, shown, 90, 0) == 0;
    pixDestroy(&shown);
    if (!encoded)
        return m_ok = false;
    // Points per pixel: 300 dpi gives 0.24, so 2480 pixels span 595.20 points; a dpi below 1 is
    // taken as 1.
    const double scale = 72.0 / std::max(1, dotsPerInch);

    // The numbers are worked out before writing. startObject will give the page size() + 1, so the
    // image and the content must be started right after it, in that order.
    const int page = static_cast<int>(m_offsets.size()) + 1, image = page + 1, content = page + 2;
    startObject();
    std::fprintf(m_file,
        "<< /Type /Page /Parent %d 0 R /MediaBox [ 0 0 %s %s ] /Contents %d 0 R "
        "/Resources << /XObject << /Im1 %d 0 R >> /Font << /F1 %d 0 R >> >> >>\nendobj\n",
        kPages, number(w * scale).c_str(), number(h * scale).c_str(), content, image, kFont);
    startObject();
    writeStream("/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h)
            + (colour ? " /ColorSpace /DeviceRGB" : " /ColorSpace /DeviceGray") + " /BitsPerComponent 8 /Filter /DCTDecode",
        std::string(reinterpret_cast<const char*>(jpeg), jpegSize));
    lept_free(jpeg);
    // cm scales the image's unit square to the page size; q and Q keep that transform away from
    // the text layer.
    const std::string drawing = "q " + number(w * scale) + " 0 0 " + number(h * scale) + " 0 0 cm /Im1 Do Q\n"
        + textLayer(text, h, scale);
    startObject();
    writeStream("/Filter /FlateDecode", deflated(drawing));
    // Its number goes into the page tree at end.
    m_pages.push_back(page);
    return m_ok = m_ok && !std::ferror(m_file);
}

bool PdfDocument::end()
{
    if (!m_file || !m_ok)
        return false;
    // Fills the slot that begin reserved for object 2.
    m_offsets[kPages - 1] = std::ftell(m_file);
    std::fprintf(m_file, "%d 0 obj\n<< /Type /Pages /Count %zu /Kids [", kPages, m_pages.size());
    for (int p : m_pages)
        std::fprintf(m_file, " %d 0 R", p);
    std::fputs(" ] >>\nendobj\n", m_file);
    const long xref = std::ftell(m_file);
    // The entry count includes the free object 0; each entry is a fixed 20-byte line with a
    // ten-digit offset.
    std::fprintf(m_file, "xref\n0 %zu\n0000000000 65535 f \n", m_offsets.size() + 1);
    for (long at : m_offsets)
        std::fprintf(m_file, "%010ld 00000 n \n", at);
    // "%%%%" prints as "%%", ending the file with %%EOF.
    std::fprintf(m_file, "trailer\n<< /Size %zu /Root %d 0 R >>\nstartxref\n%ld\n%%%%EOF\n", m_offsets.size() + 1, kCatalog, xref);
    // Flush and fsync come before closing, so a true result means the bytes were handed to
    // storage.
    const bool written = !std::ferror(m_file) && std::fflush(m_file) == 0 && ::fsync(fileno(m_file)) == 0;
    const bool closed = std::fclose(m_file) == 0;
    // Cleared so the destructor does not close the file again and later calls return false.
    m_file = nullptr;
    return m_ok = written && closed;
}

}
