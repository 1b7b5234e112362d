#include "common/unitProcess.h"
#include "platform/core/Guard.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"

#include <QFile>

QString AppPath;

void unitProcess::Initialization()
{
    AppPath = sys::AppPath();
}

void unitProcess::Finalization()
{
    AppPath.clear();
}

namespace {

TProcessResult fromOutcome(const sys::ProcessOutcome& o)
{
    TProcessResult r;
    r.Created = o.started;
    r.Finished = o.finished;
    r.TimedOut = o.timedOut;
    r.Stopped = o.stopped;
    r.Killed = o.killed;
    r.ExitCode = o.exitCode;
    r.Pid = o.pid;
    return r;
}

TProcessResult run(const QStringList& commandLine, bool hide, sys::ProcessWait wait, int timeoutMs,
    const QString& workFolder = {})
{
    if (commandLine.isEmpty())
        return {};
    return fromOutcome(sys::RunProgram({ commandLine.front(), commandLine.mid(1), hide, workFolder }, wait, timeoutMs));
}

}

TProcessResult ShellExecuteAndWait(const QString& AFile, const QStringList& AParams, int ATimeoutMs)
{
    if (sys::IsExecutableFile(AFile))
        return run(QStringList{ AFile } + AParams, false, sys::ProcessWait::PumpMessages, ATimeoutMs);
    // A document or page goes to the program the desktop picks; there is no process to wait for.
    TProcessResult r;
    r.Created = sys::ShellOpen(AFile);
    return r;
}

bool ShellOpen(const QString& AFile)
{
    return sys::ShellOpen(AFile);
}

TProcessResult RunProcess(const QStringList& ACommandLine, bool AHide, bool AWait, const QString& AWorkFolder, int ATimeoutMs)
{
    return run(ACommandLine, AHide, AWait ? sys::ProcessWait::Block : sys::ProcessWait::None, ATimeoutMs, AWorkFolder);
}

TProcessResult RunProcessAndWait(const QStringList& ACommandLine, bool AHide, const QString& AWorkFolder, int ATimeoutMs)
{
    return run(ACommandLine, AHide, sys::ProcessWait::PumpMessages, ATimeoutMs, AWorkFolder);
}

void SetJpegDpi(const QString& AFileName, uint16_t AXDpi, uint16_t AYDpi)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw core::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, f.errorString()));
    const QByteArray head = f.read(50);
    const qsizetype p = head.indexOf("JFIF");
    if (p < 0)
        return;
    const char fields[5] = {
        1, // dots per inch
        char(AXDpi >> 8), char(AXDpi & 0xFF),
        char(AYDpi >> 8), char(AYDpi & 0xFF),
    };
    // Writing past the end would lengthen the file; a header cut that short is left alone.
    if (p + 7 + qsizetype(sizeof fields) > f.size())
        return;
    if (!f.seek(p + 7) || f.write(fields, sizeof fields) != qint64(sizeof fields))
        throw core::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, f.errorString()));
}
