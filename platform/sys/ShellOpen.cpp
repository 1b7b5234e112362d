#include "platform/sys/ShellOpen.h"
#include "platform/core/Debug.h"
#include "platform/core/Texts.h"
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

QString CannotOpen(const QString& target, const QString& reason)
{
    return core::text(core::Text::ShellCannotOpen, { target, reason });
}

// Pages are web and mail addresses; paths are allowed only where the caller opens files and folders too.
OpenArgument Argument(const QString& target, bool allowPaths)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return { {}, core::text(core::Text::ShellNothingToOpen) };
    auto refused = [&t](core::Text reason) { return OpenArgument { {}, CannotOpen(t, core::text(reason)) }; };
    const QUrl url(t, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!url.isValid() || url.host().isEmpty())
            return refused(core::Text::ShellAddressIncomplete);
        // Fully encoded, so nothing in the address can read as something else.
        return { QString::fromLatin1(url.toEncoded()), {} };
    }
    if (scheme == QLatin1String("mailto")) {
        if (!url.isValid())
            return refused(core::Text::ShellMailAddressInvalid);
        return { QString::fromLatin1(url.toEncoded()), {} };
    }
    if (!allowPaths)
        return refused(core::Text::ShellNotAPage);

    // A path: only what exists, always absolute so that it can never read as an option.
    const QFileInfo fi(t);
    if (!fi.isAbsolute() && !scheme.isEmpty() && scheme.size() > 1)
        return refused(core::Text::ShellOnlyPagesAndPaths);
    if (!fi.exists() || !(fi.isFile() || fi.isDir()))
        return refused(core::Text::ShellNoSuchPath);
    return { fi.absoluteFilePath(), {} };
}

// The kind of program the desktop needs for `argument`.
QString HandlerKind(const QString& argument)
{
    if (argument.startsWith(QLatin1String("http")))
        return core::text(core::Text::HandlerWebBrowser);
    if (argument.startsWith(QLatin1String("mailto:")))
        return core::text(core::Text::HandlerMailProgram);
    if (QFileInfo(argument).isDir())
        return core::text(core::Text::HandlerFileManager);
    return core::text(core::Text::HandlerFileProgram);
}

// Why the opener ended with `exitCode`, as xdg-open tells it by its exit code.
QString ExitReason(const QString& argument, int exitCode)
{
    switch (exitCode) {
    case 2:
        return core::text(core::Text::ShellNotFound);
    case 3:
        return core::text(core::Text::ShellNoHandler, { HandlerKind(argument) });
    case 4:
        return core::text(core::Text::ShellHandlerFailed, { HandlerKind(argument) });
    default:
        return core::text(core::Text::ShellOpenerError, { QString::number(exitCode) });
    }
}

bool OpenWith(const QString& target, bool allowPaths)
{
    const OpenArgument a = Argument(target, allowPaths);
    if (a.argument.isEmpty()) {
        ReportOpenFailure(a.refusal);
        return false;
    }
    const QString shown = target.trimmed();
    const QString opener = openerProgram().isEmpty() ? QStringLiteral("xdg-open") : openerProgram();
    ProcessRequest request { opener, { a.argument } };
    const QString argument = a.argument;
    request.onEnd = [shown, argument](const ProcessOutcome& o) {
        // Still running at the end of the watch: it runs what it opened in the foreground.
        if (o.finished && o.exitCode != 0)
            ReportOpenFailure(CannotOpen(shown, ExitReason(argument, o.exitCode)));
    };
    if (!RunProgram(request, ProcessWait::Watch, kShellOpenWatchMs).started) {
        ReportOpenFailure(CannotOpen(shown, core::text(core::Text::ShellNoOpener, { opener })));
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
