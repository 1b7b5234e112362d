#pragma once
#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace ui {

struct GradientStop {
    float offset;
    QColor color;
};

// How an area or a line is filled: nothing, one colour, a linear gradient or a picture.
// Gradient ends are relative to the painted rectangle (0..1); the default runs top to bottom.
class Brush {
public:
    enum class Kind { None, Solid, Gradient, Bitmap };

    Brush() = default;
    static Brush none() { return Brush(Kind::None); }
    static Brush solid(const QColor& color);
    static Brush vertical(const QColor& from, const QColor& to);
    static Brush bitmap(const QImage& image, bool tiled = true);
    // Colours as the system writes them: "#AARRGGBB".
    static QColor colorFromText(const QString& text);

    Kind kind() const { return m_kind; }
    bool visible() const;
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    const std::vector<GradientStop>& stops() const { return m_stops; }
    void setGradient(std::vector<GradientStop> stops, QPointF start = { 0, 0 }, QPointF stop = { 0, 1 });
    const QImage& image() const { return m_image; }
    bool tiled() const { return m_tiled; }

    // The brush laid over a rectangle in the painter's coordinates.
    QBrush toQBrush(const QRectF& rect) const;

private:
    explicit Brush(Kind kind)
        : m_kind(kind)
    {
    }
    Kind m_kind = Kind::Solid;
    QColor m_color = Qt::white;
    std::vector<GradientStop> m_stops;
    QPointF m_start { 0, 0 };
    QPointF m_stop { 0, 1 };
    QImage m_image;
    bool m_tiled = true;
};

} // namespace ui
