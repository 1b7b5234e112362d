/*
 * Builds the undo commands and the manager that stacks them. A move, size or rotate command
 * records the layer's present state when it is built, so it has to be built before the change is
 * applied; its Undo and Redo then swap that record with the layer's present state. A create
 * command shows and hides its layer, and a delete command hides it as soon as it is built. The
 * manager keeps an undo list and a redo list under one recursive mutex, and moves each command
 * from one list to the other as it is stepped. Panning shifts the positions recorded in move
 * commands.
 */
#include "draw/u_KAVRI2DDrawCmd.h"

#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"

#include <cmath>

namespace {

// The frame a layer sits in carries what the user sees: its position and angle.
ui::Object* shownFrame(TKAVRI2DLayer* ALayer)
{
    // A layer inside a selection frame reports the frame, because the frame's position and angle
    // are the ones shown to the user.
    if (auto* frame = dynamic_cast<TKAVRI2DDrawSelection*>(ALayer->parent()))
        return frame;
    return ALayer;
}

} // namespace

TKAVRI2DLayerPath* KAVRIStrokeLayer(TKAVRI2DLayer* ALayer)
{
    if (!ALayer)
        return nullptr;
    // Only these layer types are cast to a path layer; every other type gives null, so callers
    // must check the result.
    switch (ALayer->LayerType()) {
    case ltPen:
    case ltBrush:
    case ltMarker:
    case ltLine:
    case ltRectangle:
    case ltEllipse:
        return static_cast<TKAVRI2DLayerPath*>(ALayer);
    default:
        return nullptr;
    }
}

TKAVRICmdPatternClass::TKAVRICmdPatternClass(TKAVRI2DLayer* ALayer)
    : FKAVRILayer(ALayer)
{
}

TKAVRICmdPatternClass::~TKAVRICmdPatternClass() = default;

void TKAVRICmdPatternClass::Panned(QPointF, float) {}

// ---- create ----

TKAVRICmdPatternCreate::TKAVRICmdPatternCreate(TKAVRI2DLayer* ALayer)
    : TKAVRICmdPatternClass(ALayer)
{
    FCmdPatternType = cptCreate;
}

void TKAVRICmdPatternCreate::Clear()
{
    // The layer belongs to its scene parent; taking it out of its parent's hands frees it.
    if (TKAVRI2DLayer* l = Layer())
        std::unique_ptr<TKAVRI2DLayer>(l).reset();
}

TKAVRI2DLayer* TKAVRICmdPatternCreate::Undo()
{
    TKAVRI2DLayer* l = Layer();
    if (l)
        l->setVisible(false);
    return l;
}

TKAVRI2DLayer* TKAVRICmdPatternCreate::Redo()
{
    TKAVRI2DLayer* l = Layer();
    if (l)
        l->setVisible(true);
    return l;
}

// ---- move ----

TKAVRICmdPatternMove::TKAVRICmdPatternMove(TKAVRI2DLayer* ALayer)
    : TKAVRICmdPatternClass(ALayer)
{
    FCmdPatternType = cptMove;
    if (ALayer) {
        // Where the layer itself stands: a frame holds it inset by the margin and gives it back
        // there, so the frame's own corner would put it back off by the margin.
        FPosition = ALayer->position();
        // These are the layer's own reference edges; when it sits in a frame they are overwritten
        // just below.
        FLeft = ALayer->Left();
        FTop = ALayer->TOp();
        // A frame keeps the reference edges live while it moves; the layer's own are brought up
        // to date only when it is given back.
        if (auto* frame = dynamic_cast<TKAVRI2DDrawSelection*>(ALayer->parent())) {
            // For example, with a margin of 10, a frame at (100, 50) records (110, 60).
            FPosition = frame->position() + QPointF(SelectionMargin, SelectionMargin);
            FLeft = frame->Left() + SelectionMargin;
            FTop = frame->Top() + SelectionMargin;
        }
    }
}

