#include "platform/sys/ShellOpen.h"
#include "platform/core/Debug.h"
#include "platform/sys/Process.h"

#include <QFileInfo>
#include <QUrl>

namespace sys {

namespace {

// The argument xdg-open gets, or empty when the target is refused. Pages are web and mail
// addresses; paths are allowed only where the caller opens files and folders too.
QString OpenArgument(const QString& target, bool allowPaths)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    const QUrl url(t, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!url.isValid() || url.host().isEmpty())
            return {};
        // Fully encoded, so nothing in the address can read as something else.
        return QString::fromLatin1(url.toEncoded());
    }
    if (scheme == QLatin1String("mailto"))
        return url.isValid() ? QString::fromLatin1(url.toEncoded()) : QString();
    if (!allowPaths)
        return {};

    // A path: only what exists, always absolute so that it can never read as an option.
    const QFileInfo fi(t);
    if (!fi.exists() || !(fi.isFile() || fi.isDir()))
        return {};
    return fi.absoluteFilePath();
}

bool OpenWith(const QString& target, bool allowPaths, const char* refusal)
{
    const QString arg = OpenArgument(target, allowPaths);
    if (arg.isEmpty()) {
        core::OutputDebugString(QLatin1String(refusal) + target);
        return false;
    }
    return RunProgram({ QStringLiteral("xdg-open"), { arg } }).started;
}

}

QString ShellOpenArgument(const QString& target)
{
    return OpenArgument(target, true);
}

bool ShellOpen(const QString& target)
{
    return OpenWith(target, true, "ShellOpen refused: ");
}

bool ShellOpenPage(const QString& target)
{
    return OpenWith(target, false, "ShellOpenPage refused: ");
}

}
