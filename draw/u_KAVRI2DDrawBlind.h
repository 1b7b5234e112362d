#pragma once
// The blind: a curtain laid over part of the board to hide it, dragged by its body, resized by a
// grip on each edge and recoloured with its colour chooser.
#include "platform/ui/HudWindow.h"
#include "platform/ui/Layout.h"

#include <QColor>
#include <QPointF>
#include <cstdint>

namespace ui {
class ComboColorBox;
class HudCloseButton;
class Rectangle;
}

// The edge of the blind being dragged; the value is the grip's tag.
enum TBlindMoveType : uint8_t { bmtLeft = 0, bmtRight = 1, bmtTop = 2, BmtBottom = 3 };

class TKAVRI2DBlind : public ui::HudWindow {
public:
    // Opaque, so that nothing of the board shows through until the teacher picks a colour with alpha.
    static inline const QColor DefaultColor { 0x26, 0x2A, 0x30, 0xFF };
    static constexpr float MinSize = 200;
    // How much of the blind always stays on its parent on each axis, so that it can be taken back.
    static constexpr float KeepVisible = 48;

    explicit TKAVRI2DBlind(ui::Object* AOwner);

    ui::HudCloseButton* CloseButton() const { return FCloseButton; }
    ui::ComboColorBox* CmbColorBox() const { return FCmbColorBox; }
    ui::Rectangle* Grip(TBlindMoveType AType) const;
    ui::Layout* Strip(TBlindMoveType AType) const;

protected:
    void mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;
    void mouseMove(ui::ShiftState shift, float x, float y) override;
    void mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;

private:
    ui::Layout* NewStrip(ui::Align AAlign, const ui::Bounds& APadding, float ASize);
    ui::Rectangle* NewGrip(ui::Layout* AStrip, TBlindMoveType AType);
    void GripMouseDown(ui::Object* Sender, ui::MouseButton Button, float X, float Y);
    void GripMouseMove(ui::Object* Sender, float X, float Y);
    void GripMouseUp();
    // Moves to (x, y), kept so that KeepVisible pixels stay on the parent on each axis.
    void PlaceAt(float x, float y);

    ui::HudCloseButton* FCloseButton = nullptr;
    ui::ComboColorBox* FCmbColorBox = nullptr;
    ui::Layout* FLeftlayout = nullptr;
    ui::Layout* FToplayout = nullptr;
    ui::Layout* FRightlayout = nullptr;
    ui::Layout* FBottomlayout = nullptr;
    ui::Rectangle* FLeftArea = nullptr;
    ui::Rectangle* FTopArea = nullptr;
    ui::Rectangle* FRightArea = nullptr;
    ui::Rectangle* FBottomArea = nullptr;
    bool FIsDown = false;
    QPointF FDownPos;
    bool FResizeDown = false;
    TBlindMoveType FResizeType = bmtLeft;
    QPointF FResizePos;
};
