#include "platform/ui/Image.h"

#include "platform/ui/detail/Inset.h"

#include <QPainter>

#include <utility>

namespace ui {

Image::Image(Object* parent)
    : Object(parent)
{
}

Image::~Image() = default;

gfx::Bitmap& Image::bitmap()
{
    drawn();
    pictureChanged();
    return m_bitmap;
}

void Image::setBitmap(const gfx::Bitmap& bitmap)
{
    m_later = nullptr;
    m_bitmap = bitmap;
    pictureChanged();
}

void Image::pictureChanged()
{
    // Its own window shows the picture once control is back in the event loop; the form's
    // pixels under it stay as they are.
    if (m_inset && m_inset->refreshLater())
        return;
    repaint();
}

void Image::setOwnWindow(bool on)
{
    if (on == bool(m_inset))
        return;
    if (on) {
        m_inset = std::make_unique<detail::Inset>(*this);
        m_inset->refreshLater();
    } else {
        m_inset.reset();
        repaint();
    }
}

bool Image::inOwnWindow() const
{
    return m_inset && m_inset->showing();
}

void Image::setLaterBitmap(PictureMaker draw)
{
    m_later = std::move(draw);
    repaint();
}

const gfx::Bitmap& Image::drawn() const
{
    // Taken out first: a maker that asks for the picture itself finds none still to come.
    if (PictureMaker draw = std::exchange(m_later, nullptr))
        draw(m_bitmap);
    return m_bitmap;
}

void Image::setWrapMode(WrapMode mode)
{
    m_wrap = mode;
    repaint();
}

void Image::setDisableInterpolation(bool on)
{
    m_noInterpolation = on;
    repaint();
}

QRectF Image::pictureRect() const
{
    const qreal bw = drawn().width(), bh = drawn().height();
    switch (m_wrap) {
    case WrapMode::Original:
        return QRectF(0, 0, bw, bh);
    case WrapMode::Fit: {
        if (bw <= 0 || bh <= 0)
            return QRectF();
        const qreal s = std::min(width() / bw, height() / bh);
        return QRectF((width() - bw * s) / 2, (height() - bh * s) / 2, bw * s, bh * s);
    }
    case WrapMode::Stretch:
    case WrapMode::Tile:
        return localRect();
    }
    return localRect();
}

void Image::paint(QPainter& painter)
{
    const QImage& picture = drawn().image();
    if (picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !m_noInterpolation);
    if (m_wrap == WrapMode::Tile) {
        QBrush tiles(picture);
        painter.fillRect(localRect(), tiles);
        return;
    }
    painter.save();
    // Unturned, the picture's edges may as well fall on whole pixels: an antialiased edge costs a
    // coverage pass over every row, and Qt hands that to worker threads, a wake-up per paint.
    if (painter.deviceTransform().type() <= QTransform::TxScale)
        painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(localRect(), Qt::IntersectClip);
    painter.drawImage(pictureRect(), picture);
    painter.restore();
}

} // namespace ui
