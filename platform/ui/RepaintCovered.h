#pragma once
// A part of an object repainted straight on the window's pixels.
#include <QRectF>

namespace ui {

class Object;

// Asks the window for a repaint of the pixels that a part of the object covers (the object's own
// coordinates), at once: for an object that paints within the part one to one, such as a picture
// drawn on a little at a time. The scene's round of looking for changed items, and the margin the
// view adds for edges drawn outside a change, are both left out (see Object::repaintCovered).
void repaintCoveredPart(Object& AObject, const QRectF& AArea);

} // namespace ui
