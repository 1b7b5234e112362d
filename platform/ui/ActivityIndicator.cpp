/*
 * Draws twelve rounded spokes around the centre and, while animating, moves the brightest one on
 * every 80 ms. setAnimating starts or stops the QTimer, and each tick calls advance only while the
 * indicator is shown. paint fades each spoke by how far it lies behind the current frame. When not
 * animating, every spoke has the same dim alpha of 0.3.
 */
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace ui {

namespace {
constexpr int spokes = 12;
constexpr int stepMs = 80;
}

struct ActivityIndicator::Timer {
    QTimer timer;
};

ActivityIndicator::ActivityIndicator(Object* parent)
    : Object(parent)
    , m_timer(std::make_unique<Timer>())
{
    setSize(32, 32);
    setHitTest(false);
    m_timer->timer.setInterval(stepMs);
    QObject::connect(&m_timer->timer, &QTimer::timeout, [this] {
        // While hidden, the tick leaves the frame and the picture unchanged.
        if (isShown())
            advance();
    });
}

ActivityIndicator::~ActivityIndicator() = default;

void ActivityIndicator::setAnimating(bool on)
{
    m_animating = on;
    if (on)
        m_timer->timer.start();
    else
        m_timer->timer.stop();
    repaint();
}

void ActivityIndicator::advance()
{
    m_frame = (m_frame + 1) % spokes;
    repaint();
}

void ActivityIndicator::paint(QPainter& painter)
{
    // The integer division happens before the conversion: a 33-pixel-wide indicator gives r = 16.
    const float r = std::min(width(), height()) / 2;
    painter.translate(width() / 2, height() / 2);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < spokes; ++i) {
        // The spoke of the current frame is the brightest; the ones behind it fade.
        const int behind = (m_frame - i + spokes) % spokes;
        QColor c = hud::text;
        c.setAlphaF(m_animating ? std::max(0.15, 1.0 - behind / double(spokes)) : 0.3);
        painter.setBrush(c);
        painter.save();
        painter.rotate(i * 360.0 / spokes);
        // Each spoke runs from -r to -0.55r above the centre, 0.18r wide, and is rotated by i
        // times 30 degrees.
        painter.drawRoundedRect(QRectF(-r * 0.09, -r, r * 0.18, r * 0.45), r * 0.09, r * 0.09);
        painter.restore();
    }
}

} // namespace ui
