#pragma once
#include "platform/ui/Object.h"

namespace ui {

class ColorQuad;

// A strip that picks one part of a colour (0..1) along its longer side; a press or a drag sets it,
// the arrow keys move it by a hundredth. A bound colour square follows. OnChange on every change.
class ColorTrack : public Object {
public:
    explicit ColorTrack(Object* parent = nullptr);

    float value() const { return m_value; }
    void setValue(float value);
    ColorQuad* colorQuad() const { return m_quad.get(); }
    void setColorQuad(ColorQuad* quad);
    bool isVertical() const { return height() > width(); }

    std::function<void(Object* Sender)> OnChange;

protected:
    // The strip's colours from value 0 to 1 along a rectangle's long side.
    virtual void paintStrip(QPainter& painter, const QRectF& rect) = 0;
    // Hands the value to the bound square.
    virtual void applyTo(ColorQuad& quad) = 0;
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;

private:
    void pick(float x, float y);
    Weak<ColorQuad> m_quad;
    float m_value = 0;
};

// The strip of hues, red through the spectrum back to red.
class HueTrack : public ColorTrack {
public:
    explicit HueTrack(Object* parent = nullptr);

protected:
    void paintStrip(QPainter& painter, const QRectF& rect) override;
    void applyTo(ColorQuad& quad) override;
};

// The strip of opacities of the bound square's colour, clear to opaque, over a checkerboard.
class AlphaTrack : public ColorTrack {
public:
    explicit AlphaTrack(Object* parent = nullptr);

protected:
    void paintStrip(QPainter& painter, const QRectF& rect) override;
    void applyTo(ColorQuad& quad) override;
};

} // namespace ui
