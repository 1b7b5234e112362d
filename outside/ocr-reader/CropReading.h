#pragma once
// Stretches of a page read again by the English model on their own: a word's letters cut off from
// the syllables beside them, which the English model would otherwise read as letters too.
#include "MixedWord.h"
#include "PageText.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <optional>

namespace reader {

class CropReader {
public:
    // Loads the English model the first time it reads: most pages never ask.
    CropReader() = default;
    CropReader(const CropReader&) = delete;
    CropReader& operator=(const CropReader&) = delete;

    // Reads of `page` (left as it is) as `readAgain` does.
    ReadAgain on(Pix* page, int dotsPerInch);
    // Loads the model now rather than at the first reading; whether it could be loaded.
    bool load();

private:
    std::optional<Word> read(Pix* page, int dotsPerInch, const Box& stretch);

    tesseract::TessBaseAPI api_;
    int started_ = -1; // -1 not yet tried, 0 failed, 1 loaded
};

// The column of `grey` (8 bits a pixel) between `from` and `to` (excluded) with the least ink
// over rows `top` to `bottom` (excluded), of several the one nearest `near`: where a cut parts two
// symbols, or touches the fewest.
int emptiestColumn(Pix* grey, int from, int to, int near, int top, int bottom);

}
