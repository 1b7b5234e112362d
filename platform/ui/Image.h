#pragma once
#include "platform/ui/Object.h"

#include "platform/gfx/Bitmap.h"

#include <functional>

namespace ui {

enum class WrapMode { Original, Fit, Stretch, Tile };

// A picture in a rectangle: at its own size, fitted, stretched or tiled.
class Image : public Object {
public:
    explicit Image(Object* parent = nullptr);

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

protected:
    void paint(QPainter& painter) override;

private:
    // The picture, drawn first if that is still to come.
    const gfx::Bitmap& drawn() const;
    mutable gfx::Bitmap m_bitmap;
    mutable PictureMaker m_later;
    WrapMode m_wrap = WrapMode::Fit;
    bool m_noInterpolation = false;
};

} // namespace ui
