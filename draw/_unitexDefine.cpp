/*
 * Geometry helpers in degrees, behind one program-wide instance. CreateCalcAngle builds it once
 * and can be called again safely. FreeCalcAngle clears the pointer before destroying the object.
 * Angle gives a point's direction about a centre, and PointFromPoint places a point at an angle
 * and radius. PointByAngle combines them with Distance to turn a point about a centre. vgAngleOf
 * and InternalAngleOf are plain angle arithmetic.
 */
#include "draw/_unitexDefine.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {
std::unique_ptr<TCalcAngle> g_calcAngle;

double degToRad(double a) { return a / 180.0 * std::numbers::pi; }
} // namespace

TCalcAngle* CalcAngle = nullptr;

void CreateCalcAngle()
{
    // A second call keeps the existing instance.
    if (!g_calcAngle)
        g_calcAngle = std::make_unique<TCalcAngle>();
    CalcAngle = g_calcAngle.get();
}

void FreeCalcAngle()
{
    CalcAngle = nullptr;
    g_calcAngle.reset();
}

float TCalcAngle::Distance(float AX, float AY, float ACX, float ACY) const
{
    const double dx = double(AX) - ACX;
    const double dy = double(AY) - ACY;
    return float(std::sqrt(dx * dx + dy * dy));
}

float TCalcAngle::Angle(float AX, float AY, float ACX, float ACY) const
{
    const float dx = AX - ACX;
    const float dy = AY - ACY;
    double n = 0.0;
    double base = 0.0;
    if (dx > 0 && dy <= 0) {
        n = dx;
        base = 90.0;
    } else if (dx >= 0 && dy > 0) {
        n = dy;
        base = 0.0;
    } else if (dx < 0 && dy >= 0) {
        n = -dx;
        base = 270.0;
    } else if (dx <= 0 && dy < 0) {
        n = -dy;
        base = 180.0;
    }
    // When both differences are zero no branch above matches, and d is zero too.
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d == 0.0)
        return 0.0f;
    // Rounding can push the quotient a hair past 1.
    const double q = std::fmin(1.0, std::fmax(-1.0, n / d));
    return float(base + std::asin(q) * 180.0 / std::numbers::pi);
}

void TCalcAngle::PointFromPoint(float ACX, float ACY, float AAngle, float ARadius, float& AX, float& AY) const
{
    const double a = degToRad(AAngle);
    AX = float(ACX + double(ARadius) * std::sin(a));
    // Angle 0 gives (ACX, ACY + R); angle 90 gives (ACX + R, ACY).
    AY = float(ACY + double(ARadius) * std::cos(a));
}

void TCalcAngle::PointByAngle(float AX, float AY, float ACX, float ACY, float AAngle, float& ORX, float& ORY) const
{
    // Keeps the point's distance from the centre and adds AAngle to its direction.
    PointFromPoint(ACX, ACY, Angle(AX, AY, ACX, ACY) + AAngle, Distance(AX, AY, ACX, ACY), ORX, ORY);
}

float TCalcAngle::vgAngleOf(float angle)
{
    const float a = angle + 90.0f;
    const float t = std::trunc(a / 360.0f);
    // For example 300 becomes 390, truncated to one full turn, leaving 30, so the result is -30.
    return -(a - t * 360.0f);
}

float TCalcAngle::InternalAngleOf(float a1, float a2)
{
    if (a1 < a2)
        a1 += 360.0f;
    // For example a1 = 30 and a2 = 350: a1 becomes 390, d = 360 - 40 = 320, which is folded to 40.
    float d = 360.0f - (a1 - a2);
    if (d > 180.0f)
        d = 360.0f - d;
    return d;
}
