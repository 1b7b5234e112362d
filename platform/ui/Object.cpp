/*
 * Object is a node in a tree of visual objects, and each node owns a QGraphicsItem that mirrors
 * its position, transform, opacity, visibility and stacking. m_children is kept in paint order,
 * with the back of the vector in front, and z values follow that order. realign places aligned
 * children inside the margins, while parentResized moves anchored children. Hit tests walk the
 * tree itself, through each child's position and localTransform, and m_hitChildren lets a walk
 * stop once every child that can take a hit has been tried. Input and change events pass to the
 * matching On* callbacks through detail::dispatch.
 */
#include "platform/ui/Object.h"
#include "platform/ui/Scene.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/ObjectItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

Object::Object(Object* parent)
    : m_item(new ObjectItem(*this))
{
    // The item starts with the bounds of a rectangle of zero size.
    m_item->setBounds(localRect());
    if (parent)
        attach(parent);
}

Object::~Object()
{
    m_life.reset(); // weak pointers see the object gone from here on
    // Each child's destructor detaches it from m_children, so the loop always deletes the current
    // last child until none remain. Because m_life is already reset, those detaches skip
    // childChanged and realign on this object.
    while (!m_children.empty())
        delete m_children.back();
    // Must come before detach: scene() climbs the parent chain, and once detached a child finds
    // only its own host scene.
    if (Scene* s = scene())
        s->forget(this);
    detach();
    // The item is deleted last, after every child item has been taken from under it.
    delete m_item;
}

void Object::attach(Object* parent)
{
    // The new child's item goes under the parent's, which must then stand where the parent is.
    parent->placeItem();
    m_parent = parent;
    auto& siblings = parent->m_children;
    // In front of the last sibling, the others keeping their places: their values only ever grow.
    m_item->setZValue(siblings.empty() ? 0.0 : siblings.back()->m_item->zValue() + 1);
    // Read before the push: the parent's own standing with its parent depends on whether it holds
    // a child, and the change is counted only when this first child turns it into one that may
    // take hits.
    const bool parentMayTakeHits = parent->mayTakeHits();
    siblings.push_back(this);
    if (mayTakeHits())
        ++parent->m_hitChildren;
    if (!parentMayTakeHits && parent->m_parent)
        ++parent->m_parent->m_hitChildren; // the parent now holds a child
    // A child its parent paints goes under the parent item's holder; any other child goes straight
    // under the parent's item.
    m_item->setParentItem(m_shownByParent ? parent->m_item->holder() : parent->m_item);
    if (m_align != Align::None)
        parent->realign();
    changed(true);
}

void Object::detach()
{
    if (!m_parent)
        return;
    Object* old = m_parent;
    auto& siblings = old->m_children;
    // Removes this object's entry; the order of the other siblings stays the same.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    // Undoes the counts that attach added.
    if (mayTakeHits())
        --old->m_hitChildren;
    if (!old->mayTakeHits() && old->m_parent)
        --old->m_parent->m_hitChildren; // its last child went
    if (old->m_life) // not while the parent itself goes
        old->childChanged(*this, true);
    m_parentNote = nullptr;
    QGraphicsScene* gs = m_item->scene();
    // An item whose parent is cleared stays in its scene as a top-level item, so the scene is read
    // first and the item is then removed from it.
    m_item->setParentItem(nullptr);
    if (gs)
        gs->removeItem(m_item);
    if (m_align != Align::None && old->m_life) // not while the parent itself goes
        old->realign();
}

void Object::setParent(Object* parent)
{
    // Setting the same parent again, or the object itself, changes nothing.
    if (parent == m_parent || parent == this)
        return;
    // The scene is looked up before detach for the same reason as in the destructor.
    if (Scene* s = scene())
        s->forget(this);
    detach();
    if (parent)
        attach(parent);
}

Scene* Object::scene() const
{
    const Object* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Only the root's host scene counts; for any object below the root this field is not read.
    return top->m_hostScene;
}

