/*
 * Picks each output pixel from the source pixel under its centre. 32-bit pixels are read straight
 * from the scan lines; pictures of any other depth go through QImage::scaled.
 */
#include "platform/gfx/SamplePixels.h"

#include <cstdint>
#include <vector>

namespace gfx {

QImage SamplePixels(const QImage& ASource, int AWidth, int AHeight)
{
    if (ASource.isNull() || AWidth <= 0 || AHeight <= 0)
        return {};
    if (ASource.depth() != 32)
        return ASource.scaled(AWidth, AHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage out(AWidth, AHeight, ASource.format());
    if (out.isNull())
        return {};
    const qint64 sw = ASource.width(), sh = ASource.height();
    std::vector<int> columns(static_cast<size_t>(AWidth));
    for (int x = 0; x < AWidth; ++x)
        columns[size_t(x)] = int(((2 * x + 1) * sw) / (2 * qint64(AWidth)));
    for (int y = 0; y < AHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(ASource.constScanLine(int(((2 * y + 1) * sh) / (2 * qint64(AHeight)))));
        auto* to = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < AWidth; ++x)
            to[x] = row[columns[size_t(x)]];
    }
    // The density is copied so the sample keeps the source's physical size.
    out.setDotsPerMeterX(ASource.dotsPerMeterX());
    out.setDotsPerMeterY(ASource.dotsPerMeterY());
    return out;
}

}
