#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>

namespace ui {

BitmapStateButton::BitmapStateButton(Object* parent)
    : Button(parent)
{
    setSize(33, 33);
}

void BitmapStateButton::setBitmap(const QImage& image)
{
    m_normal = image;
    repaint();
}

void BitmapStateButton::setBitmapHot(const QImage& image)
{
    m_hot = image;
    repaint();
}

void BitmapStateButton::setBitmapDown(const QImage& image)
{
    m_down = image;
    repaint();
}

const QImage& BitmapStateButton::currentBitmap() const
{
    if (drawDown() && !m_down.isNull())
        return m_down;
    if ((drawDown() || drawHot()) && !m_hot.isNull())
        return m_hot;
    return m_normal;
}

void BitmapStateButton::paint(QPainter& painter)
{
    const QImage& image = currentBitmap();
    if (image.isNull())
        return;
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    painter.drawImage(localRect(), image);
}

} // namespace ui
