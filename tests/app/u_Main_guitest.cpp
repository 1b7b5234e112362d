// test-lock: updater
// test-needs: PowerTTS_M RecordTTS
// The toolbar on a real display, with the built-in camera only: its buttons by edition and camera
// model, their tags and hints, and the live video it starts.
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitFlashMsg.h"
#include "common/unitProcess.h"
#include "common/unitTools.h"
#include "doctools/u_tts.h"
#include "doctools/unitPowerTTS.h"
#include "platform/core/Runtime.h"
#include "platform/ini/IniFile.h"
#include "platform/media/Sound.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Scene.h"
#include "support/FakeReader.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/ScreenShows.h"
#include "support/TempHome.h"
#include "tests/video/ChipFakes.h"
#include "video/unitACamDll.h"
#include "video/unitSMIUtility.h"
#include "video/unitDefine.h"
#include "video/unitDShow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QWidget>
#include <tuple>
#include <utility>
#include <gtest/gtest.h>

namespace {

// Every toolbar that closes ends the user's updaters, also those of test runs of other checkouts.
const bool updaterLockHeld = (holdUpdaterLock(), true);

// Settings and texts read from an empty user folder, the camera list cut to the built-in one.
class ToolbarTest : public ::testing::Test {
protected:
    // The camera variable is set before the settings and texts load, so every toolbar made
    // afterwards sees only the built-in camera.
    void SetUp() override
    {
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        u_Config::Initialization();
        u_Language::Initialization();
        // ProgramEdition and DeviceModel are globals that several cases overwrite. Keeping them
        // here lets TearDown restore them for the next case.
        savedEdition = ProgramEdition;
        savedModel = DeviceModel;
    }
    // Undoes SetUp: the globals first, then the texts and settings, then the camera variable.
    void TearDown() override
    {
        ProgramEdition = savedEdition;
        DeviceModel = savedModel;
        u_Language::Finalization();
        u_Config::Finalization();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    // Points the global MainForm at the new toolbar before showing it. The caller owns the
    // returned pointer and hands it back to TearDownToolbar.
    ui::FormPtr<TMainForm> makeToolbar()
    {
        auto form = ui::Form::create<TMainForm>();
        MainForm = form.get();
        form->show();
        return form;
    }
    // Frees the toolbar before clearing MainForm, so once this returns the global never points at
    // a freed form and the pointer can take a new toolbar.
    void TearDownToolbar(ui::FormPtr<TMainForm>& form)
    {
        form.reset();
        MainForm = nullptr;
    }

    // An empty user folder for each case. Settings, config.ini and today's stills are read and
    // written under it, as the later checks through home.file show.
    TempHome home;
    // Zero only until SetUp copies the real values.
    int32_t savedEdition = 0;
    int32_t savedModel = 0;
};

// The names of the shown buttons of the command grid whose cell is at (X, Y).
QSet<QString> shownAt(TMainForm& t, float X, float Y)
{
    QSet<QString> names;
    // Only direct children of Layout1 are looked at, and each must be shown at exactly (X, Y).
    // Buttons of other editions that share the cell but are hidden stay out of the set.
    for (ui::Object* o : t.Layout1->children())
        if (o->isShown() && o->position() == QPointF(X, Y))
            names.insert(o->name());
    return names;
}

}

TEST_F(ToolbarTest, EachEditionShowsItsButtonsInTheSharedCells)
{
    struct Case {
        int Edition;
        QSet<QString> At70, At105;
    };
    // For each edition, the expected buttons in the cells at x 70 and x 105 of row 105. An empty
    // set means the cell stays empty in that edition, as edition 3 has at x 105.
    const Case cases[] = {
        { 0, { QStringLiteral("vxBtnEmail") }, { QStringLiteral("vxBtnPicasa") } },
        { 1, { QStringLiteral("vxBtnOCR") }, { QStringLiteral("vxBtnEbook") } },
        { 2, { QStringLiteral("vxBtnOCR") }, { QStringLiteral("vxBtnTTS") } },
        { 3, { QStringLiteral("vxBtnEmail") }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edition);
        // Set before makeToolbar, so the new toolbar is built for this edition.
        ProgramEdition = c.Edition;
        auto t = makeToolbar();
        EXPECT_EQ(shownAt(*t, 70, 105), c.At70);
        EXPECT_EQ(shownAt(*t, 105, 105), c.At105);
        // The same in every edition: the cloud button, no AR button, no grid button.
        EXPECT_EQ(shownAt(*t, 37, 105), QSet<QString> { QStringLiteral("vxBtnNDrive") });
        EXPECT_EQ(shownAt(*t, 37, 0), QSet<QString> { QStringLiteral("vxBtnLed") });
        EXPECT_FALSE(t->vxBtnAR->isShown());
        // One title picture, the edition's, at the title's place.
        const TvxImage* titles[] = { t->imgTitleAF_M, t->imgTitleEbook_M, t->imgTitleTTS_M, t->imgTitleAR_M };
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(titles[e]->isShown(), e == c.Edition) << e;
            EXPECT_EQ(titles[e]->position(), QPointF(14, 18)) << e;
            // The other editions' titles are never drawn; the edition's own has its picture.
            if (e != c.Edition) {
                EXPECT_TRUE(titles[e]->pictureToCome()) << e;
            } else {
                EXPECT_FALSE(titles[e]->bitmap().isEmpty());
            }
        }
        // The board skin's small titles follow the same choice (the board skin itself is hidden).
        const TvxImage* small[] = { t->imgTitleAF_S, t->imgTitleEbook_S, t->imgTitleTTS_S, t->imgTitleAR_S };
        // Checked by their own visible flag, since the board skin holding them is hidden.
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(small[e]->visible(), e == c.Edition) << e;
            EXPECT_EQ(small[e]->position(), QPointF(26, 31)) << e;
            if (e != c.Edition) {
                EXPECT_TRUE(small[e]->pictureToCome()) << e;
            }
        }
        // Each edition's toolbar is destroyed before the next is made, so MainForm points at one
        // toolbar at a time.
        TearDownToolbar(t);
    }
}

TEST_F(ToolbarTest, TheZoomAndResolutionTextsStayOffTheThumbnailAtBothMenuSizes)
{
    for (bool large : { false, true }) {
        SCOPED_TRACE(large ? "large" : "small");
        // Set before the toolbar is built, so its root scale follows: 1 for large menus, 0.85 for
        // small ones.
        Config->DefaultConfig.MenuSizeLarge = large;
        auto t = makeToolbar();
        const float scale = large ? 1.0f : 0.85f;
        ASSERT_FLOAT_EQ(float(t->Root->scale().x()), scale);
        // Absolute rects are in scene coordinates, so they compare directly with the other
        // controls' rects.
        const QRectF zoom = t->vxTxtZoom->absoluteRect();
        const QRectF res = t->vxtxtVideoRes->absoluteRect();
        // The thumbnail and its frame fill the panel: the texts keep out of it, and off the
        // toggle button and the brightness bar below.
        for (const ui::Object* o : { static_cast<ui::Object*>(t->pnlNavigation), static_cast<ui::Object*>(t->vxBtnToggleNavigation),
                 static_cast<ui::Object*>(t->vxTrackBrightness) }) {
            EXPECT_FALSE(zoom.intersects(o->absoluteRect())) << o->name().toStdString();
            EXPECT_FALSE(res.intersects(o->absoluteRect())) << o->name().toStdString();
        }
        // Both texts together must lie within the skin picture.
        EXPECT_TRUE(t->imgBackground->absoluteRect().contains(zoom.united(res)));
        // The widest texts they show do not run into each other: the zoom from the left edge,
        // the resolution up to the right one.
        auto inkWidth = [&](const TvxText* text, const QString& sample) {
            // Font metrics give the unscaled advance. Multiplying by the root scale gives the
            // width as drawn, for example 0.85 times the advance with small menus.
            return QFontMetricsF(text->font().toQFont()).horizontalAdvance(sample) * scale;
        };
        // 400% and 2592X1944 are taken as the widest texts the two fields show. The zoom text's
        // right end must stay left of where the resolution text, ending at its rect's right edge,
        // begins.
        EXPECT_LT(zoom.left() + inkWidth(t->vxTxtZoom, QStringLiteral("400%")), res.right() - inkWidth(t->vxtxtVideoRes, QStringLiteral("2592X1944")));
        // The resolution sample must also fit within its own field's width.
        EXPECT_LE(inkWidth(t->vxtxtVideoRes, QStringLiteral("2592X1944")), res.width());
        TearDownToolbar(t);
    }
}

TEST_F(ToolbarTest, FocusAndLightNeedASupportedCameraModel)
{
    for (int model : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(model);
        DeviceModel = model;
        auto t = makeToolbar();
        // Models 2 and 3 enable focus and light. Models 0 and 1 keep both buttons shown but
        // disabled.
        const bool supported = model >= 2;
        EXPECT_TRUE(t->vxBtnFocus->isShown());
        EXPECT_TRUE(t->vxBtnLed->isShown());
        EXPECT_EQ(t->vxBtnFocus->enabled(), supported);
        EXPECT_EQ(t->vxBtnLed->enabled(), supported);
        TearDownToolbar(t);
    }
}

