#pragma once
#include "platform/ui/Object.h"

#include <QColor>

namespace ui {

class AlphaTrack;
class ColorBox;
class ColorQuad;
class HueTrack;
class Popup;

// A field showing a colour and its "#AARRGGBB" text; a press (or Enter, Space, Alt+Down) opens a
// pop-up below it with a colour square, a hue strip and, with ShowAlpha on, an alpha strip.
// OnChange fires on every change of the colour, by the user or by the code.
class ComboColorBox : public Object {
public:
    explicit ComboColorBox(Object* parent = nullptr);
    ~ComboColorBox() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The colour as the system writes it: "#AARRGGBB".
    QString colorText() const;
    bool showAlpha() const { return m_showAlpha; }
    void setShowAlpha(bool on);

    void dropDown();
    Popup& popup() const { return *m_popup; }
    ColorQuad& quad() const { return *m_quad; }
    HueTrack& hueTrack() const { return *m_hue; }
    AlphaTrack& alphaTrack() const { return *m_alpha; }

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;

private:
    QColor m_color = Qt::white;
    bool m_showAlpha = true;
    bool m_syncing = false;
    Popup* m_popup = nullptr;
    ColorQuad* m_quad = nullptr;
    HueTrack* m_hue = nullptr;
    AlphaTrack* m_alpha = nullptr;
    ColorBox* m_preview = nullptr;
};

} // namespace ui
