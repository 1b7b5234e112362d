#include "platform/sys/MakeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace sys {

bool MakeFolder(const QString& path, QString* why)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool MakeFolders(const QString& path, QString* why)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !MakeFolders(parent, why))
        return false;
    if (MakeFolder(clean, why))
        return true;
    // Made meanwhile by someone else: it stands all the same.
    return QFileInfo(clean).isDir();
}

}
