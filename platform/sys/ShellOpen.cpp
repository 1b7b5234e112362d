#include "platform/sys/ShellOpen.h"
#include "platform/core/Debug.h"
#include "platform/sys/Process.h"

#include <QFileInfo>
#include <QUrl>

namespace sys {

namespace {

OpenFailureHandler& failureHandler()
{
    static OpenFailureHandler handler;
    return handler;
}

QString& openerProgram()
{
    static QString program;
    return program;
}

// What the opener gets, or why nothing may be opened.
struct OpenArgument {
    QString argument;
    QString refusal;
};

// Pages are web and mail addresses; paths are allowed only where the caller opens files and folders too.
OpenArgument Argument(const QString& target, bool allowPaths)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return { {}, QStringLiteral("There is nothing to open: no page, folder or file is set.") };
    const QString what = QStringLiteral("\"%1\" cannot be opened: ").arg(t);
    const QString notAPage = what + QStringLiteral("it is not a web page or an e-mail address.");
    const QUrl url(t, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!url.isValid() || url.host().isEmpty())
            return { {}, what + QStringLiteral("the web address is incomplete.") };
        // Fully encoded, so nothing in the address can read as something else.
        return { QString::fromLatin1(url.toEncoded()), {} };
    }
    if (scheme == QLatin1String("mailto")) {
        if (!url.isValid())
            return { {}, what + QStringLiteral("the e-mail address is not valid.") };
        return { QString::fromLatin1(url.toEncoded()), {} };
    }
    if (!allowPaths)
        return { {}, notAPage };

    // A path: only what exists, always absolute so that it can never read as an option.
    const QFileInfo fi(t);
    if (!fi.isAbsolute() && !scheme.isEmpty() && scheme.size() > 1)
        return { {}, what + QStringLiteral("only web pages, e-mail addresses, folders and files can be opened.") };
    if (!fi.exists() || !(fi.isFile() || fi.isDir()))
        return { {}, what + QStringLiteral("no folder or file of that name exists.") };
    return { fi.absoluteFilePath(), {} };
}

// The kind of program the desktop needs for `argument`.
QString HandlerKind(const QString& argument)
{
    if (argument.startsWith(QLatin1String("http")))
        return QStringLiteral("web browser");
    if (argument.startsWith(QLatin1String("mailto:")))
        return QStringLiteral("e-mail program");
    if (QFileInfo(argument).isDir())
        return QStringLiteral("file manager");
    return QStringLiteral("program for this kind of file");
}

// Why the opener ended with `exitCode`, as xdg-open tells it by its exit code.
QString ExitReason(const QString& argument, int exitCode)
{
    switch (exitCode) {
    case 2:
        return QStringLiteral("it was not found.");
    case 3:
        return QStringLiteral("no %1 is set up on this computer.").arg(HandlerKind(argument));
    case 4:
        return QStringLiteral("the %1 set up for it could not open it.").arg(HandlerKind(argument));
    default:
        return QStringLiteral("the desktop's opener ended with error %1.").arg(exitCode);
    }
}

bool OpenWith(const QString& target, bool allowPaths)
{
    const OpenArgument a = Argument(target, allowPaths);
    if (a.argument.isEmpty()) {
        ReportOpenFailure(a.refusal);
        return false;
    }
    const QString what = QStringLiteral("\"%1\" cannot be opened: ").arg(target.trimmed());
    const QString opener = openerProgram().isEmpty() ? QStringLiteral("xdg-open") : openerProgram();
    ProcessRequest request { opener, { a.argument } };
    const QString argument = a.argument;
    request.onEnd = [what, argument](const ProcessOutcome& o) {
        // Still running at the end of the watch: it runs what it opened in the foreground.
        if (o.finished && o.exitCode != 0)
            ReportOpenFailure(what + ExitReason(argument, o.exitCode));
    };
    if (!RunProgram(request, ProcessWait::Watch, kShellOpenWatchMs).started) {
        ReportOpenFailure(what + QStringLiteral("the desktop's opener (%1) is not installed or cannot be started.").arg(opener));
        return false;
    }
    return true;
}

}

QString ShellOpenArgument(const QString& target)
{
    return Argument(target, true).argument;
}

bool ShellOpen(const QString& target)
{
    return OpenWith(target, true);
}

bool ShellOpenPage(const QString& target)
{
    return OpenWith(target, false);
}

void setOpenFailureHandler(OpenFailureHandler handler)
{
    failureHandler() = std::move(handler);
}

void ReportOpenFailure(const QString& message)
{
    if (failureHandler())
        failureHandler()(message);
    else
        core::OutputDebugString(message);
}

void setShellOpener(const QString& program)
{
    openerProgram() = program;
}

}