void Object::setPosition(QPointF position)
{
    if (position == m_position)
        return;
    m_position = position;
    // A childless object its parent paints is out of the view's walk: its item catches up when
    // something asks where it is on the scene, not at each of the thousands of moves of a pan.
    if (m_shownByParent && m_children.empty())
        m_itemBehind = true;
    else
        m_item->setPos(position);
    changed();
}

// Negative sizes become zero.
void Object::setSize(float w, float h)
{
    w = std::max(0.0f, w);
    h = std::max(0.0f, h);
    if (w == m_width && h == m_height)
        return;
    // The changes are taken before the new size is stored, because anchored children need the
    // difference, not the new size.
    const float dw = w - m_width;
    const float dh = h - m_height;
    m_width = w;
    m_height = h;
    // Paint bounds and transform come first, since the rotation centre depends on the size.
    // Anchored children come next, then aligned children, then this object's own OnResize, and the
    // parent realigns last when this object is aligned in it.
    updatePaintRect();
    applyTransform();
    // Loops over a copy, so a child's resize that adds or removes children of this object cannot
    // break the loop.
    for (Object* child : std::vector<Object*>(m_children))
        child->parentResized(dw, dh);
    realign();
    resized();
    if (m_parent && m_align != Align::None)
        m_parent->realign();
}

void Object::setBounds(float x, float y, float w, float h)
{
    setPosition(QPointF(x, y));
    setSize(w, h);
}

void Object::setRotateAngle(float degrees)
{
    m_rotateAngle = degrees;
    applyTransform();
}

void Object::setRotateCenter(QPointF relative)
{
    m_rotateCenter = relative;
    applyTransform();
}

void Object::setScale(QPointF scale)
{
    m_scale = scale;
    applyTransform();
}

QTransform Object::localTransform() const
{
    // Scale about the top-left corner, then turn about the rotation centre of the scaled rectangle.
    const qreal cx = m_rotateCenter.x() * m_width * m_scale.x();
    const qreal cy = m_rotateCenter.y() * m_height * m_scale.y();
    QTransform t = QTransform::fromScale(m_scale.x(), m_scale.y());
    if (m_rotateAngle != 0)
        t = t * QTransform::fromTranslate(-cx, -cy) * QTransform().rotate(m_rotateAngle)
            * QTransform::fromTranslate(cx, cy);
    return t;
}

void Object::applyTransform()
{
    m_item->setTransform(localTransform());
    changed();
}

void Object::placeItem() const
{
    // Copies the position held back by setPosition onto the item, once; a later setPosition may
    // hold it back again.
    if (!m_itemBehind)
        return;
    m_itemBehind = false;
    m_item->setPos(m_position);
}

void Object::setOpacity(float opacity)
{
    // Values outside 0..1 are pinned to the nearest end.
    m_opacity = std::clamp(opacity, 0.0f, 1.0f);
    m_item->setOpacity(m_opacity);
    changed();
}

float Object::absoluteOpacity() const
{
    // Example: 0.5 under a parent at 0.5 gives 0.25.
    float o = m_opacity;
    for (const Object* p = m_parent; p; p = p->m_parent)
        o *= p->m_opacity;
    return o;
}

void Object::setVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    m_item->setVisible(on);
    changed();
    // The scene is told only when the object is hidden, never when it is shown.
    if (!on)
        if (Scene* s = scene())
            s->hidden(this);
    // realign skips invisible children, so showing or hiding an aligned child gives its siblings a
    // new layout.
    if (m_parent && m_align != Align::None)
        m_parent->realign();
}

bool Object::isShown() const
{
    // Any hidden ancestor hides the object, whatever its own flag says.
    for (const Object* o = this; o; o = o->m_parent)
        if (!o->m_visible)
            return false;
    return true;
}

void Object::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    repaintTree(); // children draw themselves dimmed too, and a kept paint would not know
}

void Object::repaintTree()
{
    repaint();
    for (Object* child : m_children)
        child->repaintTree();
}

