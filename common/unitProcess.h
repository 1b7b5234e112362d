#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// Program folder, outside programs, shell open and the JPEG print density.

// The program folder with a trailing separator; set by the unit initialisation.
extern QString AppPath;

namespace unitProcess {
// Sets AppPath and has ShowOpenFailure tell what the shell could not open; the finalisation undoes both.
void Initialization();
void Finalization();
}

// Tells the user, in an error box, what could not be opened and why.
void ShowOpenFailure(const QString& AMessage);

// What happened to a started program. Converts to true when the program was started.
struct TProcessResult {
    bool Created = false;
    bool Finished = false;
    bool TimedOut = false; // still running when the wait gave up
    bool Stopped = false;  // after a time-out: ended, with what it started
    bool Killed = false;   // it ignored the request to end and was killed
    int ExitCode = -1;
    int64_t Pid = 0;
    explicit operator bool() const { return Created; }
};

// Waits are bounded: a program that hangs is ended and reported, never waited for without end.
constexpr int kRunProcessTimeoutMs = 120000;

// Opens `AFile` and waits, handling the program's messages meanwhile. An executable file is
// started with `AParams` as its arguments and awaited (at most `ATimeoutMs`, negative: no limit);
// anything else is handed to ShellOpen, which returns at once.
TProcessResult ShellExecuteAndWait(const QString& AFile, const QStringList& AParams, int ATimeoutMs = -1);

// Web pages (http, https), mailto addresses, existing folders and files with the desktop's
// default program; anything else is refused (false). Does not wait; what fails to open is told
// to the user (sys::ShellOpen).
bool ShellOpen(const QString& AFile);

// Starts a program from its argument vector (program first). With AWait the calling thread
// blocks until it ends or `ATimeoutMs` passes. AHide is a wish the desktop may ignore.
// The program runs in `AWorkFolder` (empty: the current folder).
TProcessResult RunProcess(const QStringList& ACommandLine, bool AHide, bool AWait,
    const QString& AWorkFolder = {}, int ATimeoutMs = kRunProcessTimeoutMs);

// Starts a program and waits for it while the windows stay responsive (at most `ATimeoutMs`).
TProcessResult RunProcessAndWait(const QStringList& ACommandLine, bool AHide,
    const QString& AWorkFolder = {}, int ATimeoutMs = kRunProcessTimeoutMs);

// Writes the density unit "dots per inch" and AXDpi x AYDpi into the JFIF header of a JPEG file.
// A file without "JFIF" in its first 50 bytes is left unchanged. Throws core::Error when the file
// cannot be opened for writing.
void SetJpegDpi(const QString& AFileName, uint16_t AXDpi, uint16_t AYDpi);
// The same on the bytes of a JPEG file that is still to be written; false when they hold no
// JFIF header in their first 50 bytes (they are then left unchanged).
bool SetJpegDpi(QByteArray& AJpeg, uint16_t AXDpi, uint16_t AYDpi);
