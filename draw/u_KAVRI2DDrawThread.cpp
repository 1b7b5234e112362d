#include "draw/u_KAVRI2DDrawThread.h"

#include "draw/u_KAVRI2DDrawLayer_Path.h"
#include "draw/u_KAVRI2DDrawLib.h"

#include "platform/core/Message.h"
#include "platform/core/TickCount.h"
#include "platform/gfx/PathData.h"
#include "platform/ui/PaintRestoresPainter.h"
#include "platform/ui/RepaintCovered.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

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

TvgRect spanned(TvgPoint a, TvgPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

TvgRect grown(TvgRect r, float d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

QRectF toQ(const TvgRect& r) { return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

} // namespace

TKAVRI2DPreviewImage::TKAVRI2DPreviewImage(ui::Object* AParent, int32_t w, int32_t h)
    : ui::Object(AParent)
    , FSize(std::max(w, 0), std::max(h, 0))
{
    setBounds(0, 0, float(w), float(h));
    setHitTest(false);
    // Its paint only copies pixels (and is final).
    ui::setPaintRestoresPainter(*this, true);
}

gfx::Bitmap& TKAVRI2DPreviewImage::Bitmap()
{
    if (FBitmap.isEmpty() && !FSize.isEmpty())
        FBitmap.setSize(FSize.width(), FSize.height());
    return FBitmap;
}

void TKAVRI2DPreviewImage::Invalidate(const TvgRect& ARect)
{
    const QRectF area = toQ(ARect).adjusted(-1, -1, 1, 1);
    FUsed |= area.toAlignedRect();
    // Drawn one to one within the area: its pixels are repainted as they are, at once.
    ui::repaintCoveredPart(*this, area);
}

void TKAVRI2DPreviewImage::paint(QPainter& APainter)
{
    const QImage& picture = FBitmap.image();
    if (picture.isNull())
        return;
    // One to one: only the exposed part that has been drawn on is copied; an idle preview costs
    // nothing.
    QRect part = picture.rect() & FUsed;
    if (APainter.hasClipping())
        part &= APainter.clipBoundingRect().toAlignedRect();
    if (!part.isEmpty())
        APainter.drawImage(part.topLeft(), picture, part);
}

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
    FDrawPattern = std::make_unique<gfx::Bitmap>(1, 1);
    FDrawPattern->canvas().clear(0xFF000000);
}

void TKAVRI2DDrawThread::SetDrawPattern(const gfx::Bitmap* AValue)
{
    if (!AValue) {
        FDrawPattern.reset();
        return;
    }
    if (!FDrawPattern)
        FDrawPattern = std::make_unique<gfx::Bitmap>(1, 1);
    FDrawPattern->assign(*AValue);
}

TKAVRI2DDrawThread::TKAVRI2DDrawThread(ui::Object* Aparent, int32_t w, int32_t h)
    : TKAVRI2DDrawThread()
{
    auto* image = new TKAVRI2DPreviewImage(Aparent, w, h);
    auto* band = new TKAVRISelection(image);
    band->GripSize = -1;
    band->setHitTest(false);
    band->setVisible(false);
    FDrawImage = image;
    FSelection = band;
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
    // The preview belongs to the canvas's scene; the thread takes it with it when it goes first.
    delete FDrawImage.get();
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
    const bool onGui = std::this_thread::get_id() == FOwner;
    bool handOver = false, wake = false;
    {
        std::lock_guard lock(FFlagSection);
        const bool running = !FTerminated && FWorker.joinable();
        // A drag on the GUI thread with nothing before it, waiting or being drawn, is drawn here
        // and now: it is next in order anyway, and reaches the screen a round of the event loop
        // sooner. A press or a release goes through the queue, after whatever its caller does next.
        const bool now = onGui && running && AObject->InputEvent == ieMove && FDataQueue.empty() && !FInFlight && !FDispatching;
        if (!now) {
            FDataQueue.push_back(std::move(AObject));
            // On the GUI thread with nothing in flight, the hand-over is posted here and now: the
            // event reaches the screen without waiting for the worker to be woken. A hand-over in
            // flight takes this event too, so the worker is woken only when none is: each wake is
            // a switch of threads on the cores the GUI thread draws on.
            if (onGui && running && !FInFlight) {
                FInFlight = true;
                handOver = true;
            } else {
                wake = running && !FInFlight;
            }
        }
    }
    if (AObject) {
        const Dispatching busy {this};
        dispatch(*AObject);
    } else if (handOver) {
        FWindow->post(WM_DRAWEVENT);
    } else if (wake) {
        FWake.notify_all();
    }
}

bool TKAVRI2DDrawThread::setDispatching(bool AValue)
{
    std::lock_guard lock(FFlagSection);
    return std::exchange(FDispatching, AValue);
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
        if (FTerminated)
            return;
        if (!FInFlight && !FDataQueue.empty()) {
            FInFlight = true;
            FWindow->post(WM_DRAWEVENT);
        }
        FWake.wait(lock);
        FWorkerWakes.fetch_add(1, std::memory_order_relaxed);
    }
}

