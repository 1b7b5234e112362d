#include "platform/ui/TrackBar.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace ui {

Thumb::Thumb(TrackBar& track)
    : Object(&track)
    , m_track(track)
{
    setSize(hud::thumbSize, hud::thumbSize);
}

void Thumb::paint(QPainter& painter)
{
    painter.setPen(QPen(hud::thumbStroke, 1));
    painter.setBrush(isMouseOver() || isMouseDown() ? hud::thumbHotFill : hud::thumbFill);
    painter.drawEllipse(localRect().adjusted(0.5, 0.5, -0.5, -0.5));
}

void Thumb::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button != MouseButton::Left)
        return;
    const QPointF inTrack = m_track.absoluteToLocal(localToAbsolute(QPointF(x, y)));
    const float centre = m_track.alongOf(position()) + hud::thumbSize / 2;
    m_track.beginDrag(m_track.alongOf(inTrack), m_track.alongOf(inTrack) - centre);
}

void Thumb::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    m_track.dragTo(m_track.alongOf(m_track.absoluteToLocal(localToAbsolute(QPointF(x, y)))));
}

void Thumb::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseUp(button, shift, x, y);
    m_track.endDrag();
}

TrackBar::TrackBar(Object* parent)
    : Object(parent)
    , m_thumb(new Thumb(*this))
{
    setSize(100, 13);
    placeThumb();
}

void TrackBar::setMin(float min)
{
    m_min = min;
    if (m_max < m_min)
        m_max = m_min;
    if (m_value < m_min)
        changeValue(m_min, true);
    placeThumb();
}

void TrackBar::setMax(float max)
{
    m_max = max;
    if (m_min > m_max)
        m_min = m_max;
    if (m_value > m_max)
        changeValue(m_max, true);
    placeThumb();
}

void TrackBar::setValue(float value) { changeValue(value, true); }

void TrackBar::changeValue(float value, bool notify)
{
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    placeThumb();
    if (notify)
        detail::dispatch(OnChange, this);
}

void TrackBar::setOrientation(Orientation o)
{
    m_orientation = o;
    placeThumb();
}

float TrackBar::valueAt(float along) const
{
    const float length = (m_orientation == Orientation::Horizontal ? width() : height()) - hud::thumbSize;
    if (length <= 0 || m_max <= m_min)
        return m_min;
    float v = m_min + (along - hud::thumbSize / 2) / length * (m_max - m_min);
    if (m_frequency > 0)
        v = m_min + std::round((v - m_min) / m_frequency) * m_frequency;
    return std::clamp(v, m_min, m_max);
}

float TrackBar::positionOf(float value) const
{
    const float length = (m_orientation == Orientation::Horizontal ? width() : height()) - hud::thumbSize;
    if (length <= 0 || m_max <= m_min)
        return hud::thumbSize / 2;
    return hud::thumbSize / 2 + (value - m_min) / (m_max - m_min) * length;
}

void TrackBar::placeThumb()
{
    const float start = positionOf(m_value) - hud::thumbSize / 2;
    if (m_orientation == Orientation::Horizontal)
        m_thumb->setPosition(start, (height() - hud::thumbSize) / 2);
    else
        m_thumb->setPosition((width() - hud::thumbSize) / 2, start);
}

void TrackBar::resized()
{
    placeThumb();
    Object::resized();
}

void TrackBar::beginDrag(float along, float grabOffset)
{
    m_dragging = true;
    m_grabOffset = grabOffset;
    m_valueAtGrab = m_value;
    dragTo(along);
}

void TrackBar::dragTo(float along)
{
    if (!m_dragging)
        return;
    changeValue(valueAt(along - m_grabOffset), m_tracking);
}

void TrackBar::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (!m_tracking && m_value != m_valueAtGrab)
        detail::dispatch(OnChange, this);
}

void TrackBar::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    // A press on the groove puts the thumb's centre under the pointer and drags from there.
    if (button == MouseButton::Left)
        beginDrag(alongOf(QPointF(x, y)), 0);
}

void TrackBar::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    dragTo(alongOf(QPointF(x, y)));
}

void TrackBar::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseUp(button, shift, x, y);
    endDrag();
}

QRectF TrackBar::grooveRect() const
{
    return localRect().adjusted(hud::grooveMargin, hud::grooveMargin, -hud::grooveMargin, -hud::grooveMargin);
}

void TrackBar::paint(QPainter& painter)
{
    painter.setPen(QPen(hud::grooveStroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(grooveRect());
}

HudTrackBar::HudTrackBar(Object* parent)
    : TrackBar(parent)
{
}

void HudTrackBar::paint(QPainter& painter)
{
    const QRectF r = grooveRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hud::grooveTop);
    g.setColorAt(1, hud::grooveBottom);
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    painter.setPen(QPen(hud::grooveStroke, 1));
    painter.setBrush(g);
    painter.drawRoundedRect(r, hud::grooveRadius, hud::grooveRadius);
}

} // namespace ui
