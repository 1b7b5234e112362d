#include "video/u_video.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "platform/art/Artwork.h"
#include "platform/core/Application.h"
#include "platform/ui/MessageBox.h"
#include "support/OtherCopy.h"
#include "support/Pump.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempHome.h"
#include "video/FakeCaptureLayer.h"
#include "video/TakeStill.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

// Stills and recordings of the video window when the camera's starts fail or it fails while running.
namespace {

// Fixture shared by the failure tests and by LivePicture. The form's fake layer acts on the camera
// state, so a test steers the camera by changing that state between calls.
class VideoFailures : public testing::Test {
protected:
    void SetUp() override
    {
        // Config comes up before Language, and TearDown takes them down in the reverse order.
        u_Config::Initialization();
        u_Language::Initialization();
        // Stills and recordings go under the temporary home, and both sizes are set to 1024x768 so
        // that, by default, a still or a recording asks for a switch away from the running
        // 640X480.
        Config->DefaultConfig.SavePath = home.file("shots");
        Config->DefaultConfig.SaveResolution = cr1024x768;
        Config->DefaultConfig.RecordResolution = cr1024x768;
        // The device offers exactly two MJPG formats, which the tests switch between.
        camera.Video.push_back({ "Doc Cam", { Mjpg(640, 480), Mjpg(1024, 768) } });
        form = ui::Form::create<TVideoForm>(std::make_unique<FakeCaptureLayer>(camera));
        form->DSVideo()->SetCurrentVideoDevice("Doc Cam");
        form->OpenVideoWith("Doc Cam", form->DSVideo()->GetLFbySF("640X480"));
        ASSERT_TRUE(form->DSVideo()->IsPlaying());
        // The opening calls are cleared here so the ExpectRunningAt640 check on the last log entry
        // sees only what the test itself caused.
        camera.Log.clear();
    }
    void TearDown() override
    {
        // The form goes before Language and Config are finalised, so nothing in it outlives the
        // configuration it reads.
        form.reset();
        u_Language::Finalization();
        u_Config::Finalization();
    }
    // The camera is back at 640X480 if it is playing, the fake is running, the picture frame is
    // 640 wide, and the last camera call was a start at 640X480.
    void ExpectRunningAt640()
    {
        EXPECT_TRUE(form->DSVideo()->IsPlaying());
        EXPECT_TRUE(camera.Running);
        EXPECT_EQ(form->DSVideo()->CurrentVideoFormat(), form->DSVideo()->GetLFbySF("640X480"));
        EXPECT_EQ(form->DSVideo()->VideoWidth(), 640);
        EXPECT_EQ(form->ImgFrame->width(), 640);
        EXPECT_EQ(camera.Log.last(), "Start 0 640X480 -");
    }
    // Matches a fragment anywhere in any box shown so far, so a box that only partly matches still
    // counts.
    bool Told(const QString& AText) const
    {
        for (const auto& b : boxes.shown)
            if (b.text.contains(AText))
                return true;
        return false;
    }
    // A frame from the camera's streaming thread, handed over on the GUI thread.
    void Feed() { std::thread([this] { FeedFrame(camera, qRgb(200, 30, 30), 640, 480); }).join(); }
    void Inject(const QString& AError)
    {
        // The error is raised from another thread and joined, just like a streaming-thread
        // failure, so the form handles it only when events are pumped afterwards.
        std::thread([&] { camera.ErrorHandler(AError); }).join();
    }

