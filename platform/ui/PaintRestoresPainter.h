#pragma once
// Objects whose paint leaves the painter as it found it.

namespace ui {

class Object;

// Tells the window that the object's own paint leaves the painter as it found it (transform,
// clip, pen, brush, hints, opacity, composition): it is then painted without a save and restore
// of the painter's whole state around it, which every other object gets. For a class whose paint
// keeps that promise and that no subclass paints differently (its paint final, or none).
void setPaintRestoresPainter(Object& AObject, bool AOn);

} // namespace ui
