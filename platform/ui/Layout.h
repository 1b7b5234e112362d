#pragma once
#include "platform/ui/Object.h"

namespace ui {

// An unpainted object that holds and lays out others.
class Layout : public Object {
public:
    explicit Layout(Object* parent = nullptr)
        : Object(parent)
    {
    }
};

} // namespace ui
