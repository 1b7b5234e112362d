#pragma once
#include "platform/core/Message.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"
#include "video/u_video.h"

#include <QString>
#include <functional>
#include <vector>

enum TMenuType { mtNone = 0, mtVideo = 1, mtDraw = 2 };

// The floating toolbar: one transparent scene over the skin picture, so that only its painted
// shapes show on the desktop. It owns the live video window and keeps it wired to itself.
class TMainForm : public ui::Form {
public:
    TMainForm();
    ~TMainForm() override;

    void FormCreate();
    void FormShow();
    void FormClose(ui::CloseAction& Action);
    void FormDestroy();
    void ApplicationEvents1Message(const core::Message& Msg, bool& Handled);

    // The one click handler of every toolbar button, by the button's tag.
    void ExecuteCommand(int Tag);
    // The toolbar's close command.
    void CloseCommand();

    // Live-mode commands.
    void Capture();
    void RotateStep();
    void ToggleCompare();
    void SetCompare(bool AOn);
    bool RecordPanel() const;
    void SetRecordPanel(bool AValue);
    bool OCRPanel() const;
    void SetOCRPanel(bool AValue);
    bool AreaMode() const;
    void SetAreaMode(bool AValue);
    // The area sub-tool of each edition beside the selected rectangle ASelection (video window
    // coordinates), or hidden.
    void ShowAreaPanelAF(bool AShow, const TexRect& ASelection = {});
    void ShowAreaPanelEbook(bool AShow, const TexRect& ASelection = {});
    void ShowAreaPanelTTS(bool AShow, const TexRect& ASelection = {});
    void OpenSettings();
    void MinimizeApplication();
    // Brings the windows back after the application was minimised.
    void RestoreApplication();
    // Brings the program's windows back and in front of the others, the toolbar topmost.
    void BringToFront();

    // Completions of the stills the toolbar requests.
    void CaptureDone(TVideoForm* Sender, const QString& AFileName);
    void EditorShotDone(TVideoForm* Sender, const QString& AFileName);
    void CompareShotDone(TVideoForm* Sender, const QString& AFileName);
    void TTSShotDone(TVideoForm* Sender, const QString& AFileName);

    // A timed series of stills owns the video window's still completion from its start to its
    // end; single stills are refused meanwhile so that none takes the series' completion over.
    bool AutoCapture() const { return FAutoCapture; }
    void BeginStillSeries(TCallback_StillShot ADone);
    void EndStillSeries();

    // Shows the settings window modally and tells whether its changes were applied. Until there
    // is a settings window this is left empty, which counts as cancelled.
    std::function<bool()> ShowSettingsWindow;

    // Whether the live video runs, and stopping it, for the shut-down.
    bool IsVideoPlaying() const;
    void StopVideo();

    // Terminates every process of the current user whose program file is AExeName (case ignored);
    // true when at least one was found.
    bool TerminateProcessByName(const QString& AExeName);

    bool First() const { return FFirst; }
    TMenuType MenuType() const { return FMenuType; }
    void SetMenuType(TMenuType AType);
    TVideoForm* VideoForm() const { return FVideoForm.get(); }

    QString ResolutionText() const;
    void SetResolutionText(const QString& AValue);
    // 1.0 with large menus, else 0.85.
    static float MenuScale();
    // The format opened when the configured one is missing.
    static QString FallbackVideoFormat(const TDSVideo& AEngine);
    // Shows the title picture and the buttons of the edition.
    void ShowEditionButtons();

    // Every button the set-up binds, in the order it binds them.
    const std::vector<ui::Object*>& CommandControls() const { return FCommandControls; }

