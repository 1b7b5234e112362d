/*
 * Keeps rows in m_items and shows them from m_top: as many whole rows as visibleRows fits, plus
 * one cut off at the bottom. m_index is the chosen row and m_hot the row under the pointer. A row
 * can hold a caller's object, held weakly, which placeViews lays over its row while the row is in
 * sight; each change of top row, row height or size calls placeViews again. Mouse, wheel and keys
 * end in setItemIndex or setTopIndex, which clamp their input, repaint, and for the chosen row
 * fire OnChange.
 */
#include "platform/ui/ListBox.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/FieldFrame.h"

#include <QPainter>
#include <cmath>

namespace ui {

namespace {
constexpr float frame = 2; // inner spacing between the outline and the rows
constexpr float scrollBarWidth = 4;
}

ListBox::ListBox(Object* parent)
    : Object(parent)
{
    setSize(160, 120);
    setCanFocus(true);
    setClipChildren(true);
}

ListBox::~ListBox()
{
    // The views belong to their owners, who may free them after the list.
    releaseViews();
}

int ListBox::addItem(const QString& text, const QVariant& value, const QImage& picture)
{
    m_items.push_back({ text, value, picture, {} });
    repaint();
    return count() - 1;
}

int ListBox::addItemView(Object* view, const QString& text, const QVariant& value)
{
    m_items.push_back({ text, value, {}, Weak<Object>(view) });
    if (view) {
        view->setAlign(Align::None);
        view->setParent(this);
    }
    placeViews();
    repaint();
    return count() - 1;
}

void ListBox::releaseViews()
{
    // Only views still parented here are let go; a view its owner freed or moved elsewhere is left
    // alone.
    for (ListItem& it : m_items)
        if (Object* v = it.view.get(); v && v->parent() == this)
            v->setParent(nullptr);
}

void ListBox::clear()
{
    releaseViews();
    m_items.clear();
    m_top = 0;
    m_hot = -1;
    // The items are gone, so -1 stands; OnChange fires only if a row was chosen.
    setItemIndex(-1);
    repaint();
}

void ListBox::setItemText(int index, const QString& text)
{
    if (index < 0 || index >= count())
        return;
    m_items[size_t(index)].text = text;
    repaint();
}

void ListBox::setItemPicture(int index, const QImage& picture)
{
    if (index < 0 || index >= count())
        return;
    m_items[size_t(index)].picture = picture;
    repaint();
}

void ListBox::setItemIndex(int index)
{
    // An index outside the rows deselects rather than clamps: 5 in a list of 3 becomes -1.
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_index)
        return;
    m_index = index;
    ensureVisible(index);
    repaint();
    detail::dispatch(OnChange, this);
}

int ListBox::indexOfValue(const QVariant& value) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items[size_t(i)].value == value)
            return i;
    return -1;
}

void ListBox::setItemHeight(float h)
{
    m_itemHeight = std::max(4.0f, h);
    placeViews();
    repaint();
}

void ListBox::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

// Whole rows only, and at least one: a height of 120 leaves 116 inside the frame, and 116 / 22
// gives 5.
int ListBox::visibleRows() const { return std::max(1, int((height() - 2 * frame) / m_itemHeight)); }

void ListBox::setTopIndex(int index)
{
    // The top stops where the last row sits at the bottom: 12 rows with 5 visible allow a top from
    // 0 to 7.
    index = std::clamp(index, 0, std::max(0, count() - visibleRows()));
    if (index == m_top)
        return;
    m_top = index;
    placeViews();
    repaint();
}

void ListBox::ensureVisible(int index)
{
    if (index < 0)
        return;
    // Scrolls the least that is needed: with top 0 and 5 rows, index 8 becomes the last row shown,
    // so top is 4.
    if (index < m_top)
        setTopIndex(index);
    else if (index >= m_top + visibleRows())
        setTopIndex(index - visibleRows() + 1);
}

int ListBox::indexAt(float y) const
{
    if (y < frame)
        return -1;
    // x is not consulted; points above the first row or past the last row give -1.
    const int i = m_top + int(std::floor((y - frame) / m_itemHeight));
    return i >= 0 && i < count() ? i : -1;
}

void ListBox::resized()
{
    // A new height changes visibleRows, so the top is clamped again before the views are placed.
    setTopIndex(m_top);
    placeViews();
    Object::resized();
}

QRectF ListBox::rowRect(int index) const
{
    const bool scrolls = count() > visibleRows();
    // While a scroll bar shows, rows narrow by its width plus a 2-pixel gap.
    const float rowW = width() - 2 * frame - (scrolls ? scrollBarWidth + 2 : 0);
    return QRectF(frame, frame + (index - m_top) * m_itemHeight, rowW, m_itemHeight);
}

