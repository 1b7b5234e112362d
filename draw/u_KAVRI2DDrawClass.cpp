#include "draw/u_KAVRI2DDrawClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// True for the home folder and every folder above it.
bool isHomeOrAbove(const QString& cleanAbs)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    if (cleanAbs == home)
        return true;
    const QString prefix = cleanAbs.endsWith(QLatin1Char('/')) ? cleanAbs : cleanAbs + QLatin1Char('/');
    return home.startsWith(prefix);
}

} // namespace

bool DeleteFolder(const QString& APath, bool AAllowUndo)
{
    try {
        QString path = APath;
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path.isEmpty())
            return false;
        const QString abs = QDir::cleanPath(QDir(path).absolutePath());
        if (abs.isEmpty() || QDir(abs).isRoot() || isHomeOrAbove(abs))
            return false;

        const QFileInfo info(abs);
        if (info.isSymLink())
            return QFile::remove(abs);
        if (!info.isDir())
            return false;
        if (AAllowUndo)
            return QFile::moveToTrash(abs);
        return QDir(abs).removeRecursively();
    } catch (...) {
        return false;
    }
}
