#include "platform/core/Message.h"
#include "platform/core/Guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <mutex>

namespace core {

namespace {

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
        if (auto* app = QCoreApplication::instance())
            moveToThread(app->thread());
    }

    bool event(QEvent* e) override
    {
        if (e->type() != kPostedMessage)
            return QObject::event(e);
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

MessageWindow::MessageWindow(std::function<void(const Message&)> handler)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = new Receiver(std::move(handler));
}

MessageWindow::~MessageWindow()
{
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
    std::lock_guard g(m_shared->lock);
    if (m_shared->receiver)
        QCoreApplication::postEvent(m_shared->receiver, new PostedMessageEvent({ msg, wParam, lParam }));
}

}
