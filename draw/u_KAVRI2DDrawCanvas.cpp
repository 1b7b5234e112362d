/*
 * The board's canvas builds its children back to front, starts ThreadCount draw threads and routes
 * their reports back into itself. Mouse input is pen 0. PenDown, PenMove and PenUp queue events on
 * the thread bound to each pen, except panning and hand erasing, which act at once. The threads
 * hand finished strokes, rubber bands and eraser segments back through ThreadAddLayer,
 * ThreadSelected and ThreadEraser. Eraser strokes open and close one undo command per thread. A
 * tool change first finishes every stroke in progress with its old tool, and layer removal runs
 * under FLayerCriticalSection.
 */
#include "draw/u_KAVRI2DDrawCanvas.h"

#include "draw/u_KAVRI2DDrawBlind.h"
#include "draw/u_KAVRI2DDrawClass.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawLayer_Board.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "draw/u_KAVRI2DDrawSpotLight.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include "platform/core/Guard.h"
#include "platform/gfx/ColorText.h"
#include "platform/ui/Brush.h"
#include "platform/ui/PaintRestoresPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Parses a colour text and falls back to opaque white when the text holds no colour.
QColor colorOf(const QString& AText)
{
    return QColor::fromRgba(gfx::colorFromText(AText).value_or(0xFFFFFFFF));
}

// Puts the corners in order whichever way the band was dragged: from (100, 80) to (40, 20) gives
// {40, 20, 100, 80}.
TvgRect ordered(const TvgRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

} // namespace

