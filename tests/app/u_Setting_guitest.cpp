// test-lock: updater
// test-needs: fake_wmclose
// The settings window on a real display with the built-in camera: its pages by edition, the camera
// lists in step with the engine, the ways of closing and what each stores, and the toolbar after it.
#include "app/u_CameraControls.h"
#include "app/u_Main.h"
#include "app/u_Setting.h"
#include "app/u_SettingColors.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/unitTools.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/core/Guard.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Scene.h"
#include "platform/ui/WindowHooks.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "support/WindowUnits.h"
#include "tests/app/LiveToolbar.h"
#include "tests/video/FakeCaptureLayer.h"
#include "video/unitDefine.h"
#include "doctools/unitFormOCRTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Running the lock call as a namespace-scope initializer takes the lock while the binary starts,
// before any test runs; the comma expression only turns the call into a value.
const bool updaterLockHeld = (holdUpdaterLock(), true);

// The long format text as the engine names it; GetLFbySF maps a list's short text such as
// "640X480" to a string like this one.
const QString Mjpg640 = QStringLiteral("Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 640X480, 24 bits");

class SettingTest : public ::testing::Test {
protected:
    // The environment variable limits capture to the built-in camera for every test. The edition
    // is saved because many tests change the global ProgramEdition.
    void SetUp() override
    {
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        StartWindowUnits();
        savedEdition = ProgramEdition;
    }
    // The toolbar is destroyed and MainForm cleared before the window units stop, and the edition
    // is restored so later tests start from the one they found.
    void TearDown() override
    {
        if (toolbar) {
            toolbar.reset();
            MainForm = nullptr;
        }
        ProgramEdition = savedEdition;
        StopWindowUnits();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    // Creates and shows the live toolbar into `toolbar`, or gives back the one already there.
    TMainForm& live() { return ShowLiveToolbar(toolbar); }
    TSettingForm& settings() { return *toolbar->SettingForm(); }
    TDSVideo& engine() { return *toolbar->VideoForm()->DSVideo(); }
    // The settings button, with the window shown as the toolbar shows it but without blocking:
    // `act` plays the user, and the window's outcome goes back to the toolbar.
    void pressSettings(const std::function<void(TSettingForm&)>& act)
    {
        // Replaces the toolbar's way of showing the settings window. Command 888 calls this hook
        // in place of a blocking modal show, so the whole exchange finishes inside ExecuteCommand.
        toolbar->ShowSettingsWindow = [this, act] {
            TSettingForm& s = settings();
            s.show();
            act(s);
            // When `act` left the window open, tag 16 (Cancel) closes it, so every path ends as a
            // closed dialog whose IsApplied goes back to the toolbar.
            if (s.visible())
                s.ExecuteTag(16);
            return s.IsApplied;
        };
        toolbar->ExecuteCommand(888);
    }
    // Shows AForm modal by AShow, AAct playing the teacher once it is up; AFallback closes it when
    // it is still up long after. True when it closed without the fallback.
    static bool runModal(ui::Form& AForm, const std::function<void()>& AShow, const std::function<void()>& AAct,
        const std::function<void()>& AFallback)
    {
        // A 10 ms timer drives the user while AShow blocks in the modal loop. The first tick on
        // which the form is modal and visible runs AAct once; if the form is still up more than
        // kEventBudgetMs after that, AFallback runs once. For example, acting at 0 ms and still
        // being open past the budget forces the fallback, and the result is false.
        bool acted = false;
        bool forced = false;
        QElapsedTimer since;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Ticks before the window is up, after it has closed, or after the fallback do
            // nothing, so AAct and AFallback each run at most once.
            if (!AForm.isModal() || !AForm.visible() || forced)
                return;
            if (!acted) {
                acted = true;
                since.start();
                AAct();
            } else if (since.elapsed() > kEventBudgetMs) {
                forced = true;
                AFallback();
            }
        });
        poll.start();
        // Blocks until the form closes; the timer fires from inside the modal event loop.
        AShow();
        poll.stop();
        // Fails when the form never became modal and visible, for example when AShow returned at
        // once.
        EXPECT_TRUE(acted);
        return acted && !forced;
    }
    // The settings button as the teacher presses it, the window modal.
    bool pressSettingsModal(const std::function<void(TSettingForm&)>& act)
    {
        TSettingForm& s = settings();
        // Command 888 goes through the toolbar's normal, modal path here, because the show hook is
        // not replaced; the fallback is Cancel (tag 16).
        return runModal(
            s, [this] { toolbar->ExecuteCommand(888); }, [&] { act(s); }, [&] { s.ExecuteTag(16); });
    }
    // Asks the window to close the way a window manager does (Alt+F4, a title bar's X).
    static void sendCloseRequest(ui::Form& AForm)
    {
        // The helper program takes the native window id and exits with 0 once it has sent the
        // close request; a missing build of it fails here with a clear reason.
        const QString wmclose = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/wmclose/wmclose");
        ASSERT_TRUE(QFile::exists(wmclose));
        EXPECT_EQ(QProcess::execute(wmclose, { QString::number(AForm.nativeWidget()->winId()) }), 0);
    }
    static void pick(TvxHudComboBox* ACombo, const QString& AText)
    {
        // The item is looked up by its text; a missing text fails with that text in the message,
        // and setting the index counts as the user's pick, which the tests show takes effect at
        // once.
        const int i = ACombo->indexOfText(AText);
        ASSERT_GE(i, 0) << AText.toStdString();
        ACombo->setItemIndex(i);
    }

    // A temporary home whose config.ini the tests read back after u_Config::Finalization.
    TempHome home;
    int32_t savedEdition = 0;
    ui::FormPtr<TMainForm> toolbar;
};

}

