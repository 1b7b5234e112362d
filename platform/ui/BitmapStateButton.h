#pragma once
#include "platform/ui/Button.h"

#include "platform/gfx/Bitmap.h"

#include <functional>

namespace ui {

// A button drawn from three pictures: normal, hot (pointer over it) and down.
class BitmapStateButton : public Button {
public:
    explicit BitmapStateButton(Object* parent = nullptr);

    // The pictures to load or draw into; the button repaints with what they hold then.
    gfx::Bitmap& bitmap() { return touched(normal()); }
    gfx::Bitmap& bitmapHot() { return touched(withStates(m_hot)); }
    gfx::Bitmap& bitmapDown() { return touched(withStates(m_down)); }
    // Hot and down pictures made by `make` when first needed (the pointer over the button, a
    // press, or bitmapHot() / bitmapDown()): most buttons of a session are never pointed at, and
    // drawing their pictures would hold up the start.
    using StatePictures = std::function<void(gfx::Bitmap& hot, gfx::Bitmap& down)>;
    void setLaterStates(StatePictures make);
    // The normal picture made by `make` when first painted or asked for (bitmap()), so that the
    // buttons of a window not yet shown cost nothing at start.
    using NormalPicture = std::function<void(gfx::Bitmap& normal)>;
    void setLaterNormal(NormalPicture make);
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
    // Makes the hot and down pictures if they are still to come; gives `b` back.
    gfx::Bitmap& withStates(gfx::Bitmap& b) const;
    // The normal picture, made first if that is still to come.
    gfx::Bitmap& normal() const;
    mutable gfx::Bitmap m_normal;
    mutable NormalPicture m_laterNormal;
    mutable gfx::Bitmap m_hot;
    mutable gfx::Bitmap m_down;
    mutable StatePictures m_laterStates;
};

} // namespace ui
