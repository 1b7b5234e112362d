// The canvas's layer list, layer factories, selection frames, zoom, clearing, undo and redo.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "platform/gfx/ImageCodec.h"

#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

// ---- the list ----

int32_t TKAVRI2DDrawCanvas::AppendLayer(TKAVRI2DLayer* ALayer)
{
    std::lock_guard lock(FLayerCriticalSection);
    FLayers.push_back(ALayer);
    // The returned index is what callers store in TagIndex, which InsertLayer later uses to put
    // the layer back.
    return int32_t(FLayers.size()) - 1;
}

void TKAVRI2DDrawCanvas::InsertLayer(TKAVRI2DLayer* ALayer)
{
    std::lock_guard lock(FLayerCriticalSection);
    // A layer already in the list is not added twice.
    if (std::find(FLayers.begin(), FLayers.end(), ALayer) != FLayers.end())
        return;
    // A negative TagIndex inserts at the front; one past the end is clamped, so TagIndex 5 in a
    // list of 3 appends at position 3.
    const std::size_t at = ALayer->TagIndex >= 0 ? std::size_t(ALayer->TagIndex) : 0;
    FLayers.insert(FLayers.begin() + std::ptrdiff_t(std::min(at, FLayers.size())), ALayer);
}

void TKAVRI2DDrawCanvas::TakeOutLayer(TKAVRI2DLayer* ALayer)
{
    std::lock_guard lock(FLayerCriticalSection);
    // Only removes the pointer from the list; the layer stays alive as a child of the layout,
    // where undo can bring it back and FreeLayers finally deletes it.
    const auto it = std::find(FLayers.begin(), FLayers.end(), ALayer);
    if (it != FLayers.end())
        FLayers.erase(it);
}

std::vector<TKAVRI2DLayer*> TKAVRI2DDrawCanvas::Layers() const
{
    std::lock_guard lock(FLayerCriticalSection);
    // Returns a copy taken under the lock, so callers can iterate it while the list changes.
    return FLayers;
}

std::vector<TKAVRI2DDrawSelection*> TKAVRI2DDrawCanvas::Selections() const
{
    std::lock_guard lock(FSelectionCriticalSection);
    return FSelections;
}

// ---- factories ----