TEST_F(ToolbarTest, ButtonsCarryTheirTagsHintsAndHandCursor)
{
    auto t = makeToolbar();
    // Hints are compared with the loaded language table, so the check holds in any language.
    const THint_Menu& h = Language->Hint_Menu();
    struct Case {
        ui::Object* Control;
        int Tag;
        QString Hint;
    };
    // The tags are the command numbers that ExecuteCommand takes elsewhere in this file: 10
    // captures, 18 opens the editor, 16 compares and 888 opens the settings.
    const Case cases[] = {
        { t->vxBtnToggleNavigation, 1, QString() },
        { t->vxBtnFocus, 5, h.AutoFocus }, { t->vxBtnLed, 6, h.LedOff }, { t->vxBtnGrid, 7, h.ShowGrid },
        { t->vxBtnRotate, 8, h.Rotation }, { t->vxBtnNegative, 9, h.Negative },
        { t->vxBtnCapture, 10, h.Capture }, { t->vxBtnAutoCapture, 11, h.AutoCapture },
        { t->vxBtnMovie, 12, h.RecordMode }, { t->vxBtnOpen, 13, h.OpenCapture },
        { t->vxBtnZoomIn, 14, h.ZoomIn }, { t->vxBtnZoomOut, 15, h.ZoomOut },
        { t->vxBtnCompare, 16, h.Split }, { t->vxBtnArea, 17, h.SelectArea },
        { t->vxBtnEditor, 18, h.Editor }, { t->vxBtnNDrive, 19, h.Ndrive }, { t->vxBtnAR, 20, h.AR },
        { t->vxBtnEmail, 21, h.Email }, { t->vxBtnPicasa, 22, h.Picasa }, { t->vxBtnOCR, 23, h.OCR },
        { t->vxBtnEbook, 24, h.EBOOK }, { t->vxBtnTTS, 25, h.TTS },
        { t->vxBtnDraw, 26, h.BoardMode }, { t->vxBtnIcon, 27, h.Iconize },
        { t->vxBtnMinimize, 777, h.Minimize }, { t->vxBtnSetting, 888, h.Setting },
        { t->vxBtnTerminate, 999, h.EXIT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control->name().toStdString());
        EXPECT_EQ(c.Control->tag(), c.Tag);
        EXPECT_EQ(c.Control->cursor(), Qt::PointingHandCursor);
        // A null hint marks a control whose hint is not checked, as with the navigation toggle. An
        // empty but non-null hint fails the next line.
        if (!c.Hint.isNull()) {
            EXPECT_FALSE(c.Hint.isEmpty());
            EXPECT_EQ(c.Control->hint(), c.Hint);
            EXPECT_TRUE(c.Control->showHint());
        }
        // Every listed control must have a click handler bound.
        EXPECT_TRUE(bool(c.Control->OnClick));
    }
    // The track bars act by value, not by clicks; once the camera runs, their tags are the
    // camera property they are bound to.
    ASSERT_TRUE(t->IsVideoPlaying());
    // Brightness must be bound as property 0 and contrast as property 1, and neither bar may have
    // a click handler.
    for (auto [bar, index, hint] : { std::tuple { t->vxTrackBrightness, 0, h.Brightness }, std::tuple { t->vxTrackContrast, 1, h.Contrast } }) {
        EXPECT_EQ(bar->tag(), index);
        EXPECT_EQ(bar->hint(), hint);
        EXPECT_FALSE(bool(bar->OnClick));
        EXPECT_EQ(bar->cursor(), Qt::PointingHandCursor);
    }
    TearDownToolbar(t);
}

TEST_F(ToolbarTest, TheWindowIsTheSkinBesideTheAutoCaptureRoomAlwaysOnTop)
{
    auto t = makeToolbar();
    // The client size is checked with small menus only.
    EXPECT_EQ(t->clientWidth(), 492);
    EXPECT_EQ(t->clientHeight(), 358);
    EXPECT_TRUE(t->stayOnTop());
    EXPECT_TRUE(t->transparent());
    EXPECT_EQ(t->borderStyle(), ui::BorderStyle::None);
    // Small menus unless the settings ask for large ones.
    EXPECT_EQ(t->Root->scale(), QPointF(0.85f, 0.85f));
    EXPECT_EQ(t->MenuType(), mtVideo);
    TearDownToolbar(t);
    // Changed between two toolbars, so the second one must come up at scale 1.
    Config->DefaultConfig.MenuSizeLarge = true;
    t = makeToolbar();
    EXPECT_EQ(t->Root->scale(), QPointF(1, 1));
    TearDownToolbar(t);
}

TEST_F(ToolbarTest, StartingOpensTheBuiltInCameraWhenNoneIsConfigured)
{
    // A device name no camera has, so the toolbar must fall back to the built-in camera, the only
    // one listed while VORNVIEW_BUILTIN_CAMERA_ONLY is set.
    Config->DefaultConfig.VideoDevice = QStringLiteral("No such camera");
    auto t = makeToolbar();
    ASSERT_NE(t->VideoForm(), nullptr);
    EXPECT_TRUE(t->VideoForm()->visible());
    EXPECT_TRUE(t->IsVideoPlaying());
    // The resolution text holds an X only once a format runs, as in 640X480, so polling for it
    // waits for the first format.
    EXPECT_TRUE(pumpUntil([&] { return t->ResolutionText().contains(QLatin1Char('X')); }));
    // The stored zoom factor as a rounded percentage: a factor of 1.0 shows 100%.
    EXPECT_EQ(t->vxTxtZoom->text(), QStringLiteral("%1%").arg(qRound(Config->DefaultConfig.ZoomValue * 100)));
    // The close button ends the live video and closes the toolbar; a settings window closed
    // without applying leaves both as they are.
    t->ShowSettingsWindow = [] { return false; };
    for (ui::Object* b : { static_cast<ui::Object*>(t->vxBtnSetting) }) {
        // The handler is called directly with the button as sender, as a click would call it.
        b->OnClick(b);
        EXPECT_TRUE(t->IsVideoPlaying());
        EXPECT_TRUE(t->visible());
    }
    t->vxBtnTerminate->OnClick(t->vxBtnTerminate);
    EXPECT_FALSE(t->IsVideoPlaying());
    EXPECT_FALSE(t->visible());
    TearDownToolbar(t);
}

TEST_F(ToolbarTest, TheZoomTextRoundsToTheNearestWholePercent)
{
    auto t = makeToolbar();
    // 0.975 is 97.5% and must show 98%, and 1.0125 is 101.25% and must show 101%. The text rounds
    // to the nearest percent rather than cutting off.
    for (auto [zoom, text] : { std::pair { 0.975f, "98%" }, std::pair { 1.0125f, "101%" }, std::pair { 2.0f, "200%" } }) {
        t->VideoForm()->SetZoom(zoom);
        EXPECT_EQ(t->vxTxtZoom->text(), QLatin1String(text)) << zoom;
    }
    TearDownToolbar(t);
}

TEST_F(ToolbarTest, StoredCameraValuesReachTheBarsTheNumbersAndTheCamera)
{
    // The stored values are set before the toolbar is built, so starting the camera must carry
    // them to each bar, the number beside it and the engine.
    VideoPropertyConfig->PropertyRecord.Brightness = 40;
    VideoPropertyConfig->PropertyRecord.Contrast = 20;
    auto t = makeToolbar();
    ASSERT_TRUE(t->IsVideoPlaying());
    TDSVideo& engine = *t->VideoForm()->DSVideo();
    EXPECT_EQ(t->vxTrackBrightness->value(), 40);
    EXPECT_EQ(t->txtBrightness->text(), QStringLiteral("40"));
    EXPECT_EQ(engine.Brightness(), 40);
    EXPECT_EQ(t->vxTrackContrast->value(), 20);
    EXPECT_EQ(t->txtContrast->text(), QStringLiteral("20"));
    EXPECT_EQ(engine.Contrast(), 20);
    // Moving a bar sets the camera and the number beside it at once.
    t->vxTrackBrightness->setValue(55);
    EXPECT_EQ(t->txtBrightness->text(), QStringLiteral("55"));
    EXPECT_EQ(engine.Brightness(), 55);
    TearDownToolbar(t);
}

TEST_F(ToolbarTest, WithNothingStoredTheNumbersTellWhatTheBarsHold)
{
    // With both properties marked VideoPropertyNotStored, the numbers are compared with whatever
    // the bars hold, rounded, since a bar value may have a fraction.
    VideoPropertyConfig->PropertyRecord.Brightness = VideoPropertyNotStored;
    VideoPropertyConfig->PropertyRecord.Contrast = VideoPropertyNotStored;
    auto t = makeToolbar();
    ASSERT_TRUE(t->IsVideoPlaying());
    // The placeholder "100" is gone even where the bar kept its value.
    EXPECT_EQ(t->txtBrightness->text(), QString::number(qRound(t->vxTrackBrightness->value())));
    EXPECT_EQ(t->txtContrast->text(), QString::number(qRound(t->vxTrackContrast->value())));
    EXPECT_NE(t->txtBrightness->text(), QStringLiteral("100"));
    TearDownToolbar(t);
}

// ---------------------------------------------------------------------------------------------
// Live-mode commands

namespace {

// The toolbar as the program has it: its toast window, the shutter sound beside the program
// (played by a double: the test machines have no sound card) and the clicks of a real mouse.
class ToolbarCommands : public ToolbarTest {
protected:
    void SetUp() override
    {
        // Builds on the base SetUp and then adds the tools, the shutter path and the toast.
        // TearDown undoes these in reverse order before the base TearDown runs.
        ToolbarTest::SetUp();
        unitTools_Initialization();
        // The shutter file is taken from the source tree named by VORNVIEW_SOURCE_DIR. The sound
        // double records the path it is given, which later checks compare with this one.
        WorkTool->ShutterSound = qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + QStringLiteral("/resources/shipped/Shutter.wav");
        toast = ui::Form::create<TFlashMsgBox>();
        // Made global as FlashMsgBox before any toolbar exists. The checks read its visibility and
        // text through toast.
        FlashMsgBox = toast.get();
        // What the desktop cannot open is told as the program tells it.
        sys::setOpenFailureHandler(ShowOpenFailure);
    }
    void TearDown() override
    {
        // Cleared first, then the toast's global before the toast itself, in the reverse order of
        // SetUp.
        sys::setOpenFailureHandler({});
        FlashMsgBox = nullptr;
        toast.reset();
        unitTools_Finalization();
        ToolbarTest::TearDown();
    }

    // A left click at the middle of a control, as the window system delivers it.
    static void click(ui::Form& t, ui::Object* control)
    {
        // Events go to the scene's native widget, where the window system would send them, so hit
        // testing and handlers run as for a real click.
        QWidget* viewport = t.scene().nativeWidget();
        ASSERT_NE(viewport, nullptr);
        const QPointF at = control->absoluteRect().center();
        // A press with the left button held, then a release with no button held, both at the
        // control's centre in scene coordinates and in the matching global position.
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    }

    // The running toolbar with its first frames in.
    ui::FormPtr<TMainForm> liveToolbar()
    {
        auto t = makeToolbar();
        EXPECT_TRUE(t->IsVideoPlaying());
        // Waits until the video form's frame image is not null, so commands that need a picture,
        // such as captures, have one.
        EXPECT_TRUE(pumpUntil([&] { return !t->VideoForm()->ImgFrame->Frame().isNull(); }));
        return t;
    }

    QString todaysFolder() const
    {
        // Stills land in a folder under SavePath named after the current date in the yyyy-mm-dd
        // pattern.
        return Config->DefaultConfig.SavePath + QLatin1Char('/') + core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime::currentDateTime());
    }

    QStringList stillsIn(const QString& folder) const
    {
        // Returns bare names, so callers join them to the folder to get a path.
        return QDir(folder).entryList({ QStringLiteral("*.JPG") }, QDir::Files);
    }

    // Counts the frames the navigation view gets from now on.
    void countNavigationFrames(TVideoForm& video)
    {
        // Wraps the current callback, captured by value, so each frame is counted and still
        // reaches the toolbar. Calling this twice would wrap the wrapper and count each frame
        // twice.
        video.Callback_Navigation = [this, navigation = video.Callback_Navigation](const QImage& b, const TexRect& v, const TexRect& s) {
            ++navigationFrames;
            navigation(b, v, s);
        };
    }
    // Waits until the navigation view has had `count` more frames.
    void nextNavigationFrames(int count)
    {
        // The count is taken first, so only later frames count: with 7 seen and count 3, it waits
        // for 10.
        const int seen = navigationFrames;
        EXPECT_TRUE(pumpUntil([&] { return navigationFrames >= seen + count; }));
    }

