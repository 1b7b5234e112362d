#include "platform/sys/ShellOpen.h"
#include "platform/core/Debug.h"
#include "platform/sys/Process.h"

#include <QFileInfo>
#include <QUrl>

namespace sys {

namespace {

bool IsPageScheme(const QString& target)
{
    const QString scheme = QUrl(target.trimmed(), QUrl::TolerantMode).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}

QString ShellOpenArgument(const QString& target)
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

    // A path: only what exists, always absolute so that it can never read as an option.
    const QFileInfo fi(t);
    if (!fi.exists() || !(fi.isFile() || fi.isDir()))
        return {};
    return fi.absoluteFilePath();
}

bool ShellOpen(const QString& target)
{
    const QString arg = ShellOpenArgument(target);
    if (arg.isEmpty()) {
        core::OutputDebugString(QStringLiteral("ShellOpen refused: ") + target);
        return false;
    }
    return RunProgram({ QStringLiteral("xdg-open"), { arg } }).started;
}

bool ShellOpenPage(const QString& target)
{
    if (!IsPageScheme(target)) {
        core::OutputDebugString(QStringLiteral("ShellOpenPage refused: ") + target);
        return false;
    }
    return ShellOpen(target);
}

}
