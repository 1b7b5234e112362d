/*
 * Supplies the primary screen's geometry, hooks a form's native widgets for mouse presses,
 * activation and minimise or restore changes, and runs an open-file dialog that a handler can
 * answer instead. Each setter wraps its callback in a QObject that is a child of the target widget
 * and filters that widget's events. replaceFilter keeps at most one filter of each kind on a
 * widget: it finds the earlier one by object name, removes and deletes it, then installs the new
 * one. Because the filter objects are children of the widget, they are deleted with it.
 */
#include "platform/ui/WindowHooks.h"

#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"

#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include "platform/ui/detail/FileDialogSetup.h"
#include "platform/ui/detail/FileFilter.h"
#include "platform/ui/detail/MouseButtons.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

namespace ui {

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen this falls back to a fixed 1024 by 768 size rather than an empty
    // one.
    return screen ? screen->size() : QSize(1024, 768);
}

QRect workArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {

using detail::buttonOf;

// Lives as a child of the widget it watches, so it goes with it.
class PressFilterObject : public QObject {
public:
    PressFilterObject(QObject* parent, PressFilter filter)
        : QObject(parent)
        , m_filter(std::move(filter))
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && m_filter) {
            auto* me = static_cast<QMouseEvent*>(e);
            auto* w = qobject_cast<QWidget*>(watched);
            // The press position is mapped from whichever widget got it to its top-level window,
            // so the filter always sees client coordinates; if the watched object is not a widget,
            // the event's own position is used as it is.
            const QPointF client = w && w->window() ? QPointF(w->mapTo(w->window(), me->position().toPoint())) : me->position();
            // Returning true from eventFilter stops the press before it reaches the widget.
            if (m_filter(buttonOf(me->button()), client))
                return true;
        }
        // Other events, and presses the filter lets through, go on as usual.
        return false;
    }
    PressFilter m_filter;
};

class ActivateObject : public QObject {
public:
    ActivateObject(QObject* parent, std::function<void()> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && m_handler)
            m_handler();
        // Always false, so the activation still reaches the window after the handler has run.
        return false;
    }
    std::function<void()> m_handler;
};

// Calls its handler when the window goes into (or, with `into` false, comes out of) the minimised state.
class MinimizedStateObject : public QObject {
public:
    MinimizedStateObject(QObject* parent, bool into, std::function<void()> handler)
        : QObject(parent)
        , m_into(into)
        , m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange || !m_handler)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        const bool was = change->oldState() & Qt::WindowMinimized;
        // Fires only on a real transition: the old state must differ from m_into and the new state
        // must match it. With m_into false, going from minimised to normal gives was true and a
        // new state that is not minimised, so the handler runs; going from normal to maximised
        // gives was false and is ignored.
        if (w && was != m_into && bool(w->windowState() & Qt::WindowMinimized) == m_into)
            m_handler();
        return false;
    }
    bool m_into;
    std::function<void()> m_handler;
};

// At most one filter of a kind a widget, found again by its object name.
void replaceFilter(QWidget* target, const QString& kind, QObject* fresh)
{
    // Only direct children carrying this kind's name are found, so filters of other kinds on the
    // same widget stay untouched.
    for (QObject* old : target->findChildren<QObject*>(kind, Qt::FindDirectChildrenOnly)) {
        if (old == fresh)
            continue;
        // The filter is uninstalled before it is deleted, so the widget never holds a filter that
        // has already been deleted.
        target->removeEventFilter(old);
        delete old;
    }
    if (fresh) {
        // This name is what the next call for the same kind looks for; a null fresh only removes
        // the old filter.
        fresh->setObjectName(kind);
        target->installEventFilter(fresh);
    }
}

}

void setPressFilter(Form& form, PressFilter filter)
{
    // The scene's widget is the one that receives the presses.
    QWidget* target = form.scene().nativeWidget();
    if (!target)
        return;
    // A null filter passes nullptr, which removes the current press filter without putting a new
    // one in its place.
    replaceFilter(target, QStringLiteral("ui.pressFilter"), filter ? new PressFilterObject(target, std::move(filter)) : nullptr);
}

void setActivateHandler(Form& form, std::function<void()> handler)
{
    QWidget* window = form.nativeWidget();
    if (!window)
        return;
    replaceFilter(window, QStringLiteral("ui.activateHandler"), handler ? new ActivateObject(window, std::move(handler)) : nullptr);
}

void setRestoreHandler(Form& form, std::function<void()> handler)
{
    QWidget* window = form.nativeWidget();
    if (!window)
        return;
    // false: the handler fires when the window leaves the minimised state.
    replaceFilter(window, QStringLiteral("ui.restoreHandler"), handler ? new MinimizedStateObject(window, false, std::move(handler)) : nullptr);
}

void setMinimizeHandler(Form& form, std::function<void()> handler)
{
    QWidget* window = form.nativeWidget();
    if (!window)
        return;
    // true: the handler fires when the window enters the minimised state.
    replaceFilter(window, QStringLiteral("ui.minimizeHandler"), handler ? new MinimizedStateObject(window, true, std::move(handler)) : nullptr);
}

void raiseWithoutActivating(Form& other)
{
    // Only the stacking: changing the window's flags here would hide and re-show it.
    if (QWidget* w = other.nativeWidget(); w && w->isVisible())
        w->raise();
}

void setAcceptsFocus(Form& window, bool on)
{
    if (QWidget* w = window.nativeWidget())
        w->setWindowFlag(Qt::WindowDoesNotAcceptFocus, !on);
}

namespace {
OpenFileDialog::Handler& openHandler()
{
    // A function-local static, built on first use, so every execute and setHandler call works on
    // the same handler.
    static OpenFileDialog::Handler handler;
    return handler;
}
}

QString OpenFileDialog::execute(Form* owner, const QString& initialFolder, const QString& filter)
{
    // While a handler is installed, its answer is returned and no dialog is created.
    if (openHandler())
        return openHandler()(initialFolder, filter);
    QFileDialog dialog(owner ? owner->nativeWidget() : nullptr);
    dialog.setObjectName(QStringLiteral("ui.openFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one file that already exists can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = detail::nameFilters(filter);
    // A filter string that yields no pairs, such as an empty one, leaves Qt's default filter in
    // place.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Called after setAcceptMode because prepareFileDialog reads the accept mode to pick the open
    // or save wording.
    detail::prepareFileDialog(dialog, initialFolder);
    // Cancelling the dialog, or accepting it with nothing selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void OpenFileDialog::setHandler(Handler handler)
{
    // Passing nullptr brings the real dialog back.
    openHandler() = std::move(handler);
}

} // namespace ui
