#pragma once
#include <QDebug>
#include <exception>
#include <functional>
#include <utility>

namespace ui::detail {

// Calls an event handler bound by the system's code from the event loop. No exception may cross the
// loop: it is reported and the loop goes on.
template <class F, class... Args>
void dispatch(const F& handler, Args&&... args)
{
    if (!handler)
        return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        qCritical("%s", e.what());
    } catch (...) {
        qCritical("unknown exception in an event handler");
    }
}

} // namespace ui::detail
