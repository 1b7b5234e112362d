/*
 * Lays out the mark at the left and the caption to its right, with a dotted focus frame around the
 * caption. A click or the space bar calls the subclass's toggle(). setIsChecked then fires
 * checkedChanged and OnChange only when the value really changes.
 */
#include "platform/ui/CheckControl.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QPainter>

namespace ui {

CheckControl::CheckControl(Object* parent)
    : Object(parent)
{
    setSize(120, 19);
    setCanFocus(true);
}

void CheckControl::setText(const QString& text)
{
    m_text = text;
    repaint();
}

void CheckControl::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void CheckControl::setIsChecked(bool on)
{
    // Setting the same value does nothing, so OnChange never fires for a non-change.
    if (on == m_checked)
        return;
    m_checked = on;
    repaint();
    checkedChanged();
    detail::dispatch(OnChange, this);
}

void CheckControl::click()
{
    toggle();
    Object::click();
}

void CheckControl::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    if (key == Qt::Key_Space) {
        toggle();
        Object::click();
        // Zeroing the key marks the space bar as handled.
        key = 0;
    }
}

void CheckControl::paint(QPainter& painter)
{
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    const QRectF box(0.5, (height() - markSize) / 2, markSize, markSize);
    paintMark(painter, box);
    // The caption starts 6 px after the mark. At the default 120 px width it gets 100 px, and
    // never a negative width.
    const QRectF textRect(markSize + 6, 0, std::max(0.0f, width() - markSize - 6), height());
    painter.setFont(m_font.toQFont());
    painter.setPen(hud::text);
    QRectF used;
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_text, &used);
    if (isFocused()) {
        painter.setPen(QPen(hud::focus, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(used.adjusted(-2, 0, 2, 0).intersected(localRect().adjusted(0.5, 0.5, -0.5, -0.5)));
    }
}

} // namespace ui
