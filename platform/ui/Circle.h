#pragma once
#include "platform/ui/Shape.h"

namespace ui {

// A circle as large as the object's shorter side allows, centred in it.
class Circle : public Shape {
public:
    explicit Circle(Object* parent = nullptr);

protected:
    void paint(QPainter& painter) override;
};

} // namespace ui
