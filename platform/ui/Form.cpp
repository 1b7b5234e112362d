#include "platform/ui/Form.h"
#include "platform/core/Application.h"
#include "platform/ui/Scene.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/TransientFor.h"
#include "platform/ui/detail/WindowShape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

class FormWidget : public QWidget {
public:
    explicit FormWidget(Form& form)
        : m_form(form)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The window manager's close (title bar, Alt+F4) runs the form's own close sequence.
        event->ignore();
        if (m_form.m_closing || !m_form.m_closeEnabled)
            return;
        if (m_form.OnCloseRequest)
            m_form.OnCloseRequest();
        else
            m_form.closeRequested();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_form.sizeChanged();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Shaped before the window is mapped, so that its first exposure already has the right shape.
        m_form.reshape(true);
    }
    bool event(QEvent* event) override
    {
        // Every repaint of the window starts here, also while no part of it is exposed: the shape
        // follows before the paint, so a part that has just gone is not painted black first.
        if (event->type() == QEvent::UpdateRequest)
            m_form.reshape(false);
        return QWidget::event(event);
    }

private:
    friend class Form;
    Form& m_form;
    detail::WindowShape m_shape;
};

void FormDeleter::operator()(Form* form) const
{
    if (!form)
        return;
    form->beforeDestruction();
    delete form;
}

Form::Form()
    : m_widget(new FormWidget(*this))
{
    m_widget->setAttribute(Qt::WA_DeleteOnClose, false);
    m_widget->setAttribute(Qt::WA_QuitOnClose, false);
    // Hints show over every window of the program, not only over the active one: the toolbar is
    // seldom the active window.
    m_widget->setAttribute(Qt::WA_AlwaysShowToolTips, true);
    applyFlags();
}

Form::~Form()
{
    if (m_modalLoop)
        m_modalLoop->quit();
    m_scene.reset();
    delete m_widget;
}

void Form::afterConstruction()
{
    if (m_created)
        return;
    m_created = true;
    detail::dispatch(OnCreate);
}

void Form::beforeDestruction()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    detail::dispatch(OnDestroy);
}

int Form::left() const { return m_widget->x(); }
int Form::top() const { return m_widget->y(); }
int Form::width() const { return m_widget->width(); }
int Form::height() const { return m_widget->height(); }
QRect Form::bounds() const { return m_widget->geometry(); }
void Form::setLeft(int x) { m_widget->move(x, top()); }
void Form::setTop(int y) { m_widget->move(left(), y); }
void Form::setWidth(int w)
{
    m_widget->resize(w, height());
    sizeChanged();
}

void Form::setHeight(int h)
{
    m_widget->resize(width(), h);
    sizeChanged();
}

void Form::setBounds(int x, int y, int w, int h)
{
    m_widget->setGeometry(x, y, w, h);
    sizeChanged();
}

int Form::clientWidth() const { return m_widget->width(); }
int Form::clientHeight() const { return m_widget->height(); }
void Form::setClientSize(int w, int h)
{
    m_widget->resize(w, h);
    sizeChanged();
}


void Form::centerOnScreen()
{
    QScreen* screen = m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    m_widget->move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

QString Form::caption() const { return m_widget->windowTitle(); }
void Form::setCaption(const QString& caption) { m_widget->setWindowTitle(caption); }

void Form::setBorderStyle(BorderStyle style)
{
    if (m_border == style)
        return;
    m_border = style;
    applyFlags();
}

void Form::setStayOnTop(bool on)
{
    if (m_stayOnTop == on)
        return;
    m_stayOnTop = on;
    applyFlags();
}

void Form::setAlphaBlend(bool on)
{
    m_alphaBlend = on;
    m_widget->setWindowOpacity(m_alphaBlend ? m_alphaValue / 255.0 : 1.0);
}

void Form::setAlphaBlendValue(int value)
{
    m_alphaValue = std::clamp(value, 0, 255);
    m_widget->setWindowOpacity(m_alphaBlend ? m_alphaValue / 255.0 : 1.0);
}

void Form::setTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    // The alpha channel of the window is chosen when the native window is made, so make it again.
    applyFlags();
    if (m_scene && m_scene->transparency() != on)
        m_scene->setTransparency(on);
    if (on)
        reshape(true);
    else
        m_widget->m_shape.clear(m_widget);
}

