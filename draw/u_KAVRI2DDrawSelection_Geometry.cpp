/*
 * Holds the selection frame's arithmetic: where the handles sit for a given frame size, whether a
 * point hits the resize square, the frame's angle after a rotate move, and how motion and resizing
 * of the shown layer become changes in its reference units. The functions keep no state and share
 * only the header's constants.
 */
#include "draw/u_KAVRI2DDrawSelection_Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TSelectionHandles SelectionHandlePositions(float AWidth, float AHeight)
{
    TSelectionHandles h;
    // The x centres the handle on the top edge and the y puts half of it above that edge. E.g. a
    // 110-wide frame gives (47.5, -7.5).
    h.Rotate = QPointF(AWidth / 2.0f - SelectionHandleSize / 2.0f, -SelectionHandleSize / 2.0f);
    h.Resize = QPointF(AWidth - SelectionHandleSize, AHeight - SelectionHandleSize);
    h.Close = QPointF(AWidth - SelectionCloseSize, 0.0f);
    return h;
}

bool InResizeHandle(float AWidth, float AHeight, float AX, float AY)
{
    const QPointF p = SelectionHandlePositions(AWidth, AHeight).Resize;
    return AX >= p.x() && AX <= p.x() + SelectionHandleSize && AY >= p.y() && AY <= p.y() + SelectionHandleSize;
}

float NormaliseSelectionAngle(float AAngle)
{
    // E.g. 370 gives 10; -190 gives -190 + 360 = 170; -540 gives -180, which is kept as it is; 359
    // stays 359.
    float r = AAngle - std::trunc(AAngle / 360.0f) * 360.0f;
    if (r < -180.0f)
        r += 360.0f;
    return r;
}

float RotateSelectionAngle(float AAngle, QPointF ADown, QPointF APoint, float AWidth, float AHeight)
{
    const QPointF c(AWidth / 2.0, AHeight / 2.0);
    const QPointF p = ADown - c;
    const QPointF q = APoint - c;
    const double lp = std::hypot(p.x(), p.y());
    const double lq = std::hypot(q.x(), q.y());
    // A pointer on the centre has no direction: a quarter turn there would be a jump the pointer
    // never made.
    if (!(lp > 0.0) || !(lq > 0.0) || !std::isfinite(lp) || !std::isfinite(lq))
        return AAngle;
    // The cosine is clamped because rounding can push it just past ±1, where acos would return
    // NaN.
    const double cosine = std::clamp(QPointF::dotProduct(p, q) / (lp * lq), -1.0, 1.0);
    const float a = float(std::acos(cosine) * 180.0 / std::numbers::pi);
    // acos gives only 0 to 180 degrees, so the sign of the cross product decides which way the
    // frame turns.
    const double cross = q.x() * p.y() - q.y() * p.x();
    const float turned = cross < 0.0 ? AAngle + a : AAngle - a;
    return NormaliseSelectionAngle(turned);
}

float SelectionReferenceDelta(float ADelta, float AOrgSize, float ALayerSize)
{
    // A shown size that is zero, negative or NaN would divide by zero or flip the sign, so the
    // motion is dropped.
    if (!(ALayerSize > 0.0f))
        return 0.0f;
    return ADelta * AOrgSize / ALayerSize;
}

float SelectionResizedReference(float AOrgSize, float AOldLayerSize, float ANewLayerSize)
{
    // E.g. reference 200, shown size going from 100 to 150, gives 300.
    if (!(AOldLayerSize > 0.0f))
        return AOrgSize;
    return AOrgSize / AOldLayerSize * ANewLayerSize;
}
