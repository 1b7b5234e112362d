#pragma once
#include "platform/ui/Button.h"

#include "platform/gfx/Bitmap.h"

namespace ui {

// A button drawn from three pictures: normal, hot (pointer over it) and down.
class BitmapStateButton : public Button {
public:
    explicit BitmapStateButton(Object* parent = nullptr);

    // The pictures to load or draw into; the button repaints with what they hold then.
    gfx::Bitmap& bitmap() { return touched(m_normal); }
    gfx::Bitmap& bitmapHot() { return touched(m_hot); }
    gfx::Bitmap& bitmapDown() { return touched(m_down); }
    // The picture of the current state; a missing hot or down picture falls back to the normal one.
    const gfx::Bitmap& currentBitmap() const;

protected:
    void paint(QPainter& painter) override;

private:
    gfx::Bitmap& touched(gfx::Bitmap& b)
    {
        repaint();
        return b;
    }
    gfx::Bitmap m_normal;
    gfx::Bitmap m_hot;
    gfx::Bitmap m_down;
};

} // namespace ui
