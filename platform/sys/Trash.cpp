#include "platform/sys/Trash.h"
#include "platform/sys/MakeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sys {

namespace {

// The user's trash in the desktop's data folder, made where it is missing as the desktop's trash
// rules ask: a fresh account has no data folder yet. Empty when it cannot be made.
QString HomeTrash()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    const QString trash = QDir(data).filePath(QStringLiteral("Trash"));
    for (const char* part : { "files", "info" })
        if (!MakeOwnerOnlyFolders(QDir(trash).filePath(QLatin1String(part))))
            return {};
    return trash;
}

}

TrashResult MoveToTrash(const QString& path)
{
    // Without its trash folder Qt puts the file into a "files" folder under the current folder,
    // where nobody would look for it.
    if (HomeTrash().isEmpty())
        return TrashResult::NoTrash;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return TrashResult::Failed;
    if (QFileInfo(inTrash).isAbsolute())
        return TrashResult::Moved;
    // The same fallback all the same (the trash went meanwhile): undo it.
    const QFileInfo moved(QDir::current(), inTrash);
    const bool back = QFile::rename(moved.absoluteFilePath(), path);
    QFile::remove(QDir::current().filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    QDir::current().rmdir(QStringLiteral("files"));
    QDir::current().rmdir(QStringLiteral("info"));
    return back ? TrashResult::NoTrash : TrashResult::Failed;
}

}
