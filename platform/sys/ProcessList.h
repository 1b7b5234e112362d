#pragma once
#include <QList>
#include <QString>
#include <cstdint>

namespace sys {

struct ProcessEntry {
    int64_t pid = 0;
    QString exeName; // file name of the program, without folder
};

// The live processes of the current user (this process excluded).
QList<ProcessEntry> UserProcesses();

// True when process `pid` runs a program whose file name is `name` (ASCII letters compared without case).
bool ProcessMatchesName(int64_t pid, const QString& name);

// Terminates every process of the current user whose program file name is `exeName`.
// Returns true when at least one was found; failures to terminate are not reported.
bool TerminateProcessesByName(const QString& exeName);

// True while the process exists and has not ended (a finished, unreaped child counts as ended).
bool IsProcessAlive(int64_t pid);

}
