/*
 * Tests the video window against the built-in camera on a live display, with a few tests on a
 * FakeCaptureLayer with a failing start. They cover how the picture is placed, zoomed, panned and
 * turned; how stills are named, sized and kept from clobbering files; and how recordings end
 * normally, on a lost camera or on a full disk. Each test gets a new form with SavePath in a
 * temporary home and zoom 1. Open waits for the first shown frames before a test acts, and
 * TakeStill goes through the shared ::TakeStill helper.
 */
#include "video/u_video.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Scene.h"
#include "platform/ui/WindowHooks.h"
#include "platform/capture/AviReader.h"
#include "support/FileSizeLimit.h"
#include "support/JpegDensity.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/ChipFakes.h"
#include "video/FakeCaptureLayer.h"
#include "video/unitDefine.h"
#include "video/unitSMIUtility.h"
#include "video/TakeStill.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

// The video window on the built-in camera, on a real X display.
namespace {

class VideoForm : public testing::Test {
protected:
    void SetUp() override
    {
        // Only the built-in camera is catalogued, and it is set before the form is created. The
        // last listed device is then taken as `camera`.
        capture::DeviceCatalogue::setBuiltInOnly(true);
        u_Config::Initialization();
        u_Language::Initialization();
        Config->DefaultConfig.SavePath = home.file("shots");
        // At zoom 1 the picture opens at its pixel size, which the centring and drag arithmetic
        // below relies on.
        Config->DefaultConfig.ZoomValue = 1.0f;
        form = ui::Form::create<TVideoForm>();
        camera = form->DSVideo()->VideoDevices().last();
    }
    void TearDown() override
    {
        form.reset();
        u_Language::Finalization();
        u_Config::Finalization();
    }
    QString Format(const char* AShort) const
    {
        form->DSVideo()->SetCurrentVideoDevice(camera);
        // The camera is selected first, then a short size such as "640X480" is turned into the
        // format string that OpenVideoWith takes.
        return form->DSVideo()->GetLFbySF(QString::fromLatin1(AShort));
    }
    // Opens the camera at the size and waits for the first frames to be shown.
    void Open(const char* AShort)
    {
        form->OpenVideoWith(camera, Format(AShort));
        ASSERT_TRUE(form->DSVideo()->IsPlaying());
        // Opening is done only once a frame is in ImgFrame and FirstFrameFlag is cleared, so
        // first-frame layout has already run.
        ASSERT_TRUE(pumpUntil([&] { return !form->ImgFrame->Frame().isNull() && !form->DSVideo()->FirstFrameFlag; }));
    }
    // Waits until the window has shown `count` more frames.
    void WaitShownFrames(int count)
    {
        // The counting callback is installed only when none is set. A test that sets its own
        // Callback_Navigation therefore leaves shownFrames unchanged, and this wait runs to its
        // timeout.
        if (!form->Callback_Navigation)
            form->Callback_Navigation = [this](const QImage&, const TexRect&, const TexRect&) { ++shownFrames; };
        const int seen = shownFrames;
        EXPECT_TRUE(pumpUntil([&] { return shownFrames >= seen + count; }));
    }
    QImage Shot()
    {
        // Pending paints get 50 ms to run, so the grab shows the latest frame.
        pumpFor(50);
        return form->nativeWidget()->grab().toImage();
    }
    // The global qualifier reaches the free helper, which this member's own name would otherwise
    // hide.
    QString TakeStill() { return ::TakeStill(*form); }

