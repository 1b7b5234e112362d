#pragma once
// test-needs: ocr_reader ocrassist
// Pages of text drawn for the OCR tests, and runs of the built OCR component.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTransform>

namespace ocrtest {

inline QString ocrFolder()
{
    return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/Zerith/OCR/");
}

inline QString readerPath()
{
    return ocrFolder() + QStringLiteral("Reader");
}

// Black lines of text on white, in the Korean font, one line each `lineStep` pixels, turned
// `skewDegrees` counter-clockwise about the page centre.
inline QImage textPage(const QStringList& lines, QSize size = { 1400, 700 }, int pixelSize = 40, double skewDegrees = 0)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(-skewDegrees);
    p.translate(-size.width() / 2.0, -size.height() / 2.0);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(Qt::black);
    const int step = pixelSize * 2;
    int y = step;
    for (const QString& line : lines) {
        p.drawText(QPointF(pixelSize, y), line);
        y += step;
    }
    return page;
}

// Exit code of the reader, or -1 when it did not end in time.
inline int runReader(const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(readerPath(), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline QStringList wordsOf(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// The share of `expected` words found in `text`, each found word used once.
inline double wordShare(const QStringList& expected, const QString& text)
{
    QStringList found = wordsOf(text);
    int hits = 0;
    for (const QString& w : expected) {
        const qsizetype at = found.indexOf(w);
        if (at >= 0) {
            ++hits;
            found.removeAt(at);
        }
    }
    return expected.isEmpty() ? 0.0 : double(hits) / expected.size();
}

}
