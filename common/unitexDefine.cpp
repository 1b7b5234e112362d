/*
 * Plain value functions over the TexPoint, TexSize and TexRect records: constructors, corner
 * points, equality and containment tests, intersection and union, aspect fitting, and placement of
 * a rectangle S beside a reference rectangle R. exGetPlacement chooses a side and an alignment,
 * and exPlaceRect turns them into a position through exAlignPoint. The bounds helpers copy between
 * these records and windows or scene objects, and do nothing for a null object.
 */
#include "unitexDefine.h"

#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

TexPoint exPoint(float X, float Y)
{
    return { X, Y };
}

TexSize exSize(float CX, float CY)
{
    return { CX, CY };
}

TexRect exRect(float Left, float Top, float Right, float Bottom)
{
    return { Left, Top, Right - Left, Bottom - Top };
}

TexPoint exRectBottomLeft(const TexRect& R)
{
    return { R.X, R.Y + R.CY };
}

TexPoint exRectTopRight(const TexRect& R)
{
    return { R.X + R.CX, R.Y };
}

TexPoint exRectBottomRight(const TexRect& R)
{
    return { R.X + R.CX, R.Y + R.CY };
}

TexPoint exPointAdd(const TexPoint& A, const TexPoint& B)
{
    return { A.X + B.X, A.Y + B.Y };
}

TexPoint exPointSub(const TexPoint& A, const TexPoint& B)
{
    return { A.X - B.X, A.Y - B.Y };
}

bool exPointIsZero(const TexPoint& P)
{
    return P.X == 0 && P.Y == 0;
}

bool exSizeIsEmpty(const TexSize& S)
{
    return S.CX == 0 || S.CY == 0;
}

bool exRectIsEmpty(const TexRect& R)
{
    return exPointIsZero(R.Point()) && exSizeIsEmpty(R.Size());
}

bool exPointEqual(const TexPoint& A, const TexPoint& B)
{
    return A.X == B.X && A.Y == B.Y;
}

bool exSizeEqual(const TexSize& A, const TexSize& B)
{
    return A.CX == B.CX && A.CY == B.CY;
}

bool exRectEqual(const TexRect& A, const TexRect& B)
{
    return exPointEqual(A.Point(), B.Point()) && exSizeEqual(A.Size(), B.Size());
}

bool exPtInRect(const TexPoint& P, const TexRect& R)
{
    return R.X <= P.X && P.X <= R.X + R.CX && R.Y <= P.Y && P.Y <= R.Y + R.CY;
}

// Checks which corners of B lie in A and builds the overlap from them; with no corner inside,
// every field stays 0. Example: A = (0,0,10,10), B = (5,5,10,10): only the top-left corner is
// inside, so the result starts at (5,5) with width 10 - 5 = 5 and height 5.
TexRect exIntersectByCorners(const TexRect& A, const TexRect& B)
{
    TexRect r;
    const bool topLeft = exPtInRect(B.Point(), A);
    const bool topRight = exPtInRect(exRectTopRight(B), A);
    const bool bottomLeft = exPtInRect(exRectBottomLeft(B), A);
    const bool bottomRight = exPtInRect(exRectBottomRight(B), A);
    if (topLeft) {
        r.SetPoint(B.Point());
        if (bottomRight) {
            r.SetSize(B.Size());
            return r;
        }
        r.CX = topRight ? B.CX : (A.X + A.CX) - B.X;
        r.CY = bottomLeft ? B.CY : (A.Y + A.CY) - B.Y;
    } else if (topRight) {
        r.X = A.X;
        r.Y = B.Y;
        r.CX = (B.X + B.CX) - A.X;
        r.CY = bottomRight ? B.CY : (A.Y + A.CY) - B.Y;
    } else if (bottomLeft) {
        r.X = B.X;
        r.Y = A.Y;
        r.CX = bottomRight ? B.CX : (A.X + A.CX) - B.X;
        r.CY = (B.Y + B.CY) - A.Y;
    } else if (bottomRight) {
        r.SetPoint(A.Point());
        r.CX = (B.X + B.CX) - A.X;
        r.CY = (B.Y + B.CY) - A.Y;
    }
    return r;
}

