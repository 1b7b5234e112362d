#pragma once
#include "platform/ui/Object.h"

namespace ui {

// A square grip the user drags; its point is its centre, in its parent's coordinates.
class SelectionPoint : public Object {
public:
    explicit SelectionPoint(Object* parent = nullptr);

    float gripSize() const { return m_gripSize; }
    void setGripSize(float size);
    QPointF point() const;
    void setPoint(QPointF p);

    // After every move by the user; the handler may put the point elsewhere.
    std::function<void(Object* Sender)> OnTrack;

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;

private:
    float m_gripSize = 10;
    bool m_tracking = false;
    QPointF m_grab; // where in the grip the pointer took it, relative to its centre
};

} // namespace ui
