#include "platform/ui/Scene.h"
#include "platform/ui/Form.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/MouseButtons.h"
#include "platform/ui/detail/ObjectItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

using detail::buttonOf;

ShiftState shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    ShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

bool isAncestorOrSelf(const Object* ancestor, const Object* o)
{
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

// Every scene of the program, so that a press in one window reaches the fields of the others.
std::vector<Scene*>& liveScenes()
{
    static std::vector<Scene*> scenes;
    return scenes;
}

} // namespace

// The view takes the window's mouse input itself and hands it to the scene's dispatch, so that the
// objects see the events the system was designed around (capture on press, click on release).
class SceneView : public QGraphicsView {
public:
    SceneView(Scene& scene, QWidget* parent)
        : QGraphicsView(parent)
        , m_scene(scene)
    {
        setScene(&m_graphics);
        m_graphics.setItemIndexMethod(QGraphicsScene::NoIndex);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTransformationAnchor(QGraphicsView::NoAnchor);
        setResizeAnchor(QGraphicsView::NoAnchor);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    QGraphicsScene& graphics() { return m_graphics; }

protected:
    bool event(QEvent* e) override
    {
        // With no frame the view's own widget has nothing to show under its viewport; its paint
        // would only set up a style option, once for every frame of a live picture.
        if (e->type() == QEvent::Paint)
            return true;
        return QGraphicsView::event(e);
    }
    // The background brush leaves out the whole pixels that opaque objects paint over anyway (a
    // live picture filling the window would otherwise cost a second fill of every pixel); what an
    // object covers only in part is filled as before, so its edges blend the same.
    void drawBackground(QPainter* painter, const QRectF& rect) override
    {
        const QBrush brush = backgroundBrush();
        if (brush.style() == Qt::NoBrush || !painter->transform().isIdentity()) {
            QGraphicsView::drawBackground(painter, rect);
            return;
        }
        const QRect wanted = rect.toAlignedRect();
        // What covered the last fill whole mostly covers the next (a board's background under
        // every repaint of its pen): it is asked first, before a walk over the scene's items.
        if (m_cover.get() && m_coverItem->scene() == &m_graphics && wholePixels(m_coverItem).contains(wanted))
            return;
        m_cover = {};
        QRegion fill(wanted);
        for (QGraphicsItem* item : m_graphics.items(rect, Qt::IntersectsItemBoundingRect)) {
            const QRect box = wholePixels(item);
            if (box.isEmpty())
                continue;
            if (box.contains(wanted) && dynamic_cast<const ObjectItem*>(item)) {
                m_cover = ObjectItem::objectOf(item);
                m_coverItem = item;
            }
            fill -= box;
            if (fill.isEmpty())
                return;
        }
        for (const QRect& r : fill)
            painter->fillRect(r, brush);
    }

    // The whole pixels of the scene that an item shown paints over whole; empty when none.
    static QRect wholePixels(const QGraphicsItem* AItem)
    {
        if (!AItem->isVisible() || AItem->effectiveOpacity() < 1.0)
            return {};
        QRectF r;
        if (!opaqueBox(AItem, r))
            return {};
        const int left = int(std::ceil(r.left())), top = int(std::ceil(r.top()));
        const int right = int(std::floor(r.right())), bottom = int(std::floor(r.bottom()));
        return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
    }

    // The box in the scene that an item paints over whole (false when it is no plain box upright):
    // an object's opaque box within the boxes its clipping ancestors leave it, without the paths
    // a general shape needs (they cost as much as the fill they would save at every frame).
    static bool opaqueBox(const QGraphicsItem* AItem, QRectF& ABox)
    {
        const auto upright = [](const QTransform& t) { return t.type() <= QTransform::TxScale; };
        const auto* object = dynamic_cast<const ObjectItem*>(AItem);
        if (object && upright(AItem->sceneTransform())) {
            const QRectF local = object->opaqueBox();
            if (local.isEmpty())
                return false;
            ABox = AItem->sceneTransform().mapRect(local);
            bool plain = true;
            for (const QGraphicsItem* p = AItem; p && plain; p = p->parentItem()) {
                const bool clips = p == AItem ? bool(p->flags() & QGraphicsItem::ItemClipsToShape)
                                              : bool(p->flags() & QGraphicsItem::ItemClipsChildrenToShape);
                if (!clips)
                    continue;
                const auto* clipper = dynamic_cast<const ObjectItem*>(p);
                plain = clipper && upright(p->sceneTransform());
                if (plain)
                    ABox &= p->sceneTransform().mapRect(clipper->object().localRect());
            }
            if (plain)
                return !ABox.isEmpty();
        }
        QPainterPath opaque = AItem->opaqueArea();
        if (opaque.isEmpty())
            return false;
        if (AItem->isClipped())
            opaque = opaque.intersected(AItem->clipPath());
        const QTransform t = AItem->sceneTransform();
        const bool rightAngle = (qFuzzyIsNull(t.m12()) && qFuzzyIsNull(t.m21())) || (qFuzzyIsNull(t.m11()) && qFuzzyIsNull(t.m22()));
        if (t.type() > QTransform::TxRotate || !rightAngle)
            return false;
        const QRectF local = opaque.boundingRect();
        QPainterPath box;
        box.addRect(local);
        if (!box.subtracted(opaque).isEmpty()) // not a plain rectangle
            return false;
        ABox = t.mapRect(local);
        return true;
    }

    void mousePressEvent(QMouseEvent* e) override { forward(MouseAction::Down, e); }
    void mouseMoveEvent(QMouseEvent* e) override { forward(MouseAction::Move, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { forward(MouseAction::Up, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { forward(MouseAction::DblClick, e); }
    void wheelEvent(QWheelEvent* e) override
    {
        m_scene.wheelEvent(shiftOf(e->modifiers(), e->buttons()), e->angleDelta().y(), e->position());
        e->accept();
    }
    void leaveEvent(QEvent* e) override
    {
        QGraphicsView::leaveEvent(e);
        if (!m_scene.captured())
            m_scene.setHovered(nullptr);
    }
    void keyPressEvent(QKeyEvent* e) override { forwardKey(true, e); }
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the scene's objects
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        m_scene.inputMethodEvent(e->commitString(), e->preeditString());
        e->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        Object* o = m_scene.focused();
        if (query == Qt::ImEnabled)
            return o && o->acceptsTextInput();
        if (query == Qt::ImCursorRectangle && o) {
            const QRectF r = o->textCursorRect();
            return mapFromScene(QRectF(o->localToAbsolute(r.topLeft()), o->localToAbsolute(r.bottomRight()))).boundingRect();
        }
        return QGraphicsView::inputMethodQuery(query);
    }
    void keyReleaseEvent(QKeyEvent* e) override { forwardKey(false, e); }
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            showHint(static_cast<QHelpEvent*>(e));
            return true;
        }
        return QGraphicsView::viewportEvent(e);
    }

private:
    void forwardKey(bool down, QKeyEvent* e)
    {
        const QString text = e->text();
        const QChar ch = text.size() == 1 && text[0].isPrint() ? text[0] : QChar();
        m_scene.keyEvent(down, e->key(), ch, shiftOf(e->modifiers(), Qt::NoButton));
        e->accept();
    }
    void forward(MouseAction action, QMouseEvent* e)
    {
        m_scene.mouseEvent(action, buttonOf(e->button()), shiftOf(e->modifiers(), e->buttons()), e->position());
        e->accept();
    }
    void showHint(QHelpEvent* e)
    {
        for (Object* o = m_scene.root().objectAtPoint(e->pos()); o; o = o->parent()) {
            if (o->showHint() && !o->hint().isEmpty()) {
                useHudHints();
                // The hint belongs to the window, not to the view: a hint window made under the view
                // would take the view's see-through background and show as an empty dark box.
                QWidget* window = this->window();
                const QRect area = o->absoluteRect().toAlignedRect().translated(viewport()->mapTo(window, QPoint()));
                QToolTip::showText(e->globalPos(), o->hint(), window, area);
                return;
            }
        }
        QToolTip::hideText();
    }
    // Hints in the controls' own palette: white text on the dark panel fill, whatever the desktop's theme.
    static void useHudHints()
    {
        static const bool done = [] {
            QPalette pal = QToolTip::palette();
            const QColor fill = hud::panelFill.toRgb();
            pal.setColor(QPalette::ToolTipBase, QColor(fill.red(), fill.green(), fill.blue()));
            pal.setColor(QPalette::ToolTipText, hud::text);
            QToolTip::setPalette(pal);
            return true;
        }();
        (void)done;
    }

    Scene& m_scene;
    QGraphicsScene m_graphics;
    // The object whose item covered the last background fill whole, and that item.
    Weak<Object> m_cover;
    const QGraphicsItem* m_coverItem = nullptr;
};

Scene::Scene(Form& form)
    : m_form(form)
    , m_root(std::make_unique<Object>())
{
    QWidget* host = form.nativeWidget();
    m_view = new SceneView(*this, host);
    m_root->m_hostScene = this;
    m_view->graphics().addItem(m_root->m_item);
    // A form made transparent before its scene keeps that.
    setTransparency(form.transparent());
    resize(host->width(), host->height());
    liveScenes().push_back(this);
}

Scene::~Scene()
{
    std::erase(liveScenes(), this);
    m_root.reset();
    delete m_view;
}

float Scene::width() const { return m_root->width(); }
float Scene::height() const { return m_root->height(); }

void Scene::resize(int w, int h)
{
    // Kept in step with the form by hand: a hidden window gets no resize events, yet the system lays
    // its scene out before it first shows.
    m_view->setGeometry(0, 0, w, h);
    m_view->graphics().setSceneRect(0, 0, w, h);
    m_root->setSize(w, h);
}

void Scene::setTransparency(bool on)
{
    m_transparency = on;
    m_form.setTransparent(on);
    QWidget* vp = m_view->viewport();
    m_view->setAttribute(Qt::WA_TranslucentBackground, on);
    vp->setAttribute(Qt::WA_TranslucentBackground, on);
    // An opaque view fills what it paints with its background brush (drawBackground), so the
    // viewport's own fill would only paint every pixel a second time.
    vp->setAutoFillBackground(false);
    vp->setAttribute(Qt::WA_OpaquePaintEvent, !on);
    QPalette pal = vp->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::transparent) : m_fill);
    pal.setColor(QPalette::Window, on ? QColor(Qt::transparent) : m_fill);
    vp->setPalette(pal);
    m_view->setPalette(pal);
    m_view->setBackgroundBrush(on ? QBrush(Qt::NoBrush) : QBrush(m_fill));
    m_view->setStyleSheet(on ? QStringLiteral("background: transparent") : QString());
}

