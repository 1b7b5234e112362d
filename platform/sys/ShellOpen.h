#pragma once
#include <QString>
#include <functional>

namespace sys {

// Opens a web page (http, https), an e-mail address (mailto), an existing folder or an existing
// file with the desktop's default program (xdg-open). Anything else is refused.
// Returns whether the opener was started; it does not wait for the program it opens.
// Whatever keeps the target from opening is told once through the open-failure handler: at once
// when there is nothing to open, the target is refused or the opener cannot start; later, from
// the event loop, when the opener ends with an error (no program for it, the program failed).
bool ShellOpen(const QString& target);

// As ShellOpen, for a page only: a web page (http, https) or an e-mail address (mailto); a
// folder, a file or a program is refused, so that a page from the settings can start nothing else.
bool ShellOpenPage(const QString& target);

// The argument xdg-open gets for `target`, or an empty text when `target` is refused.
QString ShellOpenArgument(const QString& target);

// Where a failure to open something is told, as one sentence for the user (default: the debug
// output). The program shows it; tests record it.
using OpenFailureHandler = std::function<void(const QString& message)>;
void setOpenFailureHandler(OpenFailureHandler handler);
// Tells `message` through the handler; for callers that start what they open themselves.
void ReportOpenFailure(const QString& message);

// An opener that has not ended by then is taken to have opened its target: some run the
// program they start in the foreground until it is closed.
constexpr int kShellOpenWatchMs = 20000;

// The opener program (empty: xdg-open); a test seam.
void setShellOpener(const QString& program);

}