TKAVRI2DDrawCanvas::TKAVRI2DDrawCanvas(ui::Object* AParent, int32_t w, int32_t h)
    : ui::Layout(AParent)
{
    setPosition(0, 0);
    setSize(float(w), float(h));
    setHitTest(true);
    setAutoCapture(true); // moves keep coming while a button is held
    OnMouseDown = [this](ui::Object* s, ui::MouseButton b, ui::ShiftState sh, float x, float y) {
        core::guarded([&] { CanvasMouseDown(s, b, sh, x, y); });
    };
    OnMouseMove = [this](ui::Object* s, ui::ShiftState sh, float x, float y) {
        core::guarded([&] { CanvasMouseMove(s, sh, x, y); });
    };
    OnMouseUp = [this](ui::Object* s, ui::MouseButton b, ui::ShiftState sh, float x, float y) {
        core::guarded([&] { CanvasMouseUp(s, b, sh, x, y); });
    };
    setClipChildren(true);
    // The canvas paints nothing of its own; its children do.
    ui::setPaintRestoresPainter(*this, true);

    FMessageBox = new TKAVRI2DMsg(this);
    FMessageBox->setSize(300, 50);
    FMessageBox->SetText(QString());
    FMessageBox->setAlign(ui::Align::Center);
    FMessageBox->setVisible(false);

    FLayout = new TKAVRI2DLayerBoard(this);
    FLayout->setHitTest(false); // presses on the board reach the canvas; frames take their own
    FLayout->setAlign(ui::Align::Contents);

    FCaptureImage = new ui::Image(this);
    FCaptureImage->setAlign(ui::Align::Contents);
    FCaptureImage->setHitTest(false);
    FCaptureImage->setVisible(false);
    FCaptureImage->setWrapMode(ui::WrapMode::Stretch);
    // Each sendToBack puts its child behind all the others, so the last call ends furthest back:
    // the plate, then the base picture, then the capture picture, then the board.
    FCaptureImage->sendToBack();

    FBaseImage = new ui::Image(this);
    FBaseImage->setHitTest(false);
    FBaseImage->setBounds(0, 0, 0, 0);
    FBaseImage->setDisableInterpolation(true);
    FBaseImage->setWrapMode(ui::WrapMode::Stretch);
    FBaseImage->sendToBack();

    FBaseColor = new ui::Rectangle(this);
    FBaseColor->setHitTest(false);
    // The plate covers the size the canvas had when it was built, filled and outlined in the
    // background colour, "#FFFFFFFF" by default.
    FBaseColor->setBounds(0, 0, width(), height());
    FBaseColor->setFill(ui::Brush::solid(colorOf(FBackgroundColor)));
    FBaseColor->setStroke(ui::Brush::solid(colorOf(FBackgroundColor)));
    FBaseColor->sendToBack();
    // A plain rectangle: its paint gives the painter back as it found it.
    ui::setPaintRestoresPainter(*FBaseColor, true);

    // Each thread's Index is also its slot in FCmdEraser and FPenPos, both sized ThreadCount. Only
    // eraser strokes report down and up here; other tools open no command.
    for (int32_t i = 0; i < ThreadCount; ++i) {
        auto t = std::make_unique<TKAVRI2DDrawThread>(this, w, h);
        t->Callback_AddLayer = [this](TKAVRI2DDrawThread* o, TDrawInfo& info, const TDrawEventArray& data, TvgRect& rect) {
            ThreadAddLayer(o, info, data, rect);
        };
        t->Callback_Eraser = [this](TKAVRI2DDrawThread* o, TvgPoint p1, TvgPoint p2, float width) {
            ThreadEraser(o, p1, p2, width);
        };
        t->Callback_OnSelected = [this](TKAVRI2DDrawThread* o, TvgRect r) { ThreadSelected(o, r); };
        t->Callback_StrokeDown = [this](TKAVRI2DDrawThread* o, TDrawTool tool) {
            if (tool == dtEraser)
                EraserStrokeDown(o);
        };
        t->Callback_StrokeUp = [this](TKAVRI2DDrawThread* o, TDrawTool tool) {
            if (tool == dtEraser)
                EraserStrokeUp(o);
        };
        t->Index = i;
        t->Start();
        FDrawThread.push_back(std::move(t));
    }

    // In front of the layers and the threads' previews: the curtain, then the spotlight.
    FBlind = new TKAVRI2DBlind(this);
    FBlind->setVisible(false);
    // Centres the hidden curtain on the canvas, using the curtain's own size at this point.
    FBlind->setPosition(width() / 2 - FBlind->width() / 2, height() / 2 - FBlind->height() / 2);
    FSpotLight = new TKAVRI2DSpotLight(this);
    FSpotLight->setVisible(false);
    const auto picture = [](const char* AName) {
        gfx::Bitmap B;
        B.loadFromResource(QString::fromLatin1(AName));
        return B;
    };
    FSpotLight->SetOpacityDecBitmap(picture("RES_SPOTLIGHT_ALPHA_DEC"));
    FSpotLight->SetOpacityIncBitmap(picture("RES_SPOTLIGHT_ALPHA_INC"));
    FSpotLight->SetShapeBitmap(picture("RES_SPOTLIGHT_SHAPE"));
    FSpotLight->SetSizeBitmap(picture("RES_SPOTLIGHT_RESIZING"));
    FSpotLight->SetCloseBitmap(picture("RES_SPOTLIGHT_CLOSE"));

    FCmdPattern = std::make_unique<TKAVRICmdMananger>();

    // Runs last because SetDrawTool already uses the capture image, the layers and the threads.
    // The all-pen thickness setter stores 5 unclamped.
    SetDrawTool(dtPen);
    SetDrawThickness(5.0f);
    SetDrawColor(0xFF000000u);
    SetDrawStyle(vgBrushSolid);
    SetDrawDashStyle(vgDashSolid);
    FPageFilename.clear();
}

// Nulling the callbacks before clearing means nothing a thread still reports reaches the canvas.
// Clearing the vector destroys every thread. Failures while freeing the rest are swallowed, so the
// destructor never throws.
TKAVRI2DDrawCanvas::~TKAVRI2DDrawCanvas()
{
    // The workers stop first, so no event reaches a canvas on its way out.
    for (auto& t : FDrawThread) {
        t->Callback_AddLayer = nullptr;
        t->Callback_Eraser = nullptr;
        t->Callback_OnSelected = nullptr;
        t->Callback_StrokeDown = nullptr;
        t->Callback_StrokeUp = nullptr;
    }
    FDrawThread.clear();
    try {
        ClearSelections();
        FreeLayers();
        FCmdPattern->Clear();
        DeletePages();
    } catch (...) {
    }
    for (auto& c : FCmdEraser)
        c.reset();
}

