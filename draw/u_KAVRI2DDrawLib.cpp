/*
 * Turns stroke input into arrays of dots. Pen, line and brush segments go through
 * DrawLibWalk::walk, and addDot appends each dot it emits with the diameter in Pressure. Ellipse
 * outlines are sampled by angle, and a marker segment becomes a nib polygon. GetPenPoints and
 * GetBrushPoints carry state between calls through their reference arguments, so each call of one
 * stroke gets the same last point, and for the brush the same last width. PenPointsAny repeats the
 * walk's first-step test without building any dots.
 */
#include "draw/u_KAVRI2DDrawLib.h"

#include "draw/_unitexDefine.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr TCalcAngle calc;

using DrawLibWalk::WidthRule;

void addDot(TDrawEventArray& out, float x, float y, float w)
{
    TDrawEvent ev;
    ev.Position = {x, y};
    ev.Pressure = w;
    out.push_back(ev);
}

void walk(TvgPoint S, TvgPoint E, const WidthRule& rule, TDrawEventArray& out)
{
    // DrawLibWalk::walk only appends through the callback, so the array is emptied here first; a
    // rejected segment then leaves it empty rather than holding the previous segment's dots.
    out.clear();
    DrawLibWalk::walk(S, E, rule, [&](float x, float y, float w) { addDot(out, x, y, w); });
}

} // namespace

void LineToPolygon(TvgPoint P1, TvgPoint P2, std::vector<TvgPoint>& APolygon, float AWidth, float AAngle)
{
    const float r = AWidth / 2.0f;
    // e1 and e2 place a point half the width away in two directions set by the angle. The corners
    // run e1(P1), e1(P2), e2(P2), e2(P1) and back to e1(P1), going round the swept band and
    // closing it.
    const auto e1 = [&](TvgPoint p) { return calc.PointFromPoint(p, 360.0f - AAngle, r); };
    const auto e2 = [&](TvgPoint p) { return calc.PointFromPoint(p, 90.0f + AAngle, r); };
    APolygon.clear();
    APolygon.push_back(e1(P1));
    APolygon.push_back(e1(P2));
    APolygon.push_back(e2(P2));
    APolygon.push_back(e2(P1));
    APolygon.push_back(e1(P1));
}

void GetPenPoints(TvgPoint& ALast, TvgPoint ANew, TDrawEventArray& APoints, float AWidth)
{
    walk(ALast, ANew, {AWidth, AWidth, false, 0.0f}, APoints);
    ALast = ANew;
}

bool PenPointsAny(TvgPoint ALast, TvgPoint ANew, float AWidth)
{
    using DrawLibWalk::FarAway;
    // As the walk decides: no step at all, or a first step that does not emit.
    const float ex = ANew.X - ALast.X;
    const float ey = ANew.Y - ALast.Y;
    // Repeats the walk's rejection and rounding, then its first-step test with lastX and lastY
    // still at FarAway; ex 0.4 and ey -0.3 both round to 0, so there is no step and the result is
    // false.
    if (!std::isfinite(ex) || !std::isfinite(ey) || std::fabs(ex) > DrawLibWalk::MaxStepSpan
        || std::fabs(ey) > DrawLibWalk::MaxStepSpan)
        return false;
    const int32_t dx = int32_t(std::nearbyint(ex));
    const int32_t dy = int32_t(std::nearbyint(ey));
    const float w = AWidth;
    if (dy == 0)
        return dx != 0 && std::fabs(ALast.X - FarAway) > w / 8.0f;
    if (dx == 0)
        return std::fabs(ALast.Y - FarAway) > w / 8.0f;
    return std::fabs(ALast.X - FarAway) > w / 8.0f || std::fabs(ALast.Y - FarAway) > w / 8.0f;
}

void GetLinePoints(TvgPoint P1, TvgPoint P2, TDrawEventArray& APoints, float AWidth)
{
    walk(P1, P2, {AWidth, AWidth, false, 0.0f}, APoints);
}

void GetBrushPoints(TvgPoint& ALast, float& ALastWidth, TvgPoint ANew, float APressure, float AMaxWidth,
    float AMinWidth, TDrawEventArray& APoints)
{
    float target = ALastWidth;
    if (APressure == -1.0f) {
        const float d = calc.Distance(ALast, ANew);
        // A drag thins the dot by 10 for each 13 units travelled: AMaxWidth 20 with a gap of 13
        // gives 10, clamped to 1..AMaxWidth; with ALastWidth 20 the 3-unit limit below then raises
        // it to 17.
        target = AMaxWidth - d / 13.0f * 10.0f;
        if (target < 1.0f)
            target = 1.0f;
        if (target > AMaxWidth)
            target = AMaxWidth;
    }
    if (std::fabs(ALastWidth - target) > 3.0f)
        target = ALastWidth >= target ? ALastWidth - 3.0f : ALastWidth + 3.0f;
    walk(ALast, ANew, {ALastWidth, target, true, AMinWidth + 1.0f}, APoints);
    ALast = ANew;
    ALastWidth = target;
}

double DegToRad(double AAngle) { return AAngle / 180.0 * std::numbers::pi; }

TvgPoint GetEllipsePoint(float ARadiusX, float ARadiusY, float ACenterX, float ACenterY, float AAngle)
{
    const double a = DegToRad(AAngle);
    return {float(std::cos(a) * ARadiusX + ACenterX), float(std::sin(a) * ARadiusY + ACenterY)};
}

void GetEllipsePoints(const TvgRect& ARect, TDrawEventArray& APoints, float AWidth)
{
    const float rx = RectWidth(ARect) / 2.0f;
    const float ry = RectHeight(ARect) / 2.0f;
    const float cx = ARect.Left + rx;
    const float cy = ARect.Top + ry;
    APoints.clear();
    APoints.reserve(720);
    // Steps of 0.5 are exact in float, so the loop runs exactly 720 times, matching the reserve;
    // for ARect (0, 0, 100, 50) the first point is (100, 25).
    for (float a = 0.0f; a < 360.0f; a += 0.5f) {
        const TvgPoint p = GetEllipsePoint(rx, ry, cx, cy, a);
        addDot(APoints, p.X, p.Y, AWidth);
    }
}