// Opens at 630×550 client size, centred on the screen to within 2 pixels, with the title in the
// caption and on the panel. For a new user the lists show the camera that is running and its
// format, on the video page.
TEST_F(SettingTest, OpensCentredWithTheTitleAndTheRunningCameraSelected)
{
    TMainForm& t = live();
    const QString running = engine().CurrentVideoFormat();
    bool checked = false;
    pressSettings([&](TSettingForm& s) {
        EXPECT_EQ(s.caption(), Language->u_SettingUI().Title + QStringLiteral(" (VornView_AF) v2.51"));
        EXPECT_EQ(s.SettingWindow->text(), s.caption());
        EXPECT_EQ(s.clientWidth(), 630);
        EXPECT_EQ(s.clientHeight(), 550);
        const QRect screen(QPoint(0, 0), ui::screenSize());
        EXPECT_LE(std::abs(s.bounds().center().x() - screen.center().x()), 2);
        EXPECT_LE(std::abs(s.bounds().center().y() - screen.center().y()), 2);
        // A new user: nothing configured, the running fallback shows.
        EXPECT_EQ(s.vxCmbDeviceList->text(), capture::DeviceCatalogue::builtInCamera().name);
        EXPECT_EQ(engine().GetLFbySF(s.vxCmbFormatList->text()), running);
        EXPECT_EQ(s.TabKind(), tkVideo);
        EXPECT_TRUE(s.rectVideo->visible());
        EXPECT_FALSE(s.RectProgram->visible());
        checked = true;
    });
    // Proves that the window was actually shown and the checks inside ran.
    EXPECT_TRUE(checked);
    // Showing the window and cancelling did not restart the camera.
    EXPECT_EQ(engine().CurrentVideoFormat(), running);
    EXPECT_TRUE(t.IsVideoPlaying());
}

// Picking a format restarts the camera in it at once and updates the toolbar's resolution text;
// Cancel brings back both the format and the brightness from before the window opened (10), not
// the 60 set while it was open.
TEST_F(SettingTest, PickingAFormatSwitchesAtOnceAndCancelBringsFormatAndBrightnessBack)
{
    TMainForm& t = live();
    ASSERT_NE(engine().CurrentVideoFormat(), Mjpg640);
    const QString running = engine().CurrentVideoFormat();
    const QString resolution = t.ResolutionText();
    // Set through the toolbar's bar before opening, so 10 is the value Cancel must restore.
    t.vxTrackBrightness->setValue(10);
    pressSettings([&](TSettingForm& s) {
        pick(s.vxCmbFormatList, QStringLiteral("640X480"));
        EXPECT_EQ(engine().CurrentVideoFormat(), Mjpg640);
        EXPECT_EQ(t.ResolutionText(), QStringLiteral("640X480"));
        engine().SetBrightness(60);
    });
    EXPECT_EQ(engine().CurrentVideoFormat(), running);
    EXPECT_EQ(t.ResolutionText(), resolution);
    EXPECT_EQ(engine().Brightness(), 10);
    EXPECT_EQ(t.vxTrackBrightness->value(), 10);
    EXPECT_TRUE(t.IsVideoPlaying());
}

TEST_F(SettingTest, OkStoresTheCameraZoomAndMenuSizeAndTheFileHasThemAtExit)
{
    TMainForm& t = live();
    pressSettings([&](TSettingForm& s) {
        pick(s.vxCmbFormatList, QStringLiteral("640X480"));
        s.sbZoomvalue->setValue(150);
        // Tag 10 is the large-menu choice, tag 14 is OK.
        s.ExecuteTag(10);
        s.ExecuteTag(14);
        EXPECT_FALSE(s.visible());
    });
    // After OK with zoom 150 and the large menu, the toolbar's root still has scale 1.
    EXPECT_EQ(t.Root->scale(), QPointF(1, 1));
    EXPECT_EQ(engine().CurrentVideoFormat(), Mjpg640);
    // The toolbar goes first and MainForm is cleared, then u_Config::Finalization writes
    // config.ini, which is read back here: zoom 150 % is stored as "1.5" and the large menu as
    // "1".
    toolbar.reset();
    MainForm = nullptr;
    u_Config::Finalization();
    const ini::IniFile f(home.file(QStringLiteral("config.ini")));
    EXPECT_EQ(f.ReadString(QStringLiteral("DEVICE"), QStringLiteral("Device"), {}), capture::DeviceCatalogue::builtInCamera().name);
    EXPECT_EQ(f.ReadString(QStringLiteral("DEVICE"), QStringLiteral("Format"), {}), Mjpg640);
    EXPECT_EQ(f.ReadString(QStringLiteral("OTHER"), QStringLiteral("ZoomValue"), {}), QStringLiteral("1.5"));
    EXPECT_EQ(f.ReadString(QStringLiteral("OTHER"), QStringLiteral("MenuSize"), {}), QStringLiteral("1"));
    // Brings Config back so TearDown and later tests find it.
    u_Config::Initialization();
}

TEST_F(SettingTest, TabsAndRowsByEdition)
{
    // The visibility each edition expects for the OCR page and for the mail, search, slide-show,
    // AR and board-folder rows.
    struct Case {
        int edition;
        bool ocrTab, mail, search, slideShow, ar, boardFolder;
    };
    const Case cases[] = {
        { 0, false, true, false, false, false, true },
        { 1, true, false, true, true, false, true },
        { 2, true, false, true, false, false, true },
        { 3, false, true, false, false, true, false },
    };
    for (const Case& c : cases) {
        ProgramEdition = c.edition;
        // Created anew for each case so that its construction sees the edition just set.
        auto s = ui::Form::create<TSettingForm>();
        SCOPED_TRACE(c.edition);
        EXPECT_TRUE(s->tabVideo->visible());
        EXPECT_TRUE(s->TabProgram->visible());
        EXPECT_EQ(s->TabOCR->visible(), c.ocrTab);
        EXPECT_EQ(s->LayoutMail->visible(), c.mail);
        EXPECT_EQ(s->LayoutSearch->visible(), c.search);
        EXPECT_EQ(s->vxedtSlideShow->visible(), c.slideShow);
        EXPECT_EQ(s->edtAr->visible(), c.ar);
        EXPECT_EQ(s->vxEdtBoardSavePath->visible(), c.boardFolder);
        EXPECT_EQ(s->txtBoardFolder->visible(), c.boardFolder);
        // The capture-resolution list is hidden in every edition.
        EXPECT_FALSE(s->vxCmbCaptureResolution->visible());
        s->SetTabKind(tkProgram);
        EXPECT_TRUE(s->RectProgram->visible());
        EXPECT_FALSE(s->rectVideo->visible());
        EXPECT_EQ(s->vxTxtLarger->text(), Language->u_SettingUI().ButtonMenuLarger);
    }
}

