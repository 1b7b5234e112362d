#pragma once
#include "Brush.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <functional>
#include <vector>

class QPainter;
class QPainterPath;

namespace gfx {

class Bitmap;
class PathData;

// The drawing state and operations of one bitmap. The state (brushes, thickness,
// cap, dash, join) stays until changed, so a layer sets it once and draws again later.
// Shapes are antialiased; an outline is centred on the shape's edge.
class Canvas {
public:
    Brush& fill() { return m_fill; }
    const Brush& fill() const { return m_fill; }
    Brush& stroke() { return m_stroke; }
    const Brush& stroke() const { return m_stroke; }

    float strokeThickness() const { return m_thickness; }
    void setStrokeThickness(float t) { m_thickness = t; }
    StrokeCap strokeCap() const { return m_cap; }
    void setStrokeCap(StrokeCap c) { m_cap = c; }
    StrokeDash strokeDash() const { return m_dash; }
    void setStrokeDash(StrokeDash d) { m_dash = d; }
    StrokeJoin strokeJoin() const { return m_join; }
    void setStrokeJoin(StrokeJoin j) { m_join = j; }
    // Dash and gap lengths in units of the thickness, used with StrokeDash::Custom.
    const std::vector<float>& customDash() const { return m_customDash; }
    void setCustomDash(std::vector<float> pattern) { m_customDash = std::move(pattern); }

    void drawLine(QPointF from, QPointF to, float opacity = 1);
    void drawRect(const QRectF& r, float xRadius, float yRadius, float opacity = 1);
    void fillRect(const QRectF& r, float xRadius, float yRadius, float opacity = 1);
    void drawEllipse(const QRectF& r, float opacity = 1);
    void fillEllipse(const QRectF& r, float opacity = 1);
    // Paints onto the bitmap with a painter of its own (antialiased, opacity 1), for drawing that
    // the operations here do not cover.
    void paintWith(const std::function<void(QPainter&)>& paint);
    void drawPolygon(const QPolygonF& points, float opacity = 1);
    void fillPolygon(const QPolygonF& points, float opacity = 1);
    // The path's bounds are fitted into r; a path that cannot be fitted draws nothing.
    void drawPath(const PathData& path, const QRectF& r, float opacity = 1);
    void fillPath(const PathData& path, const QRectF& r, float opacity = 1);

    // Sets every pixel whose centre lies in r to the colour, without blending.
    void clearRect(const QRectF& r, Color color = 0);
    void clear(Color color = 0);

    // Draws the src part of a bitmap stretched onto dst. Smooth filtering unless
    // highSpeed, which takes the nearest pixel.
    void drawBitmap(const Bitmap& bitmap, const QRectF& src, const QRectF& dst, float opacity = 1, bool highSpeed = false);

private:
    friend class Bitmap;
    explicit Canvas(Bitmap* target)
        : m_target(target)
    {
    }

    bool begin(QPainter& p, float opacity);
    bool setPen(QPainter& p) const;
    bool setBrush(QPainter& p) const;
    void paintShape(const QPainterPath& shape, bool outline, float opacity);

    Bitmap* m_target;
    Brush m_fill { BrushKind::Solid, 0xFFFFFFFF, {} };
    Brush m_stroke { BrushKind::Solid, 0xFF000000, {} };
    float m_thickness { 1 };
    StrokeCap m_cap { StrokeCap::Flat };
    StrokeDash m_dash { StrokeDash::Solid };
    StrokeJoin m_join { StrokeJoin::Miter };
    std::vector<float> m_customDash;
};

} // namespace gfx
