/*
 * A one-line field that hands editing to a detail::TextEditor it owns, adding painting, events and
 * change notification. Each user edit copies the text, passes the event to the editor, then calls
 * edited. edited repaints and fires OnChange through userChanged only if the text differs. setText
 * and select bypass this and stay silent. Presses and drags map an x to a character position
 * within textArea, the local rectangle less 5 on each side.
 */
#include "platform/ui/TextBox.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/FieldFrame.h"
#include "platform/ui/detail/TextEditor.h"

#include <QPainter>

namespace ui {

TextBox::TextBox(Object* parent)
    : Object(parent)
    , m_editor(std::make_unique<detail::TextEditor>())
{
    setSize(160, 22);
    setCanFocus(true);
    setCursor(Qt::IBeamCursor);
}

// Defined here rather than in the header, where TextEditor is only declared, because unique_ptr's
// destructor needs the complete type.
TextBox::~TextBox() = default;

QString TextBox::text() const { return m_editor->text(); }

void TextBox::setText(const QString& text)
{
    m_editor->setText(text);
    repaint();
}

bool TextBox::readOnly() const { return m_editor->readOnly; }
void TextBox::setReadOnly(bool on)
{
    m_editor->readOnly = on;
    repaint();
}
int TextBox::maxLength() const { return m_editor->maxLength; }
// Negative lengths become 0.
void TextBox::setMaxLength(int length) { m_editor->maxLength = std::max(0, length); }

void TextBox::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void TextBox::setTextPrompt(const QString& prompt)
{
    m_prompt = prompt;
    repaint();
}

int TextBox::selStart() const { return m_editor->selStart(); }
int TextBox::selLength() const { return m_editor->selLength(); }
QString TextBox::selText() const { return m_editor->selectedText(); }
int TextBox::caretPosition() const { return m_editor->caret(); }

void TextBox::select(int start, int length)
{
    m_editor->select(start, length);
    repaint();
}

// The length is the whole text's size in QChar units.
void TextBox::selectAll() { select(0, int(text().size())); }
void TextBox::copyToClipboard() const { m_editor->copy(); }

void TextBox::cutToClipboard()
{
    const QString before = text();
    m_editor->cut();
    // Comparing against the text from before means that a cut with nothing selected fires no
    // OnChange.
    edited(before);
}

void TextBox::pasteFromClipboard()
{
    const QString before = text();
    m_editor->paste();
    edited(before);
}

bool TextBox::acceptsTextInput() const { return !m_editor->readOnly; }
QRectF TextBox::textCursorRect() const { return m_editor->caretRect(); }

QRectF TextBox::textArea() const { return localRect().adjusted(5, 0, -5, 0); }

void TextBox::userChanged() { detail::dispatch(OnChange, this); }

void TextBox::edited(const QString& before)
{
    repaint();
    if (text() != before)
        userChanged();
}

void TextBox::paint(QPainter& painter)
{
    detail::paintField(painter, *this);
    // The prompt shows only while there is neither text nor an input-method composition, so it
    // never sits under text being composed.
    if (text().isEmpty() && m_editor->preedit().isEmpty() && !m_prompt.isEmpty()) {
        painter.setFont(m_font.toQFont());
        painter.setPen(hud::dimText);
        painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter, m_prompt);
    }
    // The editor draws its line after the prompt, into the same area, and is told whether the
    // field has the focus.
    m_editor->paintLine(painter, textArea(), m_font, isFocused());
}

void TextBox::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    // After the base handler, a zero key with no character has already been consumed, so the
    // editor doesn't see it.
    if (key == 0 && keyChar.isNull())
        return;
    const QString before = text();
    if (m_editor->key(key, keyChar, shift)) {
        // Only keys the editor takes are zeroed; the others stay set for the handlers after it.
        key = 0;
        edited(before);
    }
}

void TextBox::inputMethod(const QString& commit, const QString& preedit)
{
    const QString before = text();
    m_editor->inputMethod(commit, preedit);
    edited(before);
}

void TextBox::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    // The press of a double click leaves the caret alone, so dblClick picks the word under the
    // caret the first press placed. Shift extends the selection instead of moving it.
    if (button == MouseButton::Left && !(shift & ssDouble))
        m_editor->moveTo(m_editor->positionAt(textArea(), m_font, x), shift & ssShift);
    repaint();
}

void TextBox::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (isMouseDown()) {
        // Dragging always extends, so the selection runs from the press to the pointer.
        m_editor->moveTo(m_editor->positionAt(textArea(), m_font, x), true);
        repaint();
    }
}

void TextBox::dblClick()
{
    // The word under the caret.
    const QString t = text();
    // a and b run outward from the caret to the nearest whitespace on each side. E.g. in "foo bar"
    // with the caret at 5, a stops at 4 and b at 7, so "bar" is selected.
    int a = m_editor->caret(), b = a;
    while (a > 0 && !t[a - 1].isSpace())
        --a;
    while (b < t.size() && !t[b].isSpace())
        ++b;
    select(a, b - a);
    Object::dblClick();
}

void TextBox::focusEnter()
{
    // Focus gained with the mouse down comes from a press that places the caret itself, so only
    // focus reached by the keyboard selects everything.
    if (!isMouseDown())
        m_editor->selectAll(); // reached by Tab: typing replaces the text, as in a desktop field
    Object::focusEnter();
}

} // namespace ui
