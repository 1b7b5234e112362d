/*
 * Keeps a numeric value next to a one-line text editor that shows either that value or what the
 * user is typing. m_editing marks typed text that has not been taken yet: commit parses it and
 * passes it to setValue, and revert throws it away. Every way of changing the value goes through
 * setValue, which rounds and clamps the number, rewrites the text and fires OnChange only when the
 * stored number really changes. Arrows, keys and the wheel call step, which runs commit first, so
 * a step starts from the typed number. Dragging works out the value from the one held at the
 * press.
 */
#include "platform/ui/NumberBox.h"
#include "platform/ui/ArrowButton.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"
#include "platform/ui/detail/FieldFrame.h"
#include "platform/ui/detail/TextEditor.h"

#include <QPainter>
#include <cmath>

namespace ui {

namespace {
// Both the arrow column and each arrow's height; the buttons sit one above the other at the right
// edge.
constexpr float arrowSize = 11;
constexpr float dragPixels = 4; // pointer travel per step while dragging
}

NumberBox::NumberBox(Object* parent)
    : Object(parent)
    , m_editor(std::make_unique<detail::TextEditor>())
{
    setCanFocus(true);
    setCursor(Qt::IBeamCursor);
    m_up = new ArrowButton(ArrowDirection::Up, this);
    m_down = new ArrowButton(ArrowDirection::Down, this);
    for (ArrowButton* b : { m_up, m_down }) {
        b->setAutoRepeat(true);
        b->setCursor(Qt::ArrowCursor);
    }
    m_up->OnClick = [this](Object*) { step(m_horz); };
    m_down->OnClick = [this](Object*) { step(-m_horz); };
    m_editor->accepts = [this](QChar c) {
        return c.isDigit() || c == QLatin1Char('-') || (m_type == NumberType::Float && c == QLatin1Char('.'));
    };
    setSize(91, 22);
    // Shows the starting value, 0 written as an Integer.
    m_editor->setText(valueText());
}

NumberBox::~NumberBox() = default;

double NumberBox::clamp(double v) const
{
    // Integer values round to whole numbers. Float values round to m_digits places: with 2 digits,
    // 3.14159 becomes 314.159, rounds to 314, and ends as 3.14.
    if (m_type == NumberType::Integer)
        v = std::round(v);
    else
        v = std::round(v * std::pow(10.0, m_digits)) / std::pow(10.0, m_digits);
    // std::clamp needs lo <= hi. When Max is below Min, the upper bound is raised to Min, so every
    // value becomes Min.
    return std::clamp(v, m_min, std::max(m_min, m_max));
}

void NumberBox::setValue(double value)
{
    // NaN and infinity are ignored, and any typing state is left as it is.
    if (!std::isfinite(value))
        return;
    const double v = clamp(value);
    // Any typed text is dropped. When the value is unchanged, the text is still rewritten, so
    // committing "007" shows "7" and OnChange does not fire.
    m_editing = false;
    if (v == m_value) {
        m_editor->setText(valueText());
        repaint();
        return;
    }
    m_value = v;
    m_editor->setText(valueText());
    repaint();
    // OnChange fires only after the text and the paint match the new value.
    detail::dispatch(OnChange, this);
}

void NumberBox::setMin(double min)
{
    // Re-clamps the current value, which may move it and fire OnChange.
    m_min = min;
    setValue(m_value);
}

void NumberBox::setMax(double max)
{
    m_max = max;
    setValue(m_value);
}

void NumberBox::setValueType(NumberType type)
{
    m_type = type;
    setValue(m_value);
}

void NumberBox::setDecimalDigits(int digits)
{
    // Limited to 0..10 places.
    m_digits = std::clamp(digits, 0, 10);
    setValue(m_value);
}

void NumberBox::setEditable(bool on)
{
    m_editable = on;
    m_editor->readOnly = !on;
    setCursor(on ? Qt::IBeamCursor : Qt::SizeAllCursor);
}

void NumberBox::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

QString NumberBox::valueText() const
{
    // Integer values are already whole after clamp. Float values are written with a fixed number
    // of places, so 2.5 with 2 digits shows "2.50".
    return m_type == NumberType::Integer ? QString::number(qint64(m_value)) : QString::number(m_value, 'f', m_digits);
}

QString NumberBox::text() const { return m_editor->text(); }

void NumberBox::step(double by)
{
    // Taking typed text first makes a step build on it: typing 40 and pressing Up gives 41.
    // Selecting everything afterwards makes the next key typed replace the number.
    commit();
    setValue(m_value + by);
    if (isFocused())
        m_editor->selectAll();
}

void NumberBox::commit()
{
    if (!m_editing)
        return;
    bool ok = false;
    const double typed = m_editor->text().toDouble(&ok);
    if (ok)
        setValue(typed);
    else
        revert();
}

void NumberBox::revert()
{
    m_editing = false;
    m_editor->setText(valueText());
    repaint();
}

// Leaves 4 px on the left and the arrow column plus 4 px on the right: at the default width of 91
// the field is 91 - 11 - 8 = 72 wide.
QRectF NumberBox::fieldRect() const { return QRectF(4, 0, std::max(0.0f, width() - arrowSize - 8), height()); }

void NumberBox::resized()
{
    const float x = width() - arrowSize - 1;
    // The pair of arrows is centred vertically: at height 22, top = 11 - 11 = 0, so Up sits at y 0
    // and Down at y 11. A shorter box pins the pair to the top.
    const float top = std::max(0.0f, height() / 2 - arrowSize);
    m_up->setPosition(x, top);
    m_down->setPosition(x, top + arrowSize);
    Object::resized();
}

void NumberBox::paint(QPainter& painter)
{
    detail::paintField(painter, *this);
    m_editor->paintLine(painter, fieldRect(), m_font, isFocused() && m_editable);
}

void NumberBox::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    // An OnKeyDown handler runs first and can set key to 0 to take the key, which ends this method
    // at case 0.
    Object::keyDown(key, keyChar, shift);
    switch (key) {
    case 0:
        return;
    case Qt::Key_Up:
        step(m_horz);
        break;
    case Qt::Key_Down:
        step(-m_horz);
        break;
    case Qt::Key_PageUp:
        step(m_vert);
        break;
    case Qt::Key_PageDown:
        step(-m_vert);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_editing)
            return; // nothing typed: the window may use Enter
        commit();
        m_editor->selectAll();
        break;
    case Qt::Key_Escape:
        if (!m_editing)
            return;
        revert();
        m_editor->selectAll();
        break;
    default: {
        const QString before = m_editor->text();
        // When the box is read-only or the editor rejects the key, the key is left as it is for
        // others.
        if (!m_editable || !m_editor->key(key, keyChar, shift))
            return;
        // Only a real change of text starts editing, so caret moves and selections do not.
        if (m_editor->text() != before)
            m_editing = true;
        break;
    }
    }
    // Zero marks the key as used.
    key = 0;
    repaint();
}

