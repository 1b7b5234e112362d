#pragma once
#include "platform/core/Guard.h"

#include <utility>

namespace ui::detail {

// Calls an event handler bound by the system's code from the event loop; an exception is reported
// and goes no further.
template <class F, class... Args>
void dispatch(const F& handler, Args&&... args)
{
    if (handler)
        core::guarded([&] { handler(std::forward<Args>(args)...); });
}

} // namespace ui::detail