    // The toolbar's navigation panel on the screen as its scene paints it.
    static bool screenShowsNavigation(TMainForm& t)
    {
        // The panel's rect, rounded out to whole pixels, is cut from the scene's grab and compared
        // with the screen at the toolbar's position plus the panel's offset.
        const QRect area = t.pnlNavigation->absoluteRect().toAlignedRect();
        return screenShowsOpaquePixels(t.scene().grab().copy(area), QPoint(t.left(), t.top()) + area.topLeft());
    }

    // Raised from the video form's callback, which runs while events are pumped.
    int navigationFrames = 0;
    ui::FormPtr<TFlashMsgBox> toast;
    // The sound, message box and program launcher doubles. The checks read played, shown and calls
    // from them.
    media::SoundPlayerDouble sound;
    ui::MessageBoxDouble boxes;
    // Cases that let the fake reader really run call setProcessLauncher(nullptr), then set this
    // double back before they end.
    sys::ProcessLauncherDouble launcher;
};

// The density unit and the two densities of a JFIF header.
std::tuple<int, int, int> JfifDensity(const QString& file)
{
    // Gives -1 for all three values when the file cannot be opened or is not a JFIF file.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return { -1, -1, -1 };
    const QByteArray b = f.read(20);
    // After the SOI marker, the APP0 marker and its length, the signature starts at byte 6. At
    // least 18 bytes are needed to reach the last byte of the Y density.
    if (b.size() < 18 || b.mid(6, 5) != QByteArray("JFIF\0", 5))
        return { -1, -1, -1 };
    // A big-endian 16-bit read: the bytes 0x01 and 0x2C give 300.
    auto u16 = [&b](int i) { return (uint8_t(b[i]) << 8) | uint8_t(b[i + 1]); };
    // Byte 13 is the density unit, where 1 means dots per inch in JFIF. The X density starts at
    // byte 14 and the Y density at byte 16.
    return { uint8_t(b[13]), u16(14), u16(16) };
}

}

TEST_F(ToolbarCommands, ClickingCaptureWritesA300DpiStillOfTodayAndToastsItsName)
{
    auto t = liveToolbar();
    click(*t, t->vxBtnCapture);
    // Waits for exactly one still in today's folder and for the toast, since the capture completes
    // while events are pumped.
    ASSERT_TRUE(pumpUntil([&] { return stillsIn(todaysFolder()).size() == 1 && toast->visible(); }));
    const QString file = todaysFolder() + QLatin1Char('/') + stillsIn(todaysFolder()).first();
    // Unit 1 with 300 both ways: the still is marked 300 dots per inch.
    EXPECT_EQ(JfifDensity(file), std::make_tuple(1, 300, 300));
    EXPECT_FALSE(QImage(file).isNull());
    // The toast is the full path in quotes, a space, and the language's capture message.
    EXPECT_EQ(toast->txtText->text(), QLatin1Char('"') + file + QStringLiteral("\" ") + Language->u_MainUI().MsgCapture);
    // The shutter sound was waited for, the snapshot given back, the camera runs on.
    EXPECT_EQ(sound.played, QStringList { WorkTool->ShutterSound });
    EXPECT_FALSE(t->VideoForm()->DSVideo()->WaitSnapShotFlush());
    EXPECT_TRUE(t->IsVideoPlaying());
    EXPECT_TRUE(boxes.shown.isEmpty());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, ACaptureWithoutShutterSoundOrSoundCardIsSavedAllTheSame)
{
    const QString shipped = WorkTool->ShutterSound;
    for (const bool missing : { true, false }) {
        SCOPED_TRACE(missing);
        sound.played.clear();
        // NoOutput makes the double answer as a machine without a sound card would. In both rounds
        // the still must be saved anyway.
        sound.answer = media::SoundResult::NoOutput;
        // A path in the empty user folder where no file exists.
        WorkTool->ShutterSound = missing ? home.file(QStringLiteral("Shutter.wav")) : shipped;
        auto t = liveToolbar();
        const int before = int(stillsIn(todaysFolder()).size());
        // Hidden first, so the wait below sees this capture's toast and not an earlier one.
        toast->hide();
        t->ExecuteCommand(10);
        ASSERT_TRUE(pumpUntil([&] { return int(stillsIn(todaysFolder()).size()) == before + 1 && toast->visible(); }));
        // A missing file is never handed to the player. An existing one is handed over once, even
        // though the double reports no output.
        EXPECT_EQ(sound.played.size(), missing ? 0 : 1);
        TearDownToolbar(t);
    }
}

