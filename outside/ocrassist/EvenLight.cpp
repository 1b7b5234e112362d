#include "EvenLight.h"

#include <leptonica/allheaders.h>

namespace ocrassist {

namespace {

// Blocks of the page each holding some bare paper between lines of text, at a camera's size of
// letters: their brightest pixel is the light the paper gets there.
constexpr int kLightBlock = 32;
// The dimmest and brightest light over the blocks, a few stray blocks apart (a photograph, a
// dark margin, a glare).
constexpr float kStrayBlocks = 0.02f;
// Paper whose dimmest part gets this share of the light of its brightest or more reads as it is:
// one threshold holds for it, and the engine sees the very picture the camera gave.
constexpr float kEvenEnough = 0.9f;

// The paper's level is the page closed over a square of this many pixels on a side, in a picture
// this many times smaller: wide enough that no letter at a camera's size of type survives it, so
// ink is never taken for dim paper; narrow against the sheet, where a lamp's light changes slowly.
constexpr int kPaperReduction = 4, kPaperSquare = 15;
constexpr int kPaperWhite = 255;

bool litEvenly(Pix* grey)
{
    Pix* light = pixScaleGrayMinMax(grey, kLightBlock, kLightBlock, L_CHOOSE_MAX);
    l_float32 dimmest = 0, brightest = 0;
    const bool measured = light && pixGetRankValueMasked(light, nullptr, 0, 0, 1, kStrayBlocks, &dimmest, nullptr) == 0
        && pixGetRankValueMasked(light, nullptr, 0, 0, 1, 1.0f - kStrayBlocks, &brightest, nullptr) == 0;
    pixDestroy(&light);
    return !measured || dimmest >= kEvenEnough * brightest;
}

}

Pix* evenlyLit(Pix* page)
{
    Pix* grey = pixConvertTo8(page, 0);
    if (!grey || litEvenly(grey))
        return grey;
    Pix* even = pixBackgroundNormMorph(grey, nullptr, kPaperReduction, kPaperSquare, kPaperWhite);
    if (!even)
        return grey;
    pixDestroy(&grey);
    return even;
}

}
