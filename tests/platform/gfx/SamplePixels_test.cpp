// A thumbnail by nearest pixel takes each of its pixels from inside the part of the source that
// the pixel stands for, keeps the source's format, and gives nothing for nothing.
#include "platform/gfx/SamplePixels.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each pixel holds its own column in red and green (low and high byte) and its row in blue and the
// fourth byte, which the sampling copies as it stands.
QImage Numbered(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = uint32_t(x & 0xFF) << 16 | uint32_t(x >> 8) << 8 | uint32_t(y & 0xFF) | uint32_t(y >> 8) << 24;
    return image;
}

}

TEST(SamplePixels, EachPixelComesFromThePartItStandsFor)
{
    struct Case {
        int sw, sh, w, h;
    };
    for (const Case c : { Case { 1920, 1080, 64, 36 }, Case { 2048, 1536, 64, 48 }, Case { 640, 480, 64, 48 }, Case { 7, 5, 3, 2 },
             Case { 100, 100, 100, 100 }, Case { 10, 10, 25, 4 } }) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h);
        const QImage thumb = gfx::SamplePixels(Numbered(c.sw, c.sh, QImage::Format_RGB32), c.w, c.h);
        ASSERT_EQ(thumb.size(), QSize(c.w, c.h));
        EXPECT_EQ(thumb.format(), QImage::Format_RGB32);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(thumb.constScanLine(y))[x];
                const double sx = double((p >> 16) & 0xFF) + 256.0 * ((p >> 8) & 0xFF), sy = double(p & 0xFF) + 256.0 * (p >> 24);
                EXPECT_GE(sx, std::floor(double(x) * c.sw / c.w)) << x << "," << y;
                EXPECT_LT(sx, std::ceil(double(x + 1) * c.sw / c.w)) << x << "," << y;
                EXPECT_GE(sy, std::floor(double(y) * c.sh / c.h)) << x << "," << y;
                EXPECT_LT(sy, std::ceil(double(y + 1) * c.sh / c.h)) << x << "," << y;
            }
    }
}

TEST(SamplePixels, OtherFormatsAndEmptySizes)
{
    const QImage argb = gfx::SamplePixels(Numbered(40, 30, QImage::Format_ARGB32_Premultiplied), 8, 6);
    EXPECT_EQ(argb.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(argb.size(), QSize(8, 6));

    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(90);
    const QImage small = gfx::SamplePixels(grey, 8, 6);
    ASSERT_EQ(small.size(), QSize(8, 6));
    EXPECT_EQ(qGray(small.pixel(3, 3)), 90);

    EXPECT_TRUE(gfx::SamplePixels(QImage(), 8, 6).isNull());
    EXPECT_TRUE(gfx::SamplePixels(argb, 0, 6).isNull());
    EXPECT_TRUE(gfx::SamplePixels(argb, 8, -1).isNull());
}