template <class L>
TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddStrokeLayer(L* ALayer, const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    // Shared setup for every stroke layer: parent, drawing data, then original size and reference
    // place read from the layer as those calls leave it, at the present zoom.
    ALayer->setParent(FLayout);
    ALayer->SetDrawInfo(ADrawInfo);
    ALayer->SetDrawEvent(ADrawData);
    ALayer->SetOrgScale(FZoom);
    ALayer->SetOrgWidth(ALayer->width());
    ALayer->SetOrgHeight(ALayer->height());
    ALayer->SetLeft(float(ALayer->position().x()));
    ALayer->SetTOp(float(ALayer->position().y()));
    // Appended before the create command runs, so undoing that command finds the layer in the
    // list.
    ALayer->TagIndex = AppendLayer(ALayer);
    FCmdPattern->Execute(std::make_unique<TKAVRICmdPatternCreate>(ALayer));
    return ALayer;
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddPenLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerPen(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddBrushLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerBrush(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddMarkerLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerMarker(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddLineLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerLine(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddRectangleLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerRectangle(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddFillRectangleLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerFillRectangle(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddEllipseLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData)
{
    return AddStrokeLayer(new TKAVRI2DLayerEllipse(), ADrawInfo, ADrawData);
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::AddVectorLayer(const TDrawInfo& ADrawInfo, const TDrawEventArray& ADrawData,
    const QString& APathData)
{
    auto* L = new TKAVRI2DLayerVector();
    // Path data goes in before the shared setup reads the layer's size.
    L->SetVectorData(APathData);
    return AddStrokeLayer(L, ADrawInfo, ADrawData);
}

TKAVRI2DLayerImage* TKAVRI2DDrawCanvas::NewImageLayer(const gfx::Bitmap& ABitmap, int32_t w, int32_t h)
{
    // Builds an image layer of w by h at the present zoom but neither lists it nor records it;
    // each caller does that.
    auto* L = new TKAVRI2DLayerImage(nullptr, true);
    L->setParent(FLayout);
    L->SetOrgScale(FZoom);
    L->SetOrgWidth(float(w));
    L->SetOrgHeight(float(h));
    L->setSize(float(w), float(h));
    L->SetBitmap(ABitmap);
    return L;
}

TKAVRI2DLayerImage* TKAVRI2DDrawCanvas::Image_LoadFromBitmap(const gfx::Bitmap& ABitmap, int32_t w, int32_t h, bool isSelect)
{
    TKAVRI2DLayerImage* L = NewImageLayer(ABitmap, w, h);
    // Centred on the canvas; a 1000 by 800 canvas with a 500 by 400 picture puts it at 250, 200.
    const float x = width() / 2 - float(w) / 2;
    const float y = height() / 2 - float(h) / 2;
    L->setPosition(x, y);
    // The reference position is where the picture is shown at this zoom. The pan is already in
    // the view; taking it off again would make the picture jump at the next zoom.
    L->SetLeft(x);
    L->SetTOp(y);
    L->TagIndex = AppendLayer(L);
    FCmdPattern->Execute(std::make_unique<TKAVRICmdPatternCreate>(L));
    if (isSelect)
        AddSelection(L, true);
    return L;
}

TKAVRI2DLayerImage* TKAVRI2DDrawCanvas::Image_LoadFromBitmap(const QImage& ABitmap, int32_t w, int32_t h, bool isSelect)
{
    return Image_LoadFromBitmap(gfx::Bitmap(ABitmap), w, h, isSelect);
}

TKAVRI2DLayerImage* TKAVRI2DDrawCanvas::Image_LoadFromBitmap(const QByteArray& AStream)
{
    const QImage image = gfx::readImage(AStream);
    if (image.isNull())
        return nullptr;
    // Any decoded picture gets the fixed 500 by 400 size, whatever its own size; an undecodable
    // stream gives null.
    return Image_LoadFromBitmap(gfx::Bitmap(image), 500, 400, false);
}

void TKAVRI2DDrawCanvas::Image_LoadFromFile(const QString& AFilename)
{
    if (!QFileInfo(AFilename).isFile())
        return;
    gfx::Bitmap B;
    // A file that cannot be loaded is silently ignored.
    if (B.loadFromFile(AFilename))
        Image_LoadFromBitmap(B, 500, 400, false);
}

TKAVRI2DLayerImage* TKAVRI2DDrawCanvas::Image_LoadFromBGBitmap(const gfx::Bitmap& ABitmap, float x, float y, int32_t w, int32_t h)
{
    TKAVRI2DLayerImage* L = NewImageLayer(ABitmap, w, h);
    L->setPosition(x, y);
    // As for any picture: the reference is where it is shown, so the zoom keeps it in place.
    L->SetLeft(x);
    L->SetTOp(y);
    // Listed with tag -1 and no create command, so no undo step can remove it.
    L->setTag(-1);
    L->TagIndex = AppendLayer(L);
    return L;
}

// ---- selections ----

TKAVRI2DDrawSelection* TKAVRI2DDrawCanvas::NewSelection(TKAVRI2DLayer* ALayer)
{
    // Callers must hold the selection lock, since the new frame is pushed straight onto
    // FSelections.
    auto* F = new TKAVRI2DDrawSelection(FLayout);
    F->Callback_Moving_Down = [this](TKAVRI2DDrawSelection* s, float x, float y) { SelectionMovingDown(s, x, y); };
    F->Callback_Resizing_Down = [this](TKAVRI2DDrawSelection* s, float x, float y) { SelectionResizingDown(s, x, y); };
    F->Callback_Rotate_Down = [this](TKAVRI2DDrawSelection* s, float x, float y) { SelectionRotateDown(s, x, y); };
    // Only presses record commands, one per gesture; moves and releases go to the empty handler.
    const auto ignore = [this](TKAVRI2DDrawSelection* s, float x, float y) { SelectionIgnore(s, x, y); };
    F->Callback_Moving_Move = ignore;
    F->Callback_Moving_UP = ignore;
    F->Callback_Resizing_Move = ignore;
    F->Callback_Resizing_UP = ignore;
    F->Callback_Rotate_Move = ignore;
    F->Callback_Rotate_Up = ignore;
    F->Callback_Delete = [this](TKAVRI2DDrawSelection* s) { SelectionDelete(s); };
    F->SetLayer(ALayer);
    FSelections.push_back(F);
    return F;
}

void TKAVRI2DDrawCanvas::SelectInRect(const TvgRect& ARect)
{
    // Runs before the locks are taken here, since it takes the selection lock itself.
    ClearSelections();
    std::lock_guard layers(FLayerCriticalSection);
    std::lock_guard lock(FSelectionCriticalSection);
    for (TKAVRI2DLayer* L : FLayers)
        if (L->IntersectRect(ARect))
            NewSelection(L);
}

void TKAVRI2DDrawCanvas::AddSelection(TKAVRI2DLayer* ALayer, bool AClear)
{
    if (AClear)
        ClearSelections();
    // With AClear set, a null layer still clears the existing selections.
    if (!ALayer)
        return;
    std::lock_guard lock(FSelectionCriticalSection);
    NewSelection(ALayer);
}

void TKAVRI2DDrawCanvas::ClearSelections()
{
    std::lock_guard lock(FSelectionCriticalSection);
    std::vector<TKAVRI2DDrawSelection*> frames;
    // The list is empty before any frame is deleted, so nothing sees a half-deleted list.
    frames.swap(FSelections);
    for (TKAVRI2DDrawSelection* F : frames)
        delete F; // gives its layer back to the layout
}

void TKAVRI2DDrawCanvas::RemoveSelection(TKAVRI2DDrawSelection* ASelection)
{
    std::lock_guard lock(FSelectionCriticalSection);
    const auto it = std::find(FSelections.begin(), FSelections.end(), ASelection);
    // A frame that is not in the list is left alone.
    if (it == FSelections.end())
        return;
    FSelections.erase(it);
    delete ASelection;
}

void TKAVRI2DDrawCanvas::SelectionMovingDown(TKAVRI2DDrawSelection* Sender, float, float)
{
    // Each command is recorded when the handle is pressed, before the layer has changed.
    if (Sender && Sender->Layer())
        FCmdPattern->Execute(std::make_unique<TKAVRICmdPatternMove>(Sender->Layer()));
}

void TKAVRI2DDrawCanvas::SelectionResizingDown(TKAVRI2DDrawSelection* Sender, float, float)
{
    if (Sender && Sender->Layer())
        FCmdPattern->Execute(std::make_unique<TKAVRICmdPatternSize>(Sender->Layer()));
}

void TKAVRI2DDrawCanvas::SelectionRotateDown(TKAVRI2DDrawSelection* Sender, float, float)
{
    if (Sender && Sender->Layer())
        FCmdPattern->Execute(std::make_unique<TKAVRICmdPatternRotate>(Sender->Layer()));
}

void TKAVRI2DDrawCanvas::SelectionIgnore(TKAVRI2DDrawSelection*, float, float) {}

void TKAVRI2DDrawCanvas::SelectionDelete(TKAVRI2DDrawSelection* Sender)
{
    // The layer is read before the frame is detached from it.
    TKAVRI2DLayer* L = Sender ? Sender->Layer() : nullptr;
    {
        std::lock_guard lock(FSelectionCriticalSection);
        const auto it = std::find(FSelections.begin(), FSelections.end(), Sender);
        // A frame no longer listed returns without touching its layer.
        if (it == FSelections.end())
            return;
        FSelections.erase(it);
    }
    // The frame's own close button is still running this: the frame gives its layer back and
    // goes once the click is over.
    Sender->SetLayer(nullptr);
    Sender->setVisible(false);
    // The weak pointer means the deferred delete does nothing if the frame is gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [frame = ui::Weak<TKAVRI2DDrawSelection>(Sender)] {
        delete frame.get();
    });
    if (!L)
        return;
    // The delete command runs before the layer leaves the list; the layer itself stays alive for
    // undo.
    FCmdPattern->Execute(std::make_unique<TKAVRICmdPatternDelete>(L));
    TakeOutLayer(L);
}

// ---- zoom ----

void TKAVRI2DDrawCanvas::SetZoom(float Value)
{
    // Frames are cleared even when the zoom does not change.
    ClearSelections();
    // Whole thousandths: steps of a tenth added and taken away again land on the very value they
    // started from, so every layer comes back to exactly where it was.
    float z = std::isfinite(Value) ? float(std::round(double(Value) * 1000.0) / 1000.0) : FZoom;
    z = std::clamp(z, MinZoom, MaxZoom);
    if (z == FZoom)
        return;
    FZoom = z;
    // An exception stops the placing part way, leaving the layers placed so far at the new zoom.
    try {
        PlaceBaseImage();
        for (TKAVRI2DLayer* L : FLayers)
            ZoomLayer(L);
    } catch (...) {
    }
}

void TKAVRI2DDrawCanvas::PlaceBaseImage()
{
    const float W = width(), H = height();
    // Scales about the canvas centre: with W 1000, zoom 2 and FLeft 10 the picture starts at x 20
    // - 500 = -480 and is 2000 wide.
    FBaseImage->setBounds(FZoom * FLeft + (W - W * FZoom) / 2, FZoom * FTop + (H - H * FZoom) / 2, FZoom * W, FZoom * H);
}

void TKAVRI2DDrawCanvas::ZoomLayer(TKAVRI2DLayer* ALayer)
{
    if (!ALayer)
        return;
    // The layer is placed from its stored reference, never from its current bounds, so repeated
    // zooms do not drift.
    const TLayerPlacement p = ZoomPlacement(ALayer->Reference(), FZoom, width(), height());
    ALayer->setBounds(p.X, p.Y, p.Width, p.Height);
}

// ---- the rest ----

void TKAVRI2DDrawCanvas::SetLayersVisible(bool AVisible)
{
    std::lock_guard lock(FLayerCriticalSection);
    for (TKAVRI2DLayer* L : FLayers)
        L->setVisible(AVisible);
}

void TKAVRI2DDrawCanvas::Clear()
{
    // Strokes still queued belong to the board being cleared: none may come back after it.
    for (const auto& t : FDrawThread) {
        // Queued strokes are flushed and drawing is stopped before the layers go.
        t->Flush();
        t->SetIsDraw(false);
    }
    for (auto& c : FCmdEraser)
        c.reset();
    // Frames go before the layers they hold, and the command history after them, since it points
    // at those layers.
    ClearSelections();
    ClearThreads();
    FreeLayers();
    FCmdPattern->Clear();
    if (!FBaseImage->bitmap().isEmpty())
        FBaseImage->bitmap().canvas().clear(0);
    FLeft = 0;
    FTop = 0;
    // Pan and zoom are reset without placing the background again.
    FZoom = 1.0f;
}

void TKAVRI2DDrawCanvas::FreeLayers()
{
    std::lock_guard lock(FLayerCriticalSection);
    std::vector<TKAVRI2DLayer*> layers;
    layers.swap(FLayers);
    for (TKAVRI2DLayer* L : layers) {
        try {
            FreeLayer(L);
        } catch (...) {
        }
    }
    // Layers out of the list but alive: hidden by a delete or an undone create.
    std::vector<ui::Object*> rest;
    // Collected first, so the layout's children are not deleted while they are being walked.
    for (ui::Object* o : FLayout->children())
        if (dynamic_cast<TKAVRI2DLayer*>(o))
            rest.push_back(o);
    for (ui::Object* o : rest)
        delete o;
}

void TKAVRI2DDrawCanvas::Undo()
{
    ClearSelections();
    std::lock_guard lock(FLayerCriticalSection);
    // With nothing to undo, only the selections are cleared.
    if (FCmdPattern->UndoCount() == 0)
        return;
    const TcmdResult R = FCmdPattern->Undo();
    if (!R.CmdLayer)
        return;
    // Undoing a create takes the layer out of the list; undoing a delete puts it back at its
    // TagIndex and places it at the present zoom.
    if (R.cmdType == cptCreate) {
        TakeOutLayer(R.CmdLayer);
    } else if (R.cmdType == cptDelete) {
        InsertLayer(R.CmdLayer);
        ZoomLayer(R.CmdLayer);
    } else {
        PlaceRestored(R);
    }
}

void TKAVRI2DDrawCanvas::Redo()
{
    ClearSelections();
    std::lock_guard lock(FLayerCriticalSection);
    if (FCmdPattern->RedoCount() == 0)
        return;
    const TcmdResult R = FCmdPattern->Redo();
    if (!R.CmdLayer)
        return;
    // Redo mirrors undo: a create comes back into the list, a delete leaves it.
    if (R.cmdType == cptCreate) {
        InsertLayer(R.CmdLayer);
        ZoomLayer(R.CmdLayer);
    } else if (R.cmdType == cptDelete) {
        TakeOutLayer(R.CmdLayer);
    } else {
        PlaceRestored(R);
    }
}

void TKAVRI2DDrawCanvas::PlaceRestored(const TcmdResult& R)
{
    // A move or size brought back restores the reference geometry; placing the layer from it
    // puts it exactly where that geometry says at the present zoom and pan, even when the zoom
    // changed since the step was recorded.
    if ((R.cmdType == cptMove || R.cmdType == cptSize) && std::find(FLayers.begin(), FLayers.end(), R.CmdLayer) != FLayers.end())
        ZoomLayer(R.CmdLayer);
}

TvgSize TKAVRI2DDrawCanvas::CanvasSize() const
{
    std::lock_guard lock(FLayerCriticalSection);
    // Starts from the canvas at 0, 0, so the result is never smaller than the canvas.
    float l = 0, t = 0, r = width(), b = height();
    if (FLayers.empty())
        return {r, b};
    for (const TKAVRI2DLayer* L : FLayers) {
        const TvgRect box = L->SceneBox();
        // Edges are rounded: an 800 by 600 canvas with one box from -20.4 to 900.6 gives a width
        // of 901 - (-20) = 921.
        l = std::min(l, std::round(box.Left));
        t = std::min(t, std::round(box.Top));
        r = std::max(r, std::round(box.Right));
        b = std::max(b, std::round(box.Bottom));
    }
    return {r - l, b - t};
}

// The view is the pan offset with the canvas size; the zoom does not enter it.
TvgRect TKAVRI2DDrawCanvas::CanvasView() const { return {FLeft, FTop, FLeft + width(), FTop + height()}; }
