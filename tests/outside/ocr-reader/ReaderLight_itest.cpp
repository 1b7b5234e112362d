// Camera pages as a teacher puts them down: lit by the camera's lamp from one side, turned a few
// degrees. The reader reads them as it reads the same page lit evenly and level.
#include "support/CameraPages.h"
#include "support/OcrPages.h"
#include "support/ReadingPassages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ocrtest;

namespace {

// The text the reader makes of the picture, or a null string when it fails.
QString readPage(const QImage& picture, const char* code, const QTemporaryDir& dir)
{
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    const QString out = dir.filePath(QStringLiteral("page.txt"));
    QFile::remove(out);
    if (!picture.save(page, "JPG", 88) || runReader({ QString::fromLatin1(code), QStringLiteral("2"), page, out }, 120000) != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}

// The far corner at 0.6 to 0.7 of the light the near one gets: one threshold for the whole page
// took the dim paper for ink and lost lines there. Each page is read lit and lit evenly, the
// noise the same; English pages read without an error either way.
TEST(ReaderLight, PageLitByALampReadsWithinAPointOfTheSamePageLitEvenly)
{
    struct Case {
        const char* family;
        QStringList (*passage)();
        const char* code;
        double angle;
        double farLight;
        QPointF lampAt;
    };
    for (const Case& c : { Case { "NanumMyeongjo", koreanPassage, "48", 0, 0.65, { 0, 0 } },
             Case { "NanumGothic", koreanPassage, "48", -2, 0.6, { 1, 1 } },
             Case { "NanumGothic", mixedPassage, "48", 0, 0.6, { 0, 1 } },
             Case { "DejaVu Serif", englishPassage, "0", 2, 0.6, { 1, 0 } } }) {
        SCOPED_TRACE(QStringLiteral("%1, turned %2, far corner at %3").arg(QString::fromLatin1(c.family)).arg(c.angle).arg(c.farLight).toStdString());
        QTemporaryDir dir;
        CameraLook look;
        look.skewDegrees = c.angle;
        const CameraPage even = cameraPage(c.passage(), QString::fromLatin1(c.family), look);
        look.farLight = c.farLight;
        look.lampAt = c.lampAt;
        const CameraPage lit = cameraPage(c.passage(), QString::fromLatin1(c.family), look);
        const QString reference = even.lines.join(u'\n');
        ASSERT_EQ(lit.lines.join(u'\n'), reference);
        const QString evenText = readPage(even.picture, c.code, dir);
        const QString litText = readPage(lit.picture, c.code, dir);
        ASSERT_FALSE(evenText.isEmpty());
        ASSERT_FALSE(litText.isEmpty());
        const double evenRate = characterErrorRate(reference, evenText);
        EXPECT_LE(characterErrorRate(reference, litText), evenRate + 0.01) << qPrintable(litText);
        if (QString::fromLatin1(c.code) == QLatin1String("0")) {
            EXPECT_EQ(evenRate, 0.0) << qPrintable(evenText);
            EXPECT_EQ(characterErrorRate(reference, litText), 0.0) << qPrintable(litText);
        }
    }
}

// Serif Korean set densely, turned two and a half degrees: the page was read turned, its lines
// broken into pieces that came back out of order. Every line comes back whole, in the order of
// the page.
TEST(ReaderLight, TurnedSerifKoreanPageComesBackLineByLineInOrder)
{
    struct Case {
        double angle;
        quint32 seed;
    };
    for (const Case& c : { Case { -2.5, 75 }, Case { 2.5, 82 } }) {
        SCOPED_TRACE(QStringLiteral("turned %1").arg(c.angle).toStdString());
        QTemporaryDir dir;
        CameraLook look;
        look.skewDegrees = c.angle;
        look.seed = c.seed;
        const CameraPage made = cameraPage(attachedPassage(), QStringLiteral("NanumMyeongjo"), look);
        const QString text = readPage(made.picture, "48", dir);
        QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), made.lines.size()) << qPrintable(text);
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_LE(characterErrorRate(made.lines[i], lines[i]), 0.1) << "line " << i << ": " << qPrintable(lines[i]);
    }
}