// ---- pens ----

template <class F>
void TKAVRI2DDrawCanvas::ForAllPens(F AAction)
{
    // Reaches every thread, bound to a pen or not, so new pens start with these settings.
    for (const auto& t : FDrawThread)
        AAction(*t);
}

template <class F>
void TKAVRI2DDrawCanvas::ForPen(int32_t ApenID, F AAction)
{
    // Goes through PenThread, so a new pen is bound here. When all threads are taken, the action
    // is skipped.
    if (TKAVRI2DDrawThread* t = PenThread(ApenID))
        AAction(*t);
}

// Finds a thread by pen without binding it. A free thread has PenID -1.
TKAVRI2DDrawThread* TKAVRI2DDrawCanvas::FindPenThread(int32_t ApenID) const
{
    for (const auto& t : FDrawThread)
        if (t->PenID == ApenID)
            return t.get();
    return nullptr;
}

// A known pen keeps its thread; a new pen claims the first free one. With four threads, a fifth
// distinct pen gets null and its input is dropped.
TKAVRI2DDrawThread* TKAVRI2DDrawCanvas::PenThread(int32_t ApenID)
{
    if (TKAVRI2DDrawThread* t = FindPenThread(ApenID))
        return t;
    for (const auto& t : FDrawThread)
        if (t->PenID == -1) {
            t->PenID = ApenID;
            return t.get();
        }
    return nullptr;
}

TKAVRI2DDrawThread* TKAVRI2DDrawCanvas::DrawThread(int32_t AIndex) const
{
    // Out-of-range indexes give null rather than failing.
    if (AIndex < 0 || AIndex >= int32_t(FDrawThread.size()))
        return nullptr;
    return FDrawThread[std::size_t(AIndex)].get();
}

void TKAVRI2DDrawCanvas::FlushThreads()
{
    for (const auto& t : FDrawThread)
        t->Flush();
}

void TKAVRI2DDrawCanvas::ClearThreads()
{
    for (const auto& t : FDrawThread)
        t->Clear();
}

// The first Flush handles the queued events. If the stroke is still held, a release at its last
// point is queued and flushed too, so the stroke ends while the thread still has its old tool.
void TKAVRI2DDrawCanvas::EndStroke(TKAVRI2DDrawThread* AThread)
{
    // What was queued is handled with the tool it was drawn with; a stroke still held down is
    // finished at the last point it reached, so nothing of it is lost or drawn with another tool.
    AThread->Flush();
    if (AThread->IsDraw()) {
        const TvgPoint p = FPenPos[std::size_t(AThread->Index)];
        PenUp(AThread->PenID, 1, p.X, p.Y);
        AThread->Flush();
    }
}

void TKAVRI2DDrawCanvas::SetDrawTool(TDrawTool ADrawTool)
{
    // Strokes are ended before DrawTool changes, because PenUp and the thread read the tool when
    // they take the release.
    for (const auto& t : FDrawThread)
        EndStroke(t.get());
    ClearSelections();
    SetLayersVisible(ADrawTool != dtCut);
    // dtCut hides the layers and shows the frozen capture picture, which CutRect then crops from.
    FCaptureImage->setVisible(ADrawTool == dtCut);
    for (const auto& t : FDrawThread)
        t->DrawTool = ADrawTool;
}

// Only this pen's tool changes: selections, layer visibility and the capture picture stay as they
// are.
void TKAVRI2DDrawCanvas::SetDrawTool(int32_t ApenID, TDrawTool ADrawTool)
{
    if (TKAVRI2DDrawThread* t = PenThread(ApenID)) {
        EndStroke(t);
        t->DrawTool = ADrawTool;
    }
}

// Reports thread 0's tool. Per-pen setters can leave other threads on a different tool.
TDrawTool TKAVRI2DDrawCanvas::GetDrawTool() const { return FDrawThread[0]->DrawTool; }

void TKAVRI2DDrawCanvas::SetDrawColor(uint32_t AColor)
{
    ForAllPens([&](TKAVRI2DDrawThread& t) { t.DrawColor = AColor; });
}

