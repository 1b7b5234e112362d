#include "platform/ui/HudPanel.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>

namespace ui {

HudPanel::HudPanel(Object* parent)
    : Object(parent)
{
    // A small repaint inside a panel (the live thumbnail on the toolbar, every frame) would
    // otherwise rasterise its whole antialiased outline again.
    setPaintCached(true);
}

void HudPanel::paint(QPainter& painter)
{
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(hud::panelFill);
    painter.drawRoundedRect(localRect().adjusted(0.5, 0.5, -0.5, -0.5), hud::panelRadius, hud::panelRadius);
}

} // namespace ui
