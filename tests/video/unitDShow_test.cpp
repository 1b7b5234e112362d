/*
 * Tests TDSVideo against FakeCaptureLayer, whose State the tests fill with cameras, formats and
 * microphones and switch to fail starts or recordings. The tests then read the state back to see
 * what reached the layer: a log of lines such as "Start 0 640X480 -" or "Set 0 11", whether the
 * layer is running or paused, the record file, and the property values. Engine builds an engine
 * over that state with a default camera offering three MJPG sizes. The tests cover device and
 * format lists, starting, pausing and stopping, and the hand-over of frames and snapshots fed
 * through FeedFrame. They also cover picture properties bound to track bars and the config store,
 * and recovery from errors while switching and recording.
 */
#include "video/unitDShow.h"
#include "video/ChipFakes.h"
#include "video/FakeCaptureLayer.h"

#include "common/u_Config.h"
#include "platform/core/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TrackBar.h"
#include "support/Pump.h"
#include "support/Stalls.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <thread>

namespace {

// The exact long text the engine gives an MJPG 640 by 480 format with 24 bits.
const QString Long640 = "Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 640X480, 24 bits";

struct Engine {
    // The default camera lists 1280X720, 640X480 and 1920X1080 in that pin order, so Choose(1)
    // picks 640X480.
    explicit Engine(std::vector<FakeCaptureLayer::Device> AVideo = { { "Doc Cam", { Mjpg(1280, 720), Mjpg(640, 480), Mjpg(1920, 1080) } } },
        QStringList AAudio = {})
    {
        state.Video = std::move(AVideo);
        state.Audio = std::move(AAudio);
        // Tests read and change state after engine calls, to see and to steer what the fake layer
        // does.
        video = std::make_unique<TDSVideo>(std::make_unique<FakeCaptureLayer>(state));
    }
    // The handlers capture the test's locals, which are gone by the time the engine's destruction stops it.
    ~Engine()
    {
        // A test that already destroyed the engine has nothing to clear.
        if (!video)
            return;
        video->OnVideoOpen = nullptr;
        video->OnVideoClose = nullptr;
    }
    // Chooses the first camera and its first format.
    void Choose(int AFormat = 0)
    {
        video->SetCurrentVideoDevice(state.Video[0].Name);
        // VideoFormats is the long list in pin order; an index past its end gives an empty string
        // from QStringList::value.
        video->SetCurrentVideoFormat(video->VideoFormats().value(AFormat));
    }
    void Pump() { QCoreApplication::processEvents(); }
    FakeCaptureLayer::State state;
    std::unique_ptr<TDSVideo> video;
};

// Builds the expected long list from media types, in the order given.
QStringList Texts(const std::vector<TDSMediaType>& ATypes)
{
    QStringList out;
    for (const auto& t : ATypes)
        out << t.Description();
    return out;
}

}

// ---------------------------------------------------------------------------------------------
// Devices and formats

TEST(TDSVideoFormats, LongDescriptionIsReproducedExactly)
{
    EXPECT_EQ(Mjpg(640, 480).Description(), Long640);
    EXPECT_EQ(Mjpg(640, 480).ShortText(), "640X480");
    // The sign of the height does not show in the short text: a height of -600 still gives
    // 800X600.
    EXPECT_EQ((TDSMediaType { "MJPG", "VideoInfo", 800, -600, 24 }).ShortText(), "800X600");
}

