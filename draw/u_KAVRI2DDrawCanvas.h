#pragma once
// The drawing surface of the board: the background, the annotation layers, the four draw threads
// and their live previews, the selection frames, the undo manager, the busy box and the pages.
// It turns pointer input into strokes, selections, erasures and areas.
//
// Coordinates are the canvas's own (it sits at the origin of its scene). The pan (Left, TOp) is
// kept in unzoomed units; every layer keeps its reference geometry, from which the zoom places it
// about the canvas centre.
//
// Everything here runs on the GUI thread; the draw threads only pace their queues and hand each
// event back to it.
#include "draw/u_KAVRI2DDrawCmd.h"
#include "draw/u_KAVRI2DDrawDefine.h"

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TKAVRI2DDrawThread;
class TKAVRI2DDrawSelection;
class TKAVRI2DLayer;
class TKAVRI2DLayerImage;
class TKAVRI2DMsg;
class TKAVRI2DBlind;
class TKAVRI2DSpotLight;
class TKAVRI2DDrawCanvas;

struct TvgSize {
    float Width = 0.0f;
    float Height = 0.0f;
};

using TCallback_Area = std::function<void(TvgRect AValue)>;
using TCanvasNotifyEvent = std::function<void(TKAVRI2DDrawCanvas* Sender)>;

// One page of the board: its temporary file and a 100 x 100 thumbnail.
class TPageInfo {
public:
    QString Filename;
    gfx::Bitmap Preview;
};

class TKAVRI2DDrawCanvas : public ui::Layout {
public:
    static constexpr float MinZoom = 0.3f;
    static constexpr float MaxZoom = 3.0f;
    static constexpr int32_t ThreadCount = 4;

    TKAVRI2DDrawCanvas(ui::Object* AParent, int32_t w, int32_t h);
    // Stops the draw threads before the layers and locks go.
    ~TKAVRI2DDrawCanvas() override;
    // The board looks the same while pressed: what a press draws repaints its own area.
    bool showsPress() const override { return false; }

    // ---- pens and tools ----
    // All pens: closes the frames, hides every layer for dtCut (shows them otherwise), shows the
    // capture picture only for dtCut. A stroke in progress is finished with its own tool first.
    void SetDrawTool(TDrawTool ADrawTool);
    void SetDrawTool(int32_t ApenID, TDrawTool ADrawTool);
    TDrawTool GetDrawTool() const;
    void SetDrawColor(uint32_t AColor);
    void SetDrawColor(int32_t ApenID, uint32_t AColor);
    // -1 asks for thread 0 without binding.
    uint32_t GetDrawColor(int32_t ApenID);
    void SetDrawThickness(float AThickness);        // stored as given
    void SetDrawThickness(int32_t ApenID, float AThickness); // clamped to 1.4 .. 50
    float GetDrawThickness(int32_t ApenID);          // 0 when no thread is left
    void SetDrawStyle(TvgBrushStyle AStyle);
    void SetDrawStyle(int32_t ApenID, TvgBrushStyle AStyle);
    void SetDrawDashStyle(TvgStrokeDash ADashStyle);
    void SetDrawDashStyle(int32_t APenID, TvgStrokeDash ADashStyle);
    void SetPathData(const QString& AData);
    void SetPathData(int32_t ApenID, const QString& AData);

    // ---- pointer input ----
    void CanvasMouseDown(ui::Object* Sender, ui::MouseButton Button, ui::ShiftState Shift, float X, float Y);
    void CanvasMouseMove(ui::Object* Sender, ui::ShiftState Shift, float X, float Y);
    void CanvasMouseUp(ui::Object* Sender, ui::MouseButton Button, ui::ShiftState Shift, float X, float Y);
    void PenDown(int32_t ApenID, int32_t APressure, float X, float Y);
    void PenMove(int32_t ApenID, int32_t APressure, float X, float Y);
    void PenUp(int32_t ApenID, int32_t APressure, float X, float Y);

    // ---- what the draw threads report ----
    void ThreadAddLayer(TKAVRI2DDrawThread* AObject, TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData,
        TvgRect& ADrawRect);
    void ThreadSelected(TKAVRI2DDrawThread* AObject, TvgRect ARect);
    void ThreadEraser(TKAVRI2DDrawThread* AObject, TvgPoint p1, TvgPoint p2, float AWidth);
    void EraseAtPoint(float X, float Y);
    void EraseInRect(const TvgRect& ARect);
    void CutRect(const TvgRect& ARect);

    // Handles every queued pen event now, in order (tool changes and Clear call it first).
    void FlushThreads();
    // Clears every thread's preview picture.
    void ClearThreads();
    TKAVRI2DDrawThread* DrawThread(int32_t AIndex) const;

    // ---- pan ----
    float Left() const { return FLeft; }
    float TOp() const { return FTop; }