void TKAVRI2DDrawThread::ProcessDrawEvent()
{
    // Every event waiting now is drawn in this one pass, in order: events that piled up while a
    // frame painted reach the screen together with the next frame instead of one a frame.
    std::size_t waiting = 0;
    {
        std::lock_guard lock(FFlagSection);
        FInFlight = false;
        waiting = FDataQueue.size();
    }
    const Dispatching busy {this};
    for (; waiting > 0; --waiting) {
        std::unique_ptr<TDrawEventClass> ev;
        {
            std::lock_guard lock(FFlagSection);
            if (FDataQueue.empty())
                break; // a callback flushed the queue itself
            ev = std::move(FDataQueue.front());
            FDataQueue.pop_front();
        }
        dispatch(*ev);
    }
    // Whatever came meanwhile found no hand-over in flight, so it was posted or woke the worker as
    // it came; the worker is woken here only should something still wait with none in flight.
    bool left = false;
    {
        std::lock_guard lock(FFlagSection);
        left = !FInFlight && !FDataQueue.empty();
    }
    if (left)
        FWake.notify_all();
}

void TKAVRI2DDrawThread::Flush()
{
    const Dispatching busy {this};
    for (;;) {
        std::unique_ptr<TDrawEventClass> ev;
        {
            std::lock_guard lock(FFlagSection);
            if (FDataQueue.empty())
                return;
            ev = std::move(FDataQueue.front());
            FDataQueue.pop_front();
        }
        // A message already posted finds the queue shorter; the worker posts again for what is left.
        dispatch(*ev);
    }
}

void TKAVRI2DDrawThread::dispatch(const TDrawEventClass& AEvent)
{
    // A failure in one event is the canvas's to report; the next event is handled all the same.
    try {
        switch (AEvent.InputEvent) {
        case ieDown:
            DrawDown(AEvent.DrawEvent);
            break;
        case ieMove:
            DrawMove(AEvent.DrawEvent);
            break;
        case ieUp:
            DrawUp(AEvent.DrawEvent);
            break;
        }
    } catch (...) {
    }
}

void TKAVRI2DDrawThread::Clear()
{
    if (TKAVRI2DPreviewImage* image = FDrawImage.get()) {
        // A picture not made yet is transparent already.
        if (!std::as_const(*image).Bitmap().isEmpty())
            image->Bitmap().canvas().clear(0);
        image->repaint();
        image->Wiped();
    }
}

gfx::Bitmap* TKAVRI2DDrawThread::DrawBitmap()
{
    TKAVRI2DPreviewImage* image = FDrawImage.get();
    return image ? &image->Bitmap() : nullptr;
}

void TKAVRI2DDrawThread::invalidate(const TvgRect& ARect)
{
    if (TKAVRI2DPreviewImage* image = FDrawImage.get())
        image->Invalidate(ARect);
}

