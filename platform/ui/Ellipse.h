/*
 * A Shape that paints itself as an ellipse.
 */
#pragma once
#include "platform/ui/Shape.h"

namespace ui {

class Ellipse : public Shape {
public:
    explicit Ellipse(Object* parent = nullptr);

protected:
    void paint(QPainter& painter) override;
};

} // namespace ui
