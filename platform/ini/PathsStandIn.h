/*
 * Gives the program's folder and the user's settings folder, each ending in "/". The settings
 * folder comes from an environment variable when set, otherwise from the XDG config base or
 * ~/.config, and is created on every call.
 */
#pragma once
// Temporary: the program and user folders until the platform's own folder functions land.
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace sys {

inline QString AppPath()
{
    // Without an application object applicationDirPath cannot be asked, so the working folder
    // serves.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

inline QString UserFolder()
{
    QString dir = qEnvironmentVariable("VORNVIEW_HOME");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.config");
        dir = base + QStringLiteral("/vornview");
    }
    QDir().mkpath(dir);
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

}
