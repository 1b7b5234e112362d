/*
 * Tests the image encoding and decoding behind Bitmap and the gfx codec functions by writing to
 * buffers and temporary files and reading back. Stream output is JPEG at full quality when every
 * pixel is opaque, and PNG otherwise. File output follows the extension and defaults to quality
 * 90, while loading detects the real format and leaves the bitmap unchanged on failure. Results
 * are judged by leading bytes and by mean per-channel error against the original, with fixed seeds
 * so the noise repeats. Further tests cover size-fitted reads, GIF palettes, and writing while
 * codecs load on another thread.
 */
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCodec.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

using gfx::Bitmap;

namespace {

// These are the expected first bytes of PNG and JPEG output, compared with startsWith or
// fileStart.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
const QByteArray kJpegStart("\xFF\xD8\xFF", 3);

// The fixed seed makes each call give the same picture. Each grey is one random byte copied into
// all three channels by multiplying by 0x010101. A non-opaque picture differs only in its centre
// pixel, which has alpha 0x80.
Bitmap noise(int w, int h, bool opaque)
{
    std::mt19937 rng(7);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, 0xFF000000u | (rng() & 0xFFu) * 0x010101u); // grey: no colour is lost to chroma subsampling
    if (!opaque)
        b.setPixel(w / 2, h / 2, 0x80112233);
    return b;
}

QByteArray streamBytes(const Bitmap& b)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(b.saveToStream(buffer));
    return buffer.data();
}

// An unopenable file gives an empty array, which simply fails the comparison.
QByteArray fileStart(const QString& name, int n)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

// Averages the absolute difference of red, green and blue over every pixel, ignoring alpha and
// reading b at a's size. For example, one channel off by 3 in a 1×1 picture gives 3 / 3 = 1.
double meanError(const Bitmap& a, const Bitmap& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : { 0, 8, 16 })
                sum += std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF));
    return sum / (a.width() * a.height() * 3.0);
}

} // namespace

TEST(ImageCodec, StreamIsJpegAtFullQualityWhenEveryPixelIsOpaque)
{
    const Bitmap opaque = noise(64, 64, true);
    const QByteArray bytes = streamBytes(opaque);
    EXPECT_TRUE(bytes.startsWith(kJpegStart));
    EXPECT_EQ(gfx::streamFormat(opaque.image()), "JPEG");

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    Bitmap back;
    ASSERT_TRUE(back.loadFromStream(in));
    // Noise survives quality 100 almost unchanged; the codec's default quality loses far more.
    const double full = meanError(opaque, back);
    EXPECT_LT(full, 3.0);
    QTemporaryDir dir;
    // The same picture saved to a file at quality 50 must lose more than three times what the
    // stream lost.
    ASSERT_TRUE(opaque.saveToFile(dir.filePath("q50.jpg"), 50));
    Bitmap low;
    ASSERT_TRUE(low.loadFromFile(dir.filePath("q50.jpg")));
    EXPECT_GT(meanError(opaque, low), full * 3);
}

TEST(ImageCodec, StreamIsPngWhenOnePixelIsNotOpaque)
{
    const Bitmap picture = noise(16, 16, false);
    const QByteArray bytes = streamBytes(picture);
    EXPECT_TRUE(bytes.startsWith(kPngSignature));

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    Bitmap back;
    ASSERT_TRUE(back.loadFromStream(in));
    // (8, 8) is the half-transparent centre of the 16×16 noise: its alpha must come back exactly
    // and its colour within 1.
    const gfx::Color half = back.pixel(8, 8);
    EXPECT_EQ(half >> 24, 0x80u);
    for (int shift : { 0, 8, 16 }) // premultiplied storage rounds a half-transparent colour
        EXPECT_NEAR(int((half >> shift) & 0xFF), int((0x80112233u >> shift) & 0xFF), 1);
    // Opaque pixels come back exactly through PNG.
    EXPECT_EQ(back.pixel(3, 4), picture.pixel(3, 4));
}

TEST(ImageCodec, FileFormatFollowsTheExtension)
{
    QTemporaryDir dir;
    Bitmap b(8, 8);
    b.canvas().clear(0xFF336699);
    struct Case {
        const char* name;
        QByteArray start;
    };
    // The extension is matched regardless of case, as "b.JPG" shows, and a .bmp file starts with
    // "BM".
    for (const Case& c : { Case { "a.png", kPngSignature }, Case { "b.JPG", kJpegStart }, Case { "c.jpeg", kJpegStart }, Case { "d.bmp", QByteArray("BM") } }) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(b.saveToFile(path)) << c.name;
        EXPECT_EQ(fileStart(path, c.start.size()), c.start) << c.name;
    }
    // the density of a saved JPEG is stamped into its JFIF header, which must come first
    EXPECT_EQ(fileStart(dir.filePath("b.JPG"), 11).mid(6, 4), QByteArray("JFIF"));
    // An unknown extension and a missing one both fail, and the failed save leaves no file behind.
    // An empty bitmap cannot be saved either.
    EXPECT_FALSE(b.saveToFile(dir.filePath("e.xyz")));
    EXPECT_FALSE(QFile::exists(dir.filePath("e.xyz")));
    EXPECT_FALSE(b.saveToFile(dir.filePath("noext")));
    EXPECT_FALSE(Bitmap().saveToFile(dir.filePath("empty.png")));
}