// Each field is set only when its edge test holds and otherwise stays 0. Example: A = (0,5,20,5)
// and B = (5,0,5,20) cross; B's left 5 and right 10 lie in A's span, and A's top 5 and bottom 10
// lie in B's, giving (5,5,5,5).
TexRect exIntersectByEdges(const TexRect& A, const TexRect& B)
{
    TexRect r;
    if (A.X <= B.X && B.X <= A.X + A.CX)
        r.X = B.X;
    if (B.Y <= A.Y && A.Y <= B.Y + B.CY)
        r.Y = A.Y;
    if (A.X <= B.X + B.CX && B.X + B.CX <= A.X + A.CX)
        r.CX = (B.X + B.CX) - r.X;
    if (B.Y <= A.Y + A.CY && A.Y + A.CY <= B.Y + B.CY)
        r.CY = (A.Y + A.CY) - r.Y;
    return r;
}

TexRect exIntersectRect(const TexRect& A, const TexRect& B)
{
    // When A lies wholly inside B, none of B's corners are in A, so the first pass is all zero and
    // the swapped pass returns A; when the two cross, neither has a corner inside the other, which
    // leaves the edge test.
    TexRect r = exIntersectByCorners(A, B);
    if (!exRectIsEmpty(r))
        return r;
    r = exIntersectByCorners(B, A);
    if (!exRectIsEmpty(r))
        return r;
    return exIntersectByEdges(A, B);
}

TexRect exUnionRect(const TexRect& A, const TexRect& B)
{
    TexRect r;
    r.X = std::min(A.X, B.X);
    r.Y = std::min(A.Y, B.Y);
    r.CX = std::max(A.X + A.CX, B.X + B.CX) - r.X;
    r.CY = std::max(A.Y + A.CY, B.Y + B.CY) - r.Y;
    return r;
}

// Takes any two opposite corners in any order: (4,1) and (1,3) give (1,1,3,2).
TexRect exRectFromPoints(const TexPoint& P, const TexPoint& Q)
{
    return { std::min(P.X, Q.X), std::min(P.Y, Q.Y), std::fabs(P.X - Q.X), std::fabs(P.Y - Q.Y) };
}

TexRect exRectFromPoints(const QPointF& P, const QPointF& Q)
{
    return exRectFromPoints(TexPoint { float(P.x()), float(P.y()) }, TexPoint { float(Q.x()), float(Q.y()) });
}

// Landscape sources fill the width first, others the height, and fall back to the other side when
// it overflows. Example: 200 x 100 into 50 x 40: the ratio is 0.5, and width 50 gives height 25,
// which fits.
TexSize exFitSize(float W, float H, float MW, float MH)
{
    const float ratio = H / W;
    TexSize s;
    if (W > H) {
        s.CX = MW;
        s.CY = MW * ratio;
        if (s.CY > MH) {
            s.CY = MH;
            s.CX = MH / ratio;
        }
    } else {
        s.CY = MH;
        s.CX = MH / ratio;
        if (s.CX > MW) {
            s.CX = MW;
            s.CY = MW * ratio;
        }
    }
    return s;
}

// Moves S along one axis only and keeps its other coordinate; centre wins over far, and neither
// gives the near edge. Example: R.X = 100, R.CX = 50, S.CX = 20: centre gives 115, far gives 130.
TexPoint exAlignPoint(const TexRect& S, const TexRect& R, TexSetSubPlacement Placement, bool Horizontal)
{
    TexPoint p = S.Point();
    // One rule for both directions: start, reference length, own length.
    auto align = [&](float start, float refLength, float ownLength) {
        if (Placement.Contains(exAlignCenter))
            return start + (refLength - ownLength) / 2;
        if (Placement.Contains(exAlignFar))
            return start + refLength - ownLength;
        return start;
    };
    if (Horizontal)
        p.X = align(R.X, R.CX, S.CX);
    else
        p.Y = align(R.Y, R.CY, S.CY);
    return p;
}

