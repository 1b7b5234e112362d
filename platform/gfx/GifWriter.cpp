/*
 * Turns a QImage into the bytes of a GIF file with giflib, which writes into a QByteArray through
 * a callback. encodeGif() first collects the distinct opaque colours. If they fit beside an
 * optional transparent entry, they become the palette directly. Otherwise medianCut() builds a
 * palette from a five-bit-per-channel histogram, and nearest() maps each pixel to it through a
 * cache. The palette is padded to a power of two, then giflib is given the screen, an optional
 * transparency extension, the image descriptor and the rows, and any failing step returns an empty
 * array.
 */
#include "platform/gfx/GifWriter.h"

#include <QHash>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

namespace {

constexpr int kMaxColours = 256;
constexpr int kMaxSide = 65535; // the format's limit

// Alpha below 128 counts as transparent. Anything at or above 128 is written fully opaque.
bool seeThrough(QRgb c)
{
    return qAlpha(c) < 128;
}

// Colours counted at five bits a channel; their full colour kept as sums for the mean.
struct Cell {
    // The key is 15 bits: red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, so channel(0)
    // is red and channel(2) is blue.
    uint32_t key = 0;
    uint64_t count = 0;
    uint64_t r = 0, g = 0, b = 0;
    int channel(int i) const { return int(key >> (10 - 5 * i)) & 31; }
};

struct Box {
    size_t begin = 0, end = 0; // cells of the box
    uint64_t count = 0;
    int widest = 0;            // channel with the widest spread
    int spread = 0;

    void measure(const std::vector<Cell>& cells)
    {
        std::array<int, 3> lo { 31, 31, 31 }, hi { 0, 0, 0 };
        count = 0;
        for (size_t i = begin; i < end; ++i) {
            count += cells[i].count;
            for (int c = 0; c < 3; ++c) {
                lo[size_t(c)] = std::min(lo[size_t(c)], cells[i].channel(c));
                hi[size_t(c)] = std::max(hi[size_t(c)], cells[i].channel(c));
            }
        }
        spread = -1;
        for (int c = 0; c < 3; ++c)
            if (hi[size_t(c)] - lo[size_t(c)] > spread) {
                spread = hi[size_t(c)] - lo[size_t(c)];
                widest = c;
            }
    }
};

int nearest(const std::vector<QRgb>& palette, size_t count, QRgb c)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < count; ++i) {
        const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]), db = qBlue(c) - qBlue(palette[i]);
        // Weighted as the eye weighs the channels.
        const int d = 3 * dr * dr + 6 * dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Median cut: the box that covers most pixels over the widest range is halved by pixel count
// along its widest channel, until there are enough boxes; each box gives its mean colour.
std::vector<QRgb> medianCut(const QImage& argb, int wanted)
{
    std::vector<Cell> byKey(32768);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = line[x];
            if (seeThrough(c))
                continue;
            Cell& cell = byKey[size_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))];
            ++cell.count;
            cell.r += uint64_t(qRed(c));
            cell.g += uint64_t(qGreen(c));
            cell.b += uint64_t(qBlue(c));
        }
    }
    std::vector<Cell> cells;
    // Only colours that occur are kept, and each remembers its key because cells is re-sorted
    // later.
    for (size_t k = 0; k < byKey.size(); ++k)
        if (byKey[k].count) {
            byKey[k].key = uint32_t(k);
            cells.push_back(byKey[k]);
        }
    std::vector<Box> boxes;
    if (!cells.empty()) {
        boxes.push_back({ 0, cells.size() });
        boxes.back().measure(cells);
    }
    while (int(boxes.size()) < wanted) {
        Box* pick = nullptr;
        // Only boxes of two or more cells can be split; the one with the greatest count × (spread
        // + 1) is chosen. When no box qualifies, the palette stays smaller than wanted.
        for (Box& b : boxes)
            if (b.end - b.begin > 1 && (!pick || double(b.count) * (b.spread + 1) > double(pick->count) * (pick->spread + 1)))
                pick = &b;
        if (!pick)
            break;
        const int c = pick->widest;
        std::sort(cells.begin() + long(pick->begin), cells.begin() + long(pick->end),
            [c](const Cell& a, const Cell& b) { return a.channel(c) < b.channel(c); });
        uint64_t half = 0;
        // The cut falls where the running count first reaches half, but it always leaves at least
        // one cell on each side. With counts 5, 1, 1, 1 it lands after the first cell, splitting 5
        // from 3.
        size_t cut = pick->begin + 1;
        for (size_t i = pick->begin; i + 1 < pick->end; ++i) {
            half += cells[i].count;
            cut = i + 1;
            if (half * 2 >= pick->count)
                break;
        }
        Box upper { cut, pick->end };
        pick->end = cut;
        pick->measure(cells);
        upper.measure(cells);
        boxes.push_back(upper);
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        uint64_t n = 0, r = 0, g = 0, bl = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            n += cells[i].count;
            r += cells[i].r;
            g += cells[i].g;
            bl += cells[i].b;
        }
        // Each entry is the box's mean colour, rounded to nearest. n is never 0, since every kept
        // cell holds at least one pixel.
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
    }
    return palette;
}

