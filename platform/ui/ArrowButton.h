#pragma once
#include "platform/ui/Button.h"

namespace ui {

enum class ArrowDirection { Up, Down, Left, Right };

// A small button with a filled triangle (the number box's steppers, the combo box's drop-down).
// Held down, it clicks again and again after a short wait, as a desktop stepper does.
class ArrowButton : public Button {
public:
    explicit ArrowButton(ArrowDirection direction, Object* parent = nullptr);
    ~ArrowButton() override;

    ArrowDirection direction() const { return m_direction; }
    bool autoRepeat() const { return m_autoRepeat; }
    void setAutoRepeat(bool on) { m_autoRepeat = on; }

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;

private:
    struct Repeat;
    ArrowDirection m_direction;
    bool m_autoRepeat = false;
    std::unique_ptr<Repeat> m_repeat;
};

} // namespace ui
