/*
 * Tests how a program path becomes a desktop entry's Exec value, and that RegisterAutostart writes
 * the entry under $XDG_CONFIG_HOME/autostart, replacing an earlier one of the same name.
 */
#include "platform/sys/Autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Autostart, ExecValuesAreQuotedAndEscapedForADesktopEntry)
{
    struct Case {
        const char* program;
        const char* exec;
    };
    // A path with a space, $, `, backslash or quote is quoted. Inside the quotes $, ` and " get
    // two backslashes before them and a backslash becomes four. % is doubled and does not by
    // itself force quotes.
    const Case cases[] = {
        { "/usr/bin/vornview", "/usr/bin/vornview" },
        { "/opt/my app/vornview", "\"/opt/my app/vornview\"" },
        { "/opt/$HOME/v`x`", "\"/opt/\\\\$HOME/v\\\\`x\\\\`\"" },
        { "/opt/100%/v", "/opt/100%%/v" },
        { "/opt/a\\b", "\"/opt/a\\\\\\\\b\"" },
        { "/opt/say \"hi\"", "\"/opt/say \\\\\"hi\\\\\"\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::DesktopExecValue(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec)) << c.program;
}

TEST(Autostart, TheEntryGoesToTheConfigFoldersAutostartAndReplacesAnEarlierOne)
{
    QTemporaryDir config;
    // The old value is kept and put back so that later tests see the environment they started
    // with.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_EQ(sys::AutostartFolder(), config.path() + QStringLiteral("/autostart/"));
    EXPECT_TRUE(sys::RegisterAutostart(QStringLiteral("entry"), QStringLiteral("First"), QStringLiteral("/a")));
    QString why;
    EXPECT_TRUE(sys::RegisterAutostart(QStringLiteral("entry"), QStringLiteral("Line\nTwo"), QStringLiteral("/b c"), &why)) << why.toStdString();
    if (old.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
    QFile f(config.path() + QStringLiteral("/autostart/entry.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The newline in the name is stored as the two characters \n, and the second registration
    // fully replaced the first.
    EXPECT_EQ(f.readAll(), QByteArray("[Desktop Entry]\nType=Application\nName=Line\\nTwo\nExec=\"/b c\"\nTerminal=false\n"));
}
