#pragma once
#include "common/u_Config.h"
#include "common/unitBasicObjects.h"
#include "common/unitOCRReader.h"
#include "common/unitexDefine.h"
#include "platform/core/Timer.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageViewer.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/SelectionFrame.h"
#include "platform/ui/Splitter.h"
#include "video/unitDShow.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TVideoForm;

using TvxPoint = QPointF;
using TNotifyEvent = std::function<void(ui::Object* Sender)>;
using TVideoFormEvent = std::function<void(TVideoForm* Sender)>;
// The thumbnail is valid only during the call; the callee copies what it keeps.
using TCallback_Navigation = std::function<void(const QImage& ABitmap, const TexRect& AViewRect, const TexRect& AShowRect)>;
using TCallback_StillShot = std::function<void(TVideoForm* Sender, const QString& AFileName)>;
using TCallback_OnCut = std::function<void(TVideoForm* Sender, const QImage& AvxBitmap)>;

constexpr std::array<int32_t, 7> ResolutionWidths = { 0, 320, 640, 800, 1024, 1600, 2048 };
constexpr std::array<int32_t, 7> ResolutionHeights = { 0, 240, 480, 600, 768, 1200, 1536 };

// The live picture: the running format's pixel size, shown at Scale, turned by RotateAngle. It
// paints the frame it holds straight through the scene's transform, only the part that is exposed.
class TFramePicture : public ui::Object {
public:
    explicit TFramePicture(ui::Object* parent = nullptr);
    // Shows the picture as given, sharing its pixels: a frame held from the engine (HoldFrame) stays
    // unwritten until the next one replaces it here. Never pass the engine's slot itself: sharing
    // it would make the engine copy the frame before it writes the next one.
    void TakeFrame(const QImage& AFrame);
    // The frame shown; a copy that outlives the next frame keeps its engine slot held.
    const QImage& Frame() const { return FFrame; }
    bool DisableInterpolation() const { return FDisableInterpolation; }
    // The whole frame pixels behind the part of ALocal (the picture's rectangle) that the painter's
    // clip leaves, and where they land in ALocal's coordinates; false when nothing is exposed.
    static bool ExposedPart(const QPainter& painter, const QRectF& ALocal, QSize AFrame, QRectF& ASource, QRectF& ATarget);
    void SetDisableInterpolation(bool AValue);
    // Called once, queued behind the first paint that drew a frame.
    std::function<void()> OnFirstPaint;

protected:
    void paint(QPainter& painter) override;
    QRectF opaqueRect() const override;

private:
    bool PaintTurned(QPainter& painter, const QRectF& ASource, const QRectF& ATarget);

    QImage FFrame;
    QImage FTurned; // the visible part turned upright for the screen, reused from paint to paint
    bool FDisableInterpolation = false;
    std::shared_ptr<void> FAlive = std::make_shared<int>();
};

// The window showing the camera's live picture, with zoom, pan, rotation, compare view, stills
// and recording.
class TVideoForm : public ui::Form {
public:
    // Without a layer the capture engine works on the platform's devices.
    explicit TVideoForm(std::unique_ptr<TDSCaptureLayer> ALayer = nullptr);
    ~TVideoForm() override;

    // Camera.
    void OpenVideo();
    void OpenVideoWith(const QString& ADevice, const QString& AFormat);
    void CloseVideo();
    void PauseVideo();
    void ResumeVideo();
    void ResetDevice();
    TDSVideo* DSVideo() const { return FDSVideo.get(); }
    QString Resolution() const;

