#include "platform/core/Application.h"
#include "platform/core/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <cerrno>
#include <utility>
#include <cstdio>
#include <unistd.h>

namespace core {

namespace {

bool g_terminated = false;
QString g_title;

class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        bool result = false;
        guarded([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

// Turns Qt's input events into the few window messages the application hook looks at.
class HookFilter final : public QObject {
public:
    Application::MessageHook hook;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!hook || !watched->isWidgetType())
            return false;
        Message m;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (!(k->modifiers() & Qt::AltModifier))
                return false;
            m.Msg = WM_SYSKEYDOWN;
            m.WParam = k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F24 ? 0x70 + (k->key() - Qt::Key_F1) : k->key();
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            m.Msg = WM_LBUTTONDBLCLK;
            break;
        default:
            return false;
        }
        bool handled = false;
        auto h = hook;
        guarded([&] { h(m, handled); });
        return handled;
    }
};

QPointer<HookFilter> g_hookFilter;

// Runs its step once, ahead of the first event by which the user can reach the program.
class FirstInputFilter final : public QObject {
public:
    std::function<void()> step;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (step && watched->isWidgetType() && reachesProgram(event->type()))
            if (auto s = std::exchange(step, nullptr))
                guarded(s);
        return false;
    }

private:
    static bool reachesProgram(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

QPointer<FirstInputFilter> g_firstInputFilter;

// A quit request ends the loop like terminate(). Qt's own handling would first close every window,
// and a window's close is the system's to decide: the carrier's and the video window's end the
// program, others hide.
class QuitFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        Application::terminate();
        return true;
    }
};

QPointer<QuitFilter> g_quitFilter;

// Qt aborts when no window system can be started, as when the X display named does not answer:
// while the application object is made, that ends the program with a word on why and code 1.
QtMessageHandler g_beforeStart = nullptr;

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_beforeStart)
        g_beforeStart(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s: the window system could not be started: is the X display \"%s\" running and open to this user?\n",
        program_invocation_short_name, qgetenv("DISPLAY").constData());
    std::fflush(nullptr);
    // Nothing is set up yet, and Qt's half-made objects must not be destroyed.
    ::_exit(1);
}

struct StartMessages {
    StartMessages() { g_beforeStart = qInstallMessageHandler(onStartMessage); }
    ~StartMessages() { qInstallMessageHandler(g_beforeStart); }
    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;
};

}

struct Application::Impl {
    std::unique_ptr<GuardedApplication> app;
};

Application::Application(int& argc, char** argv)
    : m_impl(std::make_unique<Impl>())
{
    {
        const StartMessages failedStart;
        m_impl->app = std::make_unique<GuardedApplication>(argc, argv);
    }
    keepEveryPointerMove();
    g_terminated = false;
}

void Application::keepEveryPointerMove()
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

Application::~Application()
{
    setMessageHook({});
    delete g_hookFilter.data();
}

int Application::run()
{
    if (g_terminated)
        return 0;
    // The program ends only through its own ways out. Its windows take no part in Qt's count of
    // open windows, so closing a message box would otherwise count as closing the last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!g_quitFilter) {
        g_quitFilter = new QuitFilter;
        g_quitFilter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_quitFilter);
    }
    return QCoreApplication::exec();
}

void Application::terminate()
{
    g_terminated = true;
    // exit() only ends a loop that runs; the flag covers a loop that has not started yet.
    QCoreApplication::exit(0);
}

bool Application::terminated()
{
    return g_terminated;
}

void Application::resetTerminated()
{
    g_terminated = false;
}

void Application::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::setMessageHook(MessageHook hook)
{
    if (!g_hookFilter && hook && QCoreApplication::instance()) {
        g_hookFilter = new HookFilter;
        QCoreApplication::instance()->installEventFilter(g_hookFilter);
    }
    if (g_hookFilter)
        g_hookFilter->hook = std::move(hook);
}

void Application::runBeforeFirstInput(std::function<void()> step)
{
    if (!g_firstInputFilter && step && QCoreApplication::instance()) {
        g_firstInputFilter = new FirstInputFilter;
        g_firstInputFilter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_firstInputFilter);
    }
    if (g_firstInputFilter)
        g_firstInputFilter->step = std::move(step);
}

void Application::setTitle(const QString& title)
{
    g_title = title;
}

QString Application::title()
{
    if (!g_title.isEmpty())
        return g_title;
    return QCoreApplication::applicationName();
}

}
