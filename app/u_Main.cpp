#include "app/u_Main.h"
#include "app/Program.h"
#include "app/u_DummyForm.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitFlashMsg.h"
#include "common/unitOCRReader.h"
#include "common/unitProcess.h"
#include "common/unitTools.h"
#include "platform/art/PictureArt.h"
#include "platform/art/ButtonArt.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/media/Sound.h"
#include "doctools/unitFormEBook.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHooks.h"
#include "platform/sys/ProcessList.h"
#include "doctools/u_tts.h"
#include "video/unitACamDll.h"
#include "video/unitDefine.h"
#include "video/unitSMIUtility.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <tuple>

TMainForm* MainForm = nullptr;

namespace {

// The picture of the image's name at its size as made, drawn when first painted or asked for: the
// toolbar is shown after the live picture's first frame, and many of its pictures (the board bar,
// the other editions' titles, the icon) are not shown at all in most runs.
TvxImage* MakePicture(ui::Object* AParent, const QString& AName, float X, float Y, float W, float H)
{
    auto* img = new TvxImage(AParent);
    img->setName(AName);
    img->setBounds(X, Y, W, H);
    img->setHitTest(false);
    img->setWrapMode(ui::WrapMode::Stretch);
    // Scaled with the toolbar, and under the live thumbnail that repaints every frame.
    img->setPaintCached(true);
    const QSize size(int(core::Round(W)), int(core::Round(H)));
    art::loadPicture(*img, QStringLiteral("main/") + AName, size);
    return img;
}

// The four edition titles, hidden until the first show picks one; the AF title stands at (X, Y)
// and set-up moves the others onto it.
std::tuple<TvxImage*, TvxImage*, TvxImage*, TvxImage*> MakeTitles(ui::Object* AParent, const QString& ASuffix, float X, float Y)
{
    TvxImage* titles[4];
    const char* editions[] = { "imgTitleAF", "imgTitleEbook", "imgTitleTTS", "imgTitleAR" };
    for (int i = 0; i < 4; ++i) {
        titles[i] = MakePicture(AParent, QLatin1String(editions[i]) + ASuffix, i == 0 ? X : 0, i == 0 ? Y : 0, 87, 25);
        titles[i]->setWrapMode(ui::WrapMode::Original);
        titles[i]->setVisible(false);
    }
    return { titles[0], titles[1], titles[2], titles[3] };
}

TvxBitmapStateButton* MakeButton(ui::Object* AParent, const QString& AName, float X, float Y, float W, float H)
{
    auto* button = new TvxBitmapStateButton(AParent);
    button->setName(AName);
    button->setBounds(X, Y, W, H);
    art::loadButton(*button, QStringLiteral("main/") + AName, QSize(int(W), int(H)));
    return button;
}

TvxText* MakeText(ui::Object* AParent, const QString& AName, float W, float H, const QString& AText)
{
    auto* txt = new TvxText(AParent);
    txt->setName(AName);
    txt->setSize(W, H);
    txt->setWordWrap(false);
    txt->setHitTest(false);
    txt->setText(AText);
    return txt;
}

TvxHudTrackBar* MakeTrack(ui::Object* AParent, const QString& AName, float X, float Y)
{
    auto* track = new TvxHudTrackBar(AParent);
    track->setName(AName);
    track->setBounds(X, Y, 100, 13);
    track->setMax(100);
    track->setTracking(true);
    return track;
}

}

TMainForm::TMainForm()
{
    // The carrier holds the application's taskbar entry; the toolbar has none.
    setShowInTaskbar(false);
    setCaption(QStringLiteral("VornView"));
    setLeft(0);
    setTop(0);
    FFirst = true;
    OnShow = [this] { core::guarded([this] { FormShow(); }); };
    OnClose = [this](ui::CloseAction& a) { FormClose(a); };
    OnDestroy = [this] { FormDestroy(); };
    core::Application::setMessageHook([this](const core::Message& m, bool& handled) { ApplicationEvents1Message(m, handled); });
    BuildLayout();
    FormCreate();
}

TMainForm::~TMainForm()
{
    core::Application::setMessageHook({});
    FBoardGone = true;
    FCanvasForm.reset();
    // The settings window outlives the video window and its capture engine: unbound first, it
    // does not reach into the freed engine when it goes.
    if (FSettingForm)
        FSettingForm->ReleaseDSVideo();
    FVideoForm.reset();
}