bool Object::absoluteEnabled() const
{
    for (const Object* o = this; o; o = o->m_parent)
        if (!o->m_enabled)
            return false;
    return true;
}

void Object::setClipChildren(bool on)
{
    m_clipChildren = on;
    m_item->setFlag(QGraphicsItem::ItemClipsChildrenToShape, on);
}

void Object::setAlign(Align align)
{
    if (align == m_align)
        return;
    m_align = align;
    // Changing to None leaves the child where the last layout put it.
    if (m_parent)
        m_parent->realign();
}

void Object::setMargins(Bounds margins)
{
    if (margins == m_margins)
        return;
    m_margins = margins;
    // Margins shrink the area this object's own children align in, so this object realigns;
    // padding, below, is space around this object inside its parent, so the parent realigns.
    realign();
}

void Object::setPadding(Bounds padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    if (m_parent && m_align != Align::None)
        m_parent->realign();
}

void Object::setCursor(Qt::CursorShape cursor)
{
    m_cursor = cursor;
    if (Scene* s = scene())
        s->updateCursor();
}

void Object::realign()
{
    // m_realigning blocks re-entry: each alignChild calls setBounds, the child's setSize then asks
    // this object to realign, and that call returns at once.
    if (m_realigning || m_children.empty())
        return;
    m_realigning = true;
    const QRectF full = localRect();
    QRectF area(m_margins.Left, m_margins.Top, m_width - m_margins.Left - m_margins.Right,
        m_height - m_margins.Top - m_margins.Bottom);
    // Edges first (the outermost kinds before the plain ones), each taking its strip off the free
    // area in child order; then everything that places itself in what is left.
    static constexpr Align edgeOrder[] = { Align::MostTop, Align::MostBottom, Align::MostLeft, Align::MostRight,
        Align::Top, Align::Bottom, Align::Left, Align::Right };
    for (Align kind : edgeOrder)
        for (Object* child : m_children)
            if (child->m_visible && child->m_align == kind)
                alignChild(*child, area, full);
    // Client, Contents, the centre kinds, the corners and the Fit kinds all take what the edges
    // left, in child order, and none of them makes it smaller, so two Client children cover the
    // same rectangle.
    for (Object* child : m_children)
        if (child->m_visible && child->m_align != Align::None
            && std::find(std::begin(edgeOrder), std::end(edgeOrder), child->m_align) == std::end(edgeOrder))
            alignChild(*child, area, full);
    m_realigning = false;
}

