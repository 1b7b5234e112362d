/*
 * Shows one colour in a rounded swatch, with a checkerboard behind it when the colour is not fully
 * opaque. setColor repaints and fires OnChange only when the RGBA value differs. paintSwatch is
 * static, so other colour controls draw the same swatch.
 */
#include "platform/ui/ColorBox.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

ColorBox::ColorBox(Object* parent)
    : Object(parent)
{
    setSize(52, 66);
}

void ColorBox::setColor(const QColor& color)
{
    // Compares rgba() values, so colours held in different specs but with equal 8-bit channels
    // count as unchanged.
    if (color.rgba() == m_color.rgba())
        return;
    m_color = color;
    repaint();
    detail::dispatch(OnChange, this);
}

void ColorBox::paintSwatch(QPainter& painter, const QRectF& rect, const QColor& color, float radius)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    if (color.alpha() < 255) {
        constexpr int cell = 5;
        painter.fillRect(rect, QColor(0xFF, 0xFF, 0xFF));
        // Rows alternate their starting column, so the grey 5 px cells fall on every other square.
        // The clip keeps overhanging cells inside the rounded shape.
        for (int y = 0; y * cell < rect.height(); ++y)
            for (int x = (y % 2); x * cell < rect.width(); x += 2)
                painter.fillRect(QRectF(rect.left() + x * cell, rect.top() + y * cell, cell, cell), QColor(0xC8, 0xC8, 0xC8));
    }
    painter.fillRect(rect, color);
    painter.restore();
    painter.setPen(QPen(hud::fieldOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void ColorBox::paint(QPainter& painter) { paintSwatch(painter, localRect().adjusted(0.5, 0.5, -0.5, -0.5), m_color, hud::fieldRadius); }

} // namespace ui
