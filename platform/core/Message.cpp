/*
 * Delivers three-value messages to handlers on the GUI thread through Qt's event queue. Each
 * MessageWindow owns a Receiver QObject that lives on the application's thread. post() and
 * PostMessage() wrap the message in a custom event and queue it under the window's Shared lock. A
 * registry maps numbers to weak references of that Shared state, so holders of a number never keep
 * a window alive. Destruction first unregisters the window, then clears the receiver under the
 * lock, so a concurrent poster either posts before that or finds nothing.
 */
#include "platform/core/Message.h"
#include "platform/core/Guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <mutex>
#include <unordered_map>

namespace core {

namespace {

// The type is registered once, during static initialisation, so no other event uses this number.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent final : public QEvent {
public:
    explicit PostedMessageEvent(const Message& m)
        : QEvent(kPostedMessage)
        , message(m)
    {
    }
    Message message;
};

class Receiver final : public QObject {
public:
    explicit Receiver(std::function<void(const Message&)> handler)
        : m_handler(std::move(handler))
    {
        // Events are delivered on the object's thread, so every handler call runs on the GUI
        // thread, whichever thread built the window.
        if (auto* app = QCoreApplication::instance())
            moveToThread(app->thread());
    }

    bool event(QEvent* e) override
    {
        if (e->type() != kPostedMessage)
            return QObject::event(e);
        // The message is copied out before the handler runs, and guarded keeps an exception from
        // leaving event().
        const Message m = static_cast<PostedMessageEvent*>(e)->message;
        if (m_handler)
            guarded([&] { m_handler(m); });
        return true;
    }

private:
    std::function<void(const Message&)> m_handler;
};

}

// The lock keeps a poster on another thread from reaching the receiver while it is being destroyed.
struct MessageWindow::Shared {
    std::mutex lock;
    Receiver* receiver = nullptr;
};

namespace {

// Windows by number, for posts from holders of a number only.
struct Registry {
    std::mutex lock;
    std::unordered_map<WindowHandle, std::weak_ptr<MessageWindow::Shared>> windows;
    // Numbering starts at 1 and only grows, so 0 is never handed out.
    WindowHandle next = 1;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}

static bool postTo(MessageWindow::Shared& shared, const Message& m)
{
    std::lock_guard g(shared.lock);
    if (!shared.receiver)
        return false;
    // Posting under the lock means the destructor cannot delete the receiver between the null
    // check and the post.
    QCoreApplication::postEvent(shared.receiver, new PostedMessageEvent(m));
    return true;
}

MessageWindow::MessageWindow(std::function<void(const Message&)> handler)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = new Receiver(std::move(handler));
    Registry& r = registry();
    std::lock_guard g(r.lock);
    m_handle = r.next++;
    r.windows.emplace(m_handle, m_shared);
}

MessageWindow::~MessageWindow()
{
    {
        Registry& reg = registry();
        std::lock_guard g(reg.lock);
        reg.windows.erase(m_handle);
    }
    Receiver* r = nullptr;
    {
        std::lock_guard g(m_shared->lock);
        r = m_shared->receiver;
        m_shared->receiver = nullptr;
    }
    // Deleting the receiver also discards the events still queued for it.
    delete r;
}

void MessageWindow::post(uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    postTo(*m_shared, { msg, wParam, lParam });
}

bool PostMessage(WindowHandle window, uint32_t msg, intptr_t wParam, intptr_t lParam)
{
    std::shared_ptr<MessageWindow::Shared> shared;
    {
        Registry& r = registry();
        std::lock_guard g(r.lock);
        const auto it = r.windows.find(window);
        if (it != r.windows.end())
            shared = it->second.lock();
    }
    return shared && postTo(*shared, { msg, wParam, lParam });
}

}
