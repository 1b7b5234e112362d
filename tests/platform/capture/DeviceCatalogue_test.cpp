/*
 * Builds device lists through DeviceCatalogue with FakeV4l2 installed, checking that only
 * video-capture nodes become devices, that formats keep the order the driver gave them, and that
 * names come from the card field, falling back to the node path. Nodes that cannot be opened or
 * that fail every call are dropped. The built-in camera and the built-in test tone always come
 * last, and the built-in-only switch, set by a call or by an environment variable, hides every
 * real device. Further tests check the built-in camera's MJPG sizes and the audio list.
 */
#include "platform/capture/DeviceCatalogue.h"
#include "tests/platform/capture/FakeV4l2.h"
#include <gtest/gtest.h>

using namespace capture;

namespace {

class DeviceCatalogueTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both switches are cleared before each test, so a setting left by an earlier test cannot
        // hide real devices.
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
        DeviceCatalogue::setBuiltInOnly(false);
        DeviceCatalogue::setV4l2Io(&fake);
    }
    void TearDown() override
    {
        DeviceCatalogue::setV4l2Io(nullptr);
        DeviceCatalogue::setBuiltInOnly(false);
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    FakeV4l2 fake;
};

// Pairs of numerator and denominator: 1/30 s and 1/15 s per frame.
const std::vector<std::pair<uint32_t, uint32_t>> Rates = { { 1, 30 }, { 1, 15 } };

FakeV4l2::Device documentCamera()
{
    FakeV4l2::Device dev;
    dev.card = "Document Camera HD";
    // MJPG sizes are deliberately not sorted, so a catalogue that reordered them would not match
    // the expected list.
    dev.formats = {
        { FourccYUYV, { { 640, 480, Rates }, { 1280, 720, { { 1, 10 } } } } },
        { FourccMJPG, { { 1280, 720, Rates }, { 640, 480, Rates }, { 1920, 1080, { { 1, 30 } } } } },
    };
    return dev;
}

}

TEST_F(DeviceCatalogueTest, ListsCaptureNodesWithFormatsInDriverOrderAndTheBuiltInCameraLast)
{
    fake.devices["/dev/video0"] = documentCamera();
    FakeV4l2::Device metadata;
    metadata.card = "Document Camera HD";
    // No V4L2_CAP_VIDEO_CAPTURE, so this node is left out: two devices means the camera plus the
    // built-in one.
    metadata.caps = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING; // the same camera's metadata node
    fake.devices["/dev/video1"] = metadata;

    const std::vector<VideoDevice> devices = DeviceCatalogue::videoDevices();
    ASSERT_EQ(devices.size(), 2u);
    const VideoDevice& cam = devices[0];
    EXPECT_EQ(cam.name, QStringLiteral("Document Camera HD"));
    EXPECT_EQ(cam.node, QStringLiteral("/dev/video0"));
    EXPECT_FALSE(cam.builtIn);
    // One entry per size, in format order and then in size order, each with its own intervals.
    const std::vector<VideoFormat> expected = {
        { FourccYUYV, 640, 480, { { 1, 30 }, { 1, 15 } } },
        { FourccYUYV, 1280, 720, { { 1, 10 } } },
        { FourccMJPG, 1280, 720, { { 1, 30 }, { 1, 15 } } },
        { FourccMJPG, 640, 480, { { 1, 30 }, { 1, 15 } } },
        { FourccMJPG, 1920, 1080, { { 1, 30 } } },
    };
    EXPECT_EQ(cam.formats, expected);
    EXPECT_EQ(cam.formats[0].fourccText(), QStringLiteral("YUYV"));
    // bitCount gives 16 for YUYV and 24 for MJPG.
    EXPECT_EQ(cam.formats[0].bitCount(), 16);
    EXPECT_EQ(cam.formats[2].fourccText(), QStringLiteral("MJPG"));
    EXPECT_EQ(cam.formats[2].bitCount(), 24);

    EXPECT_TRUE(devices.back().builtIn);
    EXPECT_EQ(devices.back().name, QStringLiteral("Built-in camera (demo)"));
    EXPECT_EQ(fake.openCount, 0); // every node was closed again
}

