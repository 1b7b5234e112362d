/*
 * Works out where the program's folders are and returns each with a trailing "/". The user and
 * temp folders are created when missing. g_lock guards the shared state: the test override of the
 * program folder and the one temp folder kept for this instance.
 */
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>
#include <mutex>

namespace sys {

namespace {

std::mutex g_lock;
// Empty means no override. An empty text given to setAppPathForTesting stays empty, because
// WithTrailingSeparator leaves empty text as it is.
QString g_appPathOverride;

QString executableFolder()
{
    // The kernel's link names the program file itself, whatever the command line said.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QDir::currentPath();
}

QString ensured(const QString& folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return WithTrailingSeparator(folder);
}

}

QString WithTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool FolderWritable(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The probe is removed again when it leaves scope, since QTemporaryFile deletes its file by
    // default.
    QTemporaryFile probe(WithTrailingSeparator(folder) + QStringLiteral(".vornview-write-XXXXXX"));
    return probe.open();
}

QString AppPath()
{
    std::lock_guard g(g_lock);
    if (!g_appPathOverride.isEmpty())
        return g_appPathOverride;
    // Worked out once, on the first call made without an override; an override hides this value
    // but never changes it.
    static const QString path = WithTrailingSeparator(executableFolder());
    return path;
}

void setAppPathForTesting(const QString& folder)
{
    std::lock_guard g(g_lock);
    g_appPathOverride = WithTrailingSeparator(folder);
}

QString UserFolder()
{
    const QString home = qEnvironmentVariable("VORNVIEW_HOME");
    if (!home.isEmpty())
        return ensured(home);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return ensured(config + QStringLiteral("/vornview"));
}

QString TempFolder()
{
    std::lock_guard g(g_lock);
    static std::unique_ptr<QTemporaryDir> dir;
    // A new folder is made when the earlier try failed or its folder has since vanished from the
    // disk. QTemporaryDir removes its folder when it is destroyed.
    if (!dir || !dir->isValid() || !QFileInfo::exists(dir->path()))
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vornview-XXXXXX"));
    return dir->isValid() ? WithTrailingSeparator(dir->path()) : QString();
}

QString DocumentsFolder()
{
    return WithTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString PicturesFolder()
{
    return WithTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

}
