/*
 * Builds the selection frame and its three handles, and turns pointer input on them into moves,
 * resizes and turns of the frame and of the layer it holds. SetLayer reparents a layer into the
 * frame, where it fills the frame less SelectionMargin, and hands it back with the frame's
 * geometry. While a layer is held, FLeft/FTop carry its reference position and its
 * OrgWidth/OrgHeight carry its reference size; both are updated as the frame moves or resizes. The
 * frame's tag records which gesture a press started, and the rotate handle's tag does the same for
 * turning. Each gesture step is reported through optional callbacks.
 */
#include "draw/u_KAVRI2DDrawSelection.h"

#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"

#include "platform/core/Guard.h"

#include <QPainter>
#include <QPen>

namespace {

constexpr QRgb FrameColor = 0xFF1072C5;

// Lets unset std::function callbacks be skipped instead of throwing std::bad_function_call.
template <class F, class... A>
void call(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

// ---- handles ----

TKAVRI2dDrawCircle::TKAVRI2dDrawCircle(ui::Object* AParent)
    : ui::Circle(AParent)
{
    setSize(SelectionHandleSize, SelectionHandleSize);
    setFill(ui::Brush::solid(QColor::fromRgba(0xFFFF0000)));
    setStroke(ui::Brush::none());
    setOpacity(0.5f);
    setAutoCapture(true);
}

TKAVRI2dDrawRectangle::TKAVRI2dDrawRectangle(ui::Object* AParent)
    : ui::Rectangle(AParent)
{
    setSize(SelectionHandleSize, SelectionHandleSize);
    setFill(ui::Brush::solid(QColor::fromRgba(0xFF0000FF)));
    setStroke(ui::Brush::none());
    setOpacity(0.5f);
    // With hit testing off, presses on the square land on the frame itself, where MouseDown
    // recognises the corner through InResizeHandle.
    setHitTest(false);
    // Bottom-right alignment keeps the square in its corner as the frame's size changes, which is
    // why ArrangeHandles positions only the rotate handle.
    setAlign(ui::Align::BottomRight);
}

TKAVRI2DSelectionCloseButton::TKAVRI2DSelectionCloseButton(ui::Object* AParent)
    : ui::Object(AParent)
{
    setSize(SelectionCloseSize, SelectionCloseSize);
    setOpacity(0.5f);
    setAlign(ui::Align::TopRight);
    setCursor(Qt::PointingHandCursor);
}

void TKAVRI2DSelectionCloseButton::paint(QPainter& APainter)
{
    APainter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the 1-pixel outline and the rounded corners stay inside the button;
    // the cross is inset a further 5 on each side.
    const QRectF r = localRect().adjusted(1, 1, -1, -1);
    APainter.setPen(QPen(QColor::fromRgba(0x50FFFFFF), 1));
    APainter.setBrush(QColor::fromRgba(isMouseOver() ? 0xF0444A52 : 0xE0262A30));
    APainter.drawRoundedRect(r, 4, 4);
    APainter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF x = r.adjusted(5, 5, -5, -5);
    APainter.drawLine(x.topLeft(), x.bottomRight());
    APainter.drawLine(x.topRight(), x.bottomLeft());
}

// ---- the frame ----

TKAVRI2DDrawSelection::TKAVRI2DDrawSelection(ui::Object* AParent)
    : ui::Object(AParent)
    , FRotateArea(new TKAVRI2dDrawCircle(this))
    , FResizeArea(new TKAVRI2dDrawRectangle(this))
    , FCloseButton(new TKAVRI2DSelectionCloseButton(this))
{
    FRotateArea->OnMouseDown = [this](ui::Object*, ui::MouseButton b, ui::ShiftState s, float x, float y) {
        RotateAreaMouseDown(b, s, x, y);
    };
    FRotateArea->OnMouseMove = [this](ui::Object*, ui::ShiftState s, float x, float y) { RotateAreaMouseMove(s, x, y); };
    FRotateArea->OnMouseUp = [this](ui::Object*, ui::MouseButton b, ui::ShiftState s, float x, float y) {
        RotateAreaMouseUp(b, s, x, y);
    };
    // Close only reports through Callback_Delete; the frame frees neither itself nor its layer.
    FCloseButton->OnClick = [this](ui::Object*) { call(Callback_Delete, this); };
    setAutoCapture(true);
    // Places the handles for the initial size; resized() places them again on every later size
    // change.
    ArrangeHandles();
}

TKAVRI2DDrawSelection::~TKAVRI2DDrawSelection()
{
    // The layer is not the frame's to free.
    SetLayer(nullptr);
}

void TKAVRI2DDrawSelection::ArrangeHandles()
{
    // Besides placing the rotate handle, raises all three handles again, so they stay above a
    // layer that SetLayer has just added as a child.
    const TSelectionHandles h = SelectionHandlePositions(width(), height());
    FRotateArea->setPosition(h.Rotate);
    FRotateArea->bringToFront();
    FResizeArea->bringToFront();
    FCloseButton->bringToFront();
}

void TKAVRI2DDrawSelection::resized()
{
    ui::Object::resized();
    ArrangeHandles();
}

void TKAVRI2DDrawSelection::SetLayer(TKAVRI2DLayer* AValue)
{
    // Setting the current layer again does nothing, so the layer is neither released nor taken a
    // second time.
    if (AValue == FLayer)
        return;
    const float m = SelectionMargin;
    // Release: the layer goes back to the frame's parent at the frame's position, size and angle
    // less the margin, so it stays where it was shown. FLeft/FTop plus the margin become its
    // reference edges. E.g. a 110x60 frame at (45, 95) gives a 100x50 layer at (50, 100).
    if (TKAVRI2DLayer* l = FLayer) {
        l->setAlign(ui::Align::None);
        l->setParent(parent());
        l->setPosition(position() + QPointF(m, m));
        l->setSize(width() - 2 * m, height() - 2 * m);
        l->setRotateAngle(rotateAngle());
        l->SetLeft(FLeft + m);
        l->SetTOp(FTop + m);
        l->setPadding(ui::Bounds::all(0));
        FLayer = nullptr;
    }
    // Passing null only releases the current layer.
    if (!AValue)
        return;
    // Take: the frame joins the layer's parent, covers the layer plus the margin and takes over
    // its angle. The layer then sits unturned inside it, kept in place by padding and client
    // alignment, so the frame's turn applies to both. The layer's geometry must be read before the
    // layer is reparented and reset.
    setParent(AValue->parent());
    FLayer = AValue;
    FLeft = AValue->Left() - m;
    FTop = AValue->TOp() - m;
    setSize(AValue->width() + 2 * m, AValue->height() + 2 * m);
    setPosition(AValue->position() - QPointF(m, m));
    setRotateAngle(AValue->rotateAngle());
    AValue->setParent(this);
    AValue->setRotateAngle(0);
    AValue->setPadding(ui::Bounds::all(m));
    AValue->setAlign(ui::Align::Client);
    ArrangeHandles();
}

// The pointer callback types share one signature, so this one helper fires the move and resize
// callbacks alike.
void TKAVRI2DDrawSelection::fire(const TCallback_Moving_Down& ACallback, float x, float y) { call(ACallback, this, x, y); }

void TKAVRI2DDrawSelection::MouseDown(ui::MouseButton Button, ui::ShiftState, float X, float Y)
{
    if (Button != ui::MouseButton::Left)
        return;
    // The gesture is chosen once, at the press: a press on the resize square (edges included)
    // starts a resize, and a press anywhere else starts a move.
    if (InResizeHandle(width(), height(), X, Y)) {
        setTag(GestureResize);
        fire(Callback_Resizing_Down, X, Y);
    } else {
        setTag(GestureMove);
        fire(Callback_Moving_Down, X, Y);
    }
    FTagPoint = QPointF(X, Y);
}

void TKAVRI2DDrawSelection::MouseMove(ui::ShiftState, float X, float Y)
{
    switch (tag()) {
    case GestureMove:
        // The frame moves under the pointer, so the press point stays fixed in frame coordinates.
        // Each move therefore shifts the frame by the pointer's offset from the press point, not
        // from the last move.
        moveBy(X - float(FTagPoint.x()), Y - float(FTagPoint.y()));
        fire(Callback_Moving_Move, X, Y);
        break;
    case GestureResize:
        // Frame coordinates start at the top-left corner, so the pointer's position is the new
        // size, with each side held at SelectionMinSize or more. E.g. a pointer at (200, 8) gives
        // 200x15.
        resizeTo(std::max(X, SelectionMinSize), std::max(Y, SelectionMinSize));
        fire(Callback_Resizing_Move, X, Y);
        break;
    default:
        break;
    }
}

void TKAVRI2DDrawSelection::MouseUp(ui::MouseButton, ui::ShiftState, float X, float Y)
{
    // Reports the end of whichever gesture the press started; the tag is then cleared in every
    // case.
    if (tag() == GestureMove)
        fire(Callback_Moving_UP, X, Y);
    else if (tag() == GestureResize)
        fire(Callback_Resizing_UP, X, Y);
    setTag(GestureNone);
}

void TKAVRI2DDrawSelection::moveBy(float dx, float dy)
{
    // The motion along the frame's own axes, turned into the parent's.
    QPointF d = localToAbsoluteVector(QPointF(dx, dy));
    // Without a parent, the absolute vector is used as it is.
    if (parent())
        d = parent()->absoluteToLocalVector(d);
    setPosition(position() + d);
    // E.g. a layer of reference width 200 shown 100 wide: a shift of 5 along x adds 10 to FLeft.
    if (FLayer) {
        // In reference units of the layer, whose shown size is the frame's less the margins.
        FLeft += SelectionReferenceDelta(float(d.x()), FLayer->OrgWidth(), width() - 2 * SelectionMargin);
        FTop += SelectionReferenceDelta(float(d.y()), FLayer->OrgHeight(), height() - 2 * SelectionMargin);
    }
}

void TKAVRI2DDrawSelection::resizeTo(float w, float h)
{
    const float m2 = 2 * SelectionMargin;
    // The reference size is scaled before the frame takes its new size, because the old shown size
    // is read from width()/height(). E.g. OrgWidth 200 shown 100 wide (frame 110), new frame width
    // 160 (150 shown): 200 / 100 * 150 = 300.
    if (FLayer) {
        FLayer->SetOrgWidth(SelectionResizedReference(FLayer->OrgWidth(), width() - m2, w - m2));
        FLayer->SetOrgHeight(SelectionResizedReference(FLayer->OrgHeight(), height() - m2, h - m2));
    }
    // The top-left corner stays where it is on the board, also when the frame is turned.
    const QPointF corner = FrameToParent(float(position().x()), float(position().y()), width(), height(), rotateAngle()).map(QPointF(0, 0));
    // corner is where the current frame's top-left lands in the parent, and offset is where it
    // would land for the new size placed at the origin. moved is the shift of position that makes
    // the two coincide.
    const QPointF offset = FrameToParent(0, 0, w, h, rotateAngle()).map(QPointF(0, 0));
    const QPointF moved = corner - offset - position();
    setBounds(float(position().x() + moved.x()), float(position().y() + moved.y()), w, h);
    // When keeping the corner in place shifts the position, the reference edges shift too,
    // converted against the new shown size.
    if (FLayer && (moved.x() != 0 || moved.y() != 0)) {
        FLeft += SelectionReferenceDelta(float(moved.x()), FLayer->OrgWidth(), w - m2);
        FTop += SelectionReferenceDelta(float(moved.y()), FLayer->OrgHeight(), h - m2);
    }
    ArrangeHandles();
}

void TKAVRI2DDrawSelection::RotateAreaMouseDown(ui::MouseButton, ui::ShiftState, float X, float Y)
{
    // Tag 1 on the handle marks a turn in progress; moves that did not start with a press on the
    // handle are ignored.
    FRotateArea->setTag(1);
    FRotateArea->DownPoint = QPointF(X, Y);
    call(Callback_Rotate_Down, this, X, Y);
}

void TKAVRI2DDrawSelection::RotateAreaMouseMove(ui::ShiftState, float X, float Y)
{
    if (FRotateArea->tag() != 1)
        return;
    // DownPoint keeps the press point and is not updated between moves; the current angle is the
    // starting point of each step.
    setRotateAngle(RotateSelectionAngle(rotateAngle(), FRotateArea->DownPoint, QPointF(X, Y), width(), height()));
    call(Callback_Rotate_Move, this, X, Y);
}

void TKAVRI2DDrawSelection::RotateAreaMouseUp(ui::MouseButton, ui::ShiftState, float X, float Y)
{
    if (FRotateArea->tag() == 1)
        call(Callback_Rotate_Up, this, X, Y);
    // Clears both the handle's turn flag and the frame's gesture tag, so no frame gesture carries
    // on after a turn.
    FRotateArea->setTag(0);
    setTag(GestureNone);
}

void TKAVRI2DDrawSelection::mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    // The overrides add only core::guarded around the public handlers, which stay callable on
    // their own.
    core::guarded([&] { MouseDown(button, shift, x, y); });
}

void TKAVRI2DDrawSelection::mouseMove(ui::ShiftState shift, float x, float y)
{
    core::guarded([&] { MouseMove(shift, x, y); });
}

void TKAVRI2DDrawSelection::mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    core::guarded([&] { MouseUp(button, shift, x, y); });
}

void TKAVRI2DDrawSelection::paint(QPainter& APainter)
{
    QPen pen(QColor::fromRgba(FrameColor), 1, Qt::DashLine);
    APainter.setPen(pen);
    APainter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1-pixel dashed line falls on whole pixels inside the frame
    // rather than straddling its edge.
    APainter.drawRect(localRect().adjusted(0.5, 0.5, -0.5, -0.5));
}
