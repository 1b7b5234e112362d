/*
 * Implements a movable, resizable rectangle object with eight grips, kept inside either explicit
 * bounds or its parent's area. A left press records which grip was hit (-1 for the body), the
 * press point in parent coordinates and the frame at that moment. Each later move rebuilds the
 * frame from that starting frame plus the pointer's offset. While no drag is under way, moves only
 * pick the cursor. Every change passes through setFrameRect, which clamps the frame and fires
 * OnChange only when it really changed.
 */
#include "platform/ui/SelectionFrame.h"
#include "platform/ui/detail/Dispatch.h"

#include <QPainter>
#include <cmath>

namespace ui {

namespace {
const QColor frameColor(0xFF, 0xFF, 0xFF);
const QColor gripFill(0x10, 0x72, 0xC5);
// Grip positions as fractions of the frame: 0 top-left, clockwise.
constexpr float gripX[8] = { 0, 0.5f, 1, 1, 1, 0.5f, 0, 0 };
constexpr float gripY[8] = { 0, 0, 0, 0.5f, 1, 1, 1, 0.5f };
// Corners get diagonal cursors and edge midpoints get straight ones, in the same clockwise order
// as the grip tables.
const Qt::CursorShape gripCursor[8] = { Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor };
}

SelectionFrame::SelectionFrame(Object* parent)
    : Object(parent)
{
    setSize(100, 100);
    setCursor(Qt::SizeAllCursor);
    updatePaintRect();
}

void SelectionFrame::setGripSize(float size)
{
    m_gripSize = size;
    updatePaintRect();
    repaint();
}

void SelectionFrame::setHideSelection(bool on)
{
    m_hide = on;
    repaint();
}

void SelectionFrame::setBoundsRect(const QRectF& bounds)
{
    m_bounds = bounds;
    setFrameRect(frameRect());
}

QRectF SelectionFrame::limits() const
{
    if (!m_bounds.isEmpty())
        return m_bounds;
    // With no bounds and no parent the limits are empty, which turns off all clamping.
    return parent() ? parent()->localRect() : QRectF();
}

void SelectionFrame::setFrameRect(const QRectF& rect)
{
    QRectF r = rect.normalized();
    const QRectF lim = limits();
    if (!lim.isEmpty()) {
        // The lower bound is capped at the limit so the clamp range stays valid: with a minimum
        // size of 10 and a limit width of 6, the width becomes 6.
        r.setWidth(std::clamp<qreal>(r.width(), std::min<qreal>(m_minSize, lim.width()), lim.width()));
        r.setHeight(std::clamp<qreal>(r.height(), std::min<qreal>(m_minSize, lim.height()), lim.height()));
        // Position is clamped after the size so the whole frame fits: with limits 0..100 and width
        // 30, left 90 becomes 70.
        r.moveLeft(std::clamp(r.left(), lim.left(), lim.right() - r.width()));
        r.moveTop(std::clamp(r.top(), lim.top(), lim.bottom() - r.height()));
    }
    // This skips the repaint and OnChange when the frame is unchanged, e.g. when setBoundsRect
    // re-clamps a frame that already fits.
    if (r == frameRect())
        return;
    setPosition(r.topLeft());
    setSize(float(r.width()), float(r.height()));
    updatePaintRect();
    detail::dispatch(OnChange, this);
}

QPointF SelectionFrame::gripCenter(int grip) const { return QPointF(gripX[grip] * width(), gripY[grip] * height()); }

int SelectionFrame::gripAt(QPointF point) const
{
    if (m_gripSize <= 0)
        return -1;
    // Grips are tested in index order, so where grips overlap on a small frame the lower index
    // wins.
    const float reach = std::max(m_gripSize, 4.0f) + 1;
    for (int g = 0; g < 8; ++g) {
        const QPointF d = point - gripCenter(g);
        if (std::abs(d.x()) <= reach && std::abs(d.y()) <= reach)
            return g;
    }
    return -1;
}

QRectF SelectionFrame::paintRect() const
{
    // The margin covers the grips centred on the edges plus the frame lines.
    const float m = std::max(m_gripSize, 0.0f) + 2;
    return localRect().adjusted(-m, -m, m, m);
}

void SelectionFrame::paint(QPainter& painter)
{
    if (m_hide)
        return;
    // The half-pixel inset puts 1px lines on pixel centres; a dark solid line under the white
    // dashes keeps the frame visible on any background.
    const QRectF r = localRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 0xA0), 1));
    painter.drawRect(r);
    painter.setPen(QPen(frameColor, 1, Qt::DashLine));
    painter.drawRect(r);
    if (m_gripSize <= 0)
        return;
    painter.setPen(QPen(frameColor, 1));
    painter.setBrush(gripFill);
    for (int g = 0; g < 8; ++g)
        painter.drawRect(QRectF(gripCenter(g) - QPointF(m_gripSize, m_gripSize), QSizeF(2 * m_gripSize, 2 * m_gripSize)));
}

void SelectionFrame::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button != MouseButton::Left)
        return;
    m_grip = gripAt(QPointF(x, y));
    // Parent coordinates are used because the frame itself moves during the drag, which would
    // shift local ones.
    m_grabParent = transformToParent().map(QPointF(x, y));
    m_grabRect = frameRect();
}

void SelectionFrame::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    // -2 means no drag is in progress, so the move only updates the hover cursor.
    if (m_grip == -2) {
        const int g = gripAt(QPointF(x, y));
        setCursor(g >= 0 ? gripCursor[g] : Qt::SizeAllCursor);
        return;
    }
    const QPointF d = transformToParent().map(QPointF(x, y)) - m_grabParent;
    QRectF r = m_grabRect;
    if (m_grip == -1) {
        setFrameRect(r.translated(d));
        return;
    }
    const QRectF lim = limits();
    // Midpoint grips (0.5) move one edge only; 1e9 stands for no limit on that side.
    if (gripX[m_grip] == 0)
        r.setLeft(std::clamp(r.left() + d.x(), lim.isEmpty() ? -1e9 : lim.left(), r.right() - m_minSize));
    if (gripX[m_grip] == 1)
        r.setRight(std::clamp(r.right() + d.x(), r.left() + m_minSize, lim.isEmpty() ? 1e9 : lim.right()));
    if (gripY[m_grip] == 0)
        r.setTop(std::clamp(r.top() + d.y(), lim.isEmpty() ? -1e9 : lim.top(), r.bottom() - m_minSize));
    if (gripY[m_grip] == 1)
        r.setBottom(std::clamp(r.bottom() + d.y(), r.top() + m_minSize, lim.isEmpty() ? 1e9 : lim.bottom()));
    // Only corner grips keep the start ratio: with a 200x100 start and a new width of 150, the
    // height becomes 75.
    if (m_proportional && gripX[m_grip] != 0.5f && gripY[m_grip] != 0.5f && m_grabRect.height() > 0) {
        const qreal ratio = m_grabRect.width() / m_grabRect.height();
        const qreal h = r.width() / ratio;
        if (gripY[m_grip] == 0)
            r.setTop(r.bottom() - h);
        else
            r.setHeight(h);
    }
    setFrameRect(r);
}

void SelectionFrame::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    // Ending the drag here makes later moves only update the cursor again.
    m_grip = -2;
    Object::mouseUp(button, shift, x, y);
}

} // namespace ui