// Every control of every page inside the panel's margins, off the caption, at its size.
TEST_F(SettingTest, EveryControlLiesInsideTheWindowBelowItsCaption)
{
    // Edition by edition and page by page, each visible control has to lie inside the panel less
    // its margins and below the caption. With the panel at 0,0 630×550, "inside" is 14,12 602×522.
    for (int edition : { 0, 1, 3 }) {
        SCOPED_TRACE(edition);
        ProgramEdition = edition;
        auto s = ui::Form::create<TSettingForm>();
        const QRectF panel = s->SettingWindow->absoluteRect();
        EXPECT_EQ(panel, QRectF(0, 0, 630, 550));
        const QRectF inside = panel.adjusted(14, 12, -14, -16);
        const float captionBottom = float(s->SettingWindow->captionRect().bottom());
        for (TTabKind tab : { tkVideo, tkProgram, tkOCR }) {
            s->SetTabKind(tab);
            std::function<void(ui::Object*)> check = [&](ui::Object* o) {
                // A hidden control is skipped together with its whole subtree, since hidden pages
                // are not laid out.
                if (!o->visible())
                    return;
                const QRectF r = o->absoluteRect();
                EXPECT_TRUE(inside.contains(r)) << o->name().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                // Only the close picture shares the caption's row.
                if (o != s->Layout4 && o != s->vxBtnClose) {
                    EXPECT_GE(r.top(), captionBottom) << o->name().toStdString();
                }
                for (ui::Object* c : o->children())
                    check(c);
            };
            for (ui::Object* c : s->SettingWindow->children())
                check(c);
        }
        // The OK, Apply and Cancel buttons are each 80×22 and stand left to right without
        // overlapping.
        for (TvxHudButton* b : { s->vxBtnConfirm, s->vxBtnApply, s->vxBtnCancel })
            EXPECT_EQ(b->absoluteRect().size(), QSizeF(80, 22));
        EXPECT_LT(s->vxBtnConfirm->absoluteRect().right(), s->vxBtnApply->absoluteRect().left());
        EXPECT_LT(s->vxBtnApply->absoluteRect().right(), s->vxBtnCancel->absoluteRect().left());
        EXPECT_EQ(s->vxBtnClose->absoluteRect().size(), QSizeF(24, 22));
        EXPECT_EQ(s->rectLeft->width(), 152);
    }
}

// What each way of closing leaves in the settings, the search sites and IsApplied.
TEST_F(SettingTest, WaysOfClosing)
{
    // Edition 1 shows the search-site row and the OCR page that this table relies on.
    ProgramEdition = 1; // the search-site row and the OCR page
    // Tags are 14 OK, 15 Apply, 16 Cancel. Without a chosen camera OK asks a question, and
    // `answer` is the reply; the flags say what must be stored afterwards, whether IsApplied is
    // set, and whether the window is still open.
    struct Case {
        const char* name;
        bool selectCamera;
        std::vector<int> tags;
        ui::MessageAnswer answer;
        bool cameraStored, ocrStored, sitesStored, applied, visible;
    };
    const Case cases[] = {
        { "OK", true, { 14 }, ui::MessageAnswer::Yes, true, true, true, true, false },
        { "OK+Yes", false, { 14 }, ui::MessageAnswer::Yes, false, true, true, true, false },
        { "OK+No", false, { 14 }, ui::MessageAnswer::No, false, true, false, false, true },
        { "Apply, OK+No", false, { 15, 14 }, ui::MessageAnswer::No, false, true, false, false, true },
        { "Apply", true, { 15 }, ui::MessageAnswer::Yes, true, true, true, true, true },
        { "Apply, Cancel", true, { 15, 16 }, ui::MessageAnswer::Yes, true, true, false, true, false },
        { "Cancel", true, { 16 }, ui::MessageAnswer::Yes, false, false, false, false, false },
    };
    TMainForm& t = live();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MessageBoxDouble boxes;
        boxes.answer = c.answer;
        // Each case starts from the same stored state, so nothing a previous case stored can pass
        // for this one.
        Config->DefaultConfig.VideoDevice.clear();
        Config->DefaultConfig.VideoFormat.clear();
        Config->DefaultConfig.OCRLanguage = ocrKorean;
        Config->DefaultConfig.MenuSizeLarge = false;
        SearchSite->SetWithDefault();
        SearchSite->Apply();
        const QString siteBefore = SearchSite->CustomSite()[0];
        TSettingForm& s = settings();
        s.show();
        // An index of -1 leaves no camera chosen, which turns OK into a question.
        if (!c.selectCamera)
            s.vxCmbDeviceList->setItemIndex(-1);
        s.rdoOCREnglish->setIsChecked(true);
        s.cmbSearchSite->setItemIndex(0);
        s.cmbSearchSite->setText(QStringLiteral("https://search.example/?q=<#KEYWORD#>"));
        // Small and then large: the menu size is stored on the click itself, so it is already
        // large before any closing tag.
        s.ExecuteTag(11); // small menu, at once
        s.ExecuteTag(10); // large menu, at once
        EXPECT_TRUE(Config->DefaultConfig.MenuSizeLarge);
        for (int tag : c.tags)
            s.ExecuteTag(tag);
        EXPECT_EQ(!Config->DefaultConfig.VideoDevice.isEmpty(), c.cameraStored);
        EXPECT_EQ(Config->DefaultConfig.OCRLanguage == ocrEnglish, c.ocrStored);
        // With Apply followed by Cancel, the camera and the OCR language stay stored while the
        // search sites are put back.
        EXPECT_EQ(SearchSite->CustomSite()[0] != siteBefore, c.sitesStored);
        EXPECT_EQ(s.IsApplied, c.applied);
        EXPECT_EQ(s.visible(), c.visible);
        // The menu size was stored when it was clicked, whatever came after.
        EXPECT_TRUE(Config->DefaultConfig.MenuSizeLarge);
        // The question comes only when no camera is chosen, in each of its cases.
        EXPECT_EQ(boxes.shown.size(), c.selectCamera ? 0 : 1);
        // A window left open by a No answer is cancelled so that the next case opens it afresh.
        if (s.visible())
            s.ExecuteTag(16);
    }
    EXPECT_TRUE(t.IsVideoPlaying());
}

