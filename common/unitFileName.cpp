/*
 * Finds the first free name in a file's series and claims it in one step, by creating the file or
 * renaming into it. WriteNewFile first writes to a hidden file beside the target, then moves it
 * into the series, so a series name is taken only by a finished file.
 */
#include "common/unitFileName.h"

#include "platform/sys/NewFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Far more than a second's pictures; a folder refusing every name ends the search.
constexpr int MaxSeries = 100000;

// Tries names 1 to MaxSeries in order. A taken name moves on to the next, and a failure stops at
// once with its reason. A series whose every name is taken reports the text for EEXIST.
QString ClaimFirstFree(const QString& AName, QString* AWhy, const std::function<sys::NameClaim(const QString&, QString*)>& AClaim)
{
    QString why;
    for (int n = 1; n <= MaxSeries; ++n) {
        const QString name = SeriesFileName(AName, n);
        switch (AClaim(name, &why)) {
        case sys::NameClaim::Claimed:
            return name;
        case sys::NameClaim::Taken:
            continue;
        case sys::NameClaim::Failed:
            if (AWhy)
                *AWhy = why;
            return {};
        }
    }
    if (AWhy)
        *AWhy = QString::fromLocal8Bit(std::strerror(EEXIST));
    return {};
}

}

QString SeriesFileName(const QString& AName, int AIndex)
{
    if (AIndex <= 1)
        return AName;
    const QFileInfo info(AName);
    // Example: "/p/shot.tar.gz" with index 3 gives "/p/shot.tar_3.gz", while a name without a
    // suffix gets no dot.
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QStringLiteral("%1_%2%3").arg(base).arg(AIndex).arg(ext);
}

QString WriteNewFile(const QString& AName, const QByteArray& ABytes, QString* AWhy)
{
    const QString hidden = sys::writeHiddenBeside(AName, ABytes, AWhy);
    if (hidden.isEmpty())
        return {};
    const QString name = MoveToNewFile(hidden, AName, AWhy);
    // On failure the hidden file is removed, so nothing of the write stays beside the target.
    if (name.isEmpty())
        QFile::remove(hidden);
    return name;
}

QString CreateNewFile(const QString& AName, QString* AWhy)
{
    return ClaimFirstFree(AName, AWhy, [](const QString& name, QString* why) { return sys::createNewFile(name, why); });
}

QString MoveToNewFile(const QString& AFrom, const QString& AName, QString* AWhy)
{
    return ClaimFirstFree(AName, AWhy, [&](const QString& name, QString* why) { return sys::renameNoReplace(AFrom, name, why); });
}
