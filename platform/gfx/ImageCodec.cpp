/*
 * Reads and writes pictures through Qt's image reader and writer. Every reader decides the format
 * from the content. File saves take the format from the extension, stream writes choose PNG or
 * JPEG by transparency, and GIF goes to the separate encoder because Qt cannot write it. File
 * writes encode the whole picture in memory first and only then hand the bytes on. Failures come
 * back as a null image, an empty array or false.
 */
#include "ImageCodec.h"
#include "platform/core/Texts.h"
#include "platform/gfx/GifWriter.h"
#include "platform/sys/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace gfx {

namespace {

QImage read(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

bool write(const QImage& image, QIODevice& device, const QByteArray& format, int quality)
{
    if (image.isNull() || format.isEmpty())
        return false;
    QImageWriter writer(&device, format);
    // Quality is held to 0..100; the other formats are not given one.
    if (format == "JPEG")
        writer.setQuality(std::clamp(quality, 0, 100));
    // JPEG holds no alpha: a premultiplied picture goes out as its visible colours.
    if (format == "JPEG" && image.hasAlphaChannel())
        return writer.write(image.convertToFormat(QImage::Format_RGB32));
    return writer.write(image);
}

} // namespace

QImage readImage(QIODevice& device)
{
    QImageReader reader(&device);
    return read(reader);
}

QImage readImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes); // shares the bytes, no copy
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return readImage(buffer);
}

QImage readImageFile(const QString& fileName)
{
    QImageReader reader(fileName);
    return read(reader);
}

QImage readImageFileFitted(const QString& fileName, const QSize& box)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const QSize full = reader.size();
    // Scaling in the reader decodes a smaller picture directly. A 4000 by 3000 picture in an 800
    // by 800 box asks for 800 by 600, and expandedTo() keeps a very thin picture from shrinking to
    // 0 pixels.
    if (full.isValid() && !box.isEmpty() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image;
    if (!reader.read(&image))
        return {};
    // A reader that cannot tell the size before decoding gives the whole picture.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QByteArray formatForFileName(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe" || ext == u"jfif")
        return "JPEG";
    if (ext == u"png")
        return "PNG";
    if (ext == u"bmp" || ext == u"dib")
        return "BMP";
    if (ext == u"gif")
        return "GIF";
    // Qt lists a "tiff" writer only when one is available; without it the extension counts as
    // unknown.
    if (ext == u"tif" || ext == u"tiff")
        return QImageWriter::supportedImageFormats().contains("tiff") ? "tiff" : QByteArray();
    return {};
}

QByteArray encodeImage(const QImage& image, const QByteArray& format, int jpegQuality)
{
    // Qt reads GIF but has no writer for it.
    if (format == "GIF")
        return encodeGif(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !write(image, buffer, format, jpegQuality))
        return {};
    buffer.close();
    return bytes;
}

QByteArray encodeForFileName(const QImage& image, const QString& fileName, int jpegQuality, QString* errorText)
{
    const QByteArray format = formatForFileName(fileName);
    // A known extension with a null picture reports the picture as not encoded rather than the
    // type as unknown.
    const QByteArray bytes = format.isEmpty() || image.isNull() ? QByteArray() : encodeImage(image, format, jpegQuality);
    if (bytes.isEmpty() && errorText)
        *errorText = core::text(format.isEmpty() ? core::Text::PictureTypeUnknown : core::Text::PictureNotEncoded);
    return bytes;
}

bool writeImageFile(const QImage& image, const QString& fileName, int jpegQuality, QString* errorText)
{
    const QByteArray bytes = encodeForFileName(image, fileName, jpegQuality, errorText);
    // The file is touched only after encoding succeeded, so a failed encode leaves any existing
    // file as it was.
    return !bytes.isEmpty() && sys::writeFileAtomically(fileName, bytes, errorText);
}

bool hasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // Both 32-bit ARGB formats keep alpha in the top byte, so they are read as they are; other
    // formats are converted first.
    const QImage argb = (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] >> 24) != 0xFF)
                return true;
    }
    return false;
}

QByteArray streamFormat(const QImage& image)
{
    return hasTransparency(image) ? QByteArray("PNG") : QByteArray("JPEG");
}

bool writeImageStream(const QImage& image, QIODevice& device)
{
    return write(image, device, streamFormat(image), 100);
}

std::jthread loadStreamCodecsInBackground()
{
    // Writes a 1 by 1 opaque picture, which takes the JPEG path, into a throwaway buffer, so that
    // path runs once on another thread before real use. The returned std::jthread joins when
    // destroyed, so the caller waits at that point if the work is unfinished.
    return std::jthread([] {
        QImage opaque(1, 1, QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QBuffer sink;
        if (sink.open(QIODevice::WriteOnly))
            writeImageStream(opaque, sink);
    });
}

} // namespace gfx