TEST(TDSVideoFormats, ListsForATableOfCatalogues)
{
    const TDSMediaType yuy2 { "YUY2", "VideoInfo", 640, 480, 16 };
    const TDSMediaType mjpgInfo2 { "MJPG", "VideoInfo2", 800, 600, 24 };
    const TDSMediaType noBits { "MJPG", "VideoInfo", 320, 240, 0 };
    struct Case {
        const char* name;
        std::vector<TDSMediaType> types;
        QStringList shortList;
        QStringList longList;
    };
    // Each case gives a camera catalogue and the lists it must produce. Short texts are sorted
    // widest first and long texts keep pin order. Both keep only MJPG formats with a VideoInfo
    // block and a non-zero bit count, duplicates included.
    const Case cases[] = {
        { "sorted by width, long list in pin order",
            { Mjpg(1280, 720), Mjpg(640, 480), Mjpg(1920, 1080) },
            { "1920X1080", "1280X720", "640X480" },
            Texts({ Mjpg(1280, 720), Mjpg(640, 480), Mjpg(1920, 1080) }) },
        { "other subtypes, other format blocks and empty bit counts are left out",
            { yuy2, Mjpg(640, 480), mjpgInfo2, noBits, Mjpg(320, 240) },
            { "640X480", "320X240" },
            Texts({ Mjpg(640, 480), Mjpg(320, 240) }) },
        { "the same size twice gives two equal entries",
            { Mjpg(640, 480), Mjpg(1024, 768), Mjpg(640, 480) },
            { "1024X768", "640X480", "640X480" },
            Texts({ Mjpg(640, 480), Mjpg(1024, 768), Mjpg(640, 480) }) },
        { "a camera without MJPG lists nothing", { yuy2 }, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e({ { "Doc Cam", c.types } });
        int formatListEvents = 0;
        QStringList seenShort;
        // The list-change event must fire exactly once per device selection, and the sender must
        // already hold the new short list. No format is selected afterwards, so the index is -1.
        e.video->OnVideoFormatListChange = [&](TDSVideo* sender) {
            EXPECT_EQ(sender, e.video.get());
            ++formatListEvents;
            seenShort = sender->VideoShortFormats();
        };
        e.video->SetCurrentVideoDevice("Doc Cam");
        EXPECT_EQ(formatListEvents, 1);
        EXPECT_EQ(seenShort, c.shortList);
        EXPECT_EQ(e.video->VideoShortFormats(), c.shortList);
        EXPECT_EQ(e.video->VideoFormats(), c.longList);
        EXPECT_EQ(e.video->VideoFormatCount(), c.longList.size());
        EXPECT_EQ(e.video->VideoFormatIndex(), -1);
    }
}

TEST(TDSVideoFormats, LongAndShortTextsMapBothWays)
{
    Engine e({ { "Doc Cam", { Mjpg(1280, 720), Mjpg(640, 480), Mjpg(800, 600), Mjpg(1920, 1080) } } });
    e.video->SetCurrentVideoDevice("Doc Cam");
    EXPECT_EQ(e.video->GetLFbySF("640X480"), Long640);
    EXPECT_EQ(e.video->GetLFbySF("641X480"), "");
    EXPECT_EQ(e.video->GetLFbySF("640x480"), ""); // exact, letter case counts
    // The short list runs 1920X1080, 1280X720, 800X600, 640X480, so the 800 by 600 format sits at
    // index 2.
    EXPECT_EQ(e.video->GetSFIndex(Mjpg(800, 600).Description()), e.video->VideoShortFormats().indexOf("800X600"));
    EXPECT_EQ(e.video->GetSFIndex(Mjpg(800, 600).Description()), 2);
    EXPECT_EQ(e.video->GetSFIndex(Mjpg(1024, 768).Description()), -1);
    // GetFormatStringBy needs width and height to match exactly; 801 by 600 finds nothing.
    EXPECT_EQ(e.video->GetFormatStringBy(800, 600), Mjpg(800, 600).Description());
    EXPECT_EQ(e.video->GetFormatStringBy(801, 600), "");
}

TEST(TDSVideoFormats, DeviceListEventFiresOnAssignmentAndAfterRebuild)
{
    Engine e({ { "Cam A", {} }, { "Cam B", {} } }, { "Mic", "Tone" });
    QStringList seen;
    // Setting the handler fires it at once with the current list.
    e.video->SetOnVideoDeviceListChange([&](TDSVideo* s) { seen << s->VideoDevices().join(","); });
    EXPECT_EQ(seen, QStringList { "Cam A,Cam B" });
    // A second camera with a repeated name is listed as given, duplicate kept, once
    // MakeVideoDeviceList rebuilds the list.
    e.state.Video.push_back({ "Cam A", {} });
    e.video->MakeVideoDeviceList();
    EXPECT_EQ(seen, (QStringList { "Cam A,Cam B", "Cam A,Cam B,Cam A" }));
    int audio = 0;
    // The audio handler likewise fires once on assignment.
    e.video->SetOnAudioDeviceListChange([&](TDSVideo*) { ++audio; });
    EXPECT_EQ(audio, 1);
    EXPECT_EQ(e.video->AudioDeviceCount(), 2);
}

TEST(TDSVideoFormats, ChoosingEntriesByNameAndIndex)
{
    Engine e({ { "Doc Cam", { Mjpg(640, 480), Mjpg(800, 600) } }, { "Other", { Mjpg(320, 240) } } });
    QStringList events;
    e.video->OnVideoDeviceSelected = [&](TDSVideo* s) { events << "device " + s->CurrentVideoDevice(); };
    e.video->OnVideoFormatSelected = [&](TDSVideo* s) { events << "format " + QString::number(s->VideoFormatIndex()); };
    e.video->OnVideoFormatListChange = [&](TDSVideo*) { events << "formats"; };

    // A name differing only in letter case selects the listed entry.
    e.video->SetCurrentVideoDevice("DOC CAM");
    EXPECT_EQ(e.video->VideoDeviceIndex(), 0);
    EXPECT_EQ(e.video->CurrentVideoDevice(), "Doc Cam");
    // Selecting a device rebuilds its format list first, then reports the device.
    EXPECT_EQ(events, (QStringList { "formats", "device Doc Cam" }));

    events.clear();
    e.video->SetCurrentVideoDevice("Doc Cam"); // already current
    EXPECT_TRUE(events.isEmpty());
    // An unknown name and indices past either end change nothing and fire no event.
    e.video->SetCurrentVideoDevice("Missing");
    e.video->SetVideoDeviceIndex(2);
    e.video->SetVideoDeviceIndex(-1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(e.video->CurrentVideoDevice(), "Doc Cam");

    // Format texts also match regardless of letter case. Unlike devices, selecting the current
    // format again fires the event again.
    e.video->SetCurrentVideoFormat(Mjpg(800, 600).Description().toLower());
    e.video->SetCurrentVideoFormat(Mjpg(800, 600).Description());
    EXPECT_EQ(events, (QStringList { "format 1", "format 1" }));
    events.clear();
    // A format that is not listed is ignored, and the index stays at 1.
    e.video->SetCurrentVideoFormat("Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1X1, 24 bits");
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(e.video->VideoFormatIndex(), 1);

    // Without automatic update a device change leaves the format lists alone.
    e.video->SetAutoUpdateFormat(false);
    e.video->SetCurrentVideoDevice("Other");
    // Only the device event fires, and the first camera's two formats stay listed.
    EXPECT_EQ(events, QStringList { "device Other" });
    EXPECT_EQ(e.video->VideoFormatCount(), 2);
}

TEST(TDSVideoFormats, DeviceChangeStopsTheRunningCamera)
{
    Engine e;
    e.Choose();
    ASSERT_TRUE(e.video->Play());
    int closes = 0;
    e.video->OnVideoClose = [&](TDSVideo*) { ++closes; };
    // Rebuilding the format list stops the camera and fires one close event, even for the device
    // already current.
    e.video->MakeVideoFormatList(e.video->CurrentVideoDevice());
    EXPECT_FALSE(e.video->IsPlaying());
    EXPECT_FALSE(e.state.Running);
    EXPECT_EQ(closes, 1);
}

TEST(TDSVideoFormats, AudioChoice)
{
    Engine e({ { "Doc Cam", {} } }, { "Mic", "Tone" });
    QStringList events;
    e.video->OnAudioDeviceSelected = [&](TDSVideo* s) { events << "device " + s->CurrentAudioDevice(); };
    e.video->OnAudioFormatSelected = [&](TDSVideo* s) { events << "format " + s->CurrentAudioFormat(); };
    // The name matches "Tone" regardless of letter case, selecting audio index 1.
    e.video->SetCurrentAudioDevice("tone");
    e.video->SetAudioFormatIndex(0);
    e.video->SetCurrentAudioFormat("44100 Hz, 16 bits, stereo");
    EXPECT_EQ(events, (QStringList { "device Tone", "format 44100 Hz, 16 bits, stereo" }));
    EXPECT_EQ(e.video->AudioDeviceIndex(), 1);
    // None of these audio calls chooses an input line.
    EXPECT_EQ(e.video->InputLineIndex, -1);
}

// ---------------------------------------------------------------------------------------------
// The running camera

TEST(TDSVideoGraph, PlayPauseResumeStop)
{
    Engine e;
    e.Choose(1);
    QStringList events;
    e.video->OnVideoOpen = [&](TDSVideo*) { events << "open"; };
    e.video->OnVideoClose = [&](TDSVideo*) { events << "close"; };

    e.video->Pause(); // stopped: nothing
    EXPECT_FALSE(e.video->IsPause());
    ASSERT_TRUE(e.video->Play());
    EXPECT_EQ(e.video->VideoWidth(), 640);
    EXPECT_EQ(e.video->VideoHeight(), 480);
    EXPECT_TRUE(e.video->FirstFrameFlag);
    EXPECT_FALSE(e.video->Play()); // already running: nothing
    e.video->Pause();
    EXPECT_TRUE(e.video->IsPause());
    EXPECT_TRUE(e.video->IsPlaying());
    // Play while paused resumes and returns true. It fires the open event again, while the pause
    // itself fired none.
    EXPECT_TRUE(e.video->Play());
    EXPECT_FALSE(e.video->IsPause());
    e.video->Stop();
    // The second Stop adds nothing to the layer's log, yet it still fires the close event.
    e.video->Stop();
    EXPECT_EQ(events, (QStringList { "open", "open", "close", "close" }));
    // Each start line names the device index and the short format, then "-" when not recording or
    // "rec" when recording.
    EXPECT_EQ(e.state.Log, (QStringList { "Start 0 640X480 -", "Pause", "Resume", "Stop" }));
}

TEST(TDSVideoGraph, StartEndsEarlyWithoutDeviceOrFormat)
{
    Engine e;
    EXPECT_FALSE(e.video->Play()); // no device chosen
    e.video->SetCurrentVideoDevice("Doc Cam");
    EXPECT_FALSE(e.video->Play()); // no format chosen
    EXPECT_FALSE(e.video->IsPlaying());
    // Neither early return reaches the fake layer.
    EXPECT_TRUE(e.state.Log.isEmpty());
    e.Choose();
    EXPECT_TRUE(e.video->Play());
}

TEST(TDSVideoGraph, FailedStartRaisesAndLeavesTheEngineStopped)
{
    Engine e;
    e.Choose();
    e.state.FailStart = true;
    // A failed start throws rather than returning false.
    EXPECT_THROW(e.video->Play(), std::exception);
    EXPECT_FALSE(e.video->IsPlaying());
    e.state.FailStart = false;
    EXPECT_TRUE(e.video->Play());
}

TEST(TDSVideoGraph, RecordingThatCannotStartIsAFailure)
{
    Engine e;
    e.Choose();
    ASSERT_TRUE(e.video->Play());
    e.video->SetRecordFile("/nonexistent/folder/clip.avi");
    // When the recording start fails and nothing can start, even the running preview is lost.
    e.state.FailStart = true;
    EXPECT_THROW(e.video->RecordPlay(true), std::exception);
    EXPECT_FALSE(e.video->IsRecording());
    EXPECT_FALSE(e.video->IsPlaying());
    // An empty record file name makes RecordPlay throw even though the layer would start.
    e.video->SetRecordFile("");
    e.state.FailStart = false;
    EXPECT_THROW(e.video->RecordPlay(true), std::exception);
    EXPECT_FALSE(e.video->IsRecording());
}

TEST(TDSVideoGraph, ChangeVideoFormatKeepsTheState)
{
    struct Case {
        const char* name;
        bool play, pause;
        bool autoRestart;
        bool playing, paused;
    };
    // Each case says whether to play and pause first and whether to restart, then the playing and
    // paused states expected after switching to 1920X1080.
    const Case cases[] = {
        { "stopped stays stopped", false, false, true, false, false },
        { "previewing restarts", true, false, true, true, false },
        { "paused ends paused", true, true, true, true, true },
        { "without restart ends stopped", true, false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.Choose(1);
        int opens = 0;
        e.video->OnVideoOpen = [&](TDSVideo*) { ++opens; };
        if (c.play) {
            ASSERT_TRUE(e.video->Play());
        }
        if (c.pause)
            e.video->Pause();
        // The switch itself must fire no open event, whatever the starting state.
        opens = 0;
        e.video->ChangeVideoFormat(e.video->GetLFbySF("1920X1080"), c.autoRestart);
        EXPECT_EQ(e.video->CurrentVideoFormat(), e.video->GetLFbySF("1920X1080"));
        EXPECT_EQ(e.video->IsPlaying(), c.playing);
        EXPECT_EQ(e.video->IsPause(), c.paused);
        // In the paused case the fake layer must be paused too, not only the engine's flag.
        EXPECT_EQ(e.state.Paused, c.paused);
        EXPECT_EQ(opens, 0);
        if (c.playing) {
            EXPECT_EQ(e.video->VideoWidth(), 1920);
        }
    }
}

TEST(TDSVideoGraph, FormatChangeWhileRecordingContinuesIntoANewFile)
{
    QTemporaryDir dir;
    Engine e;
    e.Choose();
    const QString file = dir.filePath("lesson.avi");
    e.video->SetRecordFile(file);
    ASSERT_TRUE(e.video->RecordPlay(true));
    EXPECT_TRUE(e.video->IsRecording());
    {
        QFile f(file); // what the camera wrote so far
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    e.video->ChangeVideoFormat(e.video->GetLFbySF("640X480"), true);
    EXPECT_TRUE(e.video->IsRecording());
    // Recording continues into lesson_2.avi in the same folder, and the layer restarts recording
    // there.
    EXPECT_EQ(e.video->RecordFile(), dir.filePath("lesson_2.avi"));
    EXPECT_EQ(e.state.RecordFile, dir.filePath("lesson_2.avi"));
    EXPECT_EQ(e.state.Log.last(), "Start 0 640X480 rec");

    // Ending a recording the way the video window does: the restart does not record.
    e.video->SetIsRecording(false);
    e.video->ChangeVideoFormat(e.video->CurrentVideoFormat(), true);
    EXPECT_FALSE(e.video->IsRecording());
    EXPECT_TRUE(e.video->IsPlaying());
    EXPECT_EQ(e.state.RecordFile, "");
}

TEST(TDSVideoGraph, RecordingCarriesTheChosenSoundAndRecordStopRestarts)
{
    // The one microphone at index 0 is chosen, and the test checks that index reaches the layer
    // when recording starts.
    Engine e({ { "Doc Cam", { Mjpg(640, 480) } } }, { "Mic" });
    e.Choose();
    e.video->SetAudioDeviceIndex(0);
    e.video->SetRecordFile("/tmp/x.avi");
    int opens = 0;
    e.video->OnVideoOpen = [&](TDSVideo*) { ++opens; };
    ASSERT_TRUE(e.video->RecordPlay(true));
    EXPECT_EQ(e.state.AudioDevice, 0);
    // RecordStop(true) ends the recording but keeps the preview, while RecordStop(false) stops the
    // camera as well. Neither fires an open event.
    e.video->RecordStop(true);
    EXPECT_TRUE(e.video->IsPlaying());
    EXPECT_FALSE(e.video->IsRecording());
    e.video->RecordStop(false);
    EXPECT_FALSE(e.video->IsPlaying());
    EXPECT_EQ(opens, 0);
}

TEST(TDSVideoGraph, DestroyingStopsTheCamera)
{
    // The state outlives the engine, so the test can inspect what destruction did to the layer.
    FakeCaptureLayer::State state;
    state.Video = { { "Doc Cam", { Mjpg(640, 480) } } };
    {
        TDSVideo video(std::make_unique<FakeCaptureLayer>(state));
        video.SetCurrentVideoDevice("Doc Cam");
        video.SetCurrentVideoFormat(Long640);
        video.SetRecordFile("/tmp/y.avi");
        ASSERT_TRUE(video.RecordPlay(true));
    }
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(state.Log.last(), "Stop");
    // The layer is left with no sink after the stop.
    EXPECT_EQ(state.Sink, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Frame and snapshot hand-over

TEST(TDSVideoHandOver, ConsumerThatNeverFlushesGetsOneFrame)
{
    Engine e;
    int frames = 0, snaps = 0;
    e.video->SetOnFrame([&](TDSVideo*, const QImage&) { ++frames; });
    // FeedFrame returns true when the engine took the sample and false when it dropped it. With
    // the first frame never given back, every later one is dropped.
    EXPECT_TRUE(FeedFrame(e.state, qRgb(1, 2, 3)));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(FeedFrame(e.state, qRgb(4, 5, 6)));
    e.Pump();
    EXPECT_EQ(frames, 1);
    // Nor a snapshot: it waits for the frame to be given back.
    e.video->QuerySnapShot([&](TDSVideo*, const QImage&) { ++snaps; });
    // While a frame is held, even samples that could carry the pending snapshot are dropped, and
    // the request stays pending.
    EXPECT_FALSE(FeedFrame(e.state, qRgb(7, 8, 9)));
    EXPECT_FALSE(FeedFrame(e.state, qRgb(7, 8, 9)));
    e.Pump();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(snaps, 0);
    EXPECT_TRUE(e.video->SnapShotQueried());
}

TEST(TDSVideoHandOver, SnapshotRequestedWhileAFrameIsHeldComesFromALaterFrame)
{
    Engine e;
    QList<QRgb> frames, snaps;
    e.video->SetOnFrame([&](TDSVideo*, const QImage& v) { frames << v.pixel(0, 0); });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 1, 1)));
    e.Pump();
    e.video->QuerySnapShot([&](TDSVideo*, const QImage& v) { snaps << v.pixel(3, 2); });
    EXPECT_FALSE(FeedFrame(e.state, qRgb(2, 2, 2))); // no frame and no snapshot while held
    EXPECT_FALSE(FeedFrame(e.state, qRgb(3, 3, 3)));
    e.Pump();
    EXPECT_EQ(frames, QList<QRgb> { qRgb(1, 1, 1) });
    EXPECT_TRUE(snaps.isEmpty());
    // WaitSnapShotFlush is false before any snapshot was delivered, and true once one waits to be
    // given back.
    EXPECT_FALSE(e.video->WaitSnapShotFlush());
    // The first sample after the frame is given back is the snapshot, and is delivered as a frame.
    e.video->FlushFrame();
    ASSERT_TRUE(FeedFrame(e.state, qRgb(4, 4, 4)));
    e.Pump();
    EXPECT_EQ(frames, (QList<QRgb> { qRgb(1, 1, 1), qRgb(4, 4, 4) }));
    EXPECT_EQ(snaps, QList<QRgb> { qRgb(4, 4, 4) });
    EXPECT_TRUE(e.video->WaitSnapShotFlush());
}

TEST(TDSVideoHandOver, SnapshotIsNotHeldBackByPicturesKeptOfBothSlots)
{
    Engine e;
    QList<QImage> kept;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) {
        // HoldFrame returns a picture that keeps its slot in use after FlushFrame, so two kept
        // pictures occupy both slots.
        kept << s->HoldFrame();
        s->FlushFrame();
    });
    for (const int i : { 1, 2 }) {
        ASSERT_TRUE(FeedFrame(e.state, qRgb(i, 0, 0)));
        e.Pump();
    }
    // No slot is free for a frame, yet the hand-over is: the still does not wait for the pictures.
    EXPECT_FALSE(FeedFrame(e.state, qRgb(3, 0, 0)));
    QList<QRgb> snaps;
    e.video->QuerySnapShot([&](TDSVideo*, const QImage& v) { snaps << v.pixel(0, 0); });
    // The snapshot is still taken from the next sample, even though no frame slot is free.
    ASSERT_TRUE(FeedFrame(e.state, qRgb(4, 0, 0)));
    e.Pump();
    EXPECT_EQ(snaps, QList<QRgb> { qRgb(4, 0, 0) });
    EXPECT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].pixel(0, 0), qRgb(1, 0, 0));
    EXPECT_EQ(kept[1].pixel(0, 0), qRgb(2, 0, 0));
}