void Scene::setFill(const QColor& color)
{
    m_fill = color;
    setTransparency(m_transparency);
}

int Scene::addMouseWatcher(std::function<void(const SceneMouseEvent&)> watcher)
{
    const int id = m_nextWatcher++;
    m_watchers.push_back({ id, std::move(watcher) });
    return id;
}

void Scene::removeMouseWatcher(int id)
{
    std::erase_if(m_watchers, [id](const Watcher& w) { return w.id == id; });
}

Object* Scene::captured() const { return m_capture.get(); }
Object* Scene::hovered() const { return m_hover.get(); }

void Scene::releaseCapture()
{
    if (Object* o = m_capture.get()) {
        o->m_pressed = false;
        if (o->showsPress())
            o->repaint();
    }
    m_capture = {};
    updateCursor();
}

void Scene::forget(Object* object)
{
    if (isAncestorOrSelf(object, m_capture.get()))
        m_capture = {};
    if (isAncestorOrSelf(object, m_hover.get()))
        m_hover = {};
    if (isAncestorOrSelf(object, m_focus.get()))
        m_focus = {};
}

void Scene::hidden(Object* object)
{
    if (isAncestorOrSelf(object, m_capture.get()))
        releaseCapture();
    if (isAncestorOrSelf(object, m_hover.get()))
        setHovered(nullptr);
    if (isAncestorOrSelf(object, m_focus.get()))
        setFocused(nullptr);
}

