#include "platform/ui/HudButton.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/ButtonFace.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

HudButton::HudButton(Object* parent)
    : Button(parent)
{
    setSize(80, 22);
    // Its caption is laid out anew on every paint, and a button by the live thumbnail would be
    // repainted with it every frame.
    setPaintCached(true);
}

void HudButton::setText(const QString& text)
{
    m_text = text;
    repaint();
}

void HudButton::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void HudButton::paint(QPainter& painter)
{
    const bool down = drawDown();
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    const QRectF r = localRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(detail::buttonFace(r, drawDown(), drawHot()));
    painter.drawRoundedRect(r, hud::buttonRadius, hud::buttonRadius);
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font.toQFont());
    painter.setPen(hud::text);
    painter.drawText(localRect().translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, m_text);
}

} // namespace ui
