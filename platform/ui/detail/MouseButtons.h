#pragma once
#include "platform/ui/Object.h"

#include <Qt>

namespace ui::detail {

// The window system's button in the scene's terms; anything unusual counts as the left button.
inline MouseButton buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

}
