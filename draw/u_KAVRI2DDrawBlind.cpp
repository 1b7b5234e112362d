/*
 * A movable, resizable shade laid over its parent. A press on its body drags it, the four edge
 * grips resize it, the colour box sets its fill and the close button hides it. The constructor
 * builds four padded edge strips, each holding a centred grip tagged with its edge, and the grip
 * handlers read that tag back to choose the edge that moves. Both drags and resizes go through
 * PlaceAt, which keeps part of the blind inside the parent. A press sets FIsDown or FResizeDown
 * and the matching release clears it, so moves act only between the two.
 */
#include "draw/u_KAVRI2DDrawBlind.h"

#include "platform/ui/Brush.h"
#include "platform/ui/ComboColorBox.h"
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/Rectangle.h"

#include <algorithm>

namespace {

// Depth of each edge strip and its gap from the blind's edge; a grip fills the strip's depth and
// runs GripLength along it.
constexpr float StripSize = 25;
constexpr float StripPadding = 13;
constexpr float GripLength = 100;
constexpr float GripRadius = 7;
// An alpha of 0x90 leaves the grips see-through over whatever fill the blind has.
const QColor GripFill { 0xFF, 0xFF, 0xFF, 0x90 };

} // namespace

TKAVRI2DBlind::TKAVRI2DBlind(ui::Object* AOwner)
    : ui::HudWindow(AOwner)
{
    setShowCaption(false);
    setShowSizeGrip(false);
    setSize(512, 384);
    setHitTest(true);
    setAutoCapture(true);
    setFill(DefaultColor);

    // Each strip docks to its edge, and its margins put StripPadding between it and that edge
    // only.
    FRightlayout = NewStrip(ui::Align::Right, {0, 0, StripPadding, 0}, StripSize);
    FLeftlayout = NewStrip(ui::Align::Left, {StripPadding, 0, 0, 0}, StripSize);
    FToplayout = NewStrip(ui::Align::Top, {0, StripPadding, 0, 0}, StripSize);
    FBottomlayout = NewStrip(ui::Align::Bottom, {0, 0, 0, StripPadding}, StripSize);
    // The grips are made after the strips because each takes its depth from its strip's width or
    // height.
    FLeftArea = NewGrip(FLeftlayout, bmtLeft);
    FRightArea = NewGrip(FRightlayout, bmtRight);
    FTopArea = NewGrip(FToplayout, bmtTop);
    FBottomArea = NewGrip(FBottomlayout, BmtBottom);

    FCmbColorBox = new ui::ComboColorBox(this);
    FCmbColorBox->setPosition(13, 13);
    // The box starts on the blind's current fill, and each choice becomes the new fill.
    FCmbColorBox->setColor(fill());
    FCmbColorBox->OnChange = [this](ui::Object*) { setFill(FCmbColorBox->color()); };

    // The window's own round close button, in its top right corner at 13 from both edges.
    FCloseButton = &closeButton();
    // The button only hides the blind, so showing it again brings back its size, place and colour.
    FCloseButton->setCloseForm(false);
    FCloseButton->OnClick = [this](ui::Object*) { setVisible(false); };
    setShowCloseButton(true);
    FCloseButton->bringToFront();
}

ui::Layout* TKAVRI2DBlind::NewStrip(ui::Align AAlign, const ui::Bounds& APadding, float ASize)
{
    auto* L = new ui::Layout(this);
    L->setHitTest(false); // a press beside the grip drags the blind
    if (AAlign == ui::Align::Left || AAlign == ui::Align::Right)
        L->setWidth(ASize);
    else
        L->setHeight(ASize);
    L->setMargins(APadding);
    L->setAlign(AAlign);
    return L;
}

ui::Rectangle* TKAVRI2DBlind::NewGrip(ui::Layout* AStrip, TBlindMoveType AType)
{
    auto* R = new ui::Rectangle(AStrip);
    R->setRadius(GripRadius, GripRadius);
    R->setFill(ui::Brush::solid(GripFill));
    R->setStroke(ui::Brush::none());
    // Left and right grips take the strip's width and are centred up and down; top and bottom
    // grips take its height and are centred across.
    const bool vertical = AType == bmtLeft || AType == bmtRight;
    if (vertical) {
        R->setSize(AStrip->width(), GripLength);
        R->setAlign(ui::Align::VertCenter);
    } else {
        R->setSize(GripLength, AStrip->height());
        R->setAlign(ui::Align::HorzCenter);
    }
    // The tag carries the edge to GripMouseDown, which reads it back as the resize type.
    R->setTag(AType);
    R->setHitTest(true);
    R->setAutoCapture(true);
    R->setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    R->OnMouseDown = [this](ui::Object* s, ui::MouseButton b, ui::ShiftState, float x, float y) { GripMouseDown(s, b, x, y); };
    R->OnMouseMove = [this](ui::Object* s, ui::ShiftState, float x, float y) { GripMouseMove(s, x, y); };
    R->OnMouseUp = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { GripMouseUp(); };
    return R;
}