TEST_F(ToolbarCommands, RotatingFourTimesComesBackToZeroAndIsStoredAtExit)
{
    auto t = liveToolbar();
    // Each click adds 90 degrees and 270 wraps back to 0. The stored rotation follows every step
    // at once, not only at exit.
    const std::pair<float, TRotateValue> steps[] = { { 90, rvRotate90 }, { 180, rvRotate180 }, { 270, rvRotate270 }, { 0, rvRotate0 } };
    for (auto [angle, value] : steps) {
        click(*t, t->vxBtnRotate);
        EXPECT_EQ(t->VideoForm()->RotateAngle(), angle);
        EXPECT_EQ(Config->DefaultConfig.DefaultRotation, value);
    }
    TearDownToolbar(t);
    // Finalizing the settings stores them in config.ini under the user folder. They are read back
    // there with -1 as the default, so a missing key fails the check.
    u_Config::Finalization();
    ini::IniFile ini(home.file(QStringLiteral("config.ini")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SAVE"), QStringLiteral("DefaultRotation"), -1), int(rvRotate0));
    // Initialized again so that TearDown can finalize the settings as in any other case.
    u_Config::Initialization();
}

TEST_F(ToolbarCommands, DisabledFocusAndLightDoNothingOnCameraModelZero)
{
    DeviceModel = 0;
    auto t = liveToolbar();
    EXPECT_TRUE(t->vxBtnFocus->isShown());
    EXPECT_TRUE(t->vxBtnLed->isShown());
    EXPECT_FALSE(t->vxBtnFocus->enabled());
    EXPECT_FALSE(t->vxBtnLed->enabled());
    const QString hint = t->vxBtnLed->hint();
    // 5 and 6 are the focus and light tags. Run directly, they must do nothing on model 0, just as
    // the disabled buttons do.
    t->ExecuteCommand(5);
    t->ExecuteCommand(6);
    // The light's hint changes when the light toggles, so an unchanged hint shows that command 6
    // did nothing.
    EXPECT_EQ(t->vxBtnLed->hint(), hint);
    EXPECT_TRUE(t->IsVideoPlaying());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, DraggingTheBrightnessBarSetsTheCameraAndTheNumber)
{
    auto t = liveToolbar();
    TDSVideo& engine = *t->VideoForm()->DSVideo();
    TvxHudTrackBar& bar = *t->vxTrackBrightness;
    QWidget* viewport = t->scene().nativeWidget();
    const QRectF r = bar.absoluteRect();
    // Press near the left end of the groove and drag to near its right end.
    const QPointF from(r.left() + r.width() * 0.2, r.center().y());
    const QPointF to(r.left() + r.width() * 0.8, r.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    // The press alone moves the bar to the pressed point, so its value is read right after and
    // must already have reached the engine and the text.
    const float low = bar.value();
    // The engine and the text get the bar value rounded to a whole number, so a bar at 23.6 gives
    // 24.
    EXPECT_EQ(engine.Brightness(), qRound(low));
    EXPECT_EQ(t->txtBrightness->text(), QString::number(qRound(low)));
    // A move with the left button held is a drag. The button field is NoButton because no button
    // changed.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    const float high = bar.value();
    // The drag runs from 20% to 80% of the bar's width, so the value must rise.
    EXPECT_GT(high, low);
    EXPECT_EQ(engine.Brightness(), qRound(high));
    EXPECT_EQ(t->txtBrightness->text(), QString::number(qRound(high)));
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, TheLightTogglesOnModelsTwoAndThreeAndItsHintTellsWhatThePressWillDo)
{
    // Records the calls the fake chip libraries make, read later as lines.
    FakeChipLog log;
    TSMIUtility smi(FakeChipLibrary("smiutility", "full", "libSMIUtility.so"));
    TACamDll acam(FakeChipLibrary("acamdll", "full", "libACamDll.so"));
    // SMIUtility and ACamDll are globals. They point at the fakes for the whole case and are put
    // back at its end.
    TSMIUtility* const oldSmi = SMIUtility;
    TACamDll* const oldAcam = ACamDll;
    SMIUtility = &smi;
    ACamDll = &acam;
    const THint_Menu& h = Language->Hint_Menu();
    for (int model : { 2, 3 }) {
        SCOPED_TRACE(model);
        DeviceModel = model;
        auto t = liveToolbar();
        // Model 2's light is read from the SMI utility fake, model 3's from the ACam fake.
        auto lightOn = [&] { return model == 2 ? smi.LED() : acam.LED(); };
        const bool first = lightOn();
        click(*t, t->vxBtnLed);
        EXPECT_NE(lightOn(), first);
        // The hint names what the next press will do: LedOff while the light is on, LedOn while it
        // is off.
        EXPECT_EQ(t->vxBtnLed->hint(), lightOn() ? h.LedOff : h.LedOn);
        click(*t, t->vxBtnLed);
        EXPECT_EQ(lightOn(), first);
        EXPECT_EQ(t->vxBtnLed->hint(), lightOn() ? h.LedOff : h.LedOn);
        TearDownToolbar(t);
    }
    // Model 2 focuses through its chip library, once per press.
    DeviceModel = 2;
    auto t = liveToolbar();
    // Cleared after the toolbar has started, so only the calls of the one focus press remain.
    log.clear();
    click(*t, t->vxBtnFocus);
    // One press on model 2 resets the autofocus and then runs it once.
    EXPECT_EQ(log.lines(), (QStringList { "AF_Reset", "AF_Once" }));
    TearDownToolbar(t);
    SMIUtility = oldSmi;
    ACamDll = oldAcam;
}

TEST_F(ToolbarCommands, TheEditorGetsTheStillAsOneArgumentWithoutAShell)
{
    QTemporaryDir programs;
    // A name with a space and a semicolon. Run through a shell, the part after the semicolon would
    // become a command of its own. As a program path it must reach the launcher unchanged.
    const QString editor = programs.filePath(QStringLiteral("my editor; rm -rf"));
    {
        QFile f(editor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A shell script that does nothing, made executable for its owner, so the path names a
        // program that can start.
        f.write("#!/bin/sh\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    Config->DefaultConfig.ImageEditorPath = editor;
    auto t = liveToolbar();
    click(*t, t->vxBtnEditor);
    ASSERT_TRUE(pumpUntil([&] { return !launcher.calls.empty(); }));
    // Exactly one launch: the editor, and no desktop opener besides it.
    ASSERT_EQ(launcher.calls.size(), 1u);
    const QStringList stills = stillsIn(todaysFolder());
    ASSERT_EQ(stills.size(), 1);
    const sys::ProcessRequest& r = launcher.calls[0].request;
    EXPECT_EQ(r.program, editor);
    // One argument, the whole still path, not split at spaces.
    EXPECT_EQ(r.arguments, QStringList { todaysFolder() + QLatin1Char('/') + stills.first() });
    EXPECT_EQ(r.workingFolder, todaysFolder());
    // ProcessWait::None: the toolbar does not wait for the editor to end.
    EXPECT_EQ(launcher.calls[0].wait, sys::ProcessWait::None);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // No shutter sound and no toast: this still is for the editor.
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_FALSE(toast->visible());
    EXPECT_FALSE(t->VideoForm()->DSVideo()->WaitSnapShotFlush());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, WithoutAnEditorOfItsOwnTheDesktopsImageApplicationOpensTheStill)
{
    // With an empty editor path, the still goes to xdg-open instead.
    Config->DefaultConfig.ImageEditorPath.clear();
    auto t = liveToolbar();
    t->ExecuteCommand(18);
    ASSERT_TRUE(pumpUntil([&] { return !launcher.calls.empty(); }));
    const QStringList stills = stillsIn(todaysFolder());
    ASSERT_EQ(stills.size(), 1);
    EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList { todaysFolder() + QLatin1Char('/') + stills.first() });
    EXPECT_TRUE(boxes.shown.isEmpty());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, AnEditorThatCannotStartIsReportedAndTheNextCaptureStillWorks)
{
    struct Case {
        const char* Name;
        QString Editor;
        bool Starts;
        bool OpenerTells; // the desktop's opener tells, not the editor's own message
    };
    // A path with no file, an existing file that is not a program, and an empty path with an
    // opener that cannot start. The first two show the program's own no-editor message, the last
    // the opener's failure.
    const Case cases[] = {
        { "missing editor", home.file(QStringLiteral("no-such-editor")), true, false },
        { "not a program", home.file(QStringLiteral("config.ini")), true, false },
        { "no desktop opener", QString(), false, true },
    };
    // Creates config.ini as an empty file, so the second case names a file that exists but is not
    // executable.
    QFile(home.file(QStringLiteral("config.ini"))).open(QIODevice::WriteOnly);
    const Tu_MainUI& m = Language->u_MainUI();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Config->DefaultConfig.ImageEditorPath = c.Editor;
        // The launcher double's start answer: false makes even xdg-open fail to start.
        launcher.answer.started = c.Starts;
        boxes.shown.clear();
        auto t = liveToolbar();
        t->ExecuteCommand(18);
        // Waits for the message, which may come only while events are pumped.
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        if (c.OpenerTells) {
            EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("xdg-open"))) << boxes.shown[0].text.toStdString();
        } else {
            EXPECT_EQ(boxes.shown[0].text, m.MsgNoneImageEditor);
            EXPECT_EQ(boxes.shown[0].caption, m.MsgCaptionNoneImageEditor);
        }
        // The snapshot must be given back even though the editor failed.
        EXPECT_FALSE(t->VideoForm()->DSVideo()->WaitSnapShotFlush());
        // Starting works again for the capture that follows, which must toast and add no second
        // message.
        launcher.answer.started = true;
        toast->hide();
        t->ExecuteCommand(10);
        EXPECT_TRUE(pumpUntil([&] { return toast->visible(); }));
        EXPECT_EQ(boxes.shown.size(), 1);
        TearDownToolbar(t);
    }
}

TEST_F(ToolbarCommands, PagesAndTheCaptureFolderOpenThroughTheDesktopOnly)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("evil.sh"));
    // An empty file with a script's name. A cloud or mail setting that names it must not be
    // opened.
    QFile(program).open(QIODevice::WriteOnly);
    struct Case {
        int Tag;
        QString Cloud, Email;
        QStringList Opened; // the xdg-open arguments, none when nothing may open
    };
    const QString save = Config->DefaultConfig.SavePath + QStringLiteral("/not yet");
    const Case cases[] = {
        { 19, QStringLiteral("https://drive.example.org/u/1"), {}, { QStringLiteral("https://drive.example.org/u/1") } },
        { 19, QString(), {}, {} },
        { 19, program, {}, {} },
        { 19, QStringLiteral("file://") + program, {}, {} },
        { 21, {}, QStringLiteral("https://mail.example.org/"), { QStringLiteral("https://mail.example.org/") } },
        { 21, {}, QStringLiteral("mailto:class@example.org"), { QStringLiteral("mailto:class@example.org") } },
        { 21, {}, QString(), { TConfig::DefaultEmailPath() } },
        { 21, {}, program, {} },
        { 22, {}, {}, { PhotoSharingPage } },
    };
    auto t = liveToolbar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tag);
        Config->DefaultConfig.CloudSite = c.Cloud;
        Config->DefaultConfig.EmailPath = c.Email;
        launcher.calls.clear();
        boxes.shown.clear();
        t->ExecuteCommand(c.Tag);
        if (c.Opened.isEmpty()) {
            // When something was launched by mistake, its arguments are printed to show what.
            EXPECT_TRUE(launcher.calls.empty()) << (launcher.calls.empty() ? "" : launcher.calls[0].request.arguments.join(' ').toStdString());
            EXPECT_EQ(boxes.shown.size(), 1); // and says why
            continue;
        }
        EXPECT_TRUE(boxes.shown.isEmpty());
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("xdg-open"));
        EXPECT_EQ(launcher.calls[0].request.arguments, c.Opened);
    }
    // The capture folder opens even before the first still has made it.
    Config->DefaultConfig.SavePath = save;
    launcher.calls.clear();
    boxes.shown.clear();
    click(*t, t->vxBtnOpen);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList { save });
    EXPECT_TRUE(QFileInfo(save).isDir());
    EXPECT_TRUE(boxes.shown.isEmpty());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, APageOrFolderThatDoesNotOpenIsToldOnceWithWhatAndWhy)
{
    struct Case {
        const char* Name;
        int Tag;
        QString Cloud;
        int OpenerExit; // how the opener ends; -1: it cannot be started
        QString What, Why;
    };
    const QString folder = Config->DefaultConfig.SavePath;
    const QString cloud = QStringLiteral("https://drive.example.org/u/1");
    // Each case pairs a command with the way its opener fails: an exit code above 0 given later
    // through onEnd, or -1 for an opener that cannot start. The message must name both what was
    // opened and why.
    const Case cases[] = {
        { "no browser for the cloud", 19, cloud, 3, cloud, core::text(core::Text::ShellNoHandler, { core::text(core::Text::HandlerWebBrowser) }) },
        { "no cloud page set", 19, QString(), 0, QString(), core::text(core::Text::ShellNothingToOpen) },
        { "no opener for mail", 21, {}, -1, TConfig::DefaultEmailPath(), core::text(core::Text::ShellNoOpener, { QStringLiteral("xdg-open") }) },
        { "photo page fails", 22, {}, 4, PhotoSharingPage, core::text(core::Text::ShellHandlerFailed, { core::text(core::Text::HandlerWebBrowser) }) },
        { "no file manager", 13, {}, 3, folder, core::text(core::Text::ShellNoHandler, { core::text(core::Text::HandlerFileManager) }) },
    };
    auto t = liveToolbar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Config->DefaultConfig.CloudSite = c.Cloud;
        Config->DefaultConfig.EmailPath.clear();
        launcher.calls.clear();
        boxes.shown.clear();
        // Starting fails only for -1. Exit code 0 is never fed back, so the empty cloud page's
        // message must come from the toolbar itself.
        launcher.answer.started = c.OpenerExit >= 0;
        t->ExecuteCommand(c.Tag);
        // The opener ends later, from the event loop.
        if (!launcher.calls.empty() && c.OpenerExit > 0) {
            ASSERT_TRUE(launcher.calls[0].request.onEnd);
            sys::ProcessOutcome end;
            end.started = end.finished = true;
            end.exitCode = c.OpenerExit;
            launcher.calls[0].request.onEnd(end);
        }
        // Exactly one message per failure, not one when starting and another at the end.
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(boxes.shown[0].text.contains(c.What)) << boxes.shown[0].text.toStdString();
        // In the words of the language table the program has loaded.
        EXPECT_TRUE(boxes.shown[0].text.contains(c.Why)) << boxes.shown[0].text.toStdString();
    }
    // An opener that ends well, or runs on, tells nothing.
    launcher.answer.started = true;
    boxes.shown.clear();
    Config->DefaultConfig.CloudSite = cloud;
    // finished true with exit 0 is a clean end. finished false with timedOut is an opener still
    // running when the wait ran out. Neither may show a message.
    for (bool finished : { true, false }) {
        launcher.calls.clear();
        t->ExecuteCommand(19);
        ASSERT_EQ(launcher.calls.size(), 1u);
        sys::ProcessOutcome end;
        end.started = true;
        end.finished = finished;
        end.timedOut = !finished;
        end.exitCode = finished ? 0 : -1;
        launcher.calls[0].request.onEnd(end);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, WhileASeriesWaitsForItsStillNoOtherCommandTakesItsCompletion)
{
    auto t = liveToolbar();
    QStringList seriesStills;
    // The series' completion handler collects each still path it is given.
    t->BeginStillSeries([&](TVideoForm*, const QString& f) { seriesStills << f; });
    // Capture, editor, speech and compare all take a still, and each is refused while the series
    // waits.
    for (int tag : { 10, 18, 25, 16 }) {
        SCOPED_TRACE(tag);
        toast->hide();
        t->ExecuteCommand(tag);
        // Refused, and said so.
        EXPECT_TRUE(toast->visible());
        EXPECT_TRUE(toast->txtText->text().startsWith(Language->u_MainUI().AutoCapWindow));
    }
    // The series' own still still reaches the series.
    t->VideoForm()->StillShot(Config->DefaultConfig.SavePath, true);
    ASSERT_TRUE(pumpUntil([&] { return seriesStills.size() == 1; }));
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_TRUE(launcher.calls.empty());
    // Exactly one file: the refused commands wrote none.
    EXPECT_EQ(stillsIn(todaysFolder()).size(), 1);
    // Once the series ends, single stills work again.
    t->EndStillSeries();
    toast->hide();
    t->ExecuteCommand(10);
    // The single capture now saves a second file beside the series' still.
    ASSERT_TRUE(pumpUntil([&] { return toast->visible() && stillsIn(todaysFolder()).size() == 2; }));
    // The series' handler got nothing more after EndStillSeries.
    EXPECT_EQ(seriesStills.size(), 1);
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, TheRecordPanelShowsTheLivePictureUnrotatedBesideTheToolbar)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    // The rotation setting and the shown angle are set together, so the record panel has a turned
    // picture to undo on opening and to bring back on closing.
    for (auto [rotation, angle] : { std::pair { rvRotate0, 0.0f }, std::pair { rvRotate90, 90.0f }, std::pair { rvRotate270, 270.0f } }) {
        SCOPED_TRACE(angle);
        Config->DefaultConfig.DefaultRotation = rotation;
        video.SetRotateAngle(angle);
        click(*t, t->vxBtnMovie);
        EXPECT_TRUE(t->RecordPanel());
        EXPECT_TRUE(video.pnlMovie->visible());
        EXPECT_EQ(video.RotateAngle(), 0);
        // Right of the toolbar as drawn, level with its top.
        const QRectF skin = t->imgBackground->absoluteRect();
        const QPointF at = video.pnlMovie->absoluteRect().topLeft();
        // One pixel right of the skin's right edge in screen terms: the toolbar's left plus the
        // skin's right plus 1, give or take a pixel.
        EXPECT_NEAR(at.x(), t->left() + skin.right() + 1, 1);
        EXPECT_NEAR(at.y(), t->top() + skin.top(), 1);
        // Its escape button hands the close to the toolbar.
        video.vxBtnMovieEscape->OnClick(video.vxBtnMovieEscape);
        EXPECT_FALSE(t->RecordPanel());
        // Closing brings back the angle that was set before the panel opened.
        EXPECT_EQ(video.RotateAngle(), angle);
    }
    TearDownToolbar(t);
}