// A window manager's close (Alt+F4, the title bar's X) is Cancel, with all that Cancel undoes.
TEST_F(SettingTest, AWindowManagersCloseIsCancelWithAllItUndoes)
{
    // Edition 1 shows the search-site row this case needs.
    ProgramEdition = 1; // the search-site row
    TMainForm& t = live();
    TSettingForm& s = settings();
    struct Case {
        const char* name;
        bool applyFirst;
        int32_t brightness;
    };
    // A window manager's close is handled as Cancel: the search sites return to the teacher's own,
    // and the brightness goes back to 20, or to 30 when Apply stored that inside the window before
    // the close.
    for (const Case& c : { Case { "Default, close", false, 20 }, Case { "Apply, Default, close", true, 30 } }) {
        SCOPED_TRACE(c.name);
        // The teacher's own first site, stored before the window opens.
        s.cmbSearchSite->setItemIndex(0);
        // The teacher's first site is stored before the window opens; the assertion makes sure it
        // differs from the defaults, so that a reset and then a restore are both visible.
        s.cmbSearchSite->setText(QStringLiteral("https://search.example/?q=<#KEYWORD#>"));
        SearchSite->Apply();
        const TSearchSiteList sites = SearchSite->CustomSite();
        ASSERT_NE(sites, SearchSite->DefaultSite());
        engine().SetBrightness(20);
        const bool closed = pressSettingsModal([&](TSettingForm& w) {
            if (c.applyFirst) {
                engine().SetBrightness(30);
                w.ExecuteTag(15);
            }
            w.SetTabKind(tkProgram);
            // Tag 8 on the program page resets the search sites to the defaults, which the next
            // check confirms before the close.
            w.ExecuteTag(8);
            EXPECT_EQ(SearchSite->CustomSite(), SearchSite->DefaultSite());
            // Changed after any Apply, so Cancel has something to undo.
            engine().SetBrightness(60);
            sendCloseRequest(w);
        });
        EXPECT_TRUE(closed) << "the close request left the window open";
        EXPECT_FALSE(s.visible());
        EXPECT_EQ(SearchSite->CustomSite(), sites);
        EXPECT_EQ(engine().Brightness(), c.brightness);
        EXPECT_TRUE(t.IsVideoPlaying());
    }
}

// Closing the camera-controls dialog through the window manager returns mrCancel and puts the
// brightness back to the 20 it had when the dialog was made.
TEST_F(SettingTest, AWindowManagersCloseOfTheCameraControlsPutsTheValuesBack)
{
    live();
    engine().SetBrightness(20);
    auto dialog = ui::Form::create<TCameraControlsForm>(engine());
    const TCameraControlsForm::Row* brightness = nullptr;
    // Points into the dialog's rows and stays usable only while the dialog lives.
    for (const auto& row : dialog->Rows())
        if (row.Property == VideoProcAmp_Brightness)
            brightness = &row;
    ASSERT_NE(brightness, nullptr);
    int result = ui::mrNone;
    const bool closed = runModal(
        *dialog, [&] { result = dialog->showModal(); },
        [&] {
            brightness->Track->setValue(brightness->Track->max());
            EXPECT_EQ(engine().Brightness(), int(brightness->Track->max()));
            sendCloseRequest(*dialog);
        },
        [&] { dialog->Cancel(); });
    EXPECT_TRUE(closed) << "the close request left the window open";
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(engine().Brightness(), 20);
}

// A stored factor is shown as a percentage (0.7 → 70, 4.0 → 400); Apply stores 150 as 1.5, and 405
// is clamped to 400.
TEST_F(SettingTest, ZoomShownAsPercentAndStoredAsFactor)
{
    live();
    const std::pair<float, double> shown[] = { { 0.7f, 70 }, { 0.85f, 85 }, { 1.0f, 100 }, { 4.0f, 400 } };
    TSettingForm& s = settings();
    for (const auto& [stored, percent] : shown) {
        Config->DefaultConfig.ZoomValue = stored;
        s.show();
        EXPECT_EQ(s.sbZoomvalue->value(), percent) << stored;
        s.ExecuteTag(16);
    }
    s.show();
    s.sbZoomvalue->setValue(150);
    s.ExecuteTag(15);
    // Apply keeps the window open and stores 150 % as the factor 1.5.
    EXPECT_FLOAT_EQ(Config->DefaultConfig.ZoomValue, 1.5f);
    s.sbZoomvalue->setValue(405);
    EXPECT_EQ(s.sbZoomvalue->value(), 400);
    s.ExecuteTag(16);
}

// The record list has two rows, 640X480 at index 0 and 800X600 at index 1. The stored value
// chooses the row, and Apply of the other row stores that row's value: index 0 flips to 1 and
// stores cr800x600, and back again.
TEST_F(SettingTest, RecordListIndexAndStoredValue)
{
    live();
    TSettingForm& s = settings();
    ASSERT_EQ(s.vxCmbRecordResolution->count(), 2);
    EXPECT_EQ(s.vxCmbRecordResolution->itemText(0), QStringLiteral("640X480"));
    EXPECT_EQ(s.vxCmbRecordResolution->itemText(1), QStringLiteral("800X600"));
    const std::pair<int, TCaptureResolution> cases[] = { { 0, cr640x480 }, { 1, cr800x600 } };
    for (const auto& [index, value] : cases) {
        Config->DefaultConfig.RecordResolution = value;
        s.show();
        EXPECT_EQ(s.vxCmbRecordResolution->itemIndex(), index);
        s.vxCmbRecordResolution->setItemIndex(1 - index);
        s.ExecuteTag(15);
        EXPECT_EQ(Config->DefaultConfig.RecordResolution, cases[1 - index].second);
        s.ExecuteTag(16);
    }
}

