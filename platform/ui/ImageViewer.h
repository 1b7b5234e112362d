#pragma once
#include "platform/ui/Object.h"

#include "platform/gfx/Bitmap.h"

namespace ui {

// A picture shown at BitmapScale inside a rectangle: centred while it is smaller than the
// rectangle, otherwise scrolled by dragging it with the left button.
class ImageViewer : public Object {
public:
    // The smallest scale kept: a picture never shrinks to nothing or turns over.
    static constexpr float MinBitmapScale = 0.05f;

    explicit ImageViewer(Object* parent = nullptr);

    const gfx::Bitmap& bitmap() const { return m_bitmap; }
    // Takes the picture and shows it from its top-left corner.
    void setBitmap(const gfx::Bitmap& bitmap);
    bool loadFromFile(const QString& fileName);

    float bitmapScale() const { return m_scale; }
    // Below MinBitmapScale the scale stays at MinBitmapScale.
    void setBitmapScale(float scale);

    // Where the picture's top-left corner is shown, in the viewer's coordinates.
    QPointF pictureOrigin() const;
    // Scrolling offset in shown pixels (0, 0 at the picture's top-left corner).
    QPointF scrollPosition() const { return m_scroll; }
    void setScrollPosition(QPointF position);

    bool showScrollBars() const { return m_showScrollBars; }
    void setShowScrollBars(bool on);

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseUp(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseWheel(ShiftState shift, int delta, bool& handled) override;
    void resized() override;

private:
    QSizeF shownSize() const;
    QPointF clampScroll(QPointF position) const;

    gfx::Bitmap m_bitmap;
    float m_scale = 1;
    QPointF m_scroll;
    bool m_showScrollBars = true;
    bool m_dragging = false;
    QPointF m_grab;
};

} // namespace ui