void Scene::setFocused(Object* object)
{
    Object* old = m_focus.get();
    if (old == object)
        return;
    m_focus = object;
    if (old)
        old->focusExit();
    if (Object* now = m_focus.get())
        now->focusEnter();
    Object* now = m_focus.get();
    m_view->setAttribute(Qt::WA_InputMethodEnabled, now && now->acceptsTextInput());
    if (m_view->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
}

void Scene::focusNext(bool forward)
{
    std::vector<Object*> order;
    std::function<void(Object*)> collect = [&](Object* o) {
        if (!o->visible() || !o->enabled())
            return;
        if (o->canFocus())
            order.push_back(o);
        for (Object* child : o->children())
            collect(child);
    };
    collect(m_root.get());
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), m_focus.get());
    size_t i = 0;
    if (at == order.end())
        i = forward ? 0 : order.size() - 1;
    else if (forward)
        i = (size_t(at - order.begin()) + 1) % order.size();
    else
        i = (size_t(at - order.begin()) + order.size() - 1) % order.size();
    setFocused(order[i]);
}

void Scene::pressedOn(const Weak<Object>& target, MouseButton button)
{
    // What is being typed counts before the press acts: a button clicked straight after typing a
    // number sees that number, in this window or any other.
    const std::vector<Scene*> scenes = liveScenes();
    for (Scene* s : scenes) {
        if (std::find(liveScenes().begin(), liveScenes().end(), s) == liveScenes().end())
            continue; // closed by what an earlier field did with its value
        const Weak<Object> focused = s->m_focus.get();
        if (focused && !(s == this && isAncestorOrSelf(focused.get(), target.get())))
            focused->commitInput();
    }
    if (button != MouseButton::Left || (target && !target->absoluteEnabled()))
        return;
    // The nearest object that can take the focus gets it; a press on anything else takes it from
    // the field that had it, which then hears that it was left.
    Object* next = nullptr;
    for (Object* o = target.get(); o && !next; o = o->parent())
        if (o->canFocus())
            next = o;
    setFocused(next);
}