// Stored values that are outside the lists show no row and no text, and OK writes defaults in
// their place: rotation 0, 640×480, search site 0, and a zoom clamped from 12 to 4.0; the video's
// rotation follows.
TEST_F(SettingTest, OutOfRangeValuesAreNeverWrittenBack)
{
    TMainForm& t = live();
    TDefaultConfig& c = Config->DefaultConfig;
    // Shown once with values of the lists, so that their texts are there to be left behind.
    pressSettings([&](TSettingForm& s) {
        EXPECT_FALSE(s.vxCmbDefaultRotation->text().isEmpty());
        EXPECT_FALSE(s.vxCmbRecordResolution->text().isEmpty());
    });
    c.DefaultRotation = TRotateValue(255);
    c.RecordResolution = TCaptureResolution(9);
    c.SearchSiteIndex = 7;
    c.ZoomValue = 12.0f;
    c.BackgroundColor = TConfig::DefaultBackgroundColor();
    pressSettings([&](TSettingForm& s) {
        EXPECT_EQ(s.vxCmbDefaultRotation->itemIndex(), -1);
        EXPECT_EQ(s.vxCmbRecordResolution->itemIndex(), -1);
        EXPECT_EQ(s.vxCmbDefaultRotation->text(), QString());
        EXPECT_EQ(s.vxCmbRecordResolution->text(), QString());
        s.ExecuteTag(14);
    });
    EXPECT_EQ(c.DefaultRotation, rvRotate0);
    EXPECT_EQ(c.RecordResolution, cr640x480);
    EXPECT_EQ(c.SearchSiteIndex, 0);
    EXPECT_FLOAT_EQ(c.ZoomValue, 4.0f);
    EXPECT_EQ(t.VideoForm()->RotateAngle(), 0);
}

// A stored colour that is no list entry shows the nearest entry, yet Apply leaves the stored value
// alone; only a colour picked from the list is written, here the value of "navy".
TEST_F(SettingTest, ABackgroundColourIsWrittenOnlyWhenOneWasChosen)
{
    live();
    TDefaultConfig& c = Config->DefaultConfig;
    // The default grey is no list entry: the nearest one shows, the grey itself stays stored.
    c.BackgroundColor = QStringLiteral("#FFE0E0E0");
    const int nearest = NearestSettingColor(c.BackgroundColor);
    // Makes sure the grey really has no entry of its own, otherwise the check after Apply would
    // prove nothing.
    ASSERT_NE(SettingColors()[size_t(nearest)].Value, c.BackgroundColor);
    TSettingForm& s = settings();
    s.show();
    EXPECT_EQ(s.cmbBackgroundColor->itemIndex(), nearest);
    s.ExecuteTag(15);
    EXPECT_EQ(c.BackgroundColor, QStringLiteral("#FFE0E0E0"));
    const int other = s.cmbBackgroundColor->indexOfText(QStringLiteral("navy"));
    ASSERT_GE(other, 0);
    s.cmbBackgroundColor->setItemIndex(other);
    s.ExecuteTag(14);
    EXPECT_EQ(c.BackgroundColor, QStringLiteral("#FF000080"));
    EXPECT_FALSE(s.visible());
}

// A stored camera that is not connected shows no row in either list. Apply stores the rest, here
// zoom 120 % as 1.2, without asking. OK asks MsgInvalidCameraSet; No keeps the window open and
// clears IsApplied, Yes closes it and keeps the stored camera and format unchanged.
TEST_F(SettingTest, AnUnpluggedCameraIsKeptByApplyAndAskedAboutByOk)
{
    TMainForm& t = live();
    TDefaultConfig& c = Config->DefaultConfig;
    const QString unplugged = QStringLiteral("Document Camera (unplugged)");
    c.VideoDevice = unplugged;
    c.VideoFormat = Mjpg640;
    ui::MessageBoxDouble boxes;
    boxes.answer = ui::MessageAnswer::No;
    TSettingForm& s = settings();
    s.show();
    EXPECT_EQ(s.vxCmbDeviceList->itemIndex(), -1);
    EXPECT_EQ(s.vxCmbFormatList->itemIndex(), -1);
    s.sbZoomvalue->setValue(120);
    s.ExecuteTag(15);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(s.IsApplied);
    EXPECT_FLOAT_EQ(c.ZoomValue, 1.2f);
    s.ExecuteTag(14);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, Language->u_SettingUI().MsgInvalidCameraSet);
    EXPECT_FALSE(s.IsApplied);
    EXPECT_TRUE(s.visible());
    boxes.answer = ui::MessageAnswer::Yes;
    s.ExecuteTag(14);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(c.VideoDevice, unplugged);
    EXPECT_EQ(c.VideoFormat, Mjpg640);
    EXPECT_TRUE(t.IsVideoPlaying());
}

// The camera runs a stand-in for the configured format; only the teacher's choice replaces it.
TEST_F(SettingTest, AConfiguredFormatTheCameraLacksShowsAsNoneAndApplyKeepsIt)
{
    // The stored format is one the camera does not list (its index is -1), yet the camera plays in
    // another format. The format list shows nothing, Apply keeps the stored format, and OK asks,
    // then closes on Yes without replacing it.
    TMainForm& t = live();
    TDefaultConfig& c = Config->DefaultConfig;
    const QString camera = capture::DeviceCatalogue::builtInCamera().name;
    const QString lacking = QStringLiteral("Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1280X960, 24 bits");
    c.VideoDevice = camera;
    c.VideoFormat = lacking;
    ASSERT_EQ(engine().GetSFIndex(lacking), -1);
    ASSERT_TRUE(t.IsVideoPlaying());
    ui::MessageBoxDouble boxes;
    boxes.answer = ui::MessageAnswer::Yes;
    TSettingForm& s = settings();
    s.show();
    EXPECT_EQ(s.vxCmbDeviceList->text(), camera);
    EXPECT_EQ(s.vxCmbFormatList->itemIndex(), -1);
    EXPECT_EQ(s.vxCmbFormatList->text(), QString());
    s.ExecuteTag(15);
    EXPECT_TRUE(s.IsApplied);
    EXPECT_EQ(c.VideoDevice, camera);
    EXPECT_EQ(c.VideoFormat, lacking);
    // OK asks, as for any incomplete camera setting.
    s.ExecuteTag(14);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(c.VideoFormat, lacking);
}

