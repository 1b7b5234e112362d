#pragma once
#include "platform/ui/HudStyle.h"
#include "platform/ui/Object.h"

#include <QPainter>

namespace ui::detail {

// The dark well of the fields that take input, its outline lit while the field has the focus;
// faded when the field is disabled (the painter keeps that for what the field draws on it).
inline void paintField(QPainter& painter, const Object& field)
{
    if (!field.absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    painter.setPen(QPen(field.isFocused() ? hud::focus : hud::fieldOutline, 1));
    painter.setBrush(hud::fieldFill);
    painter.drawRoundedRect(field.localRect().adjusted(0.5, 0.5, -0.5, -0.5), hud::fieldRadius, hud::fieldRadius);
}

} // namespace ui::detail