void Scene::inputMethodEvent(const QString& commit, const QString& preedit)
{
    Object* target = m_focus.get();
    if (target && target->acceptsTextInput() && target->absoluteEnabled() && target->isShown())
        target->inputMethod(commit, preedit);
}

void Scene::keyEvent(bool down, int key, QChar keyChar, ShiftState shift)
{
    if (down && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(shift & (ssCtrl | ssAlt))) {
        focusNext(key == Qt::Key_Tab && !(shift & ssShift));
        return;
    }
    Weak<Object> target = m_focus.get();
    if (!target || !target->absoluteEnabled() || !target->isShown())
        return;
    if (!down) {
        target->keyUp(key, keyChar, shift);
        return;
    }
    target->keyDown(key, keyChar, shift);
    if (key == 0 || !target)
        return;
    for (Weak<Object> o = target->parent(); o; o = o->parent())
        if (o->containerKey(key, shift) || !o)
            return;
}

void Scene::setHovered(Object* object)
{
    Object* old = m_hover.get();
    if (old == object)
        return;
    m_hover = object;
    if (old)
        old->mouseLeave();
    if (Object* now = m_hover.get(); now && now->absoluteEnabled())
        now->mouseEnter();
    updateCursor();
}

void Scene::updateCursor()
{
    Qt::CursorShape shape = m_form.cursor();
    Object* o = m_capture.get() ? m_capture.get() : m_hover.get();
    for (; o; o = o->parent())
        if (o->cursor() != Qt::ArrowCursor) {
            shape = o->cursor();
            break;
        }
    m_view->viewport()->setCursor(shape);
}

