#pragma once
#include "platform/ui/Object.h"

namespace ui {

// A bar between a pane aligned to the left and what fills the rest: dragging it sets the pane's
// width, never below minSize, and never so wide that less than minSize stays on the other side.
class Splitter : public Object {
public:
    explicit Splitter(Object* parent = nullptr);

    float minSize() const { return m_minSize; }
    void setMinSize(float size) { m_minSize = size; }
    // The pane that the bar resizes: by default the closest left-aligned sibling before it.
    Object* pane() const;
    void setPane(Object* pane) { m_pane = pane; }

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;

private:
    Weak<Object> m_pane;
    float m_minSize = 100;
    bool m_dragging = false;
    float m_grabX = 0;
};

} // namespace ui
