#pragma once
#include "platform/ui/Object.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <functional>

namespace ui {

class Form;

// Screen geometry of the primary screen: its full size and the part the task bar leaves free.
QSize screenSize();
QRect workArea();

// A filter that sees every mouse press of a form's client area, in client pixels, before the scene
// does; returning true drops the press. Double-clicks are not presses. nullptr removes it.
using PressFilter = std::function<bool(MouseButton button, QPointF clientPos)>;
void setPressFilter(Form& form, PressFilter filter);

// Called each time the form becomes the active window. nullptr removes it.
void setActivateHandler(Form& form, std::function<void()> handler);

// Called each time the form comes back from the minimised state (from the task bar, by the window
// manager or by restore()). nullptr removes it.
void setRestoreHandler(Form& form, std::function<void()> handler);
// Called each time the form goes into the minimised state (from the task bar, by the window
// manager, or by minimize() of a form with a task-bar entry). nullptr removes it.
void setMinimizeHandler(Form& form, std::function<void()> handler);

// Puts `other` above the other windows without moving, resizing or activating it.
void raiseWithoutActivating(Form& other);

// Whether clicks on the window give it the keyboard focus. A window that covers the whole screen
// and never takes the focus is not stacked by window managers as a full-screen window over every
// other, so the windows that hold its commands stay above it. Set it while the window is hidden.
void setAcceptsFocus(Form& window, bool on);

// An open-file dialog; tests put an answer in its place. Empty when the user cancels.
class OpenFileDialog {
public:
    // filter in the "Text|*.a;*.b|Other|*.c" form.
    static QString execute(Form* owner, const QString& initialFolder, const QString& filter);
    using Handler = std::function<QString(const QString& initialFolder, const QString& filter)>;
    // Installs a stand-in (nullptr: the real dialog).
    static void setHandler(Handler handler);
};

} // namespace ui
