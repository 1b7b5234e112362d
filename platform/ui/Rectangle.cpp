#include "platform/ui/Rectangle.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace ui {

namespace {

// The part of the device a paint can reach (the window's exposed part, the painter's clip), in
// the painter's coordinates; none when nothing limits it.
std::optional<QRectF> reachable(QPainter& painter)
{
    std::optional<QRectF> part;
    if (const QPaintEngine* engine = painter.paintEngine()) {
        const QRegion exposed = engine->systemClip();
        if (!exposed.isEmpty())
            part = painter.deviceTransform().inverted().mapRect(QRectF(exposed.boundingRect()));
    }
    if (painter.hasClipping())
        part = part ? *part & painter.clipBoundingRect() : painter.clipBoundingRect();
    return part;
}

bool onWholePixels(const QRectF& ABox)
{
    const auto whole = [](qreal v) { return v == std::floor(v); };
    return whole(ABox.left()) && whole(ABox.top()) && whole(ABox.right()) && whole(ABox.bottom());
}

// Antialiasing off for a fill on whole pixels, where it changes no pixel but costs a rasteriser;
// on again as it was when the fill is done.
class SharpEdges {
public:
    explicit SharpEdges(QPainter& painter)
        : m_painter(painter)
        , m_was(painter.testRenderHint(QPainter::Antialiasing))
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    ~SharpEdges() { m_painter.setRenderHint(QPainter::Antialiasing, m_was); }
    SharpEdges(const SharpEdges&) = delete;
    SharpEdges& operator=(const SharpEdges&) = delete;

private:
    QPainter& m_painter;
    bool m_was;
};

// The painter's pen and brush as they were, given back when it goes.
class KeepPenAndBrush {
public:
    explicit KeepPenAndBrush(QPainter& painter)
        : m_painter(painter)
        , m_pen(painter.pen())
        , m_brush(painter.brush())
    {
    }
    ~KeepPenAndBrush()
    {
        m_painter.setPen(m_pen);
        m_painter.setBrush(m_brush);
    }
    KeepPenAndBrush(const KeepPenAndBrush&) = delete;
    KeepPenAndBrush& operator=(const KeepPenAndBrush&) = delete;

private:
    QPainter& m_painter;
    QPen m_pen;
    QBrush m_brush;
};

} // namespace

Rectangle::Rectangle(Object* parent)
    : Shape(parent)
{
}

void Rectangle::setRadius(float x, float y)
{
    m_xRadius = std::max(0.0f, x);
    m_yRadius = std::max(0.0f, y);
    repaint();
}

void Rectangle::setCorners(uint8_t corners)
{
    m_corners = corners;
    repaint();
}

void Rectangle::setSides(uint8_t sides)
{
    m_sides = sides;
    repaint();
}

QPainterPath Rectangle::outline(const QRectF& r) const
{
    QPainterPath path;
    const qreal rx = std::min<qreal>(m_xRadius, r.width() / 2);
    const qreal ry = std::min<qreal>(m_yRadius, r.height() / 2);
    if (rx <= 0 || ry <= 0 || m_corners == 0) {
        path.addRect(r);
        return path;
    }
    auto round = [this](Corner c) { return (m_corners & c) != 0; };
    // Clockwise from the top-left, each chosen corner an elliptic quarter.
    path.moveTo(r.left() + (round(crTopLeft) ? rx : 0), r.top());
    if (round(crTopRight))
        path.arcTo(r.right() - 2 * rx, r.top(), 2 * rx, 2 * ry, 90, -90);
    else
        path.lineTo(r.topRight());
    if (round(crBottomRight))
        path.arcTo(r.right() - 2 * rx, r.bottom() - 2 * ry, 2 * rx, 2 * ry, 0, -90);
    else
        path.lineTo(r.bottomRight());
    if (round(crBottomLeft))
        path.arcTo(r.left(), r.bottom() - 2 * ry, 2 * rx, 2 * ry, 270, -90);
    else
        path.lineTo(r.bottomLeft());
    if (round(crTopLeft))
        path.arcTo(r.left(), r.top(), 2 * rx, 2 * ry, 180, -90);
    else
        path.lineTo(r.topLeft());
    path.closeSubpath();
    return path;
}

bool Rectangle::plain() const { return m_xRadius <= 0 || m_yRadius <= 0 || m_corners == 0; }

QRectF Rectangle::opaqueRect() const
{
    // A plain rectangle filled with an opaque colour covers its inside whatever its outline.
    if (!plain() || fill().kind() != Brush::Kind::Solid || fill().color().alpha() != 255)
        return QRectF();
    return shapeRect();
}

void Rectangle::paint(QPainter& painter)
{
    const QRectF r = shapeRect();
    const QPen pen = strokePen();
    // A large plain rectangle repainted in a small part (a board's background under a pen) is
    // filled only around that part, and its outline is left out where it cannot reach the part:
    // rasterising the whole shape for a few pixels costs more than the pixels. Every pixel inside
    // the part comes out as before.
    std::optional<QRectF> reach;
    if (plain() && painter.deviceTransform().type() <= QTransform::TxTranslate)
        reach = reachable(painter);
    const bool inPart = reach.has_value();
    const QRectF part = inPart ? reach->adjusted(-2, -2, 2, 2) : QRectF();
    if (fill().visible()) {
        const QBrush brush = fill().toQBrush(localRect());
        const QRectF inside = inPart ? r & part : QRectF();
        // On whole device pixels the part is a plain box fill: every pixel it reaches is covered
        // whole, as the path would cover it, without rasterising a path at every repaint.
        if (inPart && onWholePixels(painter.deviceTransform().mapRect(inside))) {
            const SharpEdges sharp(painter);
            painter.fillRect(inside, brush);
        } else {
            QPainterPath area;
            if (inPart)
                area.addRect(inside);
            else
                area = outline(r);
            painter.fillPath(area, brush);
        }
    }
    if (pen.style() == Qt::NoPen || m_sides == 0)
        return;
    const qreal band = pen.widthF() + 2;
    if (inPart && r.adjusted(band, band, -band, -band).contains(part))
        return;
    // Given back, so that a window may paint a rectangle without saving the painter's whole
    // state around it (setPaintRestoresPainter).
    const KeepPenAndBrush keep(painter);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_sides == sdAll) {
        painter.drawPath(outline(r));
        return;
    }
    if (m_sides & sdTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (m_sides & sdLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (m_sides & sdBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (m_sides & sdRight)
        painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace ui
