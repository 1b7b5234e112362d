#pragma once
#include "platform/ui/Object.h"

namespace ui {

// The dark rounded panel that groups controls.
class HudPanel : public Object {
public:
    explicit HudPanel(Object* parent = nullptr);

protected:
    void paint(QPainter& painter) override;
};

} // namespace ui
