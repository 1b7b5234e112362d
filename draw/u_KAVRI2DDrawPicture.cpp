/*
 * Works out the pixel geometry of the canvas's pictures: where a picture lands when fitted into
 * the canvas, the background bitmap built from it, and the box and size of a picture of the whole
 * board. Float sizes become whole pixels through wholePixels, which both the background and the
 * board box use, so they agree on the canvas's pixel size. KAVRIUnionPixels gathers layer
 * rectangles into one 64-bit box, KAVRIBoardPictureBox grows that box to cover the canvas, and
 * KAVRIBoardPictureSize turns the grown box into a QSize.
 */
#include "draw/u_KAVRI2DDrawPicture.h"

#include <QSize>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest whole number, then keeps it in [0, INT_MAX]. The test !(r > 0) sends NaN,
// zero and negatives to 0. E.g. 99.6 gives 100 and -3 gives 0.
int wholePixels(float AValue)
{
    const double r = std::nearbyint(double(AValue));
    if (!(r > 0))
        return 0;
    return int(std::min(r, double(std::numeric_limits<int>::max())));
}

} // namespace

QRectF KAVRIFitCentered(float APictureWidth, float APictureHeight, float ABoxWidth, float ABoxHeight)
{
    double w = APictureWidth;
    double h = APictureHeight;
    // This only ever shrinks, and only when both box sides are positive. E.g. a 1000x500 picture
    // in a 400x400 box: ratio = max(2.5, 1.25) = 2.5, giving 400x200 placed at (0, 100).
    if (ABoxWidth > 0 && ABoxHeight > 0 && (w > ABoxWidth || h > ABoxHeight)) {
        const double ratio = std::max(w / ABoxWidth, h / ABoxHeight);
        w = std::nearbyint(w / ratio);
        h = std::nearbyint(h / ratio);
    }
    // The offsets are not rounded, so an odd difference leaves a half-pixel origin. E.g. 301 wide
    // in a 400 box gives x 49.5.
    return QRectF((ABoxWidth - w) / 2.0, (ABoxHeight - h) / 2.0, w, h);
}

gfx::Bitmap KAVRIBackgroundPicture(const gfx::Bitmap& APicture, float ACanvasWidth, float ACanvasHeight,
    gfx::Color ABackColor, bool AOpaque)
{
    const int w = wholePixels(ACanvasWidth);
    const int h = wholePixels(ACanvasHeight);
    if (w == 0 || h == 0)
        return gfx::Bitmap();
    // A page's own background comes back at the canvas's size: nothing to fit or to show through.
    if (APicture.width() == w && APicture.height() == h && (AOpaque || !APicture.hasTransparency()))
        return APicture;
    // A fresh canvas-sized bitmap is filled with ABackColor first, so the bands beside a fitted
    // picture and any transparent pixels of the picture show that colour.
    gfx::Bitmap result(w, h);
    result.canvas().clear(ABackColor);
    if (!APicture.isEmpty()) {
        const QRectF target = KAVRIFitCentered(float(APicture.width()), float(APicture.height()), ACanvasWidth, ACanvasHeight);
        result.canvas().drawBitmap(APicture, QRectF(0, 0, APicture.width(), APicture.height()), target, 1.0f);
    }
    return result;
}

TKAVRIPixelBox KAVRIUnionPixels(const std::vector<TvgRect>& ARects)
{
    static constexpr double limit = std::numeric_limits<int32_t>::max();
    // Edges come from page files too: out-of-range values are held to 32 bits, a box that is not
    // a number at all is left out.
    auto edge = [](float AValue) { return int64_t(std::clamp(std::nearbyint(double(AValue)), -limit, limit)); };
    // The box starts inverted, with Left/Top at the upper limit and Right/Bottom at the lower one,
    // so the first usable rectangle sets every edge. When no rectangle is usable it stays
    // inverted, which gives the Left > Right that marks an empty union.
    TKAVRIPixelBox box {int64_t(limit), int64_t(limit), -int64_t(limit), -int64_t(limit)};
    for (const TvgRect& r : ARects) {
        if (std::isnan(r.Left) || std::isnan(r.Top) || std::isnan(r.Right) || std::isnan(r.Bottom))
            continue;
        box.Left = std::min(box.Left, edge(r.Left));
        box.Top = std::min(box.Top, edge(r.Top));
        box.Right = std::max(box.Right, edge(r.Right));
        box.Bottom = std::max(box.Bottom, edge(r.Bottom));
    }
    return box;
}

TKAVRIPixelBox KAVRIBoardPictureBox(const TKAVRIPixelBox& ALayers, float ACanvasWidth, float ACanvasHeight)
{
    // Layers hanging past the top or left make Left/Top negative. E.g. a layer starting at x -20
    // on an 800-wide canvas gives Left -20, and so a width of 820. An empty, inverted layer box
    // loses every min and max and leaves just the canvas.
    return { std::min<int64_t>(ALayers.Left, 0), std::min<int64_t>(ALayers.Top, 0),
        std::max<int64_t>(ALayers.Right, wholePixels(ACanvasWidth)), std::max<int64_t>(ALayers.Bottom, wholePixels(ACanvasHeight)) };
}

QSize KAVRIBoardPictureSize(const TKAVRIPixelBox& ABox)
{
    constexpr int64_t limit = std::numeric_limits<int>::max();
    // The differences are taken in 64 bits, so a span from -INT32_MAX to INT32_MAX cannot
    // overflow, and are then held to [0, INT_MAX]. A negative span, possible only for an inverted
    // box, gives 0.
    return QSize(int(std::clamp<int64_t>(ABox.Right - ABox.Left, 0, limit)), int(std::clamp<int64_t>(ABox.Bottom - ABox.Top, 0, limit)));
}