    // The scene tree.
    ui::Object* Root = nullptr;
    TvxImage* imgBackground = nullptr;
    TvxBitmapStateButton* vxBtnSetting = nullptr;
    TvxBitmapStateButton* vxBtnMinimize = nullptr;
    TvxBitmapStateButton* vxBtnTerminate = nullptr;
    TvxImage* imgTitleAF_M = nullptr;
    TvxImage* imgTitleEbook_M = nullptr;
    TvxImage* imgTitleTTS_M = nullptr;
    TvxImage* imgTitleAR_M = nullptr;
    TvxHudPanel* pnlNavigation = nullptr;
    TvxImage* imgNavigation = nullptr;
    TvxText* vxtxtVideoRes = nullptr;
    TvxText* vxTxtZoom = nullptr;
    TvxRectangle* vxRectViewFinder = nullptr;
    TvxHudButton* vxBtnToggleNavigation = nullptr;
    TvxHudTrackBar* vxTrackBrightness = nullptr;
    TvxHudTrackBar* vxTrackContrast = nullptr;
    TvxText* txtBrightness = nullptr;
    TvxText* txtContrast = nullptr;
    TvxLayout* Layout1 = nullptr;
    TvxBitmapStateButton* vxBtnFocus = nullptr;
    TvxBitmapStateButton* vxBtnLed = nullptr;
    TvxBitmapStateButton* vxBtnGrid = nullptr;
    TvxBitmapStateButton* vxBtnRotate = nullptr;
    TvxBitmapStateButton* vxBtnNegative = nullptr;
    TvxBitmapStateButton* vxBtnCapture = nullptr;
    TvxBitmapStateButton* vxBtnAutoCapture = nullptr;
    TvxBitmapStateButton* vxBtnMovie = nullptr;
    TvxBitmapStateButton* vxBtnOpen = nullptr;
    TvxBitmapStateButton* vxBtnZoomIn = nullptr;
    TvxBitmapStateButton* vxBtnZoomOut = nullptr;
    TvxBitmapStateButton* vxBtnCompare = nullptr;
    TvxBitmapStateButton* vxBtnArea = nullptr;
    TvxBitmapStateButton* vxBtnEditor = nullptr;
    TvxBitmapStateButton* vxBtnNDrive = nullptr;
    TvxBitmapStateButton* vxBtnEmail = nullptr;
    TvxBitmapStateButton* vxBtnOCR = nullptr;
    TvxBitmapStateButton* vxBtnPicasa = nullptr;
    TvxBitmapStateButton* vxBtnEbook = nullptr;
    TvxBitmapStateButton* vxBtnTTS = nullptr;
    TvxBitmapStateButton* vxBtnAR = nullptr;
    TvxBitmapStateButton* vxBtnDraw = nullptr;
    TvxBitmapStateButton* vxBtnIcon = nullptr;
    TvxImage* imgBoard = nullptr;
    TvxImage* imgTitleAF_S = nullptr;
    TvxImage* imgTitleEbook_S = nullptr;
    TvxImage* imgTitleTTS_S = nullptr;
    TvxImage* imgTitleAR_S = nullptr;
    TvxImage* imgIconize = nullptr;

private:
    void BuildLayout();
    void SetupWindow();
    void CreateChildWindows();
    void SetupButtons();
    void VideoChange();
    void VideoOpen();
    void BrightnessChange();
    void ContrastChange();
    void ButtonClick(ui::Object* Sender);
    void VideoParentCommand(ui::Object* Sender);
    // Sets the still completion unless a series owns it; false (and the user told) when refused.
    bool TakeStillShotCompletion(TCallback_StillShot ADone);
    void ShowAreaPanel(TvxImage* APanel, bool AShow, const TexRect& ASelection);
    // The toolbar picture's rectangle on the screen.
    TexRect ToolbarScreenRect() const;
    void ToggleLight();
    void FocusOnce();
    void OpenPage(const QString& APage);
    void ShowToast(const QString& AText);

    bool FFirst = true;
    ui::FormPtr<TVideoForm> FVideoForm;
    TvxImage* FBoardMenu = nullptr;
    TMenuType FMenuType = mtNone;
    bool FAutoCapture = false;
    std::vector<ui::Object*> FCommandControls;
};

extern TMainForm* MainForm;

// The outside updater, started from the program folder at the first show of the toolbar.
inline const QString UpdaterFileName = QStringLiteral("ZEViduded.exe");

// The shutter sound is a short click; a sound output that hangs must not hold the toolbar longer.
constexpr int ShutterSoundWaitMs = 3000;
// The photo button's page.
inline const QString PhotoSharingPage = QStringLiteral("https://photos.google.com/");
