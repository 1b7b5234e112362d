#pragma once
#include "app/u_Setting.h"
#include "draw/u_Canvas.h"
#include "platform/core/Message.h"
#include "platform/core/Timer.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorQuad.h"
#include "platform/ui/ColorTrack.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/ArrowButton.h"
#include "platform/ui/Form.h"
#include "video/u_video.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum TMenuType { mtNone = 0, mtVideo = 1, mtDraw = 2 };

// The window message that sets the board's zoom (first parameter, 1 = 100 %).
constexpr uint32_t WM_BOARDZOOM = core::WM_USER + 2;

// One item of the board's pop-up menus: its picture, tag and caption.
struct TBoardMenuItem {
    QString Name;
    QString Picture;
    int Tag = 0;
    QString Caption;
};
using TBoardMenu = std::vector<TBoardMenuItem>;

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
    // A selection in the video window started (tag 0) or ended (tag 1).
    void VideoAreaSelect(ui::Object* Sender);
    void VideoOCRCommand(ui::Object* Sender);
    void OpenSettings();
    // Hands the screen and the camera to the outside AR program until it ends.
    void RunARProgram();
    bool ARProgramRunning() const { return FARProgramRunning; }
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
    // AFailed hears of a still that could not be written.
    void BeginStillSeries(TCallback_StillShot ADone, TVideoFormEvent AFailed = nullptr);
    // Also forgets a still that was asked for and not yet taken, so that none comes in later.
    void EndStillSeries();

    // ---- auto-capture ----
    bool AutoCaptureWindowVisible() const;
    void SetAutoCaptureWindowVisible(bool AValue);
    // The timer (tag 1) and the window's buttons, by tag.
    void AutoCaptureCommand(ui::Object* Sender);
    void AutoCaptureCommand(int Tag);
    void AutoCaptureStart(int32_t ACount);
    void AutoCaptureTick();
    void AutoCaptureDone(TVideoForm* Sender, const QString& AFileName);
    void AutoCaptureFailed(TVideoForm* Sender);
    void AutoCapturePause();
    void AutoCaptureFinish();
    int32_t AutoCaptureCount() const { return FAutoCaptureCount; }
    bool AutoCapturePaused() const { return FAutoCapturePaused; }
    const core::Timer& AutoCaptureTimer() const { return *FAutoCaptureTimer; }

    // ---- navigation view, iconize, minimise and restore ----
    bool Navigation() const;
    void SetNavigation(bool AValue);
    void NavigationFrame(const QImage& ABitmap, const TexRect& AViewRect, const TexRect& AShowRect);
    // Where the thumbnail and the view-finder go in a panel of APanelSize for a thumbnail of
    // ABitmapSize, the view AViewRect and the whole picture's box AShowRect (scene coordinates).
    struct TNavigationPlace {
        TexRect Thumbnail;
        TexRect ViewFinder;
        bool HitTest = false;
    };
    static TNavigationPlace NavigationPlace(TexSize ABitmapSize, TexSize APanelSize, const TexRect& AViewRect, const TexRect& AShowRect);
    void ViewFinderMouseDown(ui::MouseButton Button, float X, float Y);
    void ViewFinderMouseMove(float X, float Y);
    void ViewFinderMouseUp();
    void imgNavigationDblClick();
    bool Iconize() const;
    void SetIconize(bool AValue);
    // The skin of the current mode: the board bar in board mode, else the live skin.
    TvxImage* ModeSkin() const;
    void IconDoubleClick();
    bool NavigationMoveDown() const { return FNavigationMoveDown; }

    // Shows the settings window modally and tells whether its changes were applied; tests may put
    // another answer in its place (left empty it counts as cancelled).
    std::function<bool()> ShowSettingsWindow;
    TSettingForm* SettingForm() const { return FSettingForm.get(); }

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
    // The board window, made on first use (the live picture's first frame does not wait for it);
    // null once the toolbar is going.
    TCanvasForm* CanvasForm();
    bool BoardMade() const { return FCanvasForm != nullptr; }

    // ---- board mode ----
    // The still requested for board mode, written or not.
    void BoardShotDone(TVideoForm* Sender, const QString& AFileName);
    // Board mode over the still, which lies on the board where the live picture was shown.
    bool EnterBoardWithStill(const QString& AFileName);
    // Board mode with a picture cut out of the live window.
    void VideoCut(TVideoForm* Sender, const QImage& AvxBitmap);
    void BoardCommand(ui::Object* Sender);
    void ExecuteBoardCommand(int Tag);
    void PopupMenuClick(int Tag);
    void WMBoardZoom(const core::Message& Msg);
    // The colour chosen in the colour pop-up: to its text and to the board's pen.
    void vxColorPopupQuadChange(uint32_t AColor);
    // The colour pop-up's text of a colour: red, green and blue in hexadecimal, without alpha.
    static QString ColorPopupText(uint32_t AColor);
    // Where the live picture is shown, on the screen: the box around it as turned and zoomed.
    QRectF LivePictureScreenRect() const;
    bool BoardStillPending() const { return FBoardStillPending; }
    // Posts to the toolbar's own message window (the board zoom message).
    void PostMessage(uint32_t AMsg, intptr_t AWParam = 0, intptr_t ALParam = 0);
    // How long board mode waits for its still before it gives up.
    int BoardStillTimeoutMs = 3000;
    const TBoardMenu& popShape() const { return FPopShape; }
    const TBoardMenu& popEraser() const { return FPopEraser; }
    const TBoardMenu& popThickness() const { return FPopThickness; }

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
    TvxLayout* lytBoardCmd = nullptr;
    TvxLayout* lytBoardMenu = nullptr;
    TvxBitmapStateButton* vxBtnCmdConfig = nullptr;
    TvxBitmapStateButton* vxBtnCmdMinimize = nullptr;
    TvxBitmapStateButton* vxBtnCmdClose = nullptr;
    TvxBitmapStateButton* vxBoardBtnOpen = nullptr;
    TvxBitmapStateButton* vxBoardBtnMove = nullptr;
    TvxBitmapStateButton* vxBoardBtnPen = nullptr;
    TvxBitmapStateButton* vxBoardBtnShape = nullptr;
    TvxBitmapStateButton* vxBoardBtnSave = nullptr;
    TvxBitmapStateButton* vxBoardBtnEraser = nullptr;
    TvxBitmapStateButton* vxBoardBtnThickness = nullptr;
    TvxBitmapStateButton* vxBoardBtnColor = nullptr;
    TvxBitmapStateButton* vxBoardBtnZoomIn = nullptr;
    TvxBitmapStateButton* vxBoardBtnZoomOut = nullptr;
    TvxBitmapStateButton* vxBoardBtnArea = nullptr;
    TvxBitmapStateButton* vxBoardBtnEscape = nullptr;
    TvxHudWindow* AutoCaptureWindow = nullptr;
    TvxText* txtAutoCaptureInterval = nullptr;
    TvxText* txtAutoCaptureCount = nullptr;
    TvxHudNumberBox* nbxAutoCaptureInterval = nullptr;
    ui::ArrowButton* btnAutoCaptureIntervalUp = nullptr;
    ui::ArrowButton* btnAutoCaptureIntervalDown = nullptr;
    TvxHudNumberBox* nbxAutoCaptureCount = nullptr;
    ui::ArrowButton* btnAutoCaptureCountUp = nullptr;
    ui::ArrowButton* btnAutoCaptureCountDown = nullptr;
    TvxHudLabel* lblAutoCaptureSec = nullptr;
    TvxHudLabel* lblAutoCapturePieces = nullptr;
    TvxHudButton* btnAutoCaptureStart = nullptr;
    TvxHudButton* btnAutoCapturePause = nullptr;
    TvxHudButton* btnAutoCaptureStop = nullptr;
    TvxHudButton* btnAutoCaptureClose = nullptr;
    TvxHudCircleButton* btnAutoCaptureCloseX = nullptr;
    ui::PopupMenu* popShapeMenu = nullptr;
    ui::PopupMenu* popEraserMenu = nullptr;
    ui::PopupMenu* popThicknessMenu = nullptr;
    ui::Popup* vxPopupColor = nullptr;
    ui::ColorQuad* vxColorPopupQuad = nullptr;
    ui::ColorBox* vxColorPopupBox = nullptr;
    ui::HueTrack* vxColorPopupPicker = nullptr;
    TvxText* vxColorPopupString = nullptr;
    // Opens the colour pop-up beside its button, showing the pen's colour.
    void ShowColorPopup();

