#pragma once
#include "platform/ui/HudStyle.h"

#include <QLinearGradient>
#include <QRectF>

namespace ui::detail {

// The face of the dark buttons: a vertical gradient, lighter while hot, darker while down.
inline QLinearGradient buttonFace(const QRectF& r, bool down, bool hot)
{
    QColor top = hud::buttonTop, bottom = hud::buttonBottom;
    if (down) {
        top = top.darker(hud::downDarker);
        bottom = bottom.darker(hud::downDarker);
    } else if (hot) {
        top = top.lighter(hud::hotLighter);
        bottom = bottom.lighter(hud::hotLighter);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

} // namespace ui::detail