void TMainForm::BuildLayout()
{
    Root = &scene().root();
    Root->setName(QStringLiteral("Root"));
    Root->setHitTest(false);

    imgBackground = MakePicture(Root, QStringLiteral("imgBackground"), 0, 0, 158, 358);
    vxBtnSetting = MakeButton(imgBackground, QStringLiteral("vxBtnSetting"), 75, 7, 24, 24);
    vxBtnMinimize = MakeButton(imgBackground, QStringLiteral("vxBtnMinimize"), 99, 7, 24, 24);
    vxBtnTerminate = MakeButton(imgBackground, QStringLiteral("vxBtnTerminate"), 122, 7, 24, 24);
    std::tie(imgTitleAF_M, imgTitleEbook_M, imgTitleTTS_M, imgTitleAR_M) = MakeTitles(imgBackground, QStringLiteral("_M"), 14, 18);

    pnlNavigation = new TvxHudPanel(imgBackground);
    pnlNavigation->setName(QStringLiteral("pnlNavigation"));
    pnlNavigation->setBounds(12, 46, 134, 84);
    pnlNavigation->setClipChildren(true);
    imgNavigation = new TvxImage(pnlNavigation);
    imgNavigation->setName(QStringLiteral("imgNavigation"));
    imgNavigation->setBounds(10, 12, 64, 56);
    imgNavigation->setWrapMode(ui::WrapMode::Stretch);
    vxRectViewFinder = new TvxRectangle(pnlNavigation);
    vxRectViewFinder->setName(QStringLiteral("vxRectViewFinder"));
    vxRectViewFinder->setBounds(2, 0, 132, 84);
    vxRectViewFinder->setFill(TvxBrush::none());
    vxRectViewFinder->setStroke(TvxBrush::solid(QColor::fromRgba(0xFFFFFFFF)));
    vxRectViewFinder->setStrokeThickness(2);

    vxBtnToggleNavigation = new TvxHudButton(imgBackground);
    vxBtnToggleNavigation->setName(QStringLiteral("vxBtnToggleNavigation"));
    vxBtnToggleNavigation->setBounds(92, 130, 54, 14);
    ui::Font small;
    small.size = 10;
    vxBtnToggleNavigation->setFont(small);

    // The thumbnail fills the panel, so texts inside it would cover the picture and its frame:
    // they sit under the panel, left of the toggle button, zoom at the left, resolution at the right.
    vxTxtZoom = MakeText(imgBackground, QStringLiteral("vxTxtZoom"), 39, 16, QStringLiteral("100%"));
    vxTxtZoom->setPosition(12, 130);
    vxTxtZoom->setHorzTextAlign(ui::TextAlign::Leading);
    vxTxtZoom->setFill(TvxBrush::vertical(QColor::fromRgba(0xFF244AFF), QColor::fromRgba(0xFFFFFFFF)));
    vxtxtVideoRes = MakeText(imgBackground, QStringLiteral("vxtxtVideoRes"), 70, 16, QStringLiteral("Resolution"));
    vxtxtVideoRes->setPosition(92 - 2 - 70, 130);
    vxtxtVideoRes->setHorzTextAlign(ui::TextAlign::Trailing);
    vxtxtVideoRes->setFill(TvxBrush::vertical(QColor::fromRgba(0xFFFF2424), QColor::fromRgba(0xFFFFFFFF)));
    // A size smaller than the button's, so that the widest of both fit side by side.
    ui::Font tiny;
    tiny.size = 9;
    for (TvxText* t : { vxTxtZoom, vxtxtVideoRes }) {
        t->setAnchors(ui::akRight | ui::akBottom);
        t->setVertTextAlign(ui::TextAlign::Trailing);
        t->setFont(tiny);
    }

    vxTrackBrightness = MakeTrack(imgBackground, QStringLiteral("vxTrackBrightness"), 26, 148);
    vxTrackContrast = MakeTrack(imgBackground, QStringLiteral("vxTrackContrast"), 26, 163);
    txtBrightness = MakeText(imgBackground, QStringLiteral("txtBrightness"), 26, 16, QStringLiteral("100"));
    txtBrightness->setPosition(120, 147);
    txtContrast = MakeText(imgBackground, QStringLiteral("txtContrast"), 26, 16, QStringLiteral("100"));
    txtContrast->setPosition(120, 161);
    for (TvxText* t : { txtBrightness, txtContrast }) {
        t->setFill(TvxBrush::solid(Qt::white));
        t->setHorzTextAlign(ui::TextAlign::Trailing);
    }

    Layout1 = new TvxLayout(imgBackground);
    Layout1->setName(QStringLiteral("Layout1"));
    Layout1->setBounds(9, 180, 152, 178);
    auto cell = [this](const char* name, float x, float y) { return MakeButton(Layout1, QLatin1String(name), x, y, 33, 33); };
    vxBtnFocus = cell("vxBtnFocus", 0, 0);
    vxBtnLed = cell("vxBtnLed", 37, 0);
    vxBtnGrid = cell("vxBtnGrid", 37, 0);
    vxBtnRotate = cell("vxBtnRotate", 70, 0);
    vxBtnNegative = cell("vxBtnNegative", 105, 0);
    vxBtnCapture = cell("vxBtnCapture", 0, 35);
    vxBtnAutoCapture = cell("vxBtnAutoCapture", 37, 35);
    vxBtnMovie = cell("vxBtnMovie", 70, 35);
    vxBtnOpen = cell("vxBtnOpen", 105, 35);
    vxBtnZoomIn = cell("vxBtnZoomIn", 0, 70);
    vxBtnZoomOut = cell("vxBtnZoomOut", 37, 70);
    vxBtnCompare = cell("vxBtnCompare", 70, 70);
    vxBtnArea = cell("vxBtnArea", 105, 70);
    vxBtnEditor = cell("vxBtnEditor", 0, 105);
    vxBtnNDrive = cell("vxBtnNDrive", 37, 105);
    vxBtnEmail = cell("vxBtnEmail", 70, 105);
    vxBtnOCR = cell("vxBtnOCR", 70, 105);
    vxBtnPicasa = cell("vxBtnPicasa", 105, 105);
    vxBtnEbook = cell("vxBtnEbook", 0, 0);
    vxBtnTTS = cell("vxBtnTTS", 0, 0);
    vxBtnAR = cell("vxBtnAR", 0, 0);
    vxBtnDraw = MakeButton(Layout1, QStringLiteral("vxBtnDraw"), 0, 141, 68, 27);
    vxBtnIcon = MakeButton(Layout1, QStringLiteral("vxBtnIcon"), 69, 141, 69, 27);
    // Until the first show decides by edition, none of the cell-sharing buttons is shown.
    for (TvxBitmapStateButton* b : { vxBtnOCR, vxBtnEbook, vxBtnTTS, vxBtnAR })
        b->setVisible(false);

    imgBoard = MakePicture(Root, QStringLiteral("imgBoard"), 0, 0, 186, 208);
    imgBoard->setVisible(false);
    std::tie(imgTitleAF_S, imgTitleEbook_S, imgTitleTTS_S, imgTitleAR_S) = MakeTitles(imgBoard, QStringLiteral("_S"), 26, 31);
    BuildBoardLayout();
    imgIconize = MakePicture(Root, QStringLiteral("imgIconize"), 0, 0, 70, 58);
    imgIconize->setWrapMode(ui::WrapMode::Fit);
    imgIconize->setVisible(false);
    BuildAutoCaptureLayout();
}

