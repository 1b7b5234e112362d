/*
 * Runs Pipeline end to end on the built-in camera, collecting decoded preview frames in a TestSink
 * and reading written AVI files back with AviReader. The tests cover the frame size and content of
 * the preview, a sink that refuses frames, pause and resume, recordings with and without the test
 * tone that start either with the preview or during it, sound sources that fail and leave a
 * video-only file, starts that must fail quickly and leave the pipeline reusable, brightness
 * changes, a full disk, and unplugging through BuiltInPlug. Errors raised on pipeline threads
 * arrive through setErrorHandler and are caught by ReportedError.
 */
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/CameraControls.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/Pipeline.h"
#include "tests/platform/capture/AviReader.h"
#include "tests/platform/capture/TestSink.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace capture;
using namespace std::chrono_literals;

namespace {

// Returns a default VideoFormat when the device has no format of that size.
VideoFormat formatOf(const VideoDevice& device, int width, int height)
{
    for (const VideoFormat& f : device.formats)
        if (f.width == width && f.height == height)
            return f;
    return {};
}

double meanLuma(const QImage& image)
{
    double sum = 0;
    // Only every fourth row and column is sampled; the divisor below counts the samples, so
    // 640x480 gives 160 × 120.
    for (int y = 0; y < image.height(); y += 4) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 4)
            sum += qGray(row[x]);
    }
    return sum / ((image.height() + 3) / 4 * ((image.width() + 3) / 4));
}

// What the pipeline's error handler heard, from whichever thread it came.
class ReportedError {
public:
    std::function<void(const QString&)> handler()
    {
        // The handler may run on any pipeline thread: it stores the text under the mutex, then
        // wakes waiters.
        return [this](const QString& text) {
            {
                std::lock_guard lock(m_mutex);
                m_text = text;
            }
            m_changed.notify_all();
        };
    }
    bool wait(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        // The predicate also sees a text stored before the wait began; the result is false only if
        // the timeout passes with no text.
        return m_changed.wait_for(lock, timeout, [this] { return !m_text.isEmpty(); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_text;
};

class PipelineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        camera = DeviceCatalogue::builtInCamera();
        vga = formatOf(camera, 640, 480);
        // The sink is set before any start, so the first frame already has somewhere to go.
        pipeline.setFrameSink(&sink);
    }
    // Stopping in TearDown means a failed assertion does not leave a pipeline running into the
    // next test.
    void TearDown() override { pipeline.stop(); }

    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    VideoDevice camera;
    VideoFormat vga;
    TestSink sink;
    Pipeline pipeline;
};

// At 30 frames a second the file holds about as many frames as the time it recorded for: at least
// most of the time known to have passed while recording, at most the whole time from start to stop.
// Every frame the preview was given while recording went to the file too, but for a few on their way.
void expectValidRecording(const QString& path, bool withAudio, int previewFrames, qint64 atMostMs)
{
    // Up to three frames may still be on their way into the file when the preview count is read.
    const int minFrames = previewFrames - 3;
    // 30 frames a second plus ten percent, plus three: 2100 ms gives 2100 × 30 × 11 / 10 / 1000 =
    // 69, so at most 72 chunks.
    const int maxFrames = int(atMostMs * 30 * 11 / 10 / 1000) + 3;
    const AviInfo avi = AviReader::read(path);
    ASSERT_TRUE(avi.valid) << avi.error.toStdString();
    ASSERT_GE(avi.streams.size(), 1u);
    EXPECT_EQ(avi.streams[0].type, "vids");
    EXPECT_EQ(avi.streams[0].handler, "MJPG");
    EXPECT_EQ(avi.streams[0].compression, "MJPG");
    EXPECT_GE(avi.videoChunks, minFrames);
    EXPECT_LE(avi.videoChunks, maxFrames);
    EXPECT_TRUE(avi.hasIndex);
    // The index has at least one entry per chunk.
    EXPECT_GE(avi.indexEntries, avi.videoChunks + avi.audioChunks);
    if (withAudio) {
        ASSERT_EQ(avi.streams.size(), 2u);
        EXPECT_EQ(avi.streams[1].type, "auds");
        EXPECT_EQ(avi.streams[1].audioFormat, 1); // PCM
        EXPECT_EQ(avi.streams[1].rate, 44100u);
        EXPECT_EQ(avi.streams[1].channels, 2);
        EXPECT_GT(avi.audioChunks, 0);
    } else {
        EXPECT_EQ(avi.streams.size(), 1u);
        EXPECT_EQ(avi.audioChunks, 0);
    }
}

}

