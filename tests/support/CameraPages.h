#pragma once
// Printed pages as a document camera sees them: paragraphs set in a given font, the sheet turned a
// little, lit by a lamp to one side, the optics' slight blur, the sensor's light noise and the
// camera's JPEG. The text drawn comes back as the reference a reading is measured against.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ocrtest {

struct CameraPage {
    QImage picture;
    QStringList lines; // as drawn, top to bottom
};

struct CameraLook {
    QSize size { 2048, 1536 };
    int pixelSize = 34;
    double lineSpacing = 1.6;
    double skewDegrees = 0; // counter-clockwise
    double blurSigma = 0.8;
    double noiseSigma = 6; // grey levels
    quint32 seed = 1;
    // The lamp's light on the sheet: full where it stands (a point of the sheet, 0..1 across and
    // down), falling off smoothly to `farLight` of it at the sheet's corner farthest from it.
    // 1 lights the sheet evenly.
    double farLight = 1;
    QPointF lampAt { 0, 0 };
};

// Words of the paragraphs set into lines no wider than `width`; a blank line between paragraphs.
inline QStringList setLines(const QStringList& paragraphs, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (!lines.isEmpty())
            lines += QString();
        QString line;
        for (const QString& word : paragraph.split(space, Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines += line;
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty())
            lines += line;
    }
    return lines;
}

namespace detail {

    // The sheet as the lamp lights it: paper and ink alike reflect the light that reaches them,
    // which falls with the square of the distance across the sheet (a lamp close to one side).
    inline QImage lit(const QImage& sheet, double farLight, QPointF lampAt)
    {
        QImage grey = sheet.convertToFormat(QImage::Format_Grayscale8);
        if (farLight >= 1)
            return grey;
        const int w = grey.width(), h = grey.height();
        const double lx = lampAt.x() * w, ly = lampAt.y() * h;
        double farthest = 0;
        for (const QPointF corner : { QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h) })
            farthest = std::max(farthest, std::hypot(corner.x() - lx, corner.y() - ly));
        for (int y = 0; y < h; ++y) {
            uchar* line = grey.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const double d = std::hypot(x - lx, y - ly) / farthest;
                const double light = 1 - (1 - farLight) * d * d;
                line[x] = uchar(std::lround(line[x] * light));
            }
        }
        return grey;
    }

    inline std::vector<float> gaussianKernel(double sigma)
    {
        const int radius = std::max(1, int(std::ceil(sigma * 3)));
        std::vector<float> k(size_t(2 * radius + 1));
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += k[size_t(i + radius)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        for (float& v : k)
            v /= sum;
        return k;
    }

    // Grey picture blurred with a separable Gaussian, then noise added.
    inline QImage blurredNoisy(const QImage& sharp, double sigma, double noise, quint32 seed)
    {
        const QImage grey = sharp.convertToFormat(QImage::Format_Grayscale8);
        const int w = grey.width(), h = grey.height();
        std::vector<float> a(size_t(w) * size_t(h)), b(a.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                a[size_t(y) * size_t(w) + size_t(x)] = grey.constScanLine(y)[x];
        if (sigma > 0) {
            const std::vector<float> k = gaussianKernel(sigma);
            const int r = int(k.size() / 2);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float s = 0;
                    for (int i = -r; i <= r; ++i)
                        s += k[size_t(i + r)] * a[size_t(y) * size_t(w) + size_t(std::clamp(x + i, 0, w - 1))];
                    b[size_t(y) * size_t(w) + size_t(x)] = s;
                }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float s = 0;
                    for (int i = -r; i <= r; ++i)
                        s += k[size_t(i + r)] * b[size_t(std::clamp(y + i, 0, h - 1)) * size_t(w) + size_t(x)];
                    a[size_t(y) * size_t(w) + size_t(x)] = s;
                }
        }
        QRandomGenerator random(seed);
        QImage out(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            uchar* line = out.scanLine(y);
            for (int x = 0; x < w; ++x) {
                // Box-Muller from two uniform draws.
                const double u1 = std::max(1e-12, random.generateDouble()), u2 = random.generateDouble();
                const double n = noise * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
                line[x] = uchar(std::clamp(int(std::lround(a[size_t(y) * size_t(w) + size_t(x)] + n)), 0, 255));
            }
        }
        return out;
    }

}

// The paragraphs set in `family` on a sheet seen by the camera. Lines that do not fit the sheet
// are left off the page and the reference.
inline CameraPage cameraPage(const QStringList& paragraphs, const QString& family, const CameraLook& look = {})
{
    QFont font(family);
    font.setPixelSize(look.pixelSize);
    const double margin = look.size.width() * 0.07;
    const QStringList all = setLines(paragraphs, font, look.size.width() - 2 * margin);
    const double step = look.pixelSize * look.lineSpacing;
    QImage sheet(look.size, QImage::Format_RGB32);
    sheet.fill(QColor(244, 244, 240));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(look.size.width() / 2.0, look.size.height() / 2.0);
    p.rotate(-look.skewDegrees);
    p.translate(-look.size.width() / 2.0, -look.size.height() / 2.0);
    p.setFont(font);
    p.setPen(QColor(28, 28, 32));
    CameraPage page;
    double y = margin * 0.8 + look.pixelSize;
    for (const QString& line : all) {
        if (y > look.size.height() - margin * 0.8)
            break;
        if (!line.isEmpty()) {
            p.drawText(QPointF(margin, y), line);
            page.lines += line;
        }
        y += step;
    }
    p.end();
    page.picture = detail::blurredNoisy(detail::lit(sheet, look.farLight, look.lampAt), look.blurSigma, look.noiseSigma, look.seed);
    return page;
}

// Text with every run of white space, line breaks included, made one space.
inline QString collapsedSpaces(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).replace(space, QStringLiteral(" ")).trimmed();
}

// Edit distance between the texts in code points, over the reference's length: spacing counts as
// one space wherever there is any.
inline double characterErrorRate(const QString& reference, const QString& read)
{
    const QList<uint> r = collapsedSpaces(reference).toUcs4(), t = collapsedSpaces(read).toUcs4();
    if (r.isEmpty())
        return t.isEmpty() ? 0.0 : 1.0;
    std::vector<int> previous(size_t(t.size()) + 1), current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= r.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= t.size(); ++j)
            current[size_t(j)] = std::min({ previous[size_t(j)] + 1, current[size_t(j - 1)] + 1,
                previous[size_t(j - 1)] + (r[i - 1] == t[j - 1] ? 0 : 1) });
        std::swap(previous, current);
    }
    return double(previous[size_t(t.size())]) / double(r.size());
}

}
