/*
 * A 9-wide vertical bar that sets a pane's width by horizontal drag. A left press records the
 * pointer's scene x. Each move adds the distance from that x to the pane's width, clamped between
 * minSize and the parent's width less the bar and minSize. The grab point then advances by exactly
 * the change applied. The pane is the one set, or else the last left-aligned sibling before the
 * bar.
 */
#include "platform/ui/Splitter.h"

#include <QPainter>
#include <algorithm>

namespace ui {

Splitter::Splitter(Object* parent)
    : Object(parent)
{
    setWidth(9);
    setCursor(Qt::SplitHCursor);
}

Object* Splitter::pane() const
{
    // A pane given through setPane wins whenever m_pane.get() yields one.
    if (Object* p = m_pane.get())
        return p;
    Object* owner = parent();
    if (!owner)
        return nullptr;
    Object* found = nullptr;
    // The scan stops at the bar itself and keeps the last match, so it finds the left-aligned
    // sibling nearest before the bar; with none it returns null.
    for (Object* child : owner->children()) {
        if (child == this)
            break;
        if (child->align() == Align::Left || child->align() == Align::MostLeft)
            found = child;
    }
    return found;
}

void Splitter::paint(QPainter& painter)
{
    const QRectF r = localRect();
    painter.fillRect(r, QColor(0x30, 0x34, 0x3A));
    painter.setPen(QColor(255, 255, 255, 0x50));
    painter.drawLine(QPointF(0.5, 0), QPointF(0.5, r.height()));
    painter.drawLine(QPointF(r.width() - 0.5, 0), QPointF(r.width() - 0.5, r.height()));
    // A grip in the middle so that the bar reads as something to drag.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 0x90));
    const qreal cx = r.width() / 2;
    for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(QPointF(cx, r.height() / 2 + i * 6), 1.5, 1.5);
}

void Splitter::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    m_dragging = button == MouseButton::Left;
    // Scene coordinates are used because the bar itself moves as the pane widens, so its local x
    // would drift during the drag.
    m_grabX = localToAbsolute(QPointF(x, y)).x();
    Object::mouseDown(button, shift, x, y);
}

void Splitter::mouseMove(ShiftState shift, float x, float y)
{
    Object* target = pane();
    if (m_dragging && target && parent()) {
        const float sceneX = float(localToAbsolute(QPointF(x, y)).x());
        const float delta = sceneX - m_grabX;
        // std::max keeps the upper limit at least minSize, so clamp never gets a low bound above
        // its high one in a narrow parent; e.g. parent 500, bar 9, minSize 100 give a limit of
        // 291.
        const float limit = std::max(m_minSize, float(parent()->width()) - width() - m_minSize);
        const float w = std::clamp(target->width() + delta, m_minSize, limit);
        if (w != target->width()) {
            // Moving the grab point by the change applied rather than by delta means that a
            // pointer dragged past a limit must come back to where the bar stopped before the pane
            // changes again.
            m_grabX += w - target->width();
            target->setWidth(w);
        }
    }
    Object::mouseMove(shift, x, y);
}

void Splitter::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    m_dragging = false;
    Object::mouseUp(button, shift, x, y);
}

} // namespace ui