    TempHome home;
    ui::MessageBoxDouble boxes;
    ui::FormPtr<TVideoForm> form;
    int shownFrames = 0;
    QString camera;
};

// Every seventh pixel in both directions is compared with the top-left one; a 640x480 image checks
// 92 by 69 points.
bool Uniform(const QImage& AImage)
{
    const QRgb first = AImage.pixel(0, 0);
    for (int y = 0; y < AImage.height(); y += 7)
        for (int x = 0; x < AImage.width(); x += 7)
            if (AImage.pixel(x, y) != first)
                return false;
    return true;
}

TEST_F(VideoForm, ShowsTheLivePictureAndItMoves)
{
    form->show();
    Open("640X480");
    const QImage a = Shot();
    ASSERT_FALSE(a.isNull());
    EXPECT_FALSE(Uniform(a));
    // The built-in camera's ball crosses the page: a later frame shows something else.
    EXPECT_TRUE(pumpUntil([&] { return Shot() != a; }));
    // The screenshot is written under VORNVIEW_BINARY_DIR/test-shots for people to look at;
    // nothing asserts on it.
    const QString dir = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/test-shots");
    QDir().mkpath(dir);
    Shot().save(dir + QStringLiteral("/videoform.png"));
}

TEST_F(VideoForm, FirstFrameCentresThePicture)
{
    form->show();
    Open("640X480");
    const TexRect r = form->ImageRect();
    // At zoom 1, a 640-wide picture in a frame 1000 wide starts at X = (1000 - 640) / 2 = 180.
    EXPECT_NEAR(r.X, (form->LayoutFrame->width() - 640) / 2, 0.5);
    EXPECT_NEAR(r.Y, (form->LayoutFrame->height() - 480) / 2, 0.5);
    EXPECT_EQ(form->Resolution(), QStringLiteral("640X480"));
    EXPECT_TRUE(form->tmrDelayedAF.enabled());
}

TEST_F(VideoForm, WheelZoomsAboutThePointUnderTheCursor)
{
    form->show();
    Open("640X480");
    int changes = 0;
    form->Callback_Change = [&](TVideoForm*) { ++changes; };
    const TexRect r = form->ImageRect();
    // A point off the picture's centre, so that a zoom about the wrong point would show.
    const QPointF cursor(r.X + r.CX * 0.25, r.Y + r.CY * 0.7);
    // `under` is the picture point beneath the cursor. After each wheel step it must map back onto
    // the cursor within a pixel.
    const QPointF under = form->ImgFrame->absoluteToLocal(cursor);
    for (int delta : { 120, 120, 120, -120, 120 }) {
        form->scene().mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, 0, cursor);
        form->scene().wheelEvent(0, delta, cursor);
        const QPointF now = form->ImgFrame->localToAbsolute(under);
        EXPECT_NEAR(now.x(), cursor.x(), 1.0);
        EXPECT_NEAR(now.y(), cursor.y(), 1.0);
    }
    // Four notches in and one out leave three net steps in; 1.075 matches 1 + 3 × 0.025.
    EXPECT_NEAR(form->Zoom(), 1.075, 1e-5);
    // Every one of the five wheel steps changed the zoom, so each step fires Callback_Change once.
    EXPECT_EQ(changes, 5);
}

TEST_F(VideoForm, ZoomIsHeldBetweenItsLimits)
{
    struct Case {
        float set, want;
    };
    // Zoom is held between 0.1 and 4: 5 becomes 4, 0.05 becomes 0.1, and values in range such as
    // 2.5 or 0.1 are kept.
    for (Case c : { Case { 5.0f, 4.0f }, Case { 0.05f, 0.1f }, Case { 2.5f, 2.5f }, Case { 0.1f, 0.1f } }) {
        form->SetZoom(c.set);
        EXPECT_FLOAT_EQ(form->Zoom(), c.want) << c.set;
    }
    int changes = 0;
    form->Callback_Change = [&](TVideoForm*) { ++changes; };
    // Setting the zoom it already has must not fire Callback_Change.
    form->SetZoom(form->Zoom());
    EXPECT_EQ(changes, 0);
}

TEST_F(VideoForm, BackgroundAndInterpolationRoundTrip)
{
    // Background reports the configured colour in upper case.
    EXPECT_EQ(form->Background(), Config->DefaultConfig.BackgroundColor.toUpper());
    form->SetBackground(QStringLiteral("#FF102030"));
    EXPECT_EQ(form->Background(), QStringLiteral("#FF102030"));
    for (bool on : { true, false }) {
        form->SetImageInterpolation(on);
        EXPECT_EQ(form->ImageInterpolation(), on);
        // The frame's DisableInterpolation flag is always the opposite of the window's
        // ImageInterpolation setting.
        EXPECT_EQ(form->ImgFrame->DisableInterpolation(), !on);
    }
}

TEST_F(VideoForm, RotationNinetySwapsTheShownSize)
{
    form->show();
    Open("640X480");
    const QRectF before = form->ImgFrame->absoluteRect();
    form->SetRotateAngle(90);
    const QRectF after = form->ImgFrame->absoluteRect();
    EXPECT_NEAR(after.width(), before.height(), 0.5);
    EXPECT_NEAR(after.height(), before.width(), 0.5);
    EXPECT_FLOAT_EQ(form->RotateAngle(), 90);
}

