#pragma once
#include "platform/sys/ProcessList.h"
#include "support/Pump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdint>

// Waits until the process has ended (at most the event budget); true when it has.
inline bool waitUntilGone(int64_t pid)
{
    QElapsedTimer t;
    t.start();
    while (sys::IsProcessAlive(pid) && t.elapsed() < kEventBudgetMs)
        QThread::msleep(10);
    return !sys::IsProcessAlive(pid);
}

// Whether any live process was started with `argument` on its command line.
inline bool processWithArgumentAlive(const QString& argument)
{
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        e.toLongLong(&ok);
        if (!ok)
            continue;
        const QByteArray cmdline = read(QStringLiteral("/proc/%1/cmdline").arg(e));
        const bool zombie = read(QStringLiteral("/proc/%1/stat").arg(e)).contains(") Z");
        if (!zombie && cmdline.split('\0').contains(argument.toUtf8()))
            return true;
    }
    return false;
}