    // Declared first so the temporary home is the last member destroyed, after the form and the
    // camera state.
    TempHome home;
    ui::MessageBoxDouble boxes;
    FakeCaptureLayer::State camera;
    ui::FormPtr<TVideoForm> form;
};

// The first value of a JPEG's first quantisation table: 2 at quality 95, 8 at the codec's default 75.
int FirstQuantiser(const QString& AFile)
{
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    const qsizetype at = b.indexOf("\xFF\xDB");
    // 0xFF 0xDB opens a JPEG quantisation table: two length bytes and a precision/table-id byte
    // follow, so the table's first value sits five bytes after the marker. A missing file or
    // marker, or a truncated table, gives -1.
    return at < 0 || at + 5 >= b.size() ? -1 : int(uint8_t(b[at + 5]));
}

TEST_F(VideoFailures, StillIsWrittenAtQualityNinetyFive)
{
    // With crNone the still is taken from the frame fed at the running size.
    Config->DefaultConfig.SaveResolution = crNone;
    QString written;
    form->OnStillShotCallBack = [&](TVideoForm*, const QString& name) { written = name; };
    form->StillShot(Config->DefaultConfig.SavePath, false);
    Feed();
    // The still is written after the frame arrives on the GUI thread, so the test pumps until the
    // callback has named the file.
    ASSERT_TRUE(pumpUntil([&] { return !written.isEmpty(); }));
    EXPECT_EQ(FirstQuantiser(written), 2);
    // Counting hidden files too shows that only the finished JPEG is left in the folder, with no
    // temporary file beside it.
    EXPECT_EQ(QDir(QFileInfo(written).path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

TEST_F(VideoFailures, StillIntoAFolderThatCannotBeWrittenNamesTheReason)
{
    Config->DefaultConfig.SaveResolution = crNone;
    // The box must carry the system's own text for a permission error and not the text for a
    // missing path, so the reason given is the one that actually applied.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    bool completed = false;
    form->OnStillShotCallBack = [&](TVideoForm*, const QString&) { completed = true; };
    {
        // The frame is fed and the box awaited inside this scope, so the write is tried while the
        // folder cannot be written.
        const ReadOnlyFolder readOnly(Config->DefaultConfig.SavePath);
        form->StillShot(Config->DefaultConfig.SavePath, false);
        Feed();
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    }
    EXPECT_FALSE(completed);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(boxes.shown[0].text.contains(denied)) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(boxes.shown[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(form->DSVideo()->WaitSnapShotFlush());
}

TEST_F(VideoFailures, RecordingThatCannotStartLeavesTheCameraInItsFormat)
{
    // 1024x768 makes the recording switch away from 640X480 first, and 640x480 needs no switch. In
    // both cases the failed start must leave the camera running at 640X480.
    for (TCaptureResolution size : { cr1024x768, cr640x480 }) { // with a switch and without
        SCOPED_TRACE(int(size));
        Config->DefaultConfig.RecordResolution = size;
        camera.FailRecord = true;
        // Boxes are cleared on each pass so the single-box check counts only this attempt.
        boxes.shown.clear();
        form->RecordStart();
        EXPECT_FALSE(form->DSVideo()->IsRecording());
        ExpectRunningAt640();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(form->DSVideo()->RecordFile().isEmpty());
        EXPECT_TRUE(form->imgPickMovieRecord->visible()); // the record button is not shown pressed
        EXPECT_FALSE(form->imgPickMovieStop->visible());
        // The next start works.
        camera.FailRecord = false;
        form->RecordStart();
        EXPECT_TRUE(form->DSVideo()->IsRecording());
        form->RecordStop();
        ExpectRunningAt640();
    }
}

TEST_F(VideoFailures, StillSwitchThatFailsIsToldAndTheStillComesAtTheRunningFormat)
{
    // With SaveResolution at 1024x768 from SetUp, the still switch asks for 1024X768, which the
    // fake refuses.
    camera.FailFormats = { "1024X768" };
    QString written;
    // The callback restores the format as a caller would once the still is done; it must leave the
    // camera at 640X480 after the failed switch.
    form->OnStillShotCallBack = [&](TVideoForm* s, const QString& name) {
        written = name;
        s->RestoreVideoFormat();
    };
    form->ChangeFormatAsStillShot();
    ExpectRunningAt640();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    form->StillShot(Config->DefaultConfig.SavePath, false);
    Feed();
    ASSERT_TRUE(pumpUntil([&] { return !written.isEmpty(); }));
    EXPECT_EQ(QImageReader(written).size(), QSize(640, 480));
    ExpectRunningAt640();
}

TEST_F(VideoFailures, ErrorWhileRecordingEndsItWithoutSayingSaved)
{
    struct Case {
        bool indexWritten;
        bool cameraStarts;
    };
    // Three cases: the recording's index is written or not while the camera restarts, and the
    // index is written while the restart fails.
    for (Case c : { Case { true, true }, Case { false, true }, Case { true, false } }) {
        SCOPED_TRACE(QString("index %1 camera %2").arg(c.indexWritten).arg(c.cameraStarts).toStdString());
        Config->DefaultConfig.LastRecordFile = "earlier.avi";
        Config->DefaultConfig.RecordResolution = cr640x480;
        camera.FinishRecording = c.indexWritten;
        camera.FailStart = false;
        // The case before may have left the camera stopped, so it is reopened at 640X480 before
        // recording.
        if (!form->DSVideo()->IsPlaying())
            form->OpenVideoWith("Doc Cam", form->DSVideo()->GetLFbySF("640X480"));
        form->RecordStart();
        ASSERT_TRUE(form->DSVideo()->IsRecording());
        const QString file = form->DSVideo()->RecordFile();
        boxes.shown.clear();
        // The start failure is armed only now, so it hits the restart that follows the error and
        // not the recording's own start.
        camera.FailStart = !c.cameraStarts;
        Inject("No space left on device");
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
        ASSERT_EQ(boxes.shown.size(), 1);
        const auto& box = boxes.shown[0];
        EXPECT_EQ(box.kind, ui::MessageKind::Error);
        EXPECT_TRUE(box.text.contains("No space left on device")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(file)) << box.text.toStdString();
        // The box reports the error and the file's name, but must not offer Save As for a
        // recording that ended this way.
        EXPECT_FALSE(box.text.contains(Language->u_VideoUI().SaveAs)) << box.text.toStdString();
        // LastRecordFile moves to the new file only when its index was written; otherwise it keeps
        // "earlier.avi".
        EXPECT_EQ(Config->DefaultConfig.LastRecordFile, c.indexWritten ? file : QString("earlier.avi"));
        EXPECT_FALSE(form->DSVideo()->IsRecording());
        EXPECT_EQ(form->DSVideo()->IsPlaying(), c.cameraStarts);
        EXPECT_TRUE(form->imgPickMovieRecord->visible());
        // The stop button has nothing left to say.
        boxes.shown.clear();
        form->RecordStop();
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

TEST_F(VideoFailures, RecordingEndedByAnErrorGivesPreviewAndStillsTheirFormatBack)
{
    // The recording runs at its own size; it fails (a full disk) and the camera is started again.
    int changes = 0;
    form->Callback_Change = [&](TVideoForm*) { ++changes; };
    // RecordResolution is 1024x768 from SetUp, so each recording switches the camera to 1024 wide.
    // On the second pass the fake refuses both formats, so the camera cannot come back.
    for (const bool cameraStartsAgain : { true, false }) {
        SCOPED_TRACE(cameraStartsAgain);
        camera.FailStart = false;
        if (!form->DSVideo()->IsPlaying())
            form->OpenVideoWith("Doc Cam", form->DSVideo()->GetLFbySF("640X480"));
        form->RecordStart();
        ASSERT_TRUE(form->DSVideo()->IsRecording());
        ASSERT_EQ(form->DSVideo()->VideoWidth(), 1024);
        // Failing both formats makes any restart fail, whichever size it asks for.
        camera.FailFormats = cameraStartsAgain ? QStringList() : QStringList { "1024X768", "640X480" };
        changes = 0;
        Inject("No space left on device");
        ASSERT_TRUE(pumpUntil([&] { return !form->DSVideo()->IsRecording(); }));
        camera.FailFormats.clear();
        // Even when the camera stays stopped, the format the window holds is 640X480 again, so the
        // next open, preview or still does not reuse the recording's size.
        EXPECT_EQ(form->DSVideo()->CurrentVideoFormat(), form->DSVideo()->GetLFbySF("640X480"));
        if (!cameraStartsAgain) {
            EXPECT_FALSE(form->DSVideo()->IsPlaying());
            continue;
        }
        ExpectRunningAt640();
        // At least one change callback fires as the size goes back, so the toolbar is not left
        // showing 1024X768.
        EXPECT_GE(changes, 1); // the toolbar's size text follows
        // Closing the record panel changes nothing, and a still comes at the running size.
        form->MovieEscape(form->vxBtnMovieEscape);
        ExpectRunningAt640();
        Config->DefaultConfig.SaveResolution = crNone;
        EXPECT_EQ(QImageReader(TakeStill(*form, [this] { Feed(); })).size(), QSize(640, 480));
        ExpectRunningAt640();
    }
}

TEST_F(VideoFailures, TheSizeToldIsTheRecordingsWhileItRunsAndTheOldOneAfter)
{
    // What the toolbar's size text is made of, each time the window tells a change.
    QStringList told;
    // The callback records Resolution() at each change, so told.last() is the size the toolbar
    // would show now.
    form->Callback_Change = [&](TVideoForm* s) { told << s->Resolution(); };
    form->RecordStart();
    ASSERT_TRUE(form->DSVideo()->IsRecording());
    ASSERT_EQ(form->DSVideo()->VideoWidth(), 1024);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), "1024X768");
    EXPECT_EQ(form->ImgFrame->width(), 1024);
    form->RecordStop();
    ExpectRunningAt640();
    EXPECT_EQ(told.last(), "640X480");
}

TEST_F(VideoFailures, StillDuringARecordingDoesNotSwitchOrRestart)
{
    // Recording at 640x480 needs no switch, so a still taken during the recording has no reason to
    // stop or restart the camera.
    Config->DefaultConfig.RecordResolution = cr640x480;
    form->RecordStart();
    ASSERT_TRUE(form->DSVideo()->IsRecording());
    const QStringList log = camera.Log;
    EXPECT_EQ(QImageReader(TakeStill(*form, [this] { Feed(); })).size(), QSize(640, 480));
    // Comparing the whole log shows that no stop or start call was made while the still was taken.
    EXPECT_EQ(camera.Log, log); // the camera was neither stopped nor started
    EXPECT_TRUE(form->DSVideo()->IsRecording());
    form->RecordStop();
    ASSERT_EQ(boxes.shown.size(), 1);
    // A normal stop shows exactly one information box, unlike the error boxes in the failure
    // tests.
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Information);
}

TEST_F(VideoFailures, RecordingAtTheRecordSizeEndsBackInTheRunningFormat)
{
    // A still during it does not lose the format to go back to.
    form->RecordStart();
    ASSERT_TRUE(form->DSVideo()->IsRecording());
    EXPECT_EQ(form->DSVideo()->VideoWidth(), 1024);
    // The still callback restores the format it would return to. During a 1024 recording this must
    // not lose 640X480 as the format to go back to when the recording stops.
    form->OnStillShotCallBack = [](TVideoForm* s, const QString&) { s->RestoreVideoFormat(); };
    form->ChangeFormatAsStillShot();
    form->StillShot(Config->DefaultConfig.SavePath, false);
    // The frame is 1024x768 because the camera is at the recording's size while the still is
    // taken.
    std::thread([this] { FeedFrame(camera, qRgb(1, 2, 3), 1024, 768); }).join();
    pumpFor(50);
    EXPECT_TRUE(form->DSVideo()->IsRecording());
    form->RecordStop();
    ExpectRunningAt640();
}

TEST_F(VideoFailures, FormatChangeDuringARecordingNamesEveryFileAtTheStop)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    form->RecordStart();
    const QString first = form->DSVideo()->RecordFile();
    // An empty file is put at the first name so the first part of the recording exists on disk
    // when the format changes.
    QDir().mkpath(QFileInfo(first).path());
    QFile f(first); // the camera has written to it
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A format change made during the recording starts a second file, and the stop box must quote
    // both names.
    form->DSVideo()->ChangeVideoFormat(form->DSVideo()->GetLFbySF("1024X768"), true); // from the settings
    const QString second = form->DSVideo()->RecordFile();
    ASSERT_NE(first, second);
    form->RecordStop();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains("\"" + first + "\"")) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains("\"" + second + "\"")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(Config->DefaultConfig.LastRecordFile, second);
}

TEST_F(VideoFailures, RecordingEndedByTheProgramsEndIsTheLastRecording)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    form->RecordStart();
    const QString file = form->DSVideo()->RecordFile();
    // Setting the terminated flag makes CloseVideo behave as it would at program end. It is reset
    // right after so later tests are not affected.
    core::Application::terminate(); // as a termination signal does
    form->CloseVideo();
    core::Application::resetTerminated();
    // The recording still counts as the last one even though no box is shown.
    EXPECT_EQ(Config->DefaultConfig.LastRecordFile, file);
    EXPECT_TRUE(boxes.shown.isEmpty()); // no box once the program is ending
}

TEST_F(VideoFailures, RecordingNamesInOneSecondDoNotMeet)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    const QString taken = TVideoForm::CaptureFileName(Config->DefaultConfig.SavePath, QDateTime::currentDateTime(), ".AVI");
    QDir().mkpath(QFileInfo(taken).path());
    // Names for this second and the next two are created, so the name is already taken even if the
    // clock ticks over before RecordStart.
    for (int s = 0; s < 3; ++s) { // the names of this second and the next two stand already
        QFile f(TVideoForm::CaptureFileName(Config->DefaultConfig.SavePath, QDateTime::currentDateTime().addSecs(s), ".AVI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    form->RecordStart();
    const QString name = form->DSVideo()->RecordFile();
    // The file the form picks must be a new name with a numeric suffix, not one of the files
    // already there.
    EXPECT_TRUE(name.endsWith("_2.AVI")) << name.toStdString();
    form->RecordStop();
}

TEST_F(VideoFailures, StillsBesideAnotherCopySavingIntoTheSameFolderEachKeepTheirOwnFile)
{
    Config->DefaultConfig.SaveResolution = crNone;
    const QString folder = Config->DefaultConfig.SavePath;
    // The folders for now and for a minute ahead are both made, in case a capture name's folder
    // changes while the test runs.
    QDir().mkpath(QFileInfo(TVideoForm::CaptureFileName(folder, QDateTime::currentDateTime(), ".JPG")).path());
    QDir().mkpath(QFileInfo(TVideoForm::CaptureFileName(folder, QDateTime::currentDateTime().addSecs(60), ".JPG")).path());
    QStringList stills;
    // OtherCopy keeps creating files under the same names in the same folder, as a second running
    // copy of the program would, until Stop returns what it made.
    OtherCopy other([&] { return TVideoForm::CaptureFileName(folder, QDateTime::currentDateTime(), ".JPG"); });
    for (int i = 0; i < 10; ++i)
        stills << TakeStill(*form, [this] { Feed(); });
    const QStringList others = other.Stop();
    ASSERT_FALSE(others.isEmpty());
    // Every still told is a picture of its own, and the other copy's files are all still its own.
    QSet<QString> names(others.begin(), others.end());
    for (const QString& still : stills) {
        ASSERT_FALSE(still.isEmpty());
        EXPECT_FALSE(names.contains(still)) << still.toStdString();
        names.insert(still);
        EXPECT_EQ(QImageReader(still).size(), QSize(640, 480)) << still.toStdString();
    }
    // The union's size equals the sum of both lists only if no name appears twice among the stills
    // and the other copy's files.
    EXPECT_EQ(names.size(), others.size() + stills.size());
    // KeptAll confirms that none of the other copy's files was overwritten by a still.
    EXPECT_TRUE(other.KeptAll());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(VideoFailures, RecordingsBesideAnotherCopyRecordingIntoTheSameFolderNeverShareAFile)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    const QString folder = Config->DefaultConfig.SavePath;
    QDir().mkpath(QFileInfo(TVideoForm::CaptureFileName(folder, QDateTime::currentDateTime(), ".AVI")).path());
    QDir().mkpath(QFileInfo(TVideoForm::CaptureFileName(folder, QDateTime::currentDateTime().addSecs(60), ".AVI")).path());
    QStringList recordings;
    OtherCopy other([&] { return TVideoForm::CaptureFileName(folder, QDateTime::currentDateTime(), ".AVI"); });
    for (int i = 0; i < 10; ++i) {
        form->RecordStart();
        recordings << form->DSVideo()->RecordFile();
        form->RecordStop();
    }
    const QStringList others = other.Stop();
    QSet<QString> names(others.begin(), others.end());
    // Each recording's name must differ from the other copy's files and from every earlier
    // recording in this loop.
    for (const QString& recording : recordings) {
        ASSERT_FALSE(recording.isEmpty());
        EXPECT_FALSE(names.contains(recording)) << recording.toStdString();
        names.insert(recording);
    }
    EXPECT_EQ(names.size(), others.size() + recordings.size());
    EXPECT_TRUE(other.KeptAll());
}

// The live picture shows the engine's frame without a copy of its own.
using LivePicture = VideoFailures;

TEST_F(LivePicture, FrameShownStaysAsItIsWhileTheNextIsDecodedAndNoFrameIsDropped)
{
    auto feed = [this](QRgb AColor) {
        bool taken = false;
        // FeedFrame's result tells whether the frame was taken. A false result means the frame was
        // dropped, which the test does not allow.
        std::thread([&] { taken = FeedFrame(camera, AColor, 640, 480); }).join();
        return taken;
    };
    for (const QRgb colour : { qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(50, 60, 70) }) {
        // Before the first frame there is nothing shown, so 0 stands for no earlier colour and the
        // stay-put check is skipped.
        const QRgb before = form->ImgFrame->Frame().isNull() ? 0 : form->ImgFrame->Frame().pixel(320, 240);
        ASSERT_TRUE(feed(colour)); // the slot the picture shows is not the one written
        if (before != 0) {
            // Right after the feed the shown frame still has the old colour, because the new frame
            // was decoded into a slot the picture is not showing.
            EXPECT_EQ(form->ImgFrame->Frame().pixel(320, 240), before);
        }
        // After events are pumped, the picture moves to the new colour.
        ASSERT_TRUE(pumpUntil([&] { return form->ImgFrame->Frame().pixel(320, 240) == colour; }));
    }
}

TEST_F(LivePicture, FrameKeptFromTheWindowOutlivesTheWindowAndItsEngine)
{
    std::thread([this] { FeedFrame(camera, qRgb(10, 20, 30), 640, 480); }).join();
    ASSERT_TRUE(pumpUntil([&] { return !form->ImgFrame->Frame().isNull(); }));
    // The copy is taken from the window; the window and its engine are then destroyed, and the
    // copy must still hold the fed pixels.
    const QImage kept = form->ImgFrame->Frame();
    form->CloseVideo();
    form.reset();
    EXPECT_EQ(kept.pixel(639, 479), qRgb(10, 20, 30));
}

// A picture turned by a right angle is drawn from an upright copy of its visible part; what it
// paints is what drawing the visible part straight through the turned transform paints, within
// rounding.
TEST(FramePicture, TurnedPaintMatchesTheStraightDrawThroughTheTransform)
{
    QImage frame(40, 30, QImage::Format_RGB32);
    uint32_t seed = 7;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            // A fixed-seed linear congruential step gives noisy but repeatable pixels, so any
            // misplaced source pixel shows as a colour difference.
            seed = seed * 1664525u + 1013904223u;
            frame.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    struct Case {
        float Angle, Scale, X, Y;
        bool Smooth;
    };
    // Cases cover quarter, half and three-quarter turns, fractional positions, scales above and
    // below 1, nearest-pixel sampling, and an unturned case.
    const Case cases[] = { { 90, 1, 3, 4, true }, { 270, 1, -6, 2, true }, { 180, 1, 1, -3, true }, { 90, 1, 2.5f, 3.5f, true },
        { 90, 1, 2.25f, -1.75f, true }, { 90, 1.5f, 1.3f, 0.6f, true }, { 270, 0.5f, 4, 4, true }, { 90, 2, -10, -8, true },
        { 90, 1, 3, 4, false }, { 180, 2, 0, 0, false }, { 0, 1, 2, 3, true } };
    for (const Case& c : cases) {
        ui::Object view;
        view.setSize(37, 29); // smaller than the picture: only a part is visible
        view.setClipChildren(true);
        auto* picture = new TFramePicture(&view);
        picture->setSize(40, 30);
        // Presumably a fraction of the picture's size, so (0.5, 0.5) turns it about its middle.
        picture->setRotateCenter(QPointF(0.5, 0.5));
        picture->setScale(c.Scale);
        picture->setRotateAngle(c.Angle);
        picture->setPosition(c.X, c.Y);
        picture->SetDisableInterpolation(!c.Smooth);
        picture->TakeFrame(frame);
        const QImage painted = view.makeScreenshot().convertToFormat(QImage::Format_RGB32);

        // The reference uses the same clip, transform and exposed-part rectangles, painted with
        // QPainter onto a transparent buffer and then flattened to RGB32 just as the screenshot
        // is.
        QImage expected(painted.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing); // as the scene paints
        p.setRenderHint(QPainter::SmoothPixmapTransform, c.Smooth);
        p.setClipRect(view.localRect());
        p.setTransform(picture->transformToParent());
        QRectF source, target;
        // ExposedPart gives both the source rectangle in frame pixels and the target rectangle in
        // the picture's local space. The reference draws exactly that pair.
        ASSERT_TRUE(TFramePicture::ExposedPart(p, picture->localRect(), frame.size(), source, target));
        p.drawImage(target, frame, source);
        p.end();
        const QImage reference = expected.convertToFormat(QImage::Format_RGB32);

        int largest = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb a = painted.pixel(x, y), b = reference.pixel(x, y);
                largest = std::max({ largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
            }
        // A channel difference of up to 3 allows for rounding between the two paths; anything
        // larger is a real misplacement or a wrong filter.
        EXPECT_LE(largest, 3) << "angle " << c.Angle << " scale " << c.Scale << " at " << c.X << "," << c.Y << (c.Smooth ? " smooth" : "");
    }
}

// A new frame repaints the window's pixels that the picture covers and no more: the margin the
// view adds around a change would have the window's background filled again around it at every
// frame.
TEST(FramePicture, ANewFrameRepaintsTheCoveredPixelsOnly)
{
    auto form = ui::Form::create<ui::Form>();
    form->setClientSize(320, 240);
    auto* picture = new TFramePicture(&form->scene().root());
    picture->setBounds(40, 30, 200, 150);
    QImage frame(200, 150, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    picture->TakeFrame(frame);
    QWidget* viewport = form->scene().nativeWidget();
    // The filter adds up every paint region the viewport receives and never consumes an event.
    struct Exposed : QObject {
        QRegion Region;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                Region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } exposed;
    viewport->installEventFilter(&exposed);
    form->show();
    // The window's first paint is over, and nothing else waits, before the frame comes.
    ASSERT_TRUE(pumpUntil([&] { return !exposed.Region.isEmpty(); }));
    // Posted and pending events are flushed after the first paint, so anything the new frame
    // exposes comes only from TakeFrame.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    exposed.Region = QRegion();
    frame.fill(Qt::darkYellow);
    picture->TakeFrame(frame);
    ASSERT_TRUE(pumpUntil([&] { return !exposed.Region.isEmpty(); }));
    // The repainted region must be exactly the picture's bounds, with no margin of background
    // around it.
    EXPECT_EQ(exposed.Region, QRegion(40, 30, 200, 150));
    EXPECT_EQ(form->scene().grab().pixelColor(100, 100), QColor(Qt::darkYellow));
}

}

// The sub-tool panels are hidden when the window is made: each draws its picture, the program's
// artwork at the panel's size, when first shown or asked for.
TEST(VideoWindowPanels, DrawTheirPicturesWhenFirstShownOrAskedFor)
{
    // TempHome is created before Config is initialised, and the inner scope destroys the form
    // before Language and Config are finalised.
    TempHome home;
    u_Config::Initialization();
    u_Language::Initialization();
    {
        FakeCaptureLayer::State camera;
        auto form = ui::Form::create<TVideoForm>(std::make_unique<FakeCaptureLayer>(camera));
        const std::pair<TvxImage*, const char*> panels[] = { { form->pnlMovie, "pnlMovie" }, { form->pnlAreaAF, "pnlAreaAF" },
            { form->pnlAreaTTS, "pnlAreaTTS" }, { form->pnlOCRSub, "pnlOCRSub" } };
        for (const auto& [panel, name] : panels) {
            SCOPED_TRACE(name);
            // Each panel starts with its picture still to come, since it has not been shown yet.
            EXPECT_TRUE(panel->pictureToCome());
            const QImage art = art::render(QStringLiteral("video/") + QLatin1String(name), QSize(int(panel->width()), int(panel->height())));
            ASSERT_FALSE(art.isNull());
            // Reading the bitmap through a const reference asks for the picture. It must equal the
            // artwork rendered under "video/" plus the panel's name at the panel's size, and
            // afterwards no picture is left to come.
            EXPECT_EQ(std::as_const(*panel).bitmap().image(), art);
            EXPECT_FALSE(panel->pictureToCome());
        }
    }
    u_Language::Finalization();
    u_Config::Finalization();
}