TEST_F(VideoForm, DragPansThePictureByThePointerMovement)
{
    form->show();
    Open("640X480");
    // At zoom 2 the picture is larger than the view, so it can be dragged.
    form->SetZoom(2.0f);
    const TexRect r = form->ImageRect();
    const QPointF start(r.X + 20, r.Y + 20); // on the picture
    auto& s = form->scene();
    s.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, start);
    s.mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, ui::ssLeft, start + QPointF(30, -20));
    s.mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, ui::ssLeft, start + QPointF(50, -10));
    s.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, start + QPointF(50, -10));
    // The two moves add up to the offset from the press to the last point, (50, -10), and the
    // picture moves by exactly that.
    EXPECT_NEAR(form->ImageRect().X, r.X + 50, 0.01);
    EXPECT_NEAR(form->ImageRect().Y, r.Y - 10, 0.01);
}

TEST_F(VideoForm, StillIsWrittenWithDensityAndDateFolder)
{
    Open("640X480");
    const QString name = TakeStill();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Stills go into a folder named after today's date, yyyy-MM-dd, under SavePath.
    EXPECT_TRUE(name.startsWith(Config->DefaultConfig.SavePath + "/" + day + "/")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".JPG")));
    // JFIF density units 1 are dots per inch, so the still is stamped at 300 by 300 dpi.
    EXPECT_EQ(JpegDensity::ofFile(name), (JpegDensity { 1, 300, 300 }));
    const QImage picture(name);
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_FALSE(form->DSVideo()->WaitSnapShotFlush());
}

// The toolbar shows the picture turned as configured, except while the record panel is open: a
// still follows the screen, not the setting.
TEST_F(VideoForm, AStillIsTurnedAsThePictureIsShownNotAsConfigured)
{
    struct Case {
        TRotateValue configured;
        float shown;
        QSize want;
    };
    // The configured rotation is ignored. Shown at 90 or 270, the still is 480x640; shown at 0, it
    // is 640x480 even though 90 is configured.
    const Case cases[] = {
        { rvRotate90, 90, { 480, 640 } }, { rvRotate90, 0, { 640, 480 } }, { rvRotate0, 270, { 480, 640 } },
    };
    Open("640X480");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Config->DefaultConfig.DefaultRotation = c.configured;
        form->SetRotateAngle(c.shown);
        // Each case reads only the size of a new still from its header.
        EXPECT_EQ(QImageReader(TakeStill()).size(), c.want);
    }
}

TEST_F(VideoForm, StillAtTheStillResolutionAndTheFormatRestored)
{
    struct Case {
        const char* running;
        TCaptureResolution still;
        QSize want;
    };
    // 1024x768 differs in both sides from 640x480 and 1280x720; crNone keeps the running size.
    for (Case c : { Case { "640X480", cr1024x768, { 1024, 768 } }, Case { "1280X720", cr1024x768, { 1024, 768 } },
             Case { "640X480", crNone, { 640, 480 } }, Case { "800X600", cr800x600, { 800, 600 } } }) {
        Config->DefaultConfig.SaveResolution = c.still;
        // Each case closes and reopens the camera at its own running size.
        form->CloseVideo();
        Open(c.running);
        const QString running = form->DSVideo()->CurrentVideoFormat();
        EXPECT_EQ(QImageReader(TakeStill()).size(), c.want) << c.running;
        // Taking a still at another resolution must bring the stream back to the format it had
        // before.
        EXPECT_EQ(form->DSVideo()->CurrentVideoFormat(), running) << c.running;
        EXPECT_TRUE(form->DSVideo()->IsPlaying());
    }
}

TEST_F(VideoForm, TwoStillsInOneSecondGiveTwoFiles)
{
    Open("640X480");
    // Files already standing under the names of the next seconds: a still must go beside them.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int s = 0; s < 4; ++s) {
        const QString name = TVideoForm::CaptureFileName(Config->DefaultConfig.SavePath, now.addSecs(s), ".JPG");
        QDir().mkpath(QFileInfo(name).path());
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
        taken << name;
    }
    const QString first = TakeStill();
    const QString second = TakeStill();
    EXPECT_FALSE(taken.contains(first)) << first.toStdString();
    EXPECT_TRUE(first.endsWith("_2.JPG")) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QImageReader(first).canRead());
    EXPECT_TRUE(QImageReader(second).canRead());
    // None of the files standing under the taken names was overwritten.
    for (const QString& name : taken) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("keep")) << name.toStdString();
    }
}