// Example: a 200 x 100 parent with no margins, a Top child 20 high, a Left child 30 wide and a
// Client child. Top gets (0, 0, 200, 20), Left gets (0, 20, 30, 80), and Client gets (30, 20, 170,
// 80).
void Object::alignChild(Object& child, QRectF& area, const QRectF& full)
{
    const Bounds p = child.m_padding;
    const float w = child.m_width;
    const float h = child.m_height;
    // Padding is space around the child inside the free area, and an edge strip takes it from the
    // area along with the child's own size.
    const QRectF inner = area.adjusted(p.Left, p.Top, -p.Right, -p.Bottom);
    QRectF r;
    switch (child.m_align) {
    case Align::None:
        return;
    case Align::Top:
    case Align::MostTop:
        r = QRectF(inner.left(), inner.top(), inner.width(), h);
        area.setTop(area.top() + h + p.Top + p.Bottom);
        break;
    case Align::Bottom:
    case Align::MostBottom:
        r = QRectF(inner.left(), inner.bottom() - h, inner.width(), h);
        area.setBottom(area.bottom() - h - p.Top - p.Bottom);
        break;
    case Align::Left:
    case Align::MostLeft:
        r = QRectF(inner.left(), inner.top(), w, inner.height());
        area.setLeft(area.left() + w + p.Left + p.Right);
        break;
    case Align::Right:
    case Align::MostRight:
        r = QRectF(inner.right() - w, inner.top(), w, inner.height());
        area.setRight(area.right() - w - p.Left - p.Right);
        break;
    case Align::Client:
        r = inner;
        break;
    case Align::Contents:
        r = full.adjusted(p.Left, p.Top, -p.Right, -p.Bottom);
        break;
    case Align::Center:
        r = QRectF(inner.center().x() - w / 2, inner.center().y() - h / 2, w, h);
        break;
    case Align::VertCenter:
        r = QRectF(inner.left(), inner.center().y() - h / 2, inner.width(), h);
        break;
    case Align::HorzCenter:
        r = QRectF(inner.center().x() - w / 2, inner.top(), w, inner.height());
        break;
    case Align::TopLeft:
        r = QRectF(inner.left(), inner.top(), w, h);
        break;
    case Align::TopRight:
        r = QRectF(inner.right() - w, inner.top(), w, h);
        break;
    case Align::BottomLeft:
        r = QRectF(inner.left(), inner.bottom() - h, w, h);
        break;
    case Align::BottomRight:
        r = QRectF(inner.right() - w, inner.bottom() - h, w, h);
        break;
    case Align::Fit:
    case Align::FitLeft:
    case Align::FitRight: {
        // A zero width or height gives no ratio to keep, so such a child stays where it is.
        if (w <= 0 || h <= 0)
            return;
        // The largest scale at which the child still fits both ways, keeping its shape: a 40 x 20
        // child in 100 x 100 gets s = min(2.5, 5) = 2.5, so it becomes 100 x 50, centred at y 25.
        const qreal s = std::min(inner.width() / w, inner.height() / h);
        const qreal fw = w * s, fh = h * s;
        const qreal x = child.m_align == Align::FitLeft ? inner.left()
            : child.m_align == Align::FitRight          ? inner.right() - fw
                                                        : inner.center().x() - fw / 2;
        r = QRectF(x, inner.center().y() - fh / 2, fw, fh);
        break;
    }
    }
    // Once the free area is used up, the sizes can come out negative; they are raised to zero.
    child.setBounds(r.x(), r.y(), std::max<qreal>(0, r.width()), std::max<qreal>(0, r.height()));
}

void Object::parentResized(float dw, float dh)
{
    // Aligned children are placed by realign, and the default Left|Top anchors keep both position
    // and size.
    if (m_align != Align::None || m_anchors == (akLeft | akTop))
        return;
    QPointF pos = m_position;
    float w = m_width, h = m_height;
    const bool l = m_anchors & akLeft, r = m_anchors & akRight, t = m_anchors & akTop, b = m_anchors & akBottom;
    // Both anchors stretch the child. Only Right moves it by the whole change: a parent 20 wider
    // moves it 20 right. With neither anchor it moves by half the change, so it keeps its place
    // relative to the centre.
    if (l && r)
        w += dw;
    else if (r)
        pos.rx() += dw;
    else if (!l)
        pos.rx() += dw / 2;
    if (t && b)
        h += dh;
    else if (b)
        pos.ry() += dh;
    else if (!t)
        pos.ry() += dh / 2;
    setPosition(pos);
    setSize(w, h);
}

void Object::restack()
{
    // Sets each z value to the child's index. attach keeps adding 1 to the last value, so the
    // values can drift above the indices; this brings them back.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_item->zValue() != static_cast<qreal>(i))
            m_children[i]->m_item->setZValue(static_cast<qreal>(i));
}

void Object::bringToFront()
{
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    // Moves this object to the end, in front, while the others keep their order; realign follows
    // because edge strips are handed out in child order.
    std::stable_partition(s.begin(), s.end(), [this](Object* o) { return o != this; });
    m_parent->restack();
    m_parent->realign();
    changed(true);
}

void Object::sendToBack()
{
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    std::stable_partition(s.begin(), s.end(), [this](Object* o) { return o == this; });
    m_parent->restack();
    m_parent->realign();
    changed(true);
}