TEST(Pipeline, BuiltInCameraDeliversFramesOfTheChosenSize)
{
    const VideoDevice camera = DeviceCatalogue::builtInCamera();
    // The smallest, a middle and the largest size the built-in camera offers.
    for (auto [w, h] : { std::pair { 320, 240 }, { 800, 600 }, { 2048, 1536 } }) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        TestSink sink;
        Pipeline pipeline;
        pipeline.setFrameSink(&sink);
        ASSERT_TRUE(pipeline.start(camera, formatOf(camera, w, h))) << pipeline.errorText().toStdString();
        EXPECT_TRUE(pipeline.isRunning());
        EXPECT_EQ(pipeline.width(), w);
        EXPECT_EQ(pipeline.height(), h);
        ASSERT_TRUE(sink.waitFrames(3));
        const QImage frame = sink.last();
        EXPECT_EQ(frame.size(), QSize(w, h));
        // The page is light and the desk around it dark: a decoded picture, not an empty buffer.
        EXPECT_GT(qGray(frame.pixel(w / 2, h * 8 / 10)), 128);
        EXPECT_LT(qGray(frame.pixel(w / 100, h / 2)), 128);
        pipeline.stop();
        EXPECT_FALSE(pipeline.isRunning());
        // Once stopped, the pipeline reports width 0.
        EXPECT_EQ(pipeline.width(), 0);
    }
}

TEST_F(PipelineTest, FramesKeepComingAfterTheConsumerWasBusy)
{
    ASSERT_TRUE(pipeline.start(camera, vga)) << pipeline.errorText().toStdString();
    ASSERT_TRUE(sink.waitFrames(2));
    // With refuse set, the sink takes no frames; offered must still rise by three while the
    // committed count stays put.
    sink.refuse = true;
    const int committedBefore = sink.frames();
    const int offeredBefore = sink.offered;
    EXPECT_TRUE(sink.waitOffered(offeredBefore, 3)); // the camera runs on while nothing is taken
    EXPECT_EQ(sink.frames(), committedBefore);
    sink.refuse = false;
    EXPECT_TRUE(sink.waitFrames(5));
}

TEST_F(PipelineTest, PausedCameraSendsNothingUntilResumed)
{
    ASSERT_TRUE(pipeline.start(camera, vga));
    ASSERT_TRUE(sink.waitFrames(2));
    ASSERT_TRUE(pipeline.pause());
    EXPECT_TRUE(pipeline.isPaused());
    const int before = sink.frames(); // nothing is on its way once pause() has returned
    // While another camera delivers a dozen frames, the paused one delivers none.
    TestSink otherSink;
    Pipeline other;
    other.setFrameSink(&otherSink);
    ASSERT_TRUE(other.start(camera, vga)) << other.errorText().toStdString();
    ASSERT_TRUE(otherSink.waitFrames(12));
    other.stop();
    EXPECT_EQ(sink.frames(), before);
    ASSERT_TRUE(pipeline.resume());
    EXPECT_FALSE(pipeline.isPaused());
    EXPECT_TRUE(sink.waitFrames(3));
}

TEST_F(PipelineTest, TwoSecondRecordingWithTheTestToneIsACompleteAvi)
{
    const QString path = file("two.avi");
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(pipeline.start(camera, vga, Recording { path, DeviceCatalogue::builtInTone() })) << pipeline.errorText().toStdString();
    EXPECT_TRUE(pipeline.isRecording());
    EXPECT_TRUE(pipeline.audioRecording());
    ASSERT_TRUE(sink.waitFrames(2)); // the preview runs beside the recording
    // Sixty frames at 30 a second make the two seconds the test is named for.
    ASSERT_TRUE(sink.waitFrames(60));
    const int previewed = sink.frames();
    pipeline.stop();
    expectValidRecording(path, true, previewed, timer.elapsed());
}

