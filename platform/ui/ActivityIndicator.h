#pragma once
#include "platform/ui/Object.h"

namespace ui {

// A ring of spokes that turns while a wait lasts. It runs only while Animating is on and the
// indicator is shown, so a hidden one costs nothing.
class ActivityIndicator : public Object {
public:
    explicit ActivityIndicator(Object* parent = nullptr);
    ~ActivityIndicator() override;

    bool animating() const { return m_animating; }
    void setAnimating(bool on);
    // The spoke drawn brightest now, 0..11.
    int frame() const { return m_frame; }
    // Moves the ring on by one spoke (the timer's step).
    void advance();

protected:
    void paint(QPainter& painter) override;

private:
    struct Timer;
    std::unique_ptr<Timer> m_timer;
    bool m_animating = false;
    int m_frame = 0;
};

} // namespace ui
