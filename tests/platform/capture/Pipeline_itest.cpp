#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/Pipeline.h"
#include "tests/platform/capture/TestSink.h"
#include <gtest/gtest.h>

using namespace capture;

namespace {

VideoFormat formatOf(const VideoDevice& device, int width, int height)
{
    for (const VideoFormat& f : device.formats)
        if (f.width == width && f.height == height)
            return f;
    return {};
}

}

TEST(Pipeline, BuiltInCameraDeliversFramesOfTheChosenSize)
{
    const VideoDevice camera = DeviceCatalogue::builtInCamera();
    for (auto [w, h] : { std::pair { 320, 240 }, { 800, 600 }, { 2048, 1536 } }) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        TestSink sink;
        Pipeline pipeline;
        pipeline.setFrameSink(&sink);
        ASSERT_TRUE(pipeline.start(camera, formatOf(camera, w, h))) << pipeline.errorText().toStdString();
        EXPECT_EQ(pipeline.width(), w);
        EXPECT_EQ(pipeline.height(), h);
        ASSERT_TRUE(sink.waitFrames(3));
        const QImage frame = sink.last();
        EXPECT_EQ(frame.size(), QSize(w, h));
        pipeline.stop();
        EXPECT_FALSE(pipeline.isRunning());
    }
}