TEST_F(PipelineTest, RecordingStartsAndStopsWhilePreviewing)
{
    ASSERT_TRUE(pipeline.start(camera, vga));
    ASSERT_TRUE(sink.waitFrames(2));
    const QString path = file("while.avi");
    QElapsedTimer timer;
    timer.start();
    const int before = sink.frames();
    ASSERT_TRUE(pipeline.startRecording(Recording { path, DeviceCatalogue::builtInTone() })) << pipeline.errorText().toStdString();
    EXPECT_TRUE(pipeline.isRecording());
    ASSERT_TRUE(sink.waitFrames(30));
    // Only frames previewed since recording began count toward the file.
    const int previewed = sink.frames() - before;
    ASSERT_TRUE(pipeline.stopRecording());
    // The time is read right after stopRecording(), as the upper bound for the file's length.
    const qint64 recorded = timer.elapsed();
    EXPECT_FALSE(pipeline.isRecording());
    EXPECT_TRUE(pipeline.isRunning());
    EXPECT_TRUE(sink.waitFrames(3));
    expectValidRecording(path, true, previewed, recorded);
}

TEST_F(PipelineTest, StoppingWhileRecordingLeavesACompleteAvi)
{
    const QString path = file("stopped.avi");
    QElapsedTimer timer;
    timer.start();
    // An empty sound device records video only, here at 1280x720.
    ASSERT_TRUE(pipeline.start(camera, formatOf(camera, 1280, 720), Recording { path, {} }));
    ASSERT_TRUE(sink.waitFrames(21));
    const int previewed = sink.frames();
    ASSERT_TRUE(pipeline.pause()); // stopping a paused recording must still write the index
    pipeline.stop();
    expectValidRecording(path, false, previewed, timer.elapsed());
}

TEST_F(PipelineTest, SoundSourceThatFailsLeavesAVideoOnlyRecording)
{
    // Both sources must fail without stopping the recording: recording stays on, audio off, and
    // the file holds only video.
    const std::vector<AudioDevice> broken = {
        { QStringLiteral("Gone microphone"), QStringLiteral("pulsesrc"), QStringLiteral("no-such-source-here"), false, { {} }, {} },
        // A name from outside cannot pick an arbitrary element.
        { QStringLiteral("Not a microphone"), QStringLiteral("filesrc"), QStringLiteral("/etc/passwd"), false, { {} }, {} },
    };
    for (const AudioDevice& audio : broken) {
        SCOPED_TRACE(audio.name.toStdString());
        const QString path = file("videoonly.avi");
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(pipeline.start(camera, vga, Recording { path, audio })) << pipeline.errorText().toStdString();
        EXPECT_TRUE(pipeline.isRecording());
        EXPECT_FALSE(pipeline.audioRecording());
        const int before = sink.frames();
        EXPECT_TRUE(sink.waitFrames(15));
        const int previewed = sink.frames() - before;
        pipeline.stop();
        expectValidRecording(path, false, previewed, timer.elapsed());
    }
}

TEST_F(PipelineTest, RecordingThatCannotStartFailsAndThePreviewGoesOn)
{
    ASSERT_TRUE(pipeline.start(camera, vga));
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(pipeline.startRecording(Recording { file("no/such/folder/x.avi"), {} }));
    EXPECT_FALSE(pipeline.errorText().isEmpty());
    EXPECT_FALSE(pipeline.isRecording());
    EXPECT_TRUE(pipeline.isRunning());
    EXPECT_TRUE(sink.waitFrames(3));
}

TEST_F(PipelineTest, CameraThatCannotStartIsAnErrorNotAHang)
{
    struct Case {
        const char* what;
        VideoDevice device;
        VideoFormat format;
    };
    VideoDevice gone { QStringLiteral("Gone camera"), QStringLiteral("/dev/video-unplugged"), false, {} };
    const Case cases[] = {
        { "device node missing", gone, vga },
        { "uncompressed format", camera, { FourccYUYV, 640, 480, { { 1, 30 } } } },
        { "no size", camera, { FourccMJPG, 0, 0, {} } },
        { "no node", { QStringLiteral("Nameless"), QString(), false, {} }, vga },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(pipeline.start(c.device, c.format));
        EXPECT_FALSE(pipeline.errorText().isEmpty());
        EXPECT_FALSE(pipeline.isRunning());
        // Each failed start must return within eight seconds rather than waiting on a camera that
        // never delivers.
        EXPECT_LT(timer.elapsed(), 8000);
    }
    // A failed start leaves nothing behind: the next one runs.
    EXPECT_TRUE(pipeline.start(camera, vga)) << pipeline.errorText().toStdString();
}