    // ---- layers ----
    TKAVRI2DLayer* AddPenLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddBrushLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddMarkerLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddLineLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddRectangleLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddFillRectangleLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddEllipseLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayer* AddVectorLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData, const QString& APathData);
    // A picture layer centred in the view, with a create command; stretched to w x h.
    TKAVRI2DLayerImage* Image_LoadFromBitmap(const gfx::Bitmap& ABitmap, int32_t w, int32_t h, bool isSelect);
    TKAVRI2DLayerImage* Image_LoadFromBitmap(const QImage& ABitmap, int32_t w, int32_t h, bool isSelect);
    // A picture read from the bytes (500 x 400, not selected); null when they hold none.
    TKAVRI2DLayerImage* Image_LoadFromBitmap(const QByteArray& AStream);
    void Image_LoadFromFile(const QString& AFilename);
    // The board's background picture layer (Tag -1): no command, never erased.
    TKAVRI2DLayerImage* Image_LoadFromBGBitmap(const gfx::Bitmap& ABitmap, float x, float y, int32_t w, int32_t h);

    // A copy of the layer list, back first.
    std::vector<TKAVRI2DLayer*> Layers() const;
    std::vector<TKAVRI2DDrawSelection*> Selections() const;
    TKAVRICmdMananger& CmdPattern() const { return *FCmdPattern; }
    ui::Layout* LayerLayout() const { return FLayout; }

    // ---- selections ----
    void SelectInRect(const TvgRect& ARect);
    void AddSelection(TKAVRI2DLayer* ALayer, bool AClear);
    void ClearSelections();
    void RemoveSelection(TKAVRI2DDrawSelection* ASelection);
    void SelectionMovingDown(TKAVRI2DDrawSelection* Sender, float x, float y);
    void SelectionResizingDown(TKAVRI2DDrawSelection* Sender, float x, float y);
    void SelectionRotateDown(TKAVRI2DDrawSelection* Sender, float x, float y);
    void SelectionIgnore(TKAVRI2DDrawSelection* Sender, float x, float y);
    void SelectionDelete(TKAVRI2DDrawSelection* Sender);

    // ---- zoom ----
    float Zoom() const { return FZoom; }
    void SetZoom(float Value);
    void ZoomLayer(TKAVRI2DLayer* ALayer);

    // ---- the rest ----
    void SetLayersVisible(bool AVisible);
    void Clear();
    void FreeLayers();
    void Undo();
    void Redo();
    TvgSize CanvasSize() const;
    TvgRect CanvasView() const;
    void ForcerefreshNavigation() {}

    TCanvasNotifyEvent Callback_Move;
    TCanvasNotifyEvent Callback_Down;
    TCallback_Area Callback_Area;

    // ======== Background and pictures out ========
    QString BackgroundColor() const { return FBackgroundColor; }
    // Any other colour than the present one also removes the background picture.
    void SetBackgroundColor(const QString& Value);
    // The bitmap of the background picture; empty when there is none.
    const gfx::Bitmap& BackgroundBitmap() const;
    // Null removes the picture.
    void SetBackgroundBitmap(const gfx::Bitmap* B);
    // False, and nothing changes, when the file is missing or holds no picture.
    bool SetBackgroundFile(const QString& AFilename);
    // False, and nothing changes, when the bytes hold no picture.
    bool SetBackgroundStream(const QByteArray& AStream);
    void SetCaptureImage(const gfx::Bitmap& AValue);
    // The caller owns the results.
    std::unique_ptr<gfx::Bitmap> SnapShot(const TvgRect& AValue);
    void DisableAreaSelection();
    std::unique_ptr<gfx::Bitmap> Image_SaveToBitmap();
    // False when the picture could not be made or written; AError, when given, says why.
    bool Image_SavetoFile(const QString& AFilename, QString* AError = nullptr);
    // False when there is no printer or the job failed.
    bool PrinterCurrent();
    // The curtain and the spotlight; both hidden until switched on, and both in front of every
    // layer and selection frame.
    bool ShowBlind() const;
    void SetShowBlind(bool Value);
    bool ShowSpotLight() const;
    void SetShowSpotLight(bool Value);
    TKAVRI2DBlind* Blind() const { return FBlind; }
    TKAVRI2DSpotLight* SpotLight() const { return FSpotLight; }
    // ======== end of Background and pictures out ========

    // ======== Pages and temporary page files ========
    // Page files go to "temp/" in this program instance's working folder unless set otherwise. A
    // canvas deletes only page files it named itself (all of them when it goes), never another's:
    // setting a folder deletes nothing there but pages this canvas wrote into it before.
    QString TempPath() const { return FTempPath; }
    void SetTempPath(const QString& Value);
    int32_t PageCount() const;
    int32_t pageIndex();
    // Leaving a page writes it first; false (and the page stays) when that write fails.
    bool SetpageIndex(int32_t AIndex);
    QString PageFilename() const { return FPageFilename; }
    bool SetPageFilename(const QString& AName);
    // The refreshed preview of the current page (or of a page shown from outside the list).
    gfx::Bitmap* PreviewBitmap();
    // False when the current page could not be written first (nothing changes then) or the new
    // page's file could not be written.
    bool New();
    bool Insert();
    void Delete(int32_t AIndex);
    void Delete(const QString& AFilename);
    bool SaveCurrrentPage();
    bool SaveToPageFile(const QString& Afilename);
    bool LoadFromPageFile(const QString& Afilename);
    // Appends a page stream to AStream.
    bool SaveToPageStream(QByteArray& AStream);
    // Reads a page stream from APosition on; the canvas is emptied whatever the bytes hold.
    bool LoadFromPageStream(const QByteArray& AStream, std::size_t APosition = 0);
    bool SaveToFile(const QString& Afilename);
    // The document is read whole before anything open changes: false leaves every page as it was.
    bool LoadFromFile(const QString& Afilename);
    void GetPageList(QStringList& Value);
    void ShowMessageBox(const QString& AText);
    void HideMessageBox();
    QString MakePageName();
    void DeletePages();
    // ======== end of Pages and temporary page files ========