void TMainForm::FormCreate()
{
    FBoardMenu = imgBoard;
    SetupWindow();
}

void TMainForm::SetupWindow()
{
    // The auto-capture window sits right of the skin: 158 + 334.
    constexpr float AutoCaptureRight = 158 + 334;
    setBorderStyle(ui::BorderStyle::None);
    setClientSize(int(core::Round(AutoCaptureRight)), int(core::Round(imgBackground->height())));
    setStayOnTop(true);
    setTransparent(true);
    FMessageWindow = std::make_unique<core::MessageWindow>([this](const core::Message& m) {
        core::guarded([this, &m] { WMBoardZoom(m); });
    });
    FBoardStillTimer.setEnabled(false);
    FBoardStillTimer.OnTimer = [this] { BoardStillTimeout(); };
    CreateChildWindows();
    SetupButtons();
    SetupAutoCapture();
    SetupNavigation();
    SetupPopupMenus();
    SetMenuType(mtVideo);
}

void TMainForm::CreateChildWindows()
{
    FFirst = true;
    SetResolutionText(QString());
    FSettingForm = ui::Form::create<TSettingForm>();
    FVideoForm = ui::Form::create<TVideoForm>();
    TVideoForm& video = *FVideoForm;
    if (Config)
        video.SetRotateAngle(float(RotationAngles[size_t(Config->DefaultConfig.DefaultRotation)]));
    video.hWndOwner = this;
    video.GridShape()->setVisible(false);
    video.SetNavigationWidth(int32_t(core::Round(imgNavigation->width())));
    video.SetNavigationHeight(int32_t(core::Round(imgNavigation->height())));
    video.Callback_Change = [this](TVideoForm*) { core::guarded([this] { VideoChange(); }); };
    video.CallParentCommand = [this](ui::Object* s) { core::guarded([this, s] { VideoParentCommand(s); }); };
    video.Callback_OnCut = [this](TVideoForm* s, const QImage& b) { core::guarded([this, s, &b] { VideoCut(s, b); }); };
    video.OnEventAreaSelect = [this](ui::Object* s) { core::guarded([this, s] { VideoAreaSelect(s); }); };
    video.OnOCRCommand = [this](ui::Object* s) { core::guarded([this, s] { VideoOCRCommand(s); }); };
    video.OnStillRefused = [this] { ShowSeriesRunningToast(); };
    video.OnStillShotCompletionTaken = [this] { EndBoardStillWait(); };

    vxTrackBrightness->OnChange = [this](ui::Object*) { BrightnessChange(); };
    vxTrackContrast->OnChange = [this](ui::Object*) { ContrastChange(); };
    TDSVideo& engine = *video.DSVideo();
    engine.SyncPropertyControl(VideoProcAmp_Brightness, vxTrackBrightness, true);
    engine.SyncPropertyControl(VideoProcAmp_Contrast, vxTrackContrast, true);
    engine.OnVideoOpen = [this](TDSVideo*) { core::guarded([this] { VideoOpen(); }); };
    if (Config) {
        engine.SetCurrentVideoDevice(Config->DefaultConfig.VideoDevice);
        engine.SetCurrentVideoFormat(Config->DefaultConfig.VideoFormat);
    }
    FSettingForm->SetDSVideo(&engine);
    FSettingForm->Callback_OpenVideo = [this](const QString& d, const QString& f) { FVideoForm->OpenVideoWith(d, f); };
    ShowSettingsWindow = [this] {
        FSettingForm->showModal();
        return FSettingForm->IsApplied;
    };
    SetRecordPanel(false);
    SetCompare(false);
    if (Config) {
        video.SetZoom(Config->DefaultConfig.ZoomValue);
        video.SetBackground(Config->DefaultConfig.BackgroundColor);
    }
    SetAreaMode(false);
}

