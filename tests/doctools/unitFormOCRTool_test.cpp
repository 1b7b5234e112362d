// How the OCR settings window gets its sample page from the camera: the snapshot turned as the live
// picture, and the window opened all the same when no picture can come.
#include "doctools/unitFormOCRTool.h"
#include "common/u_Config.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/FakeCaptureLayer.h"

#include <gtest/gtest.h>

namespace {

class OCRToolSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        u_Config::Initialization();
        // A fake capture layer with one camera, "Doc Cam", offering a single 640x480 MJPG format.
        state.Video = { { "Doc Cam", { Mjpg(640, 480) } } };
        video = std::make_unique<TDSVideo>(std::make_unique<FakeCaptureLayer>(state));
        video->SetCurrentVideoDevice(QStringLiteral("Doc Cam"));
        video->SetCurrentVideoFormat(video->VideoFormats().value(0));
        // The camera must be playing, or the snapshot path is not taken at all.
        ASSERT_TRUE(video->Play());
    }
    void TearDown() override
    {
        video.reset();
        u_Config::Finalization();
    }
    std::function<void(const QImage&)> record()
    {
        // Each time the window would open, the callback stores the sample it was given. The number
        // of entries is the number of opens.
        return [this](const QImage& ASample) { opened.push_back(ASample); };
    }

    TempHome home;
    FakeCaptureLayer::State state;
    std::unique_ptr<TDSVideo> video;
    std::vector<QImage> opened;
};

TEST_F(OCRToolSample, TheSnapshotIsTurnedAsTheLivePicture)
{
    const struct {
        TRotateValue rotation;
        QSize size;
    } cases[] = { { rvRotate0, QSize(8, 4) }, { rvRotate90, QSize(4, 8) }, { rvRotate180, QSize(8, 4) }, { rvRotate270, QSize(4, 8) } };
    for (const auto& c : cases) {
        opened.clear();
        // The default rotation in the program config is the turn of the live picture, which the
        // snapshot must follow.
        Config->DefaultConfig.DefaultRotation = c.rotation;
        // The window does not open before a frame comes.
        OpenOCRToolWithSnapShot(video.get(), record());
        EXPECT_TRUE(opened.empty()) << "the window waits for the picture";
        ASSERT_TRUE(FeedFrame(state, qRgb(10, 200, 30)));
        ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].size(), c.size) << int(c.rotation);
        // Checks the fed colour survives the turn as well as the size.
        EXPECT_EQ(QColor(opened[0].pixel(1, 1)).green(), 200);
        // After opening, the snapshot must not still be waiting to be flushed.
        EXPECT_FALSE(video->WaitSnapShotFlush()) << "the snapshot is given back";
    }
}

TEST_F(OCRToolSample, AStalledCameraStillOpensTheWindowWithItsOwnSample)
{
    // No frame is fed before the callback fires, so the window opens with a null image, meaning
    // its own sample page.
    OpenOCRToolWithSnapShot(video.get(), record(), 100);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_TRUE(opened[0].isNull());
    // The picture that comes late opens nothing more and is given back.
    ASSERT_TRUE(FeedFrame(state, qRgb(1, 2, 3)));
    // The frame that arrives late is handled here. The pump returns once the video is neither
    // queried nor waiting to flush.
    pumpUntil([&] { return !video->SnapShotQueried() && !video->WaitSnapShotFlush(); });
    EXPECT_FALSE(video->WaitSnapShotFlush());
    pumpFor(150);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(OCRToolSample, WithoutARunningCameraTheWindowOpensAtOnce)
{
    // A null video and a stopped one both call back at once, with no pumping, each with a null
    // image.
    OpenOCRToolWithSnapShot(nullptr, record());
    video->Stop();
    OpenOCRToolWithSnapShot(video.get(), record());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].isNull());
    EXPECT_TRUE(opened[1].isNull());
}

}
