#pragma once
#include <QString>

namespace sys {

// The folder whose desktop entries the desktop starts at log-in: $XDG_CONFIG_HOME/autostart
// (~/.config/autostart). Trailing "/".
QString AutostartFolder();

// Writes the entry `entryName`.desktop there, which starts `program` (no arguments) under the
// title `title` at each log-in; made when missing, replaced when there. `why` says why it failed.
bool RegisterAutostart(const QString& entryName, const QString& title, const QString& program, QString* why = nullptr);

// The Exec value that runs `program` without arguments, quoted for a desktop entry.
QString DesktopExecValue(const QString& program);

}
