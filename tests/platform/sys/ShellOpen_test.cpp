#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ShellOpen, AcceptsWebPagesMailAddressesFoldersAndFilesOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot 1.JPG"));
    QFile(file).open(QIODevice::WriteOnly);

    const struct {
        QString in;
        QString out;
    } cases[] = {
        { QStringLiteral("https://example.org/search?q=a b"), QStringLiteral("https://example.org/search?q=a%20b") },
        { QStringLiteral("http://example.org/"), QStringLiteral("http://example.org/") },
        { QStringLiteral("HTTP://example.org/x"), QStringLiteral("http://example.org/x") },
        { QStringLiteral("mailto:teacher@example.org"), QStringLiteral("mailto:teacher@example.org") },
        { dir.path(), dir.path() },
        { file, file },
        { QStringLiteral("ftp://example.org/"), QString() },
        { QStringLiteral("javascript:alert(1)"), QString() },
        { QStringLiteral("file:///etc/passwd"), QString() },
        { QStringLiteral("smb://server/share"), QString() },
        { QStringLiteral("http://"), QString() },
        { QStringLiteral("--help"), QString() },
        { dir.filePath(QStringLiteral("missing.jpg")), QString() },
        { QString(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::ShellOpenArgument(c.in), c.out) << c.in.toStdString();
}

TEST(ShellOpen, StartsXdgOpenWithOneArgumentOrNothing)
{
    sys::ProcessLauncherDouble launcher;
    EXPECT_TRUE(sys::ShellOpen(QStringLiteral("https://example.org/")));
    EXPECT_FALSE(sys::ShellOpen(QStringLiteral("ftp://example.org/")));
    EXPECT_TRUE(sys::ShellOpen(QDir::tempPath()));
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0].request.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList{ QStringLiteral("https://example.org/") });
    EXPECT_EQ(launcher.calls[1].request.arguments, QStringList{ QDir::tempPath() });
}

TEST(ShellOpen, APageOpensOnlyAsAWebPageOrAMailAddress)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("run.sh"));
    QFile(program).open(QIODevice::WriteOnly);
    sys::ProcessLauncherDouble launcher;
    const struct {
        QString page;
        bool opened;
    } cases[] = {
        { QStringLiteral("https://example.org/drive"), true },
        { QStringLiteral("http://example.org/"), true },
        { QStringLiteral("mailto:teacher@example.org"), true },
        { dir.path(), false },
        { program, false },
        { QStringLiteral("file://") + program, false },
        { QStringLiteral("ftp://example.org/"), false },
        { QString(), false },
    };
    for (const auto& c : cases) {
        launcher.calls.clear();
        EXPECT_EQ(sys::ShellOpenPage(c.page), c.opened) << c.page.toStdString();
        EXPECT_EQ(launcher.calls.size(), c.opened ? 1u : 0u) << c.page.toStdString();
    }
}