TEST(ImageCodec, LoadRecognisesTheFormatWhenTheExtensionLies)
{
    QTemporaryDir dir;
    Bitmap transparent(6, 6);
    transparent.setPixel(1, 1, 0x80FF0000);
    ASSERT_TRUE(transparent.saveToFile(dir.filePath("real.png")));
    // The PNG is renamed to .jpg, so only its content reveals the format; the half-transparent
    // pixel must come back exactly.
    ASSERT_TRUE(QFile::rename(dir.filePath("real.png"), dir.filePath("lies.jpg")));
    Bitmap png;
    ASSERT_TRUE(png.loadFromFile(dir.filePath("lies.jpg")));
    EXPECT_EQ(png.pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(png.pixel(2, 2), 0u);

    Bitmap opaque(6, 6);
    opaque.canvas().clear(0xFF00FF00);
    ASSERT_TRUE(opaque.saveToFile(dir.filePath("real.jpg"), 100));
    ASSERT_TRUE(QFile::rename(dir.filePath("real.jpg"), dir.filePath("lies.png")));
    Bitmap jpeg;
    ASSERT_TRUE(jpeg.loadFromFile(dir.filePath("lies.png")));
    EXPECT_EQ(jpeg.width(), 6);
    EXPECT_EQ(jpeg.pixel(3, 3) >> 24, 0xFFu);
    // Green above 240 allows for JPEG loss in a pure green picture.
    EXPECT_GT((jpeg.pixel(3, 3) >> 8) & 0xFF, 240u);
}

TEST(ImageCodec, UnreadableInputLeavesTheBitmapAsItWas)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.png");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A valid PNG signature followed by garbage, so checking only the first bytes would accept it.
    f.write(QByteArray(kPngSignature) + "not really a picture");
    f.close();
    Bitmap b(3, 3);
    b.canvas().clear(0xFF0000FF);
    EXPECT_FALSE(b.loadFromFile(junk));
    EXPECT_FALSE(b.loadFromFile(dir.filePath("missing.png")));
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_FALSE(b.loadFromStream(empty));
    // After a corrupt file, a missing file and an empty stream, the bitmap is still the 3×3 blue
    // one.
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.pixel(1, 1), 0xFF0000FFu);
}

TEST(ImageCodec, JpegOfATransparentBitmapShowsItsVisibleColours)
{
    QTemporaryDir dir;
    Bitmap b(8, 8);
    // Only the left half is made opaque white, and the right half stays transparent. After the
    // JPEG round trip every pixel is opaque, the left half is still light and the right half is
    // dark.
    b.canvas().clearRect(QRectF(0, 0, 4, 8), 0xFFFFFFFF);
    ASSERT_TRUE(b.saveToFile(dir.filePath("x.jpg"), 100));
    Bitmap back;
    ASSERT_TRUE(back.loadFromFile(dir.filePath("x.jpg")));
    EXPECT_FALSE(back.hasTransparency());
    EXPECT_GT(back.pixel(1, 4) & 0xFF, 200u);
    EXPECT_LT(back.pixel(6, 4) & 0xFF, 50u);
}

TEST(ImageCodec, PictureFilesAreWrittenAtQuality90UnlessTold)
{
    QTemporaryDir dir;
    const Bitmap picture = noise(48, 48, true);
    auto bytes = [&](const char* name, int quality) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // A negative quality means calling saveToFile without one.
        EXPECT_TRUE(quality < 0 ? picture.saveToFile(path) : picture.saveToFile(path, quality));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray byDefault = bytes("default.jpg", -1);
    // The default output must match quality 90 byte for byte and differ from quality 75.
    EXPECT_EQ(byDefault, bytes("q90.jpg", 90));
    EXPECT_NE(byDefault, bytes("q75.jpg", 75));
    // out-of-range qualities are held to the scale's ends
    EXPECT_EQ(bytes("over.jpg", 150), bytes("q100.jpg", 100));
}

