#pragma once
#include "platform/sys/ProcessList.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdint>

// Waits (at most 5 s) until the process has ended; true when it has.
inline bool waitUntilGone(int64_t pid)
{
    QElapsedTimer t;
    t.start();
    while (sys::IsProcessAlive(pid) && t.elapsed() < 5000)
        QThread::msleep(10);
    return !sys::IsProcessAlive(pid);
}
