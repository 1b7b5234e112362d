#pragma once
#include "platform/ui/Text.h"

namespace ui {

// A caption of the dark style: white text, left-aligned, on one line, vertically centred.
class HudLabel : public Text {
public:
    explicit HudLabel(Object* parent = nullptr);
};

} // namespace ui
