#include "draw/u_KAVRI2DDrawLib.h"

#include "draw/_unitexDefine.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr TCalcAngle calc;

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

void addDot(TDrawEventArray& out, float x, float y, float w)
{
    TDrawEvent ev;
    ev.Position = {x, y};
    ev.Pressure = w;
    out.push_back(ev);
}

void walk(TvgPoint S, TvgPoint E, const WidthRule& rule, TDrawEventArray& out)
{
    out.clear();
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

    out.reserve(out.size() + std::size_t(n));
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
            addDot(out, cx, cy, w);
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

} // namespace

void LineToPolygon(TvgPoint P1, TvgPoint P2, std::vector<TvgPoint>& APolygon, float AWidth, float AAngle)
{
    const float r = AWidth / 2.0f;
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
    // As the walk decides: no step at all, or a first step that does not emit.
    const float ex = ANew.X - ALast.X;
    const float ey = ANew.Y - ALast.Y;
    if (!std::isfinite(ex) || !std::isfinite(ey) || std::fabs(ex) > MaxStepSpan || std::fabs(ey) > MaxStepSpan)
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
    for (float a = 0.0f; a < 360.0f; a += 0.5f) {
        const TvgPoint p = GetEllipsePoint(rx, ry, cx, cy, a);
        addDot(APoints, p.X, p.Y, AWidth);
    }
}
