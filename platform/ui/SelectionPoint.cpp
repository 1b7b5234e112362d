/*
 * A round grip that the user drags, whose point is its centre in the parent's coordinates. A left
 * press records where in the grip it was taken. Each move converts the pointer into the parent's
 * coordinates, re-centres the grip less that offset, then calls OnTrack. Release ends tracking.
 * Resizing the grip keeps its centre in place.
 */
#include "platform/ui/SelectionPoint.h"

#include <QPainter>

namespace ui {

SelectionPoint::SelectionPoint(Object* parent)
    : Object(parent)
{
    setSize(m_gripSize, m_gripSize);
    setCursor(Qt::SizeFDiagCursor);
}

void SelectionPoint::setGripSize(float size)
{
    // The centre is read before the size changes, because point() is derived from position and
    // size; setting it again afterwards keeps the grip centred on the same spot.
    const QPointF p = point();
    m_gripSize = std::max(1.0f, size);
    setSize(m_gripSize, m_gripSize);
    setPoint(p);
}

QPointF SelectionPoint::point() const
{
    return position() + QPointF(width() / 2, height() / 2);
}

void SelectionPoint::setPoint(QPointF p)
{
    setPosition(p - QPointF(width() / 2, height() / 2));
}

void SelectionPoint::paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 1));
    painter.setBrush(isMouseOver() || m_tracking ? QColor(0xFF204DF2) : QColor(0xE0262A30));
    painter.drawEllipse(localRect().adjusted(0.5, 0.5, -0.5, -0.5));
}

void SelectionPoint::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button != MouseButton::Left)
        return;
    m_tracking = true;
    // Storing the offset of the press from the centre stops the grip from jumping to centre itself
    // under the pointer; e.g. a press at (7,3) in a 10 by 10 grip gives (2,-2).
    m_grab = QPointF(x, y) - QPointF(width() / 2, height() / 2);
    repaint();
}

void SelectionPoint::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (!m_tracking || !parent())
        return;
    // The pointer goes out to scene coordinates and back into the parent's, because x and y are in
    // the grip's own coordinates, which shift as the grip moves.
    const QPointF inParent = parent()->absoluteToLocal(localToAbsolute(QPointF(x, y)));
    setPoint(inParent - m_grab);
    if (OnTrack)
        OnTrack(this);
}

void SelectionPoint::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseUp(button, shift, x, y);
    m_tracking = false;
    repaint();
}

} // namespace ui
