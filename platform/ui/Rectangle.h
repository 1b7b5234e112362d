/*
 * Bit flags that choose which corners are rounded and which sides are outlined on a rectangle
 * shape; combine them with OR.
 */
#pragma once
#include "platform/ui/Shape.h"

namespace ui {

// crAll (15) sets all four corner bits, and sdAll does the same for the sides.
enum Corner : uint8_t { crTopLeft = 1, crTopRight = 2, crBottomLeft = 4, crBottomRight = 8, crAll = 15 };
enum Side : uint8_t { sdTop = 1, sdLeft = 2, sdBottom = 4, sdRight = 8, sdAll = 15 };

// A rectangle with optionally rounded corners and a choice of outlined sides.
class Rectangle : public Shape {
public:
    explicit Rectangle(Object* parent = nullptr);

    float xRadius() const { return m_xRadius; }
    float yRadius() const { return m_yRadius; }
    void setRadius(float x, float y);
    uint8_t corners() const { return m_corners; }
    void setCorners(uint8_t corners);
    uint8_t sides() const { return m_sides; }
    void setSides(uint8_t sides);

protected:
    void paint(QPainter& painter) override;
    QRectF opaqueRect() const override;

private:
    QPainterPath outline(const QRectF& r) const;
    // No corner is rounded.
    bool plain() const;

    float m_xRadius = 0;
    float m_yRadius = 0;
    // All corners are chosen by default, but with both radii at 0 the rectangle stays square until
    // setRadius.
    uint8_t m_corners = crAll;
    uint8_t m_sides = sdAll;
};

} // namespace ui
