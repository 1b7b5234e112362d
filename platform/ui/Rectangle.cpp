#include "platform/ui/Rectangle.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

Rectangle::Rectangle(Object* parent)
    : Shape(parent)
{
}

void Rectangle::setRadius(float x, float y)
{
    m_xRadius = std::max(0.0f, x);
    m_yRadius = std::max(0.0f, y);
    repaint();
}

void Rectangle::setCorners(uint8_t corners)
{
    m_corners = corners;
    repaint();
}

void Rectangle::setSides(uint8_t sides)
{
    m_sides = sides;
    repaint();
}

QPainterPath Rectangle::outline(const QRectF& r) const
{
    QPainterPath path;
    const qreal rx = std::min<qreal>(m_xRadius, r.width() / 2);
    const qreal ry = std::min<qreal>(m_yRadius, r.height() / 2);
    if (rx <= 0 || ry <= 0 || m_corners == 0) {
        path.addRect(r);
        return path;
    }
    auto round = [this](Corner c) { return (m_corners & c) != 0; };
    // Clockwise from the top-left, each chosen corner an elliptic quarter.
    path.moveTo(r.left() + (round(crTopLeft) ? rx : 0), r.top());
    if (round(crTopRight))
        path.arcTo(r.right() - 2 * rx, r.top(), 2 * rx, 2 * ry, 90, -90);
    else
        path.lineTo(r.topRight());
    if (round(crBottomRight))
        path.arcTo(r.right() - 2 * rx, r.bottom() - 2 * ry, 2 * rx, 2 * ry, 0, -90);
    else
        path.lineTo(r.bottomRight());
    if (round(crBottomLeft))
        path.arcTo(r.left(), r.bottom() - 2 * ry, 2 * rx, 2 * ry, 270, -90);
    else
        path.lineTo(r.bottomLeft());
    if (round(crTopLeft))
        path.arcTo(r.left(), r.top(), 2 * rx, 2 * ry, 180, -90);
    else
        path.lineTo(r.topLeft());
    path.closeSubpath();
    return path;
}

void Rectangle::paint(QPainter& painter)
{
    const QRectF r = shapeRect();
    const QPainterPath path = outline(r);
    if (fill().visible())
        painter.fillPath(path, fill().toQBrush(localRect()));
    const QPen pen = strokePen();
    if (pen.style() == Qt::NoPen || m_sides == 0)
        return;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_sides == sdAll) {
        painter.drawPath(path);
        return;
    }
    if (m_sides & sdTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (m_sides & sdLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (m_sides & sdBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (m_sides & sdRight)
        painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace ui
