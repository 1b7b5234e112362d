#pragma once
#include "Canvas.h"
#include "ImageCodec.h"

#include <QImage>
#include <QString>

class QIODevice;

namespace gfx {

// A 32-bit ARGB picture with a canvas. Pixels are stored premultiplied
// (QImage::Format_ARGB32_Premultiplied); pixel() and setPixel() speak plain ARGB,
// scanLine() gives the stored words. A fully transparent pixel keeps no colour.
class Bitmap {
public:
    Bitmap();
    Bitmap(int width, int height); // transparent
    explicit Bitmap(const QImage& image);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool isEmpty() const { return m_image.isNull(); }

    // New size, all transparent. Negative sizes count as 0.
    void setSize(int width, int height);
    // Takes the other bitmap's size and pixels; this canvas keeps its state.
    void assign(const Bitmap& other);
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    Canvas& canvas() { return m_canvas; }
    const Canvas& canvas() const { return m_canvas; }

    // Outside the bitmap pixel() is 0 and setPixel() does nothing.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    // Rows of premultiplied 0xAARRGGBB words (bytes B, G, R, A in memory), bytesPerLine() apart.
    uint32_t* scanLine(int y);
    const uint32_t* scanLine(int y) const;
    qsizetype bytesPerLine() const { return m_image.bytesPerLine(); }

    // True when any pixel is not fully opaque.
    bool hasTransparency() const;

    // Turns the picture about its centre (degrees, clockwise on screen). The bitmap
    // takes the size of the turned picture's bounding box, whole pixels cut off,
    // transparent around the picture.
    void rotate(float degrees);

    // Reading recognises the format from the bytes, whatever the name says.
    bool loadFromFile(const QString& fileName);
    // The format follows the extension; JPEG at kJpegFileQuality unless told otherwise.
    bool saveToFile(const QString& fileName, int jpegQuality = kJpegFileQuality, QString* errorText = nullptr) const;
    bool loadFromStream(QIODevice& device);
    // PNG when any pixel is not fully opaque, otherwise JPEG at quality 100.
    bool saveToStream(QIODevice& device) const;
    // A PNG picture kept in the program by name (see Resources.h).
    bool loadFromResource(const QString& name);

private:
    friend class Canvas;
    QImage& target() { return m_image; }

    QImage m_image;
    Canvas m_canvas { this };
};

} // namespace gfx

// The names the drawing engine's design gives the scene pack's bitmap.
using TvgBitmap = gfx::Bitmap;
using TvxBitmap = gfx::Bitmap;
