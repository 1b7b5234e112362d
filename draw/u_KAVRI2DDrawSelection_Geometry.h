#pragma once
// Arithmetic of the selection frame that needs no scene: handle places, the rotate gesture's
// angle and the layer's reference geometry while it is moved or resized.
#include <QPointF>

// The frame is this much larger than its layer on every side.
constexpr float SelectionMargin = 5.0f;
constexpr float SelectionMinSize = 15.0f;
constexpr float SelectionHandleSize = 15.0f;
constexpr float SelectionCloseSize = 20.0f;

struct TSelectionHandles {
    QPointF Rotate; // centred on the top edge, half above it
    QPointF Resize; // bottom-right corner
    QPointF Close;  // top-right corner
};

TSelectionHandles SelectionHandlePositions(float AWidth, float AHeight);

// A press on the resize handle, all its edges included (frame coordinates).
bool InResizeHandle(float AWidth, float AHeight, float AX, float AY);

// Brings an angle into [-180, 360): the remainder of a division by 360 toward zero, then
// anything below -180 goes up by a turn.
float NormaliseSelectionAngle(float AAngle);

// The frame's angle after one move of the rotate gesture: turned by the angle between the press
// point and the pointer, both taken about (AWidth/2, AHeight/2) in the handle's coordinates.
// A zero-length vector turns nothing, and rounding can never make the angle NaN.
float RotateSelectionAngle(float AAngle, QPointF ADown, QPointF APoint, float AWidth, float AHeight);

// A motion of ADelta (scene units) in reference units: the layer's reference size against the
// size it is shown at. A layer shown with no size leaves the reference as it is.
float SelectionReferenceDelta(float ADelta, float AOrgSize, float ALayerSize);

// The layer's reference size after it has been resized from AOldLayerSize to ANewLayerSize.
float SelectionResizedReference(float AOrgSize, float AOldLayerSize, float ANewLayerSize);