TEST_F(VideoForm, StillThatCannotBeWrittenIsToldAndLaterStillsWork)
{
    Open("640X480");
    // A file where the day's folder should be: the folder cannot be made.
    const QString blocked = home.file("blocked");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    bool completed = false;
    // On failure the completion callback must not run; only an error box is shown.
    form->OnStillShotCallBack = [&](TVideoForm*, const QString&) { completed = true; };
    form->StillShot(blocked, false);
    ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxes.shown.last().kind, ui::MessageKind::Error);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(form->DSVideo()->WaitSnapShotFlush());
    // A failed still leaves the window able to take the next one.
    EXPECT_TRUE(QFile::exists(TakeStill()));
}

TEST_F(VideoForm, PlayErrorIsToldNotThrown)
{
    // This local FakeCaptureLayer state hides the fixture's `camera` name; FailStart makes
    // starting the camera fail.
    FakeCaptureLayer::State camera;
    camera.Video.push_back({ "Failing camera", { Mjpg(640, 480) } });
    camera.FailStart = true;
    auto failing = ui::Form::create<TVideoForm>(std::make_unique<FakeCaptureLayer>(camera));
    int changes = 0;
    failing->Callback_Change = [&](TVideoForm*) { ++changes; };
    failing->DSVideo()->SetCurrentVideoDevice("Failing camera");
    failing->OpenVideoWith("Failing camera", failing->DSVideo()->GetLFbySF("640X480"));
    EXPECT_FALSE(failing->DSVideo()->IsPlaying());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The camera could not start."));
    // A start that failed changes nothing, so Callback_Change never fires.
    EXPECT_EQ(changes, 0);
    // An unknown device changes nothing and tells nothing.
    failing->OpenVideoWith(QStringLiteral("no such camera"), QString());
    EXPECT_EQ(boxes.shown.size(), 1);
    // The unknown device adds no entry to the layer's log, which keeps its single entry.
    EXPECT_EQ(camera.Log.size(), 1);
}

TEST_F(VideoForm, RecordingIsAValidAviAndTheStopMessageNamesIt)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    Open("640X480");
    form->RecordStart();
    ASSERT_TRUE(form->DSVideo()->IsRecording());
    const QString file = form->DSVideo()->RecordFile();
    // Recordings are written with an upper-case .AVI extension.
    EXPECT_TRUE(file.endsWith(QStringLiteral(".AVI")));
    // Two seconds of recording is expected to give more than 20 video chunks.
    pumpFor(2000);
    form->RecordStop();
    EXPECT_FALSE(form->DSVideo()->IsRecording());
    EXPECT_TRUE(form->DSVideo()->IsPlaying());
    ASSERT_FALSE(boxes.shown.isEmpty());
    // The stop message is the quoted file name followed by the SaveAs text.
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("\"") + file + QStringLiteral("\" ") + Language->u_VideoUI().SaveAs);
    EXPECT_EQ(boxes.shown.last().caption, Language->u_VideoUI().MsgCaptionSaveAS);
    // A completed recording becomes LastRecordFile, the file the play button opens.
    EXPECT_EQ(Config->DefaultConfig.LastRecordFile, file);
    const AviInfo avi = AviReader::read(file);
    EXPECT_TRUE(avi.valid) << avi.error.toStdString();
    EXPECT_GT(avi.videoChunks, 20);
    EXPECT_TRUE(avi.hasIndex);
    ASSERT_FALSE(avi.streams.empty());
    EXPECT_EQ(avi.streams[0].handler, QByteArray("MJPG"));
}

TEST_F(VideoForm, CompareViewShiftsTheWheelPointAndKeepsAPositiveScale)
{
    form->show();
    form->SetDualScreen(true);
    EXPECT_TRUE(form->DualScreen());
    const QPointF cursor(700, 300);
    form->scene().mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, 0, cursor);
    form->MouseWheelZoom(120, cursor);
    // In compare view the wheel point is moved into the live pane's own coordinates: 700 less the
    // compare pane's width and the splitter's width.
    EXPECT_NEAR(form->Criteria().x(), 700 - form->LayoutDual->width() - form->Splitter->width(), 1e-4);
    // Forty zoom-outs in a row must still leave the compare scale above zero.
    for (int i = 0; i < 40; ++i)
        form->CompareZoomOut();
    EXPECT_GT(form->imgCompare->bitmapScale(), 0.0f);
    form->CompareZoomIn();
    // One zoom-in from that lowest point lifts the scale above MinBitmapScale.
    EXPECT_GT(form->imgCompare->bitmapScale(), ui::ImageViewer::MinBitmapScale);
}

