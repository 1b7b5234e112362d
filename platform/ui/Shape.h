#pragma once
#include "platform/ui/Brush.h"
#include "platform/ui/Object.h"

#include <QPen>

namespace ui {

// Base of the painted shapes: a fill, a stroke and the stroke's thickness, cap, join and dash.
class Shape : public Object {
public:
    explicit Shape(Object* parent = nullptr);

    const Brush& fill() const { return m_fill; }
    void setFill(const Brush& fill);
    const Brush& stroke() const { return m_stroke; }
    void setStroke(const Brush& stroke);
    float strokeThickness() const { return m_thickness; }
    void setStrokeThickness(float thickness);
    Qt::PenCapStyle strokeCap() const { return m_cap; }
    void setStrokeCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle strokeJoin() const { return m_join; }
    void setStrokeJoin(Qt::PenJoinStyle join);
    Qt::PenStyle strokeDash() const { return m_dash; }
    void setStrokeDash(Qt::PenStyle dash);

    // The rectangle the outline runs along: the object's rectangle inset by half the stroke
    // thickness when a stroke is drawn, so the whole line stays inside the object.
    QRectF shapeRect() const;
    // The stroke as a pen over the shape rectangle.
    QPen strokePen() const;

private:
    Brush m_fill = Brush::solid(Qt::white);
    Brush m_stroke = Brush::solid(Qt::black);
    float m_thickness = 1;
    Qt::PenCapStyle m_cap = Qt::FlatCap;
    Qt::PenJoinStyle m_join = Qt::MiterJoin;
    Qt::PenStyle m_dash = Qt::SolidLine;
};

} // namespace ui