void TKAVRI2DDrawThread::applyPreviewSettings()
{
    gfx::Bitmap* b = DrawBitmap();
    if (!b)
        return;
    gfx::Canvas& c = b->canvas();
    c.stroke().kind = gfx::BrushKind(FSettings.StrokeStyle);
    c.stroke().color = FSettings.StrokeColor;
    c.setStrokeThickness(FSettings.StrokeThickness);
    c.setStrokeCap(gfx::StrokeCap(FSettings.StrokeCap));
    c.setStrokeDash(gfx::StrokeDash(FSettings.StrokeDash));
    c.setStrokeJoin(gfx::StrokeJoin(FSettings.StrokeJoin));
    c.fill().kind = gfx::BrushKind(FSettings.FillStyle);
    c.fill().color = FSettings.FillColor;
    // The pattern tools paint with the pattern when there is one, else with their colour.
    const QImage pattern = FDrawPattern ? FDrawPattern->image() : QImage();
    c.stroke().pattern = FSettings.StrokeStyle == vgBrushBitmap ? pattern : QImage();
    c.fill().pattern = FSettings.FillStyle == vgBrushBitmap ? pattern : QImage();
}

void TKAVRI2DDrawThread::drawShape(TvgPoint A, TvgPoint P)
{
    gfx::Bitmap* b = DrawBitmap();
    if (!b)
        return;
    gfx::Canvas& c = b->canvas();
    const QRectF box = toQ(spanned(A, P));
    switch (FStrokeTool) {
    case dtLine:
        c.drawLine(QPointF(A.X, A.Y), QPointF(P.X, P.Y));
        break;
    case dtRectangle:
        c.drawRect(box, 0, 0);
        break;
    case dtFillRectangle:
        c.drawRect(box, 0, 0);
        c.fillRect(box, 0, 0);
        break;
    case dtEllipse:
        c.drawEllipse(box);
        break;
    case dtFillEllipse:
        c.drawEllipse(box);
        c.fillEllipse(box);
        break;
    case dtVector:
        c.drawPath(gfx::PathData(DrawPathData), box);
        break;
    default:
        break;
    }
}

