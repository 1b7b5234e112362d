#pragma once
// CPU of processes other than the bench, read from /proc: the program under test started apart,
// or the X server that draws every window's pixels.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace benchproc {

// CPU seconds of a process so far (every thread, living or ended), or -1 when it cannot be read.
inline double CpuSeconds(qint64 APid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK)) : -1;
}

// The X server of this display, when it runs on this machine under a name we know; 0 otherwise.
inline qint64 XServerPid()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray number = display.mid(display.indexOf(':'));
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmd.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmd.readAll().split('\0');
        const QByteArray exe = args.value(0).mid(args.value(0).lastIndexOf('/') + 1);
        if ((exe == "Xvfb" || exe == "Xorg" || exe == "X") && args.contains(number))
            return pid;
    }
    return 0;
}

} // namespace benchproc
