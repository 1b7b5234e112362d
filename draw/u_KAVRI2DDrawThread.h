#pragma once
// One draw thread per pen id. The canvas queues each press, drag and release of a pen here;
// the queue is handed to the GUI thread by a posted message (never a blocking call), where every
// event waiting is drawn in one pass, in order, and the stroke is followed and, at release,
// reported to the canvas through the callbacks. One message is in flight at a time, so events
// keep their order and none is lost or merged. An event queued on the GUI thread while none is in
// flight posts the message itself; otherwise the worker, which only paces the queue, posts it. A
// drag queued on the GUI thread with nothing waiting or being drawn before it is drawn at once.
#include "draw/u_KAVRI2DDrawClass.h"
#include "draw/u_KAVRI2DDrawDefine.h"

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Object.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace core {
class MessageWindow;
}

class TKAVRI2DDrawThread;

// One queued input; the time stamp is taken when it is made.
class TDrawEventClass {
public:
    TDrawEventClass(TInputEvent AInputEvent, const TDrawEvent& ADrawEvent);
    TInputEvent InputEvent;
    TDrawEvent DrawEvent;
};

using TCallback_AddLayer = std::function<void(TKAVRI2DDrawThread* AObject, TDrawInfo& ADrawInfo,
    const TDrawEventArray& ADrawData, TvgRect& ADrawRect)>;
using TCallback_Selected = std::function<void(TKAVRI2DDrawThread* AObject, TvgRect ARect)>;
using TCallback_Eraser = std::function<void(TKAVRI2DDrawThread* AObject, TvgPoint p1, TvgPoint p2, float AWidth)>;
// A stroke's press or release has been handled, with the tool the stroke was begun with.
using TCallback_Stroke = std::function<void(TKAVRI2DDrawThread* AObject, TDrawTool ATool)>;

// A thread's live preview: a canvas-sized transparent picture shown one to one. Only the part a
// repaint asks for is drawn, so a stroke costs the pixels it covers, never the whole canvas.
// The picture is made when first drawn on: a board nobody draws on holds none of its memory.
class TKAVRI2DPreviewImage : public ui::Object {
public:
    TKAVRI2DPreviewImage(ui::Object* AParent, int32_t w, int32_t h);
    // The picture to draw on, made (transparent, canvas-sized) on the first call.
    gfx::Bitmap& Bitmap();
    // The picture as it is: empty until something has asked to draw on it.
    const gfx::Bitmap& Bitmap() const { return FBitmap; }
    // Asks for a repaint of a part of the picture (its own coordinates) that has been drawn on.
    void Invalidate(const TvgRect& ARect);
    // Everything drawn has been wiped again: nothing is left to paint.
    void Wiped() { FUsed = QRect(); }

protected:
    void paint(QPainter& APainter) final;

private:
    gfx::Bitmap FBitmap;
    QSize FSize; // the picture's size once made
    QRect FUsed; // what has been drawn on since the last wipe
};

class TKAVRI2DDrawThread {
public:
    // Made suspended, on the GUI thread; Start runs the worker. Without a parent there is no
    // preview picture: strokes are followed and reported all the same.
    TKAVRI2DDrawThread();
    // With its preview picture and rubber band: children of Aparent, w x h at its origin.
    TKAVRI2DDrawThread(ui::Object* Aparent, int32_t w, int32_t h);
    // Stops and joins the worker; events still queued or in flight are dropped, never delivered.
    ~TKAVRI2DDrawThread();
    TKAVRI2DDrawThread(const TKAVRI2DDrawThread&) = delete;
    TKAVRI2DDrawThread& operator=(const TKAVRI2DDrawThread&) = delete;

    void Start();
    // Queues an event; the queue owns it. Safe from any thread.
    void SetDrawEvent(std::unique_ptr<TDrawEventClass> AObject);
    // Events queued and not yet handled.
    int32_t Pending() const;
    // How many times the worker has been woken: input from the GUI thread is handed over without it.
    int64_t WorkerWakes() const { return FWorkerWakes.load(std::memory_order_relaxed); }
    // Handles every queued event now, in order (GUI thread).
    void Flush();
    // Clears the preview picture to transparent.
    void Clear();
    // The preview picture's bitmap; null without a preview.
    gfx::Bitmap* DrawBitmap();
    TKAVRI2DPreviewImage* DrawImage() const { return FDrawImage.get(); }
    // The rubber band; null without a preview.
    TKAVRISelection* Selection() const { return FSelection.get(); }
    // The tool of the stroke in progress: the one it was begun with, whatever DrawTool is now.
    TDrawTool StrokeTool() const { return FStrokeTool; }

