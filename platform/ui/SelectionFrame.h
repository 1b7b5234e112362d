#pragma once
#include "platform/ui/Object.h"

namespace ui {

// A frame around an area of a picture with eight grips: dragging inside moves it, a grip resizes it
// from its edge or corner. It stays inside its bounds rectangle (the parent's coordinates; the
// parent's whole area when empty) and never shrinks below its minimum size. A grip size of -1 (or 0)
// leaves the grips out. OnChange fires on every move or resize, by the user or by the code.
class SelectionFrame : public Object {
public:
    explicit SelectionFrame(Object* parent = nullptr);

    float gripSize() const { return m_gripSize; }
    void setGripSize(float size);
    QRectF boundsRect() const { return m_bounds; }
    void setBoundsRect(const QRectF& bounds);
    float minSize() const { return m_minSize; }
    void setMinSize(float size) { m_minSize = std::max(1.0f, size); }
    // Keeps the width-to-height proportion while a corner grip drags.
    bool proportional() const { return m_proportional; }
    void setProportional(bool on) { m_proportional = on; }
    bool hideSelection() const { return m_hide; }
    void setHideSelection(bool on);
    // The frame in its parent's coordinates; set it through here to keep it inside the bounds.
    QRectF frameRect() const { return QRectF(position(), QSizeF(width(), height())); }
    void setFrameRect(const QRectF& rect);
    // Which grip (0 top-left, clockwise to 7 left) is at a point of the frame's own coordinates; -1 none.
    int gripAt(QPointF point) const;

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    QRectF paintRect() const override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;

private:
    QRectF limits() const;
    QPointF gripCenter(int grip) const;

    float m_gripSize = 4;
    QRectF m_bounds;
    float m_minSize = 8;
    bool m_proportional = false;
    bool m_hide = false;
    int m_grip = -2; // -2 nothing held, -1 the body, 0..7 a grip
    QPointF m_grabParent;
    QRectF m_grabRect;
};

} // namespace ui
