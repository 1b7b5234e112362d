#pragma once
// Small builders for stroke points and attributes shared by the drawing tests.
#include "draw/u_KAVRI2DDrawDefine.h"

inline TDrawEvent at(float x, float y, float pressure = -1.0f)
{
    TDrawEvent ev;
    ev.Position = {x, y};
    ev.Pressure = pressure;
    return ev;
}

inline TDrawInfo info(TDrawTool tool, float thickness, uint32_t color = 0xFF0000FF)
{
    TDrawInfo i;
    i.DrawTool = tool;
    i.StrokeColor = color;
    i.FillColor = color;
    i.StrokeThickness = thickness;
    i.StrokeStyle = vgBrushSolid;
    return i;
}