    bool IsDraw() const;
    void SetIsDraw(bool AValue);

    int32_t Index = -1;
    int32_t PenID = -1; // -1: the thread is free
    TDrawTool DrawTool = dtPen;
    float DrawThickness = 5.0f;
    uint32_t DrawColor = 0xFF000000;
    TvgBrushStyle DrawStyle = vgBrushSolid;
    TvgStrokeDash DrawDashStyle = vgDashSolid;
    QString DrawPathData;
    // The picture the pattern tools paint with, tiled: a copy of the one given; none takes it
    // away, and the pattern tools then paint their colour. One opaque black pixel at the start.
    const gfx::Bitmap* DrawPattern() const { return FDrawPattern.get(); }
    void SetDrawPattern(const gfx::Bitmap* AValue);

    TCallback_AddLayer Callback_AddLayer;
    TCallback_Selected Callback_OnSelected;
    TCallback_Eraser Callback_Eraser;
    TCallback_Stroke Callback_StrokeDown;
    TCallback_Stroke Callback_StrokeUp;

    // The stroke in progress (GUI thread).
    const TDrawEventArray& DrawData() const { return FDrawdata; }
    TvgRect DrawRect() const { return FDrawRect; }
    // The drawing settings the tools leave behind; they persist between strokes.
    const TDrawInfo& DrawSettings() const { return FSettings; }

private:
    void Execute();
    void ProcessDrawEvent();
    void DrawDown(const TDrawEvent& AEvent);
    void DrawMove(const TDrawEvent& AEvent);
    void DrawUp(const TDrawEvent& AEvent);
    void dispatch(const TDrawEventClass& AEvent);
    void applyAttributes();
    // The drawing settings of the preview picture from FSettings.
    void applyPreviewSettings();
    void invalidate(const TvgRect& ARect);
    void drawShape(TvgPoint A, TvgPoint P);
    // Stamps FDots on the preview, each ADiameter wide (0: as wide as its pressure).
    void stampDots(float ADiameter);

    std::atomic<int64_t> FWorkerWakes {0};
    mutable std::mutex FFlagSection; // the queue, FisDraw, the hand-over state
    std::condition_variable FWake;
    std::deque<std::unique_ptr<TDrawEventClass>> FDataQueue;
    bool FInFlight = false;
    bool FTerminated = false;
    bool FisDraw = false;
    // The GUI thread is drawing events now: a drag queued meanwhile (by a callback) waits its
    // turn in the queue. Written on the GUI thread only, under FFlagSection.
    bool FDispatching = false;
    struct Dispatching {
        explicit Dispatching(TKAVRI2DDrawThread* AThread)
            : FThread(AThread)
            , FWas(AThread->setDispatching(true))
        {
        }
        ~Dispatching() { FThread->setDispatching(FWas); }
        Dispatching(const Dispatching&) = delete;
        Dispatching& operator=(const Dispatching&) = delete;
        TKAVRI2DDrawThread* FThread;
        bool FWas;
    };
    // Sets FDispatching; gives what it was.
    bool setDispatching(bool AValue);
    std::thread FWorker;
    const std::thread::id FOwner = std::this_thread::get_id(); // the GUI thread
    std::unique_ptr<core::MessageWindow> FWindow;

    TvgPoint FLastPoint;
    float FLastPressure = 0.0f;
    TvgPoint FTagPoint;
    TvgRect FDrawRect;
    TDrawEventArray FDrawdata;
    TDrawInfo FSettings;
    std::unique_ptr<gfx::Bitmap> FDrawPattern;
    TDrawTool FStrokeTool = dtNone;
    // The dots of one drag step, kept to spare an allocation per event.
    TDrawEventArray FDots;
    ui::Weak<TKAVRI2DPreviewImage> FDrawImage;
    ui::Weak<TKAVRISelection> FSelection;
};
