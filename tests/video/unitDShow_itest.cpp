/*
 * Runs the real capture engine against the built-in camera and test tone, which the device
 * catalogue is told to offer alone, so these tests need no camera hardware. The BuiltIn fixture
 * creates the engine and chooses the last video device. Each test picks a format by its short
 * text, starts the camera, and pumps the Qt event loop with PumpUntil or PumpFor until frames
 * arrive through the frame callback. Recording tests write AVI files into a temporary folder and
 * read them back with AviCheck, which walks the RIFF chunk tree and counts stream headers, data
 * chunks and index entries.
 */
#include "video/unitDShow.h"

#include "platform/capture/DeviceCatalogue.h"
#include "support/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// The engine on the built-in camera and test tone, as on a machine without a camera.
namespace {

// Polls the predicate, processing queued events between checks and sleeping 2 ms so the loop does
// not spin. Returns true as soon as the predicate holds, and false once more than ATimeoutMs have
// passed without it.
template <typename P>
bool PumpUntil(P APredicate, int ATimeoutMs = kEventBudgetMs)
{
    QElapsedTimer t;
    t.start();
    while (!APredicate()) {
        if (t.elapsed() > ATimeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

// Its predicate never holds, so it always runs to the timeout and simply keeps delivering events
// for AMs milliseconds; the false result is ignored.
void PumpFor(int AMs)
{
    PumpUntil([] { return false; }, AMs);
}

struct BuiltIn : testing::Test {
    void SetUp() override
    {
        // The catalogue is limited to built-in devices before the engine exists. The last video
        // device is then chosen and must offer at least one format, or the test stops here.
        capture::DeviceCatalogue::setBuiltInOnly(true);
        video = std::make_unique<TDSVideo>();
        ASSERT_GE(video->VideoDeviceCount(), 1);
        video->SetVideoDeviceIndex(video->VideoDeviceCount() - 1);
        ASSERT_GT(video->VideoFormatCount(), 0);
    }
    void TearDown() override { video.reset(); }
    // Maps a short text such as "640X480" to the engine's long format text; an unknown short text
    // gives the empty string.
    void Choose(const char* AShort) { video->SetCurrentVideoFormat(video->GetLFbySF(AShort)); }
    // Frames are taken and given back at once, keeping the size of the last one.
    void CountFrames()
    {
        video->SetOnFrame([this](TDSVideo* s, const QImage& v) {
            ++frames;
            lastSize = v.size();
            s->FlushFrame();
        });
    }
    // frames counts delivered frames and lastSize keeps the size of the latest; both are read by
    // the tests' wait predicates.
    std::unique_ptr<TDSVideo> video;
    int frames = 0;
    QSize lastSize;
};

// Reads an AVI's chunk tree far enough to tell that a player can open it: the RIFF size matches the
// file, the header list names the streams, the movie list holds data chunks and the index lists them.
struct AviCheck {
    bool riffOk = false;
    int streams = 0;
    int videoChunks = 0;
    int audioChunks = 0;
    int indexedVideo = 0;
    int indexedAudio = 0;
    QString error;

    // Reads a little-endian 32-bit value at byte offset at, as RIFF stores sizes. Each byte goes
    // through uint8_t first so that high bytes do not sign-extend.
    static uint32_t U32(const QByteArray& b, qsizetype at)
    {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
            | uint32_t(uint8_t(b[at + 3])) << 24;
    }

    explicit AviCheck(const QString& AFile)
    {
        QFile f(AFile);
        if (!f.open(QIODevice::ReadOnly)) {
            error = "cannot open";
            return;
        }
        const QByteArray b = f.readAll();
        if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "AVI ") {
            error = "not a RIFF AVI";
            return;
        }
        // The stated RIFF size leaves out the 8 bytes of the id and the size field itself, so a
        // 10,008-byte file must state 10,000.
        riffOk = U32(b, 4) + 8 == uint32_t(b.size());
        Walk(b, 12, b.size());
    }

    // Walks the chunks between from and to, recursing into each LIST; every chunk is a 4-byte id,
    // a 32-bit size and that many data bytes. The first chunk claiming to reach past to sets error
    // and ends the walk at that level.
    void Walk(const QByteArray& b, qsizetype from, qsizetype to)
    {
        qsizetype at = from;
        // At least 8 bytes are needed for the next header; fewer trailing bytes end the walk
        // without error.
        while (at + 8 <= to) {
            const QByteArray id = b.mid(at, 4);
            const uint32_t size = U32(b, at + 4);
            const qsizetype end = at + 8 + qsizetype(size);
            if (end > to) {
                error = "chunk " + QString::fromLatin1(id) + " runs past its list";
                return;
            }
            if (id == "LIST") {
                // A LIST's first four data bytes name its type, so its children start 12 bytes
                // after the list header. Each "strl" list describes one stream.
                const QByteArray type = b.mid(at + 8, 4);
                if (type == "strl")
                    ++streams;
                Walk(b, at + 12, end);
            } else if (id == "idx1") {
                // idx1 holds 16-byte entries whose first four bytes are the id of the indexed
                // chunk; a trailing partial entry is ignored.
                for (qsizetype e = at + 8; e + 16 <= end; e += 16) {
                    const QByteArray ck = b.mid(e, 4);
                    // Data chunk ids end in "dc" or "db" for video and "wb" for audio, after a
                    // two-digit stream number.
                    if (ck.endsWith("dc") || ck.endsWith("db"))
                        ++indexedVideo;
                    else if (ck.endsWith("wb"))
                        ++indexedAudio;
                }
            } else if (id.endsWith("dc") || id.endsWith("db")) {
                ++videoChunks;
            } else if (id.endsWith("wb")) {
                ++audioChunks;
            }
            // Chunks are padded to even length, so a chunk of size 5 starting at offset 12 ends at
            // 25, and the next header is at 26.
            at = end + (size & 1);
        }
    }
};

}

TEST_F(BuiltIn, PlayAtThreeSizesGivesTheMatchingSize)
{
    CountFrames();
    // Each size is played from stopped and its reported width and height are checked. The loop
    // then waits until a frame arrives at that size.
    for (auto [name, w, h] : { std::tuple { "320X240", 320, 240 }, { "1280X720", 1280, 720 }, { "2048X1536", 2048, 1536 } }) {
        SCOPED_TRACE(name);
        Choose(name);
        ASSERT_TRUE(video->Play());
        EXPECT_EQ(video->VideoWidth(), w);
        EXPECT_EQ(video->VideoHeight(), h);
        // Cleared so that a frame left over from the previous size cannot satisfy the wait.
        lastSize = {};
        EXPECT_TRUE(PumpUntil([&] { return lastSize == QSize(w, h); }));
        video->Stop();
        EXPECT_FALSE(video->IsPlaying());
    }
}

TEST_F(BuiltIn, ChangeVideoFormatWhilePausedEndsPaused)
{
    CountFrames();
    Choose("640X480");
    ASSERT_TRUE(video->Play());
    ASSERT_TRUE(PumpUntil([&] { return frames > 0; }));
    video->Pause();
    // Switching format while paused must leave the engine playing but still paused, now at 800 by
    // 600.
    video->ChangeVideoFormat(video->GetLFbySF("800X600"), true);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_TRUE(video->IsPause());
    EXPECT_EQ(video->VideoWidth(), 800);
    // The first pump lets frames queued before the pause drain; only frames counted after it show
    // whether the paused camera still delivers.
    PumpFor(100);
    frames = 0;
    PumpFor(300);
    EXPECT_EQ(frames, 0);
    ASSERT_TRUE(video->Play());
    EXPECT_FALSE(video->IsPause());
    EXPECT_TRUE(PumpUntil([&] { return lastSize == QSize(800, 600); }));
}

TEST_F(BuiltIn, SnapshotRequestedWhileAFrameIsHeldComesFromALaterFrame)
{
    QList<QImage> frames;
    // The handler never calls FlushFrame, so the first frame stays held until the test gives it
    // back.
    video->SetOnFrame([&](TDSVideo*, const QImage& v) { frames << v.copy(); }); // released by the test
    Choose("640X480");
    ASSERT_TRUE(video->Play());
    ASSERT_TRUE(PumpUntil([&] { return !frames.isEmpty(); }));
    QImage snap;
    video->QuerySnapShot([&](TDSVideo*, const QImage& v) { snap = v.copy(); });
    // The snapshot callback has not run yet: it waits while a frame is held.
    EXPECT_TRUE(snap.isNull());
    EXPECT_EQ(frames.size(), 1);
    video->FlushFrame();
    // Once the frame is given back, the next sample yields both the snapshot and the second frame.
    ASSERT_TRUE(PumpUntil([&] { return !snap.isNull() && frames.size() == 2; }));
    // The first frame after the release is the snapshot; the ball has moved on since the held one.
    EXPECT_EQ(snap.size(), QSize(640, 480));
    EXPECT_EQ(snap, frames[1]);
    EXPECT_NE(snap, frames[0]);
    // Both the snapshot and the last frame are given back, so nothing is left held when the
    // fixture destroys the engine.
    video->FlushSnapShot();
    video->FlushFrame();
}

TEST_F(BuiltIn, VideoInvertGivesTheNegative)
{
    QImage frame;
    // This handler does not flush either, so each delivered frame stays held until FlushFrame.
    video->SetOnFrame([&](TDSVideo*, const QImage& v) { frame = v.copy(); });
    Choose("640X480");
    ASSERT_TRUE(video->Play());
    ASSERT_TRUE(PumpUntil([&] { return !frame.isNull(); }));
    const QImage plain = frame;
    video->SetVideoInvert(true);
    // The frame is cleared before and after the pump, so only a frame delivered after the held one
    // is given back, and so after inversion was switched on, is compared.
    frame = QImage();
    PumpFor(50);
    frame = QImage();
    video->FlushFrame();
    ASSERT_TRUE(PumpUntil([&] { return !frame.isNull(); }));
    // A corner of the page does not move, so its pixels are the same apart from the inversion.
    for (QPoint p : { QPoint(3, 3), QPoint(636, 3), QPoint(3, 300) }) {
        const QRgb a = plain.pixel(p), b = frame.pixel(p);
        // Each channel must lie within 2 of 255 minus the plain value; for example, a red of 40
        // must become 213 to 217.
        EXPECT_NEAR(qRed(b), 255 - qRed(a), 2);
        EXPECT_NEAR(qGreen(b), 255 - qGreen(a), 2);
        EXPECT_NEAR(qBlue(b), 255 - qBlue(a), 2);
    }
    video->FlushFrame();
}

TEST_F(BuiltIn, TwoSecondRecordingWithSoundIsAValidAvi)
{
    QTemporaryDir dir;
    CountFrames();
    // The last audio device supplies the sound track.
    video->SetAudioDeviceIndex(video->AudioDeviceCount() - 1);
    Choose("640X480");
    ASSERT_TRUE(video->Play());
    video->SetRecordFile(dir.filePath("lesson.avi"));
    const int before = frames;
    // Recording starts on the camera that is already previewing. Frames counted before this call
    // are the baseline for the wait.
    ASSERT_TRUE(video->RecordPlay(true));
    EXPECT_TRUE(video->IsRecording());
    // The preview runs beside the recording; what it shows is recorded too.
    EXPECT_TRUE(PumpUntil([&] { return frames - before > 25; }));
    // Clearing the flag and restarting at the same format ends the recording and closes the file,
    // while the camera keeps running.
    video->SetIsRecording(false);
    video->ChangeVideoFormat(video->CurrentVideoFormat(), true);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_FALSE(video->IsRecording());

    AviCheck avi(dir.filePath("lesson.avi"));
    EXPECT_TRUE(avi.error.isEmpty()) << avi.error.toStdString();
    EXPECT_TRUE(avi.riffOk);
    // Two stream header lists are expected, one for video and one for sound. More than 20 video
    // chunks are expected after more than 25 preview frames.
    EXPECT_EQ(avi.streams, 2);
    EXPECT_GT(avi.videoChunks, 20);
    EXPECT_GT(avi.audioChunks, 0);
    // Every data chunk must have its index entry.
    EXPECT_EQ(avi.indexedVideo, avi.videoChunks);
    EXPECT_EQ(avi.indexedAudio, avi.audioChunks);
}

TEST_F(BuiltIn, DestroyingTheEngineWhileRecordingLeavesAValidAvi)
{
    QTemporaryDir dir;
    CountFrames();
    Choose("640X480");
    video->SetRecordFile(dir.filePath("cut.avi"));
    // Play was never called, so RecordPlay starts the camera itself here.
    ASSERT_TRUE(video->RecordPlay(true));
    ASSERT_TRUE(PumpUntil([&] { return frames > 5; }));
    // Destroying the engine mid-recording must still leave a complete file with its index.
    video.reset();

    AviCheck avi(dir.filePath("cut.avi"));
    EXPECT_TRUE(avi.error.isEmpty()) << avi.error.toStdString();
    EXPECT_TRUE(avi.riffOk);
    EXPECT_GT(avi.videoChunks, 0);
    EXPECT_EQ(avi.indexedVideo, avi.videoChunks);
}

TEST_F(BuiltIn, FormatChangeWhileRecordingKeepsBothParts)
{
    QTemporaryDir dir;
    CountFrames();
    Choose("640X480");
    video->SetRecordFile(dir.filePath("part.avi"));
    ASSERT_TRUE(video->RecordPlay(true));
    ASSERT_TRUE(PumpUntil([&] { return frames > 5; }));
    // Switching format while recording carries on into a second file named with a _2 suffix.
    video->ChangeVideoFormat(video->GetLFbySF("320X240"), true);
    EXPECT_TRUE(video->IsRecording());
    EXPECT_EQ(video->RecordFile(), dir.filePath("part_2.avi"));
    frames = 0;
    ASSERT_TRUE(PumpUntil([&] { return frames > 5; }));
    video->Stop();
    // Both parts must be complete AVIs, each with every video chunk indexed.
    for (const char* name : { "part.avi", "part_2.avi" }) {
        SCOPED_TRACE(name);
        AviCheck avi(dir.filePath(name));
        EXPECT_TRUE(avi.riffOk);
        EXPECT_GT(avi.videoChunks, 0);
        EXPECT_EQ(avi.indexedVideo, avi.videoChunks);
    }
}

TEST_F(BuiltIn, PicturePropertiesReachTheCamera)
{
    CountFrames();
    Choose("320X240");
    ASSERT_TRUE(video->Play());
    const TVideoProperty range = video->PropertyRecord(VideoProcAmp_Brightness);
    ASSERT_LT(range.Min, range.Max);
    // Takes a point a quarter of the way into the range; for example, 0..255 gives 63 after
    // integer division.
    const int32_t target = range.Min + (range.Max - range.Min) / 4;
    video->SetBrightness(target);
    EXPECT_EQ(video->Brightness(), target);
    video->Stop();
}
