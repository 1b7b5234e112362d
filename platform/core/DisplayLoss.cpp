#include "platform/core/DisplayLoss.h"
#include "platform/core/TerminationSignals.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>
#include <utility>

namespace core {

namespace {

std::function<void()> g_handler;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
int g_depth = 0;

[[noreturn]] void endWithoutDisplay()
{
    // Qt hands a warning raised inside a message handler straight to its default output, so a loss
    // noticed again from inside the handler comes as a bare exit(): that exit, registered last,
    // first comes back here to go on with the rest.
    static bool exitCaught = false;
    if (!std::exchange(exitCaught, true))
        std::atexit([] { endWithoutDisplay(); });
    // Deeper than a re-entry or two means the handler itself keeps failing: end without it.
    if (++g_depth <= 3 && g_handler) {
        const auto handler = g_handler;
        // No message box without a display: what failed goes to the log.
        try {
            handler();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vornview: shut-down without a display: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "vornview: shut-down without a display failed\n");
        }
    }
    std::fflush(nullptr);
    ::_exit(terminationRequested() ? 0 : 1);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previous)
        g_previous(type, context, message); // the log keeps why the program ended
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type != QtWarningMsg || !g_handler || !isDisplayLossMessage(message))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        endWithoutDisplay();
    // Another thread must not return into Qt's exit() either. The GUI thread meets the same broken
    // connection and ends the program; told here too, in case it is not looking at the display now.
    if (app)
        QMetaObject::invokeMethod(app, [] { endWithoutDisplay(); }, Qt::QueuedConnection);
    for (;;)
        ::pause();
}

}

bool isDisplayLossMessage(const QString& message)
{
    // "The X11 connection broke (error %d). Did the X11 server die?" from the event dispatch and
    // "The X11 connection broke: %s (code %d)" from Xlib's I/O error handler.
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

void whenDisplayLost(std::function<void()> handler)
{
    g_handler = std::move(handler);
    g_depth = 0;
    if (!g_installed && g_handler) {
        g_installed = true;
        g_previous = qInstallMessageHandler(onMessage);
    }
}

}
