/*
 * Tests where the program finds its folders. sys::AppPath follows the running executable's folder
 * unless a test override is set. sys::UserFolder comes from an environment variable, or else from
 * the XDG config folder, and is created when first asked for. sys::TempFolder stays the same
 * within one run. The returned folders end with a separator.
 */
#include "platform/sys/Paths.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, AppPathIsTheFolderOfTheRunningProgram)
{
    const QString app = sys::AppPath();
    ASSERT_TRUE(app.endsWith(QLatin1Char('/')));
    // Both sides are compared as canonical paths, so symlinks and the trailing slash make no
    // difference.
    EXPECT_EQ(QDir(app).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(Paths, AppPathCanBePointedElsewhereForTests)
{
    sys::setAppPathForTesting(QStringLiteral("/tmp/somewhere"));
    EXPECT_EQ(sys::AppPath(), QStringLiteral("/tmp/somewhere/"));
    // An empty override brings back the executable's own folder.
    sys::setAppPathForTesting({});
    EXPECT_EQ(QDir(sys::AppPath()).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(Paths, UserFolderIsVornviewHomeCreatedOnDemand)
{
    TempHome home;
    const QString sub = home.file(QStringLiteral("nested/user"));
    qputenv("VORNVIEW_HOME", sub.toUtf8());
    // The folder does not exist yet; asking for it must create every missing level.
    EXPECT_FALSE(QFileInfo::exists(sub));
    EXPECT_EQ(sys::UserFolder(), sub + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(sub).isDir());
}

TEST(Paths, UserFolderFallsBackToTheXdgConfigFolder)
{
    TempHome home;
    // The old value is saved and restored at the end, so later tests see the original environment.
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("VORNVIEW_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    EXPECT_EQ(sys::UserFolder(), home.path() + QStringLiteral("/vornview/"));
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("vornview"))).isDir());
    if (oldXdg.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldXdg);
}

TEST(Paths, TempFolderIsOnePerInstanceAndExists)
{
    const QString a = sys::TempFolder();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(a).isDir());
    // A second call returns the same folder.
    EXPECT_EQ(sys::TempFolder(), a);
}

TEST(Paths, TrailingSeparator)
{
    EXPECT_EQ(sys::WithTrailingSeparator(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(sys::WithTrailingSeparator(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    // An empty path stays empty instead of becoming a lone separator.
    EXPECT_EQ(sys::WithTrailingSeparator(QString()), QString());
}