// A still is what the screen shows: turned once, unturned while the record panel is open.
TEST_F(ToolbarCommands, AStillIsTurnedAsTheLivePictureIsShownAlsoWithTheRecordPanelOpen)
{
    Config->DefaultConfig.SaveResolution = crNone; // at the running size
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    // Width and height must differ, or a turned still could not be told from an unturned one.
    const QSize running(video.DSVideo()->VideoWidth(), video.DSVideo()->VideoHeight());
    ASSERT_NE(running.width(), running.height());
    click(*t, t->vxBtnRotate);
    // One click from the start turns the picture to 90 degrees.
    ASSERT_EQ(Config->DefaultConfig.DefaultRotation, rvRotate90);
    struct Step {
        const char* name;
        bool panel;
        QSize want;
    };
    // With the panel open the still keeps the running size. With it closed, the still is turned by
    // 90 degrees, so 640x480 becomes 480x640.
    const Step steps[] = { { "record panel open", true, running }, { "record panel closed", false, running.transposed() } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The movie button toggles the panel, so it is clicked only when the state differs from
        // the step's.
        if (t->RecordPanel() != step.panel)
            click(*t, t->vxBtnMovie);
        ASSERT_EQ(t->RecordPanel(), step.panel);
        const QStringList before = stillsIn(todaysFolder());
        toast->hide();
        click(*t, t->vxBtnCapture);
        ASSERT_TRUE(pumpUntil([&] { return stillsIn(todaysFolder()).size() == before.size() + 1 && toast->visible(); }));
        // The new file is found by removing the names listed before the capture.
        QStringList added = stillsIn(todaysFolder());
        for (const QString& name : before)
            added.removeAll(name);
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(QImage(todaysFolder() + QLatin1Char('/') + added.first()).size(), step.want);
    }
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, DuringARecordingTheSizeTextIsTheRecordingsAndAfterItTheOldOne)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    const QString before = t->ResolutionText();
    ASSERT_EQ(before, video.Resolution());
    // A record size that differs from the running one in both directions, so that it is switched to.
    const bool at640 = video.DSVideo()->VideoWidth() == 640;
    Config->DefaultConfig.RecordResolution = at640 ? cr800x600 : cr640x480;
    const QString recording = at640 ? QStringLiteral("800X600") : QStringLiteral("640X480");
    click(*t, t->vxBtnMovie);
    // ToolButtonClick with the record button starts recording directly on the video form.
    video.ToolButtonClick(video.vxBtnMovieRecord);
    ASSERT_TRUE(video.DSVideo()->IsRecording());
    EXPECT_EQ(video.Resolution(), recording);
    EXPECT_EQ(t->ResolutionText(), recording);
    video.ToolButtonClick(video.vxBtnMovieStop);
    EXPECT_FALSE(video.DSVideo()->IsRecording());
    EXPECT_EQ(t->ResolutionText(), before);
    ASSERT_EQ(boxes.shown.size(), 1); // the recording's name
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, CompareShowsAFreshStillBesideTheLivePictureUntilItsEscape)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    EXPECT_FALSE(video.DualScreen());
    click(*t, t->vxBtnCompare);
    EXPECT_TRUE(video.DualScreen());
    EXPECT_TRUE(video.pnlCompare->visible());
    // Its buttons beside the toolbar, not under it.
    const QRectF skin = t->imgBackground->absoluteRect().translated(t->left(), t->top());
    const QRectF panel = video.pnlCompare->absoluteRect().translated(video.left(), video.top());
    EXPECT_GE(panel.left(), skin.right());
    EXPECT_NEAR(panel.top(), skin.top(), 1);
    // The compare picture arrives while events are pumped, once its still is taken.
    ASSERT_TRUE(pumpUntil([&] { return !video.imgCompare->bitmap().isEmpty(); }));
    // The compare still is a normal capture of the day, without sound or toast.
    EXPECT_EQ(stillsIn(todaysFolder()).size(), 1);
    // Equal widths tie the shown picture to the file just saved.
    EXPECT_EQ(video.imgCompare->bitmap().width(), QImage(todaysFolder() + QLatin1Char('/') + stillsIn(todaysFolder()).first()).width());
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_FALSE(toast->visible());
    // Beside the compare pane a sub-tool goes to the corner.
    t->SetRecordPanel(true);
    EXPECT_EQ(video.pnlMovie->position(), QPointF(0, 0));
    // Closed again before the compare escape, so only the compare state is checked next.
    t->SetRecordPanel(false);
    video.vxBtnCompareEscape->OnClick(video.vxBtnCompareEscape);
    EXPECT_FALSE(video.DualScreen());
    EXPECT_FALSE(video.pnlCompare->visible());
    // The button toggles too.
    t->ExecuteCommand(16);
    EXPECT_TRUE(video.DualScreen());
    // A second compare takes a second still, so today's folder then holds two.
    ASSERT_TRUE(pumpUntil([&] { return stillsIn(todaysFolder()).size() == 2; }));
    t->ExecuteCommand(16);
    EXPECT_FALSE(video.DualScreen());
    EXPECT_FALSE(video.pnlCompare->visible());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, ZoomStepsAndItsTextStopAtTheVideoWindowsLimits)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    // Starts from 1.0, so each press moves the zoom by 0.025 from a known point.
    video.SetZoom(1.0f);
    click(*t, t->vxBtnZoomIn);
    EXPECT_FLOAT_EQ(video.Zoom(), 1.025f);
    EXPECT_EQ(t->vxTxtZoom->text(), QStringLiteral("102%"));
    // Two steps out from 1.025 land at 0.975, one step below 1.0.
    click(*t, t->vxBtnZoomOut);
    click(*t, t->vxBtnZoomOut);
    EXPECT_FLOAT_EQ(video.Zoom(), 0.975f);
    EXPECT_EQ(t->vxTxtZoom->text(), QStringLiteral("98%"));
    // Sixty steps of 0.025 from 0.975 would reach -0.525. The zoom stops instead at 0.1, the video
    // window's lowest, shown as 10%.
    for (int i = 0; i < 60; ++i)
        t->ExecuteCommand(15);
    EXPECT_FLOAT_EQ(video.Zoom(), 0.1f);
    EXPECT_EQ(t->vxTxtZoom->text(), QStringLiteral("10%"));
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, NegativeGridAndOcrPanelAreSwitches)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    TDSVideo& engine = *video.DSVideo();
    EXPECT_FALSE(engine.VideoInvert());
    click(*t, t->vxBtnNegative);
    EXPECT_TRUE(engine.VideoInvert());
    click(*t, t->vxBtnNegative);
    EXPECT_FALSE(engine.VideoInvert());

    EXPECT_FALSE(video.GridShape()->visible());
    // 7 is the grid button's tag. It must switch the grid shape on and off.
    t->ExecuteCommand(7);
    EXPECT_TRUE(video.GridShape()->visible());
    t->ExecuteCommand(7);
    EXPECT_FALSE(video.GridShape()->visible());

    // The whole-picture text recognition panel; one left open for an area is taken over.
    video.pnlOCRSub->setTag(1);
    video.pnlOCRSub->setVisible(true);
    EXPECT_FALSE(t->OCRPanel());
    t->ExecuteCommand(23);
    EXPECT_TRUE(t->OCRPanel());
    EXPECT_EQ(video.pnlOCRSub->tag(), 0);
    t->ExecuteCommand(23);
    EXPECT_FALSE(t->OCRPanel());
    EXPECT_FALSE(video.pnlOCRSub->visible());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, AreaModeSwitchesAndItsPanelGoesWithIt)
{
    struct Case {
        int Edition;
        // A pointer to a member of TVideoForm, so each case names which of the video form's panels
        // its edition uses.
        TvxImage* TVideoForm::*Panel;
    };
    // Editions 0 and 3 share the AF panel, while 1 and 2 each have their own.
    const Case cases[] = { { 0, &TVideoForm::pnlAreaAF }, { 1, &TVideoForm::pnlAreaEbook }, { 2, &TVideoForm::pnlAreaTTS }, { 3, &TVideoForm::pnlAreaAF } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edition);
        ProgramEdition = c.Edition;
        auto t = liveToolbar();
        TVideoForm& video = *t->VideoForm();
        // Resolved through the member pointer on this toolbar's video form.
        TvxImage* panel = video.*c.Panel;
        click(*t, t->vxBtnArea);
        EXPECT_TRUE(t->AreaMode());
        EXPECT_TRUE(video.ModeArea());
        // In area mode the frame shows the arrow cursor.
        EXPECT_EQ(video.ImgFrame->cursor(), Qt::ArrowCursor);
        // Beside a selection: below it when there is room.
        const TexRect selection { 100, 100, 300, 200 };
        if (c.Edition == 1)
            t->ShowAreaPanelEbook(true, selection);
        else if (c.Edition == 2)
            t->ShowAreaPanelTTS(true, selection);
        else
            t->ShowAreaPanelAF(true, selection);
        EXPECT_TRUE(panel->visible());
        // Selection top 100 plus height 200 plus one pixel gives 301, which is the panel's y plus
        // the frame layout's y.
        EXPECT_NEAR(panel->position().y() + video.LayoutFrame->position().y(), 100 + 200 + 1, 1);
        // Only editions 1 and 2 use the recognition sub-panel. It is shown by hand, so switching
        // area mode off can be seen to hide it.
        video.pnlOCRSub->setVisible(c.Edition == 1 || c.Edition == 2);
        click(*t, t->vxBtnArea);
        EXPECT_FALSE(t->AreaMode());
        EXPECT_FALSE(panel->visible());
        EXPECT_FALSE(video.pnlOCRSub->visible());
        // The area tools' escape goes back through the toolbar as well.
        t->SetAreaMode(true);
        // A bare object with tag 13, handed to CallParentCommand as the area tools' escape would
        // be.
        ui::Object escape;
        escape.setTag(13);
        video.CallParentCommand(&escape);
        EXPECT_FALSE(t->AreaMode());
        TearDownToolbar(t);
    }
}