ui::Rectangle* TKAVRI2DBlind::Grip(TBlindMoveType AType) const
{
    switch (AType) {
    case bmtLeft: return FLeftArea;
    case bmtRight: return FRightArea;
    case bmtTop: return FTopArea;
    case BmtBottom: return FBottomArea;
    }
    // Reached only for a value outside the four edges.
    return nullptr;
}

ui::Layout* TKAVRI2DBlind::Strip(TBlindMoveType AType) const
{
    switch (AType) {
    case bmtLeft: return FLeftlayout;
    case bmtRight: return FRightlayout;
    case bmtTop: return FToplayout;
    case BmtBottom: return FBottomlayout;
    }
    return nullptr;
}

void TKAVRI2DBlind::PlaceAt(float x, float y)
{
    if (ui::Object* p = parent()) {
        // At least KeepVisible of the blind stays inside the parent: at width 512 in a parent 1920
        // wide, x runs from KeepVisible − 512 to 1920 − KeepVisible. The max keeps the bounds in
        // order, as std::clamp needs, when the parent is too small for both.
        x = std::clamp(x, KeepVisible - width(), std::max(KeepVisible - width(), p->width() - KeepVisible));
        y = std::clamp(y, KeepVisible - height(), std::max(KeepVisible - height(), p->height() - KeepVisible));
    }
    setPosition(x, y);
}

void TKAVRI2DBlind::mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    ui::HudWindow::mouseDown(button, shift, x, y);
    // Only the left button starts a drag; FDownPos is the press point in the blind's own
    // coordinates.
    FIsDown = button == ui::MouseButton::Left;
    FDownPos = QPointF(x, y);
}

void TKAVRI2DBlind::mouseMove(ui::ShiftState shift, float x, float y)
{
    ui::HudWindow::mouseMove(shift, x, y);
    if (!FIsDown)
        return;
    // The pointer's offset from the press point, as a vector in the parent's coordinates.
    QPointF d = localToAbsoluteVector(QPointF(x, y) - FDownPos);
    if (parent())
        d = parent()->absoluteToLocalVector(d);
    // Moving by the whole offset brings the press point back under the pointer, so the next move
    // measures from it again.
    PlaceAt(float(position().x() + d.x()), float(position().y() + d.y()));
}

void TKAVRI2DBlind::mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    ui::HudWindow::mouseUp(button, shift, x, y);
    FIsDown = false;
}

void TKAVRI2DBlind::GripMouseDown(ui::Object* Sender, ui::MouseButton Button, float X, float Y)
{
    FResizeDown = Button == ui::MouseButton::Left;
    FResizeType = TBlindMoveType(Sender->tag());
    // The grip's point through the blind's own transform: the grip's offset inside the blind
    // drops out, so the right and bottom edges grow until the grip sits under the pointer.
    FResizePos = transformToParent().map(QPointF(X, Y));
}

void TKAVRI2DBlind::GripMouseMove(ui::Object*, float X, float Y)
{
    if (!FResizeDown)
        return;
    const QPointF P = transformToParent().map(QPointF(X, Y));
    float X0 = float(position().x()), Y0 = float(position().y());
    float W = width(), H = height();
    // A step that would leave the size at the limit or below is skipped whole.
    switch (FResizeType) {
    case bmtLeft:
        // The pointer's step moves X0 by it and takes it off W, so the right edge stays put: with
        // FResizePos.x at 100 and P.x at 90, the blind moves 10 left and grows 10 wider.
        if (FResizePos.x() - P.x() + W <= MinSize)
            return;
        X0 += float(P.x() - FResizePos.x());
        W += float(FResizePos.x() - P.x());
        FResizePos.setX(P.x());
        break;
    case bmtRight:
        // With the blind unscaled, P.x − X0 is the pointer's x inside the grip, and that is added
        // to W on every move.
        if (P.x() - X0 + W <= MinSize)
            return;
        W += float(P.x()) - X0;
        FResizePos.setX(P.x());
        break;
    case bmtTop:
        if (FResizePos.y() - P.y() + H <= MinSize)
            return;
        Y0 += float(P.y() - FResizePos.y());
        H += float(FResizePos.y() - P.y());
        FResizePos.setY(P.y());
        break;
    case BmtBottom:
        if (P.y() - Y0 + H <= MinSize)
            return;
        H += float(P.y()) - Y0;
        FResizePos.setY(P.y());
        break;
    }
    // The size is set first so that PlaceAt clamps with the new width and height.
    setSize(W, H);
    PlaceAt(X0, Y0);
}

void TKAVRI2DBlind::GripMouseUp() { FResizeDown = false; }
