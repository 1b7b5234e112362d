#pragma once
#include "platform/ui/Object.h"

namespace ui {

namespace detail {
class Tween;
}

class TrackBar;

// The handle of a track bar. It fades to its hot fill while the mouse is over it or holds it.
class Thumb : public Object {
public:
    explicit Thumb(TrackBar& track);
    ~Thumb() override;
    Role role() const override { return Role::Thumb; }

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseEnter() override;
    void mouseLeave() override;

private:
    void fade();

    TrackBar& m_track;
    std::unique_ptr<detail::Tween> m_hot;
};

enum class Orientation { Horizontal, Vertical };

// A value between Min and Max set by dragging a thumb along a groove. OnChange fires on every change
// of the value, whether the user or the code made it; with Tracking off a drag reports only when it ends.
class TrackBar : public Object {
public:
    explicit TrackBar(Object* parent = nullptr);

    float min() const { return m_min; }
    void setMin(float min);
    float max() const { return m_max; }
    void setMax(float max);
    float value() const { return m_value; }
    void setValue(float value);
    // Step the value snaps to while dragging; 0 for none.
    float frequency() const { return m_frequency; }
    void setFrequency(float f) { m_frequency = std::max(0.0f, f); }
    bool tracking() const { return m_tracking; }
    void setTracking(bool on) { m_tracking = on; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation o);
    Thumb& thumb() const { return *m_thumb; }
    Role role() const override { return Role::TrackBar; }

    std::function<void(Object* Sender)> OnChange;

    // The value at a point along the groove (track coordinates, thumb centre), and back.
    float valueAt(float along) const;
    float positionOf(float value) const;

protected:
    void paint(QPainter& painter) override;
    void resized() override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;
    // The groove's rectangle in the track's coordinates.
    QRectF grooveRect() const;

private:
    friend class Thumb;
    void beginDrag(float along, float grabOffset);
    void dragTo(float along);
    void endDrag();
    void placeThumb();
    void changeValue(float value, bool notify);
    float alongOf(QPointF local) const { return m_orientation == Orientation::Horizontal ? local.x() : local.y(); }

    Thumb* m_thumb = nullptr;
    float m_min = 0;
    float m_max = 100;
    float m_value = 0;
    float m_frequency = 0;
    bool m_tracking = true;
    Orientation m_orientation = Orientation::Horizontal;
    bool m_dragging = false;
    float m_grabOffset = 0;
    float m_valueAtGrab = 0;
};

// The track bar in the program's dark style: a rounded groove shading from white to clear, and a
// glow around it while it has the keyboard focus, which a press on it gives.
class HudTrackBar : public TrackBar {
public:
    explicit HudTrackBar(Object* parent = nullptr);

protected:
    void paint(QPainter& painter) override;
    QRectF paintRect() const override;
    void focusEnter() override;
    void focusExit() override;

private:
    void paintGlow(QPainter& painter) const;
};

} // namespace ui
