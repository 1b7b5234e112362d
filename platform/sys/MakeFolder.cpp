/*
 * Creates folders with the system's mkdir. MakeOne makes a single folder and puts the system's
 * error text into `why`. MakeAll works on the absolute, cleaned path: it recurses up to the first
 * folder that exists, then makes each missing level on the way back down, all with the same mode.
 */
#include "platform/sys/MakeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace sys {

namespace {

bool MakeOne(const QString& path, mode_t mode, QString* why)
{
    if (::mkdir(QFile::encodeName(path).constData(), mode) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool MakeAll(const QString& path, mode_t mode, QString* why)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    // The root is its own parent, which ends the recursion. For example, with only / standing,
    // /a/b makes /a first and then /a/b.
    if (parent != clean && !MakeAll(parent, mode, why))
        return false;
    if (MakeOne(clean, mode, why))
        return true;
    // Made meanwhile by someone else: it stands all the same.
    return QFileInfo(clean).isDir();
}

}

bool MakeFolder(const QString& path, QString* why) { return MakeOne(path, 0777, why); }

bool MakeFolders(const QString& path, QString* why) { return MakeAll(path, 0777, why); }

bool MakeOwnerOnlyFolders(const QString& path, QString* why) { return MakeAll(path, 0700, why); }

}
