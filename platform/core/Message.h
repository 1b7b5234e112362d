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

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}
