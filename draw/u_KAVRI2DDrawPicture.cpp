#include "draw/u_KAVRI2DDrawPicture.h"

#include <QSize>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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
    if (ABoxWidth > 0 && ABoxHeight > 0 && (w > ABoxWidth || h > ABoxHeight)) {
        const double ratio = std::max(w / ABoxWidth, h / ABoxHeight);
        w = std::nearbyint(w / ratio);
        h = std::nearbyint(h / ratio);
    }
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
    TKAVRIPixelBox box {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
        -int64_t(std::numeric_limits<int32_t>::max()), -int64_t(std::numeric_limits<int32_t>::max())};
    for (const TvgRect& r : ARects) {
        box.Left = std::min(box.Left, int64_t(std::nearbyint(double(r.Left))));
        box.Top = std::min(box.Top, int64_t(std::nearbyint(double(r.Top))));
        box.Right = std::max(box.Right, int64_t(std::nearbyint(double(r.Right))));
        box.Bottom = std::max(box.Bottom, int64_t(std::nearbyint(double(r.Bottom))));
    }
    return box;
}

QSize KAVRIBoardPictureSize(const TKAVRIPixelBox& ABox, float ACanvasWidth, float ACanvasHeight)
{
    constexpr int64_t limit = std::numeric_limits<int>::max();
    const int64_t w = std::max<int64_t>(ABox.Right - ABox.Left, wholePixels(ACanvasWidth));
    const int64_t h = std::max<int64_t>(ABox.Bottom - ABox.Top, wholePixels(ACanvasHeight));
    return QSize(int(std::clamp<int64_t>(w, 0, limit)), int(std::clamp<int64_t>(h, 0, limit)));
}
