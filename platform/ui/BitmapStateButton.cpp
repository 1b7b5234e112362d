#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>

namespace ui {

BitmapStateButton::BitmapStateButton(Object* parent)
    : Button(parent)
{
    setSize(33, 33);
}

const gfx::Bitmap& BitmapStateButton::currentBitmap() const
{
    if (drawDown() && !m_down.isEmpty())
        return m_down;
    if ((drawDown() || drawHot()) && !m_hot.isEmpty())
        return m_hot;
    return m_normal;
}

void BitmapStateButton::paint(QPainter& painter)
{
    const QImage& image = currentBitmap().image();
    if (image.isNull())
        return;
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    painter.drawImage(localRect(), image);
}

} // namespace ui