void Form::reshape(bool force)
{
    if (!m_transparent || !m_scene || !m_widget->isVisible())
        return;
    m_widget->m_shape.update(m_widget, m_scene->rootItem(), m_widget->size(), [this] { return m_scene->grab(); }, force);
}

void Form::setShowInTaskbar(bool on)
{
    if (m_taskbar == on)
        return;
    m_taskbar = on;
    applyFlags();
}

void Form::setOwner(Form* owner)
{
    m_owner = owner && owner != this ? owner->nativeWidget() : nullptr;
    applyOwner();
    // A shown window goes over its new owner now, not at its next show.
    if (m_owner && m_widget->isVisible() && m_owner->isVisible()) {
        detail::announceTransientFor(m_widget, m_owner);
        m_widget->raise();
    }
}

bool Form::ownedBy(const Form& owner) const
{
    const QWindow* own = m_widget->windowHandle();
    return m_owner == owner.nativeWidget() && own && own->transientParent() == owner.nativeWidget()->windowHandle();
}

void Form::applyOwner()
{
    // Told to the window manager when the window is mapped: the native windows must stand by then.
    if (!m_owner) {
        if (QWindow* own = m_widget->windowHandle())
            own->setTransientParent(nullptr);
        return;
    }
    m_widget->winId();
    m_owner->winId();
    m_widget->windowHandle()->setTransientParent(m_owner->windowHandle());
}

void Form::setCloseEnabled(bool on)
{
    if (m_closeEnabled == on)
        return;
    m_closeEnabled = on;
    applyFlags();
}

void Form::setCursor(Qt::CursorShape cursor)
{
    m_cursor = cursor;
    m_widget->setCursor(cursor);
    if (m_scene)
        m_scene->updateCursor();
}