int Object::index() const
{
    // Returns -1 for an object without a parent.
    if (!m_parent)
        return -1;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

QPointF Object::localToAbsolute(QPointF p) const
{
    // The item's position may lag behind, so it is placed before any mapping.
    placeItem();
    return m_item->mapToScene(p);
}
QPointF Object::absoluteToLocal(QPointF p) const
{
    placeItem();
    return m_item->mapFromScene(p);
}
QPointF Object::localToAbsoluteVector(QPointF v) const
{
    placeItem();
    // Mapping two points and subtracting drops the translation, leaving only scale and rotation
    // for the vector.
    return m_item->mapToScene(v) - m_item->mapToScene(QPointF());
}
QPointF Object::absoluteToLocalVector(QPointF v) const
{
    placeItem();
    return m_item->mapFromScene(v) - m_item->mapFromScene(QPointF());
}
QRectF Object::absoluteRect() const
{
    placeItem();
    return m_item->mapRectToScene(localRect());
}
// Built from the object's own fields, not the item's, so no placeItem is needed.
QRectF Object::parentRect() const { return transformToParent().mapRect(localRect()); }

Object* Object::objectAtPoint(QPointF scenePoint)
{
    placeItem();
    bool invertible = false;
    // A transform that cannot be inverted, such as a scale of zero, finds nothing.
    const QTransform toLocal = m_item->sceneTransform().inverted(&invertible);
    return invertible ? hitAt(toLocal.map(scenePoint)) : nullptr;
}

void Object::setHitTest(bool on)
{
    if (on == m_hitTest)
        return;
    const bool before = mayTakeHits();
    m_hitTest = on;
    // The parent's count changes only when the result of mayTakeHits changes.
    if (m_parent && before != mayTakeHits()) {
        if (before)
            --m_parent->m_hitChildren;
        else
            ++m_parent->m_hitChildren;
    }
}

Object* Object::hitAt(QPointF local)
{
    if (!m_visible)
        return nullptr;
    const bool inside = local.x() >= 0 && local.x() <= m_width && local.y() >= 0 && local.y() <= m_height;
    // Without clipping, a child that hangs outside this rectangle can still be hit there.
    if (m_clipChildren && !inside)
        return nullptr;
    // From the front; once every child that may take a hit has been looked at, those left behind
    // it take none (a board of thousands of strokes under the pen).
    std::size_t left = m_hitChildren;
    for (auto it = m_children.rbegin(); it != m_children.rend() && left > 0; ++it) {
        Object* child = *it;
        if (!child->mayTakeHits())
            continue;
        // Invisible children that may take hits still count toward m_hitChildren, so they use up
        // one of the remaining slots before they are skipped.
        --left;
        if (!child->m_visible)
            continue;
        // Children are mostly neither turned nor scaled: then the point only moves by the position.
        QPointF inChild = local - child->m_position;
        const QTransform t = child->localTransform();
        if (!t.isIdentity()) {
            bool invertible = false;
            const QTransform back = t.inverted(&invertible);
            // A child whose transform cannot be inverted cannot be hit.
            if (!invertible)
                continue;
            inChild = back.map(inChild);
        }
        if (Object* hit = child->hitAt(inChild))
            return hit;
    }
    // This object is the hit only when the point is inside it and its own hit test is on.
    return inside && m_hitTest ? this : nullptr;
}

void Object::updatePaintRect() { m_item->setBounds(paintRect()); }

void Object::repaint()
{
    // The kept paint is dropped first; otherwise the update would show the old picture again.
    m_item->forgetPaint();
    m_item->update();
    changed();
}

void Object::repaintCovered() { ObjectItem::repaintCovered(*this, localRect()); }

void Object::repaint(const QRectF& area)
{
    m_item->forgetPaint();
    m_item->update(area);
    changed();
}

void Object::setShownByParent(bool on)
{
    if (on == m_shownByParent)
        return;
    m_shownByParent = on;
    // The item is given its current position before it changes parent, so it does not carry a
    // stale one.
    placeItem();
    if (m_parent)
        m_item->setParentItem(on ? m_parent->m_item->holder() : m_parent->m_item);
}

void Object::setPaintCached(bool on) { m_item->setKeepsPaint(on); }

QImage Object::makeScreenshot() const
{
    // The size is rounded up and is never below 1 x 1. Only this object's tree and its own opacity
    // are drawn; ancestors and the scene are not.
    const int w = static_cast<int>(std::ceil(m_width));
    const int h = static_cast<int>(std::ceil(m_height));
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.setOpacity(m_opacity);
    paintTree(painter);
    painter.end();
    return image;
}

void Object::paintTree(QPainter& painter) const
{
    // paint is non-const, so the const_cast lets a const walk call it.
    const_cast<Object*>(this)->paint(painter);
    if (m_clipChildren)
        painter.setClipRect(localRect(), Qt::IntersectClip);
    for (const Object* child : m_children) {
        // Children drawn by the parent's own paint are skipped, so they are not drawn twice.
        if (!child->m_visible || paintsChild(*child))
            continue;
        painter.save();
        // The child's transform comes first and then the current transform, placing the child in
        // this object's coordinates.
        painter.setTransform(child->transformToParent() * painter.transform());
        painter.setOpacity(painter.opacity() * child->m_opacity);
        child->paintTree(painter);
        painter.restore();
    }
}

QImage Object::makeScreenshot(int width, int height) const
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A zero-size object leaves the image transparent, which also avoids dividing by zero below.
    if (m_width <= 0 || m_height <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.setOpacity(m_opacity);
    // Each axis is scaled on its own, without keeping the shape: a 100 x 50 object drawn into 200
    // x 200 is scaled by 2 and 4.
    painter.scale(image.width() / double(m_width), image.height() / double(m_height));
    paintTree(painter);
    painter.end();
    return image;
}

void Object::paint(QPainter&) { }

QRectF Object::opaqueRect() const { return QRectF(); }

bool Object::paintsChild(const Object&) const { return false; }

void Object::childChanged(Object&, bool) {}

QTransform Object::transformToParent() const
{
    // The object is scaled and turned about its own origin first, then moved to its position.
    return localTransform() * QTransform::fromTranslate(m_position.x(), m_position.y());
}

void Object::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    detail::dispatch(OnMouseDown, this, button, shift, x, y);
}

