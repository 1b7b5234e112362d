#pragma once
#include "Brush.h"

#include <QString>
#include <optional>

// Colours as text: "#AARRGGBB" (alpha first), as the system writes them everywhere.
namespace gfx {

QString colorToText(Color color);
// Reads "#AARRGGBB", "$AARRGGBB" and "#RRGGBB" (opaque), case-insensitive, spaces
// around allowed; nothing for anything else.
std::optional<Color> colorFromText(const QString& text);

} // namespace gfx