// OK with a capture folder that does not exist shows one warning naming the path and the field's
// label, keeps the window open and does not store that folder; the other fields are still applied.
// A blank capture folder is never stored, and an existing one stores and closes.
TEST_F(SettingTest, PathsThatDoNotExistAreNamedAndOkKeepsTheWindowOpen)
{
    live();
    ui::MessageBoxDouble boxes;
    TDefaultConfig& c = Config->DefaultConfig;
    const QString savePath = c.SavePath;
    c.BoardSavePath = home.path();
    TSettingForm& s = settings();
    s.show();
    s.vxEdtSavePath->setText(home.file(QStringLiteral("missing")));
    s.vxEdtBoardSavePath->setText(QString());
    s.vxEdtImageEditor->setText(QString());
    s.ExecuteTag(14);
    EXPECT_TRUE(s.visible());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Warning);
    EXPECT_TRUE(boxes.shown[0].text.contains(home.file(QStringLiteral("missing"))));
    EXPECT_TRUE(boxes.shown[0].text.contains(Language->u_SettingUI().TextCaptureFolder));
    EXPECT_EQ(c.SavePath, savePath);
    // Empty board folder and editor mean the defaults and are stored; the rest was applied.
    EXPECT_TRUE(c.BoardSavePath.isEmpty());
    EXPECT_TRUE(s.IsApplied);
    // The capture folder is never stored empty.
    s.vxEdtSavePath->setText(QStringLiteral("  "));
    s.ExecuteTag(14);
    EXPECT_EQ(c.SavePath, savePath);
    EXPECT_TRUE(s.visible());
    s.vxEdtSavePath->setText(home.path());
    s.ExecuteTag(14);
    EXPECT_EQ(c.SavePath, home.path());
    EXPECT_FALSE(s.visible());
}

// Tags 1, 3 and 5 open the folder dialog for the board, capture and AR folders, and tag 2 the file
// dialog for the image editor; an empty answer counts as a cancel.
TEST_F(SettingTest, ChoosersFillTheirTextBoxesAndACancelledFolderGivesTheInitialOne)
{
    live();
    TSettingForm& s = settings();
    s.show();
    QString answer;
    QStringList captions;
    // The handlers answer in place of the real dialogs, and the folder handler records each
    // dialog's caption.
    ui::FolderDialog::setHandler([&](const ui::FolderDialogOptions& o) {
        captions << o.caption;
        return answer;
    });
    ui::OpenFileDialog::setHandler([&](const QString&, const QString&) { return answer; });
    // A board folder that is not there opens at the documents folder, which a cancel then gives.
    s.vxEdtBoardSavePath->setText(QStringLiteral("/before"));
    s.vxEdtSavePath->setText(home.path());
    s.vxEdtImageEditor->setText(QStringLiteral("/before/editor"));
    s.ExecuteTag(1);
    s.ExecuteTag(3);
    s.ExecuteTag(2);
    // The board folder "/before" does not exist, so its dialog opened at the documents folder, and
    // a cancel gives that folder back; the capture folder exists and comes back unchanged, and the
    // editor's cancel leaves its text as it was.
    EXPECT_EQ(s.vxEdtBoardSavePath->text(), WorkTool->GetMyDocuments());
    EXPECT_EQ(s.vxEdtSavePath->text(), home.path());
    EXPECT_EQ(s.vxEdtImageEditor->text(), QStringLiteral("/before/editor"));
    // Exactly two captions: only tags 1 and 3 used the folder dialog.
    EXPECT_EQ(captions, (QStringList { QStringLiteral("VornView_AF"), QStringLiteral("VornView_AF") }));
    answer = home.path();
    s.ExecuteTag(1);
    s.ExecuteTag(3);
    s.ExecuteTag(5);
    EXPECT_EQ(s.vxEdtBoardSavePath->text(), home.path());
    EXPECT_EQ(s.vxEdtSavePath->text(), home.path());
    EXPECT_EQ(s.edtAr->text(), home.path());
    // Cleared because the lambdas capture this test's locals and must not be called once it
    // returns.
    ui::FolderDialog::setHandler(nullptr);
    ui::OpenFileDialog::setHandler(nullptr);
    s.ExecuteTag(16);
}

// The dialog starts at the engine's brightness of 20 and sets the camera as its bar moves, so the
// picture changes. The toolbar's bar keeps its own value and still drives the camera, and Cancel
// goes back to the 20 the dialog started from, not to the 30 set through the toolbar in between.
TEST_F(SettingTest, CameraControlsSetTheCameraAndCancelRestoresIt)
{
    TMainForm& t = live();
    engine().SetBrightness(20);
    const float bar = t.vxTrackBrightness->value();
    auto dialog = ui::Form::create<TCameraControlsForm>(engine());
    EXPECT_EQ(dialog->caption(), Language->u_SettingUI().ButtonVideoFilter);
    EXPECT_EQ(dialog->Window->text(), dialog->caption());
    const TCameraControlsForm::Row* brightness = nullptr;
    for (const auto& row : dialog->Rows())
        if (row.Property == VideoProcAmp_Brightness)
            brightness = &row;
    ASSERT_NE(brightness, nullptr);
    EXPECT_EQ(brightness->Track->value(), 20);
    // Names and buttons in the language table's words.
    EXPECT_EQ(brightness->Caption->text(), Language->u_SettingUI().PropBrightness);
    EXPECT_EQ(Language->u_SettingUI().PropBrightness, QStringLiteral("밝기"));
    EXPECT_EQ(dialog->btnOK->text(), Language->u_SettingUI().ButtonConfirm);
    EXPECT_EQ(dialog->btnCancel->text(), Language->u_SettingUI().ButtonCancel);
    dialog->show();
    // copy() takes a deep copy, so the comparison is against the pixels as they were before the
    // change.
    const QImage before = t.VideoForm()->ImgFrame->Frame().copy();
    brightness->Track->setValue(brightness->Track->max());
    EXPECT_EQ(engine().Brightness(), int(brightness->Track->max()));
    // The picture follows the camera.
    EXPECT_TRUE(pumpUntil([&] { return t.VideoForm()->ImgFrame->Frame() != before; }));
    // The toolbar's bar is still the camera's, not rebound to the dialog.
    EXPECT_EQ(t.vxTrackBrightness->value(), bar);
    t.vxTrackBrightness->setValue(30);
    EXPECT_EQ(engine().Brightness(), 30);
    brightness->Track->setValue(brightness->Track->max());
    dialog->Cancel();
    EXPECT_EQ(engine().Brightness(), 20);
}

