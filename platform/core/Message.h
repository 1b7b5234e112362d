#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace core {

constexpr uint32_t WM_USER = 0x0400;

struct Message {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
};

// A window's number, for holders that must not keep the window itself, such as an outside
// library's thread. 0 is no window; a number is never given twice.
using WindowHandle = uintptr_t;

// A hidden window that receives posted messages on the GUI thread.
// post() may be called from any thread; messages arrive in the order they were posted.
// Once the window is destroyed, messages still queued for it are dropped.
// Create and destroy it on the GUI thread.
class MessageWindow {
public:
    explicit MessageWindow(std::function<void(const Message&)> handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    void post(uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
    WindowHandle handle() const { return m_handle; }

    // Inner state, kept alive by posters that are still posting.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    WindowHandle m_handle = 0;
};

// Posts to the window with this number from any thread; false, and nothing posted, when that
// window no longer exists.
bool PostMessage(WindowHandle window, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);

}
