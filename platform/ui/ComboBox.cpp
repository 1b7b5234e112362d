/*
 * A drop-down field that keeps its items in a ListBox inside a Popup it owns, and shows the chosen
 * item's text through a TextEditor that is read-only unless the box is editable. A change of the
 * list's chosen index, whether from code or from a key, runs the list's OnChange, which copies the
 * item's text into the editor and then fires the box's OnChange. A click on an item or Enter in
 * the open list also closes the list and fires OnSelect. Keys and input-method text the box does
 * not use for choosing go to the editor, and OnTextChange fires only when the text actually
 * differs afterwards.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Popup.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/FieldFrame.h"
#include "platform/ui/detail/TextEditor.h"

#include <QPainter>
#include <QPolygonF>

namespace ui {

namespace {
// Width of the arrow area at the right edge; textArea stops 2 pixels short of it.
constexpr float arrowWidth = 18;
}

ComboBox::ComboBox(Object* parent)
    : Object(parent)
    , m_editor(std::make_unique<detail::TextEditor>())
{
    setSize(160, 22);
    setCanFocus(true);
    m_editor->readOnly = true;
    m_popup = new Popup(this);
    m_popup->setPlacementTarget(this);
    m_list = new ListBox(m_popup);
    m_list->setAlign(Align::Contents);
    // The editor text is set before OnChange fires, so a handler reading text() sees the new
    // choice.
    m_list->OnChange = [this](Object*) {
        if (m_list->itemIndex() >= 0)
            m_editor->setText(m_list->item(m_list->itemIndex()).text);
        else if (!m_editable) // no item chosen: the last one's text would pass for the choice
            m_editor->setText({});
        repaint();
        detail::dispatch(OnChange, this);
    };
    // A click in the open list chooses and closes; so does Enter.
    m_list->OnMouseUp = [this](Object*, MouseButton, ShiftState, float, float y) {
        // A release that lands on no row keeps the list open.
        if (m_list->indexAt(y) >= 0)
            closeUpChosen();
    };
    m_list->OnActivate = [this](Object*) { closeUpChosen(); };
}

ComboBox::~ComboBox() = default;

int ComboBox::addItem(const QString& text, const QVariant& value) { return m_list->addItem(text, value); }

void ComboBox::clear()
{
    m_list->clear();
    // An editable box keeps its typed text when the items go.
    if (!m_editable)
        m_editor->setText({});
    repaint();
}

int ComboBox::count() const { return m_list->count(); }
QString ComboBox::itemText(int index) const { return index >= 0 && index < count() ? m_list->item(index).text : QString(); }
QVariant ComboBox::itemValue(int index) const { return index >= 0 && index < count() ? m_list->item(index).value : QVariant(); }
int ComboBox::itemIndex() const { return m_list->itemIndex(); }
void ComboBox::setItemIndex(int index) { m_list->setItemIndex(index); }
QVariant ComboBox::value() const { return itemValue(itemIndex()); }

bool ComboBox::selectValue(const QVariant& value)
{
    const int i = m_list->indexOfValue(value);
    if (i < 0)
        return false;
    setItemIndex(i);
    return true;
}

int ComboBox::indexOfText(const QString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (m_list->item(i).text == text)
            return i;
    return -1;
}

void ComboBox::setEditable(bool on)
{
    m_editable = on;
    m_editor->readOnly = !on;
    setCursor(on ? Qt::IBeamCursor : Qt::ArrowCursor);
    repaint();
}

QString ComboBox::text() const { return m_editor->text(); }

void ComboBox::setText(const QString& text)
{
    // A read-only box can only show an item's text: the first item with exactly this text is
    // chosen, and unknown text changes nothing.
    if (!m_editable) {
        const int i = indexOfText(text);
        if (i >= 0)
            setItemIndex(i);
        return;
    }
    m_editor->setText(text);
    repaint();
}

void ComboBox::setFont(const Font& font)
{
    m_font = font;
    m_list->setFont(font);
    repaint();
}

bool ComboBox::isDroppedDown() const { return m_popup->isOpen(); }

void ComboBox::dropDown()
{
    // An empty list is never opened.
    if (isDroppedDown() || count() == 0)
        return;
    // Example: 20 items with 8 drop rows and 18-pixel rows give a popup 8 * 18 + 4 = 148 high; the
    // list scrolls for the rest.
    const int rows = std::min(count(), m_dropRows);
    m_popup->setSize(width(), rows * m_list->itemHeight() + 4);
    m_popup->popup();
    m_list->setFocus();
}

void ComboBox::closeUp() { m_popup->closePopup(); }

void ComboBox::closeUpChosen()
{
    closeUp();
    // Closing with no chosen item fires no OnSelect.
    if (itemIndex() >= 0)
        detail::dispatch(OnSelect, this);
}

// Example: a 160-wide box gives a text area from x = 5, 160 - 18 - 7 = 135 wide; the width is
// clamped at 0 for boxes narrower than 25.
QRectF ComboBox::textArea() const { return QRectF(5, 0, std::max(0.0f, width() - arrowWidth - 7), height()); }
QRectF ComboBox::arrowRect() const { return QRectF(width() - arrowWidth, 0, arrowWidth, height()); }
QRectF ComboBox::textCursorRect() const { return m_editor->caretRect(); }

void ComboBox::paint(QPainter& painter)
{
    detail::paintField(painter, *this);
    if (!m_editable && isFocused())
        m_editor->selectAll(); // the chosen item shows selected, with no caret
    // The caret is drawn only in a focused editable box.
    m_editor->paintLine(painter, textArea(), m_font, isFocused() && m_editable);
    const QRectF a = arrowRect();
    // The arrow area is highlighted while the mouse is over the box.
    if (isMouseOver()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hud::hotRow);
        painter.drawRoundedRect(a.adjusted(1, 1, -1, -1), 2, 2);
    }
    const QPointF c = a.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(hud::text);
    painter.drawPolygon(QPolygonF() << c + QPointF(-4, -2) << c + QPointF(4, -2) << c + QPointF(0, 2.5));
}

void ComboBox::choose(int index)
{
    // Clamping keeps Up on the first item and Down on the last; with none chosen (-1), Down gives
    // 0 and Up gives clamp(-2) = 0, so both choose the first item.
    if (count() > 0)
        setItemIndex(std::clamp(index, 0, count() - 1));
}

void ComboBox::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    // A key that arrives as 0 with no character has already been handled, so the box ignores it.
    if (key == 0 && keyChar.isNull())
        return;
    // Alt+Down is tested before plain Down; in the other order, Alt+Down would move the choice
    // instead of opening the list.
    if ((key == Qt::Key_Down && (shift & ssAlt)) || key == Qt::Key_F4) {
        dropDown();
    } else if (key == Qt::Key_Up) {
        choose(itemIndex() - 1);
    } else if (key == Qt::Key_Down) {
        choose(itemIndex() + 1);
    } else if (!m_editable && (key == Qt::Key_Home || key == Qt::Key_End)) {
        choose(key == Qt::Key_Home ? 0 : count() - 1);
    } else if (!m_editable && key == Qt::Key_Space) {
        dropDown();
    } else {
        const QString before = text();
        // Keys the editor does not take return here with key left unchanged for the caller.
        if (!m_editor->key(key, keyChar, shift))
            return;
        repaint();
        if (text() != before)
            detail::dispatch(OnTextChange, this);
    }
    // Marks the key as handled for the caller.
    key = 0;
}

void ComboBox::inputMethod(const QString& commit, const QString& preedit)
{
    // Composed text is compared before and after in the same way as typed keys, so OnTextChange
    // fires only on a real change.
    const QString before = text();
    m_editor->inputMethod(commit, preedit);
    repaint();
    if (text() != before)
        detail::dispatch(OnTextChange, this);
}

void ComboBox::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button != MouseButton::Left)
        return;
    // A read-only box toggles the list anywhere it is pressed; an editable box does so only on the
    // arrow, and a press elsewhere places the caret (Shift extends the selection).
    if (!m_editable || arrowRect().contains(QPointF(x, y))) {
        if (isDroppedDown())
            closeUp();
        else
            dropDown();
        return;
    }
    m_editor->moveTo(m_editor->positionAt(textArea(), m_font, x), shift & ssShift);
    repaint();
}

void ComboBox::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    // A drag with the button held extends the selection from where the press put the caret; moves
    // over the arrow are ignored.
    if (m_editable && isMouseDown() && !arrowRect().contains(QPointF(x, y))) {
        m_editor->moveTo(m_editor->positionAt(textArea(), m_font, x), true);
        repaint();
    }
}

} // namespace ui
