#pragma once
#include "platform/ui/HudCircleButton.h"

namespace ui {

// The round button with a cross that closes a HUD window. With CloseForm on, a click closes the
// window hosting the scene after OnClick; with it off, OnClick alone says what happens.
class HudCloseButton : public HudCircleButton {
public:
    explicit HudCloseButton(Object* parent = nullptr);

    bool closeForm() const { return m_closeForm; }
    void setCloseForm(bool on) { m_closeForm = on; }

protected:
    void paint(QPainter& painter) override;
    void click() override;

private:
    bool m_closeForm = true;
};

} // namespace ui
