#include "platform/ui/Popup.h"
#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"
#include "platform/ui/detail/Dispatch.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QWidget>

namespace ui {

// Sits in the owner's tree and takes the pop-up with it when the owner goes.
class Popup::Anchor : public Object {
public:
    Anchor(Object* owner, Popup* popup)
        : Object(owner)
        , m_popup(popup)
    {
        setVisible(false);
        setHitTest(false);
        setSize(0, 0);
    }
    ~Anchor() override
    {
        if (Popup* p = m_popup.get()) {
            p->m_anchor = {};
            delete p;
        }
    }
    Weak<Popup> m_popup;
};

namespace {

// Swallows the rest of the gesture whose press closed a pop-up: its drag and its release. Any
// other press, or a move without the button, ends it.
class SwallowGesture : public QObject {
public:
    explicit SwallowGesture(Qt::MouseButton button)
        : m_button(button)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons() & m_button)
                return true;
            finish();
            return false;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != m_button)
                return false;
            finish();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            finish();
            return false;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    Qt::MouseButton m_button;
};

}

// While the pop-up is open: a press in any other window of the program closes it, and does
// nothing else there (no dot on the board, no click on the opener that would open it again).
class Popup::Watch : public QObject {
public:
    explicit Watch(Popup& popup)
        : m_popup(popup)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() != m_popup.m_form->nativeWidget()->window()) {
                new SwallowGesture(static_cast<QMouseEvent*>(event)->button());
                m_popup.closePopup(); // this watch goes here
                return true;
            }
        }
        return false;
    }

private:
    Popup& m_popup;
};

namespace {
void destroyForm(Form* f) { FormDeleter()(f); }
}

Popup::Popup(Object* owner)
    : m_form(nullptr, &destroyForm)
{
    m_form.reset(Form::create<Form>().release());
    m_form->setBorderStyle(BorderStyle::None);
    m_form->setStayOnTop(true);
    m_form->setShowInTaskbar(false);
    m_form->scene().setTransparency(true);
    m_form->OnHide = [this] {
        if (m_watch) {
            qApp->removeEventFilter(m_watch.get());
            m_watch.reset();
            detail::dispatch(OnClosePopup, this);
        }
    };
    setParent(&m_form->scene().root());
    setCanFocus(true);
    setSize(150, 140);
    if (owner)
        m_anchor = new Anchor(owner, this);
}

Popup::~Popup()
{
    if (m_watch)
        qApp->removeEventFilter(m_watch.get());
    m_watch.reset();
    m_form->OnHide = nullptr;
    if (auto* a = static_cast<Anchor*>(m_anchor.get())) {
        a->m_popup = {};
        delete a;
    }
    setParent(nullptr); // the window's scene would free it otherwise
}

bool Popup::isOpen() const { return m_watch != nullptr; }

void Popup::resized()
{
    m_form->setClientSize(int(std::ceil(width())), int(std::ceil(height())));
    Object::resized();
}

QRect Popup::place(const QRect& target, QSize size, Placement placement, const QRect& screen)
{
    const int w = size.width(), h = size.height();
    QPoint p;
    switch (placement) {
    case Placement::Bottom:
        p = { target.left(), target.bottom() + 1 };
        if (p.y() + h > screen.bottom() + 1 && target.top() - h >= screen.top())
            p.setY(target.top() - h);
        break;
    case Placement::Top:
        p = { target.left(), target.top() - h };
        if (p.y() < screen.top() && target.bottom() + 1 + h <= screen.bottom() + 1)
            p.setY(target.bottom() + 1);
        break;
    case Placement::Right:
        p = { target.right() + 1, target.top() };
        if (p.x() + w > screen.right() + 1 && target.left() - w >= screen.left())
            p.setX(target.left() - w);
        break;
    case Placement::Left:
        p = { target.left() - w, target.top() };
        if (p.x() < screen.left() && target.right() + 1 + w <= screen.right() + 1)
            p.setX(target.right() + 1);
        break;
    }
    // Whatever still sticks out is pushed back in; the top-left corner wins on a tiny screen.
    p.setX(std::max(screen.left(), std::min(p.x(), screen.right() + 1 - w)));
    p.setY(std::max(screen.top(), std::min(p.y(), screen.bottom() + 1 - h)));
    return QRect(p, size);
}

void Popup::popup()
{
    Object* target = m_target.get();
    Scene* s = target ? target->scene() : nullptr;
    if (!s) {
        popupAt(QCursor::pos());
        return;
    }
    const QRectF r = target->absoluteRect();
    QWidget* host = s->nativeWidget();
    const QRect onScreen(host->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
    QScreen* screen = QGuiApplication::screenAt(onScreen.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    openAt(place(onScreen, size, m_placement, screen->availableGeometry()));
}

void Popup::popupAt(QPoint screenPoint)
{
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    const QRect area = screen->availableGeometry();
    QPoint p(std::max(area.left(), std::min(screenPoint.x(), area.right() + 1 - size.width())),
        std::max(area.top(), std::min(screenPoint.y(), area.bottom() + 1 - size.height())));
    openAt(QRect(p, size));
}

void Popup::openAt(const QRect& screenRect)
{
    m_form->setLeft(screenRect.left());
    m_form->setTop(screenRect.top());
    m_form->setClientSize(screenRect.width(), screenRect.height());
    // A window of its own belongs to no other, so a modal window (the settings) would keep the
    // pointer from it: it belongs to the window it opens from.
    const Object* from = m_target ? m_target.get() : m_anchor.get();
    Scene* opener = from ? from->scene() : nullptr;
    QWidget* openerWindow = opener ? opener->nativeWidget()->window() : QApplication::activeWindow();
    QWidget* own = m_form->nativeWidget();
    own->winId(); // makes the window whose owner is set below
    if (own->windowHandle() && openerWindow && openerWindow != own)
        own->windowHandle()->setTransientParent(openerWindow->windowHandle());
    if (!m_watch) {
        m_watch = std::make_unique<Watch>(*this);
        qApp->installEventFilter(m_watch.get());
    }
    m_form->show();
    m_form->bringToFront();
    Object* f = m_form->scene().focused();
    if (!f)
        setFocus();
    detail::dispatch(OnPopup, this);
}

void Popup::closePopup()
{
    if (!m_watch)
        return;
    m_form->hide(); // the hide handler lets go of the watch and reports the close
    if (m_watch) { // a form that was never shown reports no hide
        qApp->removeEventFilter(m_watch.get());
        m_watch.reset();
        detail::dispatch(OnClosePopup, this);
    }
}

void Popup::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    if (key == Qt::Key_Escape) {
        key = 0;
        closePopup();
    }
}

bool Popup::containerKey(int key, ShiftState)
{
    if (key != Qt::Key_Escape)
        return false;
    closePopup();
    return true;
}

} // namespace ui
