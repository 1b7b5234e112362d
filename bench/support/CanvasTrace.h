#pragma once
// The board that the drawing benchmarks share: a recorded pointer trace replayed on a full board
// of 500 strokes (or as many as a benchmark asks for) at 1920 x 1080.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawThread.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace benchtrace {

constexpr int BoardW = 1920;
constexpr int BoardH = 1080;
constexpr int BoardStrokes = 500;
constexpr int TraceEvents = 10000;
constexpr int EventsPerStroke = 50; // press, 48 drags, release

// A fixed pseudo-random sequence, so every run replays the same trace.
struct Lcg {
    uint32_t s;
    float next(float range)
    {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24) * range;
    }
};

struct TraceEvent {
    TInputEvent Kind;
    TDrawTool Tool;
    TvgPoint P;
};

// Handwriting-like strokes: a wavy drag of about 6 units between samples.
inline std::vector<TvgPoint> wavy(Lcg& r, int n)
{
    const float x0 = 40 + r.next(BoardW - 400), y0 = 40 + r.next(BoardH - 120);
    const float phase = r.next(6.28f);
    std::vector<TvgPoint> v;
    for (int i = 0; i < n; ++i)
        v.push_back({x0 + float(i) * 6.0f, y0 + 30.0f * std::sin(phase + float(i) * 0.2f)});
    return v;
}

inline std::vector<TraceEvent> recordedTrace()
{
    static const TDrawTool tools[] = {dtPen, dtMarker, dtRectangle, dtEraserHand};
    Lcg r {20261214u};
    std::vector<TraceEvent> trace;
    for (int s = 0; int(trace.size()) < TraceEvents; ++s) {
        const TDrawTool tool = tools[s % 4];
        const auto pts = wavy(r, EventsPerStroke - 1);
        trace.push_back({ieDown, tool, pts.front()});
        for (std::size_t i = 1; i < pts.size(); ++i)
            trace.push_back({ieMove, tool, pts[i]});
        trace.push_back({ieUp, tool, pts.back()});
    }
    return trace;
}

// One of the board's strokes: a wavy drag of 60 points, as the pointer gives them.
inline TDrawEventArray wavyStroke(Lcg& r)
{
    TDrawEventArray data;
    for (const TvgPoint& p : wavy(r, 60)) {
        TDrawEvent e;
        e.Position = p;
        e.Pressure = -1;
        data.push_back(e);
    }
    return data;
}

// Fills a canvas with the board's strokes, 500 unless told.
inline void fillBoard(TKAVRI2DDrawCanvas& c, int AStrokes = BoardStrokes)
{
    Lcg r {7u};
    TDrawInfo info;
    info.DrawTool = dtPen;
    info.StrokeColor = info.FillColor = 0xFF2040C0;
    info.StrokeThickness = 5;
    info.StrokeStyle = info.FillStyle = vgBrushSolid;
    info.StrokeCap = vgCapRound;
    info.StrokeJoin = vgJoinRound;
    for (int i = 0; i < AStrokes; ++i)
        c.AddPenLayer(info, wavyStroke(r));
}

inline std::unique_ptr<TKAVRI2DDrawCanvas> fullBoard(int AStrokes = BoardStrokes)
{
    auto c = std::make_unique<TKAVRI2DDrawCanvas>(nullptr, BoardW, BoardH);
    fillBoard(*c, AStrokes);
    return c;
}

inline void settle(TKAVRI2DDrawThread* t)
{
    while (t->Pending() != 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

inline double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

} // namespace benchtrace