void TKAVRI2DDrawCanvas::SetDrawColor(int32_t ApenID, uint32_t AColor)
{
    ForPen(ApenID, [&](TKAVRI2DDrawThread& t) { t.DrawColor = AColor; });
}

uint32_t TKAVRI2DDrawCanvas::GetDrawColor(int32_t ApenID)
{
    // -1 reads thread 0 without binding. Any other id binds a free thread, and 0 is returned when
    // none is left.
    TKAVRI2DDrawThread* t = ApenID == -1 ? FDrawThread[0].get() : PenThread(ApenID);
    return t ? t->DrawColor : 0;
}

void TKAVRI2DDrawCanvas::SetDrawThickness(float AThickness)
{
    ForAllPens([&](TKAVRI2DDrawThread& t) { t.DrawThickness = AThickness; });
}

void TKAVRI2DDrawCanvas::SetDrawThickness(int32_t ApenID, float AThickness)
{
    if (TKAVRI2DDrawThread* t = PenThread(ApenID))
        t->DrawThickness = std::clamp(AThickness, 1.4f, 50.0f);
}

float TKAVRI2DDrawCanvas::GetDrawThickness(int32_t ApenID)
{
    TKAVRI2DDrawThread* t = ApenID == -1 ? FDrawThread[0].get() : PenThread(ApenID);
    return t ? t->DrawThickness : 0.0f;
}

void TKAVRI2DDrawCanvas::SetDrawStyle(TvgBrushStyle AStyle)
{
    ForAllPens([&](TKAVRI2DDrawThread& t) { t.DrawStyle = AStyle; });
}

void TKAVRI2DDrawCanvas::SetDrawStyle(int32_t ApenID, TvgBrushStyle AStyle)
{
    ForPen(ApenID, [&](TKAVRI2DDrawThread& t) { t.DrawStyle = AStyle; });
}

void TKAVRI2DDrawCanvas::SetDrawDashStyle(TvgStrokeDash ADashStyle)
{
    ForAllPens([&](TKAVRI2DDrawThread& t) { t.DrawDashStyle = ADashStyle; });
}

void TKAVRI2DDrawCanvas::SetDrawDashStyle(int32_t APenID, TvgStrokeDash ADashStyle)
{
    ForPen(APenID, [&](TKAVRI2DDrawThread& t) { t.DrawDashStyle = ADashStyle; });
}

void TKAVRI2DDrawCanvas::SetPathData(const QString& AData)
{
    ForAllPens([&](TKAVRI2DDrawThread& t) { t.DrawPathData = AData; });
}

void TKAVRI2DDrawCanvas::SetPathData(int32_t ApenID, const QString& AData)
{
    ForPen(ApenID, [&](TKAVRI2DDrawThread& t) { t.DrawPathData = AData; });
}

// ---- pointer input ----

void TKAVRI2DDrawCanvas::CanvasMouseDown(ui::Object*, ui::MouseButton Button, ui::ShiftState, float X, float Y)
{
    // Only the left button starts a stroke, as pen 0 with pressure 1.
    if (Button == ui::MouseButton::Left)
        PenDown(0, 1, X, Y);
}

// Mouse moves carry pressure -1 and reach PenMove even with no button held; PenMove ignores them
// then.
void TKAVRI2DDrawCanvas::CanvasMouseMove(ui::Object*, ui::ShiftState, float X, float Y) { PenMove(0, -1, X, Y); }

void TKAVRI2DDrawCanvas::CanvasMouseUp(ui::Object*, ui::MouseButton, ui::ShiftState, float X, float Y)
{
    // Any button ends the stroke. With no stroke in progress, this only clears the drawing flag.
    PenUp(0, 1, X, Y);
}

void TKAVRI2DDrawCanvas::PenDown(int32_t ApenID, int32_t APressure, float X, float Y)
{
    // The press position is stored even for dtMove, so EndStroke can always finish at the last
    // point.
    if (TKAVRI2DDrawThread* t = PenThread(ApenID)) {
        t->SetIsDraw(true);
        FPenPos[std::size_t(t->Index)] = {X, Y};
        if (t->DrawTool == dtMove) {
            // dtMove queues nothing; this point becomes the anchor for the pan deltas.
            FMovePos = {X, Y};
        } else {
            TDrawEvent e;
            e.Position = {X, Y};
            e.Pressure = float(APressure);
            t->SetDrawEvent(std::make_unique<TDrawEventClass>(ieDown, e));
            // The eraser command is opened when the thread takes up this press (EraserStrokeDown).
        }
    }
    // Fires even when no thread could be bound to the pen.
    if (Callback_Down)
        Callback_Down(this);
}

