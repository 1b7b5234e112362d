/*
 * Reads the /proc tree to find the current user's live processes, tell which program each one
 * runs, and send SIGTERM to those matching a name. UserProcesses walks the numeric entries of
 * /proc and keeps those that are owned by the real user, are not this process, and are not ended
 * according to their state letter. TerminateProcessesByName checks each entry with
 * ProcessMatchesName and signals the matches. A name is tried against the exe link target, then
 * the comm file, then argument 0 of cmdline. Every /proc file is read through readSmall, so a
 * process that vanishes midway only yields empty text.
 */
#include "platform/sys/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

QString procFile(int64_t pid, const char* what)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what));
}

// Reads at most 4096 bytes. The result is empty when the file cannot be opened, for example when
// the process has gone or belongs to someone else.
QByteArray readSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

bool ownedByUser(int64_t pid)
{
    struct stat st {};
    const QByteArray dir = QStringLiteral("/proc/%1").arg(pid).toLocal8Bit();
    // The owner is the uid of the /proc/<pid> directory, compared with the real uid. A process
    // that ended after the listing fails stat and is dropped.
    return ::stat(dir.constData(), &st) == 0 && st.st_uid == ::getuid();
}

bool sameName(const QString& a, const QString& b)
{
    // Program names are compared with ASCII case folding only.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        // Only a-z are folded to upper case; every other character must match exactly, so "é" and
        // "É" differ.
        auto fold = [](char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; };
        if (fold(x) != fold(y))
            return false;
    }
    return true;
}

QString baseName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString programName(int64_t pid)
{
    // The link target is empty when it cannot be read, as for another user's process or a kernel
    // thread; the comm file is the fallback then.
    const QString exe = QFileInfo(procFile(pid, "exe")).symLinkTarget();
    if (!exe.isEmpty())
        return baseName(exe);
    return QString::fromLocal8Bit(readSmall(procFile(pid, "comm"))).trimmed();
}

char processState(int64_t pid)
{
    // The state letter follows the command name in parentheses, which may itself hold ") ".
    const QByteArray stat = readSmall(procFile(pid, "stat"));
    // Searching from the end skips any ") " inside the name: for "42 (a) b) S 1", the last ") "
    // sits before 'S'. A missing or truncated file gives 0.
    const qsizetype close = stat.lastIndexOf(") ");
    if (close < 0 || close + 2 >= stat.size())
        return 0;
    return stat.at(close + 2);
}

}

bool IsProcessAlive(int64_t pid)
{
    if (pid <= 0)
        return false;
    const char s = processState(pid);
    // State 0 means the stat file was unreadable, so the process is gone; 'Z' and 'X' are ended
    // processes.
    return s != 0 && s != 'Z' && s != 'X';
}

bool ProcessMatchesName(int64_t pid, const QString& name)
{
    if (name.isEmpty())
        return false;
    // A script runs under its interpreter: its own name is then in the command name and argument 0.
    if (sameName(programName(pid), name))
        return true;
    const QString comm = QString::fromLocal8Bit(readSmall(procFile(pid, "comm"))).trimmed();
    if (name.size() <= 15 && sameName(comm, name))
        return true;
    const QByteArray cmdline = readSmall(procFile(pid, "cmdline"));
    // cmdline is NUL-separated. When no NUL is found, indexOf gives -1 and left(-1) keeps the
    // whole array.
    const QString arg0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
    return sameName(baseName(arg0), name);
}

QList<ProcessEntry> UserProcesses()
{
    QList<ProcessEntry> out;
    const int64_t self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const int64_t pid = e.toLongLong(&ok);
        // Entries such as "self" fail the number conversion and are skipped.
        if (!ok || pid == self || !ownedByUser(pid) || !IsProcessAlive(pid))
            continue;
        out.append({ pid, programName(pid) });
    }
    return out;
}

bool TerminateProcessesByName(const QString& exeName)
{
    bool found = false;
    for (const ProcessEntry& p : UserProcesses()) {
        if (!ProcessMatchesName(p.pid, exeName))
            continue;
        found = true;
        ::kill(pid_t(p.pid), SIGTERM);
    }
    return found;
}

}
