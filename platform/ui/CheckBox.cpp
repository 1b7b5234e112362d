/*
 * Paints the check box's mark: a rounded box outlined in the focus colour while the pointer is
 * over it, with a tick inside when checked.
 */
#include "platform/ui/CheckBox.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

CheckBox::CheckBox(Object* parent)
    : CheckControl(parent)
{
}

void CheckBox::paintMark(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(isMouseOver() ? hud::focus : hud::fieldOutline, 1));
    painter.setBrush(hud::fieldFill);
    painter.drawRoundedRect(box, hud::fieldRadius, hud::fieldRadius);
    if (!isChecked())
        return;
    QPainterPath tick;
    // The tick's points are fractions of the box, so it scales with markSize. In the 14 px box it
    // starts 3.1 px from the left.
    tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.28);
    painter.setPen(QPen(hud::checkMark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace ui
