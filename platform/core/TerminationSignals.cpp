#include "platform/core/TerminationSignals.h"
#include "platform/core/Application.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace {

int g_pipe[2] = { -1, -1 };
bool g_bySignal = false;
volatile sig_atomic_t g_caught = 0;

// Only async-signal-safe work here: the loop picks the byte up on the GUI thread.
void onSignal(int signo)
{
    g_caught = 1;
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

}

bool terminatedBySignal()
{
    return g_bySignal;
}

bool terminationRequested()
{
    return g_caught != 0 || g_bySignal;
}

void catchTerminationSignals()
{
    if (g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int signo : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signo, &sa, nullptr);
}

void terminateOnSignals()
{
    static bool watched = false;
    catchTerminationSignals();
    if (watched || g_pipe[0] < 0)
        return;
    watched = true;
    // A byte already in the pipe makes the notifier fire as soon as the loop runs.
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(g_pipe[0], buf, sizeof buf) > 0) { }
        g_bySignal = true;
        Application::terminate();
    });
}

}
