#pragma once
// Vocabulary shared by every unit of the drawing engine: tools, pointer input, the stroke
// attributes and the stroke points, with their byte layouts in page files.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

// The scene's point and rectangle: single precision, Y grows downwards.
struct TvgPoint {
    float X = 0.0f;
    float Y = 0.0f;
};

struct TvgRect {
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};

inline float RectWidth(const TvgRect& r) { return r.Right - r.Left; }
inline float RectHeight(const TvgRect& r) { return r.Bottom - r.Top; }

// The engine's own enumerations are one byte in memory and in page files.
enum TDrawTool : uint8_t {
    dtNone = 0,
    dtMove,
    dtSelect,
    dtPen,
    dtBrush,
    dtMarker,
    dtPatternPen,
    dtPatternMarker,
    dtEraser,
    dtEraserRect,
    dtEraserHand,
    dtLine,
    dtTriangle,
    dtRectangle,
    dtFillRectangle,
    dtEllipse,
    dtFillEllipse,
    dtVector,
    dtCut,
    dtArea,
    dtEnd
};

enum TInputEvent : uint8_t { ieDown = 0, ieMove = 1, ieUp = 2 };

// The scene's brush and stroke enumerations travel as 32-bit ordinals.
enum TvgBrushStyle : int32_t {
    vgBrushNone = 0,
    vgBrushSolid,
    vgBrushGradient,
    vgBrushBitmap,
    vgBrushResource,
    vgBrushVisual
};
enum TvgStrokeCap : int32_t { vgCapFlat = 0, vgCapRound };
enum TvgStrokeDash : int32_t {
    vgDashSolid = 0,
    vgDashDash,
    vgDashDot,
    vgDashDashDot,
    vgDashDashDotDot,
    vgDashCustom
};
enum TvgStrokeJoin : int32_t { vgJoinMiter = 0, vgJoinRound, vgJoinBevel };

// Attributes a stroke was drawn with.
struct TDrawInfo {
    TDrawTool DrawTool = dtNone;
    uint32_t StrokeColor = 0; // ARGB, alpha in the top byte
    float StrokeThickness = 0.0f;
    TvgBrushStyle StrokeStyle = vgBrushNone;
    TvgStrokeCap StrokeCap = vgCapFlat;
    TvgStrokeDash StrokeDash = vgDashSolid;
    TvgStrokeJoin StrokeJoin = vgJoinMiter;
    uint32_t FillColor = 0;
    TvgBrushStyle FillStyle = vgBrushNone;

    bool operator==(const TDrawInfo&) const = default;
};

// One stroke point. Pressure is 1 on press and release, -1 while dragging; the stroke
// geometry stores a dot's diameter there. Pass marks an erased point.
struct TDrawEvent {
    TvgPoint Position;
    float Pressure = 0.0f;
    uint32_t Time = 0;
    bool Pass = false;
};

using TDrawEventArray = std::vector<TDrawEvent>;

// Packed little-endian sizes in page files.
constexpr std::size_t DrawInfoByteSize = 33;
constexpr std::size_t DrawEventByteSize = 17;

void WriteDrawInfo(const TDrawInfo& info, uint8_t* out);  // writes DrawInfoByteSize bytes
TDrawInfo ReadDrawInfo(const uint8_t* in);                // reads DrawInfoByteSize bytes
void WriteDrawEvent(const TDrawEvent& ev, uint8_t* out);  // writes DrawEventByteSize bytes
TDrawEvent ReadDrawEvent(const uint8_t* in);              // reads DrawEventByteSize bytes

void AppendDrawInfo(QByteArray& out, const TDrawInfo& info);
void AppendDrawEvents(QByteArray& out, const TDrawEventArray& events);
// Reads `count` points from `size` bytes; false (and nothing read) when the bytes are too few.
bool ReadDrawEvents(const char* data, std::size_t size, std::size_t count, TDrawEventArray& out);
