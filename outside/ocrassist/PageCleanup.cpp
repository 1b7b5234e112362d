#include "PageCleanup.h"
#include "SkewMeasure.h"

#include <algorithm>
#include <cmath>

namespace ocrassist {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Text black on white whatever the lighting: background normalised, then Otsu.
PixPtr binary(Pix* pix)
{
    if (pixGetDepth(pix) == 1)
        return PixPtr(pixClone(pix));
    PixPtr g = grey(pix);
    if (!g)
        return nullptr;
    PixPtr b(pixOtsuThreshOnBackgroundNorm(g.get(), nullptr, 10, 15, 100, 50, 255, 2, 2, 0.1f, nullptr));
    if (!b)
        b.reset(pixThresholdToBinary(g.get(), 128));
    return b;
}

}

uint32_t clampMinPixel(uint32_t v)
{
    return std::min<uint32_t>(v, 100);
}

uint32_t clampDilate(uint32_t v)
{
    return std::clamp<uint32_t>(v, 1, 10);
}

int quarterTurns(uint32_t degrees)
{
    return static_cast<int>(((degrees % 360) + 45) / 90) % 4;
}

double skewAngle(Pix* pix)
{
    return measuredSkew(pix);
}

PixPtr rotated(Pix* pix, double degreesCounterClockwise)
{
    if (degreesCounterClockwise == 0.0)
        return PixPtr(pixCopy(nullptr, pix));
    // Leptonica turns clockwise for positive angles; the size stays and white comes in.
    const float radians = static_cast<float>(-degreesCounterClockwise * kPi / 180.0);
    return PixPtr(pixRotate(pix, radians, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
}

PixPtr turned(Pix* pix, int quarterTurnsClockwise)
{
    const int q = ((quarterTurnsClockwise % 4) + 4) % 4;
    return PixPtr(q == 0 ? pixCopy(nullptr, pix) : pixRotateOrth(pix, q));
}

PixPtr grey(Pix* pix)
{
    return PixPtr(pixConvertTo8(pix, 0));
}

PixPtr withoutLines(Pix* pix)
{
    PixPtr g = grey(pix);
    PixPtr b = g ? binary(g.get()) : nullptr;
    if (!b)
        return nullptr;
    const int w = pixGetWidth(b.get()), h = pixGetHeight(b.get());
    // A ruled line runs far longer than any letter; words do not survive an opening this long.
    const int hLen = std::max(41, w / 12), vLen = std::max(41, h / 12);
    PixPtr horizontal(pixOpenBrick(nullptr, b.get(), hLen, 1));
    PixPtr vertical(pixOpenBrick(nullptr, b.get(), 1, vLen));
    if (!horizontal || !vertical)
        return nullptr;
    PixPtr lines(pixOr(nullptr, horizontal.get(), vertical.get()));
    // The anti-aliased edges of a line belong to it as well.
    PixPtr mask(lines ? pixDilateBrick(nullptr, lines.get(), 3, 3) : nullptr);
    if (!mask)
        return nullptr;
    // Letters that a line crossed keep their own strokes where they leave the line.
    pixSetMasked(g.get(), mask.get(), 255);
    return g;
}

PixPtr despeckledDilated(Pix* pix, uint32_t minPixel, uint32_t dilate)
{
    minPixel = clampMinPixel(minPixel);
    dilate = clampDilate(dilate);
    PixPtr b = binary(pix);
    if (!b)
        return nullptr;
    if (minPixel > 0) {
        PixPtr kept(pixSelectByArea(b.get(), static_cast<float>(minPixel), 8, L_SELECT_IF_GTE, nullptr));
        if (!kept)
            return nullptr;
        b = std::move(kept);
    }
    if (dilate > 1) {
        PixPtr thick(pixDilateBrick(nullptr, b.get(), static_cast<int>(dilate), static_cast<int>(dilate)));
        if (!thick)
            return nullptr;
        b = std::move(thick);
    }
    // JPEG holds no one-bit pictures.
    return PixPtr(pixConvert1To8(nullptr, b.get(), 255, 0));
}

}
