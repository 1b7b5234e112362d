/*
 * Sets a text object up as a white, single-line, left-aligned caption that takes no hits.
 */
#include "platform/ui/HudLabel.h"
#include "platform/ui/HudStyle.h"

namespace ui {

HudLabel::HudLabel(Object* parent)
    : Text(parent)
{
    setSize(80, 15);
    setFill(Brush::solid(hud::text));
    setHorzTextAlign(TextAlign::Leading);
    setWordWrap(false);
    setHitTest(false);
}

} // namespace ui