void TKAVRI2DDrawCanvas::PenMove(int32_t ApenID, int32_t APressure, float X, float Y)
{
    // Uses FindPenThread, so a move from a pen that never pressed binds nothing.
    TKAVRI2DDrawThread* t = FindPenThread(ApenID);
    if (!t || !t->IsDraw())
        return;
    FPenPos[std::size_t(t->Index)] = {X, Y};
    switch (t->DrawTool) {
    case dtMove:
        // Pans by the movement since the last point: going from (100, 100) to (130, 90) pans by
        // (30, -10), and the anchor follows.
        Pan(X - FMovePos.X, Y - FMovePos.Y);
        FMovePos = {X, Y};
        if (Callback_Move)
            Callback_Move(this);
        break;
    case dtEraserHand:
        // Hand erasing acts at once on the GUI thread instead of going through the thread's queue.
        EraseAtPoint(X, Y);
        break;
    default: {
        TDrawEvent e;
        e.Position = {X, Y};
        e.Pressure = float(APressure);
        t->SetDrawEvent(std::make_unique<TDrawEventClass>(ieMove, e));
        break;
    }
    }
}

void TKAVRI2DDrawCanvas::Pan(float dx, float dy)
{
    // The pan is kept unzoomed: at zoom 2, dx = 30 adds 15 to FLeft.
    FLeft += dx / FZoom;
    FTop += dy / FZoom;
    const auto panLayer = [&](TKAVRI2DLayer* L, TKAVRI2DDrawSelection* frame) {
        // s is the zoom relative to the layer's own scale. A layer made at scale 1 and viewed at
        // zoom 2 has s = 2, so dx = 30 moves it 30 on screen and 15 in reference units. A scale of
        // 0 counts as s = 1.
        const float s = L->OrgScale() != 0.0f ? FZoom / L->OrgScale() : 1.0f;
        // A selected layer sits still inside its frame: the frame moves, and gives the layer
        // back where the pan put it.
        if (frame) {
            frame->setPosition(frame->position() + QPointF(dx, dy));
            frame->SetLeft(frame->Left() + dx / s);
            frame->SetTop(frame->Top() + dy / s);
        } else {
            L->setPosition(L->position() + QPointF(dx, dy));
        }
        L->SetLeft(L->Left() + dx / s);
        L->SetTOp(L->TOp() + dy / s);
    };
    // Every layer alive, also those out of the list but kept for undo and redo (deleted, or their
    // creation undone), so that they come back where the board has gone meanwhile. Each is a
    // child of the layout or the one layer of a frame there.
    // Thousands of layers lie scattered in memory and a pan touches a few lines of each: those
    // are asked for well ahead of their turn, so that the waits overlap.
    constexpr std::size_t Ahead = 12;
    const std::vector<ui::Object*>& children = FLayout->children();
    std::vector<std::pair<TKAVRI2DLayer*, TKAVRI2DDrawSelection*>> layers;
    layers.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i + Ahead < children.size())
            children[i + Ahead]->prefetch();
        ui::Object* o = children[i];
        if (auto* L = dynamic_cast<TKAVRI2DLayer*>(o))
            layers.emplace_back(L, nullptr);
        else if (auto* frame = dynamic_cast<TKAVRI2DDrawSelection*>(o); frame && frame->Layer())
            layers.emplace_back(frame->Layer(), dynamic_cast<TKAVRI2DDrawSelection*>(frame->Layer()->parent()));
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i + Ahead < layers.size())
            __builtin_prefetch(&layers[i + Ahead].first->Reference());
        panLayer(layers[i].first, layers[i].second);
    }
    // The command manager gets the same delta and zoom.
    FCmdPattern->Panned(QPointF(dx, dy), FZoom);
    // The base picture moves only when it holds a bitmap.
    if (!FBaseImage->bitmap().isEmpty())
        FBaseImage->setPosition(FBaseImage->position() + QPointF(dx, dy));
}

