#include "platform/sys/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sys {

TrashResult MoveToTrash(const QString& path)
{
    // Without the data folder Qt cannot make the user's trash and puts the file into a "files"
    // folder under the current folder, where nobody would look for it.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QFileInfo(data).isDir())
        return TrashResult::NoTrash;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return TrashResult::Failed;
    if (QFileInfo(inTrash).isAbsolute())
        return TrashResult::Moved;
    // The same fallback when the trash could not be made inside the data folder: undo it.
    const QFileInfo moved(QDir::current(), inTrash);
    const bool back = QFile::rename(moved.absoluteFilePath(), path);
    QFile::remove(QDir::current().filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    QDir::current().rmdir(QStringLiteral("files"));
    QDir::current().rmdir(QStringLiteral("info"));
    return back ? TrashResult::NoTrash : TrashResult::Failed;
}

}
