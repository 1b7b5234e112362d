/*
 * Keeps FNamed, the set of every page file name handed out, stored as cleaned absolute paths so
 * that differently written names of one file compare equal. MakePageName adds to it, while
 * SetPath, DeletePages and the destructor delete files and drop their names, so Owns answers true
 * only for files not yet deleted.
 */
#include "draw/u_KAVRI2DDrawPageFolder.h"

#include "platform/core/TickCount.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString cleanFile(const QString& AFileName)
{
    return QDir::cleanPath(QFileInfo(AFileName).absoluteFilePath());
}

QString folderOf(const QString& AFileName)
{
    return QDir::cleanPath(QFileInfo(AFileName).absolutePath());
}

} // namespace

void TKAVRIPageFolder::SetPath(const QString& AValue)
{
    FPath = sys::WithTrailingSeparator(AValue);
    if (FPath.isEmpty())
        return;
    const QString folder = QDir::cleanPath(QDir(FPath).absolutePath());
    // Only names whose own folder is the new folder are deleted here; files named earlier in a
    // different folder stay in FNamed and are still removed by DeletePages.
    for (auto it = FNamed.begin(); it != FNamed.end();) {
        if (folderOf(*it) == folder) {
            QFile::remove(*it);
            it = FNamed.erase(it);
        } else {
            ++it;
        }
    }
}

QString TKAVRIPageFolder::MakePageName(int32_t APageCount)
{
    uint32_t tick = TickCount ? TickCount() : core::GetTickCount();
    for (;;) {
        // A tick of 4000000000 prints as -294967296, so with APageCount 3 the name ends in
        // -294967296_3.OBT; a taken name moves the tick on by one and tries again.
        const QString name = FPath
            + QStringLiteral("%1_%2.OBT").arg(static_cast<int32_t>(tick)).arg(APageCount);
        const QString key = cleanFile(name);
        if (!FNamed.contains(key) && !QFileInfo::exists(name)) {
            FNamed.insert(key);
            return name;
        }
        ++tick;
    }
}

void TKAVRIPageFolder::DeletePages(const QStringList& AKeep)
{
    QSet<QString> keep;
    for (const QString& file : AKeep)
        keep.insert(cleanFile(file));
    QSet<QString> folders;
    for (auto it = FNamed.begin(); it != FNamed.end();) {
        if (keep.contains(*it)) {
            ++it;
            continue;
        }
        QFile::remove(*it);
        // The folder is read before the name is erased, because the iterator no longer refers to
        // it after erase.
        folders.insert(folderOf(*it));
        it = FNamed.erase(it);
    }
    // rmdir refuses a folder that still holds anything: only an emptied folder goes.
    for (const QString& folder : std::as_const(folders))
        QDir().rmdir(folder);
}

bool TKAVRIPageFolder::Owns(const QString& AFileName) const
{
    return !AFileName.isEmpty() && FNamed.contains(cleanFile(AFileName));
}

QString KAVRIDefaultPagePath()
{
    const QString base = sys::TempFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("temp/");
}