TEST_F(ToolbarCommands, SettingsPutTheCameraValuesBackWhenCancelledAndApplyWhenConfirmed)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    TDSVideo& engine = *video.DSVideo();
    t->vxTrackBrightness->setValue(10);
    t->vxTrackContrast->setValue(20);
    // A settings window closed without a change changes nothing, and restarts no camera.
    const QString format = engine.CurrentVideoFormat();
    t->ShowSettingsWindow = [] { return false; };
    click(*t, t->vxBtnSetting);
    EXPECT_EQ(engine.CurrentVideoFormat(), format);
    EXPECT_EQ(engine.Brightness(), 10);
    EXPECT_EQ(engine.Contrast(), 20);
    EXPECT_TRUE(t->IsVideoPlaying());

    // Cancelled after trying other values: the values from before come back.
    Config->DefaultConfig.VideoDevice = engine.CurrentVideoDevice();
    Config->DefaultConfig.VideoFormat = engine.CurrentVideoFormat();
    // The window tries new values on the engine, then cancels. The values from before it opened
    // must come back.
    t->ShowSettingsWindow = [&] {
        engine.SetBrightness(50);
        engine.SetContrast(5);
        return false;
    };
    t->ExecuteCommand(888);
    EXPECT_EQ(engine.Brightness(), 10);
    EXPECT_EQ(engine.Contrast(), 20);

    // Confirmed: the window follows the settings, the bars the camera.
    t->ShowSettingsWindow = [&] {
        Config->DefaultConfig.DefaultRotation = rvRotate180;
        Config->DefaultConfig.MenuSizeLarge = true;
        // A colour text that must reach the video form's background unchanged.
        Config->DefaultConfig.BackgroundColor = QStringLiteral("#FF102030");
        engine.SetBrightness(30);
        return true;
    };
    t->ExecuteCommand(888);
    EXPECT_EQ(video.RotateAngle(), 180);
    EXPECT_EQ(t->Root->scale(), QPointF(1, 1));
    EXPECT_EQ(video.Background(), QStringLiteral("#FF102030"));
    EXPECT_EQ(t->vxTrackBrightness->value(), 30);
    EXPECT_EQ(t->txtBrightness->text(), QStringLiteral("30"));
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, MinimiseTakesEveryWindowOutOfSightAndTheTaskbarEntryBringsThemBack)
{
    auto t = liveToolbar();
    auto carrier = ui::Form::create<TFormDummy>();
    // Made global as FormDummy and shown, since minimising must take it out of sight with the
    // other windows.
    FormDummy = carrier.get();
    carrier->show();
    TVideoForm& video = *t->VideoForm();
    click(*t, t->vxBtnMinimize);
    EXPECT_TRUE(pumpUntil([&] { return t->minimized() && video.minimized() && carrier->minimized(); }));
    EXPECT_FALSE(t->nativeWidget()->isVisible());
    // The window manager hands the focus to the carrier while the others go: nothing comes back.
    QEvent activate(QEvent::WindowActivate);
    // The carrier is activated while the others go. 100 ms of events give any restore time to
    // happen, and none may.
    QCoreApplication::sendEvent(carrier->nativeWidget(), &activate);
    pumpFor(100);
    EXPECT_TRUE(t->minimized());
    EXPECT_TRUE(video.minimized());
    // The taskbar entry brings the carrier back, and the carrier everything.
    carrier->restore();
    EXPECT_TRUE(pumpUntil([&] { return !t->minimized() && !video.minimized(); }));
    EXPECT_TRUE(t->nativeWidget()->isVisible());
    EXPECT_TRUE(t->IsVideoPlaying());
    // Cleared before the carrier goes out of scope.
    FormDummy = nullptr;
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, AStillAtTheStillResolutionComesBackToTheRunningFormatWithTheCameraValues)
{
    auto t = liveToolbar();
    TDSVideo& engine = *t->VideoForm()->DSVideo();
    const int32_t width = engine.VideoWidth();
    // Picks a still size that differs from the running width: a camera running 1024 wide takes 640
    // stills, any other takes 1024.
    Config->DefaultConfig.SaveResolution = width == 1024 ? cr640x480 : cr1024x768;
    const int32_t stillWidth = width == 1024 ? 640 : 1024;
    // These values must survive the switch to the still format and back.
    t->vxTrackBrightness->setValue(12);
    t->vxTrackContrast->setValue(44);
    click(*t, t->vxBtnCapture);
    ASSERT_TRUE(pumpUntil([&] { return toast->visible(); }));
    const QString file = todaysFolder() + QLatin1Char('/') + stillsIn(todaysFolder()).first();
    EXPECT_EQ(QImage(file).width(), stillWidth);
    EXPECT_EQ(engine.VideoWidth(), width);
    EXPECT_TRUE(t->IsVideoPlaying());
    EXPECT_EQ(engine.Brightness(), 12);
    EXPECT_EQ(engine.Contrast(), 44);
    EXPECT_EQ(t->txtContrast->text(), QStringLiteral("44"));
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, TheSpeechStillGoesToTheBoardFolderOrElseTheCaptureFolder)
{
    ProgramEdition = 2;
    QTemporaryDir board;
    // The day's folder name in the same pattern todaysFolder uses, joined below to either base
    // folder.
    const QString day = core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime::currentDateTime());
    // The still is the reader's; with no speech window to give its text to, the reader is not run.
    FakeReaderEnvironment reader(home.file(QStringLiteral("reader.log")));
    auto t = liveToolbar();
    // First a board folder, then an empty one, which sends the still to SavePath.
    for (const QString& folder : { board.path(), QString() }) {
        SCOPED_TRACE(folder.toStdString());
        Config->DefaultConfig.BoardSavePath = folder;
        const QString expected = (folder.isEmpty() ? Config->DefaultConfig.SavePath : folder) + QLatin1Char('/') + day;
        const qsizetype before = stillsIn(expected).size();
        click(*t, t->vxBtnTTS);
        ASSERT_TRUE(pumpUntil([&] { return stillsIn(expected).size() == before + 1; }));
        // Nothing else: no sound, no toast, no program, no message.
        EXPECT_TRUE(sound.played.isEmpty());
        EXPECT_FALSE(toast->visible());
        EXPECT_TRUE(launcher.calls.empty());
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_FALSE(t->VideoForm()->DSVideo()->WaitSnapShotFlush());
    }
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("reader.log"))));
    // Later captures keep working.
    t->ExecuteCommand(10);
    EXPECT_TRUE(pumpUntil([&] { return toast->visible(); }));
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, ASecondCaptureRightAfterTheFirstKeepsBothAndToastsTheSecond)
{
    auto t = liveToolbar();
    t->ExecuteCommand(10);
    ASSERT_TRUE(pumpUntil([&] { return toast->visible(); }));
    // The first toast's text, so the wait below can see the second toast replace it.
    const QString first = toast->txtText->text();
    t->ExecuteCommand(10);
    ASSERT_TRUE(pumpUntil([&] { return stillsIn(todaysFolder()).size() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return toast->txtText->text() != first; }));
    const QStringList stills = stillsIn(todaysFolder());
    const QString text = toast->txtText->text();
    // The toast names exactly one of the two stills: the != between the two contains checks is an
    // exclusive or.
    EXPECT_TRUE(text.contains(todaysFolder() + QLatin1Char('/') + stills[0]) != text.contains(todaysFolder() + QLatin1Char('/') + stills[1]));
    EXPECT_TRUE(toast->visible());
    EXPECT_EQ(sound.played.size(), 2);
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, TheSpeechButtonOpensTheSpeechWindowWithTheStillsTextAndReadsItAloud)
{
    const QString libraries = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QLatin1Char('/');
    // Skipped where the speech library was not built beside the binaries.
    if (!QFileInfo::exists(libraries + QStringLiteral("libPowerTTS_M.so")))
        GTEST_SKIP() << "the speech engine was not built";
    ProgramEdition = 2;
    // The speech goes to an output that plays in real time but makes no sound.
    qputenv("POWERTTS_SINK", "fakesink sync=true");
    TPowerTTS_M engine(libraries + QStringLiteral("libPowerTTS_M.so"), libraries + QStringLiteral("libRecordTTS.so"));
    ASSERT_TRUE(engine.CanUse());
    // PowerTTS and TTSForm are globals pointed at this case's engine and window. They are cleared
    // at the end, before the objects are freed.
    PowerTTS = &engine;
    auto speech = ui::Form::create<TTTSForm>();
    TTSForm = speech.get();
    FakeReaderEnvironment reader(home.file(QStringLiteral("reader.log")));
    // The fake reader really runs.
    sys::setProcessLauncher(nullptr);
    const QString korean = QString::fromUtf8("안녕하세요. 오늘은 책을 읽습니다.");
    reader.setText(korean);

    auto t = liveToolbar();
    ASSERT_TRUE(t->vxBtnTTS->visible());
    click(*t, t->vxBtnTTS);
    // Waits until the window is shown and holds the reader's text exactly.
    ASSERT_TRUE(pumpUntil([&] { return speech->visible() && speech->Text() == korean; }));
    EXPECT_TRUE(speech->ownedBy(*t->VideoForm())) << "kept above the live picture";
    EXPECT_TRUE(speech->vgBtnPlay->enabled());
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Play, pause and restart each wait for the button that the next state enables, since the
    // states change while events are pumped.
    click(*speech, speech->vgBtnPlay);
    ASSERT_TRUE(pumpUntil([&] { return speech->vgBtnPause->enabled(); }));
    EXPECT_TRUE(speech->vgBtnStop->enabled());
    EXPECT_FALSE(speech->vgBtnPlay->enabled());
    EXPECT_FALSE(speech->LayoutAttr->enabled()) << "the sliders rest while the text is read";
    click(*speech, speech->vgBtnPause);
    ASSERT_TRUE(pumpUntil([&] { return speech->vgBtnRestart->enabled(); }));
    EXPECT_FALSE(speech->vgBtnPause->enabled());
    click(*speech, speech->vgBtnRestart);
    ASSERT_TRUE(pumpUntil([&] { return speech->vgBtnPause->enabled(); }));
    // Read to its end, the window is ready to read again.
    ASSERT_TRUE(pumpUntil([&] { return speech->vgBtnPlay->enabled(); }));
    EXPECT_EQ(speech->TTSState(), tsStop);
    EXPECT_TRUE(speech->LayoutAttr->enabled());

    TearDownToolbar(t);
    sys::setProcessLauncher(&launcher);
    TTSForm = nullptr;
    speech.reset();
    PowerTTS = nullptr;
    qunsetenv("POWERTTS_SINK");
}

