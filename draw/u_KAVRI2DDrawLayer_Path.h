#pragma once
// The points, attributes, hit tests, eraser and picture of one stroke or shape, without the
// scene: the stroke and shape layers wrap one of these.
//
// The picture is painted from the points at whatever resolution it is shown, so a stroke costs
// memory in proportion to its points, never to its area.
#include "draw/u_KAVRI2DDrawDefine.h"
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"

#include <QPainterPath>
#include <QTransform>

class QPainter;

// Rows of a 32-bit premultiplied picture, to paint straight into.
struct TPictureRows {
    uchar* Bits = nullptr;
    qsizetype BytesPerLine = 0;
    int Width = 0, Height = 0;
};

// Which family member the points belong to; decides how input points become stored points,
// how they are drawn and which points the eraser looks at.
enum class TPathKind : uint8_t { Pen, Brush, Marker, Line, Rectangle, FillRectangle, Ellipse, Vector };

// Stored points to scene coordinates, with boxes that let a test reject a layer before it looks
// at any point.
struct TPathMapping {
    QTransform StoredToScene;
    QTransform FrameToScene; // the layer's own coordinates, (0, 0)-(Width, Height)
    float Width = 0.0f;
    float Height = 0.0f;
    TvgRect PointBox; // the stored points, axis-aligned, in the scene
};

class TKAVRI2DPathModel {
public:
    explicit TKAVRI2DPathModel(TPathKind AKind)
        : FKind(AKind)
    {
    }

    TPathKind Kind() const { return FKind; }

    const TDrawInfo& DrawInfo() const { return FDrawInfo; }
    void SetDrawInfo(const TDrawInfo& AValue) { FDrawInfo = AValue; }

    // Vector shapes only: the outline drawn fitted into the frame less one stroke width.
    void SetVectorPath(const QPainterPath& APath) { FVectorPath = APath; }
    const QPainterPath& VectorPath() const { return FVectorPath; }

    // Builds the stored points from a finished stroke's input points and works out the frame that
    // holds them with half a stroke width to spare. An empty array changes nothing (false).
    bool SetDrawEvent(const TDrawEventArray& AInput, TLayerPlacement& AFrame);

    // The stored points, relative to (MinX, MinY), in layer units.
    const TDrawEventArray& DrawEvent() const { return FDrawEvent; }
    // The box of each run of RunLength stored points and the point before it, which starts the
    // run's first segment: a strip of the picture passes over the runs it misses unread.
    static constexpr std::size_t RunLength = 16;
    const std::vector<TvgRect>& RunBoxes() const { return FRunBoxes; }
    // Puts back a saved point array (the eraser command's undo and redo); the frame stays.
    void ReplaceDrawEvent(const TDrawEventArray& AValue);
    // Puts back the size of the frame the points were set in (a page reader's rebuilt layer).
    void SetPathSize(float AWidth, float AHeight)
    {
        FPathWidth = AWidth;
        FPathHeight = AHeight;
    }

    float PathWidth() const { return FPathWidth; }
    float PathHeight() const { return FPathHeight; }
    float MinX() const { return FMinX; }
    float MinY() const { return FMinY; }

    // AFrameToScene maps the layer's own coordinates (0, 0)-(AWidth, AHeight) to the scene; the
    // stored points are first stretched by the size change since they were set.
    TPathMapping Mapping(const QTransform& AFrameToScene, float AWidth, float AHeight) const;

    // Every stored point lies inside the frame (true unless a damaged file gave a negative
    // thickness): a test may then reject by the frame's box alone.
    bool PointsWithinFrame() const
    {
        return FDrawEvent.empty()
            || (FPointBox.Left >= 0 && FPointBox.Top >= 0 && FPointBox.Right <= FPathWidth && FPointBox.Bottom <= FPathHeight);
    }

    // Layer under a pointer or rubber band (scene coordinates).
    bool IntersectRect(const TvgRect& ARect, const TPathMapping& AMap) const;
    // Would the eraser square or rectangle touch a point? Changes nothing.
    bool InEraser(const TvgRect& ARect, const TPathMapping& AMap) const;
    // Marks the points in the rectangle as erased; true when a mark changed (the picture must be
    // drawn again), false when nothing did.
    bool Eraser(const TvgRect& ARect, const TPathMapping& AMap);
    // The square of side AWidth about the segment's end point.
    static TvgRect EraserSquare(TvgPoint p2, float AWidth);

    // Paints the picture with AScaleX x AScaleY device pixels per path unit, (0, 0) at the
    // painter's origin. The painter should not turn or scale: dots are stamped as pixels.
    void Paint(QPainter& APainter, double AScaleX, double AScaleY) const;
    // The same pixels as Paint through a painter on that picture moved to AAt, cut by AClip
    // (device pixels), at full opacity, with none of the painter's cost per call. False, and
    // nothing painted, for the kinds that need the painter (marker, filled box, vector shape).
    bool PaintsOnRows() const
    {
        return FKind != TPathKind::Marker && FKind != TPathKind::FillRectangle && FKind != TPathKind::Vector;
    }
    bool PaintOnRows(const TPictureRows& ARows, const QRectF& AClip, QPointF AAt, double AScaleX, double AScaleY) const;

private:
    void pointsChanged();
    void paintMarker(QPainter& APainter, double AScaleX, double AScaleY) const;
    TvgRect liveBox() const; // of the points not erased
    bool eraserSeesErased() const;
    bool anyInRect(const TvgRect& ARect, const TPathMapping& AMap, bool includeErased) const;

    TPathKind FKind;
    TDrawInfo FDrawInfo;
    TDrawEventArray FDrawEvent;
    QPainterPath FVectorPath;
    float FPathWidth = 0.0f;
    float FPathHeight = 0.0f;
    float FMinX = 0.0f;
    float FMinY = 0.0f;
    int FLiveCount = 0; // points not erased
    TvgRect FPointBox;  // of the stored points, in path units
    std::vector<TvgRect> FRunBoxes;
};

// Round dots of one colour (ARGB) stamped the way a finished pen or brush stroke stamps its own,
// one to one onto the painter, each on whole pixels. Each dot is ADiameter wide, or as wide as its
// own pressure when ADiameter is 0.
void StampDots(QPainter& APainter, uint32_t AColor, const TDrawEventArray& ADots, float ADiameter);

