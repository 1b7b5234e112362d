#pragma once
#include "platform/ui/Object.h"

#include <QImage>

namespace ui {

enum class WrapMode { Original, Fit, Stretch, Tile };

// A picture in a rectangle: at its own size, fitted, stretched or tiled.
class Image : public Object {
public:
    explicit Image(Object* parent = nullptr);

    const QImage& bitmap() const { return m_bitmap; }
    void setBitmap(const QImage& bitmap);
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
    QImage m_bitmap;
    WrapMode m_wrap = WrapMode::Fit;
    bool m_noInterpolation = false;
};

} // namespace ui
