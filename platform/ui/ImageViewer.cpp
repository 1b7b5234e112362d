/*
 * Shows a bitmap at m_scale inside the object. Each axis is centred where the scaled picture is
 * smaller than the viewer; otherwise it is offset by m_scroll, which every setter, drag, wheel
 * turn and resize passes through clampScroll. shownSize and pictureOrigin turn scale and scroll
 * into the rectangle that paint fills, and paint copies only the part of the picture that lands in
 * view, with thin bars marking the scroll position.
 */
#include "platform/ui/ImageViewer.h"

#include <QPainter>
#include <algorithm>

namespace ui {

ImageViewer::ImageViewer(Object* parent)
    : Object(parent)
{
    setClipChildren(true);
    setCursor(Qt::OpenHandCursor);
}

void ImageViewer::setBitmap(const gfx::Bitmap& bitmap)
{
    m_bitmap = bitmap;
    m_scroll = QPointF();
    repaint();
}

bool ImageViewer::loadFromFile(const QString& fileName)
{
    gfx::Bitmap loaded;
    if (!loaded.loadFromFile(fileName))
        return false;
    setBitmap(loaded);
    return true;
}

void ImageViewer::setBitmapScale(float scale)
{
    scale = std::max(scale, MinBitmapScale);
    if (scale == m_scale)
        return;
    // Keep the centre of what is shown in the middle of the viewer.
    const QPointF centre = (m_scroll + QPointF(width() / 2.0, height() / 2.0)) / m_scale;
    // The centre is in picture pixels. A 200x100 viewer scrolled to (100, 50) at scale 1 gives
    // (200, 100); at scale 2 that becomes (400, 200), less half the viewer, so the scroll is (300,
    // 150) before clamping.
    m_scale = scale;
    m_scroll = clampScroll(centre * m_scale - QPointF(width() / 2.0, height() / 2.0));
    repaint();
}

void ImageViewer::setScrollPosition(QPointF position)
{
    const QPointF clamped = clampScroll(position);
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    repaint();
}

void ImageViewer::setShowScrollBars(bool on)
{
    m_showScrollBars = on;
    repaint();
}

QSizeF ImageViewer::shownSize() const
{
    return QSizeF(m_bitmap.width() * m_scale, m_bitmap.height() * m_scale);
}

QPointF ImageViewer::clampScroll(QPointF position) const
{
    const QSizeF shown = shownSize();
    // The largest scroll is the shown size less the viewer's. A picture 1000 wide at 0.5 shows 500
    // pixels, so a 200-wide viewer scrolls from 0 to 300; a picture no larger than the viewer does
    // not scroll.
    const qreal maxX = std::max<qreal>(0, shown.width() - width());
    const qreal maxY = std::max<qreal>(0, shown.height() - height());
    return QPointF(std::clamp<qreal>(position.x(), 0, maxX), std::clamp<qreal>(position.y(), 0, maxY));
}

QPointF ImageViewer::pictureOrigin() const
{
    const QSizeF shown = shownSize();
    const qreal x = shown.width() < width() ? (width() - shown.width()) / 2 : -m_scroll.x();
    const qreal y = shown.height() < height() ? (height() - shown.height()) / 2 : -m_scroll.y();
    return QPointF(x, y);
}

void ImageViewer::paint(QPainter& painter)
{
    const QRectF area = localRect();
    painter.fillRect(area, QColor(0x20, 0x22, 0x26));
    if (m_bitmap.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF target(pictureOrigin(), shownSize());
    // Only the part of the picture that lands inside the viewer is drawn.
    const QRectF visible = target & area;
    if (!visible.isEmpty()) {
        // Maps the visible part back to picture pixels: at scale 2, with the picture's origin at x
        // = -300, the visible edge at 0 reads from picture x 150.
        const QRectF source((visible.x() - target.x()) / m_scale, (visible.y() - target.y()) / m_scale,
            visible.width() / m_scale, visible.height() / m_scale);
        painter.drawImage(visible, m_bitmap.image(), source);
    }
    if (m_showScrollBars) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 0x60));
        const QSizeF shown = shownSize();
        if (shown.width() > width()) {
            // The bar is the shown fraction of the width: a 200-wide viewer over 800 shown pixels
            // gets a 50-pixel bar, placed at the same fraction of the width as the scroll is of
            // the shown width.
            const qreal len = width() * width() / shown.width();
            const qreal at = m_scroll.x() / shown.width() * width();
            painter.drawRoundedRect(QRectF(at, height() - 5, len, 4), 2, 2);
        }
        if (shown.height() > height()) {
            const qreal len = height() * height() / shown.height();
            const qreal at = m_scroll.y() / shown.height() * height();
            painter.drawRoundedRect(QRectF(width() - 5, at, 4, len), 2, 2);
        }
    }
    painter.restore();
}

void ImageViewer::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    m_dragging = button == MouseButton::Left;
    m_grab = QPointF(x, y);
    Object::mouseDown(button, shift, x, y);
}

void ImageViewer::mouseMove(ShiftState shift, float x, float y)
{
    if (m_dragging) {
        const QPointF p(x, y);
        // The picture follows the pointer, so moving right lowers the scroll; the grab point moves
        // with each step, so each move adds only its own delta.
        setScrollPosition(m_scroll - (p - m_grab));
        m_grab = p;
    }
    Object::mouseMove(shift, x, y);
}

void ImageViewer::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    m_dragging = false;
    Object::mouseUp(button, shift, x, y);
}

void ImageViewer::mouseWheel(ShiftState shift, int delta, bool& handled)
{
    // The base handler answers first; otherwise one 120-step notch scrolls 60 pixels, and a
    // positive delta scrolls up.
    Object::mouseWheel(shift, delta, handled);
    if (handled)
        return;
    setScrollPosition(m_scroll - QPointF(0, delta / 2.0));
    handled = true;
}

void ImageViewer::resized()
{
    // A larger viewer can leave the old scroll past its new end.
    m_scroll = clampScroll(m_scroll);
    Object::resized();
}

} // namespace ui
