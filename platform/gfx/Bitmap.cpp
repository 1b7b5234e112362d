/*
 * Keeps one premultiplied ARGB QImage per bitmap, together with a Canvas that draws into it. Every
 * way in passes through normalised() so that the stored format stays fixed: the constructor,
 * setImage() and the loads. Pixel access converts between the plain ARGB Color form and the stored
 * premultiplied words. The canvas holds a pointer back to its bitmap, so copies and moves re-aim
 * it at the object that now owns it. Loads replace the picture only when decoding succeeded.
 */
#include "Bitmap.h"

#include "ImageCodec.h"
#include "Resources.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// A null image, or one already in the stored format, is returned as it is; QImage's implicit
// sharing means it is not converted or duplicated.
QImage normalised(const QImage& image)
{
    if (image.isNull() || image.format() == kFormat)
        return image;
    return image.convertToFormat(kFormat);
}

} // namespace

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height)
{
    setSize(width, height);
}

Bitmap::Bitmap(const QImage& image)
    : m_image(normalised(image))
{
}

Bitmap::Bitmap(const Bitmap& other)
    : m_image(other.m_image)
    , m_canvas(other.m_canvas)
{
    // The copied canvas still points at other, but it must draw into this bitmap's own image.
    m_canvas.m_target = this;
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    if (this != &other) {
        m_image = other.m_image;
        m_canvas = other.m_canvas;
        m_canvas.m_target = this;
    }
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : m_image(std::move(other.m_image))
    , m_canvas(std::move(other.m_canvas))
{
    m_canvas.m_target = this;
    // Keeps the moved-from bitmap's canvas aimed at itself rather than at this object.
    other.m_canvas.m_target = &other;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        m_image = std::move(other.m_image);
        m_canvas = std::move(other.m_canvas);
        m_canvas.m_target = this;
        other.m_canvas.m_target = &other;
    }
    return *this;
}

void Bitmap::setSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A zero side gives a null image, so isEmpty() is true and canvas operations draw nothing.
    if (width == 0 || height == 0) {
        m_image = QImage();
        return;
    }
    m_image = QImage(width, height, kFormat);
    m_image.fill(0);
}

void Bitmap::assign(const Bitmap& other)
{
    m_image = other.m_image;
}

void Bitmap::setImage(const QImage& image)
{
    m_image = normalised(image);
}

Color Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    // Converts back to plain ARGB, so a fully transparent stored word comes out as 0 whatever
    // colour was set.
    return qUnpremultiply(reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x]);
}

void Bitmap::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = qPremultiply(color);
}

uint32_t* Bitmap::scanLine(int y)
{
    // There is no range check here, so y must lie in 0..height()-1.
    return reinterpret_cast<uint32_t*>(m_image.scanLine(y));
}

const uint32_t* Bitmap::scanLine(int y) const
{
    return reinterpret_cast<const uint32_t*>(m_image.constScanLine(y));
}

bool Bitmap::hasTransparency() const
{
    return gfx::hasTransparency(m_image);
}

void Bitmap::rotate(float degrees)
{
    if (isEmpty() || degrees == 0 || !std::isfinite(degrees))
        return;
    QTransform turn;
    turn.rotate(degrees);
    // The rotated rectangle's bounds give the new size, with whole pixels cut off. For example, 45
    // degrees on 10 by 10 gives a 14.14 box, which becomes 14. The 1e-4 keeps a side that should
    // be whole from dropping a pixel when the float result lands just below it.
    const QRectF box = turn.mapRect(QRectF(0, 0, width(), height()));
    const int w = int(box.width() + 1e-4);
    const int h = int(box.height() + 1e-4);
    QImage turned(std::max(w, 1), std::max(h, 1), kFormat);
    turned.fill(0);
    {
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        // Turns about the new image's centre and places the old picture centred on it.
        p.translate(w / 2.0, h / 2.0);
        p.rotate(degrees);
        p.drawImage(QPointF(-width() / 2.0, -height() / 2.0), m_image);
    }
    // The painter ended when its block closed, so the turned image is finished before it replaces
    // the old one.
    m_image = turned;
}

bool Bitmap::loadFromFile(const QString& fileName)
{
    QImage image = readImageFile(fileName);
    if (image.isNull())
        return false;
    // setImage() normalises the format. A failed read returns before this and leaves the current
    // picture untouched.
    setImage(image);
    return true;
}

bool Bitmap::saveToFile(const QString& fileName, int jpegQuality, QString* errorText) const
{
    return writeImageFile(m_image, fileName, jpegQuality, errorText);
}

bool Bitmap::loadFromStream(QIODevice& device)
{
    QImage image = readImage(device);
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

bool Bitmap::saveToStream(QIODevice& device) const
{
    return writeImageStream(m_image, device);
}

bool Bitmap::loadFromResource(const QString& name)
{
    QImage image = readResource(name);
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

} // namespace gfx
