#pragma once
// Layer geometry that needs no scene: the reference geometry a layer keeps for the canvas's
// zoom, the transform of a turned frame, and the bounding-box test.
#include "draw/u_KAVRI2DDrawDefine.h"

#include <QTransform>

// A layer's size and position at the canvas zoom OrgScale.
struct TLayerReference {
    float OrgScale = 0.0f;
    float OrgWidth = 0.0f;
    float OrgHeight = 0.0f;
    float Left = 0.0f;
    float TOp = 0.0f;
};

struct TLayerPlacement {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

// Where the canvas shows a layer at zoom AZoom: the reference geometry scaled by
// AZoom / OrgScale about the centre of a canvas ACanvasWidth x ACanvasHeight.
// A layer without a reference zoom keeps factor 1.
TLayerPlacement ZoomPlacement(const TLayerReference& ARef, float AZoom, float ACanvasWidth, float ACanvasHeight);

// Local coordinates of a frame at (AX, AY), AWidth x AHeight, turned by AAngle degrees about its
// centre, to its parent's coordinates.
QTransform FrameToParent(float AX, float AY, float AWidth, float AHeight, float AAngle);

// The smallest axis-aligned rectangle around (0, 0)-(AWidth, AHeight) mapped through ATransform.
TvgRect MappedBox(const QTransform& ATransform, float AWidth, float AHeight);

// True when the rectangles overlap or touch; neither is normalised.
inline bool BoxTouches(const TvgRect& A, const TvgRect& B)
{
    return A.Left <= B.Right && A.Right >= B.Left && A.Top <= B.Bottom && A.Bottom >= B.Top;
}

// True when ARect overlaps or touches the frame (0, 0)-(AWidth, AHeight) mapped through
// AFrameToScene: a turned frame is hit inside its own outline only, not in the empty corners of
// the box around it.
bool RectTouchesFrame(const TvgRect& ARect, const QTransform& AFrameToScene, float AWidth, float AHeight);

inline bool PointInRect(const TvgRect& R, float x, float y)
{
    return R.Left <= x && x <= R.Right && R.Top <= y && y <= R.Bottom;
}
