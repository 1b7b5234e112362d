#pragma once
#include "platform/ui/Object.h"
#include "platform/ui/detail/WindowShape.h"

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace ui {

// The graphics item behind a scene object: geometry and stacking for the view, painting through
// the object.
class ObjectItem : public QGraphicsItem {
public:
    explicit ObjectItem(Object& object)
        : m_object(object)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        // Places and turns are reported too (itemChange), so that a window's shape knows when to look again.
        setFlag(ItemSendsGeometryChanges);
        detail::outlineMoved();
    }
    ~ObjectItem() override { detail::outlineMoved(); }
    Object& object() const { return m_object; }
    QRectF boundingRect() const override { return m_bounds; }
    void setBounds(const QRectF& r)
    {
        if (r == m_bounds)
            return;
        prepareGeometryChange();
        detail::outlineMoved();
        m_bounds = r;
        forgetPaint();
    }
    QPainterPath shape() const override
    {
        // Kept while the object's size stays: a view clipping children to the object asks for
        // it at every paint.
        const QRectF r = m_object.localRect();
        if (r != m_shapeRect || m_shape.isEmpty()) {
            m_shape = QPainterPath();
            m_shape.addRect(r);
            m_shapeRect = r;
        }
        return m_shape;
    }
    // The box the object paints over whole, in its own coordinates (the opaque area, as a box).
    QRectF opaqueBox() const { return m_object.opaqueRect(); }
    QPainterPath opaqueArea() const override
    {
        QPainterPath path;
        const QRectF r = m_object.opaqueRect();
        if (!r.isEmpty())
            path.addRect(r);
        return path;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    // Keeping the object's paint as device pixels (Object::setPaintCached), and letting go of it
    // when the object asks for a repaint.
    void setKeepsPaint(bool on)
    {
        m_keepsPaint = on;
        forgetPaint();
    }
    void forgetPaint() { m_kept = QImage(); }
    // The object's paint leaves the painter as it found it (setPaintRestoresPainter).
    static void setRestoresPainter(Object& object, bool on) { object.m_item->m_restoresPainter = on; }

    // The window pixels that a part of the object covers (its own coordinates) repainted at once.
    static void repaintCovered(Object& object, const QRectF& area);

    static Object* objectOf(QGraphicsItem* item)
    {
        return item ? &static_cast<ObjectItem*>(item)->m_object : nullptr;
    }

    // Where the items of children shown by the object's own paint wait: hidden items in the
    // object's place, so that they keep their place on the scene while the view never walks them.
    // They wait in groups of a bounded size: a change to one of them (one coming, going or asking
    // for a repaint) makes the scene look over its group, never over every one of thousands.
    QGraphicsItem* holder();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Paints from the kept pixels, drawing them first where they are missing or were drawn with
    // another scale or another part-pixel offset; false where keeping does not apply.
    bool paintKept(QPainter& painter);

    Object& m_object;
    QRectF m_bounds;
    bool m_keepsPaint = false;
    bool m_restoresPainter = false;
    mutable QPainterPath m_shape; // of m_shapeRect
    mutable QRectF m_shapeRect;
    QGraphicsItem* m_holder = nullptr; // a child item holding the groups, deleted with this one
    QGraphicsItem* m_group = nullptr;  // the group that takes the next child
    QImage m_kept;
    QTransform m_keptWith;
};

} // namespace ui