TKAVRI2DLayer* TKAVRICmdPatternMove::exchange()
{
    TKAVRI2DLayer* l = Layer();
    if (!l)
        return nullptr;
    // The record is copied out first, because the fields are about to be overwritten with the
    // layer's present values.
    const QPointF p = FPosition;
    const float left = FLeft, top = FTop;
    FPosition = l->position();
    FLeft = l->Left();
    FTop = l->TOp();
    l->setPosition(p);
    l->SetLeft(left);
    l->SetTOp(top);
    return l;
}

void TKAVRICmdPatternMove::Panned(QPointF ADelta, float AZoom)
{
    TKAVRI2DLayer* l = Layer();
    if (!l)
        return;
    // The same step as the pan gives the layer's own reference edges.
    const float s = l->OrgScale() != 0.0f ? AZoom / l->OrgScale() : 1.0f;
    FPosition += ADelta;
    FLeft += float(ADelta.x()) / s;
    FTop += float(ADelta.y()) / s;
}

// ---- size ----

TKAVRICmdPatternSize::TKAVRICmdPatternSize(TKAVRI2DLayer* ALayer)
    : TKAVRICmdPatternClass(ALayer)
{
    FCmdPatternType = cptSize;
    if (ALayer) {
        FOrgWidth = ALayer->OrgWidth();
        FOrgHeight = ALayer->OrgHeight();
    }
}

TKAVRI2DLayer* TKAVRICmdPatternSize::exchange()
{
    TKAVRI2DLayer* l = Layer();
    if (!l)
        return nullptr;
    const float ow = FOrgWidth, oh = FOrgHeight;
    // The original size is swapped, then the shown size is scaled by the same ratio. For example,
    // with 100 recorded, 200 present and a width of 400, the width becomes 100 × 400 / 200 = 200.
    const float cw = l->OrgWidth(), ch = l->OrgHeight();
    FOrgWidth = cw;
    FOrgHeight = ch;
    l->SetOrgWidth(ow);
    l->SetOrgHeight(oh);
    // A side without a reference keeps its present size rather than dividing by zero.
    const float w = (cw != 0.0f && std::isfinite(ow / cw)) ? ow * l->width() / cw : l->width();
    const float h = (ch != 0.0f && std::isfinite(oh / ch)) ? oh * l->height() / ch : l->height();
    l->setSize(w, h);
    return l;
}

// ---- rotate ----

TKAVRICmdPatternRotate::TKAVRICmdPatternRotate(TKAVRI2DLayer* ALayer)
    : TKAVRICmdPatternClass(ALayer)
{
    FCmdPatternType = cptRotate;
    if (ALayer)
        FRotate = shownFrame(ALayer)->rotateAngle();
}

TKAVRI2DLayer* TKAVRICmdPatternRotate::exchange()
{
    TKAVRI2DLayer* l = Layer();
    if (!l)
        return nullptr;
    const float kept = FRotate;
    FRotate = l->rotateAngle();
    l->setRotateAngle(kept);
    return l;
}

// ---- delete ----

TKAVRICmdPatternDelete::TKAVRICmdPatternDelete(TKAVRI2DLayer* ALayer)
    : TKAVRICmdPatternClass(ALayer)
{
    FCmdPatternType = cptDelete;
    if (ALayer)
        ALayer->setVisible(false);
}

TKAVRI2DLayer* TKAVRICmdPatternDelete::Undo()
{
    TKAVRI2DLayer* l = Layer();
    if (l)
        l->setVisible(true);
    return l;
}

TKAVRI2DLayer* TKAVRICmdPatternDelete::Redo()
{
    TKAVRI2DLayer* l = Layer();
    if (l)
        l->setVisible(false);
    return l;
}

// ---- eraser ----

TKAVRICmdPatternEraser::TKAVRICmdPatternEraser()
    : TKAVRICmdPatternClass(nullptr)
{
    FCmdPatternType = cptEraser;
}

