#include "common/unitProcess.h"
#include "platform/core/Guard.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"

#include <QFile>

QString AppPath;

void unitProcess::Initialization()
{
    AppPath = sys::AppPath();
    // Pages, folders and files that do not open are told to the user, whichever window asked.
    sys::setOpenFailureHandler(ShowOpenFailure);
}

void ShowOpenFailure(const QString& AMessage)
{
    ui::MessageBox::error(AMessage);
}

void unitProcess::Finalization()
{
    sys::setOpenFailureHandler({});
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

namespace {

// Where the density fields of a JPEG start (after "JFIF", its zero byte and the version), -1 when
// its first 50 bytes hold no JFIF header or the header is cut short.
qsizetype JpegDensityOffset(const QByteArray& AHead, qint64 AFileSize)
{
    const qsizetype p = AHead.left(50).indexOf("JFIF");
    // Writing past the end would lengthen the file; a header cut that short is left alone.
    if (p < 0 || p + 7 + 5 > AFileSize)
        return -1;
    return p + 7;
}

QByteArray JpegDensityFields(uint16_t AXDpi, uint16_t AYDpi)
{
    const char fields[5] = {
        1, // dots per inch
        char(AXDpi >> 8), char(AXDpi & 0xFF),
        char(AYDpi >> 8), char(AYDpi & 0xFF),
    };
    return QByteArray(fields, sizeof fields);
}

}

void SetJpegDpi(const QString& AFileName, uint16_t AXDpi, uint16_t AYDpi)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw core::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, f.errorString()));
    const qsizetype at = JpegDensityOffset(f.read(50), f.size());
    if (at < 0)
        return;
    const QByteArray fields = JpegDensityFields(AXDpi, AYDpi);
    if (!f.seek(at) || f.write(fields) != fields.size())
        throw core::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, f.errorString()));
}

bool SetJpegDpi(QByteArray& AJpeg, uint16_t AXDpi, uint16_t AYDpi)
{
    const qsizetype at = JpegDensityOffset(AJpeg, AJpeg.size());
    if (at < 0)
        return false;
    AJpeg.replace(at, 5, JpegDensityFields(AXDpi, AYDpi));
    return true;
}