void TMainForm::SetupButtons()
{
    struct Entry {
        ui::Object* Control;
        int Tag;
        QString THint_Menu::*Hint;
    };
    const Entry entries[] = {
        { vxTrackBrightness, 3, &THint_Menu::Brightness },
        { vxTrackContrast, 4, &THint_Menu::Contrast },
        { vxBtnFocus, 5, &THint_Menu::AutoFocus },
        { vxBtnLed, 6, &THint_Menu::LedOff },
        { vxBtnGrid, 7, &THint_Menu::ShowGrid },
        { vxBtnRotate, 8, &THint_Menu::Rotation },
        { vxBtnNegative, 9, &THint_Menu::Negative },
        { vxBtnCapture, 10, &THint_Menu::Capture },
        { vxBtnAutoCapture, 11, &THint_Menu::AutoCapture },
        { vxBtnMovie, 12, &THint_Menu::RecordMode },
        { vxBtnOpen, 13, &THint_Menu::OpenCapture },
        { vxBtnZoomIn, 14, &THint_Menu::ZoomIn },
        { vxBtnZoomOut, 15, &THint_Menu::ZoomOut },
        { vxBtnCompare, 16, &THint_Menu::Split },
        { vxBtnArea, 17, &THint_Menu::SelectArea },
        { vxBtnEditor, 18, &THint_Menu::Editor },
        { vxBtnNDrive, 19, &THint_Menu::Ndrive },
        { vxBtnAR, 20, &THint_Menu::AR },
        { vxBtnEmail, 21, &THint_Menu::Email },
        { vxBtnPicasa, 22, &THint_Menu::Picasa },
        { vxBtnOCR, 23, &THint_Menu::OCR },
        { vxBtnEbook, 24, &THint_Menu::EBOOK },
        { vxBtnTTS, 25, &THint_Menu::TTS },
        { vxBtnDraw, 26, &THint_Menu::BoardMode },
        { vxBtnIcon, 27, &THint_Menu::Iconize },
        { vxBtnMinimize, 777, &THint_Menu::Minimize },
        { vxBtnSetting, 888, &THint_Menu::Setting },
        { vxBtnTerminate, 999, &THint_Menu::EXIT },
    };
    FCommandControls.clear();
    vxBtnToggleNavigation->setTag(1);
    vxBtnToggleNavigation->setCursor(Qt::PointingHandCursor);
    vxBtnToggleNavigation->OnClick = [this](ui::Object* s) { ButtonClick(s); };
    FCommandControls.push_back(vxBtnToggleNavigation);
    for (const Entry& e : entries) {
        e.Control->setTag(e.Tag);
        e.Control->setCursor(Qt::PointingHandCursor);
        e.Control->setShowHint(true);
        e.Control->setHint(Language ? Language->Hint_Menu().*e.Hint : QString());
        // The track bars act by their value, not by clicks.
        if (e.Control != vxTrackBrightness && e.Control != vxTrackContrast)
            e.Control->OnClick = [this](ui::Object* s) { ButtonClick(s); };
        FCommandControls.push_back(e.Control);
    }
    const bool supportedModel = DeviceModel == 2 || DeviceModel == 3;
    vxBtnFocus->setEnabled(supportedModel);
    vxBtnLed->setEnabled(supportedModel);
    vxBtnNDrive->setVisible(true);
    vxBtnPicasa->setVisible(true);
    vxBtnOCR->setEnabled(true);
    for (TvxBitmapStateButton* b : { vxBtnAR, vxBtnEbook, vxBtnTTS }) {
        b->setVisible(false);
        b->setPosition(vxBtnPicasa->position());
    }
    imgBackground->setPosition(0, 0);
    imgIconize->setPosition(0, 0);
    for (TvxImage* title : { imgTitleEbook_M, imgTitleTTS_M, imgTitleAR_M })
        title->setPosition(imgTitleAF_M->position());
    for (TvxImage* title : { imgTitleEbook_S, imgTitleTTS_S, imgTitleAR_S })
        title->setPosition(imgTitleAF_S->position());
}

void TMainForm::ShowEditionButtons()
{
    const int e = ProgramEdition;
    imgTitleAF_M->setVisible(e == 0);
    imgTitleAF_S->setVisible(e == 0);
    imgTitleEbook_M->setVisible(e == 1);
    imgTitleEbook_S->setVisible(e == 1);
    imgTitleTTS_M->setVisible(e == 2);
    imgTitleTTS_S->setVisible(e == 2);
    imgTitleAR_M->setVisible(e == 3);
    imgTitleAR_S->setVisible(e == 3);
    vxBtnEmail->setVisible(e == 0 || e == 3);
    vxBtnOCR->setVisible(e == 1 || e == 2);
    vxBtnPicasa->setVisible(e == 0);
    vxBtnEbook->setVisible(e == 1);
    vxBtnTTS->setVisible(e == 2);
    vxBtnLed->setVisible(true);
    vxBtnGrid->setVisible(false);
}

// The largest picture up to full HD: sharp on a projector without the frame rate that larger
// sensor sizes cost. A camera with only larger sizes gets its smallest.
QString TMainForm::FallbackVideoFormat(const TDSVideo& AEngine)
{
    const TDSMediaType* best = nullptr;
    const TDSMediaType* smallest = nullptr;
    auto area = [](const TDSMediaType& t) { return qint64(std::abs(t.Width)) * std::abs(t.Height); };
    for (const TDSMediaType& type : AEngine.VideoFormatTypes()) {
        if (std::abs(type.Width) <= 1920 && std::abs(type.Height) <= 1080 && (!best || area(type) > area(*best)))
            best = &type;
        if (!smallest || area(type) < area(*smallest))
            smallest = &type;
    }
    const TDSMediaType* chosen = best ? best : smallest;
    return chosen ? chosen->Description() : QString();
}

float TMainForm::MenuScale()
{
    return Config && Config->DefaultConfig.MenuSizeLarge ? 1.0f : 0.85f;
}