    // Display.
    float Zoom() const;
    void SetZoom(float AValue);
    void ZoomBy(float ADelta);
    float RotateAngle() const;
    void SetRotateAngle(float AValue);
    // A camera picture turned as the live picture is shown, in whole quarter turns.
    QImage TurnedAsShown(const QImage& APicture) const;
    bool DualScreen() const;
    void SetDualScreen(bool AValue);
    TexRect ImageRect() const;
    // The box around the picture as turned and zoomed, in the frame layout's coordinates.
    TexRect ShownImageRect() const;
    bool ImageInterpolation() const;
    void SetImageInterpolation(bool AValue);
    QString Background() const;
    void SetBackground(const QString& AValue);
    int32_t NavigationWidth() const { return FNavigationWidth; }
    void SetNavigationWidth(int32_t AValue) { FNavigationWidth = AValue; }
    int32_t NavigationHeight() const { return FNavigationHeight; }
    void SetNavigationHeight(int32_t AValue) { FNavigationHeight = AValue; }
    TvxPoint Criteria() const { return FCriteria; }
    TGridShape* GridShape() const { return FGridShape; }
    void SetImagePosition(ui::Object* APanel, ui::Object* AImage, ui::Object* ARect);
    // The wheel over the picture, with the mouse in scene coordinates.
    void MouseWheelZoom(int AWheelDelta, TvxPoint AScenePos);

    // Compare view.
    void OpenCompareImage();
    bool LoadCompareImage(const QString& AFileName);
    void CompareZoomIn();
    void CompareZoomOut();

    // Stills and recordings.
    void StillShot(const QString& ASavePath, bool AMulti);
    // A still asked for and not yet taken is not taken.
    void CancelStillShot();
    void ChangeFormatAsStillShot();
    void ChangeFormatAsRecord();
    void RestoreVideoFormat();
    void RecordStart();
    void PlayLastMovie();
    void RecordStop();
    void MovieEscape(ui::Object* Sender);
    void ShowMoviePick(ui::Object* AButton);
    QString StillShotFileName() const { return FStillShotFileName; }
    QString SavedVideoFormat() const { return FSavedVideoFormat; }
    // Writes a still or area picture whole or not at all (JPEG at quality 95); with APrintDensity
    // a ".JPG" carries 300 dpi, else the encoder's own density.
    static bool SavePicture(const QImage& APicture, const QString& AFileName, QString& AError, bool APrintDensity);
    // The same as a new file under the first free name of AFileName's series, never over another
    // file; the name written, or empty with AError.
    static QString SaveNewPicture(const QImage& APicture, const QString& AFileName, QString& AError, bool APrintDensity);
    // "<folder>/<yyyy-mm-dd>/<time>" + AExt for the moment given.
    static QString CaptureFileName(const QString& AFolder, const QDateTime& AWhen, const QString& AExt);

    // Shows a sub-tool panel beside AMainRect (window coordinates), or at the corner while the
    // compare pane is open.
    void ShowSubTool(ui::Object* ASubTool, const TexRect& AMainRect, TexSetSubPlacement APlacement);

    // A timed series of stills owns the still completion from its start to its end; every other
    // still request is refused meanwhile so that none takes the series' completion over.
    bool StillSeriesRunning() const { return FStillSeries; }
    // AFailed hears of a still that could not be written.
    void BeginStillSeries(TCallback_StillShot ADone, TVideoFormEvent AFailed = nullptr);
    // Also forgets a still that was asked for and not yet taken, so that none comes in later.
    void EndStillSeries();
    // Sets the still completion (and what hears of a still that could not be written, after the
    // window has told why) unless a series owns them; false (OnStillRefused told) when refused.
    bool TakeStillShotCompletion(TCallback_StillShot ADone, TVideoFormEvent AFailed = nullptr);
    std::function<void()> OnStillRefused;
    // Told each time a new still completion (a series' included) takes the place of whatever was
    // set: the one it replaces hears of no still any more.
    std::function<void()> OnStillShotCompletionTaken;

