#pragma once
// The X display under a real window manager (openbox): what it has been told of the windows, and
// the manager itself for a test's lifetime.
#include "support/Pump.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

inline xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

inline xcb_atom_t atom(const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The atoms of a list property (ATOM[] or WINDOW[]) of a window.
inline std::vector<uint32_t> listProperty(xcb_window_t w, const char* name)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(connection(), xcb_get_property(connection(), 0, w, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr),
        &std::free);
    if (!r || r->format != 32)
        return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

inline bool mapped(QWidget* w)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> r(
        xcb_get_window_attributes_reply(connection(), xcb_get_window_attributes(connection(), xcb_window_t(w->winId())), nullptr), &std::free);
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A window manager on the test display for the life of the object, unless one runs already.
class WindowManager {
public:
    WindowManager()
    {
        if (running())
            return;
        m_wm.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        if (m_wm.waitForStarted(5000))
            pumpUntil([] { return running(); });
    }
    ~WindowManager()
    {
        if (m_wm.state() == QProcess::NotRunning)
            return;
        m_wm.terminate();
        m_wm.waitForFinished(5000);
    }
    // A manager that ended may leave its check window's id on the root: the window must still be there.
    static bool running()
    {
        const std::vector<uint32_t> check = listProperty(rootWindow(), "_NET_SUPPORTING_WM_CHECK");
        if (check.empty())
            return false;
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> r(
            xcb_get_window_attributes_reply(connection(), xcb_get_window_attributes(connection(), xcb_window_t(check[0])), nullptr), &std::free);
        return r != nullptr;
    }

private:
    QProcess m_wm;
};

// The managed windows from the bottom of the stack to its top, as the window manager keeps them.
inline std::vector<uint32_t> stackingOrder()
{
    return listProperty(rootWindow(), "_NET_CLIENT_LIST_STACKING");
}

// Whether the window manager keeps `upper` above `lower`.
inline bool stackedAbove(QWidget* upper, QWidget* lower)
{
    const std::vector<uint32_t> order = stackingOrder();
    const auto u = std::find(order.begin(), order.end(), uint32_t(upper->winId()));
    const auto l = std::find(order.begin(), order.end(), uint32_t(lower->winId()));
    return u != order.end() && l != order.end() && u > l;
}

// Returns once the window manager has handled what was sent to it before the call (a click, a
// request): it is asked to toggle a mark on the window that changes nothing else, and the changed
// mark is awaited.
inline bool windowManagerCaughtUp(QWidget* w)
{
    const xcb_window_t window = xcb_window_t(w->winId());
    const xcb_atom_t mark = atom("_NET_WM_STATE_SKIP_PAGER");
    auto marked = [&] {
        const std::vector<uint32_t> state = listProperty(window, "_NET_WM_STATE");
        return std::find(state.begin(), state.end(), mark) != state.end();
    };
    const bool before = marked();
    xcb_client_message_event_t ask {};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = atom("_NET_WM_STATE");
    ask.data.data32[0] = 2; // toggle
    ask.data.data32[1] = mark;
    ask.data.data32[3] = 1; // from an application
    xcb_send_event(connection(), 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&ask));
    xcb_flush(connection());
    return pumpUntil([&] { return marked() != before; });
}
