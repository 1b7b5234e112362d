/*
 * Writes WM_TRANSIENT_FOR on the window's X window through the application's xcb connection and
 * flushes at once. Without an X connection or either widget, it does nothing.
 */
#include "platform/ui/detail/TransientFor.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace ui::detail {

void announceTransientFor(QWidget* window, QWidget* owner)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window || !owner)
        return;
    const xcb_window_t parent = xcb_window_t(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
    xcb_flush(c);
}

} // namespace ui::detail
