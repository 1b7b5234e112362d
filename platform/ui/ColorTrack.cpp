/*
 * Implements a focusable strip holding a value from 0 to 1, set by the mouse or the arrow keys,
 * and two strips built on it that set a bound ColorQuad's hue or its alpha. setValue clamps,
 * repaints, pushes the value into the quad through applyTo and fires OnChange. Binding a quad
 * pushes the current value at once. Subclasses paint the strip, and the base draws the frame and
 * the marker.
 */
#include "platform/ui/ColorTrack.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorQuad.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

ColorTrack::ColorTrack(Object* parent)
    : Object(parent)
{
    setSize(152, 14);
    setCanFocus(true);
}

void ColorTrack::setValue(float value)
{
    value = std::clamp(value, 0.0f, 1.0f);
    // An unchanged value does nothing, so dragging in place fires no OnChange.
    if (value == m_value)
        return;
    m_value = value;
    repaint();
    if (ColorQuad* q = m_quad.get())
        applyTo(*q);
    detail::dispatch(OnChange, this);
}

void ColorTrack::setColorQuad(ColorQuad* quad)
{
    m_quad = quad;
    if (quad)
        applyTo(*quad);
}

void ColorTrack::pick(float x, float y)
{
    // Example: on the default 152 px horizontal strip, x = 38 gives 0.25. setValue clamps points
    // outside the strip.
    setValue(isVertical() ? (height() > 0 ? y / height() : 0) : (width() > 0 ? x / width() : 0));
}

void ColorTrack::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button == MouseButton::Left)
        pick(x, y);
}

void ColorTrack::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (isMouseDown())
        pick(x, y);
}

void ColorTrack::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    if (key == Qt::Key_Left || key == Qt::Key_Up) {
        // Each arrow key moves the value by 0.01, so 100 presses cross the whole strip.
        setValue(m_value - 0.01f);
        key = 0;
    } else if (key == Qt::Key_Right || key == Qt::Key_Down) {
        setValue(m_value + 0.01f);
        key = 0;
    }
}

void ColorTrack::paint(QPainter& painter)
{
    const QRectF r = localRect().adjusted(0.5, 0.5, -0.5, -0.5);
    paintStrip(painter, r);
    painter.setPen(QPen(isFocused() ? hud::focus : hud::fieldOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    // The marker: a light bar across the strip with dark edges.
    const QRectF bar = isVertical() ? QRectF(0, m_value * height() - 2, width(), 4) : QRectF(m_value * width() - 2, 0, 4, height());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(bar.adjusted(0.5, 0.5, -0.5, -0.5));
}

HueTrack::HueTrack(Object* parent)
    : ColorTrack(parent)
{
}

void HueTrack::paintStrip(QPainter& painter, const QRectF& rect)
{
    QLinearGradient g(rect.topLeft(), isVertical() ? rect.bottomLeft() : rect.topRight());
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsvF(i == 6 ? 0 : i / 6.0f, 1, 1));
    painter.fillRect(rect, g);
}

void HueTrack::applyTo(ColorQuad& quad) { quad.setHue(value()); }

AlphaTrack::AlphaTrack(Object* parent)
    : ColorTrack(parent)
{
    setValue(1);
}

void AlphaTrack::paintStrip(QPainter& painter, const QRectF& rect)
{
    QColor c = colorQuad() ? colorQuad()->color() : QColor(Qt::white);
    // The checkerboard goes under the gradient so the transparent end shows through.
    ColorBox::paintSwatch(painter, rect, Qt::transparent, 0);
    QLinearGradient g(rect.topLeft(), isVertical() ? rect.bottomLeft() : rect.topRight());
    c.setAlpha(0);
    g.setColorAt(0, c);
    c.setAlpha(255);
    g.setColorAt(1, c);
    painter.fillRect(rect, g);
}

void AlphaTrack::applyTo(ColorQuad& quad) { quad.setAlpha(value()); }

} // namespace ui