// Tag 9 does not replace a snapshot already asked for elsewhere: that request's completion still
// runs, and the OCR window opens with a null image. With nothing pending, tag 9 asks for a
// snapshot of its own, and the window gets a full video-size frame; afterwards no request is left
// and no flush is awaited.
TEST_F(SettingTest, OcrDetailAsksForASnapshotOnlyWhenNonePending)
{
    live();
    TSettingForm& s = settings();
    std::vector<QImage> shown;
    s.ShowOCRToolWindow = [&](const QImage& ASnapShot) { shown.push_back(ASnapShot); };
    bool stillDone = false;
    // The completion flushes the snapshot, giving it back to the engine.
    engine().QuerySnapShot([&](TDSVideo* e, const QImage&) {
        stillDone = true;
        e->FlushSnapShot();
    });
    s.ExecuteTag(9);
    // The pending still keeps its completion; the window opens with the sample it has.
    EXPECT_TRUE(pumpUntil([&] { return stillDone; }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].isNull());
    s.ExecuteTag(9);
    EXPECT_TRUE(pumpUntil([&] { return shown.size() == 2; }));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].size(), QSize(engine().VideoWidth(), engine().VideoHeight()));
    EXPECT_FALSE(engine().SnapShotQueried());
    EXPECT_FALSE(engine().WaitSnapShotFlush()) << "the snapshot is given back";
}

TEST_F(SettingTest, OcrDetailOpensTheOcrSettingsWithTheCameraPicture)
{
    // Edition 1 has the OCR page whose detail button this uses.
    ProgramEdition = 1;
    live();
    auto tool = ui::Form::create<TFormOCRTool>();
    // The global is set so that tag 9 opens this tool, and it is cleared again before the tool is
    // destroyed.
    FormOCRTool = tool.get();
    // Our own sample page, which the window shows when it is given no picture.
    const QSize ownSample(1024, 768);
    Config->DefaultConfig.DefaultRotation = rvRotate90;
    QSize sample;
    bool wasModal = false;
    // The tool is modal over the modal settings window; the user closes it.
    QTimer poll;
    poll.setInterval(10);
    // The tool is modal over the settings window, and tag 9 blocks until it closes, so the timer
    // plays the user from inside the modal loop: it reads the picture's size and presses close.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!tool->isModal() || !tool->visible())
            return;
        wasModal = true;
        sample = tool->imgOriginal->bitmap().image().size();
        tool->btnClick(tool->btnClose);
    });
    poll.start();
    settings().ExecuteTag(9);
    EXPECT_TRUE(pumpUntil([&] { return wasModal && !tool->visible(); }));
    poll.stop();
    // Turned as the live picture is.
    EXPECT_EQ(sample, QSize(engine().VideoHeight(), engine().VideoWidth()));
    EXPECT_NE(sample, ownSample);
    FormOCRTool = nullptr;
}

namespace {

// The live picture moves: two frames that differ from the one before, one after the other.
void ExpectMovingPicture(TVideoForm& AVideo)
{
    // Two frames in a row, so a single delayed repaint cannot pass for a live picture.
    for (int i = 0; i < 2; ++i) {
        const QImage before = AVideo.ImgFrame->Frame().copy();
        EXPECT_TRUE(pumpUntil([&] { return AVideo.ImgFrame->Frame() != before; }));
    }
}

// Opens the list and clicks the row it shows chosen, as the teacher does.
void ClickShownRow(TvxHudComboBox& AList)
{
    AList.dropDown();
    ASSERT_TRUE(AList.isDroppedDown());
    // A point 50 pixels in, inside the chosen row: 2 plus the row height times the index, plus 10.
    // With rows 20 high and index 1 this is y = 32, inside the row that spans 22 to 42.
    const QPointF row = AList.listBox().localToAbsolute({ 50, 2 + AList.listBox().itemHeight() * float(AList.itemIndex()) + 10 });
    ui::Scene& popup = AList.popup().form().scene();
    // A full press and release on the popup's scene, as a click; the list has to close afterwards.
    popup.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, row);
    popup.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, row);
    EXPECT_FALSE(AList.isDroppedDown());
}

}

// The teacher reconnects: the running camera's picture comes back by itself in the format that
// ran, and choosing that camera in the list keeps the format, also when its restart was left out.
TEST_F(SettingTest, AReconnectBringsThePictureBackInItsFormatAndChoosingTheCameraKeepsIt)
{
    TMainForm& t = live();
    const QString camera = capture::DeviceCatalogue::builtInCamera().name;
    const QString running = engine().CurrentVideoFormat();
    // Not the camera's first format, which choosing a camera starts with.
    ASSERT_NE(engine().GetSFIndex(running), 0);
    pressSettings([&](TSettingForm& s) {
        // Tag 6 reconnects the camera. The picture comes back in the format that ran, both lists
        // show it, and the toolbar's resolution text matches.
        s.ExecuteTag(6);
        EXPECT_TRUE(t.IsVideoPlaying());
        EXPECT_EQ(engine().CurrentVideoDevice(), camera);
        EXPECT_EQ(engine().CurrentVideoFormat(), running);
        EXPECT_EQ(s.vxCmbDeviceList->text(), camera);
        EXPECT_EQ(engine().GetLFbySF(s.vxCmbFormatList->text()), running);
        EXPECT_EQ(t.ResolutionText(), s.vxCmbFormatList->text());
        ExpectMovingPicture(*t.VideoForm());
        ClickShownRow(*s.vxCmbDeviceList);
        EXPECT_TRUE(t.IsVideoPlaying());
        EXPECT_EQ(engine().CurrentVideoFormat(), running);
        // The engine's list rebuilt behind the window's back leaves no camera chosen in it: the
        // camera chosen again goes on as it ran.
        engine().MakeVideoDeviceList();
        ASSERT_LT(engine().VideoDeviceIndex(), 0);
        ASSERT_EQ(s.vxCmbDeviceList->itemIndex(), -1);
        s.vxCmbDeviceList->setItemIndex(int(engine().VideoDevices().indexOf(camera)));
        EXPECT_TRUE(t.IsVideoPlaying());
        EXPECT_EQ(engine().CurrentVideoFormat(), running);
        EXPECT_EQ(engine().GetLFbySF(s.vxCmbFormatList->text()), running);
        ExpectMovingPicture(*t.VideoForm());
        // Apply stores the camera and the format that ran.
        s.ExecuteTag(15);
        EXPECT_EQ(Config->DefaultConfig.VideoDevice, camera);
        EXPECT_EQ(Config->DefaultConfig.VideoFormat, running);
    });
    EXPECT_TRUE(t.IsVideoPlaying());
    EXPECT_EQ(engine().CurrentVideoFormat(), running);
}