void TKAVRI2DDrawThread::stampDots(float ADiameter)
{
    // Stamped as the finished stroke stamps its dots, on whole pixels: a stamp is a copy of a dot
    // drawn once, where a circle rasterised for each dot costs many times more.
    if (gfx::Bitmap* b = DrawBitmap(); b && !FDots.empty())
        b->canvas().paintWith([&](QPainter& APainter) { StampDots(APainter, FSettings.FillColor, FDots, ADiameter); });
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
    switch (FStrokeTool) {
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
    applyPreviewSettings();
}

void TKAVRI2DDrawThread::DrawDown(const TDrawEvent& AEvent)
{
    // The stroke keeps the tool it was begun with to its release.
    FStrokeTool = DrawTool;
    FLastPoint = AEvent.Position;
    FLastPressure = AEvent.Pressure;
    FTagPoint = AEvent.Position;
    FDrawdata = {AEvent};
    FDrawRect = {AEvent.Position.X, AEvent.Position.Y, AEvent.Position.X, AEvent.Position.Y};
    applyAttributes();
    if (FStrokeTool == dtPen && DrawBitmap()) {
        FDots = {AEvent};
        stampDots(DrawThickness);
        invalidate(grown(FDrawRect, DrawThickness / 2));
    }
    if (Callback_StrokeDown)
        Callback_StrokeDown(this, FStrokeTool);
}

void TKAVRI2DDrawThread::DrawMove(const TDrawEvent& AEvent)
{
    const TvgPoint p = AEvent.Position;
    if (p.X == FLastPoint.X && p.Y == FLastPoint.Y)
        return;
    const float t = DrawThickness;
    const TvgRect repaintRect = grown(spanned(FLastPoint, p), t / 2);
    grow(FDrawRect, p);
    gfx::Bitmap* b = DrawBitmap();
    switch (FStrokeTool) {
    case dtPen: {
        applyAttributes();
        GetPenPoints(FLastPoint, p, FDots, t);
        stampDots(t);
        break;
    }
    case dtBrush: {
        applyAttributes();
        GetBrushPoints(FLastPoint, FLastPressure, p, AEvent.Pressure, t, 2.0f, FDots);
        stampDots(0.0f); // each dot as wide as the brush was there
        break;
    }
    case dtMarker:
    case dtPatternMarker: {
        applyAttributes();
        std::vector<TvgPoint> poly;
        LineToPolygon(FLastPoint, p, poly, t, MarkerNibAngle);
        if (b) {
            QPolygonF q;
            for (const TvgPoint& v : poly)
                q << QPointF(v.X, v.Y);
            b->canvas().fillPolygon(q, 0.5f);
        }
        FLastPoint = p;
        break;
    }
    case dtPatternPen:
        applyAttributes();
        if (b)
            b->canvas().drawLine(QPointF(FLastPoint.X, FLastPoint.Y), QPointF(p.X, p.Y));
        FLastPoint = p;
        break;
    case dtLine:
    case dtRectangle:
    case dtFillRectangle:
    case dtEllipse:
    case dtFillEllipse:
    case dtVector: {
        if (FStrokeTool == dtVector && DrawPathData.isEmpty())
            break;
        // Only the previous shape's box is wiped before the new shape is drawn.
        const TvgRect old = grown(spanned(FLastPoint, FTagPoint), t);
        if (b)
            b->canvas().clearRect(toQ(old));
        invalidate(old);
        FTagPoint = p;
        applyAttributes();
        drawShape(FLastPoint, p);
        break;
    }
    case dtEraser:
        if (Callback_Eraser)
            Callback_Eraser(this, FLastPoint, p, 30.0f); // always 30 wide, whatever the thickness
        FLastPoint = p;
        break;
    case dtSelect:
    case dtEraserRect:
    case dtCut:
    case dtArea:
        if (TKAVRISelection* band = FSelection.get()) {
            band->setBounds(std::min(FLastPoint.X, p.X), std::min(FLastPoint.Y, p.Y), std::abs(FLastPoint.X - p.X),
                std::abs(FLastPoint.Y - p.Y));
            // A snapshot takes the band out of its picture; the next drag brings it back.
            band->SetHideSelection(false);
            band->setVisible(true);
        }
        break;
    default:
        break;
    }
    invalidate(repaintRect);
    if (isShape(FStrokeTool) || isRubberBand(FStrokeTool))
        return; // their stroke is the press and the release point
    FDrawdata.push_back(AEvent);
}

void TKAVRI2DDrawThread::DrawUp(const TDrawEvent& AEvent)
{
    const TvgPoint p = AEvent.Position;
    // A callback may hand the thread its next stroke before this one has reported its end.
    const TDrawTool tool = FStrokeTool;
    if (isRubberBand(FStrokeTool)) {
        if (FStrokeTool != dtArea)
            if (TKAVRISelection* band = FSelection.get())
                band->setVisible(false);
        // The corners as they come: the canvas orders them.
        if (Callback_OnSelected)
            Callback_OnSelected(this, TvgRect {FLastPoint.X, FLastPoint.Y, p.X, p.Y});
    } else if (FStrokeTool != dtEraser) {
        FDrawdata.push_back(AEvent);
        TDrawInfo info = FSettings;
        info.DrawTool = FStrokeTool;
        info.StrokeThickness = DrawThickness;
        grow(FDrawRect, p);
        FDrawRect.Left -= DrawThickness;
        FDrawRect.Top -= DrawThickness;
        FDrawRect.Right += DrawThickness;
        FDrawRect.Bottom += DrawThickness;
        // The preview is wiped even when reporting fails.
        struct Wipe {
            TKAVRI2DDrawThread* t;
            ~Wipe()
            {
                if (gfx::Bitmap* b = t->DrawBitmap())
                    b->canvas().clearRect(toQ(t->FDrawRect));
                t->invalidate(t->FDrawRect);
                // The stroke drew only inside its box, and every stroke before it was wiped.
                if (TKAVRI2DPreviewImage* image = t->FDrawImage.get())
                    image->Wiped();
            }
        } wipe {this};
        if (Callback_AddLayer)
            Callback_AddLayer(this, info, FDrawdata, FDrawRect);
    }
    if (Callback_StrokeUp)
        Callback_StrokeUp(this, tool);
}