TEST(TDSVideoHandOver, SnapshotFromAFreeFrameSlotIsAlsoDeliveredAsFrame)
{
    Engine e;
    QStringList order;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage& v) {
        order << QString("frame %1").arg(qRed(v.pixel(0, 0)));
        s->FlushFrame();
    });
    e.video->QuerySnapShot([&](TDSVideo*, const QImage& v) { order << QString("snap %1").arg(qRed(v.pixel(0, 0))); });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(9, 0, 0)));
    e.Pump();
    ASSERT_TRUE(FeedFrame(e.state, qRgb(10, 0, 0)));
    e.Pump();
    // The snapshot comes from the same sample as the frame, and its callback runs after the
    // frame's.
    EXPECT_EQ(order, (QStringList { "frame 9", "snap 9", "frame 10" }));
}

TEST(TDSVideoHandOver, SecondSnapshotWaitsForTheFirstToBeReleased)
{
    Engine e;
    QList<int> snaps;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) { s->FlushFrame(); });
    e.video->QuerySnapShot([&](TDSVideo*, const QImage& v) { snaps << qRed(v.pixel(0, 0)); });
    FeedFrame(e.state, qRgb(1, 0, 0));
    e.Pump();
    // A second request made before the first snapshot is given back is served only after
    // FlushSnapShot, so sample 2 yields no snapshot and sample 3 does.
    e.video->QuerySnapShot([&](TDSVideo*, const QImage& v) { snaps << qRed(v.pixel(0, 0)); });
    FeedFrame(e.state, qRgb(2, 0, 0));
    e.Pump();
    EXPECT_EQ(snaps, QList<int> { 1 });
    e.video->FlushSnapShot();
    FeedFrame(e.state, qRgb(3, 0, 0));
    e.Pump();
    EXPECT_EQ(snaps, (QList<int> { 1, 3 }));
}

