#include "draw/u_KAVRI2DDrawPageRecord.h"

#include <algorithm>

namespace {

TvgRect pointBox(const TDrawEventArray& APoints)
{
    TvgRect box {APoints.front().Position.X, APoints.front().Position.Y, APoints.front().Position.X,
        APoints.front().Position.Y};
    for (const TDrawEvent& ev : APoints) {
        box.Left = std::min(box.Left, ev.Position.X);
        box.Top = std::min(box.Top, ev.Position.Y);
        box.Right = std::max(box.Right, ev.Position.X);
        box.Bottom = std::max(box.Bottom, ev.Position.Y);
    }
    return box;
}

TDrawEvent inputPoint(float AX, float AY, float APressure)
{
    TDrawEvent ev;
    ev.Position = {AX, AY};
    ev.Pressure = APressure;
    return ev;
}

} // namespace

float KAVRILineFrameSide(float AFromDots, float AThickness, float AOrgSide)
{
    // A dot step is at most an eighth of the stroke plus one unit, and the walk's end is rounded
    // to whole units.
    const float shortBy = std::max(AThickness, 0.0f) / 8.0f + 2.0f;
    constexpr float Slack = 1e-3f;
    if (AOrgSide >= AFromDots - Slack && AOrgSide <= AFromDots + shortBy)
        return AOrgSide;
    return AFromDots;
}

TDrawEventArray KAVRIRecordInput(TLayerType AType, const TDrawEventArray& AStored)
{
    if (AStored.empty())
        return {};
    switch (AType) {
    case ltPen:
    case ltBrush:
    case ltMarker:
        return AStored;
    case ltLine: {
        const TvgPoint a = AStored.front().Position;
        const TvgPoint b = AStored.back().Position;
        return {inputPoint(a.X, a.Y, 1.0f), inputPoint(b.X, b.Y, 1.0f)};
    }
    case ltRectangle: {
        // Every dot lies on an edge, so the dots' box is the rectangle; the walk starts at the
        // corner the drag started from.
        const TvgRect box = pointBox(AStored);
        const TvgPoint a = AStored.front().Position;
        return {inputPoint(a.X, a.Y, 1.0f), inputPoint(box.Left + box.Right - a.X, box.Top + box.Bottom - a.Y, 1.0f)};
    }
    case ltEllipse: {
        // The outline touches its box at the four quarter points, which are always among the dots.
        // The walk starts on the side of the release point and turns towards the press point's
        // row, so the corners come back in the order they were dragged.
        const TvgRect box = pointBox(AStored);
        const TvgPoint a = AStored.front().Position;
        const bool towardsRight = a.X - box.Left >= box.Right - a.X;
        const bool downwards = AStored.size() < 2 || AStored[1].Position.Y >= a.Y;
        const float x0 = towardsRight ? box.Left : box.Right;
        const float y0 = downwards ? box.Top : box.Bottom;
        return {inputPoint(x0, y0, 1.0f), inputPoint(box.Left + box.Right - x0, box.Top + box.Bottom - y0, 1.0f)};
    }
    case ltNone:
    case ltVector:
    case ltImage:
        break;
    }
    return {};
}