void TKAVRI2DDrawCanvas::PenUp(int32_t ApenID, int32_t APressure, float X, float Y)
{
    TKAVRI2DDrawThread* t = FindPenThread(ApenID);
    if (!t)
        return;
    // A pan queues no release; for other tools the release is queued only if the stroke was
    // started.
    if (t->IsDraw() && t->DrawTool != dtMove) {
        TDrawEvent e;
        e.Position = {X, Y};
        e.Pressure = float(APressure);
        t->SetDrawEvent(std::make_unique<TDrawEventClass>(ieUp, e));
        // The eraser command is closed when the thread takes up this release, after every
        // segment queued before it (EraserStrokeUp).
    }
    t->SetIsDraw(false);
}

// ---- what the threads report ----

void TKAVRI2DDrawCanvas::ThreadAddLayer(TKAVRI2DDrawThread* AObject, TDrawInfo& ADrawInfo,
    const TDrawEventArray& ADrawData, TvgRect&)
{
    // A report with no events adds no layer.
    if (ADrawData.empty())
        return;
    switch (ADrawInfo.DrawTool) {
    case dtPen:
        AddPenLayer(ADrawInfo, ADrawData);
        break;
    case dtBrush:
        AddBrushLayer(ADrawInfo, ADrawData);
        break;
    case dtMarker:
        AddMarkerLayer(ADrawInfo, ADrawData);
        break;
    // Pattern pens, pattern markers and lines all become line layers. Both ellipse tools share one
    // builder.
    case dtPatternPen:
    case dtPatternMarker:
    case dtLine:
        AddLineLayer(ADrawInfo, ADrawData);
        break;
    case dtRectangle:
        AddRectangleLayer(ADrawInfo, ADrawData);
        break;
    case dtFillRectangle:
        AddFillRectangleLayer(ADrawInfo, ADrawData);
        break;
    case dtEllipse:
    case dtFillEllipse:
        AddEllipseLayer(ADrawInfo, ADrawData);
        break;
    case dtVector:
        // Vector layers take the thread's current path data, or an empty one without a thread.
        AddVectorLayer(ADrawInfo, ADrawData, AObject ? AObject->DrawPathData : QString());
        break;
    default:
        break;
    }
}

void TKAVRI2DDrawCanvas::ThreadSelected(TKAVRI2DDrawThread* AObject, TvgRect ARect)
{
    // Ordered first, so the handlers below always get Left <= Right and Top <= Bottom.
    const TvgRect r = ordered(ARect);
    // The tool the rubber band was dragged with, not one chosen since.
    switch (AObject ? AObject->StrokeTool() : dtNone) {
    case dtSelect:
        SelectInRect(r);
        break;
    case dtEraserRect:
        EraseInRect(r);
        break;
    case dtCut:
        CutRect(r);
        break;
    case dtArea:
        if (Callback_Area)
            Callback_Area(r);
        break;
    default:
        break;
    }
}

void TKAVRI2DDrawCanvas::EraserStrokeDown(TKAVRI2DDrawThread* AThread)
{
    // Any command left in this slot is replaced.
    FCmdEraser[std::size_t(AThread->Index)] = std::make_unique<TKAVRICmdPatternEraser>();
}

void TKAVRI2DDrawCanvas::EraserStrokeUp(TKAVRI2DDrawThread* AThread)
{
    // Moving the command out empties the slot. A stroke that touched no layer is dropped instead
    // of reaching the undo list.
    std::unique_ptr<TKAVRICmdPatternEraser> cmd = std::move(FCmdEraser[std::size_t(AThread->Index)]);
    if (cmd && cmd->LayerCount() >= 1)
        FCmdPattern->Execute(std::move(cmd));
}