std::pair<QString, QString> TMainForm::ConfiguredStream() const
{
    // A camera that is not configured or not attached gives way to the built-in one, and a
    // format the camera lacks to a sharp one it has, so that the teacher always sees a picture.
    const TDSVideo& engine = *FVideoForm->DSVideo();
    QString device = Config->DefaultConfig.VideoDevice;
    if (!engine.IsHasTheVideoDevice(device))
        device = capture::DeviceCatalogue::builtInCamera().name;
    QString format = Config->DefaultConfig.VideoFormat;
    // The format list is the current device's: another device's fallback is found once it is chosen.
    if (engine.CurrentVideoDevice() == device && !engine.IsHasTheVideoFormat(format))
        format = FallbackVideoFormat(engine);
    return { device, format };
}

bool TMainForm::RunsConfiguredStream() const
{
    const TDSVideo& engine = *FVideoForm->DSVideo();
    const auto [device, format] = ConfiguredStream();
    return engine.IsPlaying() && engine.CurrentVideoDevice() == device && engine.CurrentVideoFormat() == format;
}

void TMainForm::VideoOpenConfigured()
{
    TVideoForm& video = *FVideoForm;
    TDSVideo& engine = *video.DSVideo();
    engine.SetCurrentVideoDevice(ConfiguredStream().first);
    video.OpenVideoWith(engine.CurrentVideoDevice(), ConfiguredStream().second);
}

void TMainForm::ButtonClick(ui::Object* Sender)
{
    const int tag = int(Sender->tag());
    core::guarded([this, tag] { ExecuteCommand(tag); });
}

void TMainForm::ExecuteCommand(int Tag)
{
    // Leaving the program and getting it out of sight always work.
    if (Tag == 999) {
        CloseCommand();
        return;
    }
    if (Tag == 777) {
        MinimizeApplication();
        return;
    }
    // The other commands work on the video window and the settings, both made at start-up. The
    // live window's commands wait while the board stands in for it; the board bar has its own.
    if (!FVideoForm || !Config || FMenuType == mtDraw)
        return;
    // Run inside the reader's wait, a command would work on what the running one works on.
    if (RefusedWhileReading())
        return;
    TVideoForm& video = *FVideoForm;
    const TDefaultConfig& config = Config->DefaultConfig;
    switch (Tag) {
    case 1:
        SetNavigation(false);
        break;
    case 2:
        SetNavigation(true);
        break;
    case 5:
        FocusOnce();
        break;
    case 6:
        ToggleLight();
        break;
    case 7:
        video.GridShape()->setVisible(!video.GridShape()->visible());
        break;
    case 8:
        RotateStep();
        break;
    case 9:
        video.DSVideo()->SetVideoInvert(!video.DSVideo()->VideoInvert());
        break;
    case 10:
        Capture();
        break;
    case 11:
        SetAutoCaptureWindowVisible(!AutoCaptureWindowVisible());
        break;
    case 12:
        SetRecordPanel(!RecordPanel());
        break;
    case 13:
        // The capture folder is made by the first still; opening it before then shows it empty.
        if (!config.SavePath.isEmpty())
            QDir().mkpath(config.SavePath);
        ShellOpen(config.SavePath);
        break;
    case 14:
        video.SetZoom(video.Zoom() + 0.025f);
        break;
    case 15:
        video.SetZoom(video.Zoom() - 0.025f);
        break;
    case 16:
        ToggleCompare();
        break;
    case 17:
        SetAreaMode(!AreaMode());
        break;
    case 18:
        if (TakeStillShotCompletion([this](TVideoForm* s, const QString& f) { EditorShotDone(s, f); }))
            video.StillShot(config.SavePath, false);
        break;
    case 19:
        OpenPage(config.CloudSite);
        break;
    case 20:
        RunARProgram();
        break;
    case 21:
        OpenPage(config.EmailPath.trimmed().isEmpty() ? TConfig::DefaultEmailPath() : config.EmailPath);
        break;
    case 22:
        OpenPage(PhotoSharingPage);
        break;
    case 23:
        SetOCRPanel(!OCRPanel());
        break;
    case 26:
        // A second press while the still is on its way would ask for a second still.
        if (!FBoardStillPending)
            SetMenuType(mtDraw);
        break;
    case 25:
        if (RefusedDuringSeries())
            break;
        // The still is for the reader alone: without it the window opens empty once told why.
        if (RefusedWithoutReader()) {
            if (TTSForm)
                TTSForm->ShowWithText(QString());
            break;
        }
        // No board folder set: the capture folder, never the root of the file system.
        if (TakeStillShotCompletion([this](TVideoForm* s, const QString& f) { TTSShotDone(s, f); }))
            video.StillShot(config.BoardSavePath.trimmed().isEmpty() ? config.SavePath : config.BoardSavePath, false);
        break;
    case 27:
        SetIconize(!Iconize());
        break;
    case 24:
        if (FormEbook)
            FormEbook->show();
        break;
    case 888:
        OpenSettings();
        break;
    default:
        break;
    }
}

bool TMainForm::RefusedDuringSeries()
{
    if (!FAutoCapture)
        return false;
    ShowSeriesRunningToast();
    return true;
}

void TMainForm::ShowSeriesRunningToast()
{
    ShowToast(Language ? Language->u_MainUI().AutoCapWindow + QStringLiteral("…") : QStringLiteral("…"));
}

bool TMainForm::TakeStillShotCompletion(TCallback_StillShot ADone, TVideoFormEvent AFailed)
{
    return FVideoForm->TakeStillShotCompletion(std::move(ADone), std::move(AFailed));
}

void TMainForm::BeginStillSeries(TCallback_StillShot ADone, TVideoFormEvent AFailed)
{
    FAutoCapture = true;
    FVideoForm->BeginStillSeries(std::move(ADone), std::move(AFailed));
}

