#include "CropReading.h"

#include <algorithm>
#include <vector>
#include <cstdlib>
#include <memory>

namespace reader {

namespace {

// How far from a stretch's given edge a gap in the ink may lie, in parts of the line's height: the
// engine's boxes of single symbols are a few pixels off either way, but a syllable's own gaps (between
// its jamo) lie further in.
constexpr int kEdgeSearchParts = 5;
// White around the crop: the engine finds a line's letters better with some ground around them.
constexpr int kMarginPixels = 12;
// The darkest and the lightest of this part of the pixels around a cut stand for ink and paper:
// the very darkest and lightest are the noise's.
constexpr size_t kDarkestPart = 20;

struct PixDestroy {
    void operator()(Pix* p) const { pixDestroy(&p); }
};
using OwnedPix = std::unique_ptr<Pix, PixDestroy>;

// A copy of the rectangle of `pix`.
OwnedPix clipped(Pix* pix, int left, int top, int width, int height)
{
    ::Box* box = boxCreate(left, top, width, height);
    OwnedPix part(box ? pixClipRectangle(pix, box, nullptr) : nullptr);
    boxDestroy(&box);
    return part;
}

void shift(Word& w, int dx, int dy)
{
    w.box.left += dx, w.box.right += dx, w.box.top += dy, w.box.bottom += dy;
    for (Symbol& s : w.symbols)
        s.box.left += dx, s.box.right += dx, s.box.top += dy, s.box.bottom += dy;
}

}

int emptiestColumn(Pix* grey, int from, int to, int near, int top, int bottom)
{
    // Ink is what is darker than halfway between the paper and the darkest strokes around: the
    // sensor's noise on bare paper counts for nothing, so that every gap between two symbols is
    // as empty as any other and the one nearest `near` is taken.
    std::vector<int> levels;
    for (int y = top; y < bottom; ++y)
        for (int x = from; x < to; ++x) {
            l_uint32 v = 255;
            pixGetPixel(grey, x, y, &v);
            levels.push_back(static_cast<int>(v));
        }
    if (levels.empty())
        return near;
    std::sort(levels.begin(), levels.end());
    const int dark = levels[levels.size() / kDarkestPart], paper = levels[levels.size() - 1 - levels.size() / kDarkestPart];
    const auto threshold = static_cast<l_uint32>((dark + paper) / 2);
    int best = near;
    long least = -1;
    for (int x = from; x < to; ++x) {
        long ink = 0;
        for (int y = top; y < bottom; ++y) {
            l_uint32 v = 255;
            pixGetPixel(grey, x, y, &v);
            ink += v < threshold ? 1 : 0;
        }
        if (least < 0 || ink < least || (ink == least && std::abs(x - near) < std::abs(best - near))) {
            least = ink;
            best = x;
        }
    }
    return best;
}

ReadAgain CropReader::on(Pix* page, int dotsPerInch)
{
    return [this, page, dotsPerInch](const Box& stretch) { return read(page, dotsPerInch, stretch); };
}

bool CropReader::load()
{
    if (started_ < 0) {
        started_ = api_.Init(nullptr, "eng", tesseract::OEM_DEFAULT) == 0 ? 1 : 0;
        api_.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    }
    return started_ == 1;
}

std::optional<Word> CropReader::read(Pix* page, int dotsPerInch, const Box& stretch)
{
    if (!load())
        return std::nullopt;
    const int width = static_cast<int>(pixGetWidth(page)), height = static_cast<int>(pixGetHeight(page));
    const int reach = std::max(1, stretch.height() / kEdgeSearchParts);
    const int top = std::clamp(stretch.top, 0, height - 1), bottom = std::clamp(stretch.bottom, top + 1, height);
    const int outerLeft = std::clamp(stretch.left - 2 * reach, 0, width - 1), outerRight = std::clamp(stretch.right + reach, outerLeft + 1, width);
    // The edges of the stretch moved to the emptiest columns near them, in a grey copy of the
    // rows around it.
    OwnedPix part = clipped(page, outerLeft, top, outerRight - outerLeft, bottom - top);
    if (!part)
        return std::nullopt;
    OwnedPix grey(pixConvertTo8(part.get(), 0));
    if (!grey)
        return std::nullopt;
    const int partWidth = outerRight - outerLeft, rows = bottom - top;
    // A word's first letter often starts before the engine's box of it, never after; the next
    // syllable's box is off either way.
    const int givenLeft = stretch.left - outerLeft, givenRight = stretch.right - outerLeft;
    const int left = emptiestColumn(grey.get(), 0, std::min(partWidth, givenLeft + 1), givenLeft, 0, rows);
    const int right = emptiestColumn(grey.get(), std::clamp(givenRight - reach, left + 1, partWidth - 1), partWidth, givenRight, 0, rows);
    if (right <= left + 1)
        return std::nullopt;
    OwnedPix crop = clipped(grey.get(), left, 0, right - left, rows);
    OwnedPix framed(crop ? pixAddBorder(crop.get(), kMarginPixels, 255) : nullptr);
    if (!framed)
        return std::nullopt;
    api_.SetImage(framed.get());
    api_.SetSourceResolution(dotsPerInch);
    if (api_.Recognize(nullptr) != 0)
        return std::nullopt;
    const PageText text = pageTextOf(api_);
    api_.Clear();
    std::optional<Word> out;
    for (const Line& line : text)
        for (Word w : line.words) {
            shift(w, outerLeft + left - kMarginPixels, top - kMarginPixels);
            if (!out) {
                out = std::move(w);
                continue;
            }
            out->text += w.text;
            out->box = unite(out->box, w.box);
            out->symbols.insert(out->symbols.end(), w.symbols.begin(), w.symbols.end());
        }
    // Weighed against the Korean model's symbols of the stretch, so as sure as its symbols are.
    if (out && !out->symbols.empty()) {
        float sum = 0;
        for (const Symbol& s : out->symbols)
            sum += s.confidence;
        out->confidence = sum / static_cast<float>(out->symbols.size());
    }
    return out;
}

}
