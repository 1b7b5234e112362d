/*
 * Holds a painted shape's fill and stroke settings, and every setter repaints. shapeRect and
 * strokePen share one test, so a hidden or zero-thick stroke neither insets the outline nor draws.
 */
#include "platform/ui/Shape.h"

namespace ui {

Shape::Shape(Object* parent)
    : Object(parent)
{
}

void Shape::setFill(const Brush& fill)
{
    m_fill = fill;
    repaint();
}

void Shape::setStroke(const Brush& stroke)
{
    m_stroke = stroke;
    repaint();
}

void Shape::setStrokeThickness(float thickness)
{
    m_thickness = std::max(0.0f, thickness);
    repaint();
}

void Shape::setStrokeCap(Qt::PenCapStyle cap)
{
    m_cap = cap;
    repaint();
}

void Shape::setStrokeJoin(Qt::PenJoinStyle join)
{
    m_join = join;
    repaint();
}

void Shape::setStrokeDash(Qt::PenStyle dash)
{
    m_dash = dash;
    repaint();
}

QRectF Shape::shapeRect() const
{
    const QRectF r = localRect();
    if (!m_stroke.visible() || m_thickness <= 0)
        return r;
    // E.g. a thickness of 4 on a 100 by 50 rectangle gives (2,2,96,46), so a pen centred on that
    // line reaches exactly the object's edge.
    const qreal half = m_thickness / 2;
    return r.adjusted(half, half, -half, -half);
}

QPen Shape::strokePen() const
{
    if (!m_stroke.visible() || m_thickness <= 0)
        return Qt::NoPen;
    // The brush is built over the whole local rectangle, so a gradient runs across the object as a
    // whole.
    QPen pen(m_stroke.toQBrush(localRect()), m_thickness, m_dash, m_cap, m_join);
    return pen;
}

} // namespace ui