void ListBox::placeViews()
{
    for (int i = 0; i < count(); ++i) {
        Object* v = m_items[size_t(i)].view.get();
        if (!v || v->parent() != this)
            continue;
        // Same range as paint: one row past the whole ones, so the view of a cut-off row still
        // shows.
        const bool inSight = i >= m_top && i <= m_top + visibleRows();
        v->setVisible(inSight);
        if (inSight) {
            const QRectF r = rowRect(i);
            v->setBounds(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
        }
    }
}

void ListBox::paint(QPainter& painter)
{
    detail::paintField(painter, *this);
    painter.save();
    painter.setClipRect(localRect().adjusted(frame, frame, -frame, -frame), Qt::IntersectClip);
    painter.setFont(m_font.toQFont());
    const bool scrolls = count() > visibleRows();
    for (int i = m_top; i < count() && i <= m_top + visibleRows(); ++i) {
        const QRectF row = rowRect(i);
        // The chosen row's colour wins when the chosen row is also under the pointer.
        if (i == m_index || i == m_hot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(i == m_index ? hud::selection : hud::hotRow);
            painter.drawRoundedRect(row, 2, 2);
        }
        const ListItem& it = m_items[size_t(i)];
        // A view row's object paints itself; only its highlight is drawn here.
        if (it.view)
            continue;
        float textLeft = row.left() + 5;
        if (!it.picture.isNull()) {
            // Pictures fit a square of the row height less 4, at most 32, and keep their aspect.
            const float side = std::min<float>(m_itemHeight - 4, 32);
            const QSizeF s = QSizeF(it.picture.size()).scaled(side, side, Qt::KeepAspectRatio);
            painter.drawImage(QRectF(textLeft, row.center().y() - s.height() / 2, s.width(), s.height()), it.picture);
            textLeft += side + 6;
        }
        painter.setPen(hud::text);
        painter.drawText(QRectF(textLeft, row.top(), row.right() - textLeft - 3, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
            it.text);
    }
    painter.restore();
    if (scrolls) {
        const float trackH = height() - 2 * frame;
        const float thumbH = std::max(12.0f, trackH * visibleRows() / count());
        // The thumb moves over the track as top goes from 0 to its largest value. Track 116 with 5
        // of 12 rows gives a 48-pixel thumb, and top 7 puts it at 2 + 68 = 70.
        const float y = frame + (trackH - thumbH) * m_top / std::max(1, count() - visibleRows());
        painter.setPen(Qt::NoPen);
        painter.setBrush(hud::dimText);
        painter.drawRoundedRect(QRectF(width() - frame - scrollBarWidth, y, scrollBarWidth, thumbH), 2, 2);
    }
}

void ListBox::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button == MouseButton::Left) {
        const int i = indexAt(y);
        if (i >= 0)
            setItemIndex(i);
    }
}

void ListBox::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    const int i = indexAt(y);
    // Dragging with a button held chooses each row passed over.
    if (isMouseDown() && i >= 0)
        setItemIndex(i);
    if (i != m_hot) {
        m_hot = i;
        repaint();
    }
}

void ListBox::mouseLeave()
{
    m_hot = -1;
    Object::mouseLeave();
}

void ListBox::dblClick()
{
    Object::dblClick();
    if (m_index >= 0)
        detail::dispatch(OnActivate, this);
}

void ListBox::mouseWheel(ShiftState shift, int delta, bool& handled)
{
    Object::mouseWheel(shift, delta, handled);
    if (handled || count() <= visibleRows())
        return;
    // A positive delta scrolls up; one 120-step notch moves the top by 3 rows.
    setTopIndex(m_top - delta / 40); // three rows a notch
    handled = true;
}

void ListBox::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    if (count() == 0)
        return;
    int to = m_index;
    switch (key) {
    case Qt::Key_Up:
        // From no choice (-1), Up and Down both land on row 0, and Page Down lands on row
        // visibleRows.
        to = std::max(0, m_index - 1);
        break;
    case Qt::Key_Down:
        to = std::min(count() - 1, m_index + 1);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count() - 1;
        break;
    case Qt::Key_PageUp:
        to = std::max(0, m_index - visibleRows());
        break;
    case Qt::Key_PageDown:
        to = std::min(count() - 1, std::max(0, m_index) + visibleRows());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a chosen row or a handler, the key is left unconsumed.
        if (m_index < 0 || !OnActivate)
            return; // the window may use Enter
        key = 0;
        detail::dispatch(OnActivate, this);
        return;
    default:
        return;
    }
    // Setting key to 0 tells the caller the key was used.
    key = 0;
    setItemIndex(to);
}

} // namespace ui
