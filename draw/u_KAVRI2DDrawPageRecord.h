#pragma once
// Rebuilding a stroke or shape layer from a page record.
//
// Records hold a layer's stored points, not the input points it was drawn from. Pen, brush and
// marker points are their input already; a line, rectangle or ellipse is drawn again from the
// input that makes the same shape: the line's end points, the rectangle's start corner and the
// corner opposite it, the ellipse's box. The reader then puts the record's own points back, so
// erased marks survive, and gives the layer the record's size and place.
#include "draw/u_KAVRI2DDrawDefine.h"
#include "draw/u_KAVRI2DDrawLayer.h"

// The input a stroke factory takes to rebuild a record's layer; empty for the types that keep
// no points (none, vector, image) and for a record without points.
TDrawEventArray KAVRIRecordInput(TLayerType AType, const TDrawEventArray& AStored);

// One side of the frame a line's stored points were set in. The last dot of a line stops short
// of the release point by up to one dot step, so the dots alone give a frame short on that side
// (AFromDots: the farthest dot plus half a stroke). A line never resized has its reference size
// as that frame: AOrgSide is taken when the dots fit it, and AFromDots otherwise.
float KAVRILineFrameSide(float AFromDots, float AThickness, float AOrgSide);
