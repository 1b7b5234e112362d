/*
 * Builds brushes of four kinds and turns them into a QBrush for a given rectangle. Gradient ends
 * are kept as fractions and mapped onto the rectangle only in toQBrush, so one brush fits any
 * size. Bitmaps are either tiled from the rectangle's corner or stretched to fill it.
 */
#include "platform/ui/Brush.h"

#include <QLinearGradient>

namespace ui {

Brush Brush::solid(const QColor& color)
{
    Brush b(Kind::Solid);
    b.m_color = color;
    return b;
}

Brush Brush::vertical(const QColor& from, const QColor& to)
{
    Brush b(Kind::Gradient);
    b.m_color = from;
    b.m_stops = { { 0, from }, { 1, to } };
    return b;
}

Brush Brush::bitmap(const QImage& image, bool tiled)
{
    Brush b(Kind::Bitmap);
    b.m_image = image;
    b.m_tiled = tiled;
    return b;
}

QColor Brush::colorFromText(const QString& text)
{
    // "#AARRGGBB", alpha first, as the system writes its colours.
    const QColor c = QColor::fromString(text);
    // Text that does not parse gives black rather than an invalid colour.
    return c.isValid() ? c : QColor(Qt::black);
}

bool Brush::visible() const
{
    switch (m_kind) {
    case Kind::None:
        return false;
    case Kind::Solid:
        return m_color.alpha() > 0;
    case Kind::Gradient:
        return !m_stops.empty();
    case Kind::Bitmap:
        return !m_image.isNull();
    }
    return false;
}

void Brush::setColor(const QColor& color)
{
    m_color = color;
    // On an empty brush this makes it solid. On a gradient or bitmap brush it only changes the
    // stored colour, which toQBrush does not use for those kinds.
    if (m_kind == Kind::None)
        m_kind = Kind::Solid;
}

void Brush::setGradient(std::vector<GradientStop> stops, QPointF start, QPointF stop)
{
    m_kind = Kind::Gradient;
    m_stops = std::move(stops);
    m_start = start;
    m_stop = stop;
}

QBrush Brush::toQBrush(const QRectF& r) const
{
    switch (m_kind) {
    case Kind::None:
        return Qt::NoBrush;
    case Kind::Solid:
        return QBrush(m_color);
    case Kind::Gradient: {
        // Example: start (0,0) and stop (0,1) over a 100×50 rectangle at (10,20) run the gradient
        // from (10,20) to (10,70).
        QLinearGradient g(r.left() + m_start.x() * r.width(), r.top() + m_start.y() * r.height(),
            r.left() + m_stop.x() * r.width(), r.top() + m_stop.y() * r.height());
        for (const GradientStop& s : m_stops)
            g.setColorAt(s.offset, s.color);
        return QBrush(g);
    }
    case Kind::Bitmap: {
        if (m_image.isNull())
            return Qt::NoBrush;
        QBrush b(m_tiled ? m_image : m_image.scaled(r.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The translation anchors the picture at the rectangle's corner instead of the painter's
        // origin.
        b.setTransform(QTransform::fromTranslate(r.left(), r.top()));
        return b;
    }
    }
    return Qt::NoBrush;
}

} // namespace ui
