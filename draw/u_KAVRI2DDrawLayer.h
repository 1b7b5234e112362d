#pragma once
// Annotation objects of the board: the layer base, the picture layer and the stroke and shape
// layers. A layer shows its picture in its frame (Position, Width, Height, RotateAngle about the
// centre) and keeps the reference geometry through which the canvas places it at every zoom.
// Layers take no pointer input; the canvas and the selection frame do all hit-testing.
#include "draw/u_KAVRI2DDrawDefine.h"
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"
#include "draw/u_KAVRI2DDrawLayer_Path.h"

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Layout.h"

#include <QSize>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>

enum TLayerType : uint8_t {
    ltNone = 0,
    ltPen,
    ltBrush,
    ltMarker,
    ltLine,
    ltRectangle,
    ltEllipse,
    ltVector,
    ltImage
};

// What a layer paints, held apart from the layer: a worker thread may paint it while the GUI
// thread changes or frees the layer.
class TLayerDrawing {
public:
    virtual ~TLayerDrawing() = default;
    // As the layer's PaintDirect, in the layer's own coordinates at the size it had.
    virtual void Paint(QPainter& APainter) const = 0;
    // As the layer's PaintOnRows.
    virtual bool PaintOnRows(const TPictureRows&, const QRect&, const QTransform&) const { return false; }
};

class TKAVRI2DLayer : public ui::Layout {
public:
    ~TKAVRI2DLayer() override;

    // Reference geometry: size and position at the canvas zoom OrgScale. Plain values; the layer
    // never applies them itself (see ZoomPlacement).
    float OrgScale() const { return FRef.OrgScale; }
    void SetOrgScale(float AValue) { FRef.OrgScale = AValue; }
    float OrgWidth() const { return FRef.OrgWidth; }
    void SetOrgWidth(float AValue) { FRef.OrgWidth = AValue; }
    float OrgHeight() const { return FRef.OrgHeight; }
    void SetOrgHeight(float AValue) { FRef.OrgHeight = AValue; }
    float Left() const { return FRef.Left; }
    void SetLeft(float AValue) { FRef.Left = AValue; }
    float TOp() const { return FRef.TOp; }
    void SetTOp(float AValue) { FRef.TOp = AValue; }
    const TLayerReference& Reference() const { return FRef; }
    void SetReference(const TLayerReference& AValue) { FRef = AValue; }

    TLayerType LayerType() const { return FLayerType; }

    // The index the canvas's layer list gave the layer; the layer never reads it.
    int32_t TagIndex = 0;

    // Whether the scene rectangle touches the layer.
    virtual bool IntersectRect(const TvgRect& ARect) const = 0;
    // The layer's picture at its current size (rounded half to even), turned by its angle;
    // the caller owns it.
    std::unique_ptr<gfx::Bitmap> SnapShot() const;

    // The layer's own coordinates (0, 0)-(Width, Height) to the scene's.
    QTransform FrameToScene() const;
    // The axis-aligned box around the turned frame, in the scene.
    TvgRect SceneBox() const;

    // Paints the layer's picture in its own coordinates without the program-wide picture cache,
    // from what the layer holds alone: safe on a worker thread while the GUI thread waits.
    virtual void PaintDirect(QPainter& APainter) const = 0;
    // What PaintDirect paints now, held apart from the layer; GUI thread only.
    virtual std::shared_ptr<const TLayerDrawing> Drawing() const = 0;
    // The pixels PaintDirect paints at full opacity through a painter on the picture with the
    // transform AToPicture, cut by AClip, straight into its rows: a board paints thousands of
    // strokes, many of them only where they cross a thin strip. False, and nothing painted,
    // where only the painter can.
    virtual bool PaintOnRows(const TPictureRows&, const QRect&, const QTransform&) const { return false; }
    // Changes whenever the picture would change at the same frame.
    virtual uint64_t ContentVersion() const = 0;
    // Paints the layer as it paints itself in a scene, kept pictures and all; GUI thread only.
    void PaintShown(QPainter& APainter) { paint(APainter); }

    // Unique for the program's run: an address may be taken again by a later layer.
    uint64_t Serial() const { return FSerial; }

protected:
    TKAVRI2DLayer(TLayerType AType, ui::Object* AParent);
    // A layer that takes children is no longer shown in the board's picture: the board is told.
    void childChanged(ui::Object& AChild, bool AStacking) override;

private:
    TLayerReference FRef;
    TLayerType FLayerType;
    uint64_t FSerial;
};

// A picture stretched over the layer's frame: the board's background, pictures brought over from
// the live video, loaded from files or cut out of the board.
class TKAVRI2DLayerImage : public TKAVRI2DLayer {
public:
    explicit TKAVRI2DLayerImage(ui::Object* AParent = nullptr, bool Interpolation = true);

    const gfx::Bitmap& Bitmap() const { return FBitmap; }
    // The layer's own bitmap, to draw into; the layer repaints.
    gfx::Bitmap& Bitmap();
    // Copies the pixels and size; the caller keeps its bitmap.
    void SetBitmap(const gfx::Bitmap& AValue);
    // True stretches without smoothing.
    bool DisableInterpolation() const { return FDisableInterpolation; }
    void SetDisableInterpolation(bool AValue);

