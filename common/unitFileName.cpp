#include "common/unitFileName.h"

#include <QFileInfo>

QString UniqueFileName(const QString& AName)
{
    if (!QFileInfo::exists(AName))
        return AName;
    const QFileInfo info(AName);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1_%2%3").arg(base).arg(n).arg(ext);
        if (!QFileInfo::exists(name))
            return name;
    }
}