private:
    void BuildAutoCaptureLayout();
    void SetupAutoCapture();
    void SetAutoCaptureButtons(bool ARunning);
    void SetupNavigation();
    // True, and the user told, while a series runs: commands that would stop the camera or take
    // its still wait until it ends.
    bool RefusedDuringSeries();
    void ShowSeriesRunningToast();
    void BuildBoardLayout();
    void VideoOpenConfigured();
    // The device and format the toolbar opens: the configured ones, or the fallbacks.
    std::pair<QString, QString> ConfiguredStream() const;
    bool RunsConfiguredStream() const;
    void SetupBoardButtons();
    void SetupPopupMenus();
    void ShowBoardBar();
    void LeaveBoard();
    void ShowBoardWindow();
    // The speech window belongs to the window that shows the picture, live or board: it stays over it.
    void KeepSpeechWindowOver(ui::Form& APicture);
    // The window manager's minimise of AForm minimises the application.
    void FollowWindowManagersMinimize(ui::Form& AForm);
    // Restored and minimised with the program.
    void FollowApplication(ui::Form& AForm);
    void RequestBoardStill();
    void BoardStillTimeout();
    void BoardShotFailed();
    // The board's still will not come (another command took the still over, or it failed): the
    // board button answers again.
    void EndBoardStillWait();
    ui::PopupMenu* MakeBoardMenu(const TBoardMenu& AItems);
    void BuildColorPopup();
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
    bool TakeStillShotCompletion(TCallback_StillShot ADone, TVideoFormEvent AFailed = nullptr);
    void ShowAreaPanel(TvxImage* APanel, bool AShow, const TexRect& ASelection);
    // The toolbar picture's rectangle on the screen.
    TexRect ToolbarScreenRect() const;
    void ToggleLight();
    void FocusOnce();
    void OpenPage(const QString& APage);
    void ShowToast(const QString& AText);

    bool FFirst = true;
    ui::FormPtr<TSettingForm> FSettingForm;
    ui::FormPtr<TVideoForm> FVideoForm;
    ui::FormPtr<TCanvasForm> FCanvasForm;
    bool FBoardGone = false;
    std::optional<uint32_t> FBoardPenColor; // for the board when it is made
    std::unique_ptr<core::MessageWindow> FMessageWindow;
    TBoardMenu FPopShape;
    TBoardMenu FPopEraser;
    TBoardMenu FPopThickness;
    bool FBoardStillPending = false;
    // The timed pictures' window was open when board mode hid it.
    bool FAutoCaptureWindowInBoard = false;
    core::Timer FBoardStillTimer;
    TvxImage* FBoardMenu = nullptr;
    TMenuType FMenuType = mtNone;
    bool FAutoCapture = false;
    bool FAutoCapturePaused = false;
    int32_t FAutoCaptureCount = 0;
    std::unique_ptr<core::Timer> FAutoCaptureTimer;
    bool FNavigationMoveDown = false;
    // The cursor at the last drag step, in the navigation panel's own units.
    QPointF FNavigationMovePos;
    // Set while the windows are minimised together, so that bringing one back brings all.
    bool FApplicationMinimized = false;
    // The windows that minimising took down, the ones that restoring brings back: a window that
    // was hidden then (the live window in board mode) stays hidden.
    std::vector<ui::Form*> FMinimizedForms;
    bool FARProgramRunning = false;
    std::vector<ui::Object*> FCommandControls;
};

extern TMainForm* MainForm;

// The outside updater, started from the program folder at the first show of the toolbar.
inline const QString UpdaterFileName = QStringLiteral("ZEViduded.exe");

// The shutter sound is a short click; a sound output that hangs must not hold the toolbar longer.
constexpr int ShutterSoundWaitMs = 3000;
// The photo button's page.
inline const QString PhotoSharingPage = QStringLiteral("https://photos.google.com/");