TEST_F(PipelineTest, BrightnessOfTheBuiltInCameraChangesThePicture)
{
    CameraControls controls(camera);
    ASSERT_TRUE(controls.isOpen());
    ControlRange range;
    ASSERT_TRUE(controls.query(0, range));
    ASSERT_TRUE(pipeline.start(camera, vga));
    ASSERT_TRUE(sink.waitFrames(2));
    const double normal = meanLuma(sink.last());

    // The change goes through a separate CameraControls; the first wait lets frames made before
    // the change pass, then two fresh frames are measured.
    ASSERT_TRUE(controls.set(0, range.min));
    sink.waitFrames(5);
    ASSERT_TRUE(sink.waitFrames(2));
    const double dark = meanLuma(sink.last());

    ASSERT_TRUE(controls.set(0, range.max));
    sink.waitFrames(5);
    ASSERT_TRUE(sink.waitFrames(2));
    const double bright = meanLuma(sink.last());

    // The default is put back before the checks, so a failing EXPECT does not leave the shared
    // setting changed for later tests.
    ASSERT_TRUE(controls.set(0, range.defaultValue));
    EXPECT_LT(dark, normal - 20);
    EXPECT_GT(bright, normal + 20);
}

TEST_F(PipelineTest, FullDiskIsReportedAndStopDoesNotHang)
{
    ReportedError failure;
    pipeline.setErrorHandler(failure.handler());
    // Writes to /dev/full fail, so starting may fail at once or succeed and report the failed
    // write later through the handler.
    const bool started = pipeline.start(camera, vga, Recording { QStringLiteral("/dev/full"), {} });
    if (started) { // the first write failed after the picture arrived: the handler hears of it
        EXPECT_TRUE(failure.wait(5s));
    } else {
        EXPECT_FALSE(pipeline.errorText().isEmpty());
    }
    QElapsedTimer timer;
    timer.start();
    const bool finished = pipeline.stop();
    EXPECT_LT(timer.elapsed(), 2000); // no wait for an end that the broken file cannot take
    EXPECT_FALSE(pipeline.isRunning());
    if (started) {
        EXPECT_FALSE(finished); // a file that could not take its index is not called finished
        EXPECT_FALSE(pipeline.lastRecordingFinished());
    }
}

TEST_F(PipelineTest, CameraLostWhileRecordingStillLeavesACompleteAvi)
{
    ReportedError failure;
    pipeline.setErrorHandler(failure.handler());
    const QString path = file("lost.avi");
    ASSERT_TRUE(pipeline.start(camera, vga, Recording { path, DeviceCatalogue::builtInTone() })) << pipeline.errorText().toStdString();
    ASSERT_TRUE(sink.waitFrames(10));
    // Unplugging is global to the built-in camera and is undone after stop().
    BuiltInPlug::setUnplugged(true);
    EXPECT_TRUE(failure.wait(5s));
    // The earlier error does not cut the wait for the file's end short.
    EXPECT_TRUE(pipeline.stop());
    BuiltInPlug::setUnplugged(false);
    const AviInfo avi = AviReader::read(path);
    ASSERT_TRUE(avi.valid) << avi.error.toStdString();
    EXPECT_TRUE(avi.hasIndex);
    // At least eight of the ten frames already previewed reached the file.
    EXPECT_GE(avi.videoChunks, 8);
    EXPECT_GE(avi.indexEntries, avi.videoChunks + avi.audioChunks);
}

TEST_F(PipelineTest, UnpluggedCameraCannotStartAndARecordingLeavesNoFile)
{
    BuiltInPlug::setUnplugged(true);
    const QString path = file("never.avi");
    EXPECT_FALSE(pipeline.start(camera, vga, Recording { path, {} }));
    BuiltInPlug::setUnplugged(false);
    EXPECT_FALSE(pipeline.errorText().isEmpty());
    // A start that failed must not leave a file behind.
    EXPECT_FALSE(QFile::exists(path));
    // Once plugged in again, the same pipeline starts normally.
    EXPECT_TRUE(pipeline.start(camera, vga));
}
