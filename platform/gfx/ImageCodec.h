#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include <thread>

class QIODevice;

// Picture files and streams. Reading always recognises the format from the bytes, so a
// PNG named .jpg still loads; writing a file follows its extension.
namespace gfx {

QImage readImage(QIODevice& device);
QImage readImage(const QByteArray& bytes);
QImage readImageFile(const QString& fileName);
// The picture fitted into `box` (aspect kept; a smaller one as it is). JPEG pages are decoded at a
// reduced scale straight away, several times faster than reading them whole.
QImage readImageFileFitted(const QString& fileName, const QSize& box);

// The writer format for a file name's extension ("JPEG", "PNG", ...), empty when none.
QByteArray formatForFileName(const QString& fileName);
// Pictures saved as files keep printed text sharp; the codec's own default (75) blurs it.
constexpr int kJpegFileQuality = 90;

// The bytes of a picture file in a writer format ("JPEG", "PNG", ...); empty when it cannot be made.
QByteArray encodeImage(const QImage& image, const QByteArray& format, int jpegQuality = kJpegFileQuality);

// The bytes of a picture file of fileName's type (by its extension); empty, with errorText, when
// the type is not known or the picture cannot be encoded.
QByteArray encodeForFileName(const QImage& image, const QString& fileName, int jpegQuality = kJpegFileQuality, QString* errorText = nullptr);

// Replaces the file only once the whole picture is written. jpegQuality 0..100. When it fails,
// errorText (if given) says why.
bool writeImageFile(const QImage& image, const QString& fileName, int jpegQuality = kJpegFileQuality, QString* errorText = nullptr);

bool hasTransparency(const QImage& image);
// How pictures travel inside streams: PNG when any pixel is not fully opaque, else
// JPEG at quality 100.
QByteArray streamFormat(const QImage& image);
bool writeImageStream(const QImage& image, QIODevice& device);

// Qt loads its picture codecs as plugins at the first picture written, which the board's first
// page is, while the program starts. This writes an opaque picture to a stream, as the page does, on
// a thread of its own, so that the loading is done on another core; the thread is joined when the
// returned object goes. Start it only once the application object exists.
std::jthread loadStreamCodecsInBackground();

} // namespace gfx
