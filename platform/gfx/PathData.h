#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace gfx {

// A path as a list of points, read from SVG path text (M L H V C S Q T A Z, absolute
// and relative). Curves are kept as cubic segments: three CurveTo points (two
// control points, then the end point). Close carries the start of its sub-path.
class PathData {
public:
    enum class Kind : uint8_t { MoveTo, LineTo, CurveTo, Close };
    struct Point {
        Kind kind;
        QPointF point;
        bool operator==(const Point&) const = default;
    };

    PathData() = default;
    explicit PathData(const QString& text) { setData(text); }

    // Replaces the points with those of the text. On a syntax error the points read
    // before it are kept (as SVG viewers draw a path up to its first error) and the
    // result is false.
    bool setData(const QString& text);
    QString data() const;

    void clear() { m_points.clear(); }
    bool isEmpty() const { return m_points.empty(); }
    const std::vector<Point>& points() const { return m_points; }
    std::vector<Point>& points() { return m_points; }

    // Smallest rectangle holding every point, control points included.
    QRectF bounds() const;
    void translate(double dx, double dy);

    // The path with its bounds mapped onto the target rectangle. Empty when the path
    // is empty or its bounds have no area: such a path cannot be fitted.
    QPainterPath fittedInto(const QRectF& target) const;
    QPainterPath toPainterPath() const;

private:
    std::vector<Point> m_points;
};

} // namespace gfx

using TvgPathData = gfx::PathData;