void Form::applyFlags()
{
    Qt::WindowFlags flags = m_taskbar ? Qt::Window : Qt::Tool;
    switch (m_border) {
    case BorderStyle::None:
        flags |= Qt::FramelessWindowHint;
        break;
    case BorderStyle::Single:
        flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinimizeButtonHint;
        break;
    case BorderStyle::Sizeable:
        break;
    }
    if (!m_closeEnabled && m_border != BorderStyle::None) {
        // Every part of the frame named but the close button.
        flags &= ~Qt::WindowCloseButtonHint;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
        if (m_border == BorderStyle::Sizeable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (m_stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;

    const bool wasVisible = m_widget->isVisible();
    m_widget->setAttribute(Qt::WA_TranslucentBackground, m_transparent);
    m_widget->setAttribute(Qt::WA_NoSystemBackground, m_transparent);
    // Setting the flags makes the native window again, with the alpha channel chosen above.
    m_widget->setWindowFlags(flags);
    if (m_owner)
        applyOwner();
    // Changing the flags hides a shown window; the form's own state has not changed.
    if (wasVisible && !m_widget->isVisible())
        m_widget->show();
}

bool Form::visible() const { return m_shown; }

void Form::setVisible(bool on)
{
    if (on)
        show();
    else
        hide();
}

void Form::show() { showWindow(true); }
void Form::showNoActivate() { showWindow(false); }

void Form::showWindow(bool activate)
{
    const bool wasShown = m_shown;
    if (!wasShown) {
        m_shown = true;
        detail::dispatch(OnShow);
        if (!m_shown)
            return; // the handler hid it again
    }
    m_widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (m_owner)
        applyOwner();
    m_hiddenAsMinimized = false;
    if (m_widget->isMinimized())
        m_widget->showNormal();
    else
        m_widget->show();
    m_widget->raise();
    if (activate)
        m_widget->activateWindow();
}

void Form::hide()
{
    m_hiddenAsMinimized = false;
    m_widget->hide();
    if (m_shown) {
        m_shown = false;
        detail::dispatch(OnHide);
    }
}

void Form::closeRequested()
{
    if (m_modal) {
        setModalResult(mrCancel);
        return;
    }
    bool canClose = true;
    detail::dispatch(OnCloseQuery, canClose);
    if (!canClose)
        return;
    CloseAction action = CloseAction::Hide;
    detail::dispatch(OnClose, action);
    switch (action) {
    case CloseAction::None:
        break;
    case CloseAction::Hide:
        hide();
        break;
    case CloseAction::Minimize:
        minimize();
        break;
    case CloseAction::Free:
        release();
        break;
    }
}

void Form::close()
{
    m_closing = true;
    closeRequested();
    m_closing = false;
}

void Form::release()
{
    hide();
    // A form owned by a FormPtr stays with its owner; only a self-owned one deletes itself.
    if (!m_selfOwned)
        return;
    QPointer<QWidget> guard(m_widget);
    QMetaObject::invokeMethod(
        qApp,
        [this, guard] {
            if (guard)
                FormDeleter {}(this);
        },
        Qt::QueuedConnection);
}

void Form::bringToFront()
{
    m_widget->raise();
}

void Form::minimize()
{
    // A window without a taskbar entry has nothing to be iconified to, and window managers
    // refuse it (openbox ignores a utility window's request): it is taken out of sight instead.
    if (!m_taskbar) {
        if (m_widget->isVisible()) {
            m_hiddenAsMinimized = true;
            m_widget->hide();
        }
        return;
    }
    m_widget->showMinimized();
}

void Form::restore()
{
    if (m_hiddenAsMinimized) {
        m_hiddenAsMinimized = false;
        if (m_shown)
            m_widget->show();
        return;
    }
    if (m_widget->isMinimized())
        m_widget->showNormal();
}

bool Form::minimized() const { return m_hiddenAsMinimized || m_widget->isMinimized(); }
bool Form::active() const { return m_widget->isActiveWindow(); }

void Form::activate()
{
    m_widget->raise();
    m_widget->activateWindow();
}

int Form::showModal()
{
    if (m_modal)
        return mrNone;
    m_modal = true;
    m_modalResult = mrNone;
    m_widget->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(m_widget);
    show();
    int result = mrNone;
    for (;;) {
        if (m_modalResult == mrNone) {
            QEventLoop loop;
            m_modalLoop = &loop;
            loop.exec(QEventLoop::DialogExec);
            if (!guard)
                return mrCancel; // the form went while it was shown
            m_modalLoop = nullptr;
            if (m_modalResult == mrNone) {
                // The program is ending: nobody is left to answer, and no handler may keep it open.
                if (core::Application::terminated()) {
                    result = mrCancel;
                    break;
                }
                continue;
            }
        }
        // A modal form closes once it has a result, unless its handlers keep it open.
        bool canClose = true;
        detail::dispatch(OnCloseQuery, canClose);
        CloseAction action = CloseAction::Hide;
        if (canClose)
            detail::dispatch(OnClose, action);
        if (!canClose || action == CloseAction::None) {
            m_modalResult = mrNone;
            continue;
        }
        result = m_modalResult;
        break;
    }
    hide();
    m_widget->setWindowModality(Qt::NonModal);
    m_modal = false;
    return result;
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (m_modal && result != mrNone && m_modalLoop)
        m_modalLoop->quit();
}

void Form::sizeChanged()
{
    const QSize size = m_widget->size();
    if (size == m_lastSize)
        return;
    m_lastSize = size;
    if (m_scene)
        m_scene->resize(size.width(), size.height());
    detail::dispatch(OnResize);
}

Scene& Form::scene()
{
    if (!m_scene)
        m_scene = std::make_unique<Scene>(*this);
    return *m_scene;
}

QWidget* Form::nativeWidget() const { return m_widget; }

} // namespace ui
