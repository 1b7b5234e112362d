#pragma once
// Distances, angles and points on a circle, angles in degrees. Angle 0 points straight down,
// 90 to the right, 180 up and 270 left, since Y grows downwards.
//
// The point forms take any point type with public X and Y members (TexPoint, TvgPoint).

class TCalcAngle {
public:
    float Distance(float AX, float AY, float ACX, float ACY) const;
    // Quadrant angle of the point about the centre; 0 when the two coincide.
    float Angle(float AX, float AY, float ACX, float ACY) const;
    // (ACX + ARadius * sin AAngle, ACY + ARadius * cos AAngle).
    void PointFromPoint(float ACX, float ACY, float AAngle, float ARadius, float& AX, float& AY) const;

    template <class P>
    float Distance(const P& APoint, const P& ACPoint) const
    {
        return Distance(APoint.X, APoint.Y, ACPoint.X, ACPoint.Y);
    }
    template <class P>
    float Angle(const P& APoint, const P& ACPoint) const
    {
        return Angle(APoint.X, APoint.Y, ACPoint.X, ACPoint.Y);
    }
    // The angle turned into the scene's convention: -((Angle + 90) mod 360), remainder toward zero.
    template <class P>
    float vgAngle(const P& APoint, const P& ACPoint) const
    {
        return vgAngleOf(Angle(APoint, ACPoint));
    }
    template <class P>
    P PointFromPoint(const P& APoint, float AAngle, float ARadius) const
    {
        P r = APoint;
        PointFromPoint(APoint.X, APoint.Y, AAngle, ARadius, r.X, r.Y);
        return r;
    }
    // The point turned by AAngle about the centre, at its own distance.
    template <class P>
    P PointByAngle(const P& APoint, const P& ACPoint, float AAngle) const
    {
        P r = APoint;
        PointByAngle(APoint.X, APoint.Y, ACPoint.X, ACPoint.Y, AAngle, r.X, r.Y);
        return r;
    }
    void PointByAngle(float AX, float AY, float ACX, float ACY, float AAngle, float& ORX, float& ORY) const;
    // Angle at ACriteria between the directions to the two other points, at most 180.
    template <class P>
    float GetInternalAngle(const P& ACriteria, const P& ARelAngle1, const P& ARelAngle2) const
    {
        return InternalAngleOf(Angle(ACriteria, ARelAngle1), Angle(ACriteria, ARelAngle2));
    }

    static float vgAngleOf(float angle);
    static float InternalAngleOf(float a1, float a2);
};

// The one program-wide instance, made and freed by the start-up and shut-down sequence.
extern TCalcAngle* CalcAngle;
void CreateCalcAngle();
void FreeCalcAngle();
