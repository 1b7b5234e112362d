/*
 * Keeps at most one button of a group checked: checking a button unchecks every group mate. Mates
 * are found in one of two ways. With an empty group name they are the siblings that also have an
 * empty name. With a name they are buttons of the same name anywhere in the tree under the topmost
 * ancestor.
 */
#include "platform/ui/RadioButton.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>

namespace ui {

RadioButton::RadioButton(Object* parent)
    : CheckControl(parent)
{
}

void RadioButton::checkedChanged()
{
    // Only checking acts. A mate's own unchecking does nothing further, so there is no chain of
    // calls.
    if (isChecked())
        for (RadioButton* other : groupMates())
            other->setIsChecked(false);
}

std::vector<RadioButton*> RadioButton::groupMates() const
{
    std::vector<RadioButton*> mates;
    const Object* top = parent();
    // Empty group name: the mates are siblings only, and a button with no parent has none.
    if (m_group.isEmpty()) {
        if (!top)
            return mates;
        for (Object* o : top->children())
            if (auto* r = dynamic_cast<RadioButton*>(o); r && r != this && r->m_group.isEmpty())
                mates.push_back(r);
        return mates;
    }
    // Named group: the walk starts at the topmost ancestor and covers the whole tree, skipping
    // only this button.
    top = this;
    while (top->parent())
        top = top->parent();
    std::function<void(const Object*)> walk = [&](const Object* o) {
        if (auto* r = dynamic_cast<RadioButton*>(const_cast<Object*>(o)); r && r != this && r->m_group == m_group)
            mates.push_back(r);
        for (const Object* child : o->children())
            walk(child);
    };
    walk(top);
    return mates;
}

void RadioButton::paintMark(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(isMouseOver() ? hud::focus : hud::fieldOutline, 1));
    painter.setBrush(hud::fieldFill);
    painter.drawEllipse(box);
    if (!isChecked())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(hud::checkMark);
    // The checked dot is the box shrunk by 4 px on every side.
    painter.drawEllipse(box.adjusted(4, 4, -4, -4));
}

} // namespace ui