void TKAVRICmdPatternEraser::Add(TKAVRI2DLayer* ALayer)
{
    if (!ALayer)
        return;
    // A layer already in the list is ignored, so the points recorded before the stroke first
    // touched it are the ones kept.
    for (const TKAVRICmdLayerEraserInfo& e : EraserInfo)
        if (e.iLayer.get() == ALayer)
            return;
    TKAVRICmdLayerEraserInfo entry;
    entry.iLayer = ALayer;
    if (TKAVRI2DLayerPath* path = KAVRIStrokeLayer(ALayer))
        entry.iDrawEvent = path->DrawEvent();
    EraserInfo.push_back(std::move(entry));
}

TKAVRI2DLayer* TKAVRICmdPatternEraser::exchange()
{
    for (TKAVRICmdLayerEraserInfo& e : EraserInfo) {
        TKAVRI2DLayerPath* path = KAVRIStrokeLayer(e.iLayer.get());
        // A layer freed since, or whose points no longer match the record, is left alone.
        if (!path || path->DrawEvent().size() != e.iDrawEvent.size())
            continue;
        TDrawEventArray present = path->DrawEvent();
        path->ReplaceDrawEvent(e.iDrawEvent);
        e.iDrawEvent = std::move(present);
    }
    // Several layers can change at once, so no single layer is returned.
    return nullptr;
}

// ---- manager ----

TKAVRICmdMananger::TKAVRICmdMananger() = default;

TKAVRICmdMananger::~TKAVRICmdMananger() { Clear(); }

void TKAVRICmdMananger::Execute(std::unique_ptr<TKAVRICmdPatternClass> Value)
{
    // A null command is ignored, and the redo list is left as it was.
    if (!Value)
        return;
    std::lock_guard lock(FCriticalSection);
    FCmdRedoList.clear();
    // When 10 steps are already held, the oldest is erased from the front before the new one is
    // appended, so the count stays at MaxUndo.
    while (FCmdUndoList.size() >= MaxUndo)
        FCmdUndoList.erase(FCmdUndoList.begin());
    FCmdUndoList.push_back(std::move(Value));
}

TcmdResult TKAVRICmdMananger::Undo() { return step(FCmdUndoList, FCmdRedoList, true); }

TcmdResult TKAVRICmdMananger::Redo() { return step(FCmdRedoList, FCmdUndoList, false); }

TcmdResult TKAVRICmdMananger::step(TCmdList& AFrom, TCmdList& ATo, bool AUndo)
{
    std::lock_guard lock(FCriticalSection);
    TcmdResult result;
    // With nothing to step, the result is a null layer and cptNone.
    if (AFrom.empty())
        return result;
    std::unique_ptr<TKAVRICmdPatternClass> cmd = std::move(AFrom.back());
    AFrom.pop_back();
    // The command runs before it moves to the other list, so a later call in the opposite
    // direction exchanges the state back.
    result.CmdLayer = AUndo ? cmd->Undo() : cmd->Redo();
    result.cmdType = cmd->CmdPatternType();
    ATo.push_back(std::move(cmd));
    return result;
}

void TKAVRICmdMananger::Clear()
{
    std::lock_guard lock(FCriticalSection);
    FCmdUndoList.clear();
    FCmdRedoList.clear();
}

void TKAVRICmdMananger::Panned(QPointF ADelta, float AZoom)
{
    std::lock_guard lock(FCriticalSection);
    for (const auto& c : FCmdUndoList)
        c->Panned(ADelta, AZoom);
    for (const auto& c : FCmdRedoList)
        c->Panned(ADelta, AZoom);
}

TKAVRICmdPatternClass* TKAVRICmdMananger::GetLast() const
{
    std::lock_guard lock(FCriticalSection);
    // The pointer stays owned by the list; it is valid only until the next Execute, Undo or Clear.
    return FCmdUndoList.empty() ? nullptr : FCmdUndoList.back().get();
}

int32_t TKAVRICmdMananger::UndoCount() const
{
    std::lock_guard lock(FCriticalSection);
    return int32_t(FCmdUndoList.size());
}

int32_t TKAVRICmdMananger::RedoCount() const
{
    std::lock_guard lock(FCriticalSection);
    return int32_t(FCmdRedoList.size());
}