TEST(TDSVideoHandOver, FrameWithoutConsumerDoesNotFreezeTheHandOver)
{
    Engine e;
    // No consumer is set yet. The frame is released rather than left held, which is why the next
    // feed is accepted.
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 0, 0)));
    e.Pump();
    int frames = 0;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) {
        ++frames;
        s->FlushFrame();
    });
    EXPECT_TRUE(FeedFrame(e.state, qRgb(2, 0, 0)));
    e.Pump();
    EXPECT_EQ(frames, 1);
    // A snapshot handled without a callback frees its slot as well.
    e.video->QuerySnapShot({});
    EXPECT_TRUE(FeedFrame(e.state, qRgb(3, 0, 0)));
    e.Pump();
    // After a snapshot with no callback, nothing waits to be given back.
    EXPECT_FALSE(e.video->WaitSnapShotFlush());
}

TEST(TDSVideoHandOver, FailingConsumerIsReportedAndReleasesTheFrame)
{
    // MessageBoxDouble collects the message boxes shown during the test instead of showing them.
    ui::MessageBoxDouble boxes;
    Engine e;
    int calls = 0;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) {
        // The first call throws before FlushFrame. The engine must show the error text and release
        // the frame itself, as the second feed is accepted.
        if (++calls == 1)
            throw core::Error("The picture could not be shown.");
        s->FlushFrame();
    });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 0, 0)));
    e.Pump();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "The picture could not be shown.");
    EXPECT_TRUE(FeedFrame(e.state, qRgb(2, 0, 0)));
    e.Pump();
    EXPECT_EQ(calls, 2);
}