TEST_F(DeviceCatalogueTest, VanishedAndNamelessDevices)
{
    FakeV4l2::Device unplugged = documentCamera();
    // openFails makes open() return -1 with ENOENT; gone lets it open and then makes every ioctl
    // fail with ENODEV. Neither device is listed.
    unplugged.openFails = true;
    fake.devices["/dev/video0"] = unplugged;
    FakeV4l2::Device dying = documentCamera();
    dying.gone = true;
    fake.devices["/dev/video2"] = dying;
    FakeV4l2::Device nameless;
    nameless.card = "";
    // A size without intervals is still listed, with an empty interval list.
    nameless.formats = { { FourccMJPG, { { 320, 240, {} } } } };
    fake.devices["/dev/video4"] = nameless;
    FakeV4l2::Device longName;
    // The capability's card field holds 32 bytes, so only 32 of the 40 characters arrive, with no
    // terminator.
    longName.card = std::string(40, 'A'); // fills the driver's field with no terminator
    fake.devices["/dev/video6"] = longName;

    const std::vector<VideoDevice> devices = DeviceCatalogue::videoDevices();
    // FakeV4l2 lists nodes in sorted order, so video4 comes before video6. The long-named device
    // has no formats and is still listed.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, QStringLiteral("/dev/video4"));
    ASSERT_EQ(devices[0].formats.size(), 1u);
    EXPECT_TRUE(devices[0].formats[0].intervals.empty());
    EXPECT_EQ(devices[1].name, QString(32, u'A'));
    EXPECT_TRUE(devices[2].builtIn);
}

TEST_F(DeviceCatalogueTest, BuiltInOnlyHidesRealDevices)
{
    fake.devices["/dev/video0"] = documentCamera();
    // The switch is tried once by call and once by environment variable.
    for (bool byEnvironment : { false, true }) {
        SCOPED_TRACE(byEnvironment ? "environment" : "call");
        if (byEnvironment)
            qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        else
            DeviceCatalogue::setBuiltInOnly(true);
        EXPECT_TRUE(DeviceCatalogue::builtInOnly());
        const std::vector<VideoDevice> video = DeviceCatalogue::videoDevices();
        ASSERT_EQ(video.size(), 1u);
        EXPECT_TRUE(video[0].builtIn);
        const std::vector<AudioDevice> audio = DeviceCatalogue::audioDevices();
        ASSERT_EQ(audio.size(), 1u);
        EXPECT_TRUE(audio[0].builtIn);
        EXPECT_EQ(audio[0].name, QStringLiteral("Built-in test tone"));
        // Both switches are cleared after each pass, so the next pass sees only its own.
        DeviceCatalogue::setBuiltInOnly(false);
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    // With both switches cleared, the real camera shows again beside the built-in one.
    EXPECT_EQ(DeviceCatalogue::videoDevices().size(), 2u);
}

TEST_F(DeviceCatalogueTest, BuiltInCameraOffersTheCaptureSizesInMjpg)
{
    const VideoDevice cam = DeviceCatalogue::builtInCamera();
    // The sizes expected, in this order.
    const std::vector<std::pair<int, int>> sizes = { { 320, 240 }, { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 720 },
        { 1600, 1200 }, { 1920, 1080 }, { 2048, 1536 } };
    ASSERT_EQ(cam.formats.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_TRUE(cam.formats[i].isMjpg());
        EXPECT_EQ(std::pair(cam.formats[i].width, cam.formats[i].height), sizes[i]);
        ASSERT_FALSE(cam.formats[i].intervals.empty());
        EXPECT_EQ(cam.formats[i].intervals.front(), (FrameInterval { 1, 30 }));
    }
}

TEST_F(DeviceCatalogueTest, TheTestToneIsTheLastAudioDevice)
{
    // The audio list does not come through FakeV4l2, so the test checks only rules that hold for
    // any machine: real devices first, each named, with an element, and no name repeated.
    const std::vector<AudioDevice> audio = DeviceCatalogue::audioDevices();
    ASSERT_FALSE(audio.empty());
    EXPECT_TRUE(audio.back().builtIn);
    for (size_t i = 0; i + 1 < audio.size(); ++i) {
        EXPECT_FALSE(audio[i].builtIn);
        EXPECT_FALSE(audio[i].name.isEmpty());
        EXPECT_FALSE(audio[i].element.isEmpty());
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(audio[i].name, audio[j].name);
    }
    ASSERT_EQ(audio.back().formats.size(), 1u);
    EXPECT_EQ(audio.back().formats[0].text(), QStringLiteral("44100 Hz, 16 bits, stereo"));
}
