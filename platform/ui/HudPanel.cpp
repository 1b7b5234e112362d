#include "platform/ui/HudPanel.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>

namespace ui {

HudPanel::HudPanel(Object* parent)
    : Object(parent)
{
}

void HudPanel::drawPanel(QPainter& painter, const QRectF& rect)
{
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(hud::panelFill);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), hud::panelRadius, hud::panelRadius);
}

void HudPanel::paint(QPainter& painter)
{
    const QRectF r = localRect();
    const QTransform t = painter.deviceTransform();
    // A small repaint inside a panel (the live thumbnail on the toolbar, every frame) would
    // otherwise rasterise its whole antialiased outline again: the panel is drawn once, in device
    // pixels with the same scale and the same part-pixel offset, and then only copied.
    if (t.type() > QTransform::TxScale || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || r.isEmpty()) {
        drawPanel(painter, r);
        return;
    }
    const QRectF device = t.mapRect(r);
    const QRect pixels = device.toAlignedRect();
    const QTransform drawn = t * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    if (m_drawn.size() != pixels.size() || m_drawnWith != drawn || m_drawnRect != r) {
        m_drawn = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_drawn.fill(Qt::transparent);
        QPainter p(&m_drawn);
        p.setRenderHints(painter.renderHints());
        p.setTransform(drawn);
        drawPanel(p, r);
        m_drawnWith = drawn;
        m_drawnRect = r;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(pixels.topLeft(), m_drawn);
    painter.restore();
}

} // namespace ui