void Object::mouseMove(ShiftState shift, float x, float y) { detail::dispatch(OnMouseMove, this, shift, x, y); }

void Object::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    detail::dispatch(OnMouseUp, this, button, shift, x, y);
}

void Object::click() { detail::dispatch(OnClick, this); }
void Object::dblClick() { detail::dispatch(OnDblClick, this); }

void Object::mouseWheel(ShiftState shift, int delta, bool& handled)
{
    detail::dispatch(OnMouseWheel, this, shift, delta, handled);
}

void Object::mouseEnter()
{
    // The hover flag changes before repainting, so the new paint can show it.
    m_mouseOver = true;
    repaint();
    detail::dispatch(OnMouseEnter, this);
}

void Object::mouseLeave()
{
    m_mouseOver = false;
    repaint();
    detail::dispatch(OnMouseLeave, this);
}

void Object::resized() { detail::dispatch(OnResize, this); }

bool Object::isFocused() const
{
    const Scene* s = scene();
    return s && s->focused() == this;
}

void Object::setFocus()
{
    if (Scene* s = scene())
        s->setFocused(this);
}

// key and keyChar are passed by reference, so handlers can change them or set key to 0 to stop
// later handling.
void Object::keyDown(int& key, QChar& keyChar, ShiftState shift) { detail::dispatch(OnKeyDown, this, key, keyChar, shift); }
void Object::keyUp(int& key, QChar& keyChar, ShiftState shift) { detail::dispatch(OnKeyUp, this, key, keyChar, shift); }

void Object::focusEnter()
{
    repaint();
    detail::dispatch(OnEnter, this);
}

void Object::focusExit()
{
    repaint();
    detail::dispatch(OnExit, this);
}

// The default takes no keys for a container.
bool Object::containerKey(int, ShiftState) { return false; }

void Object::commitInput() { }

void Object::inputMethod(const QString&, const QString&) { }

} // namespace ui
