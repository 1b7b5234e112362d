/*
 * Paints a button from a normal, a hot and a down picture, each of which a stored maker can create
 * on first use. currentBitmap picks the picture for the present look through normal() or
 * withStates(), so any pending maker runs before its picture is read. paint stretches that picture
 * over the button.
 */
#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/HudStyle.h"

#include <QPainter>

#include <utility>

namespace ui {

BitmapStateButton::BitmapStateButton(Object* parent)
    : Button(parent)
{
    setSize(33, 33);
}

void BitmapStateButton::setLaterStates(StatePictures make)
{
    m_laterStates = std::move(make);
    repaint();
}

void BitmapStateButton::setLaterNormal(NormalPicture make)
{
    m_laterNormal = std::move(make);
    repaint();
}

gfx::Bitmap& BitmapStateButton::normal() const
{
    // std::exchange clears the maker before it runs, so it runs at most once, and a nested call
    // from inside it gets the picture as it stands.
    if (NormalPicture make = std::exchange(m_laterNormal, nullptr))
        make(m_normal);
    return m_normal;
}

gfx::Bitmap& BitmapStateButton::withStates(gfx::Bitmap& b) const
{
    // Taken out first: a maker that asks for the pictures itself finds none still to come.
    if (StatePictures make = std::exchange(m_laterStates, nullptr))
        make(m_hot, m_down);
    return b;
}

const gfx::Bitmap& BitmapStateButton::currentBitmap() const
{
    const bool down = drawDown();
    if (!down && !drawHot())
        return normal();
    // An empty down picture falls through to the hot one, then to the normal one.
    if (down && !withStates(m_down).isEmpty())
        return m_down;
    if (!withStates(m_hot).isEmpty())
        return m_hot;
    return normal();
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