TEST(TDSVideoHandOver, MessagesQueuedWhenTheEngineGoesAreDropped)
{
    Engine e;
    int frames = 0;
    e.video->SetOnFrame([&](TDSVideo*, const QImage&) { ++frames; });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 0, 0)));
    // The engine goes while the frame's message is still queued, and pumping afterwards must not
    // call the handler.
    e.video.reset();
    e.Pump();
    EXPECT_EQ(frames, 0);
}

TEST(TDSVideoHandOver, InvertTurnsFrameAndSnapshotNegative)
{
    Engine e;
    QRgb frame = 0, snap = 0;
    e.video->SetVideoInvert(true);
    e.video->SetOnFrame([&](TDSVideo*, const QImage& v) { frame = v.pixel(1, 1); });
    e.video->QuerySnapShot([&](TDSVideo*, const QImage& v) { snap = v.pixel(1, 1); });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(10, 200, 255)));
    e.Pump();
    // Each channel becomes 255 minus itself, so 10, 200, 255 turn into 245, 55, 0.
    EXPECT_EQ(frame, qRgb(245, 55, 0));
    EXPECT_EQ(snap, qRgb(245, 55, 0));
}

TEST(TDSVideoHandOver, SlotsAreReusedWhileTheSizeStays)
{
    Engine e;
    QList<const uchar*> frames, snaps;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage& v) {
        // Each frame's pixel address is recorded so that memory reuse can be compared.
        frames << v.constBits();
        s->FlushFrame();
    });
    auto snapshot = [&](TDSVideo* s, const QImage& v) {
        snaps << v.constBits();
        s->FlushSnapShot();
    };
    for (int i = 0; i < 3; ++i) {
        e.video->QuerySnapShot(snapshot);
        ASSERT_TRUE(FeedFrame(e.state, qRgb(i, 0, 0), 64, 48));
        e.Pump();
    }
    ASSERT_EQ(frames.size(), 3);
    ASSERT_EQ(snaps.size(), 3);
    // At an unchanged 64 by 48 size, the third frame and the third snapshot land in the same
    // memory as the first ones.
    EXPECT_EQ(frames[0], frames[2]);
    EXPECT_EQ(snaps[0], snaps[2]);
    // A 32 by 24 sample must still be taken and delivered at its new size.
    ASSERT_TRUE(FeedFrame(e.state, qRgb(0, 0, 0), 32, 24));
    e.Pump();
    EXPECT_EQ(frames.size(), 4); // a new size gets its slot anew
}

TEST(TDSVideoHandOver, HeldFrameIsNeverWrittenAndTwoHeldFramesStopTheCamera)
{
    Engine e;
    QList<QImage> held;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) {
        held << s->HoldFrame();
        s->FlushFrame();
    });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 0, 0)));
    e.Pump();
    ASSERT_TRUE(FeedFrame(e.state, qRgb(2, 0, 0)));
    e.Pump();
    ASSERT_EQ(held.size(), 2);
    // Both slots are held: the camera's frames are dropped, not written over what is shown.
    EXPECT_FALSE(FeedFrame(e.state, qRgb(3, 0, 0)));
    EXPECT_EQ(held[0].pixel(7, 3), qRgb(1, 0, 0));
    EXPECT_EQ(held[1].pixel(7, 3), qRgb(2, 0, 0));
    // A copy holds as well as the picture it was made from.
    const QImage copy = held[0];
    held.removeFirst();
    // The copy still holds the first slot, so both slots remain in use.
    EXPECT_FALSE(FeedFrame(e.state, qRgb(3, 0, 0)));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(1, 0, 0));
    held.clear();
    // Clearing held frees the second slot, so sample 4 is taken and goes there.
    ASSERT_TRUE(FeedFrame(e.state, qRgb(4, 0, 0)));
    e.Pump();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(copy.pixel(0, 0), qRgb(1, 0, 0)); // the frame went to the slot nothing held
    EXPECT_EQ(held[0].pixel(0, 0), qRgb(4, 0, 0));
}

TEST(TDSVideoHandOver, FrameGivenBackTwiceOrBeforeItArrivesFreesNothingElse)
{
    Engine e;
    QList<QRgb> frames;
    QImage shown;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage& v) {
        frames << v.pixel(0, 0);
        shown = s->HoldFrame();
        s->FlushFrame();
        // The second FlushFrame must free nothing beyond the frame already given back.
        s->FlushFrame();
    });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 0, 0)));
    e.Pump();
    // Given back before its message came: not delivered, and the slot shown stays untouched.
    ASSERT_TRUE(FeedFrame(e.state, qRgb(2, 0, 0)));
    // Repeating the release frees nothing else.
    e.video->FlushFrame();
    e.video->FlushFrame();
    EXPECT_TRUE(e.video->HoldFrame().isNull()); // nothing is handed over now
    // Sample 3 must not be written into the slot the handler keeps in shown.
    ASSERT_TRUE(FeedFrame(e.state, qRgb(3, 0, 0)));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(1, 0, 0));
    e.Pump();
    for (int i = 4; i < 7; ++i) {
        ASSERT_TRUE(FeedFrame(e.state, qRgb(i, 0, 0)));
        e.Pump();
    }
    // Sample 2 never reaches the handler, while every later sample does.
    EXPECT_EQ(frames, (QList<QRgb> { qRgb(1, 0, 0), qRgb(3, 0, 0), qRgb(4, 0, 0), qRgb(5, 0, 0), qRgb(6, 0, 0) }));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(6, 0, 0));
}