int writeToArray(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QByteArray handed to EGifOpen() below.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

QByteArray encodeGif(const QImage& image)
{
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();

    // The colours as they stand when they are few; else the best 256 (255 beside a transparent one).
    bool transparent = false;
    QHash<QRgb, int> exact;
    // Counting stops once the 257th colour is seen, since the picture then needs median cut
    // anyway.
    for (int y = 0; y < h && exact.size() <= kMaxColours; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w && exact.size() <= kMaxColours; ++x) {
            if (seeThrough(line[x]))
                transparent = true;
            else
                exact.insert(line[x] | 0xFF000000u, 0);
        }
    }
    const int room = kMaxColours - (transparent ? 1 : 0);
    std::vector<QRgb> palette;
    // Exactly 256 colours beside a transparent pixel do not fit, so they go to median cut.
    const bool isExact = exact.size() <= room;
    if (isExact) {
        for (auto it = exact.begin(); it != exact.end(); ++it) {
            // Each colour's value becomes its palette index, in the hash's iteration order.
            it.value() = int(palette.size());
            palette.push_back(it.key());
        }
    } else {
        // The early stop above may have missed transparent pixels, so the rest is searched before
        // the palette size is settled.
        if (!transparent)
            for (int y = 0; y < h && !transparent; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
                transparent = std::any_of(line, line + w, seeThrough);
            }
        palette = medianCut(argb, kMaxColours - (transparent ? 1 : 0));
    }
    const size_t opaqueColours = palette.size();
    // The transparent entry sits right after the opaque colours, and its own colour is never
    // shown.
    const int transparentIndex = transparent ? int(palette.size()) : -1;
    if (transparent)
        palette.push_back(qRgb(0, 0, 0));
    if (palette.empty())
        palette.push_back(qRgb(0, 0, 0));

    // A colour map holds a power of two of entries.
    int bits = 1;
    // The map has at least 2 entries. For example, 3 colours give bits 2 and 4 entries, with the
    // spare ones black.
    while ((1 << bits) < int(palette.size()))
        ++bits;
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map)
        return {};
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < int(palette.size()) ? palette[size_t(i)] : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) };
    }

    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, writeToArray, &error));
    if (!gif)
        return {};
    // True asks giflib for the GIF89a version, which the transparency extension needs.
    EGifSetGifVersion(gif.get(), transparent);
    if (EGifPutScreenDesc(gif.get(), w, h, bits, 0, map.get()) == GIF_ERROR)
        return {};
    if (transparent) {
        // Graphic control: no disposal, no delay, the transparent index.
        const GifByteType control[4] = { 0x01, 0, 0, GifByteType(transparentIndex) };
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR)
            return {};
    }
    if (EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) == GIF_ERROR)
        return {};
    // Nearest colours are looked up once for each colour at six bits a channel.
    std::vector<int16_t> cache(isExact ? 0 : 1 << 18, -1);
    // The cache stays empty when the palette is exact, since the hash then gives each index.
    // Otherwise keys use six bits a channel, giving 2^18 slots, and -1 means a slot has not been
    // looked up yet.
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            int index;
            if (seeThrough(c))
                index = transparentIndex;
            else if (isExact)
                index = exact.value(c | 0xFF000000u);
            else {
                int16_t& cached = cache[size_t(((qRed(c) >> 2) << 12) | ((qGreen(c) >> 2) << 6) | (qBlue(c) >> 2))];
                // Colours that share a cache slot also share the first one's nearest entry. Only
                // opaque entries are searched, never the transparent one.
                if (cached < 0)
                    cached = int16_t(nearest(palette, opaqueColours, c));
                index = cached;
            }
            row[size_t(x)] = GifPixelType(index);
        }
        if (EGifPutLine(gif.get(), row.data(), w) == GIF_ERROR)
            return {};
    }
    // Closed by hand so that its result can be checked, which the deleter would discard. release()
    // stops the deleter from closing it a second time.
    GifFileType* done = gif.release();
    if (EGifCloseFile(done, &error) == GIF_ERROR)
        return {};
    return bytes;
}

}