void Scene::mouseEvent(MouseAction action, MouseButton button, ShiftState shift, QPointF position)
{
    const SceneMouseEvent event { action, button, shift, position };
    // Copied: a watcher may remove itself (its owner going) while it runs.
    const auto watchers = m_watchers;
    for (auto it = watchers.rbegin(); it != watchers.rend(); ++it)
        detail::dispatch(it->fn, event);

    // While an object holds the mouse every event goes to it: no search of the tree under the pointer.
    Object* hit = m_capture.get() ? nullptr : m_root->objectAtPoint(position);
    auto local = [&](Object* o) { return o->absoluteToLocal(position); };

    switch (action) {
    case MouseAction::Down:
    case MouseAction::DblClick: {
        Weak<Object> target = m_capture.get() ? m_capture.get() : hit;
        // Also a press on nothing, or on something disabled, is a press outside the field.
        if (!m_capture.get())
            pressedOn(target, button);
        if (!target || !target->absoluteEnabled())
            return;
        if (action == MouseAction::DblClick)
            target->dblClick();
        if (!target)
            return;
        if (!m_capture.get() && target->autoCapture()) {
            m_capture = target.get();
            m_captureButton = button;
            // A double-click's press is no start of a click, except on a command button: there it
            // is the second of two quick presses.
            target->m_pressed = button == MouseButton::Left
                && (action == MouseAction::Down || target->role() == Role::Button);
        }
        const QPointF p = local(target.get());
        target->mouseDown(button, shift | (action == MouseAction::DblClick ? ssDouble : 0), p.x(), p.y());
        if (target && target->showsPress())
            target->repaint();
        break;
    }
    case MouseAction::Move: {
        if (!m_capture.get())
            setHovered(hit);
        Object* target = m_capture.get() ? m_capture.get() : hit;
        if (!target || !target->absoluteEnabled())
            return;
        const QPointF p = local(target);
        target->mouseMove(shift, p.x(), p.y());
        break;
    }
    case MouseAction::Up: {
        Weak<Object> target = m_capture.get() ? m_capture.get() : hit;
        const bool captured = m_capture.get() != nullptr;
        if (captured && button != m_captureButton)
            return; // another button let go while the first still holds the capture
        bool wasPressed = false;
        if (target) {
            wasPressed = target->m_pressed;
            target->m_pressed = false;
        }
        m_capture = {};
        if (target && target->absoluteEnabled()) {
            const QPointF p = local(target.get());
            target->mouseUp(button, shift, p.x(), p.y());
            if (target && wasPressed && target->localRect().contains(p))
                target->click();
            if (target && target->showsPress())
                target->repaint();
        }
        setHovered(m_root->objectAtPoint(position));
        updateCursor();
        break;
    }
    }
}

void Scene::wheelEvent(ShiftState shift, int delta, QPointF position)
{
    // From the object under the pointer up through its parents until one handles the turn.
    bool handled = false;
    for (Weak<Object> o = m_root->objectAtPoint(position); o && !handled;) {
        if (o->absoluteEnabled())
            o->mouseWheel(shift, delta, handled);
        if (!o)
            break;
        o = o->parent();
    }
}

QImage Scene::grab() const
{
    const QSize size(std::max(1, static_cast<int>(width())), std::max(1, static_cast<int>(height())));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(m_transparency ? QColor(Qt::transparent) : m_fill);
    grab(image, QPoint());
    return image;
}

void Scene::grab(QImage& picture, QPoint at) const
{
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF part(at, picture.size());
    m_view->graphics().render(&painter, QRectF(QPointF(), part.size()), part);
}

QWidget* Scene::nativeWidget() const { return m_view->viewport(); }

QGraphicsItem* Scene::rootItem() const { return m_root->m_item; }

} // namespace ui