TEST(TDSVideoHandOver, HeldFrameOutlivesStopRestartAtAnotherSizeAndTheEngine)
{
    Engine e;
    e.Choose(1);
    ASSERT_TRUE(e.video->Play());
    QImage shown;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) {
        shown = s->HoldFrame();
        s->FlushFrame();
    });
    ASSERT_TRUE(FeedFrame(e.state, qRgb(9, 9, 9), 64, 48));
    e.Pump();
    // Stopping and restarting at another size must leave the 64 by 48 picture kept from before
    // intact.
    e.video->Stop();
    ASSERT_TRUE(e.video->Play());
    ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 2, 3), 32, 24));
    const QImage first = shown;
    e.Pump();
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_EQ(first.pixel(63, 47), qRgb(9, 9, 9));
    EXPECT_EQ(shown.size(), QSize(32, 24));
    e.video.reset();
    EXPECT_EQ(shown.pixel(31, 23), qRgb(1, 2, 3)); // still the engine's memory, kept by the hold
}

TEST(TDSVideoHandOver, InvertBitmapByPixelFormat)
{
    QImage rgb32(3, 2, QImage::Format_RGB32);
    rgb32.fill(qRgb(10, 200, 255));
    // For 32-bit RGB the colour channels are inverted and alpha stays at 255.
    TDSVideo::InvertBitmap(rgb32);
    EXPECT_EQ(rgb32.pixel(2, 1), qRgb(245, 55, 0));
    EXPECT_EQ(qAlpha(rgb32.pixel(2, 1)), 255);

    QImage rgb24(3, 2, QImage::Format_RGB888);
    rgb24.fill(QColor(10, 200, 255));
    TDSVideo::InvertBitmap(rgb24);
    EXPECT_EQ(rgb24.pixel(0, 0), qRgb(245, 55, 0));

    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(10);
    TDSVideo::InvertBitmap(grey);
    // A greyscale image is left unchanged: a value of 10 stays 10.
    EXPECT_EQ(qGray(grey.pixel(0, 0)), 10);
}

TEST(TDSVideoHandOver, FramesFromAnotherThreadArriveInOrder)
{
    Engine e;
    QList<int> frames;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage& v) {
        frames << qRed(v.pixel(0, 0));
        s->FlushFrame();
    });
    std::atomic<bool> done = false;
    // The producer offers 200 frames from its own thread while the test thread pumps. Some may be
    // dropped, but those delivered must be strictly increasing in red, with no repeats.
    std::thread producer([&] {
        for (int i = 0; i < 200; ++i) {
            FeedFrame(e.state, qRgb(i, 0, 0), 64, 48);
            std::this_thread::yield();
        }
        done = true;
    });
    while (!done)
        e.Pump();
    producer.join();
    e.Pump();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end());
}

TEST(TDSVideoHandOver, FrameTheWindowKeepsIsNeverWrittenWhileTheCameraRunsAlongside)
{
    Engine e;
    // The live window's own pattern: hold the handed frame, keep it in place of the one shown,
    // give the hand-over back.
    QImage kept;
    QRgb keptColour = 0;
    int frames = 0;
    int changed = 0;
    e.video->SetOnFrame([&](TDSVideo* s, const QImage&) {
        const QImage held = s->HoldFrame();
        // A kept picture whose two sampled pixels no longer match the colour it had when kept was
        // written over, and changed counts such cases.
        if (!kept.isNull() && (kept.pixel(0, 0) != keptColour || kept.pixel(7, 3) != keptColour))
            ++changed;
        kept = held;
        keptColour = held.isNull() ? 0 : held.pixel(0, 0);
        ++frames;
        s->FlushFrame();
    });
    // Every frame a colour of its own, offered as fast as the engine takes them.
    std::atomic<bool> stop = false;
    std::thread producer([&] {
        // Each frame's colour carries the low 24 bits of a counter, so consecutive frames differ.
        for (uint32_t i = 1; !stop.load(std::memory_order_relaxed); ++i)
            FeedFrame(e.state, qRgb(int(i & 0xFF), int((i >> 8) & 0xFF), int((i >> 16) & 0xFF)));
    });
    {
        // The window's thread is held up between any two of its steps now and then, as on a busy machine.
        Stalls stalls;
        // Runs until 30,000 frames were handled or the first overwrite is seen.
        while (frames < 30000 && changed == 0)
            e.Pump();
    }
    stop = true;
    producer.join();
    e.Pump();
    EXPECT_EQ(changed, 0) << "after " << frames << " frames";
    // Every hand-over's hold was given back: with the window keeping one frame, the camera always
    // has a slot to write.
    for (int i = 0; i < 4; ++i) {
        // All four feeds must be taken and shown, one after another.
        ASSERT_TRUE(FeedFrame(e.state, qRgb(1, 2, 3 + i))) << i;
        e.Pump();
        EXPECT_EQ(kept.pixel(0, 0), qRgb(1, 2, 3 + i));
    }
}

// ---------------------------------------------------------------------------------------------
// Picture properties and focus

namespace {
struct Playing : Engine {
    Playing()
    {
        // Property i gets a range of -64+i to 64+i with step 1, a fourth field of i+1, and a
        // current value of 100+i. The fourth field reaches the camera through a bound bar.
        for (int i = 0; i < VideoPropertyCount; ++i) {
            state.Ranges[size_t(i)] = TVideoProperty { -64 + i, 64 + i, 1, i + 1, 3 };
            state.Values[size_t(i)] = 100 + i;
        }
        // White balance alone starts in automatic mode.
        state.Auto[VideoProcAmp_WhiteBalance] = true;
        // Chooses the camera and its first format without starting it.
        Choose();
    }
};
}

TEST(TDSVideoProperties, GettersAndSettersActOnlyWhilePlaying)
{
    Playing e;
    // While stopped, getters return 0 and setters do not reach the layer.
    EXPECT_EQ(e.video->Brightness(), 0);
    e.video->SetBrightness(7);
    EXPECT_EQ(e.state.Values[0], 100);
    ASSERT_TRUE(e.video->Play());
    // Hue is property 2, so it reads 100 + 2.
    EXPECT_EQ(e.video->Hue(), 102);
    e.video->SetGain(-3);
    EXPECT_EQ(e.video->Gain(), -3);
    e.video->SetWhiteBalance(4000);
    EXPECT_EQ(e.state.Values[VideoProcAmp_WhiteBalance], 4000);
    e.video->Pause();
    EXPECT_EQ(e.video->Gain(), -3); // paused counts as playing
}