// Sides are tested in the order top, bottom, left, with right as the rest, so an empty set places
// S to the right. Example: R = (100,100,50,30), S of 20 x 10, [exBottom, exAlignFar], Gap 4: Y =
// 134 and X = 130.
TexRect exPlaceRect(const TexRect& S, const TexRect& R, TexSetSubPlacement Placement, int32_t Gap)
{
    TexRect r = S;
    const float gap = float(Gap);
    if (Placement.Contains(exTop)) {
        r.Y = R.Y - S.CY - gap;
        r.X = exAlignPoint(S, R, Placement, true).X;
    } else if (Placement.Contains(exBottom)) {
        r.Y = R.Y + R.CY + gap;
        r.X = exAlignPoint(S, R, Placement, true).X;
    } else if (Placement.Contains(exLeft)) {
        r.X = R.X - S.CX - gap;
        r.Y = exAlignPoint(S, R, Placement, false).Y;
    } else {
        r.X = R.X + R.CX + gap;
        r.Y = exAlignPoint(S, R, Placement, false).Y;
    }
    return r;
}

// B is the space from the origin, and bottom is kept when S fits on no side. The alignment is far
// unless R's far edge along the other axis passes the bound. Example: S is 20 x 10, R =
// (100,100,50,30), B = 800 x 600: 140 <= 600 gives bottom, 150 <= 800 gives far, and the byte is
// 72.
TexSetSubPlacement exGetPlacement(const TexRect& S, const TexRect& R, const TexSize& B)
{
    TexSubPlacement side = exBottom;
    if (R.Y + R.CY + S.CY <= B.CY)
        side = exBottom;
    else if (R.Y - S.CY >= 0)
        side = exTop;
    else if (R.X + R.CX + S.CX <= B.CX)
        side = exRight;
    else if (R.X - S.CX >= 0)
        side = exLeft;
    const bool beside = side == exLeft || side == exRight;
    const float farEdge = beside ? R.Y + R.CY : R.X + R.CX;
    const float bound = beside ? B.CY : B.CX;
    return { side, farEdge > bound ? exAlignNear : exAlignFar };
}

TexRect exGetBounds(const ui::Form* Object)
{
    if (!Object)
        return {};
    return { float(Object->left()), float(Object->top()), float(Object->width()), float(Object->height()) };
}

TexRect exGetBounds(const ui::Object* Object)
{
    if (!Object)
        return {};
    return { float(Object->position().x()), float(Object->position().y()), Object->width(), Object->height() };
}

void exSetBounds(ui::Form* Object, const TexRect& Bounds)
{
    if (!Object)
        return;
    Object->setLeft(int(core::Round(Bounds.X)));
    Object->setTop(int(core::Round(Bounds.Y)));
    Object->setWidth(int(core::Round(Bounds.CX)));
    Object->setHeight(int(core::Round(Bounds.CY)));
}

void exSetBounds(ui::Object* Object, const TexRect& Bounds)
{
    if (!Object)
        return;
    Object->setPosition(Bounds.X, float(Object->position().y()));
    Object->setPosition(Bounds.X, Bounds.Y);
    Object->setWidth(Bounds.CX);
    Object->setHeight(Bounds.CY);
}

TexPoint exGetPosition(const ui::Form* Object)
{
    if (!Object)
        return {};
    return { float(Object->left()), float(Object->top()) };
}

TexPoint exGetPosition(const ui::Object* Object)
{
    if (!Object)
        return {};
    return { float(Object->position().x()), float(Object->position().y()) };
}
