#pragma once
#include "platform/ui/Object.h"

#include "platform/gfx/Bitmap.h"

#include <functional>
#include <memory>

namespace ui {

namespace detail {
class Inset;
}

enum class WrapMode { Original, Fit, Stretch, Tile };

// A picture in a rectangle: at its own size, fitted, stretched or tiled.
class Image : public Object {
public:
    explicit Image(Object* parent = nullptr);
    ~Image() override;

    const gfx::Bitmap& bitmap() const { return drawn(); }
    // The picture to load or draw into; the image repaints with what it holds then.
    gfx::Bitmap& bitmap();
    void setBitmap(const gfx::Bitmap& bitmap);
    // The picture drawn by `draw` when first painted or asked for: the pictures of windows that
    // are not shown yet cost nothing at start.
    using PictureMaker = std::function<void(gfx::Bitmap& picture)>;
    void setLaterBitmap(PictureMaker draw);
    // A later picture not drawn yet.
    bool pictureToCome() const { return bool(m_later); }
    WrapMode wrapMode() const { return m_wrap; }
    void setWrapMode(WrapMode mode);
    // Nearest-pixel drawing when on (faster, blocky when enlarged).
    bool disableInterpolation() const { return m_noInterpolation; }
    void setDisableInterpolation(bool on);
    // Where the picture lands in the object's coordinates.
    QRectF pictureRect() const;
    // For a picture replaced at every frame (a live thumbnail) in a see-through window: shown
    // through an opaque window of its own over the form wherever it can be, so that a new picture
    // costs its own pixels and not a repaint of the form.
    void setOwnWindow(bool on);
    bool ownWindow() const { return bool(m_inset); }
    // Whether that window shows the picture now (false before the next pass of the event loop).
    bool inOwnWindow() const;

protected:
    void paint(QPainter& painter) override;

private:
    // The picture, drawn first if that is still to come.
    const gfx::Bitmap& drawn() const;
    // What the image shows has changed.
    void pictureChanged();
    mutable gfx::Bitmap m_bitmap;
    mutable PictureMaker m_later;
    WrapMode m_wrap = WrapMode::Fit;
    bool m_noInterpolation = false;
    std::unique_ptr<detail::Inset> m_inset;
};

} // namespace ui
