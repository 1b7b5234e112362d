/*
 * Ends a process with SIGTERM, polling every 10 ms for up to graceMs, then sends SIGKILL and polls
 * up to 100 more times, about one second. gone() reaps a child through waitpid and otherwise asks
 * IsProcessAlive.
 */
#include "platform/sys/EndProcess.h"
#include "platform/sys/ProcessList.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

namespace sys {

namespace {

// Our own child: reaping it is what makes it gone; another process's end is seen in /proc.
bool gone(int64_t pid)
{
    int status = 0;
    const pid_t r = ::waitpid(pid_t(pid), &status, WNOHANG);
    if (r == pid_t(pid))
        return true;
    return !IsProcessAlive(pid);
}

}

bool EndProcess(int64_t pid, int graceMs)
{
    if (pid <= 0)
        return false;
    // A failed signal, for example for a process already ended, reports only whether it is gone.
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return gone(pid);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < graceMs) {
        if (gone(pid))
            return true;
        QThread::msleep(10);
    }
    ::kill(pid_t(pid), SIGKILL);
    for (int i = 0; i < 100; ++i) {
        if (gone(pid))
            return true;
        QThread::msleep(10);
    }
    return false;
}

}
