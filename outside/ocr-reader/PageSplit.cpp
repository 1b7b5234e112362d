#include "PageSplit.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace reader {

namespace {

// Thinner bands may lie between the parts of one letter (Korean vowels stand apart).
constexpr int kMinBand = 8;

}

int splitRow(Pix* page)
{
    const int width = pixGetWidth(page);
    const int height = pixGetHeight(page);
    if (height < 4 * kMinBand)
        return -1;
    Pix* grey = pixConvertTo8(page, 0);
    Pix* ink = grey ? pixThresholdToBinary(grey, 128) : nullptr;
    pixDestroy(&grey);
    if (!ink)
        return -1;
    Numa* counts = pixCountPixelsByRow(ink, nullptr);
    pixDestroy(&ink);
    if (!counts)
        return -1;
    // A dark speck or two (dust, JPEG noise) does not make a row part of a line; a glyph's tip does,
    // or its fragment would be read as a line of its own.
    const int allowed = width / 2000 + 1;
    auto blank = [&](int y) {
        l_int32 n = 0;
        numaGetIValue(counts, y, &n);
        return n <= allowed;
    };
    struct Band {
        int top, bottom;
        int height() const { return bottom - top; }
    };
    // Every blank band between two stretches of ink: gaps between lines, between parts of a
    // letter, between paragraphs.
    std::vector<Band> bands;
    for (int y = 1; y < height;) {
        if (!blank(y)) {
            ++y;
            continue;
        }
        int end = y;
        while (end < height && blank(end))
            ++end;
        // A band at the page's bottom separates nothing; one at its top starts past row 0.
        if (end < height)
            bands.push_back({ y, end });
        y = end;
    }
    numaDestroy(&counts);
    std::vector<int> gaps;
    for (const Band& b : bands)
        if (b.height() >= kMinBand)
            gaps.push_back(b.height());
    if (gaps.size() < 2)
        return -1;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
    const int lineGap = gaps[gaps.size() / 2];
    // Only a gap between paragraphs, clearly wider than the gaps between lines: the engine ends a
    // paragraph there whether it reads the page whole or in halves, and each half keeps whole
    // paragraphs to measure its lines by. Among them, the nearest the middle of the page.
    int best = -1;
    for (const Band& b : bands) {
        const int middle = (b.top + b.bottom) / 2;
        if (b.height() < kMinBand || 2 * b.height() < 3 * lineGap || middle < height / 4 || middle >= height * 3 / 4)
            continue;
        if (best < 0 || std::abs(middle - height / 2) < std::abs(best - height / 2))
            best = middle;
    }
    return best;
}

}
