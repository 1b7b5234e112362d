#pragma once
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

#include "platform/gfx/Bitmap.h"

namespace ui {

// A round button of the dark style showing a short text, a picture, or both (the picture under).
class HudCircleButton : public Button {
public:
    explicit HudCircleButton(Object* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    // The picture to load or draw into; drawn centred at its own size.
    gfx::Bitmap& bitmap()
    {
        repaint();
        return m_bitmap;
    }

protected:
    void paint(QPainter& painter) override;
    // The round face in the current state; the caller draws what goes on it.
    void paintFace(QPainter& painter);

private:
    QString m_text;
    Font m_font;
    gfx::Bitmap m_bitmap;
};

} // namespace ui
