/*
 * A panel drawn as a rounded window with a soft shadow, an optional caption, an optional size grip
 * and a close button kept at its top-right corner. A left press starts a drag: on the grip it
 * resizes, elsewhere it moves. The drag acts either on this object within its parent or, in Form
 * drag mode, on the hosting form itself. mouseDown records the start point and rectangle,
 * mouseMove applies the pointer's offset from that start, and mouseUp ends the grab.
 */
#include "platform/ui/HudWindow.h"
#include "platform/ui/Form.h"
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/Scene.h"

#include <QPainter>
#include <QWidget>

namespace ui {

HudWindow::HudWindow(Object* parent)
    : Object(parent)
    , m_fill(hud::panelFill)
{
    m_font.bold = true;
    m_font.size = 13;
    setSize(300, 200);
    // The close button starts hidden; setShowCloseButton makes it visible. The top and right
    // anchors keep it in the corner.
    m_close = new HudCloseButton(this);
    m_close->setVisible(false);
    m_close->setAnchors(akTop | akRight);
    // Places the close button, since the setSize call above ran resized before the button existed.
    resized();
}

void HudWindow::setText(const QString& text)
{
    m_text = text;
    repaint();
}

void HudWindow::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void HudWindow::setShowCaption(bool on)
{
    m_showCaption = on;
    repaint();
}

void HudWindow::setShowSizeGrip(bool on)
{
    m_showSizeGrip = on;
    repaint();
}

bool HudWindow::showCloseButton() const { return m_close->visible(); }

void HudWindow::setShowCloseButton(bool on) { m_close->setVisible(on); }

void HudWindow::setFill(const QColor& color)
{
    m_fill = color;
    repaint();
}

void HudWindow::setMinSize(float w, float h)
{
    m_minW = std::max(0.0f, w);
    m_minH = std::max(0.0f, h);
}

// Inset 14 px on each side, so a 300 px window gives a 272 px caption; the width is clamped at
// zero for narrow windows.
QRectF HudWindow::captionRect() const { return QRectF(14, 6, std::max(0.0f, width() - 28), hud::captionHeight); }

QRectF HudWindow::sizeGripRect() const
{
    // A 12 px square kept 2 px in from the bottom-right corner.
    return QRectF(width() - hud::gripSize - 2, height() - hud::gripSize - 2, hud::gripSize, hud::gripSize);
}

QRectF HudWindow::paintRect() const
{
    const float r = hud::shadowReach;
    // Grows by the shadow's reach and shifts 2 px down with it: a 300×200 window paints from (-6,
    // -4), over 312×212.
    return localRect().adjusted(-r, -r + 2, r, r + 2);
}

void HudWindow::resized()
{
    if (m_close) // not yet while the constructor sizes the window
        m_close->setPosition(width() - m_close->width() - 13, 13);
    updatePaintRect();
    Object::resized();
}

void HudWindow::paint(QPainter& painter)
{
    // The shadow: a few widening rounded outlines, fainter outward, offset a little downward.
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= int(hud::shadowReach); ++i) {
        QColor c = hud::shadow;
        // Each ring fades outward: the base alpha of 96 becomes about 41 on the first ring and
        // about 7 on the sixth.
        c.setAlphaF(c.alphaF() * (1 - float(i) / (hud::shadowReach + 1)) * 0.5);
        painter.setPen(QPen(c, 1));
        painter.drawRoundedRect(localRect().adjusted(-i + 0.5, -i + 2.5, i - 0.5, i + 1.5), hud::panelRadius + i,
            hud::panelRadius + i);
    }
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(localRect().adjusted(0.5, 0.5, -0.5, -0.5), hud::panelRadius, hud::panelRadius);
    if (m_showCaption && !m_text.isEmpty()) {
        painter.setFont(m_font.toQFont());
        painter.setPen(hud::captionText);
        painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    if (m_showSizeGrip) {
        const QRectF g = sizeGripRect();
        painter.setPen(QPen(hud::dimText, 1));
        for (int i = 1; i <= 3; ++i) {
            // Three diagonals at 4, 8 and 12 px from the grip's corner.
            const float d = float(g.width()) * i / 3;
            painter.drawLine(QPointF(g.right() - d, g.bottom()), QPointF(g.right(), g.bottom() - d));
        }
    }
}

QPointF HudWindow::screenPoint(float x, float y) const
{
    const QPointF scenePoint = localToAbsolute(QPointF(x, y));
    // The grab point is kept in a frame the drag itself does not move. That is screen coordinates
    // when the form moves, and the parent's coordinates otherwise. In this object's own
    // coordinates, each step of the drag would shift the reference point.
    if (m_dragMode == DragMode::Form)
        if (Scene* s = scene())
            return s->nativeWidget()->mapToGlobal(scenePoint);
    return parent() ? parent()->absoluteToLocal(scenePoint) : scenePoint;
}

void HudWindow::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button != MouseButton::Left || m_dragMode == DragMode::None)
        return;
    // The grip's hit area reaches 2 px beyond its drawn square on each side.
    m_grab = m_showSizeGrip && sizeGripRect().adjusted(-2, -2, 2, 2).contains(QPointF(x, y)) ? Grab::Size : Grab::Move;
    m_grabPoint = screenPoint(x, y);
    // In Form mode the start rectangle pairs the form's top-left with the scene's size, which is
    // the client size that setClientSize takes later.
    if (m_dragMode == DragMode::Form && scene())
        m_grabRect = QRectF(scene()->form().bounds().topLeft(), QSizeF(scene()->width(), scene()->height()));
    else
        m_grabRect = QRectF(position(), QSizeF(width(), height()));
}

void HudWindow::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (m_grab == Grab::None)
        return;
    const QPointF d = screenPoint(x, y) - m_grabPoint;
    if (m_dragMode == DragMode::Form && scene()) {
        Form& form = scene()->form();
        if (m_grab == Grab::Move) {
            form.setLeft(int(std::lround(m_grabRect.left() + d.x())));
            form.setTop(int(std::lround(m_grabRect.top() + d.y())));
        } else {
            // The new size is the start size plus the pointer's offset, held at the minimum and
            // rounded to whole pixels.
            form.setClientSize(int(std::lround(std::max<qreal>(m_minW, m_grabRect.width() + d.x()))),
                int(std::lround(std::max<qreal>(m_minH, m_grabRect.height() + d.y()))));
        }
        return;
    }
    if (m_grab == Grab::Move)
        setPosition(m_grabRect.topLeft() + d);
    else
        setSize(std::max<float>(m_minW, float(m_grabRect.width() + d.x())),
            std::max<float>(m_minH, float(m_grabRect.height() + d.y())));
}

void HudWindow::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    // Any button release ends the grab, not only the left one.
    m_grab = Grab::None;
    Object::mouseUp(button, shift, x, y);
}

} // namespace ui
