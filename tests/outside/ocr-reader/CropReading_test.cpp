// Where a stretch of a page is cut off from its neighbours before the English model reads it again.
#include "CropReading.h"

#include <gtest/gtest.h>
#include <random>

using namespace reader;

namespace {

struct PixFree {
    void operator()(Pix* p) const { pixDestroy(&p); }
};

// A grey strip of paper with the sensor's noise on it and dark strokes over the given columns.
std::unique_ptr<Pix, PixFree> strip(int width, int height, std::initializer_list<std::pair<int, int>> strokes)
{
    std::unique_ptr<Pix, PixFree> pix(pixCreate(width, height, 8));
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int v = 235;
            for (const auto& [from, to] : strokes)
                if (x >= from && x < to && y > 5 && y < height - 5)
                    v = 40;
            pixSetPixel(pix.get(), x, y, static_cast<l_uint32>(std::clamp(v + static_cast<int>(noise(random)), 0, 255)));
        }
    return pix;
}

}

TEST(CropReading, ACutFallsInTheGapNearestWhereItWasAskedForWhateverTheNoise)
{
    // Three letters and a syllable's two strokes: gaps at 20-24, 34-38, 48-52 (before the
    // syllable) and 60-63 (inside it).
    const auto page = strip(80, 40, { { 10, 20 }, { 24, 34 }, { 38, 48 }, { 52, 60 }, { 63, 75 } });
    // The syllable's box said to start at 53: the cut is the gap before it, not one inside a letter
    // nor the syllable's own gap.
    const int cut = emptiestColumn(page.get(), 44, 62, 53, 0, 40);
    EXPECT_GE(cut, 48);
    EXPECT_LT(cut, 52);
    // Asked nearer the letters' gap, it takes that one.
    const int earlier = emptiestColumn(page.get(), 30, 50, 37, 0, 40);
    EXPECT_GE(earlier, 34);
    EXPECT_LT(earlier, 38);
}
