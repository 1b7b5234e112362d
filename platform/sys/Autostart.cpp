/*
 * Writes a desktop entry into the user's autostart folder so that a program starts at log-in.
 * RegisterAutostart makes the folder, escapes the title, turns the program path into an Exec value
 * through DesktopExecValue, and writes the entry whole through writeFileAtomically, replacing one
 * of the same name.
 */
#include "platform/sys/Autostart.h"

#include "platform/sys/AtomicFile.h"
#include "platform/sys/Paths.h"

#include <QDir>

namespace sys {

namespace {

// A desktop entry's string values take \s, \n, \t, \r and \\ as escapes.
QString escapeValue(const QString& text)
{
    // Only backslash, newline, tab and CR are escaped; spaces pass through unchanged.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

}

QString AutostartFolder()
{
    // Unset or empty falls back to ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return WithTrailingSeparator(config + QStringLiteral("/autostart"));
}

QString DesktopExecValue(const QString& program)
{
    // A field code starts with "%"; a literal one is doubled, quoted or not.
    QString arg = program;
    // Doubled before any quoting, so "50%app" becomes "50%%app".
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Quoting is needed for an empty path or any reserved character; "/opt/my app" becomes
    // "\"/opt/my app\"".
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        quote = quote || reserved.contains(c);
    if (quote) {
        QString inner;
        for (const QChar c : arg) {
            // Inside quotes these four get a backslash, and escapeValue then doubles every
            // backslash again: a\b becomes "a\\b", written as "a\\\\b".
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                inner += QLatin1Char('\\');
            inner += c;
        }
        arg = QLatin1Char('"') + inner + QLatin1Char('"');
    }
    return escapeValue(arg);
}

bool RegisterAutostart(const QString& entryName, const QString& title, const QString& program, QString* why)
{
    const QString folder = AutostartFolder();
    // Without the folder the entry cannot be written, so this fails early with its own reason.
    if (!QDir().mkpath(folder)) {
        if (why)
            *why = QStringLiteral("Cannot make the folder %1").arg(folder);
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n")
                              .arg(escapeValue(title), DesktopExecValue(program));
    return writeFileAtomically(folder + entryName + QStringLiteral(".desktop"), entry.toUtf8(), why);
}

}
