#pragma once
// Small floating-point geometry shared by the windows: points, sizes and rectangles in
// single precision, and placement of one rectangle beside another.
#include "platform/ui/Form.h"
#include "platform/ui/Object.h"

#include <QPointF>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

struct TexPoint {
    float X = 0;
    float Y = 0;
};

struct TexSize {
    float CX = 0;
    float CY = 0;
};

// Left, top, width, height; the right edge is X + CX, the bottom edge Y + CY.
struct TexRect {
    float X = 0;
    float Y = 0;
    float CX = 0;
    float CY = 0;

    TexPoint Point() const { return { X, Y }; }
    TexSize Size() const { return { CX, CY }; }
    void SetPoint(TexPoint p) { X = p.X, Y = p.Y; }
    void SetSize(TexSize s) { CX = s.CX, CY = s.CY; }
};

enum TexSubPlacement : uint8_t {
    exLeft,
    exRight,
    exTop,
    exBottom,
    exAlignNear,
    exAlignCenter,
    exAlignFar,
};

// A set of placements held in one byte, bit 2^ordinal each: [exRight, exAlignNear] is 18.
class TexSetSubPlacement {
public:
    constexpr TexSetSubPlacement() = default;
    constexpr TexSetSubPlacement(std::initializer_list<TexSubPlacement> items)
    {
        for (TexSubPlacement p : items)
            m_bits |= uint8_t(1u << p);
    }
    static constexpr TexSetSubPlacement FromByte(uint8_t bits)
    {
        TexSetSubPlacement s;
        s.m_bits = bits & 0x7F;
        return s;
    }

    constexpr bool Contains(TexSubPlacement p) const { return m_bits & (1u << p); }
    constexpr void Include(TexSubPlacement p) { m_bits |= uint8_t(1u << p); }
    constexpr uint8_t Byte() const { return m_bits; }
    constexpr bool operator==(const TexSetSubPlacement&) const = default;

private:
    uint8_t m_bits = 0;
};

TexPoint exPoint(float X, float Y);
TexSize exSize(float CX, float CY);
// No reordering: a right edge left of the left edge gives a negative width.
TexRect exRect(float Left, float Top, float Right, float Bottom);
TexPoint exRectBottomLeft(const TexRect& R);
TexPoint exRectTopRight(const TexRect& R);
TexPoint exRectBottomRight(const TexRect& R);
TexPoint exPointAdd(const TexPoint& A, const TexPoint& B);
TexPoint exPointSub(const TexPoint& A, const TexPoint& B);

bool exPointIsZero(const TexPoint& P);
bool exSizeIsEmpty(const TexSize& S);
// Only a rectangle at the origin with a zero side is empty.
bool exRectIsEmpty(const TexRect& R);
bool exPointEqual(const TexPoint& A, const TexPoint& B);
bool exSizeEqual(const TexSize& A, const TexSize& B);
bool exRectEqual(const TexRect& A, const TexRect& B);
// All four edges belong to the rectangle.
bool exPtInRect(const TexPoint& P, const TexRect& R);

TexRect exIntersectByCorners(const TexRect& A, const TexRect& B);
// For a plus sign: B the narrower one horizontally, A the narrower one vertically.
TexRect exIntersectByEdges(const TexRect& A, const TexRect& B);
// Corners of B in A, then corners of A in B, then the crossing. Rectangles that do not
// meet can give a degenerate rectangle; callers test it with exRectIsEmpty or crop by it.
TexRect exIntersectRect(const TexRect& A, const TexRect& B);
TexRect exUnionRect(const TexRect& A, const TexRect& B);
TexRect exRectFromPoints(const TexPoint& P, const TexPoint& Q);
TexRect exRectFromPoints(const QPointF& P, const QPointF& Q); // scene points
// Keeps the aspect H/W and fills MW x MH as far as it can, scaling up as well as down.
TexSize exFitSize(float W, float H, float MW, float MH);
TexPoint exAlignPoint(const TexRect& S, const TexRect& R, TexSetSubPlacement Placement, bool Horizontal);
TexRect exPlaceRect(const TexRect& S, const TexRect& R, TexSetSubPlacement Placement, int32_t Gap);
// The first side of R (bottom, top, right, left) where S fits inside B, plus an alignment.
TexSetSubPlacement exGetPlacement(const TexRect& S, const TexRect& R, const TexSize& B);

// Bounds of a window (frame, screen pixels) or a scene object (position and size in its
// parent); anything else has the all-zero rectangle and point and takes no bounds.
// A window's bounds are set one at a time, left, top, width, height, each rounded
// half to even; a scene object's X, Y, width, height, unrounded.
TexRect exGetBounds(const ui::Form* Object);
TexRect exGetBounds(const ui::Object* Object);
void exSetBounds(ui::Form* Object, const TexRect& Bounds);
void exSetBounds(ui::Object* Object, const TexRect& Bounds);
TexPoint exGetPosition(const ui::Form* Object);
TexPoint exGetPosition(const ui::Object* Object);

template <class T>
concept exNoBounds = !std::is_convertible_v<const T*, const ui::Form*> && !std::is_convertible_v<const T*, const ui::Object*>;

template <exNoBounds T>
TexRect exGetBounds(const T*)
{
    return {};
}

template <exNoBounds T>
void exSetBounds(T*, const TexRect&)
{
}

template <exNoBounds T>
TexPoint exGetPosition(const T*)
{
    return {};
}