    // Inside the turned picture only, edges included.
    bool IntersectRect(const TvgRect& ARect) const override;
    // Clears the square of side AThickness about p2 to transparent.
    bool Eraser(TvgPoint p1, TvgPoint p2, float AThickness);
    // Clears the part of the picture under the scene rectangle to transparent; false when the
    // rectangle misses the picture.
    bool Eraser(const TvgRect& ARect);

    void PaintDirect(QPainter& APainter) const override;
    std::shared_ptr<const TLayerDrawing> Drawing() const override;
    uint64_t ContentVersion() const override;

protected:
    void paint(QPainter& APainter) override;

private:
    gfx::Bitmap FBitmap;
    bool FDisableInterpolation;
    uint64_t FVersion = 1;
};

// Base of the stroke and shape layers: the points of one stroke and the attributes it was drawn
// with. The picture is painted from the points at the size it is shown.
class TKAVRI2DLayerPath : public TKAVRI2DLayer {
public:
    ~TKAVRI2DLayerPath() override;

    const TDrawInfo& DrawInfo() const { return FModel->DrawInfo(); }
    // Must be set before the points, which are built with its thickness.
    void SetDrawInfo(const TDrawInfo& AValue);

    // The stored points, relative to (MinX, MinY).
    const TDrawEventArray& DrawEvent() const { return FModel->DrawEvent(); }
    // Builds the stored points from a stroke's input points, sizes and places the layer around
    // them. An empty array changes nothing.
    void SetDrawEvent(const TDrawEventArray& AValue);
    // Puts back a saved point array (the eraser command's undo and redo); the frame stays.
    void ReplaceDrawEvent(const TDrawEventArray& AValue);
    // Puts back the size of the frame the points were set in, as a page reader knows it.
    void SetPathSize(float AWidth, float AHeight);

    float PathWidth() const { return FModel->PathWidth(); }
    float PathHeight() const { return FModel->PathHeight(); }
    float MinX() const { return FModel->MinX(); }
    float MinY() const { return FModel->MinY(); }

    bool IntersectRect(const TvgRect& ARect) const override;
    // The eraser's square of side AWidth about p2 (p1 is not used).
    bool InEraser(TvgPoint p1, TvgPoint p2, float AWidth) const;
    bool InEraser(const TvgRect& ARect) const;
    // Marks the points under the eraser; true when a mark changed and the picture was redrawn.
    bool Eraser(TvgPoint p1, TvgPoint p2, float AWidth);
    bool Eraser(const TvgRect& ARect);

    const TKAVRI2DPathModel& Model() const { return *FModel; }

    void PaintDirect(QPainter& APainter) const override;
    std::shared_ptr<const TLayerDrawing> Drawing() const override;
    bool PaintOnRows(const TPictureRows& ARows, const QRect& AClip, const QTransform& AToPicture) const override;
    uint64_t ContentVersion() const override { return FVersion; }

protected:
    TKAVRI2DLayerPath(TPathKind AKind, TLayerType AType, ui::Object* AParent);
    void paint(QPainter& APainter) override;
    void PointsChanged();
    // The points to change; a drawing handed out keeps the points it was made with.
    TKAVRI2DPathModel& model();

private:
    bool mayTouch(const TvgRect& ARect) const;

    // Shared with the drawings handed out, copied before a change while one holds it.
    std::shared_ptr<TKAVRI2DPathModel> FModel;
    uint64_t FVersion = 1;
    QSize FLastPaintSize;
    uint64_t FLastPaintVersion = 0;
};

class TKAVRI2DLayerPen : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerPen(ui::Object* AParent = nullptr);
};

class TKAVRI2DLayerBrush : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerBrush(ui::Object* AParent = nullptr);
};

class TKAVRI2DLayerMarker : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerMarker(ui::Object* AParent = nullptr);
};

class TKAVRI2DLayerLine : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerLine(ui::Object* AParent = nullptr);
};

class TKAVRI2DLayerRectangle : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerRectangle(ui::Object* AParent = nullptr);

protected:
    TKAVRI2DLayerRectangle(TPathKind AKind, ui::Object* AParent);
};

// Outlined and filled with the stroke colour; hit anywhere inside its frame.
class TKAVRI2DLayerFillRectangle : public TKAVRI2DLayerRectangle {
public:
    explicit TKAVRI2DLayerFillRectangle(ui::Object* AParent = nullptr);
};

class TKAVRI2DLayerEllipse : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerEllipse(ui::Object* AParent = nullptr);
};

// An SVG path stroked into the frame; it keeps no points, so the stroke eraser passes it by.
class TKAVRI2DLayerVector : public TKAVRI2DLayerPath {
public:
    explicit TKAVRI2DLayerVector(ui::Object* AParent = nullptr);
    // Must be set before the points. Empty text changes nothing.
    void SetVectorData(const QString& AValue);
};
