#include "SkewMeasure.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ocrassist {

namespace {

struct PixDeleter {
    void operator()(Pix* p) const { pixDestroy(&p); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Letters of a camera page come out a dozen pixels high or more at this width; the measure gains
// nothing from more pixels, only time.
constexpr int kWorkingWidth = 1400;
// Fewer letter-sized marks than about a line of text do not tell a direction.
constexpr int kFewestMarks = 20;
// A line of text across a camera page gives about a hundred marks at the working width. Where
// Leptonica vouches for neither half, only a few lines' worth of marks make a page of text whose
// angle the halves' agreement can confirm; two lines could be anything.
constexpr int kFewestMarksUnvouched = 300;
// Two halves of one page of text agree on its lines; marks that are no text turn each half its own way.
constexpr float kHalvesAgree = 1.0f;
// Less than this is no turn worth straightening.
constexpr float kClearTurn = 0.25f;
// Pages are put down by hand: a few degrees off, seldom more.
constexpr float kSweepRange = 10.0f;

struct Sweep {
    float angle = 0;
    bool found = false; // a best angle inside the sweep
    bool confident = false; // and Leptonica vouches for it
};

Sweep sweep(Pix* binary)
{
    l_float32 angle = 0, conf = 0;
    if (pixFindSkewSweepAndSearch(binary, &angle, &conf, 1, 1, kSweepRange, 0.5f, 0.01f) != 0)
        return {};
    // Leptonica gives no angle (0) where the best one lies at the edge of the sweep. Its confidence
    // is zero there, where the lines are too faint to score, and also where the least score of the
    // sweep is small beside the picture's size, which says little of the angle: half a page of
    // serif Korean often scores so, its lines as clear as the other half's. Otherwise the
    // confidence only says how dense the text is, which serif Korean is more than Latin, so the
    // halves below decide.
    return { angle, conf > 0 || angle != 0, conf > 0 };
}

// Ink as black on white whatever the lighting; faint grain and JPEG noise stay white.
PixPtr inkOf(Pix* page)
{
    PixPtr grey(pixConvertTo8(page, 0));
    while (grey && pixGetWidth(grey.get()) > kWorkingWidth)
        grey.reset(pixScaleAreaMap2(grey.get()));
    if (!grey)
        return nullptr;
    PixPtr even(pixBackgroundNorm(grey.get(), nullptr, nullptr, 10, 15, 60, 40, 255, 2, 1));
    // A fixed threshold on the evened page: Otsu would split the paper's grain of a blank page.
    return PixPtr(pixThresholdToBinary(even ? even.get() : grey.get(), 160));
}

}

double measuredSkew(Pix* page)
{
    if (!page)
        return 0.0;
    PixPtr ink = inkOf(page);
    if (!ink)
        return 0.0;
    const int width = pixGetWidth(ink.get()), height = pixGetHeight(ink.get());
    // Letters only: specks go, and so do pictures, ruled lines and frames.
    PixPtr noSpecks(pixSelectBySize(ink.get(), 3, 3, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr));
    PixPtr letters(noSpecks ? pixSelectBySize(noSpecks.get(), width / 8, height / 10, 8, L_SELECT_IF_BOTH, L_SELECT_IF_LTE, nullptr) : nullptr);
    if (!letters)
        return 0.0;
    Boxa* boxes = pixConnComp(letters.get(), nullptr, 8);
    const int marks = boxes ? boxaGetCount(boxes) : 0;
    if (marks < kFewestMarks) {
        boxaDestroy(&boxes);
        return 0.0;
    }
    // The halves split where half the marks lie either side.
    Numa* centres = numaCreate(marks);
    for (int i = 0; i < marks; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        numaAddNumber(centres, static_cast<float>(x) + static_cast<float>(w) / 2);
    }
    boxaDestroy(&boxes);
    l_float32 median = static_cast<float>(width) / 2;
    numaGetMedian(centres, &median);
    numaDestroy(&centres);
    const int cut = std::clamp(static_cast<int>(median), 1, width - 1);

    const Sweep whole = sweep(letters.get());
    if (!whole.confident)
        return 0.0;
    Box* leftBox = boxCreate(0, 0, cut, height);
    Box* rightBox = boxCreate(cut, 0, width - cut, height);
    PixPtr left(leftBox ? pixClipRectangle(letters.get(), leftBox, nullptr) : nullptr);
    PixPtr right(rightBox ? pixClipRectangle(letters.get(), rightBox, nullptr) : nullptr);
    boxDestroy(&leftBox);
    boxDestroy(&rightBox);
    if (!left || !right)
        return 0.0;
    const Sweep l = sweep(left.get()), r = sweep(right.get());
    // Both halves found inside the sweep, and the two agree. Leptonica need vouch for neither half:
    // on a page of serif Korean it often vouches for no half at all, though both find the angle the
    // whole page has; the whole page, vouched for above, the halves' agreement and a page's worth
    // of text decide.
    if (!l.found || !r.found || std::fabs(l.angle - r.angle) > kHalvesAgree)
        return 0.0;
    if (!l.confident && !r.confident && marks < kFewestMarksUnvouched)
        return 0.0;
    // With a half unvouched for, only a clear turn is taken: a page of marks that are no text
    // (a picture of blobs) also measures as nearly level there, and so little a turn needs no
    // straightening.
    if (!(l.confident && r.confident) && std::fabs(whole.angle) < kClearTurn)
        return 0.0;
    return whole.angle;
}

}
