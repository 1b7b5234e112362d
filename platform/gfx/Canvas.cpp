/*
 * Draws shapes, lines and bitmaps into the QImage of the Bitmap that owns this canvas. Each
 * operation opens its own QPainter through begin(), which refuses a null picture or a non-positive
 * opacity. It then takes the pen from setPen() for outlines or the brush from setBrush() for
 * fills, and draws. The painter ends when it leaves scope. Stroke and fill settings stay in the
 * fields between calls. clearRect() and clear() skip the painter and write premultiplied words
 * directly, so they replace pixels instead of blending.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "PathData.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

QColor toQColor(Color c)
{
    return QColor::fromRgba(c);
}

// Lengths are in units of the pen width, as Qt dash patterns take them. An empty result means a
// solid line.
std::vector<qreal> dashPattern(StrokeDash dash, StrokeCap cap, const std::vector<float>& custom)
{
    std::vector<qreal> pattern;
    switch (dash) {
    case StrokeDash::Solid:
        return {};
    case StrokeDash::Dash:
        pattern = { 3, 1 };
        break;
    case StrokeDash::Dot:
        pattern = { 1, 1 };
        break;
    case StrokeDash::DashDot:
        pattern = { 3, 1, 1, 1 };
        break;
    case StrokeDash::DashDotDot:
        pattern = { 3, 1, 1, 1, 1, 1 };
        break;
    case StrokeDash::Custom:
        // Negative lengths count as 0. An odd count repeats its last length so that dashes and
        // gaps pair up: {2, 1, 4} becomes {2, 1, 4, 4}. A custom pattern returns before the
        // round-cap change below.
        for (float v : custom)
            pattern.push_back(std::max(0.0f, v));
        if (pattern.size() % 2)
            pattern.push_back(pattern.back());
        return pattern;
    }
    // Round caps reach half a width past each dash end: take that from the dash and
    // give it to the gap, so a round dashed line shows the same rhythm as a flat one.
    if (cap == StrokeCap::Round)
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] += (i % 2 == 0) ? -1 : 1;
    // Dash {3, 1} with round caps becomes {2, 2}. Each dash regains half a width at both ends,
    // back to 3, and the gap loses the same, back to 1.
    return pattern;
}

} // namespace

bool Canvas::begin(QPainter& p, float opacity)
{
    QImage& image = m_target->target();
    // No painter is started for a null picture or an opacity of 0 or less. An opacity above 1 is
    // held to 1.
    if (image.isNull() || opacity <= 0)
        return false;
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(std::min(opacity, 1.0f));
    return true;
}

static QBrush toQBrush(const Brush& b)
{
    if (b.kind == BrushKind::Bitmap && !b.pattern.isNull())
        return QBrush(b.pattern);
    return QBrush(toQColor(b.color));
}

bool Canvas::setPen(QPainter& p) const
{
    // Returning false tells the caller to draw nothing. A non-positive thickness counts as no
    // outline.
    if (m_stroke.kind == BrushKind::None || m_thickness <= 0) {
        p.setPen(Qt::NoPen);
        return false;
    }
    QPen pen(toQBrush(m_stroke), m_thickness, Qt::SolidLine,
        m_cap == StrokeCap::Round ? Qt::RoundCap : Qt::FlatCap,
        m_join == StrokeJoin::Round ? Qt::RoundJoin : m_join == StrokeJoin::Bevel ? Qt::BevelJoin : Qt::MiterJoin);
    const std::vector<qreal> pattern = dashPattern(m_dash, m_cap, m_customDash);
    if (!pattern.empty())
        pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    return true;
}

bool Canvas::setBrush(QPainter& p) const
{
    // Fills are drawn without an outline, so the pen is cleared first.
    p.setPen(Qt::NoPen);
    if (m_fill.kind == BrushKind::None) {
        p.setBrush(Qt::NoBrush);
        return false;
    }
    p.setBrush(toQBrush(m_fill));
    return true;
}

void Canvas::paintShape(const QPainterPath& shape, bool outline, float opacity)
{
    if (shape.isEmpty())
        return;
    QPainter p;
    if (!begin(p, opacity))
        return;
    // Only one of pen or brush is set, so a single call either outlines or fills a shape, never
    // both.
    if (outline ? setPen(p) : setBrush(p))
        p.drawPath(shape);
}

void Canvas::drawLine(QPointF from, QPointF to, float opacity)
{
    QPainter p;
    if (!begin(p, opacity) || !setPen(p))
        return;
    // Round caps make the rasteriser fill curves along the whole segment, several times
    // slower than a flat line with a disc at each end. Both give the same shape; only an
    // opaque solid line may take the shortcut, since a translucent one would show the
    // overlap darker.
    const bool opaqueSolid = m_stroke.kind != BrushKind::Bitmap && (m_stroke.color >> 24) == 0xFF && opacity >= 1;
    if (m_cap == StrokeCap::Round && m_dash == StrokeDash::Solid && opaqueSolid) {
        QPen pen = p.pen();
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        if (from != to)
            p.drawLine(from, to);
        // The discs use the plain stroke colour at half the thickness as radius. A zero-length
        // line skips drawLine() and shows only the disc.
        const qreal r = m_thickness / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(m_stroke.color));
        p.drawEllipse(from, r, r);
        p.drawEllipse(to, r, r);
        return;
    }
    p.drawLine(from, to);
}

void Canvas::drawRect(const QRectF& r, float xRadius, float yRadius, float opacity)
{
    QPainterPath shape;
    shape.addRoundedRect(r, xRadius, yRadius);
    paintShape(shape, true, opacity);
}

void Canvas::fillRect(const QRectF& r, float xRadius, float yRadius, float opacity)
{
    QPainterPath shape;
    shape.addRoundedRect(r, xRadius, yRadius);
    paintShape(shape, false, opacity);
}

void Canvas::drawEllipse(const QRectF& r, float opacity)
{
    QPainterPath shape;
    shape.addEllipse(r);
    paintShape(shape, true, opacity);
}

void Canvas::fillEllipse(const QRectF& r, float opacity)
{
    QPainterPath shape;
    shape.addEllipse(r);
    paintShape(shape, false, opacity);
}

void Canvas::paintWith(const std::function<void(QPainter&)>& paint)
{
    QPainter p;
    // With opacity 1, begin() fails only on a null picture, and then the callback is not called.
    if (begin(p, 1))
        paint(p);
}

void Canvas::drawPolygon(const QPolygonF& points, float opacity)
{
    // An outline needs two points, while fillPolygon() needs three to cover an area.
    if (points.size() < 2)
        return;
    QPainterPath shape;
    shape.addPolygon(points);
    // Adds the edge from the last point back to the first.
    shape.closeSubpath();
    paintShape(shape, true, opacity);
}

void Canvas::fillPolygon(const QPolygonF& points, float opacity)
{
    if (points.size() < 3)
        return;
    QPainterPath shape;
    shape.addPolygon(points);
    shape.closeSubpath();
    // Winding fill makes the parts where a self-crossing polygon overlaps itself solid rather than
    // holes.
    shape.setFillRule(Qt::WindingFill);
    paintShape(shape, false, opacity);
}

void Canvas::drawPath(const PathData& path, const QRectF& r, float opacity)
{
    paintShape(path.fittedInto(r), true, opacity);
}

void Canvas::fillPath(const PathData& path, const QRectF& r, float opacity)
{
    paintShape(path.fittedInto(r), false, opacity);
}

void Canvas::clearRect(const QRectF& r, Color color)
{
    QImage& image = m_target->target();
    // Normalised so that a rectangle given right-to-left or bottom-to-top still clears.
    const QRectF n = r.normalized();
    // Held to the picture before rounding, so that far-off coordinates cannot overflow.
    auto edge = [](double v, int limit) { return int(std::lround(std::clamp(v, 0.0, double(limit)))); };
    // Left 1.4 and right 3.6 round to 1 and 4, covering pixels 1 to 3, whose centres 1.5 to 3.5
    // lie inside. A null picture has width 0, so nothing is cleared.
    const int x0 = edge(n.left(), image.width());
    const int y0 = edge(n.top(), image.height());
    const int x1 = edge(n.right(), image.width());
    const int y1 = edge(n.bottom(), image.height());
    // Color is plain ARGB, but the stored word must be premultiplied.
    const uint32_t value = qPremultiply(color);
    for (int y = y0; y < y1; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(y)) + x0, std::max(0, x1 - x0), value);
}

void Canvas::clear(Color color)
{
    QImage& image = m_target->target();
    if (!image.isNull())
        image.fill(qPremultiply(color));
}

void Canvas::drawBitmap(const Bitmap& bitmap, const QRectF& src, const QRectF& dst, float opacity, bool highSpeed)
{
    if (bitmap.isEmpty() || src.isEmpty() || dst.isEmpty())
        return;
    QPainter p;
    if (!begin(p, opacity))
        return;
    // Edge antialiasing is off for pictures; only the filtering follows highSpeed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    if (&bitmap == m_target) {
        const QImage copy = bitmap.image().copy(); // a picture drawn onto itself reads what it has not yet written
        p.drawImage(dst, copy, src);
        return;
    }
    p.drawImage(dst, bitmap.image(), src);
}

} // namespace gfx
