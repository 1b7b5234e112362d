/*
 * Keeps a colour both as RGBA and as hue, saturation, brightness and alpha floats, and draws the
 * saturation–brightness square for the current hue. Each setter updates its floats and passes a
 * colour to changed(). changed() repaints, and only when the RGBA value differs does it store the
 * colour, update the bound ColorBox and fire OnChange. Presses and drags map the pointer to
 * saturation and brightness.
 */
#include "platform/ui/ColorQuad.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace ui {

ColorQuad::ColorQuad(Object* parent)
    : Object(parent)
{
    setSize(95, 95);
    setCursor(Qt::CrossCursor);
}

void ColorQuad::changed(const QColor& color)
{
    repaint();
    // The repaint happens even for an unchanged colour, because a new hue on a grey redraws the
    // square without changing the colour.
    if (color.rgba() == m_color.rgba())
        return;
    m_color = color;
    if (ColorBox* box = m_box.get())
        box->setColor(m_color);
    detail::dispatch(OnChange, this);
}

void ColorQuad::setColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    float h = 0, s = 0, v = 0, a = 1;
    rgb.getHsvF(&h, &s, &v, &a);
    if (h >= 0) // greys have no hue: the square keeps the one it has
        m_hue = h;
    m_sat = s;
    m_bright = v;
    m_alpha = a;
    changed(rgb);
}

void ColorQuad::setHue(float hue)
{
    hue = std::clamp(hue, 0.0f, 1.0f);
    if (hue == m_hue)
        return; // a colour given exactly stays exact
    m_hue = hue;
    // A hue of 1 is drawn as 0.9999, while m_hue itself keeps 1.
    changed(QColor::fromHsvF(std::min(m_hue, 0.9999f), m_sat, m_bright, m_alpha));
}

void ColorQuad::setSaturationBrightness(float saturation, float brightness)
{
    m_sat = std::clamp(saturation, 0.0f, 1.0f);
    m_bright = std::clamp(brightness, 0.0f, 1.0f);
    changed(QColor::fromHsvF(std::min(m_hue, 0.9999f), m_sat, m_bright, m_alpha));
}

void ColorQuad::setAlpha(float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    QColor c = m_color;
    // Only the alpha of the stored colour changes, so its RGB stays exact instead of being rebuilt
    // from HSV.
    c.setAlphaF(m_alpha);
    changed(c);
}

void ColorQuad::setColorBox(ColorBox* box)
{
    m_box = box;
    if (box)
        box->setColor(m_color);
}

void ColorQuad::pick(float x, float y)
{
    // Example: on the 95×95 square, x = 47.5 and y = 19 give saturation 0.5 and brightness 0.8. A
    // zero size gives 0.
    setSaturationBrightness(width() > 0 ? x / width() : 0, height() > 0 ? 1 - y / height() : 0);
}

void ColorQuad::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button == MouseButton::Left)
        pick(x, y);
}

void ColorQuad::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (isMouseDown())
        pick(x, y);
}

void ColorQuad::paint(QPainter& painter)
{
    const QRectF r = localRect();
    QLinearGradient across(r.topLeft(), r.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(std::min(m_hue, 0.9999f), 1, 1));
    painter.fillRect(r, across);
    QLinearGradient down(r.topLeft(), r.bottomLeft());
    // This second fill darkens towards black at the bottom over the white-to-hue blend.
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, Qt::black);
    painter.fillRect(r, down);
    painter.setPen(QPen(hud::fieldOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // Black and white rings keep the marker visible on light and on dark colours.
    const QPointF at(m_sat * width(), (1 - m_bright) * height());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(at, 4.5, 4.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(at, 3.5, 3.5);
}

} // namespace ui