void TKAVRI2DDrawCanvas::ThreadEraser(TKAVRI2DDrawThread* AObject, TvgPoint p1, TvgPoint p2, float AWidth)
{
    std::lock_guard lock(FLayerCriticalSection);
    // Without an open command for the thread, the segment still erases but is recorded nowhere.
    TKAVRICmdPatternEraser* cmd = AObject ? FCmdEraser[std::size_t(AObject->Index)].get() : nullptr;
    for (TKAVRI2DLayer* L : FLayers) {
        TKAVRI2DLayerPath* path = KAVRIStrokeLayer(L);
        // Only stroke layers the segment actually crosses are touched.
        if (!path || !path->InEraser(p1, p2, AWidth))
            continue;
        if (cmd)
            cmd->Add(path); // before the points change
        path->Eraser(p1, p2, AWidth);
    }
}

template <class Pred>
void TKAVRI2DDrawCanvas::EraseLayersWhere(Pred AErases)
{
    std::lock_guard lock(FLayerCriticalSection);
    try {
        // i advances only when the layer is kept, because erasing shifts the next layer into slot
        // i.
        for (std::size_t i = 0; i < FLayers.size();) {
            TKAVRI2DLayer* L = FLayers[i];
            // Only tag 0 layers can go, so the background picture and any other tagged layer
            // survive. Freed layers get no undo command here.
            if (L->tag() == 0 && AErases(*L)) {
                FLayers.erase(FLayers.begin() + std::ptrdiff_t(i));
                FreeLayer(L);
            } else {
                ++i;
            }
        }
    } catch (...) {
    }
}

void TKAVRI2DDrawCanvas::EraseAtPoint(float X, float Y)
{
    // A zero-size rectangle at the point, so a layer goes only if it covers that exact spot.
    const TvgRect at {X, Y, X, Y};
    EraseLayersWhere([&](TKAVRI2DLayer& L) { return L.IntersectRect(at); });
}

void TKAVRI2DDrawCanvas::EraseInRect(const TvgRect& ARect)
{
    EraseLayersWhere([&](TKAVRI2DLayer& L) { return BoxTouches(L.SceneBox(), ARect); });
}

void TKAVRI2DDrawCanvas::FreeLayer(TKAVRI2DLayer* ALayer)
{
    // A frame still holding the layer would be left pointing at nothing.
    if (auto* frame = dynamic_cast<TKAVRI2DDrawSelection*>(ALayer->parent()))
        RemoveSelection(frame);
    delete ALayer;
}

void TKAVRI2DDrawCanvas::CutRect(const TvgRect& ARect)
{
    // Crops from the frozen capture picture while dtCut shows it, and from a fresh shot of the
    // canvas otherwise.
    const QImage shot = FCaptureImage->visible() ? FCaptureImage->makeScreenshot() : makeScreenshot();
    // Rounded to whole pixels: a 120.4 x 80.6 band gives a 120 x 81 bitmap.
    const int bw = int(std::lround(RectWidth(ARect)));
    const int bh = int(std::lround(RectHeight(ARect)));
    // An empty band returns with nothing changed, leaving the capture picture up.
    if (bw <= 0 || bh <= 0)
        return;
    gfx::Bitmap B(bw, bh);
    B.canvas().drawBitmap(gfx::Bitmap(shot), QRectF(ARect.Left, ARect.Top, RectWidth(ARect), RectHeight(ARect)),
        QRectF(0, 0, bw, bh));
    // The 500 x 400 placement is replaced just below: the layer sits on the band's corner at the
    // crop's size, with the current zoom as its scale and that corner as its reference position.
    TKAVRI2DLayerImage* L = Image_LoadFromBitmap(B, 500, 400, false);
    if (L) {
        L->setPosition(ARect.Left, ARect.Top);
        L->setSize(float(B.width()), float(B.height()));
        L->SetOrgScale(FZoom);
        L->SetOrgWidth(L->width());
        L->SetOrgHeight(L->height());
        L->SetLeft(float(L->position().x()));
        L->SetTOp(float(L->position().y()));
    }
    // Switching to select comes before adding the frame, because SetDrawTool clears every
    // selection. It also brings the layers back and hides the capture picture.
    SetDrawTool(dtSelect);
    if (L)
        AddSelection(L, true);
    FCaptureImage->setBitmap(gfx::Bitmap());
    FCaptureImage->setVisible(false);
}