    // Area selection: the toolbar switches it; selection and area tools hang on these.
    bool ModeArea() const { return FModeArea; }
    void SetModeArea(bool AValue);
    // The dragged rectangle in window coordinates; empty when nothing is selected.
    TexRect AreaSelectionRect() const;
    // The selected part of the live picture as shown (turned), in whole frame pixels; false and
    // ABitmap null when the selection does not meet the picture.
    bool AssignAreaBitmap(QImage& ABitmap) const;
    void SaveAreaWithDialog();
    void CopyAreaToClipboard();
    void CutArea();
    // The crop written as a 300 dpi picture for the reader; empty (the user told) when it failed.
    QString SaveAreaToFile();
    void SearchAreaText();
    void ReadAreaAloud();
    // The OCR sub-tool shown for the area selection.
    bool ModeOCR() const;
    void SetModeOCR(bool AValue);
    TOCRLanguage OCRMode() const;
    void SetOCRMode(TOCRLanguage AValue);
    TOCRReaderResult ExecuteOCR(const QString& AFileName, TOCRType AOCRType, TOCRLanguage ALanguage);
    // The picture's text, with no document left behind.
    TOCRReaderResult ExecuteOCRText(const QString& AFileName, TOCRLanguage ALanguage);
    static QString PictureFilter();
    TOCRReader Reader;

    // The shared click handler of the tool buttons, by the button's tag.
    void ToolButtonClick(ui::Object* Sender);

    // The toolbar window, kept above this window whenever it is activated.
    ui::Form* hWndOwner = nullptr;
    TNotifyEvent CallParentCommand;
    TVideoFormEvent Callback_Change;
    TCallback_Navigation Callback_Navigation;
    TCallback_StillShot OnStillShotCallBack;
    // A still that could not be written, after the user was told; in a series the format that
    // the series switched to is left for the series to restore.
    TVideoFormEvent OnStillShotFailed;
    TNotifyEvent OnEventAreaSelect;
    TNotifyEvent OnOCRCommand;
    TCallback_OnCut Callback_OnCut;
    // Once, after the first camera frame was painted into the window (queued behind that paint).
    std::function<void()> OnFirstFrameShown;