void TMainForm::EndStillSeries()
{
    FVideoForm->EndStillSeries();
    FAutoCapture = false;
}

void TMainForm::ShowToast(const QString& AText)
{
    if (FlashMsgBox)
        FlashMsgBox->ShowMsg(AText, 1.5f);
}

void TMainForm::Capture()
{
    // Without settings there is no capture folder to write to.
    if (!Config || !TakeStillShotCompletion([this](TVideoForm* s, const QString& f) { CaptureDone(s, f); }))
        return;
    FVideoForm->ChangeFormatAsStillShot();
    FVideoForm->StillShot(Config->DefaultConfig.SavePath, false);
}

void TMainForm::CaptureDone(TVideoForm*, const QString& AFileName)
{
    const QString sound = WorkTool ? WorkTool->ShutterSound : QString();
    // Without a sound output the click is left out; the still is saved all the same.
    if (!sound.isEmpty() && QFileInfo::exists(sound))
        media::PlaySoundAndWait(sound, ShutterSoundWaitMs);
    FVideoForm->RestoreVideoFormat();
    FVideoForm->DSVideo()->FlushSnapShot();
    ShowToast(QStringLiteral("\"") + AFileName + QStringLiteral("\" ") + (Language ? Language->u_MainUI().MsgCapture : QString()));
}

void TMainForm::EditorShotDone(TVideoForm*, const QString& AFileName)
{
    const QString editor = Config ? Config->DefaultConfig.ImageEditorPath.trimmed() : QString();
    const QFileInfo still(AFileName);
    bool started = false;
    if (editor.isEmpty()) {
        // No editor of its own: the desktop's image application; the opener tells its failures.
        if (still.isFile()) {
            ShellOpen(still.absoluteFilePath());
            started = true;
        }
    } else {
        // A bare program name is looked up like a command would be; nothing goes through a shell.
        const QString program = editor.contains(QLatin1Char('/')) ? editor : QStandardPaths::findExecutable(editor);
        if (!program.isEmpty() && sys::IsExecutableFile(program)) {
            QStringList commandLine { program };
            if (still.isFile())
                commandLine << still.absoluteFilePath();
            started = bool(RunProcess(commandLine, false, false, still.isFile() ? still.absolutePath() : QString()));
        }
    }
    if (!started && Language)
        ui::MessageBox::error(Language->u_MainUI().MsgNoneImageEditor, Language->u_MainUI().MsgCaptionNoneImageEditor);
    FVideoForm->DSVideo()->FlushSnapShot();
}

void TMainForm::CompareShotDone(TVideoForm*, const QString& AFileName)
{
    FVideoForm->LoadCompareImage(AFileName);
    FVideoForm->DSVideo()->FlushSnapShot();
}

void TMainForm::TTSShotDone(TVideoForm*, const QString& AFileName)
{
    // The still's text goes to the speech window; when there is none, the window opens empty after
    // the reason was told.
    if (!TTSForm)
        return;
    QString text;
    if (!AFileName.isEmpty())
        text = TextForSpeech(TOCRReader().ReadText(AFileName, Config ? Config->DefaultConfig.OCRLanguage : ocrKorean));
    // The window may ask whether its typed text is to go; the camera's snapshot is given back
    // once this completion returns, not when the teacher answers.
    QTimer::singleShot(0, [text] {
        if (TTSForm)
            core::guarded([&text] { TTSForm->ShowWithText(text); });
    });
}

void TMainForm::RotateStep()
{
    TVideoForm& video = *FVideoForm;
    const float angle = video.RotateAngle() + 90 >= 360 ? 0 : video.RotateAngle() + 90;
    video.SetRotateAngle(angle);
    TRotateValue value = rvRotate0;
    if (angle == 90)
        value = rvRotate90;
    else if (angle == 180)
        value = rvRotate180;
    else if (angle == 270)
        value = rvRotate270;
    if (Config)
        Config->DefaultConfig.DefaultRotation = value;
}

void TMainForm::ToggleCompare()
{
    SetCompare(!FVideoForm->DualScreen());
}

void TMainForm::SetCompare(bool AOn)
{
    TVideoForm& video = *FVideoForm;
    video.SetDualScreen(AOn);
    video.pnlCompare->setVisible(AOn);
    if (AOn) {
        // The compare pane starts at the screen's left edge, under the toolbar: its buttons go
        // beside the toolbar, where they can be reached.
        const TexRect beside = exPlaceRect(exGetBounds(video.pnlCompare), ToolbarScreenRect(), { exRight, exAlignNear }, 1);
        const QRectF pane = video.LayoutDual->absoluteRect();
        video.pnlCompare->setPosition(beside.X - float(video.left() + pane.x()), beside.Y - float(video.top() + pane.y()));
    }
    if (AOn && Config && TakeStillShotCompletion([this](TVideoForm* s, const QString& f) { CompareShotDone(s, f); }))
        video.StillShot(Config->DefaultConfig.SavePath, false);
}

TexRect TMainForm::ToolbarScreenRect() const
{
    // As drawn: the skin scaled with the toolbar, moved by the window's place on the screen.
    const QRectF r = imgBackground->absoluteRect();
    return TexRect { float(r.x() + left()), float(r.y() + top()), float(r.width()), float(r.height()) };
}

bool TMainForm::RecordPanel() const
{
    return FVideoForm->pnlMovie->visible();
}