// A camera that comes back from a reconnect with other sizes starts in its first, as another
// camera would; one that still has the size that ran goes on in it.
TEST_F(SettingTest, AReconnectedCameraGoesOnInTheFormatThatRanWhileItOffersIt)
{
    // A separate engine on a fake capture layer, with the camera offering 1920×1080 and 640×480
    // and running 640×480. Before tag 6 reconnects, the camera's formats are replaced by each
    // case's `after` list; the case gives the size expected to run and to show afterwards.
    const QString camera = QStringLiteral("Document Camera");
    struct Case {
        const char* name;
        std::vector<TDSMediaType> after;
        QString running, shown;
    };
    const Case cases[] = {
        { "the size is still there", { Mjpg(1920, 1080), Mjpg(640, 480), Mjpg(1280, 720) }, QStringLiteral("640X480"), QStringLiteral("640X480") },
        { "the size is gone", { Mjpg(800, 600), Mjpg(1280, 720) }, QStringLiteral("1280X720"), QStringLiteral("1280X720") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCaptureLayer::State state;
        state.Video = { { camera, { Mjpg(1920, 1080), Mjpg(640, 480) } } };
        TDSVideo engine(std::make_unique<FakeCaptureLayer>(state));
        auto s = ui::Form::create<TSettingForm>();
        s->SetDSVideo(&engine);
        // Opening a camera here goes straight to the local engine, since this settings window has
        // no toolbar behind it.
        s->Callback_OpenVideo = [&](const QString& ADevice, const QString& AFormat) {
            engine.SetCurrentVideoDevice(ADevice);
            engine.SetCurrentVideoFormat(AFormat);
            engine.Play();
        };
        engine.SetCurrentVideoDevice(camera);
        engine.SetCurrentVideoFormat(engine.GetLFbySF(QStringLiteral("640X480")));
        ASSERT_TRUE(engine.Play());
        s->show();
        ASSERT_EQ(s->vxCmbFormatList->text(), QStringLiteral("640X480"));
        state.Video[0].Types = c.after;
        s->ExecuteTag(6);
        EXPECT_TRUE(engine.IsPlaying());
        EXPECT_EQ(QString::asprintf("%dX%d", engine.VideoWidth(), engine.VideoHeight()), c.running);
        EXPECT_EQ(s->vxCmbFormatList->text(), c.shown);
        EXPECT_EQ(s->vxCmbDeviceList->text(), camera);
        // The window is hidden and destroyed before the next case, so it never outlives the engine
        // it was given.
        s->hide();
        s.reset();
    }
}

// A reconnect changes nothing the lists show, so the file keeps the configured camera, also a
// format the camera lacks and runs a stand-in for.
TEST_F(SettingTest, AReconnectKeepsWhatTheListsShowAndApplyKeepsTheConfiguredFormat)
{
    const QString camera = capture::DeviceCatalogue::builtInCamera().name;
    struct Case {
        const char* name;
        QString format;
        bool formatShown;
    };
    const Case cases[] = {
        { "a format the camera has", Mjpg640, true },
        { "a format the camera lacks", QStringLiteral("Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1280X960, 24 bits"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config->DefaultConfig.VideoDevice = camera;
        Config->DefaultConfig.VideoFormat = c.format;
        TMainForm& t = live();
        const QString running = engine().CurrentVideoFormat();
        pressSettings([&](TSettingForm& s) {
            s.ExecuteTag(6);
            ASSERT_TRUE(t.IsVideoPlaying());
            EXPECT_EQ(engine().CurrentVideoFormat(), running);
            EXPECT_EQ(s.vxCmbDeviceList->text(), camera);
            EXPECT_EQ(s.vxCmbFormatList->itemIndex() >= 0, c.formatShown);
            s.ExecuteTag(15);
            EXPECT_TRUE(s.visible());
            ASSERT_TRUE(t.IsVideoPlaying());
            EXPECT_EQ(engine().CurrentVideoDevice(), camera);
            EXPECT_EQ(engine().CurrentVideoFormat(), running);
            ExpectMovingPicture(*t.VideoForm());
            EXPECT_EQ(s.vxCmbFormatList->itemIndex() >= 0, c.formatShown);
        });
        EXPECT_TRUE(t.IsVideoPlaying());
        // Each case ends with the toolbar gone and the config written and loaded again, so the
        // next case's live() starts a toolbar from its own stored values.
        toolbar.reset();
        MainForm = nullptr;
        u_Config::Finalization();
        const ini::IniFile f(home.file(QStringLiteral("config.ini")));
        EXPECT_EQ(f.ReadString(QStringLiteral("DEVICE"), QStringLiteral("Device"), {}), camera);
        EXPECT_EQ(f.ReadString(QStringLiteral("DEVICE"), QStringLiteral("Format"), {}), c.format);
        u_Config::Initialization();
    }
}

// A start that throws while the window switches formats leaves it following the teacher's
// lists and the camera's format list, as before.
TEST_F(SettingTest, AFailedSwitchLeavesTheWindowFollowingTheCamerasFormats)
{
    // The callback that opens a camera is swapped for one that throws; the pick shows the error's
    // text in a single message box. With the callback put back, a fresh format list from the
    // engine selects its first row and starts it, and a later pick switches formats again.
    TMainForm& t = live();
    ui::MessageBoxDouble boxes;
    pressSettings([&](TSettingForm& s) {
        // Kept so that it can be put back after the failing pick.
        const TCallback_OpenVideo open = s.Callback_OpenVideo;
        s.Callback_OpenVideo = [](const QString&, const QString&) { throw core::Error(QStringLiteral("The camera refused.")); };
        pick(s.vxCmbFormatList, QStringLiteral("640X480"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The camera refused."));
        s.Callback_OpenVideo = open;
        // The camera lists its formats again: the window shows them with the first chosen, and
        // starts it.
        engine().MakeVideoFormatList(engine().CurrentVideoDevice());
        EXPECT_EQ(s.vxCmbFormatList->itemIndex(), 0);
        EXPECT_TRUE(t.IsVideoPlaying());
        EXPECT_EQ(engine().CurrentVideoFormat(), engine().GetLFbySF(s.vxCmbFormatList->itemText(0)));
        // And the teacher's pick switches again.
        pick(s.vxCmbFormatList, QStringLiteral("640X480"));
        EXPECT_EQ(engine().CurrentVideoFormat(), Mjpg640);
    });
    EXPECT_TRUE(t.IsVideoPlaying());
}