namespace {

// Answers every question Yes and notes whether the camera's snapshot was held while it was asked.
class SnapShotAtQuestion final : public ui::MessageBoxHandler {
public:
    // Installs itself as the message-box handler and keeps the previous one, which the destructor
    // puts back. It must live in a scope that ends before another handler is set.
    explicit SnapShotAtQuestion(TDSVideo& AVideo)
        : m_video(AVideo)
        , m_previous(ui::MessageBox::handler())
    {
        ui::MessageBox::setHandler(this);
    }
    ~SnapShotAtQuestion() override { ui::MessageBox::setHandler(m_previous); }
    ui::MessageAnswer show(ui::MessageKind kind, const QString&, const QString&) override
    {
        // Messages that are not questions get Ok and are not counted.
        if (kind != ui::MessageKind::Question)
            return ui::MessageAnswer::Ok;
        ++questions;
        // Reads whether the engine holds the snapshot at the moment the question is asked.
        heldWhileAsked = m_video.WaitSnapShotFlush();
        return ui::MessageAnswer::Yes;
    }
    int questions = 0;
    bool heldWhileAsked = false;

private:
    TDSVideo& m_video;
    ui::MessageBoxHandler* m_previous;
};

}

TEST_F(ToolbarCommands, TheSpeechWindowAsksAboutTypedTextWithTheCamerasSnapshotGivenBack)
{
    ProgramEdition = 2;
    auto speech = ui::Form::create<TTTSForm>();
    TTSForm = speech.get();
    FakeReaderEnvironment reader(home.file(QStringLiteral("reader.log")));
    sys::setProcessLauncher(nullptr);
    reader.setText(QStringLiteral("from the page"));
    auto t = liveToolbar();
    speech->show();
    // A note typed into the window, which a new text may replace only when the teacher agrees.
    speech->vgMemo->setFocus();
    for (const QChar c : QStringLiteral("my note"))
        speech->scene().keyEvent(true, 0, c, 0);
    ASSERT_TRUE(speech->TextEdited());
    {
        // Its scope ends before the text check below, so the previous handler is back by then.
        SnapShotAtQuestion answers(*t->VideoForm()->DSVideo());
        click(*t, t->vxBtnTTS);
        ASSERT_TRUE(pumpUntil([&] { return answers.questions == 1; }));
        EXPECT_FALSE(answers.heldWhileAsked) << "the snapshot waited for the teacher's answer";
    }
    // With Yes as the answer, the reader's text replaces the note.
    EXPECT_TRUE(pumpUntil([&] { return speech->Text() == QStringLiteral("from the page"); }));
    TearDownToolbar(t);
    sys::setProcessLauncher(&launcher);
    TTSForm = nullptr;
}

TEST_F(ToolbarCommands, WithoutTheReaderTheSpeechButtonSaysSoAndOpensTheWindowEmpty)
{
    ProgramEdition = 2;
    auto speech = ui::Form::create<TTTSForm>();
    TTSForm = speech.get();
    // Text left from before must be cleared when no reader is found.
    speech->SetText(QStringLiteral("left from before"));
    QTemporaryDir nothingInstalled;
    // The third argument is a folder with nothing installed in it, so no reader is found.
    FakeReaderEnvironment reader(home.file(QStringLiteral("reader.log")), "write", nothingInstalled.path());
    auto t = liveToolbar();
    click(*t, t->vxBtnTTS);
    ASSERT_TRUE(pumpUntil([&] { return speech->visible(); }));
    EXPECT_EQ(speech->Text(), QString());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(Language->UserMessage().OCRNoReader));
    // Nothing was written for a reader that is not there.
    EXPECT_FALSE(t->VideoForm()->DSVideo()->SnapShotQueried());
    EXPECT_FALSE(QFileInfo::exists(todaysFolder()));
    TearDownToolbar(t);
    TTSForm = nullptr;
}

TEST_F(ToolbarCommands, WhileTheReaderRunsTheToolbarRefusesItsCommands)
{
    ProgramEdition = 2;
    Config->DefaultConfig.BoardSavePath = home.file(QStringLiteral("board"));
    auto speech = ui::Form::create<TTTSForm>();
    TTSForm = speech.get();
    FakeReaderEnvironment reader(home.file(QStringLiteral("reader.log")));
    reader.setText(QStringLiteral("the still's text"));
    // The file the watch creates once it has acted, given to the reader as its gate.
    const QString gate = home.file(QStringLiteral("gate"));
    reader.setGate(gate);
    sys::setProcessLauncher(nullptr); // the fake reader really runs
    auto t = liveToolbar();
    QString toastDuring;
    bool acted = false, stillAsked = true;
    QTimer watch;
    // Every 5 ms the timer checks whether the reader runs. The first time it does, it tries
    // capture, board and editor once, notes the toast and the snapshot state, then creates the
    // gate file.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (acted || !TOCRReader::Running())
            return;
        acted = true;
        toast->hide();
        click(*t, t->vxBtnCapture);
        t->ExecuteCommand(26); // the board, which starts with a still
        t->ExecuteCommand(18); // the editor's still
        toastDuring = toast->visible() ? toast->txtText->text() : QString();
        stillAsked = t->VideoForm()->DSVideo()->SnapShotQueried();
        QFile(gate).open(QIODevice::WriteOnly);
    });
    watch.start(5);
    click(*t, t->vxBtnTTS);
    ASSERT_TRUE(pumpUntil([&] { return speech->visible(); }));
    watch.stop();
    EXPECT_TRUE(acted);
    EXPECT_EQ(speech->Text(), QStringLiteral("the still's text"));
    // The refused commands show the busy message from the language table.
    EXPECT_EQ(toastDuring, Language->UserMessage().OCRBusy);
    // No still was asked for by the refused commands, and the board was not entered.
    EXPECT_FALSE(stillAsked);
    EXPECT_TRUE(stillsIn(todaysFolder()).isEmpty());
    EXPECT_EQ(t->MenuType(), mtVideo);
    EXPECT_TRUE(boxes.shown.isEmpty());
    TearDownToolbar(t);
    sys::setProcessLauncher(&launcher);
    TTSForm = nullptr;
}

namespace {

// A still's pixel size.
QSize StillSize(const QString& file)
{
    return QImage(file).size();
}

}

