#pragma once
// The frame around one selected layer: drag inside it to move, drag the blue square at the
// lower right to resize, drag the red circle on the top edge to turn, and the close button
// deletes. The frame moves, sizes and turns itself; the layer, a child filling it less a margin,
// follows. It keeps the layer's reference geometry in step and reports every gesture to its
// owner through ten callbacks.
#include "draw/u_KAVRI2DDrawSelection_Geometry.h"

#include "platform/ui/Circle.h"
#include "platform/ui/Object.h"
#include "platform/ui/Rectangle.h"

#include <QPoint>
#include <QPointF>

#include <functional>

class TKAVRI2DLayer;
class TKAVRI2DDrawSelection;

// Sender is always the frame; x, y the pointer in frame coordinates (rotate: handle coordinates).
using TCallback_Moving_Down = std::function<void(TKAVRI2DDrawSelection* Sender, float x, float y)>;
using TCallback_Resizing_Down = std::function<void(TKAVRI2DDrawSelection* Sender, float x, float y)>;
using TCallback_Rotate_Down = std::function<void(TKAVRI2DDrawSelection* Sender, float x, float y)>;
using TSelectionNotifyEvent = std::function<void(TKAVRI2DDrawSelection* Sender)>;

// The rotate handle: a half-transparent red circle.
class TKAVRI2dDrawCircle : public ui::Circle {
public:
    explicit TKAVRI2dDrawCircle(ui::Object* AParent);
    QPointF DownPoint; // the press point, handle coordinates
};

// The resize handle: a half-transparent blue square that lets presses through to the frame.
class TKAVRI2dDrawRectangle : public ui::Rectangle {
public:
    explicit TKAVRI2dDrawRectangle(ui::Object* AParent);
};

// The delete button in the top-right corner.
class TKAVRI2DSelectionCloseButton : public ui::Object {
public:
    explicit TKAVRI2DSelectionCloseButton(ui::Object* AParent);

protected:
    void paint(QPainter& APainter) override;
};

class TKAVRI2DDrawSelection : public ui::Object {
public:
    explicit TKAVRI2DDrawSelection(ui::Object* AParent = nullptr);
    // Gives the layer back first.
    ~TKAVRI2DDrawSelection() override;

    // Takes a layer into the frame, or gives it back to the frame's parent with the frame's
    // geometry when set to null.
    TKAVRI2DLayer* Layer() const { return FLayer; }
    void SetLayer(TKAVRI2DLayer* AValue);

    // The frame's reference edges (the layer's less the margin).
    float Left() const { return FLeft; }
    void SetLeft(float AValue) { FLeft = AValue; }
    float Top() const { return FTop; }
    void SetTop(float AValue) { FTop = AValue; }

    void ArrangeHandles();

    // Pointer input of the frame itself and of its rotate handle (coordinates of each).
    void MouseDown(ui::MouseButton Button, ui::ShiftState Shift, float X, float Y);
    void MouseMove(ui::ShiftState Shift, float X, float Y);
    void MouseUp(ui::MouseButton Button, ui::ShiftState Shift, float X, float Y);
    void RotateAreaMouseDown(ui::MouseButton Button, ui::ShiftState Shift, float X, float Y);
    void RotateAreaMouseMove(ui::ShiftState Shift, float X, float Y);
    void RotateAreaMouseUp(ui::MouseButton Button, ui::ShiftState Shift, float X, float Y);

    TKAVRI2dDrawCircle* RotateArea() const { return FRotateArea; }
    TKAVRI2dDrawRectangle* ResizeArea() const { return FResizeArea; }
    TKAVRI2DSelectionCloseButton* CloseButton() const { return FCloseButton; }

    TCallback_Moving_Down Callback_Moving_Down, Callback_Moving_Move, Callback_Moving_UP;
    TCallback_Resizing_Down Callback_Resizing_Down, Callback_Resizing_Move, Callback_Resizing_UP;
    TCallback_Rotate_Down Callback_Rotate_Down, Callback_Rotate_Move, Callback_Rotate_Up;
    TSelectionNotifyEvent Callback_Delete;

    // Gesture in progress (the frame's tag): none, move or resize.
    enum : intptr_t { GestureNone = 0, GestureMove = 1, GestureResize = 2 };

protected:
    void paint(QPainter& APainter) override;
    void mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;
    void mouseMove(ui::ShiftState shift, float x, float y) override;
    void mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;
    void resized() override;

private:
    void fire(const TCallback_Moving_Down& ACallback, float x, float y);
    void moveBy(float dx, float dy);
    void resizeTo(float w, float h);

    TKAVRI2dDrawCircle* FRotateArea;
    TKAVRI2dDrawRectangle* FResizeArea;
    TKAVRI2DSelectionCloseButton* FCloseButton;
    QPointF FTagPoint;
    float FLeft = 0.0f;
    float FTop = 0.0f;
    TKAVRI2DLayer* FLayer = nullptr;
};
