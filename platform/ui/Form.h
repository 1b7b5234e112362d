#pragma once
#include <QPointer>
#include <QRect>
#include <QSize>
#include <qnamespace.h>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class QEventLoop;

namespace ui {

class Scene;
class Form;
class FormWidget;

struct FormDeleter {
    void operator()(Form* form) const;
};
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

enum class BorderStyle { None, Sizeable, Single };
// What a close does with the window once OnClose has had its say.
enum class CloseAction { None, Hide, Free, Minimize };

// Modal results as the dialogs of the system return them.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// A top-level window hosting one scene. Events come in the order the system was designed for:
// OnCreate once after construction (afterConstruction), OnShow on every hidden-to-shown change,
// OnClose with a close action on close(), OnHide on every shown-to-hidden change, OnDestroy once
// before destruction (beforeDestruction, or when a Free action releases the window).
class Form {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Builds a form and runs its creation event once the form is whole, so the event may use any member.
    // The pointer runs the destruction event before the form goes.
    template <class T, class... Args>
    static FormPtr<T> create(Args&&... args)
    {
        FormPtr<T> form(new T(std::forward<Args>(args)...));
        form->afterConstruction();
        return form;
    }

    // Hands a form to itself: a Free close action (or release()) then deletes it on the event loop.
    template <class T>
    static T* selfOwned(FormPtr<T> form)
    {
        T* raw = form.release();
        raw->m_selfOwned = true;
        return raw;
    }

    // OnCreate, once. create() calls it; a form built another way calls it at the end of its constructor.
    void afterConstruction();
    // OnDestroy, once, while the derived form is still whole. FormPtr calls it.
    void beforeDestruction();

    // Window frame in screen pixels.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    QRect bounds() const;
    void setLeft(int x);
    void setTop(int y);
    void setWidth(int w);
    void setHeight(int h);
    void setBounds(int x, int y, int w, int h);
    int clientWidth() const;
    int clientHeight() const;
    void setClientSize(int w, int h);
    void centerOnScreen();

    QString caption() const;
    void setCaption(const QString& caption);
    BorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(BorderStyle style);
    bool stayOnTop() const { return m_stayOnTop; }
    void setStayOnTop(bool on);
    // Whole-window opacity, 0..255, used when alphaBlend is on.
    bool alphaBlend() const { return m_alphaBlend; }
    int alphaBlendValue() const { return m_alphaValue; }
    void setAlphaBlend(bool on);
    void setAlphaBlendValue(int value);
    // Per-pixel alpha: what the scene leaves unpainted is see-through.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    // Whether the window manager may close the window (title-bar button, system menu). Off, the
    // close button goes where the manager honours the hint, and a close request that comes
    // anyway is refused; close() from the program still runs the close sequence.
    bool closeEnabled() const { return m_closeEnabled; }
    void setCloseEnabled(bool on);
    // The pointer's shape over the window where no object of its scene sets one.
    Qt::CursorShape cursor() const { return m_cursor; }
    void setCursor(Qt::CursorShape cursor);
    // Whether the window shows a button in the task bar.
    bool showInTaskbar() const { return m_taskbar; }
    void setShowInTaskbar(bool on);
    // The window this one belongs to, as a dialog belongs to its window: window managers keep it
    // above that window, a full-screen one too, and raise it with it. nullptr: a window of its own.
    // A shown window is put over a shown owner at once; otherwise it holds from the next show.
    void setOwner(Form* owner);
    bool ownedBy(const Form& owner) const;

    bool visible() const;
    void setVisible(bool on);
    void show();
    // Shows the window without taking the keyboard focus from the active one.
    void showNoActivate();
    void hide();
    void close();
    void release();
    void bringToFront();
    // Iconified; a window without a taskbar entry is hidden instead, and restore shows it again.
    void minimize();
    void restore();
    bool minimized() const;
    bool active() const;
    void activate();

    // Shows the window modal and returns its modal result once it is set or the window closes.
    int showModal();
    bool isModal() const { return m_modal; }
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);

    // The scene filling the window; made on first use.
    Scene& scene();
    bool hasScene() const { return m_scene != nullptr; }

    // For the platform layer: the window behind this form.
    QWidget* nativeWidget() const;

    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void()> OnHide;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(CloseAction& action)> OnClose;
    // The window manager's close request (its close button, Alt+F4 over the window under most
    // managers): when set, handed here instead of running the close sequence.
    std::function<void()> OnCloseRequest;
    std::function<void()> OnDestroy;
    // Client area resized.
    std::function<void()> OnResize;

private:
    friend class FormWidget;
    void applyFlags();
    void applyOwner();
    void showWindow(bool activate);
    void shown();
    void hidden();
    void closeRequested();
    void sizeChanged();
    // Keeps the window's shape in step with what a transparent scene paints.
    void reshape(bool force);

    FormWidget* m_widget = nullptr;
    std::unique_ptr<Scene> m_scene;
    QPointer<QWidget> m_owner;
    BorderStyle m_border = BorderStyle::Sizeable;
    bool m_stayOnTop = false;
    bool m_alphaBlend = false;
    int m_alphaValue = 255;
    bool m_transparent = false;
    bool m_taskbar = true;
    bool m_hiddenAsMinimized = false;
    bool m_closeEnabled = true;
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    bool m_created = false;
    bool m_destroyed = false;
    bool m_shown = false;
    bool m_modal = false;
    bool m_selfOwned = false;
    bool m_closing = false;
    int m_modalResult = mrNone;
    QSize m_lastSize;
    QEventLoop* m_modalLoop = nullptr;
};

} // namespace ui
