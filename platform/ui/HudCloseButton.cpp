/*
 * A circle button that draws a cross on the shared face. After the inherited click has run, it may
 * close the form hosting its scene.
 */
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/Scene.h"

#include <QPainter>

namespace ui {

HudCloseButton::HudCloseButton(Object* parent)
    : HudCircleButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void HudCloseButton::paint(QPainter& painter)
{
    paintFace(painter);
    // Each arm of the cross reaches 18% of the smaller side from the centre: 3.6 px each way on a
    // 20 px button.
    const float d = std::min(width(), height()) * 0.18f;
    const QPointF c = localRect().center() + (drawDown() ? QPointF(1, 1) : QPointF());
    painter.setPen(QPen(hud::text, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    painter.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

void HudCloseButton::click()
{
    // The inherited click may destroy this button, so m_closeForm is read only if the weak
    // reference still holds.
    const Weak<HudCloseButton> self(this);
    HudCircleButton::click();
    if (self && m_closeForm)
        if (Scene* s = scene())
            s->form().close();
}

} // namespace ui
