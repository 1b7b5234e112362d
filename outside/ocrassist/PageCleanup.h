#pragma once
// The clean-up steps on Leptonica pictures. Each takes its source as it is and returns a new
// picture the caller owns, or nullptr on failure.
#include <leptonica/allheaders.h>

#include <cstdint>
#include <memory>

namespace ocrassist {

struct PixDeleter {
    void operator()(Pix* p) const { pixDestroy(&p); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

constexpr double kNotMeasured = -999.0;

uint32_t clampMinPixel(uint32_t v);
uint32_t clampDilate(uint32_t v);
// Clockwise quarter turns, 0..3, nearest to the angle in degrees.
int quarterTurns(uint32_t degrees);

// Skew in degrees, counter-clockwise positive; 0 when the page shows no text lines.
double skewAngle(Pix* pix);
PixPtr rotated(Pix* pix, double degreesCounterClockwise);
PixPtr turned(Pix* pix, int quarterTurnsClockwise);
PixPtr grey(Pix* pix);
PixPtr withoutLines(Pix* pix);
PixPtr despeckledDilated(Pix* pix, uint32_t minPixel, uint32_t dilate);

}
