/*
 * Draws a small triangle button and, when auto-repeat is on, keeps firing OnClick while the left
 * mouse button is held. The first press creates the repeat timer. Its first tick comes after 400
 * ms and each later one after 60 ms, and mouseUp stops it. A tick clicks only while the button
 * still draws down, so moving the pointer off the button pauses the repeats without stopping the
 * timer.
 */
#include "platform/ui/ArrowButton.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QPainter>
#include <QPolygonF>
#include <QTimer>

namespace ui {

struct ArrowButton::Repeat {
    QTimer timer;
};

ArrowButton::ArrowButton(ArrowDirection direction, Object* parent)
    : Button(parent)
    , m_direction(direction)
{
    setSize(11, 11);
}

ArrowButton::~ArrowButton() = default;

void ArrowButton::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Button::mouseDown(button, shift, x, y);
    if (!m_autoRepeat || button != MouseButton::Left)
        return;
    if (!m_repeat) {
        m_repeat = std::make_unique<Repeat>();
        QObject::connect(&m_repeat->timer, &QTimer::timeout, [this] {
            // Each tick sets the interval to 60 ms. The next press starts again at 400 because
            // start(400) resets the interval.
            m_repeat->timer.setInterval(60);
            if (drawDown())
                detail::dispatch(OnClick, this);
        });
    }
    m_repeat->timer.start(400);
}

void ArrowButton::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    if (m_repeat)
        m_repeat->timer.stop();
    Button::mouseUp(button, shift, x, y);
}

void ArrowButton::paint(QPainter& painter)
{
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    if (drawDown() || drawHot()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(drawDown() ? hud::buttonBottom : hud::hotRow);
        painter.drawRoundedRect(localRect(), 2, 2);
    }
    // While pressed, the triangle shifts half a pixel right and down so it looks pushed in.
    const QPointF c = localRect().center() + (drawDown() ? QPointF(0.5, 0.5) : QPointF());
    // At the default 11×11 size, s = 3.08, so an up or down triangle is 6.2 px wide and 3.7 px
    // tall.
    const float s = std::min(width(), height()) * 0.28f;
    QPolygonF tri;
    switch (m_direction) {
    case ArrowDirection::Up:
        tri << c + QPointF(-s, s * 0.6) << c + QPointF(s, s * 0.6) << c + QPointF(0, -s * 0.6);
        break;
    case ArrowDirection::Down:
        tri << c + QPointF(-s, -s * 0.6) << c + QPointF(s, -s * 0.6) << c + QPointF(0, s * 0.6);
        break;
    case ArrowDirection::Left:
        tri << c + QPointF(s * 0.6, -s) << c + QPointF(s * 0.6, s) << c + QPointF(-s * 0.6, 0);
        break;
    case ArrowDirection::Right:
        tri << c + QPointF(-s * 0.6, -s) << c + QPointF(-s * 0.6, s) << c + QPointF(s * 0.6, 0);
        break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(hud::text);
    painter.drawPolygon(tri);
}

} // namespace ui
