/*
 * Checks the built-in camera's JPEG frames by decoding them with libjpeg-turbo into 32-bit QImages
 * and comparing them row by row or by average grey level. Each test calls BuiltInPicture::reset()
 * first, so picture settings left by an earlier test cannot change its frames. The tests cover
 * every catalogue size, the separate rows that the ball and the clock change, the ball's loop out
 * and back, and the effect of each picture property.
 */
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/DeviceCatalogue.h"
#include <gtest/gtest.h>
#include <turbojpeg.h>

using namespace capture;

namespace {

// Decodes strictly: a frame with a damaged row or a wrong restart marker fails here.
QImage decode(const std::vector<uint8_t>& jpeg)
{
    // One handle per call, destroyed below on every path, whether or not decoding worked.
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    QImage image;
    // A header that does not parse gives a null QImage without adding a failure; the callers' size
    // checks then fail instead.
    if (tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space) == 0) {
        image = QImage(w, h, QImage::Format_RGB32);
        // TJPF_BGRX with the image's own bytesPerLine writes straight into Format_RGB32 memory,
        // padded rows included.
        if (tjDecompress2(tj, jpeg.data(), jpeg.size(), image.bits(), w, int(image.bytesPerLine()), h, TJPF_BGRX, 0) != 0) {
            ADD_FAILURE() << tjGetErrorStr2(tj);
            image = QImage();
        }
    }
    tjDestroy(tj);
    return image;
}

// The first and one past the last row in which two pictures differ; (0, 0) when they are the same.
std::pair<int, int> differingRows(const QImage& a, const QImage& b)
{
    int first = -1, last = -1;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    // The end is one past the last differing row: with rows 5 and 9 differing the result is (5,
    // 10), and the unchanged rows between them count toward the span.
    return first < 0 ? std::pair(0, 0) : std::pair(first, last + 1);
}

double meanLuma(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); x += 2)
            sum += qGray(image.pixel(x, y));
    // Only even columns are summed, so the divisor is the number of sampled columns: width 5
    // samples columns 0, 2 and 4, and (5 + 1) / 2 gives 3.
    return sum / (image.height() * ((image.width() + 1) / 2));
}

}

TEST(BuiltInScene, EveryCaptureSizeGivesAWholeJpegOfThatSize)
{
    BuiltInPicture::reset();
    for (const VideoFormat& f : DeviceCatalogue::builtInCamera().formats) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height);
        BuiltInScene scene(f.width, f.height);
        for (int64_t index : { 0, 7, 29, 40 }) {
            const QImage image = decode(scene.frame(index, 36000 + int(index)));
            ASSERT_EQ(image.size(), QSize(f.width, f.height));
        }
    }
}

TEST(BuiltInScene, BallAndClockChangeOnlyTheirOwnRows)
{
    BuiltInPicture::reset();
    BuiltInScene scene(1024, 768);
    const QImage start = decode(scene.frame(0, 100));
    const QImage moved = decode(scene.frame(10, 100));
    const QImage later = decode(scene.frame(0, 101));

    // Only the frame index differs between start and moved, so that band is the ball; only the
    // second argument differs for later, so that band is the clock.
    const auto [ballTop, ballEnd] = differingRows(start, moved);
    EXPECT_GT(ballEnd - ballTop, 16);
    EXPECT_LT(ballEnd - ballTop, 768 / 4);
    const auto [clockTop, clockEnd] = differingRows(start, later);
    EXPECT_GT(clockEnd - clockTop, 8);
    EXPECT_LT(clockEnd - clockTop, 768 / 4);
    // The two bands must not overlap.
    EXPECT_TRUE(clockEnd <= ballTop || ballEnd <= clockTop);

    // The ball goes across and comes back.
    const auto& there = scene.frame(BuiltInScene::LoopFrames - 1 + 5, 100);
    // The bytes are copied so the comparison does not depend on the referenced frame staying the
    // same across the next frame() call.
    const std::vector<uint8_t> thereCopy(there.begin(), there.end());
    // Five frames after the turning frame LoopFrames - 1 must be byte for byte the same as five
    // frames before it.
    EXPECT_EQ(scene.frame(BuiltInScene::LoopFrames - 1 - 5, 100), thereCopy);
    // Twice LoopFrames - 1 brings the ball back to where it started.
    EXPECT_EQ(differingRows(decode(scene.frame(2 * (BuiltInScene::LoopFrames - 1), 100)), start), std::pair(0, 0));
}

TEST(BuiltInScene, PicturePropertiesChangeThePicture)
{
    BuiltInPicture::reset();
    BuiltInScene scene(640, 480);
    const QImage normal = decode(scene.frame(3, 500));
    const double normalLuma = meanLuma(normal);

    struct Case {
        int index;
        int32_t value;
    };
    for (const Case& c : { Case { 0, 64 }, Case { 0, -64 }, Case { 1, 0 }, Case { 2, 40 }, Case { 3, 0 } }) {
        SCOPED_TRACE(testing::Message() << "property " << c.index << " = " << c.value);
        BuiltInPicture::reset();
        ASSERT_TRUE(BuiltInPicture::setValue(c.index, c.value));
        const QImage changed = decode(scene.frame(3, 500));
        ASSERT_EQ(changed.size(), normal.size());
        EXPECT_NE(differingRows(normal, changed), std::pair(0, 0));
        if (c.index == 0) { // the light page cannot get much lighter, the dark desk can
            EXPECT_GT(std::abs(meanLuma(changed) - normalLuma), 25);
            EXPECT_EQ(meanLuma(changed) > normalLuma, c.value > 0);
        }
        if (c.index == 3) { // no saturation: the brown desk turns grey
            const QRgb desk = changed.pixel(0, 0);
            EXPECT_NEAR(qRed(desk), qBlue(desk), 6);
            // The desk starts out clearly red-leaning, so a grey desk afterwards proves the
            // change.
            EXPECT_GT(qRed(normal.pixel(0, 0)) - qBlue(normal.pixel(0, 0)), 20);
        }
    }
    BuiltInPicture::reset();
    // After reset, the same frame matches the unchanged picture again in every row.
    EXPECT_EQ(differingRows(decode(scene.frame(3, 500)), normal), std::pair(0, 0));
}
