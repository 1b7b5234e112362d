/*
 * Places layers on the canvas and tests pointer rectangles against possibly turned frames.
 * ZoomPlacement scales a layer's reference geometry about the canvas centre. FrameToParent builds
 * the frame transform that MappedBox and RectTouchesFrame take. RectTouchesFrame rejects by
 * bounding box first, then checks the frame's own edges.
 */
#include "draw/u_KAVRI2DDrawLayer_Geometry.h"

#include <algorithm>
#include <cmath>

TLayerPlacement ZoomPlacement(const TLayerReference& ARef, float AZoom, float ACanvasWidth, float ACanvasHeight)
{
    // With no reference zoom the factor stays 1, so the layer keeps its reference geometry
    // unchanged.
    const float f = ARef.OrgScale != 0.0f ? AZoom / ARef.OrgScale : 1.0f;
    TLayerPlacement p;
    p.Width = ARef.OrgWidth * f;
    p.Height = ARef.OrgHeight * f;
    // The canvas centre stays fixed. For example, OrgScale 1, zoom 2, Left 10 and a canvas 100
    // wide give X = 20 + 100 * (1 - 2) / 2 = -30.
    p.X = ARef.Left * f + ACanvasWidth * (1.0f - f) / 2.0f;
    p.Y = ARef.TOp * f + ACanvasHeight * (1.0f - f) / 2.0f;
    return p;
}

QTransform FrameToParent(float AX, float AY, float AWidth, float AHeight, float AAngle)
{
    QTransform t;
    t.translate(AX, AY);
    if (AAngle != 0.0f) {
        // Moving to the centre, turning, then moving back turns the frame about its centre instead
        // of its top-left corner.
        t.translate(AWidth / 2.0, AHeight / 2.0);
        t.rotate(AAngle);
        t.translate(-AWidth / 2.0, -AHeight / 2.0);
    }
    return t;
}

TvgRect MappedBox(const QTransform& ATransform, float AWidth, float AHeight)
{
    const QPointF c[4] = {ATransform.map(QPointF(0, 0)), ATransform.map(QPointF(AWidth, 0)),
        ATransform.map(QPointF(AWidth, AHeight)), ATransform.map(QPointF(0, AHeight))};
    // Starting from the first mapped corner means the min and max need no sentinel values.
    TvgRect r {float(c[0].x()), float(c[0].y()), float(c[0].x()), float(c[0].y())};
    for (int i = 1; i < 4; ++i) {
        r.Left = std::min(r.Left, float(c[i].x()));
        r.Right = std::max(r.Right, float(c[i].x()));
        r.Top = std::min(r.Top, float(c[i].y()));
        r.Bottom = std::max(r.Bottom, float(c[i].y()));
    }
    return r;
}

bool RectTouchesFrame(const TvgRect& ARect, const QTransform& AFrameToScene, float AWidth, float AHeight)
{
    if (!BoxTouches(ARect, MappedBox(AFrameToScene, AWidth, AHeight)))
        return false;
    // An unturned frame is its own box.
    if (AFrameToScene.m12() == 0.0 && AFrameToScene.m21() == 0.0)
        return true;
    // Separating axes: the box's two axes are done above; the frame's two edge normals remain.
    const QPointF q[4] = {AFrameToScene.map(QPointF(0, 0)), AFrameToScene.map(QPointF(AWidth, 0)),
        AFrameToScene.map(QPointF(AWidth, AHeight)), AFrameToScene.map(QPointF(0, AHeight))};
    const QPointF r[4] = {{ARect.Left, ARect.Top}, {ARect.Right, ARect.Top}, {ARect.Right, ARect.Bottom},
        {ARect.Left, ARect.Bottom}};
    // A parallelogram's opposite edges are parallel, so its first two edges give both normals.
    for (int e = 0; e < 2; ++e) {
        const QPointF edge = q[e + 1] - q[e];
        const QPointF n(-edge.y(), edge.x());
        double qmin = 1e300, qmax = -1e300, rmin = 1e300, rmax = -1e300;
        for (int i = 0; i < 4; ++i) {
            const double dq = QPointF::dotProduct(q[i], n);
            const double dr = QPointF::dotProduct(r[i], n);
            qmin = std::min(qmin, dq);
            qmax = std::max(qmax, dq);
            rmin = std::min(rmin, dr);
            rmax = std::max(rmax, dr);
        }
        // A little room for rounding, so that an edge that touches still counts.
        const double slack = 1e-6 * std::max(1.0, std::abs(qmax) + std::abs(qmin));
        if (rmax < qmin - slack || rmin > qmax + slack)
            return false;
    }
    return true;
}