    // The scene tree.
    ui::Object* Root1 = nullptr;
    TvxLayout* LayoutDual = nullptr;
    ui::ImageViewer* imgCompare = nullptr;
    TvxImage* pnlCompare = nullptr;
    ui::Splitter* Splitter = nullptr;
    TvxLayout* sbVideo = nullptr;
    TvxLayout* LayoutFrame = nullptr;
    TFramePicture* ImgFrame = nullptr;
    TvxImage* pnlMovie = nullptr;
    TvxImage* pnlAreaAF = nullptr;
    TvxImage* pnlAreaEbook = nullptr;
    TvxImage* pnlAreaTTS = nullptr;
    TvxImage* pnlOCRSub = nullptr;
    TvxBitmapStateButton* vxBtnCompareOpen = nullptr;
    TvxBitmapStateButton* vxBtnCompareZoomIn = nullptr;
    TvxBitmapStateButton* vxBtnCompareZoomOut = nullptr;
    TvxBitmapStateButton* vxBtnCompareEscape = nullptr;
    TvxBitmapStateButton* vxBtnMovieRecord = nullptr;
    TvxBitmapStateButton* vxBtnMoviePause = nullptr;
    TvxBitmapStateButton* vxBtnMoviePlay = nullptr;
    TvxBitmapStateButton* vxBtnMovieStop = nullptr;
    TvxBitmapStateButton* vxBtnMovieEscape = nullptr;
    TvxImage* imgPickMovieRecord = nullptr;
    TvxImage* imgPickMoviePause = nullptr;
    TvxImage* imgPickMoviePlay = nullptr;
    TvxImage* imgPickMovieStop = nullptr;
    ui::SelectionFrame* AreaSelection = nullptr;
    TvxBitmapStateButton* vxBtnAreaAFSave = nullptr;
    TvxBitmapStateButton* vxBtnAreaAFCopy = nullptr;
    TvxBitmapStateButton* vxBtnAreaAFCut = nullptr;
    TvxBitmapStateButton* vxBtnAreaAFEscape = nullptr;
    TvxBitmapStateButton* vxBtnAreaEbookSave = nullptr;
    TvxBitmapStateButton* vxBtnAreaEbookCopy = nullptr;
    TvxBitmapStateButton* vxBtnAreaEbookCut = nullptr;
    TvxBitmapStateButton* vxBtnAreaEbookInternet = nullptr;
    TvxBitmapStateButton* vxBtnAreaEbookOCR = nullptr;
    TvxBitmapStateButton* vxBtnAreaEbookEscape = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSSave = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSCopy = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSCut = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSInternet = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSOCR = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSTTS = nullptr;
    TvxBitmapStateButton* vxBtnAreaTTSEscape = nullptr;
    TvxBitmapStateButton* vxBtnPDF = nullptr;
    TvxBitmapStateButton* vxBtnWord = nullptr;
    TvxBitmapStateButton* vxBtnOCRopen = nullptr;
    TvxBitmapStateButton* vxBtnText = nullptr;
    TvxBitmapStateButton* vxBtnOCRTextCopy = nullptr;
    TvxBitmapStateButton* vxBtnOCRSubEscape = nullptr;
    ui::Rectangle* btnOCR_Han = nullptr;
    ui::Rectangle* btnOCR_Eng = nullptr;
    core::Timer tmrDelayedAF;

private:
    void InitWindow();
    void InitVideo(std::unique_ptr<TDSCaptureLayer> ALayer);
    void InitLayout();
    void InitToolButtons();
    void InitAreaTools();
    void AreaMouseDown(ui::MouseButton AButton, float X, float Y);
    void AreaMouseMove(float X, float Y);
    void AreaMouseUp(float X, float Y);
    bool AreaToolClick(int ATag, ui::Object* Sender);
    void EndAreaMode(int AEscapeTag);
    void OCRButton(int ATag);
    void OCRStillReady(TVideoForm* Sender, const QString& AFileName);
    void RecogniseAndTell(const QString& APicture, bool ANamePicture);
    void OCRToClipboard(TVideoForm* Sender, const QString& AFileName);
    // A text run's text onto the clipboard and the user told so, or told why there is none.
    void CopyTextAndTell(const TOCRReaderResult& AResult);
    void FrameReceived(TDSVideo* Sender, const QImage& AFrame);
    void SendNavigation(const QImage& AFrame);
    bool PlayWithRetries();
    void tmrDelayedAFTimer();
    bool SceneWndProc(ui::MouseButton AButton, QPointF AClientPos);
    void ImgFrameMouseDown(ui::MouseButton Button, float X, float Y);
    void ImgFrameMouseMove(float X, float Y);
    void ImgFrameMouseUp();
    void StillShotReady(TDSVideo* Sender, const QImage& AValue);
    void ChangeFormatTo(TCaptureResolution AResolution, bool AForStill);
    void SetStillShotCompletion(TCallback_StillShot ADone, TVideoFormEvent AFailed);
    void FormActivate();
    void FormShow();
    void FormClose(ui::CloseAction& AAction);
    void FireChange();
    // The picture's size, and the change told, after the camera started in a format.
    void FollowRunningFormat();
    void ReportError(const QString& AText);
    void ReportRecording(const QString& AError, bool ATell);
    void GraphError(const QString& AError, bool ARecordingEnded, bool ARunning);

    std::unique_ptr<TDSVideo> FDSVideo;
    bool FFirst = true;
    int32_t FNavigationWidth = 10;
    int32_t FNavigationHeight = 10;
    bool FMoveDown = false;
    TvxPoint FMovePos;
    TvxPoint FCriteria;
    bool FModeArea = false;
    bool FAreaPress = false;
    TvxPoint FvxAreaStart;
    TvxPoint FvxAreaEnd;
    QRectF FAreaRect; // the selection in the frame layout's coordinates
    TOCRType FOCRType = ocrText;
    bool FStillSeries = false;
    QString FStillShotFileName;
    QString FSavedVideoFormat;
    TGridShape* FGridShape = nullptr;
    std::unique_ptr<TvxObjectDragger> FDragger;
    TvxPoint FLastPointer;
};
