#pragma once
#include "platform/ui/Object.h"

#include <QColor>

namespace ui {

class ColorBox;

// A square of one hue: saturation grows to the right, brightness to the top. A press or a drag
// picks the colour under the pointer; the alpha stays as set. A colour given by the code comes
// back exactly as given. OnChange fires on every change of the colour; a bound colour box follows.
class ColorQuad : public Object {
public:
    explicit ColorQuad(Object* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Hue, saturation, brightness and alpha, 0..1.
    float hue() const { return m_hue; }
    void setHue(float hue);
    float saturation() const { return m_sat; }
    float brightness() const { return m_bright; }
    void setSaturationBrightness(float saturation, float brightness);
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    ColorBox* colorBox() const { return m_box.get(); }
    void setColorBox(ColorBox* box);

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;

private:
    void pick(float x, float y);
    void changed(const QColor& color);

    QColor m_color = Qt::white;
    float m_hue = 0;
    float m_sat = 0;
    float m_bright = 1;
    float m_alpha = 1;
    Weak<ColorBox> m_box;
};

} // namespace ui
