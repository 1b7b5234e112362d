#pragma once
#include "platform/ui/Object.h"

#include <QGraphicsItem>
#include <QPainter>

namespace ui {

// The graphics item behind a scene object: geometry and stacking for the view, painting through
// the object.
class ObjectItem : public QGraphicsItem {
public:
    explicit ObjectItem(Object& object)
        : m_object(object)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    Object& object() const { return m_object; }
    QRectF boundingRect() const override { return m_bounds; }
    void setBounds(const QRectF& r)
    {
        if (r == m_bounds)
            return;
        prepareGeometryChange();
        m_bounds = r;
    }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(m_object.localRect());
        return path;
    }
    QPainterPath opaqueArea() const override
    {
        QPainterPath path;
        const QRectF r = m_object.opaqueRect();
        if (!r.isEmpty())
            path.addRect(r);
        return path;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        if (m_object.m_parent && m_object.m_parent->paintsChild(m_object))
            return;
        m_object.paint(*painter);
    }

    static Object* objectOf(QGraphicsItem* item)
    {
        return item ? &static_cast<ObjectItem*>(item)->m_object : nullptr;
    }

private:
    Object& m_object;
    QRectF m_bounds;
};

} // namespace ui