void TMainForm::SetRecordPanel(bool AValue)
{
    TVideoForm& video = *FVideoForm;
    if (AValue) {
        // Recordings are made unrotated.
        video.SetRotateAngle(0);
        video.ShowSubTool(video.pnlMovie, ToolbarScreenRect(), { exRight, exAlignNear });
        return;
    }
    video.pnlMovie->setVisible(false);
    const TRotateValue rotation = Config ? Config->DefaultConfig.DefaultRotation : rvRotate0;
    if (rotation != rvRotate0)
        video.SetRotateAngle(float(RotationAngles[size_t(rotation)]));
}

bool TMainForm::OCRPanel() const
{
    return FVideoForm->pnlOCRSub->visible() && FVideoForm->pnlOCRSub->tag() == 0;
}

void TMainForm::SetOCRPanel(bool AValue)
{
    TVideoForm& video = *FVideoForm;
    if (AValue)
        video.ShowSubTool(video.pnlOCRSub, ToolbarScreenRect(), { exRight, exAlignNear });
    else
        video.pnlOCRSub->setVisible(false);
    // Its buttons work on the whole picture.
    video.pnlOCRSub->setTag(0);
}

bool TMainForm::AreaMode() const
{
    return FVideoForm->ModeArea();
}

void TMainForm::SetAreaMode(bool AValue)
{
    TVideoForm& video = *FVideoForm;
    video.SetModeArea(AValue);
    video.setCursor(Qt::ArrowCursor);
    video.LayoutFrame->setCursor(Qt::ArrowCursor);
    video.ImgFrame->setCursor(Qt::ArrowCursor);
    if (AValue)
        return;
    switch (ProgramEdition) {
    case 0:
    case 3:
        ShowAreaPanelAF(false);
        break;
    case 1:
        ShowAreaPanelEbook(false);
        break;
    case 2:
        ShowAreaPanelTTS(false);
        break;
    default:
        break;
    }
}

void TMainForm::VideoAreaSelect(ui::Object* Sender)
{
    const bool show = Sender->tag() == 1;
    const TexRect selection = FVideoForm->AreaSelectionRect();
    switch (ProgramEdition) {
    case 0:
    case 3:
        ShowAreaPanelAF(show, selection);
        break;
    case 1:
        ShowAreaPanelEbook(show, selection);
        break;
    case 2:
        ShowAreaPanelTTS(show, selection);
        break;
    default:
        break;
    }
}

void TMainForm::VideoOCRCommand(ui::Object* Sender)
{
    if (Sender->tag() == 32)
        FVideoForm->SetModeOCR(false);
}

void TMainForm::ShowAreaPanel(TvxImage* APanel, bool AShow, const TexRect& ASelection)
{
    TVideoForm& video = *FVideoForm;
    if (!AShow) {
        APanel->setVisible(false);
        return;
    }
    const TexSize room { float(video.width()), float(video.height()) };
    video.ShowSubTool(APanel, ASelection, exGetPlacement(exGetBounds(APanel), ASelection, room));
}

void TMainForm::ShowAreaPanelAF(bool AShow, const TexRect& ASelection)
{
    ShowAreaPanel(FVideoForm->pnlAreaAF, AShow, ASelection);
}

void TMainForm::ShowAreaPanelEbook(bool AShow, const TexRect& ASelection)
{
    ShowAreaPanel(FVideoForm->pnlAreaEbook, AShow, ASelection);
    // Leaving the area leaves its text recognition too.
    if (!AShow)
        FVideoForm->SetModeOCR(false);
}

void TMainForm::ShowAreaPanelTTS(bool AShow, const TexRect& ASelection)
{
    ShowAreaPanel(FVideoForm->pnlAreaTTS, AShow, ASelection);
    if (!AShow)
        FVideoForm->SetModeOCR(false);
}

void TMainForm::VideoParentCommand(ui::Object* Sender)
{
    switch (Sender->tag()) {
    case 4:
        SetCompare(false);
        break;
    case 9:
        SetRecordPanel(false);
        break;
    case 13:
    case 19:
    case 26:
        SetAreaMode(false);
        break;
    default:
        break;
    }
}

void TMainForm::FocusOnce()
{
    if (DeviceModel == 2 && SMIUtility)
        SMIUtility->AutoFocus();
    else if (DeviceModel == 3) {
        FVideoForm->DSVideo()->AutoFocus();
        FVideoForm->DSVideo()->ManualFocus();
    }
}

void TMainForm::ToggleLight()
{
    bool on = false;
    if (DeviceModel == 2 && SMIUtility) {
        SMIUtility->SetLED(!SMIUtility->LED());
        on = SMIUtility->LED();
    } else if (DeviceModel == 3 && ACamDll) {
        ACamDll->SetLED(!ACamDll->LED());
        on = ACamDll->LED();
    } else {
        return;
    }
    if (Language)
        vxBtnLed->setHint(on ? Language->Hint_Menu().LedOff : Language->Hint_Menu().LedOn);
}

void TMainForm::OpenPage(const QString& APage)
{
    // Pages come from the settings: only web pages and mail addresses, never a program or file.
    sys::ShellOpenPage(APage);
}