TEST(TDSVideoProperties, SettingAValueLeavesTheCamerasAutomaticModeAsItIs)
{
    Playing e;
    ASSERT_TRUE(e.video->Play());
    for (const bool automatic : { true, false }) {
        SCOPED_TRACE(automatic);
        // All properties are put in one mode; then every property gets a value and the saved
        // values are restored.
        e.state.Auto.fill(automatic);
        e.state.Log.clear();
        for (int i = 0; i < VideoPropertyCount; ++i)
            e.video->SetProperty(i, 10 + i);
        e.video->PopProperty(); // as a cancelled settings window does
        for (int i = 0; i < VideoPropertyCount; ++i)
            EXPECT_EQ(e.state.Auto[size_t(i)], automatic) << i;
        // Only values were set: nothing switched a mode.
        for (const QString& line : e.state.Log)
            EXPECT_TRUE(line.startsWith("Set ")) << line.toStdString();
    }
}

TEST(TDSVideoProperties, BoundBarRoundsHalvesToEvenAndRunsItsOwnHandlerAfter)
{
    Playing e;
    ui::HudTrackBar bar;
    QStringList order;
    bar.OnChange = [&](ui::Object*) { order << QString("own %1").arg(e.state.Values[0]); };
    // Binding sets the bar's tag to the property index. Before any start, the bar's range is 0 to
    // 0.
    e.video->SyncPropertyControl(VideoProcAmp_Brightness, &bar, true);
    EXPECT_EQ(bar.tag(), 0);
    EXPECT_EQ(bar.max(), 0.f); // range 0..0 before the first start
    ASSERT_TRUE(e.video->Play());
    EXPECT_EQ(bar.min(), -64.f);
    EXPECT_EQ(bar.max(), 64.f);
    // Starting gives the bar the camera's range and writes the fourth field, 1 for brightness, to
    // the camera through the bar.
    EXPECT_EQ(e.state.Values[0], 1); // the default reached the camera through the bar
    order.clear();
    // Values are rounded half to even before reaching the camera: 12.5 gives 12, 13.5 gives 14,
    // -2.5 gives -2 and 12.4 gives 12. The bar's own handler already sees the new camera value, so
    // it runs after the camera was set.
    for (float v : { 12.5f, 13.5f, -2.5f, 12.4f }) {
        bar.setValue(v);
        order << QString::number(e.video->PropertyRecord(0).Value);
    }
    EXPECT_EQ(order, (QStringList { "own 12", "12", "own 14", "14", "own -2", "-2", "own 12", "12" }));
}

TEST(TDSVideoProperties, BindingTheSameBarTwiceDoesNotRecurse)
{
    Playing e;
    ASSERT_TRUE(e.video->Play());
    ui::HudTrackBar bar;
    int own = 0;
    bar.OnChange = [&](ui::Object*) { ++own; };
    e.video->SyncPropertyControl(VideoProcAmp_Contrast, &bar, true);
    // Binding the same bar a second time must not chain the handler to itself, so one change calls
    // the own handler once.
    e.video->SyncPropertyControl(VideoProcAmp_Contrast, &bar, true);
    own = 0;
    bar.setValue(20);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(e.state.Values[1], 20);
}

TEST(TDSVideoProperties, LockedSyncRefreshesRecordsButLeavesBars)
{
    Playing e;
    ui::HudTrackBar bar;
    e.video->SyncPropertyControl(VideoProcAmp_Brightness, &bar, true);
    ASSERT_TRUE(e.video->Play());
    e.state.Ranges[0] = TVideoProperty { -10, 10, 1, 5, 3 };
    // While locked, UpdatePropertySync rereads the camera's ranges into the records, here a
    // maximum of 10, but leaves the bar at 64. After unlocking, the bar takes the new range and
    // value.
    e.video->LockPropertySync();
    e.video->UpdatePropertySync();
    EXPECT_EQ(e.video->PropertyRecord(0).Max, 10);
    EXPECT_EQ(bar.max(), 64.f);
    e.video->UnLockPropertySync();
    e.video->UpdatePropertySync();
    EXPECT_EQ(bar.max(), 10.f);
    EXPECT_EQ(bar.value(), 5.f);
}

TEST(TDSVideoProperties, PushAndPop)
{
    Playing e;
    e.video->PushProperty();
    e.video->PopProperty();
    EXPECT_TRUE(e.state.Log.isEmpty()); // stopped: nothing
    ASSERT_TRUE(e.video->Play());
    // Push saves every current value and pop writes them back. Here brightness returns to 100, and
    // property 9 stays at 109.
    e.video->PushProperty();
    EXPECT_EQ(e.video->SavedProperty(0), 100);
    e.video->SetBrightness(30);
    e.video->PopProperty();
    EXPECT_EQ(e.state.Values[0], 100);
    EXPECT_EQ(e.state.Values[9], 109);
}

TEST(TDSVideoProperties, ConfigLoadSkipsUnstoredAndSaveCopiesAll)
{
    TempHome home;
    // The global store points into a temporary home and is reset at the end of the test.
    VideoPropertyConfig = std::make_unique<TVideoPropertyConfig>(home.path());
    TVideoPropertyRecord& store = VideoPropertyConfig->PropertyRecord;
    // Only brightness and saturation are given values; the other fields keep the default record.
    store = TVideoPropertyRecord {};
    store.Brightness = 11;
    store.Saturation = 33;
    {
        Playing e;
        e.video->LoadFromConfig(); // stopped: nothing
        EXPECT_TRUE(e.state.Log.isEmpty());
        ASSERT_TRUE(e.video->Play());
        e.state.Log.clear();
        e.video->LoadFromConfig();
        // Only stored properties are written, brightness as property 0 and saturation as property
        // 3, so hue keeps 102.
        EXPECT_EQ(e.state.Log, (QStringList { "Set 0 11", "Set 3 33" }));
        EXPECT_EQ(e.state.Values[2], 102); // hue not stored: untouched
        e.video->SetHue(-5);
        e.video->Stop(); // every stop copies the camera's values
        EXPECT_EQ(store.Hue, -5);
        EXPECT_EQ(store.Gain, 109);
        store.Gain = 1;
        e.video->SaveToConfig(); // stopped: nothing
        EXPECT_EQ(store.Gain, 1);
    }
    VideoPropertyConfig.reset();
}

