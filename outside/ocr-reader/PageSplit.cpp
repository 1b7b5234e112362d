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
    };
    std::vector<Band> bands;
    int widest = 0;
    for (int y = 1; y < height;) {
        if (!blank(y)) {
            ++y;
            continue;
        }
        int end = y;
        while (end < height && blank(end))
            ++end;
        // A band at the page's bottom separates nothing; one at its top starts past row 0.
        const int middle = (y + end) / 2;
        if (end - y >= kMinBand && end < height && middle >= height / 4 && middle < height * 3 / 4) {
            bands.push_back({ y, end });
            widest = std::max(widest, end - y);
        }
        y = end;
    }
    numaDestroy(&counts);
    // Gaps between paragraphs are the surest; among the clearly wide ones, the nearest the middle.
    int best = -1;
    for (const Band& b : bands) {
        const int middle = (b.top + b.bottom) / 2;
        if (2 * (b.bottom - b.top) >= widest && (best < 0 || std::abs(middle - height / 2) < std::abs(best - height / 2)))
            best = middle;
    }
    return best;
}

}