void TMainForm::OpenSettings()
{
    // The settings restart the camera, which would leave the series without its stills.
    if (RefusedDuringSeries())
        return;
    TVideoForm& video = *FVideoForm;
    TDSVideo& engine = *video.DSVideo();
    // Board mode holds the camera paused under its still, or stopped after a cut.
    const bool board = FMenuType == mtDraw;
    const bool wasPlaying = engine.IsPlaying();
    engine.PushProperty();
    const bool applied = ShowSettingsWindow && ShowSettingsWindow();
    if (!Config)
        return;
    const TDefaultConfig& config = Config->DefaultConfig;
    if (applied) {
        video.SetImageInterpolation(config.ImageInterpolation);
        video.SetRotateAngle(float(RotationAngles[size_t(std::min<int>(config.DefaultRotation, rvRotate270))]));
        video.SetBackground(config.BackgroundColor);
        Root->setScale(MenuScale());
    }
    // The window may have left another format running (picked, then cancelled) or none at all (a
    // reconnect): the configured stream comes back with the camera values of the last apply, or
    // of before the window when nothing was applied. A camera that board mode had stopped stays
    // stopped; leaving board mode opens the configured stream.
    const bool reopen = !RunsConfiguredStream() && (!board || wasPlaying);
    if (reopen) {
        video.CloseVideo();
        VideoOpenConfigured();
    }
    if (reopen || !applied)
        engine.PopProperty();
    if (reopen || (applied && engine.IsHasTheVideoDevice(config.VideoDevice) && engine.IsHasTheVideoFormat(config.VideoFormat))) {
        vxTrackBrightness->setValue(float(engine.Brightness()));
        vxTrackContrast->setValue(float(engine.Contrast()));
    }
    if (board && !wasPlaying && engine.IsPlaying())
        video.CloseVideo();
    else if (board && engine.IsPlaying() && !engine.IsPause())
        video.PauseVideo();
}

void TMainForm::BringToFront()
{
    RestoreApplication();
    if (FMenuType == mtVideo && FVideoForm)
        FVideoForm->activate();
    activate();
}

void TMainForm::VideoChange()
{
    vxTxtZoom->setText(QString::asprintf("%d%%", int(core::Round(double(FVideoForm->Zoom()) * 100))));
    SetResolutionText(FVideoForm->Resolution());
}

QString TMainForm::ResolutionText() const
{
    return vxtxtVideoRes->text();
}

void TMainForm::SetResolutionText(const QString& AValue)
{
    if (vxtxtVideoRes->text() != AValue)
        vxtxtVideoRes->setText(AValue);
}

void TMainForm::VideoOpen()
{
    const TVideoPropertyRecord stored = VideoPropertyConfig ? VideoPropertyConfig->PropertyRecord : TVideoPropertyRecord {};
    if (stored.Brightness != VideoPropertyNotStored)
        vxTrackBrightness->setValue(float(stored.Brightness));
    if (stored.Contrast != VideoPropertyNotStored)
        vxTrackContrast->setValue(float(stored.Contrast));
    // A bar that kept its value fires no change, yet its range came from this camera.
    BrightnessChange();
    ContrastChange();
}

void TMainForm::BrightnessChange()
{
    txtBrightness->setText(QString::number(core::Round(vxTrackBrightness->value())));
}

void TMainForm::ContrastChange()
{
    txtContrast->setText(QString::number(core::Round(vxTrackContrast->value())));
}

void TMainForm::FormShow()
{
    if (!FFirst)
        return;
    // The updater is optional: a missing or unusable file is not reported.
    const QString updater = AppPath + UpdaterFileName;
    if (sys::IsExecutableFile(updater)) {
        TraceProgram(QStringLiteral("start updater"));
        RunProcess({ updater }, false, false);
    }
    FFirst = false;
    SetNavigation(true);
    if (FormEbook) {
        FormEbook->SetDSVideo(FVideoForm ? FVideoForm->DSVideo() : nullptr);
        FormEbook->SetOwnerForm(this);
        FormEbook->OnMinimizeApplication = [this] { MinimizeApplication(); };
        FollowApplication(*FormEbook);
    }
    if (FVideoForm && !FVideoForm->visible())
        FVideoForm->show();
    if (FVideoForm)
        KeepSpeechWindowOver(*FVideoForm);
    Root->setScale(MenuScale());
    ShowEditionButtons();
}

void TMainForm::KeepSpeechWindowOver(ui::Form& APicture)
{
    // A click on the full-screen picture must not bury the speech window, nor must the window the
    // picture moves to.
    if (TTSForm)
        TTSForm->setOwner(&APicture);
}

void TMainForm::FormClose(ui::CloseAction&)
{
    if (FormDummy)
        FormDummy->close();
}

void TMainForm::FormDestroy()
{
    TraceProgram(QStringLiteral("terminate updater"));
    TerminateProcessByName(UpdaterFileName);
}

void TMainForm::ApplicationEvents1Message(const core::Message& Msg, bool&)
{
    // Left unhandled, so the focused window still sees the key.
    if (Msg.Msg == core::WM_SYSKEYDOWN && Msg.WParam == core::VK_F4)
        core::Application::terminate();
    else if (Msg.Msg == core::WM_LBUTTONDBLCLK)
        IconDoubleClick();
}

void TMainForm::CloseCommand()
{
    SetNavigation(false);
    if (IsVideoPlaying())
        StopVideo();
    close();
}

bool TMainForm::IsVideoPlaying() const
{
    return FVideoForm && FVideoForm->DSVideo()->IsPlaying();
}

void TMainForm::StopVideo()
{
    if (FVideoForm)
        FVideoForm->CloseVideo();
}

bool TMainForm::TerminateProcessByName(const QString& AExeName)
{
    return sys::TerminateProcessesByName(AExeName);
}
