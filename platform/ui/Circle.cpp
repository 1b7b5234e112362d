/*
 * Paints a circle whose diameter is the shape rectangle's shorter side, centred in it, with the
 * fill laid over the whole object rectangle.
 */
#include "platform/ui/Circle.h"

#include <QPainter>

namespace ui {

Circle::Circle(Object* parent)
    : Shape(parent)
{
}

void Circle::paint(QPainter& painter)
{
    const QRectF r = shapeRect();
    const qreal d = std::min(r.width(), r.height());
    painter.setPen(strokePen());
    painter.setBrush(fill().toQBrush(localRect()));
    painter.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
}

} // namespace ui
