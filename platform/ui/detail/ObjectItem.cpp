#include "platform/ui/detail/ObjectItem.h"
#include "platform/ui/PaintRestoresPainter.h"
#include "platform/ui/RepaintCovered.h"

#include <QGraphicsScene>
#include <QGraphicsView>

namespace ui {

namespace {

// Beyond this many device pixels a kept paint costs more memory than its copy saves time.
constexpr qint64 MaxKeptPixels = 1024 * 1024;

}

namespace {

// How many children a group of the holder takes.
constexpr int GroupSize = 256;

// Paints nothing: it only carries children in its parent's place. A group is hidden, and so is
// all it carries; the holder of the groups is not, so that the scene looks into the one group
// that changed instead of over everything the holder carries.
class HolderItem : public QGraphicsItem {
public:
    HolderItem(QGraphicsItem* parent, bool AHidden)
        : QGraphicsItem(parent)
    {
        setFlag(ItemHasNoContents);
        setVisible(!AHidden);
    }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    // Counted as they come and go: asking the item for its children sorts them first, each time
    // after one came.
    int Children() const { return m_children; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (change == ItemChildAddedChange)
            ++m_children;
        else if (change == ItemChildRemovedChange)
            --m_children;
        return QGraphicsItem::itemChange(change, value);
    }

private:
    int m_children = 0;
};

int childrenOf(QGraphicsItem* AGroup) { return static_cast<HolderItem*>(AGroup)->Children(); }

} // namespace

QGraphicsItem* ObjectItem::holder()
{
    if (!m_holder)
        m_holder = new HolderItem(this, false);
    if (!m_group || childrenOf(m_group) >= GroupSize) {
        // A group that has room again is taken before a new one is made.
        m_group = nullptr;
        for (QGraphicsItem* g : m_holder->childItems())
            if (childrenOf(g) < GroupSize) {
                m_group = g;
                break;
            }
        if (!m_group)
            m_group = new HolderItem(m_holder, true);
    }
    return m_group;
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    switch (change) {
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
    case ItemVisibleHasChanged:
    case ItemOpacityHasChanged:
    case ItemParentHasChanged:
    case ItemSceneHasChanged:
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
        detail::outlineMoved();
        break;
    default:
        break;
    }
    return QGraphicsItem::itemChange(change, value);
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_object.m_parent && m_object.m_parent->paintsChild(m_object))
        return;
    if (m_keepsPaint && paintKept(*painter))
        return;
    // The view leaves the painter's state to the objects (see setPaintRestoresPainter).
    if (m_restoresPainter) {
        m_object.paint(*painter);
        return;
    }
    painter->save();
    m_object.paint(*painter);
    painter->restore();
}

bool ObjectItem::paintKept(QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    // Drawn with a group opacity or another blend, a kept picture would not mix as the strokes do.
    if (t.type() > QTransform::TxScale || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || m_bounds.isEmpty())
        return false;
    const QRect pixels = t.mapRect(m_bounds).toAlignedRect();
    if (qint64(pixels.width()) * pixels.height() > MaxKeptPixels)
        return false;
    // The same scale and the same part-pixel offset give the same pixels, moved by whole pixels.
    const QTransform drawn = t * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    if (m_kept.size() != pixels.size() || m_keptWith != drawn) {
        m_kept = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_kept.fill(Qt::transparent);
        QPainter p(&m_kept);
        p.setRenderHints(painter.renderHints());
        p.setTransform(drawn);
        m_object.paint(p);
        m_keptWith = drawn;
    }
    // Drawn in device pixels: the device's own scale (its pixel ratio) is undone with the world's.
    painter.save();
    painter.setWorldTransform(t.inverted() * painter.worldTransform());
    painter.drawImage(pixels.topLeft(), m_kept);
    painter.restore();
    return true;
}

void ObjectItem::repaintCovered(Object& object, const QRectF& area)
{
    ObjectItem& item = *object.m_item;
    item.forgetPaint();
    if (QGraphicsScene* graphics = item.scene(); graphics && item.isVisible()) {
        const QRectF covered = item.sceneTransform().mapRect(area & object.localRect());
        for (QGraphicsView* view : graphics->views())
            view->viewport()->update(view->viewportTransform().mapRect(covered).toAlignedRect());
    }
    object.changed();
}

void repaintCoveredPart(Object& AObject, const QRectF& AArea) { ObjectItem::repaintCovered(AObject, AArea); }

void setPaintRestoresPainter(Object& AObject, bool AOn) { ObjectItem::setRestoresPainter(AObject, AOn); }

} // namespace ui