TEST(TDSVideoProperties, WithoutAStoreNothingIsCopied)
{
    ASSERT_EQ(VideoPropertyConfig, nullptr);
    Playing e;
    ASSERT_TRUE(e.video->Play());
    e.state.Log.clear();
    e.video->LoadFromConfig();
    e.video->SaveToConfig();
    e.video->Stop();
    // With no store, loading, saving and the copy made on stop touch nothing, so the log holds
    // only the stop.
    EXPECT_EQ(e.state.Log, QStringList { "Stop" });
}

TEST(TDSVideoProperties, FocusCommands)
{
    Playing e;
    e.video->AutoFocus();
    e.video->ManualFocus();
    // While stopped, neither focus command reaches the layer.
    EXPECT_TRUE(e.state.Log.isEmpty());
    ASSERT_TRUE(e.video->Play());
    e.state.Log.clear();
    e.video->AutoFocus();
    EXPECT_FALSE(e.state.FocusAuto);
    EXPECT_EQ(e.state.FocusPosition, 0);
    e.video->ManualFocus();
    EXPECT_TRUE(e.state.FocusAuto);
    EXPECT_EQ(e.state.Log, (QStringList { "ManualFocus 0", "AutoFocus" }));
}

// ---------------------------------------------------------------------------------------------
// Failures while switching, recording and running

TEST(TDSVideoFailures, FailedStartsGoBackToTheFormatThatRan)
{
    struct Case {
        const char* name;
        std::function<void(TDSVideo&)> act;
        bool recordFails;
    };
    // Each case fails a start from a running 640X480 preview. Either the switch goes to a format
    // the layer refuses, or the layer refuses the recording start.
    const Case cases[] = {
        { "format switch", [](TDSVideo& v) { v.ChangeVideoFormat(v.GetLFbySF("1920X1080"), true); }, false },
        { "recording start", [](TDSVideo& v) {
             v.SetRecordFile(QDir::temp().filePath("never.avi"));
             v.RecordPlay(true);
         },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.Choose(1);
        ASSERT_TRUE(e.video->Play());
        const QString running = e.video->CurrentVideoFormat();
        e.state.FailFormats = { "1920X1080" };
        e.state.FailRecord = c.recordFails;
        e.state.Log.clear();
        // After the throw, the engine must be previewing the format that ran, restarted as an
        // unrecorded 640X480 start.
        EXPECT_THROW(c.act(*e.video), std::exception);
        EXPECT_TRUE(e.video->IsPlaying());
        EXPECT_FALSE(e.video->IsRecording());
        EXPECT_EQ(e.video->CurrentVideoFormat(), running);
        EXPECT_EQ(e.video->VideoWidth(), 640);
        EXPECT_EQ(e.video->VideoHeight(), 480);
        EXPECT_TRUE(e.state.Running);
        EXPECT_EQ(e.state.Log.last(), "Start 0 640X480 -");
    }
}

TEST(TDSVideoFailures, SizeStaysTheRunningOneWhenNothingCanStart)
{
    Engine e;
    e.Choose(1);
    ASSERT_TRUE(e.video->Play());
    // With every start failing, even the return to 640X480 fails. The engine ends stopped but
    // still reports the size and format that last ran.
    e.state.FailStart = true;
    EXPECT_THROW(e.video->ChangeVideoFormat(e.video->GetLFbySF("1920X1080"), true), std::exception);
    EXPECT_FALSE(e.video->IsPlaying());
    EXPECT_EQ(e.video->VideoWidth(), 640);
    EXPECT_EQ(e.video->CurrentVideoFormat(), e.video->GetLFbySF("640X480"));
}

TEST(TDSVideoFailures, ErrorWhileRecordingEndsItAndTheCameraGoesOn)
{
    for (bool indexWritten : { true, false }) {
        SCOPED_TRACE(indexWritten);
        Engine e;
        e.Choose(1);
        // The value of FinishRecording in each round must show up as the recorded file's Finished
        // flag.
        e.state.FinishRecording = indexWritten;
        const QString file = QDir::temp().filePath("broken.avi");
        e.video->SetRecordFile(file);
        ASSERT_TRUE(e.video->RecordPlay(true));
        QStringList reports;
        e.video->OnGraphError = [&](TDSVideo*, const QString& AError, bool AEnded, bool ARunning) {
            reports << QString("%1 %2 %3").arg(AError).arg(AEnded).arg(ARunning);
        };
        // The error arrives on another thread and is reported later through the event loop. The
        // report carries the text with AEnded and ARunning both true, and the camera previews
        // again without recording.
        std::thread([&] { e.state.ErrorHandler("No space left on device"); }).join();
        ASSERT_TRUE(pumpUntil([&] { return !reports.isEmpty(); }));
        EXPECT_EQ(reports, QStringList { "No space left on device 1 1" });
        EXPECT_FALSE(e.video->IsRecording());
        EXPECT_TRUE(e.video->IsPlaying());
        EXPECT_TRUE(e.state.RecordFile.isEmpty()); // the preview alone runs again
        ASSERT_EQ(e.video->RecordedFiles().size(), 1u);
        EXPECT_EQ(e.video->RecordedFiles()[0].FileName, file);
        EXPECT_EQ(e.video->RecordedFiles()[0].Finished, indexWritten);
    }
}

TEST(TDSVideoFailures, CameraThatCannotStartAgainIsReportedStopped)
{
    Engine e;
    e.Choose(1);
    ASSERT_TRUE(e.video->Play());
    QStringList reports;
    e.video->OnGraphError = [&](TDSVideo*, const QString& AError, bool AEnded, bool ARunning) {
        reports << QString("%1 %2 %3").arg(AError).arg(AEnded).arg(ARunning);
    };
    // With starts failing, the restart after the error fails, so the report has AEnded and
    // ARunning both false and the engine is stopped.
    e.state.FailStart = true; // unplugged
    std::thread([&] { e.state.ErrorHandler("gone"); }).join();
    ASSERT_TRUE(pumpUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QStringList { "gone 0 0" });
    EXPECT_FALSE(e.video->IsPlaying());
}

TEST(TDSVideoFailures, ErrorOfAnEarlierStartIsOutOfDate)
{
    Engine e;
    e.Choose(1);
    ASSERT_TRUE(e.video->Play());
    int reports = 0;
    e.video->OnGraphError = [&](TDSVideo*, const QString&, bool, bool) { ++reports; };
    std::thread([&] { e.state.ErrorHandler("old"); }).join();
    // The restart happens before the queued error is handled. That error belongs to the earlier
    // start, so it must neither be reported nor stop the camera.
    e.video->ChangeVideoFormat(e.video->GetLFbySF("1280X720"), true); // started anew before the message came
    pumpFor(100);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(e.video->IsPlaying());
}
