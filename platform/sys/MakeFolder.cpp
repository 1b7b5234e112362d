#include "platform/sys/MakeFolder.h"

#include <QFile>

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

}
