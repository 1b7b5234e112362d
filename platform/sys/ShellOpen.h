#pragma once
#include <QString>

namespace sys {

// Opens a web page (http, https), an e-mail address (mailto), an existing folder or an existing
// file with the desktop's default program (xdg-open). Anything else is refused.
// Returns whether the opener was started; it does not wait for the program it opens.
bool ShellOpen(const QString& target);

// As ShellOpen, for a page only: a web page (http, https) or an e-mail address (mailto); a
// folder, a file or a program is refused, so that a page from the settings can start nothing else.
bool ShellOpenPage(const QString& target);

// The argument xdg-open gets for `target`, or an empty text when `target` is refused.
QString ShellOpenArgument(const QString& target);

}