TEST_F(VideoForm, CompareViewShowsThePictureBesideTheLiveOne)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 60));
    const QString file = home.file("compare.png");
    ASSERT_TRUE(picture.save(file));
    QString askedFolder;
    // The dialog handler returns the prepared file and records the folder it was opened in. It is
    // cleared right after the click, so the handler does not outlive this test.
    ui::OpenFileDialog::setHandler([&](const QString& folder, const QString&) {
        askedFolder = folder;
        return file;
    });
    form->show();
    Open("640X480");
    form->SetDualScreen(true);
    form->ToolButtonClick(form->vxBtnCompareOpen);
    ui::OpenFileDialog::setHandler(nullptr);
    EXPECT_EQ(askedFolder, Config->DefaultConfig.SavePath);
    form->pnlMovie->setPosition(form->sbVideo->width() - 230, 20);
    form->pnlMovie->setVisible(true);
    const QImage shot = Shot();
    const QString dir = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/test-shots");
    QDir().mkpath(dir);
    shot.save(dir + QStringLiteral("/videoform_compare.png"));
    // The picture sits centred in the left pane, the live picture to the right of the splitter.
    const QPointF centre = form->imgCompare->localToAbsolute(QPointF(form->imgCompare->width() / 2, form->imgCompare->height() / 2));
    // The pixel at the centre of the compare pane must be the green that was filled into the
    // opened picture.
    EXPECT_EQ(QColor(shot.pixel(centre.toPoint())), QColor(20, 160, 60));
    // The live picture lies wholly to the right of the compare pane and the splitter.
    EXPECT_GE(form->sbVideo->position().x(), form->LayoutDual->width() + form->Splitter->width());
}

TEST_F(VideoForm, NavigationThumbnailFollowsThePictureAndTheFrameIsReleased)
{
    // At a navigation width of 160, a 640x480 picture gives a 160x120 thumbnail.
    form->SetNavigationWidth(160);
    QSize thumb;
    TexRect shown;
    int calls = 0;
    form->Callback_Navigation = [&](const QImage& b, const TexRect&, const TexRect& s) {
        thumb = b.size();
        shown = s;
        ++calls;
    };
    form->show();
    Open("640X480");
    ASSERT_TRUE(pumpUntil([&] { return calls > 3; }));
    EXPECT_EQ(thumb, QSize(160, 120));
    EXPECT_FLOAT_EQ(shown.CX, 640);
    form->SetRotateAngle(90);
    const int seen = calls;
    ASSERT_TRUE(pumpUntil([&] { return calls > seen + 1; }));
    // Turned by 90 degrees, the thumbnail becomes 120x160.
    EXPECT_EQ(thumb, QSize(120, 160));
    // The box the picture covers is turned with it, as the thumbnail is.
    EXPECT_NEAR(shown.CX, 480, 0.01);
    EXPECT_NEAR(shown.CY, 640, 0.01);
}

TEST_F(VideoForm, ReleasingTheViewFinderLeavesASideThePictureFitsAlone)
{
    form->show();
    Open("640X480");
    ASSERT_TRUE(pumpUntil([&] { return !form->ImgFrame->Frame().isNull(); }));
    // A view narrower than the picture but taller than it.
    form->LayoutFrame->setAlign(ui::Align::None);
    form->LayoutFrame->setSize(400, 1000);
    form->SetZoom(1);
    form->ImgFrame->setPosition(0, 260);
    ui::Object panel;
    panel.setSize(134, 84);
    ui::Object thumb(&panel);
    // The thumbnail is 112 wide, so 640x480 scales to 112x84, placed 11 from the panel's left.
    thumb.setBounds(11, 0, 112, 84);
    ui::Object finder(&panel);
    // Half the thumbnail's width from its right, the whole height.
    finder.setBounds(11 + 56, 0, 400 * 112.0f / 640, 84);
    form->SetImagePosition(&panel, &thumb, &finder);
    const TexRect shown = form->ShownImageRect();
    // With the finder halfway across, the picture's left edge goes to -0.5 × 640 = -320. The
    // vertical position stays at 260, since the picture fits that way.
    EXPECT_NEAR(shown.X, -320, 0.5);
    EXPECT_NEAR(shown.Y, 260, 0.01);
}

