#pragma once
// Stroke geometry: the dots of pen and brush strokes, the points of lines and ellipse outlines,
// and the polygon a slanted marker nib sweeps. The live preview and the finished layers both
// build their pictures from these, so a finished stroke looks like its preview.
// Every output array is emptied before it is filled; generated points carry the dot diameter
// in Pressure, Time 0 and Pass false.
#include "draw/u_KAVRI2DDrawDefine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace DrawLibWalk {

// The walk never starts from a position this far away, so the first step always emits.
constexpr float FarAway = 2147483648.0f;

// Segments longer than this (or not finite) come only from damaged data; they would stall the
// board for seconds, so they give no dots.
constexpr float MaxStepSpan = 1.0e6f;

struct WidthRule {
    float width;      // diameter of the first dot
    float target;     // diameter the walk moves to
    bool brush;       // width changes and has floors
    float slopeFloor; // brush: least width in the two sloped cases
};

// Steps a pixel at a time from S towards E (E itself not included) and hands AEmit(x, y, diameter)
// each dot in order.
template <class Emit>
void walk(TvgPoint S, TvgPoint E, const WidthRule& rule, Emit&& AEmit)
{
    const float ex = E.X - S.X;
    const float ey = E.Y - S.Y;
    if (!std::isfinite(ex) || !std::isfinite(ey) || std::fabs(ex) > MaxStepSpan || std::fabs(ey) > MaxStepSpan)
        return;
    const int32_t dx = int32_t(std::nearbyint(ex)); // ties to even under the default rounding mode
    const int32_t dy = int32_t(std::nearbyint(ey));
    const float sx = dx > 0 ? 1.0f : -1.0f;
    const float sy = dy > 0 ? 1.0f : -1.0f;

    enum { Horizontal, Vertical, Flat, Steep } kind;
    float m = 0.0f;
    int32_t n = 0;
    if (dy == 0) {
        kind = Horizontal;
        n = std::abs(dx);
    } else if (dx == 0) {
        kind = Vertical;
        n = std::abs(dy);
    } else {
        m = float(dy) / float(dx);
        if (std::fabs(m) < 1.0f) {
            kind = Flat;
            n = std::abs(dx);
        } else {
            kind = Steep;
            n = std::abs(dy);
        }
    }

    float w = rule.width;
    float dw = 0.0f;
    if (rule.brush && rule.width != rule.target && n != 0) {
        dw = std::fabs(rule.width - rule.target) / float(n);
        if (rule.width > rule.target)
            dw = -dw;
    }
    const float least = (kind == Horizontal || kind == Vertical) ? 2.0f : rule.slopeFloor;

    float cx = S.X;
    float cy = S.Y;
    float lastX = FarAway;
    float lastY = FarAway;
    for (int32_t i = 0; i < n; ++i) {
        bool hit;
        switch (kind) {
        case Horizontal:
            hit = std::fabs(cx - lastX) > w / 8.0f;
            break;
        case Vertical:
            hit = std::fabs(cy - lastY) > w / 8.0f;
            break;
        default:
            hit = std::fabs(cx - lastX) > w / 8.0f || std::fabs(cy - lastY) > w / 8.0f;
            break;
        }
        if (hit) {
            if (rule.brush && w < least)
                w = least;
            AEmit(cx, cy, w);
            lastX = cx;
            lastY = cy;
        }
        switch (kind) {
        case Horizontal:
            cx += sx;
            break;
        case Vertical:
            cy += sy;
            break;
        case Flat:
            cx += sx;
            cy = (cx - S.X) * m + S.Y;
            break;
        case Steep:
            cy += sy;
            cx = (cy - S.Y) / m + S.X;
            break;
        }
        w += dw;
    }
}

} // namespace DrawLibWalk

// Nib angle of the marker, degrees.
constexpr float MarkerNibAngle = 35.0f;

// Closed five-point polygon swept by a nib AWidth long, slanted by AAngle degrees, from P1 to P2.
void LineToPolygon(TvgPoint P1, TvgPoint P2, std::vector<TvgPoint>& APolygon, float AWidth, float AAngle);

// Dots of diameter AWidth from ALast towards ANew (ANew itself not included); ALast becomes ANew.
void GetPenPoints(TvgPoint& ALast, TvgPoint ANew, TDrawEventArray& APoints, float AWidth);
// The same dots handed one by one to AEmit(x, y, diameter), with no array; ALast stays.
template <class Emit>
void ForEachPenPoint(TvgPoint ALast, TvgPoint ANew, float AWidth, Emit&& AEmit)
{
    DrawLibWalk::walk(ALast, ANew, {AWidth, AWidth, false, 0.0f}, AEmit);
}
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
