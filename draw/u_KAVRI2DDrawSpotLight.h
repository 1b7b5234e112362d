#pragma once
// The spotlight: darkens the whole board but one hole through which the class sees part of the
// picture. The hole follows a drag, grows and shrinks with its resize handle, takes one of four
// shapes, and the darkness changes with two buttons.
//
// Nothing canvas-sized is kept or made: the surround is painted directly as at most four
// rectangles around the hole's box plus one cached tile of that box with the shape cut out, so a
// move repaints only the old and the new box.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PathData.h"
#include "platform/ui/Object.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <cstdint>

namespace ui {
class HudButton;
class HudWindow;
class Image;
class Layout;
class Popup;
}

class TKAVRI2DSpotLight : public ui::Object {
public:
    static constexpr int32_t MinRadius = 70;
    static constexpr int32_t MaxRadius = 400;
    static constexpr float MinOpacity = 0.5f;
    static constexpr float MaxOpacity = 1.0f;

    // Button tags.
    static constexpr intptr_t TagOpacityInc = 1;
    static constexpr intptr_t TagOpacityDec = 2;
    static constexpr intptr_t TagShape = 3;
    static constexpr intptr_t TagClose = 999;
    // Shape tags.
    static constexpr intptr_t ShapeRectangle = 1;
    static constexpr intptr_t ShapeCircle = 2;
    static constexpr intptr_t ShapeTriangle = 3;
    static constexpr intptr_t ShapeStar = 4;
    static QString ShapeData(intptr_t AShape);

    // Fills its parent; the hole starts at the parent's centre.
    explicit TKAVRI2DSpotLight(ui::Object* AOwner);
    ~TKAVRI2DSpotLight() override;

    int32_t Radius() const { return FRadius; }
    void SetRadius(int32_t Value);
    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t Value);
    uint32_t StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(uint32_t Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    bool Show() const { return visible(); }
    void SetShow(bool Value);
    intptr_t Shape() const { return FShape; }

    void SetSizeBitmap(const gfx::Bitmap& B);
    void SetCloseBitmap(const gfx::Bitmap& B);
    void SetOpacityIncBitmap(const gfx::Bitmap& B);
    void SetOpacityDecBitmap(const gfx::Bitmap& B);
    void SetShapeBitmap(const gfx::Bitmap& B);

    // Cuts the hole centred on (X, Y), repainting only the old and the new hole's box.
    void PaintHole(float X, float Y);
    bool HasHole() const { return FHasHole; }
    QPointF HoleCenter() const { return {FOldx, FOldy}; }
    // The hole's square grown by the outline's width, in the spotlight's coordinates.
    QRectF HoleBox() const;

    ui::Image* SizeImage() const { return FSizeImage; }
    ui::Image* BtnOpacityInc() const { return FBtnOpacityInc; }
    ui::Image* BtnOpacityDec() const { return FBtnOpacityDec; }
    ui::Image* BtnClose() const { return FBtnClose; }
    ui::Image* BtnShape() const { return FBtnShape; }
    ui::Popup* ShapePopup() const { return FPopup; }
    ui::HudButton* PopupButton(intptr_t AShape) const;

    // The button and shape handlers, dispatching on the sender's tag.
    void ButtonClick(ui::Object* Sender);
    void ShapeClick(ui::Object* Sender);

protected:
    void paint(QPainter& painter) override;
    void mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;
    void mouseMove(ui::ShiftState shift, float x, float y) override;
    void mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;

private:
    ui::Image* NewButton(intptr_t ATag);
    ui::HudButton* NewShapeButton(const QString& ACaption, intptr_t ATag);
    void SetButtonBitmap(ui::Image* AButton, const gfx::Bitmap& B);
    void PlaceControls();
    // The hole's box on whole pixels, and its tile at the device pixel ratio.
    QRect TileRect() const;
    // The box of the hole now on screen, cut at FOldRadius.
    QRect ShownTileRect() const;
    const QImage& Tile(qreal ADpr);

    float FOldx = 0;
    float FOldy = 0;
    // The radius of the hole now on screen: a new radius is stored before the old box is repainted.
    int32_t FOldRadius = 100;
    bool FHasHole = false;
    ui::Image* FSizeImage = nullptr;
    ui::Image* FBtnOpacityInc = nullptr;
    ui::Image* FBtnOpacityDec = nullptr;
    ui::Image* FBtnClose = nullptr;
    ui::Image* FBtnShape = nullptr;
    int32_t FRadius = 100;
    bool FMove = false;
    QPointF FResizePos;
    bool FResize = false;
    intptr_t FShape = ShapeCircle;
    TvgPathData FShapePath;
    ui::Popup* FPopup = nullptr;
    ui::HudWindow* FPopupWin = nullptr;
    ui::Layout* FPopupLayout = nullptr;
    ui::HudButton* FPopupBtnRectangle = nullptr;
    ui::HudButton* FPopupBtnCircle = nullptr;
    ui::HudButton* FPopupBtnStar = nullptr;
    ui::HudButton* FPopupBtnTriangle = nullptr;
    uint32_t FColor = 0xFF2F2F2F;
    uint32_t FStrokeColor = 0xFF00FF00;
    float FStrokeThickness = 5;

    // The hole's tile and what it was made for.
    QImage FTile;
    struct TileKey {
        QRectF Box; // the hole's box relative to the tile's whole-pixel corner
        qreal Dpr = 0;
        int32_t Radius = 0;
        intptr_t Shape = 0;
        uint32_t Color = 0, StrokeColor = 0;
        float Thickness = 0;
        bool operator==(const TileKey&) const = default;
    } FTileKey;
};