private:
    // The thread serving the pen, binding a free one when the pen is new; null when none is left.
    TKAVRI2DDrawThread* PenThread(int32_t ApenID);
    TKAVRI2DDrawThread* FindPenThread(int32_t ApenID) const;
    template <class F>
    void ForAllPens(F AAction);
    // Binds the pen when it is new; does nothing when no thread is left.
    template <class F>
    void ForPen(int32_t ApenID, F AAction);
    template <class L>
    TKAVRI2DLayer* AddStrokeLayer(L* ALayer, const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData);
    TKAVRI2DLayerImage* NewImageLayer(const gfx::Bitmap& ABitmap, int32_t w, int32_t h);
    int32_t AppendLayer(TKAVRI2DLayer* ALayer);
    void InsertLayer(TKAVRI2DLayer* ALayer);
    void TakeOutLayer(TKAVRI2DLayer* ALayer);
    // Frees a layer taken out of the list, closing its frame first.
    void FreeLayer(TKAVRI2DLayer* ALayer);
    TKAVRI2DDrawSelection* NewSelection(TKAVRI2DLayer* ALayer);
    void PlaceRestored(const TcmdResult& R);
    // Moves the view by (dx, dy) scene units: every layer, kept ones included, and the
    // background picture move with it.
    void Pan(float dx, float dy);
    // Finishes a stroke still in progress on the thread at the last point it was given.
    void EndStroke(TKAVRI2DDrawThread* AThread);
    void EraserStrokeDown(TKAVRI2DDrawThread* AThread);
    void EraserStrokeUp(TKAVRI2DDrawThread* AThread);
    // The background picture at the present zoom and pan.
    void PlaceBaseImage();
    // Frees every layer the predicate picks, except the background picture (tag -1).
    template <class Pred>
    void EraseLayersWhere(Pred AErases);

    ui::Layout* FLayout = nullptr;
    ui::Rectangle* FBaseColor = nullptr;
    ui::Image* FBaseImage = nullptr;
    ui::Image* FCaptureImage = nullptr;
    std::vector<std::unique_ptr<TKAVRI2DDrawThread>> FDrawThread;
    mutable std::recursive_mutex FLayerCriticalSection;
    std::vector<TKAVRI2DLayer*> FLayers;
    mutable std::recursive_mutex FSelectionCriticalSection;
    std::vector<TKAVRI2DDrawSelection*> FSelections;
    std::unique_ptr<TKAVRICmdMananger> FCmdPattern;
    float FLeft = 0.0f;
    float FTop = 0.0f;
    TvgPoint FMovePos;
    float FZoom = 1.0f;
    TKAVRI2DMsg* FMessageBox = nullptr;
    // The eraser command of each thread's eraser stroke, opened and closed in the thread's own
    // event order so that every queued segment of the gesture lands in it.
    std::array<std::unique_ptr<TKAVRICmdPatternEraser>, ThreadCount> FCmdEraser;
    // The last point each thread was given, to finish a stroke cut short by a tool change.
    std::array<TvgPoint, ThreadCount> FPenPos {};

    // ======== Background and pictures out ========
    QString FBackgroundColor = QStringLiteral("#FFFFFFFF");
    // Takes the colour for the plate, keeping the background picture.
    void ShowBackgroundColor(const QString& Value);
    void PlaceBackground(const gfx::Bitmap& B, bool AOpaque);
    // Whatever was added to the canvas since, the curtain and the spotlight come first.
    void KeepCoversInFront();
    // ======== end of Background and pictures out ========

    // ======== Pages and temporary page files ========
    mutable std::recursive_mutex FFileCriticalSection;
    static QString DefaultTempPath();
    QString FTempPath = DefaultTempPath();
    std::vector<std::unique_ptr<TPageInfo>> FPageList;
    QString FPageFilename;
    // Names the page files and deletes them when the canvas goes; made on first use.
    std::shared_ptr<class TKAVRIPageFolder> FPageFolder;
    // The preview of a page shown from outside the list.
    gfx::Bitmap FLoosePreview;
    TKAVRIPageFolder& PageFolder();
    bool AddPage(bool AAfterCurrent);
    TKAVRI2DLayer* RebuildLayer(const class TKAVRIFileLayerInfo& ARecord);
    QStringList PageFiles() const;
    // ======== end of Pages and temporary page files ========

    TKAVRI2DBlind* FBlind = nullptr;
    TKAVRI2DSpotLight* FSpotLight = nullptr;
};
