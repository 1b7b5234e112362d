#include "draw/u_KAVRI2DDrawClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void makeTree(const QString& root)
{
    ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
    QFile f(root + "/sub/deeper/page.OBT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(DeleteFolder, DeletesWithOrWithoutTrailingSlash)
{
    QTemporaryDir tmp;
    for (const QString& suffix : {QString(), QStringLiteral("/"), QStringLiteral("//")}) {
        const QString folder = tmp.path() + "/temp";
        makeTree(folder);
        EXPECT_TRUE(DeleteFolder(folder + suffix, false)) << suffix.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST(DeleteFolder, RefusesWhatMustNeverGo)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/plain.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const QString refused[] = {
        QString(),
        QStringLiteral("/"),
        QStringLiteral("//"),
        QDir::homePath(),
        QDir::homePath() + "/",
        QDir::homePath() + "/..", // a parent of home
        tmp.path() + "/missing",
        file, // not a folder
    };
    for (const QString& path : refused)
        EXPECT_FALSE(DeleteFolder(path, false)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath()));
}

TEST(DeleteFolder, LongPathsAreNotCutShort)
{
    QTemporaryDir tmp;
    QString folder = tmp.path();
    while (folder.size() < 700)
        folder += "/a_rather_long_folder_name_for_testing";
    makeTree(folder);
    ASSERT_TRUE(QFileInfo::exists(folder + "/sub/deeper/page.OBT"));
    EXPECT_TRUE(DeleteFolder(folder, false));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(DeleteFolder, LinkIsRemovedNotItsTarget)
{
    QTemporaryDir tmp;
    const QString target = tmp.path() + "/keep";
    makeTree(target);
    const QString folder = tmp.path() + "/temp";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(target, folder + "/inside-link"));
    ASSERT_TRUE(QFile::link(target, tmp.path() + "/top-link"));

    EXPECT_TRUE(DeleteFolder(folder, false));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(DeleteFolder(tmp.path() + "/top-link/", false));
    EXPECT_FALSE(QFileInfo(tmp.path() + "/top-link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + "/sub/deeper/page.OBT"));
}