TEST_F(ToolbarCommands, ThreeTimedStillsGoToTodaysFolderWithTheirProgressAndACountAtTheEnd)
{
    auto t = liveToolbar();
    click(*t, t->vxBtnAutoCapture);
    ASSERT_TRUE(t->AutoCaptureWindowVisible());
    const auto& texts = Language->u_MainUI();
    EXPECT_EQ(t->AutoCaptureWindow->text(), texts.AutoCapWindow);
    EXPECT_EQ(t->txtAutoCaptureInterval->text(), texts.TextAutoCaptureInterval);
    EXPECT_EQ(t->lblAutoCapturePieces->text(), texts.LabelAutoCapturePieces);
    EXPECT_EQ(t->btnAutoCaptureStart->text(), texts.ButtonAutoCaptureStart);
    EXPECT_FALSE(t->btnAutoCapturePause->enabled());
    EXPECT_FALSE(t->btnAutoCaptureStop->enabled());
    // Three stills in the series.
    t->nbxAutoCaptureCount->setValue(3);
    click(*t, t->btnAutoCaptureStart);
    ASSERT_TRUE(t->AutoCapture());
    // The series keeps its window, and single stills wait.
    click(*t, t->vxBtnAutoCapture);
    EXPECT_TRUE(t->AutoCaptureWindowVisible());
    click(*t, t->vxBtnCapture);
    EXPECT_TRUE(toast->visible());
    EXPECT_TRUE(toast->txtText->text().startsWith(texts.AutoCapWindow));
    // The progress is the window title followed by (i/3), so it reads (2/3) after the second
    // still. Only 1 and 2 are checked, since the series ends after the third.
    for (int i = 1; i <= 2; ++i) {
        const QString progress = texts.AutoCapWindow + QStringLiteral("(%1/3)").arg(i);
        ASSERT_TRUE(pumpUntil([&] { return t->AutoCaptureWindow->text() == progress; })) << i;
        EXPECT_EQ(stillsIn(todaysFolder()).size(), i);
    }
    ASSERT_TRUE(pumpUntil([&] { return !t->AutoCapture(); }));
    // The end toast is the count followed by the language's message, here 3 and then the message.
    EXPECT_EQ(toast->txtText->text(), QStringLiteral("3") + texts.MsgAutoCapture);
    EXPECT_EQ(t->AutoCaptureWindow->text(), texts.AutoCapWindow);
    const QStringList stills = stillsIn(todaysFolder());
    ASSERT_EQ(stills.size(), 3);
    // Three distinct names: no still overwrote another.
    EXPECT_EQ(QSet<QString>(stills.begin(), stills.end()).size(), 3);
    EXPECT_EQ(sound.played.size(), 3);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(t->btnAutoCaptureStart->enabled());
    EXPECT_FALSE(t->btnAutoCaptureStop->enabled());
    // Now it can be closed.
    click(*t, t->vxBtnAutoCapture);
    EXPECT_FALSE(t->AutoCaptureWindowVisible());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, APausedSeriesWaitsResumesAtTheStillSizeAndStopLeavesNoStrayStill)
{
    auto t = liveToolbar();
    TDSVideo& engine = *t->VideoForm()->DSVideo();
    const int32_t width = engine.VideoWidth();
    const QString resolution = t->ResolutionText();
    // Picks a still size that differs from the running width: a camera running 640 wide takes
    // 1024x768 stills, any other takes 640x480.
    Config->DefaultConfig.SaveResolution = width == 640 ? cr1024x768 : cr640x480;
    const QSize stillSize = width == 640 ? QSize(1024, 768) : QSize(640, 480);
    const auto& texts = Language->u_MainUI();
    // Command 11 opens the auto-capture window. AutoCaptureCommand then starts with 7, pauses with
    // 8, asks for the next still with 1 and stops with 9.
    t->ExecuteCommand(11);
    t->nbxAutoCaptureCount->setValue(5);
    t->AutoCaptureCommand(7);
    ASSERT_TRUE(pumpUntil([&] { return t->AutoCaptureWindow->text() == texts.AutoCapWindow + QStringLiteral("(2/5)"); }));
    t->AutoCaptureCommand(8);
    // 1.5 seconds paused without a new still: the count stays at 2.
    pumpFor(1500);
    EXPECT_EQ(stillsIn(todaysFolder()).size(), 2);
    EXPECT_TRUE(t->AutoCapture());
    t->AutoCaptureCommand(7);
    ASSERT_TRUE(pumpUntil([&] { return t->AutoCaptureWindow->text() == texts.AutoCapWindow + QStringLiteral("(3/5)"); }));
    // The next still asked for at once, and the series stopped before the camera delivers it.
    t->AutoCaptureCommand(1);
    t->AutoCaptureCommand(9);
    // Stopping toasts three stills at once. The still asked for with command 1 must never be
    // saved.
    EXPECT_EQ(toast->txtText->text(), QStringLiteral("3") + texts.MsgAutoCapture);
    pumpFor(1500);
    const QStringList stills = stillsIn(todaysFolder());
    ASSERT_EQ(stills.size(), 3);
    for (const QString& s : stills)
        EXPECT_EQ(StillSize(todaysFolder() + QLatin1Char('/') + s), stillSize) << s.toStdString();
    // The camera is back in the format it ran in before the series.
    ASSERT_TRUE(pumpUntil([&] { return t->ResolutionText() == resolution; }));
    EXPECT_EQ(engine.VideoWidth(), width);
    EXPECT_TRUE(t->IsVideoPlaying());
    // No snapshot is still pending after the stop.
    EXPECT_FALSE(engine.SnapShotRequested());
    EXPECT_TRUE(boxes.shown.isEmpty());
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, TheNavigationViewFollowsTheLivePictureAndPansOnRelease)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    EXPECT_TRUE(t->Navigation());
    // Tag 1 while the view is shown and 2 while it is hidden: the tag is the command that
    // ExecuteCommand runs to hide or show it.
    EXPECT_EQ(t->vxBtnToggleNavigation->tag(), 1);
    ASSERT_TRUE(pumpUntil([&] { return !t->imgNavigation->bitmap().image().isNull(); }));
    const QImage first = t->imgNavigation->bitmap().image().copy();
    // A changed thumbnail shows that frames keep arriving.
    EXPECT_TRUE(pumpUntil([&] { return t->imgNavigation->bitmap().image() != first; }));

    auto finder = [&] { return exGetBounds(t->vxRectViewFinder); };
    auto thumb = [&] { return exGetBounds(t->imgNavigation); };
    // A few frames, so that the view-finder shows the latest zoom and position; the screen then
    // shows the navigation panel as the toolbar's scene paints it, whichever window shows it.
    countNavigationFrames(video);
    auto nextFrame = [&] {
        nextNavigationFrames(3);
        EXPECT_TRUE(pumpUntil([&] { return screenShowsNavigation(*t); }));
    };
    EXPECT_TRUE(pumpUntil([&] { return t->imgNavigation->inOwnWindow(); }));
    // Small enough to be seen whole: the frame covers the panel and takes no mouse.
    video.SetZoom(0.5f);
    // A double-click centres the picture, so each step starts from a centred view.
    t->imgNavigation->OnDblClick(t->imgNavigation);
    nextFrame();
    // At zoom 0.5 the frame fills the whole 134 by 84 panel.
    EXPECT_TRUE(exRectEqual(finder(), TexRect { 0, 0, 134, 84 }));
    EXPECT_FALSE(t->vxRectViewFinder->hitTest());

    // Zoomed in and centred: a centred frame as much smaller than the thumbnail as the view is
    // than the picture.
    video.SetZoom(2.0f);
    t->imgNavigation->OnDblClick(t->imgNavigation);
    nextFrame();
    const TexRect shown = video.ShownImageRect();
    const float viewW = video.LayoutFrame->width();
    ASSERT_GT(shown.CX, viewW);
    EXPECT_TRUE(t->vxRectViewFinder->hitTest());
    EXPECT_NEAR(finder().X + finder().CX / 2, thumb().X + thumb().CX / 2, 0.5f);
    EXPECT_NEAR(finder().Y + finder().CY / 2, thumb().Y + thumb().CY / 2, 0.5f);
    // Frame width over thumbnail width equals view width over shown width. With a view 1000 wide
    // and a picture 2000 wide, the frame is half the thumbnail.
    EXPECT_NEAR(finder().CX, thumb().CX * viewW / shown.CX, 0.5f);

    // Dragged far right: it stops at the thumbnail's edge, and the picture moves on release only.
    const QPointF before = video.ImgFrame->position();
    // A press at (5, 5) and a move 1000 to the right, far past the thumbnail, must stop the frame
    // at the thumbnail's right edge.
    t->ViewFinderMouseDown(ui::MouseButton::Left, 5, 5);
    t->ViewFinderMouseMove(1005, 5);
    EXPECT_NEAR(finder().X + finder().CX, thumb().X + thumb().CX, 0.01f);
    pumpFor(200);
    EXPECT_EQ(video.ImgFrame->position(), before);
    EXPECT_TRUE(pumpUntil([&] { return screenShowsNavigation(*t); }));
    t->ViewFinderMouseUp();
    const TexRect panned = video.ShownImageRect();
    // On release the picture's right edge meets the view's, within 2 pixels, and its vertical
    // position is kept.
    EXPECT_NEAR(panned.X + panned.CX, viewW, 2.0f);
    EXPECT_NEAR(panned.Y, shown.Y, 0.5f);

    // Turned once: the thumbnail and the frame follow the picture standing on its side.
    t->imgNavigation->OnDblClick(t->imgNavigation);
    // Command 8 turns the picture once.
    t->ExecuteCommand(8);
    nextFrame();
    const TexRect turned = video.ShownImageRect();
    // Turned by 90 degrees, the shown width equals the former height.
    EXPECT_NEAR(turned.CX, shown.CY, 1.0f);
    EXPECT_NEAR(thumb().CX / thumb().CY, turned.CX / turned.CY, 0.05f);
    EXPECT_GE(finder().X, thumb().X - 0.5f);
    EXPECT_LE(finder().X + finder().CX, thumb().X + thumb().CX + 0.5f);
    EXPECT_NEAR(finder().CY, thumb().CY * video.LayoutFrame->height() / turned.CY, 0.5f);

    // Off and on again.
    t->ExecuteCommand(1);
    EXPECT_FALSE(t->Navigation());
    EXPECT_EQ(t->vxBtnToggleNavigation->tag(), 2);
    EXPECT_EQ(t->vxBtnToggleNavigation->text(), Language->u_MainUI().ButtonNaviShow);
    EXPECT_FALSE(t->imgNavigation->visible());
    EXPECT_FALSE(t->vxRectViewFinder->visible());
    EXPECT_TRUE(pumpUntil([&] { return !t->imgNavigation->inOwnWindow() && screenShowsNavigation(*t); }));
    t->ExecuteCommand(2);
    EXPECT_TRUE(t->Navigation());
    EXPECT_EQ(t->vxBtnToggleNavigation->text(), Language->u_MainUI().ButtonNaviHide);
    EXPECT_TRUE(t->imgNavigation->visible());
    EXPECT_TRUE(pumpUntil([&] { return t->imgNavigation->inOwnWindow() && screenShowsNavigation(*t); }));
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, ADoubleClickAnywhereOnTheThumbnailFrameIncludedCentresThePicture)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    countNavigationFrames(video);
    auto nextFrames = [&] { nextNavigationFrames(2); };
    QWidget* viewport = t->scene().nativeWidget();
    // Press, release, double-click, release: what the window system sends.
    auto doubleClick = [&](QPointF inPanel) {
        // Panel coordinates mapped to scene coordinates, which the viewport's events use.
        const QPointF at = t->pnlNavigation->localToAbsolute(inPanel);
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
            // Only releases carry no held button.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &e);
        }
    };
    for (float zoom : { 1.0f, 2.0f }) {
        video.SetZoom(zoom);
        // The centred position is half the room the scaled picture leaves in the view. It is
        // negative for a larger picture: a view of 1000 and a scaled width of 2000 give -500.
        const QPointF zoomed((video.LayoutFrame->width() - video.ImgFrame->width() * video.ImgFrame->scale().x()) / 2,
            (video.LayoutFrame->height() - video.ImgFrame->height() * video.ImgFrame->scale().y()) / 2);
        video.ImgFrame->setPosition(float(zoomed.x()), float(zoomed.y()));
        nextFrames();
        const TexRect thumb = exGetBounds(t->imgNavigation);
        const TexRect finder = exGetBounds(t->vxRectViewFinder);
        const QPointF points[] = {
            { thumb.X + thumb.CX / 2, thumb.Y + thumb.CY / 2 },
            { thumb.X + 1, thumb.Y + 1 },                       // on the frame's line when it covers all
            { thumb.X + thumb.CX - 1, thumb.Y + thumb.CY - 1 },
            { finder.X + finder.CX / 2, finder.Y + finder.CY / 2 },
        };
        for (const QPointF& p : points) {
            SCOPED_TRACE(QStringLiteral("zoom %1 at %2, %3").arg(zoom).arg(p.x()).arg(p.y()).toStdString());
            // Dragged away, as an accidental drag leaves it.
            video.ImgFrame->setPosition(float(zoomed.x() - 40), float(zoomed.y() - 30));
            nextFrames();
            doubleClick(p);
            EXPECT_NEAR(video.ImgFrame->position().x(), zoomed.x(), 0.5);
            EXPECT_NEAR(video.ImgFrame->position().y(), zoomed.y(), 0.5);
            // It stays centred: the double-click's press started no drag that pans it back.
            nextFrames();
            EXPECT_NEAR(video.ImgFrame->position().x(), zoomed.x(), 0.5);
            // No drag is left in progress after the double-click.
            EXPECT_FALSE(t->NavigationMoveDown());
        }
    }
    TearDownToolbar(t);
}

TEST_F(ToolbarCommands, TheIconComesBackByADoubleClickOnItAndEveryWindowByRestoringOne)
{
    auto t = liveToolbar();
    TVideoForm& video = *t->VideoForm();
    auto doubleClick = [](ui::Form& form, QPointF screen) {
        // Moves the real cursor to the screen point too, then sends the double-click at the point
        // relative to the form.
        QCursor::setPos(screen.toPoint());
        QWidget* viewport = form.scene().nativeWidget();
        const QPointF at = screen - QPointF(form.left(), form.top());
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, screen, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dbl);
    };
    click(*t, t->vxBtnIcon);
    ASSERT_TRUE(t->Iconize());
    EXPECT_FALSE(t->imgBackground->visible());
    // Elsewhere: still an icon.
    doubleClick(video, QPointF(video.left() + video.width() / 2, video.top() + video.height() / 2));
    EXPECT_TRUE(t->Iconize());
    const QPointF icon = t->imgIconize->absoluteRect().center() + QPointF(t->left(), t->top());
    doubleClick(*t, icon);
    EXPECT_FALSE(t->Iconize());
    EXPECT_TRUE(t->imgBackground->visible());

    // Minimised together; the video window brought back from the task bar brings the toolbar.
    t->MinimizeApplication();
    ASSERT_TRUE(pumpUntil([&] { return t->minimized() && video.minimized(); }));
    // Restoring only the video window must restore the toolbar as well.
    video.restore();
    EXPECT_TRUE(pumpUntil([&] { return !t->minimized() && !video.minimized(); }));
    TearDownToolbar(t);
}
