#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/FrameDecoder.h"
#include "platform/capture/FrameSink.h"
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

using namespace capture;

namespace {

// Hands out a buffer of its own choosing and records what it was asked.
class RecordingSink final : public FrameSink {
public:
    uint8_t* acquireFrame(int width, int height, int& stride) override
    {
        ++acquired;
        askedWidth = width;
        askedHeight = height;
        if (!give)
            return nullptr;
        stride = givenStride;
        pixels.assign(size_t(std::max(givenStride, 0)) * height, 0xAB);
        return pixels.data();
    }
    void commitFrame() override { ++committed; }

    bool give = true;
    int givenStride = 0;
    int acquired = 0, committed = 0, askedWidth = 0, askedHeight = 0;
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> sampleFrame(int w, int h)
{
    BuiltInPicture::reset();
    BuiltInScene scene(w, h);
    return scene.frame(0, 0);
}

}

TEST(FrameDecoder, DecodesIntoTheSinksBufferWithItsStride)
{
    const std::vector<uint8_t> jpeg = sampleFrame(320, 240);
    FrameDecoder decoder;
    RecordingSink sink;
    sink.givenStride = 320 * 4 + 64; // rows padded, as an image with aligned lines has them
    ASSERT_EQ(decoder.deliver(jpeg.data(), jpeg.size(), sink), FrameDecoder::Result::Delivered);
    EXPECT_EQ(sink.askedWidth, 320);
    EXPECT_EQ(sink.askedHeight, 240);
    EXPECT_EQ(sink.committed, 1);
    for (int y : { 0, 120, 239 }) {
        const uint8_t* row = sink.pixels.data() + size_t(y) * sink.givenStride;
        EXPECT_NE(row[0], 0xAB);                      // written
        EXPECT_EQ(row[320 * 4 + 10], 0xAB);           // the padding is left alone
    }
    // Same layout as a 32-bit QImage: the light page in the middle, the dark desk at the edge.
    QImage view(sink.pixels.data(), 320, 240, sink.givenStride, QImage::Format_RGB32);
    EXPECT_GT(qGray(view.pixel(160, 190)), 200);
    EXPECT_LT(qGray(view.pixel(2, 120)), 110);
}

TEST(FrameDecoder, BusySinkIsNotDecodedFor)
{
    const std::vector<uint8_t> jpeg = sampleFrame(320, 240);
    FrameDecoder decoder;
    RecordingSink sink;
    sink.give = false;
    EXPECT_EQ(decoder.deliver(jpeg.data(), jpeg.size(), sink), FrameDecoder::Result::Dropped);
    EXPECT_EQ(sink.acquired, 1);
    EXPECT_EQ(sink.committed, 0);
}

TEST(FrameDecoder, BadInputAndShortBuffers)
{
    std::vector<uint8_t> jpeg = sampleFrame(320, 240);
    FrameDecoder decoder;
    {
        RecordingSink sink;
        const uint8_t garbage[] = { 0x00, 0x11, 0x22, 0x33 };
        EXPECT_EQ(decoder.deliver(garbage, sizeof garbage, sink), FrameDecoder::Result::Failed);
        EXPECT_EQ(decoder.deliver(nullptr, 0, sink), FrameDecoder::Result::Failed);
        EXPECT_EQ(decoder.deliver(jpeg.data(), 100, sink), FrameDecoder::Result::Failed); // headers cut off
        EXPECT_EQ(sink.acquired, 0);
    }
    {
        // A sink whose rows are too short is handed its buffer back unwritten, never overrun.
        RecordingSink sink;
        sink.givenStride = 320 * 4 - 4;
        EXPECT_EQ(decoder.deliver(jpeg.data(), jpeg.size(), sink), FrameDecoder::Result::Failed);
        EXPECT_EQ(sink.committed, 1);
        EXPECT_TRUE(std::all_of(sink.pixels.begin(), sink.pixels.end(), [](uint8_t b) { return b == 0xAB; }));
    }
    {
        // A frame cut short in its picture data still completes the hand-over.
        RecordingSink sink;
        sink.givenStride = 320 * 4;
        jpeg.resize(jpeg.size() / 2);
        decoder.deliver(jpeg.data(), jpeg.size(), sink);
        EXPECT_EQ(sink.acquired, 1);
        EXPECT_EQ(sink.committed, 1);
    }
    // The decoder is still good after all that.
    const std::vector<uint8_t> good = sampleFrame(640, 480);
    RecordingSink sink;
    sink.givenStride = 640 * 4;
    EXPECT_EQ(decoder.deliver(good.data(), good.size(), sink), FrameDecoder::Result::Delivered);
}
