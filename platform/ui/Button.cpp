/*
 * Tracks whether the pointer is still over a held button, so it draws down only while both are
 * true, and flips the pressed state on click for buttons that stay pressed.
 */
#include "platform/ui/Button.h"

namespace ui {

Button::Button(Object* parent)
    : Object(parent)
{
}

void Button::setIsPressed(bool on)
{
    m_isPressed = on;
    repaint();
}

bool Button::drawDown() const
{
    return m_isPressed || (isMouseDown() && m_pointerInside);
}

void Button::click()
{
    if (m_staysPressed)
        setIsPressed(!m_isPressed);
    Object::click();
}

void Button::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    m_pointerInside = true;
    Object::mouseDown(button, shift, x, y);
}

void Button::mouseMove(ShiftState shift, float x, float y)
{
    const bool inside = localRect().contains(QPointF(x, y));
    // Repaints only when the pointer crosses the button's edge, not on every move.
    if (inside != m_pointerInside) {
        m_pointerInside = inside;
        repaint();
    }
    Object::mouseMove(shift, x, y);
}

} // namespace ui