void NumberBox::inputMethod(const QString& commitText, const QString& preedit)
{
    const QString before = m_editor->text();
    m_editor->inputMethod(commitText, preedit);
    // A preedit on its own can change the editor's text and start editing just as committed text
    // can.
    if (m_editor->text() != before)
        m_editing = true;
    repaint();
}

QRectF NumberBox::textCursorRect() const { return m_editor->caretRect(); }

void NumberBox::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    // The press point and the value at the press are kept, so a drag works out each value from the
    // start of the drag, not step by step.
    m_pressPoint = QPointF(x, y);
    m_pressValue = m_value;
    m_dragging = false;
    // Only a left press on an editable box moves the caret; holding Shift extends the selection.
    if (m_editable && button == MouseButton::Left)
        m_editor->moveTo(m_editor->positionAt(fieldRect(), m_font, x), shift & ssShift);
    repaint();
}

void NumberBox::mouseMove(ShiftState shift, float x, float y)
{
    Object::mouseMove(shift, x, y);
    if (!isMouseDown())
        return;
    const QPointF d = QPointF(x, y) - m_pressPoint;
    // The pointer must move dragPixels along some axis before a drag begins, so a small slip
    // during a click does not change the value.
    if (!m_dragging && std::abs(d.x()) < dragPixels && std::abs(d.y()) < dragPixels)
        return;
    if (!m_dragging)
        commit();
    m_dragging = true;
    // Moving up (negative y) raises the value. Moving 10 px right and 9 px up gives trunc(2.5) * 1
    // - trunc(-2.25) * 5 = 2 + 10, so the value is 12 above the one at the press.
    const double steps = std::trunc(d.x() / dragPixels) * m_horz - std::trunc(d.y() / dragPixels) * m_vert;
    setValue(m_pressValue + steps);
}

void NumberBox::mouseUp(MouseButton button, ShiftState shift, float x, float y)
{
    // After a drag the whole number is selected, so typing replaces it.
    if (m_dragging && isFocused())
        m_editor->selectAll();
    m_dragging = false;
    Object::mouseUp(button, shift, x, y);
}

void NumberBox::mouseWheel(ShiftState shift, int delta, bool& handled)
{
    Object::mouseWheel(shift, delta, handled);
    // Nothing happens when an OnMouseWheel handler has already set handled. Only the sign of delta
    // counts, so each wheel event is a single step.
    if (handled || delta == 0)
        return;
    step(delta > 0 ? m_horz : -m_horz);
    handled = true;
}

void NumberBox::focusEnter()
{
    // Selecting everything on focus makes the first key typed replace the number.
    m_editor->selectAll();
    Object::focusEnter();
}

void NumberBox::commitInput()
{
    commit();
    Object::commitInput();
}

void NumberBox::focusExit()
{
    commit();
    // Leaving the field takes the typed text and puts the caret at the start with nothing
    // selected.
    m_editor->moveTo(0, false);
    Object::focusExit();
}

} // namespace ui
