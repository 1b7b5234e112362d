/*
 * Paints a round button of the dark style. paintFace draws the disc for the current state, and
 * paint then centres the bitmap and the text on it. Both are shifted one pixel down and right
 * while the button is drawn down. Subclasses can call paintFace and draw their own mark on top.
 */
#include "platform/ui/HudCircleButton.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/ButtonFace.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

HudCircleButton::HudCircleButton(Object* parent)
    : Button(parent)
{
    setSize(20, 20);
    // Bold by default; setFont replaces the whole font, boldness included.
    m_font.bold = true;
}

void HudCircleButton::setText(const QString& text)
{
    m_text = text;
    repaint();
}

void HudCircleButton::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void HudCircleButton::paintFace(QPainter& painter)
{
    // The opacity is multiplied rather than set, so a fade already on the painter still applies.
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    const QRectF r = localRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(detail::buttonFace(r, drawDown(), drawHot()));
    painter.drawEllipse(r);
}

void HudCircleButton::paint(QPainter& painter)
{
    paintFace(painter);
    const QPointF shift = drawDown() ? QPointF(1, 1) : QPointF();
    if (!m_bitmap.isEmpty()) {
        const QImage& img = m_bitmap.image();
        // The picture is centred at its own size: a 16 px image on the default 20 px button lands
        // at 2, 2.
        painter.drawImage(QPointF((width() - img.width()) / 2, (height() - img.height()) / 2) + shift, img);
    }
    if (!m_text.isEmpty()) {
        painter.setFont(m_font.toQFont());
        painter.setPen(hud::text);
        painter.drawText(localRect().translated(shift), Qt::AlignCenter, m_text);
    }
}

} // namespace ui
