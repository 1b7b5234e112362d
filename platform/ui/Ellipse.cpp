/*
 * Draws an ellipse in the shape's rectangle, with the shape's pen and its fill brush.
 */
#include "platform/ui/Ellipse.h"

#include <QPainter>

namespace ui {

Ellipse::Ellipse(Object* parent)
    : Shape(parent)
{
}

void Ellipse::paint(QPainter& painter)
{
    painter.setPen(strokePen());
    painter.setBrush(fill().toQBrush(localRect()));
    painter.drawEllipse(shapeRect());
}

} // namespace ui