TEST_F(VideoForm, PressesOnTheScreensOutermostPixelsAreDropped)
{
    form->show();
    // The events below need a visible native widget to be mapped and delivered.
    ASSERT_TRUE(pumpUntil([&] { return form->nativeWidget()->isVisible(); }));
    int downs = 0, doubles = 0;
    form->scene().addMouseWatcher([&](const ui::SceneMouseEvent& e) {
        downs += e.action == ui::MouseAction::Down;
        doubles += e.action == ui::MouseAction::DblClick;
    });
    QWidget* viewport = form->scene().nativeWidget();
    ASSERT_NE(viewport, nullptr);
    // Each press is followed by a release at the same point. Client coordinates are mapped into
    // the viewport's own before sending.
    auto send = [&](QEvent::Type type, QPoint client, Qt::MouseButton b) {
        const QPointF local = viewport->mapFrom(form->nativeWidget(), client);
        QMouseEvent press(type, local, viewport->mapToGlobal(local), b, b, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, viewport->mapToGlobal(local), b, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    };
    // The window stands at the screen's top-left corner, so its client pixels are screen pixels.
    send(QEvent::MouseButtonPress, QPoint(0, 200), Qt::LeftButton);
    send(QEvent::MouseButtonPress, QPoint(300, 0), Qt::RightButton);
    // Presses on column 0 and on row 0 never reach the scene, whichever button is used.
    EXPECT_EQ(downs, 0);
    send(QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    send(QEvent::MouseButtonDblClick, QPoint(0, 200), Qt::LeftButton);
    // A double-click on column 0 still gets through: the drop covers presses only.
    EXPECT_EQ(doubles, 1);
}

TEST_F(VideoForm, DelayedAutofocusRunsTwiceOnModelTwoOnly)
{
    FakeChipLog log;
    // The chip library comes from FakeChipLibrary, and Permission must succeed before it can stand
    // in for the global SMIUtility.
    TSMIUtility chip(FakeChipLibrary("smiutility", "full", "libSMIUtility.so"));
    ASSERT_TRUE(chip.Permission());
    // The global chip pointer and DeviceModel are saved here and put back at the end, so other
    // tests see their own values.
    TSMIUtility* const oldChip = SMIUtility;
    const int32_t oldModel = DeviceModel;
    SMIUtility = &chip;
    for (int32_t model : { 2, 0 }) {
        DeviceModel = model;
        log.clear();
        form->CloseVideo();
        Open("640X480");
        ASSERT_TRUE(form->tmrDelayedAF.enabled());
        // Waiting until the delayed-AF timer stops lets every pass it runs finish first.
        EXPECT_TRUE(pumpUntil([&] { return !form->tmrDelayedAF.enabled(); }));
        if (model == 2)
            EXPECT_EQ(log.lines(), (QStringList { "AF_Reset", "AF_Once", "AF_Reset", "AF_Once" }));
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
    SMIUtility = oldChip;
    DeviceModel = oldModel;
}

TEST_F(VideoForm, RecordPickMarksShowOnTheButtonsNotPressed)
{
    // Picks and buttons are listed in matching order, so index i pairs each mark with its button.
    TvxImage* const picks[] = { form->imgPickMovieRecord, form->imgPickMoviePause, form->imgPickMoviePlay, form->imgPickMovieStop };
    ui::Object* const buttons[] = { form->vxBtnMovieRecord, form->vxBtnMoviePause, form->vxBtnMoviePlay, form->vxBtnMovieStop };
    // The window starts with the stop button pressed.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(picks[i]->visible(), i != 3) << i;
    for (int pressed = 0; pressed < 4; ++pressed) {
        form->ShowMoviePick(buttons[pressed]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(picks[i]->visible(), i != pressed) << pressed << " " << i;
    }
    // No last recording, or one that is gone: playing opens nothing and moves no pick, but says why.
    QStringList told;
    // Open failures are collected into `told`, and the launcher double records any launch.
    sys::setOpenFailureHandler([&](const QString& m) { told << m; });
    sys::ProcessLauncherDouble launcher;
    form->ShowMoviePick(form->vxBtnMovieStop);
    for (const QString& last : { QString(), home.file("gone.AVI") }) {
        told.clear();
        Config->DefaultConfig.LastRecordFile = last;
        form->ToolButtonClick(form->vxBtnMoviePlay);
        EXPECT_TRUE(form->imgPickMoviePlay->visible());
        EXPECT_TRUE(launcher.calls.empty());
        ASSERT_EQ(told.size(), 1);
        // With no last recording the message is MsgNoRecording; with a missing file the message
        // names that file.
        EXPECT_TRUE(told[0].contains(last.isEmpty() ? LanguageTexts().u_VideoUI().MsgNoRecording : last)) << told[0].toStdString();
    }
    sys::setOpenFailureHandler({});
    // Open failures are reported only through the handler, never in a message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(VideoForm, CloseHidesAndStopsTheVideo)
{
    form->show();
    Open("640X480");
    form->close();
    pumpFor(50);
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(form->DSVideo()->IsPlaying());
}


// What a folder holds, hidden files (temporary names) included.
QStringList Files(const QString& AFolder)
{
    QStringList files;
    // Subfolders are searched too, since stills and recordings go into dated folders.
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

bool Playable(const QString& AFile, int AMinFrames)
{
    const AviInfo avi = AviReader::read(AFile);
    // Each property is reported with its own EXPECT. The result adds up all of them except the
    // frame-count match, for use in callers' checks.
    EXPECT_TRUE(avi.valid) << avi.error.toStdString();
    EXPECT_TRUE(avi.hasIndex);
    EXPECT_GE(avi.videoChunks, AMinFrames);
    // The index needs at least one entry for every video and audio chunk.
    EXPECT_GE(avi.indexEntries, avi.videoChunks + avi.audioChunks);
    EXPECT_EQ(avi.totalFrames, uint32_t(avi.videoChunks)); // the header knows the whole length
    return avi.valid && avi.hasIndex && avi.videoChunks >= AMinFrames && avi.indexEntries >= avi.videoChunks + avi.audioChunks;
}

TEST_F(VideoForm, StillDuringARecordingKeepsOneFileAndThePreview)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    // A still resolution of 1024x768 is configured, yet during a recording the still comes from
    // the running 640x480 stream.
    Config->DefaultConfig.SaveResolution = cr1024x768;
    Open("640X480");
    form->RecordStart();
    ASSERT_TRUE(form->DSVideo()->IsRecording());
    const QString file = form->DSVideo()->RecordFile();
    WaitShownFrames(15);
    const QString still = TakeStill();
    EXPECT_EQ(QImageReader(still).size(), QSize(640, 480)); // from the running stream
    EXPECT_TRUE(form->DSVideo()->IsRecording());
    // The shown picture keeps its 640 width, so the stream was not switched for the still.
    EXPECT_EQ(form->ImgFrame->width(), 640);
    WaitShownFrames(15);
    form->RecordStop();
    QStringList avis = Files(Config->DefaultConfig.SavePath).filter(".AVI");
    // The still must not split the recording: SavePath holds exactly one AVI, the one that was
    // started.
    EXPECT_EQ(avis, QStringList { file });
    // 25 frames covers the two waits of 15 shown frames, before and after the still.
    EXPECT_TRUE(Playable(file, 25)); // both halves, around the still, in the one file
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, "\"" + file + "\" " + Language->u_VideoUI().SaveAs);
}

TEST_F(VideoForm, CameraLostWhileRecordingLeavesAPlayableFileAndSaysSo)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    Open("640X480");
    form->RecordStart();
    ASSERT_TRUE(form->DSVideo()->IsRecording());
    const QString file = form->DSVideo()->RecordFile();
    pumpFor(700);
    // The unplug is undone as soon as the error is shown, so the reopen at the end finds the
    // camera.
    capture::BuiltInPlug::setUnplugged(true);
    const bool told = pumpUntil([&] { return !boxes.shown.isEmpty(); });
    capture::BuiltInPlug::setUnplugged(false);
    ASSERT_TRUE(told);
    const auto& box = boxes.shown.last();
    EXPECT_EQ(box.kind, ui::MessageKind::Error);
    EXPECT_TRUE(box.text.contains(file)) << box.text.toStdString();
    // The message names the file but does not call it saved.
    EXPECT_FALSE(box.text.contains(Language->u_VideoUI().SaveAs)) << box.text.toStdString();
    EXPECT_FALSE(form->DSVideo()->IsRecording());
    EXPECT_FALSE(form->DSVideo()->IsPlaying()); // the camera is gone: told, not frozen in silence
    EXPECT_TRUE(Playable(file, 10));
    EXPECT_EQ(Config->DefaultConfig.LastRecordFile, file);
    // Plugged in again, it opens as before.
    Open("640X480");
}

TEST_F(VideoForm, FullDiskLeavesNoPartStillAndNoSavedRecording)
{
    Config->DefaultConfig.RecordResolution = cr640x480;
    // A recording cut off by the full disk must leave this earlier LastRecordFile unchanged.
    Config->DefaultConfig.LastRecordFile = "earlier.avi";
    Open("640X480");
    QDir().mkpath(Config->DefaultConfig.SavePath);
    {
        // A 16 KiB limit stops the still from being written; the limit lasts only to the end of
        // this scope.
        FileSizeLimit full(16 * 1024);
        bool completed = false;
        form->OnStillShotCallBack = [&](TVideoForm*, const QString&) { completed = true; };
        form->StillShot(Config->DefaultConfig.SavePath, false);
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
        EXPECT_FALSE(completed);
    }
    EXPECT_EQ(boxes.shown.last().kind, ui::MessageKind::Error);
    // No cut-off still and no hidden temporary file remain anywhere under SavePath.
    EXPECT_EQ(Files(Config->DefaultConfig.SavePath), QStringList()); // nothing cut off, no temporary left
    EXPECT_FALSE(form->DSVideo()->WaitSnapShotFlush());

    boxes.shown.clear();
    QString file;
    {
        // A 256 KiB limit lets the recording start and then ends it once the file fills.
        FileSizeLimit full(256 * 1024);
        form->RecordStart();
        ASSERT_TRUE(form->DSVideo()->IsRecording());
        file = form->DSVideo()->RecordFile();
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    }
    const auto& box = boxes.shown.last();
    EXPECT_EQ(box.kind, ui::MessageKind::Error);
    EXPECT_TRUE(box.text.contains(file)) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(Language->u_VideoUI().SaveAs)) << box.text.toStdString();
    EXPECT_FALSE(form->DSVideo()->IsRecording());
    EXPECT_TRUE(form->DSVideo()->IsPlaying()); // the preview goes on
    EXPECT_EQ(Config->DefaultConfig.LastRecordFile, "earlier.avi");
    boxes.shown.clear();
    // Stopping after the failure shows nothing more, neither a second error nor a saved message.
    form->RecordStop(); // no second word, and no "saved"
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(VideoForm, RecordingCutOffByAFullDiskLeavesThePictureAndStillsInTheirFormat)
{
    // The picture runs at 800×600, the recordings are made at 640×480.
    Config->DefaultConfig.RecordResolution = cr640x480;
    Config->DefaultConfig.SaveResolution = crNone;
    Open("800X600");
    QDir().mkpath(Config->DefaultConfig.SavePath);
    {
        FileSizeLimit full(256 * 1024);
        form->RecordStart();
        ASSERT_TRUE(form->DSVideo()->IsRecording());
        // While recording, the stream runs at the recording width of 640.
        EXPECT_EQ(form->DSVideo()->VideoWidth(), 640);
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    }
    EXPECT_FALSE(form->DSVideo()->IsRecording());
    ASSERT_TRUE(form->DSVideo()->IsPlaying());
    // Once the disk cuts the recording off, the stream goes back to the 800X600 it ran at before.
    EXPECT_EQ(form->DSVideo()->CurrentVideoFormat(), Format("800X600"));
    EXPECT_EQ(form->DSVideo()->VideoWidth(), 800);
    EXPECT_EQ(form->ImgFrame->width(), 800);
    // The wait lasts until frames of the restored size are actually shown.
    ASSERT_TRUE(pumpUntil([&] { return form->ImgFrame->Frame().size() == QSize(800, 600); }));
    // Closing the record panel first makes the still follow the running picture at 800x600, since
    // crNone keeps the running size.
    form->MovieEscape(form->vxBtnMovieEscape); // closing the record panel
    EXPECT_EQ(QImageReader(TakeStill()).size(), QSize(800, 600));
    EXPECT_EQ(form->DSVideo()->VideoWidth(), 800);
}

}
