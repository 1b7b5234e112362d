#pragma once
// Stroke geometry: the dots of pen and brush strokes, the points of lines and ellipse outlines,
// and the polygon a slanted marker nib sweeps. The live preview and the finished layers both
// build their pictures from these, so a finished stroke looks like its preview.
// Every output array is emptied before it is filled; generated points carry the dot diameter
// in Pressure, Time 0 and Pass false.
#include "draw/u_KAVRI2DDrawDefine.h"

#include <vector>

// Nib angle of the marker, degrees.
constexpr float MarkerNibAngle = 35.0f;

// Closed five-point polygon swept by a nib AWidth long, slanted by AAngle degrees, from P1 to P2.
void LineToPolygon(TvgPoint P1, TvgPoint P2, std::vector<TvgPoint>& APolygon, float AWidth, float AAngle);

// Dots of diameter AWidth from ALast towards ANew (ANew itself not included); ALast becomes ANew.
void GetPenPoints(TvgPoint& ALast, TvgPoint ANew, TDrawEventArray& APoints, float AWidth);
// Whether GetPenPoints would give any dot for that segment, without making them.
bool PenPointsAny(TvgPoint ALast, TvgPoint ANew, float AWidth);

// The same stepping from P1 towards P2.
void GetLinePoints(TvgPoint P1, TvgPoint P2, TDrawEventArray& APoints, float AWidth);

// Dots whose diameter moves from ALastWidth towards a target that falls with the distance
// between input points (APressure -1, a drag) and changes by at most 3 per input point.
// For any other pressure the width is held. ALast becomes ANew, ALastWidth the target.
void GetBrushPoints(TvgPoint& ALast, float& ALastWidth, TvgPoint ANew, float APressure, float AMaxWidth,
    float AMinWidth, TDrawEventArray& APoints);

double DegToRad(double AAngle);

TvgPoint GetEllipsePoint(float ARadiusX, float ARadiusY, float ACenterX, float ACenterY, float AAngle);

// The 720 points of the ellipse inscribed in ARect, every half degree from the rightmost point,
// running downwards first.
void GetEllipsePoints(const TvgRect& ARect, TDrawEventArray& APoints, float AWidth);
