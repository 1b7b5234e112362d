#pragma once
#include "platform/ui/Object.h"

namespace ui {

// Shared behaviour of the push buttons: the down look while the mouse holds them, and an optional
// pressed state that a click toggles (StaysPressed).
class Button : public Object {
public:
    explicit Button(Object* parent = nullptr);

    bool staysPressed() const { return m_staysPressed; }
    void setStaysPressed(bool on) { m_staysPressed = on; }
    bool isPressed() const { return m_isPressed; }
    void setIsPressed(bool on);
    Role role() const override { return Role::Button; }

protected:
    // The look of the moment: down while held with the pointer on it, or while pressed.
    bool drawDown() const;
    bool drawHot() const { return isMouseOver() && absoluteEnabled(); }
    void click() override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;

private:
    bool m_staysPressed = false;
    bool m_isPressed = false;
    bool m_pointerInside = false;
};

} // namespace ui
