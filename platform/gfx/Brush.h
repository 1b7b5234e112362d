#pragma once
#include <QImage>
#include <cstdint>

namespace gfx {

// 0xAARRGGBB, not premultiplied: the form colours take everywhere in the system.
using Color = uint32_t;

// Ordinals are stored in page files; keep them as they are.
enum class BrushKind : int32_t { None = 0, Solid = 1, Gradient = 2, Bitmap = 3, Resource = 4, Visual = 5 };
enum class StrokeCap : int32_t { Flat = 0, Round = 1 };
enum class StrokeDash : int32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };
enum class StrokeJoin : int32_t { Miter = 0, Round = 1, Bevel = 2 };

// What a fill or an outline is painted with. Kinds without a picture of their own
// (gradient, resource, visual) paint their colour.
struct Brush {
    BrushKind kind { BrushKind::Solid };
    Color color { 0xFF000000 };
    QImage pattern; // tiled when kind is Bitmap; the colour is used while it is null
};

} // namespace gfx

