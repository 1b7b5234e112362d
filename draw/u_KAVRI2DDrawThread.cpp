#include "draw/u_KAVRI2DDrawThread.h"

#include "platform/core/Message.h"
#include "platform/core/TickCount.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t WM_DRAWEVENT = core::WM_USER + 10;

bool isRubberBand(TDrawTool t) { return t == dtSelect || t == dtEraserRect || t == dtCut || t == dtArea; }

bool isShape(TDrawTool t)
{
    return t == dtLine || t == dtRectangle || t == dtFillRectangle || t == dtEllipse || t == dtFillEllipse || t == dtVector;
}

void grow(TvgRect& r, TvgPoint p)
{
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
}

} // namespace

TDrawEventClass::TDrawEventClass(TInputEvent AInputEvent, const TDrawEvent& ADrawEvent)
    : InputEvent(AInputEvent)
    , DrawEvent(ADrawEvent)
{
    DrawEvent.Time = core::GetTickCount();
    DrawEvent.Pass = false;
}

TKAVRI2DDrawThread::TKAVRI2DDrawThread()
    : FWindow(std::make_unique<core::MessageWindow>([this](const core::Message& m) {
        if (m.Msg == WM_DRAWEVENT)
            ProcessDrawEvent();
    }))
{
    // The settings a fresh preview starts with: solid outline and fill, round ends.
    FSettings.StrokeStyle = vgBrushSolid;
    FSettings.FillStyle = vgBrushSolid;
    FSettings.StrokeThickness = 1.0f;
}

TKAVRI2DDrawThread::~TKAVRI2DDrawThread()
{
    {
        std::lock_guard lock(FFlagSection);
        FTerminated = true;
    }
    FWake.notify_all();
    if (FWorker.joinable())
        FWorker.join();
    // Messages still posted die with the window; none reaches a thread that is gone.
    FWindow.reset();
}

void TKAVRI2DDrawThread::Start()
{
    if (!FWorker.joinable())
        FWorker = std::thread([this] { Execute(); });
}

void TKAVRI2DDrawThread::SetDrawEvent(std::unique_ptr<TDrawEventClass> AObject)
{
    if (!AObject)
        return;
    {
        std::lock_guard lock(FFlagSection);
        FDataQueue.push_back(std::move(AObject));
    }
    FWake.notify_all();
}

int32_t TKAVRI2DDrawThread::Pending() const
{
    std::lock_guard lock(FFlagSection);
    return int32_t(FDataQueue.size());
}

bool TKAVRI2DDrawThread::IsDraw() const
{
    std::lock_guard lock(FFlagSection);
    return FisDraw;
}

void TKAVRI2DDrawThread::SetIsDraw(bool AValue)
{
    std::lock_guard lock(FFlagSection);
    FisDraw = AValue;
}

void TKAVRI2DDrawThread::Execute()
{
    // Waiting on the condition costs an idle worker nothing; one event is handed over at a time
    // and the next only once the GUI thread has taken it.
    std::unique_lock lock(FFlagSection);
    for (;;) {
        FWake.wait(lock, [this] { return FTerminated || (!FInFlight && !FDataQueue.empty()); });
        if (FTerminated)
            return;
        FInFlight = true;
        FWindow->post(WM_DRAWEVENT);
    }
}

void TKAVRI2DDrawThread::ProcessDrawEvent()
{
    std::unique_ptr<TDrawEventClass> ev;
    {
        std::lock_guard lock(FFlagSection);
        FInFlight = false;
        if (!FDataQueue.empty()) {
            ev = std::move(FDataQueue.front());
            FDataQueue.pop_front();
        }
    }
    FWake.notify_all();
    if (!ev)
        return;
    // A failure in one event is the canvas's to report; the next event is handled all the same.
    try {
        switch (ev->InputEvent) {
        case ieDown:
            DrawDown(ev->DrawEvent);
            break;
        case ieMove:
            DrawMove(ev->DrawEvent);
            break;
        case ieUp:
            DrawUp(ev->DrawEvent);
            break;
        }
    } catch (...) {
    }
}

void TKAVRI2DDrawThread::applyAttributes()
{
    TDrawInfo& s = FSettings;
    const auto outline = [&](bool thickness) {
        s.StrokeColor = DrawColor;
        s.StrokeStyle = DrawStyle;
        if (thickness)
            s.StrokeThickness = DrawThickness;
        s.StrokeDash = DrawDashStyle;
        s.StrokeCap = vgCapRound;
        s.StrokeJoin = vgJoinRound;
    };
    switch (DrawTool) {
    case dtPen:
    case dtBrush:
        outline(false);
        s.FillColor = DrawColor;
        s.FillStyle = vgBrushSolid;
        break;
    case dtMarker:
        outline(false);
        s.StrokeStyle = vgBrushNone;
        s.StrokeThickness = 0.0f;
        s.FillColor = DrawColor;
        s.FillStyle = vgBrushSolid;
        break;
    case dtPatternPen:
        outline(true);
        s.StrokeStyle = vgBrushBitmap;
        break;
    case dtPatternMarker:
        outline(false);
        s.FillColor = DrawColor;
        s.FillStyle = vgBrushBitmap;
        break;
    case dtLine:
    case dtRectangle:
    case dtEllipse:
    case dtVector:
        outline(true);
        s.FillStyle = vgBrushNone;
        break;
    case dtFillRectangle:
    case dtFillEllipse:
        outline(true);
        s.FillColor = DrawColor;
        s.FillStyle = vgBrushSolid;
        break;
    default:
        break;
    }
}

void TKAVRI2DDrawThread::DrawDown(const TDrawEvent& AEvent)
{
    FLastPoint = AEvent.Position;
    FLastPressure = AEvent.Pressure;
    FTagPoint = AEvent.Position;
    FDrawdata = {AEvent};
    FDrawRect = {AEvent.Position.X, AEvent.Position.Y, AEvent.Position.X, AEvent.Position.Y};
    applyAttributes();
}

void TKAVRI2DDrawThread::DrawMove(const TDrawEvent& AEvent)
{
    const TvgPoint p = AEvent.Position;
    if (p.X == FLastPoint.X && p.Y == FLastPoint.Y)
        return;
    grow(FDrawRect, p);
    if (DrawTool == dtEraser) {
        if (Callback_Eraser)
            Callback_Eraser(this, FLastPoint, p, 30.0f); // always 30 wide, whatever the thickness
    } else if (isShape(DrawTool)) {
        FTagPoint = p;
        applyAttributes();
    }
    if (isShape(DrawTool) || isRubberBand(DrawTool))
        return; // their stroke is the press and the release point
    FLastPoint = p;
    FDrawdata.push_back(AEvent);
}

void TKAVRI2DDrawThread::DrawUp(const TDrawEvent& AEvent)
{
    const TvgPoint p = AEvent.Position;
    if (isRubberBand(DrawTool)) {
        // The corners as they come: the canvas orders them.
        if (Callback_OnSelected)
            Callback_OnSelected(this, TvgRect {FLastPoint.X, FLastPoint.Y, p.X, p.Y});
        return;
    }
    if (DrawTool == dtEraser)
        return;
    FDrawdata.push_back(AEvent);
    TDrawInfo info = FSettings;
    info.DrawTool = DrawTool;
    info.StrokeThickness = DrawThickness;
    grow(FDrawRect, p);
    FDrawRect.Left -= DrawThickness;
    FDrawRect.Top -= DrawThickness;
    FDrawRect.Right += DrawThickness;
    FDrawRect.Bottom += DrawThickness;
    if (Callback_AddLayer)
        Callback_AddLayer(this, info, FDrawdata, FDrawRect);
}