TEST(ImageCodec, FittedReadsKeepTheAspectAndNeverEnlarge)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QSize size;
        QSize box;
        QSize expected;
    };
    // Each case fits the picture into the box and keeps its aspect. For example, 2048×1536 in
    // 200×200 scales by 200/2048 to 200×150, while 40×30 already fits and stays as it is.
    const Case cases[] = {
        { "page.jpg", QSize(2048, 1536), QSize(200, 200), QSize(200, 150) },
        { "tall.jpg", QSize(1536, 2048), QSize(200, 200), QSize(150, 200) },
        { "wide.png", QSize(400, 100), QSize(200, 200), QSize(200, 50) },
        { "small.jpg", QSize(40, 30), QSize(200, 200), QSize(40, 30) },
        // A PNG named .jpg is still read.
        { "named-wrong.jpg", QSize(300, 300), QSize(100, 100), QSize(100, 100) },
    };
    for (const Case& c : cases) {
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(QColor(20, 120, 220));
        const QString path = dir.filePath(QLatin1String(c.name));
        // Only the "named-wrong" case forces PNG; nullptr lets the format follow the extension.
        ASSERT_TRUE(image.save(path, QByteArray(c.name).startsWith("named-wrong") ? "PNG" : nullptr)) << c.name;
        const QImage fitted = gfx::readImageFileFitted(path, c.box);
        EXPECT_EQ(fitted.size(), c.expected) << c.name;
        // The centre's blue must stay near 220 after scaling and any JPEG loss.
        EXPECT_NEAR(QColor(fitted.pixel(fitted.width() / 2, fitted.height() / 2)).blue(), 220, 8) << c.name;
    }
    // A missing file yields a null image.
    EXPECT_TRUE(gfx::readImageFileFitted(dir.filePath(QStringLiteral("missing.jpg")), QSize(200, 200)).isNull());
}

TEST(ImageCodec, GifKeepsFewColoursExactlyAndCutsRichPicturesToTheirBest256)
{
    // A page of a few inks; a photo-like picture of smooth colour; a picture with a hole in it.
    QImage inks(60, 40, QImage::Format_RGB32);
    inks.fill(qRgb(250, 250, 245));
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 55; ++x)
            inks.setPixel(x, y, (x / 5) % 2 ? qRgb(20, 20, 30) : qRgb(200, 30, 40));
    QImage photo(256, 96, QImage::Format_RGB32);
    std::mt19937 rng(3);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x, (y * 255) / 95, int(128 + 60 * std::sin(x / 20.0)) + int(rng() % 5)));
    QImage holed(20, 10, QImage::Format_ARGB32);
    holed.fill(qRgba(0, 120, 255, 255));
    // This single fully transparent pixel must stay see-through in the GIF.
    holed.setPixel(3, 4, qRgba(9, 9, 9, 0));
    struct Case {
        const char* name;
        QImage picture;
        double tolerance; // mean error per channel (a fixed 6×7×6 palette misses by about 10)
    };
    for (const Case& c : { Case { "few colours", inks, 0.0 }, Case { "rich", photo, 6.0 }, Case { "see-through pixel", holed, 0.0 } }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath("picture.gif");
        QString why;
        // kJpegFileQuality is passed for a GIF; on failure, why carries the reason that is printed
        // with the assertion.
        ASSERT_TRUE(gfx::writeImageFile(c.picture, file, gfx::kJpegFileQuality, &why)) << why.toStdString();
        EXPECT_TRUE(fileStart(file, 4) == "GIF8");
        const QImage back = gfx::readImageFile(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(back.size(), c.picture.size());
        const QImage want = c.picture.convertToFormat(QImage::Format_ARGB32);
        double error = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = want.pixel(x, y), b = back.pixel(x, y);
                // Transparency is compared as a yes-or-no split at alpha 128. Colour errors count
                // only for visible pixels and are then averaged per channel.
                EXPECT_EQ(qAlpha(a) < 128, qAlpha(b) < 128) << x << "," << y;
                if (qAlpha(a) >= 128)
                    error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LE(error / (want.width() * want.height() * 3.0), c.tolerance);
    }
}

// The codecs loaded on another core while the program starts: pictures written and read meanwhile
// on this thread come out whole.
TEST(ImageCodec, PicturesWrittenWhileTheCodecsLoadInTheBackgroundComeBackWhole)
{
    const QImage opaque = noise(64, 48, true).image();
    const QImage seeThrough = noise(64, 48, false).image().convertToFormat(QImage::Format_ARGB32);
    // The returned jthread runs the codec loading while this loop encodes and decodes 20 times on
    // the test thread.
    std::jthread loading = gfx::loadStreamCodecsInBackground();
    for (int i = 0; i < 20; ++i) {
        QByteArray png, jpeg;
        QBuffer toPng(&png), toJpeg(&jpeg);
        ASSERT_TRUE(toPng.open(QIODevice::WriteOnly) && toJpeg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(gfx::writeImageStream(seeThrough, toPng));
        ASSERT_TRUE(gfx::writeImageStream(opaque, toJpeg));
        EXPECT_TRUE(png.startsWith(kPngSignature));
        EXPECT_TRUE(jpeg.startsWith(kJpegStart));
        // PNG must reproduce the see-through picture exactly, while the lossy JPEG is checked only
        // for size.
        EXPECT_EQ(gfx::readImage(png).convertToFormat(QImage::Format_ARGB32), seeThrough);
        EXPECT_EQ(gfx::readImage(jpeg).size(), opaque.size());
    }
    // Joining here makes the loader finish within this test.
    loading.join();
}
