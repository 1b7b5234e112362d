// How the reader shares a page out among the cores it may use never changes what it reads.
#include "support/CameraPages.h"
#include "support/OcrPages.h"
#include "support/ReadingPassages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ocrtest;

namespace {

// The bytes of the text document the reader makes of `page` on the first `cores` of the
// machine's cores, or nothing when it fails.
QByteArray readOnCores(const QString& page, const char* code, const QString& out, int cores)
{
    QFile::remove(out);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("taskset"), { QStringLiteral("-c"), QStringLiteral("0-%1").arg(cores - 1), readerPath(),
        QString::fromLatin1(code), QStringLiteral("2"), page, out });
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

// On one core a Korean page was read by the Korean model whole and by the English one only on the
// lines that seemed to want it; on two, each model read it whole: English words came back
// differently. A page of one model is cut in halves the same way on any number of cores. Each
// page comes back byte for byte the same on one, two and four cores.
TEST(ReaderCores, PageReadsTheSameOnOneTwoAndFourCores)
{
    // Machines with two cores run this too: "many" is then all the machine has.
    ASSERT_GE(QThread::idealThreadCount(), 2);
    const int many = std::min(4, QThread::idealThreadCount());
    struct Case {
        const char* family;
        QStringList (*passage)();
        const char* code;
        double angle;
        double farLight;
    };
    for (const Case& c : { Case { "NanumMyeongjo", attachedPassage, "48", 2, 1 }, Case { "NanumGothic", mixedPassage, "48", 0, 1 },
             Case { "NanumMyeongjo", koreanPassage, "48", -1.5, 0.7 }, Case { "DejaVu Serif", englishPassage, "0", 1.5, 1 } }) {
        SCOPED_TRACE(QStringLiteral("%1, turned %2, far corner at %3").arg(QString::fromLatin1(c.family)).arg(c.angle).arg(c.farLight).toStdString());
        QTemporaryDir dir;
        CameraLook look;
        look.skewDegrees = c.angle;
        look.farLight = c.farLight;
        look.lampAt = { 1, 0 };
        const CameraPage made = cameraPage(c.passage(), QString::fromLatin1(c.family), look);
        const QString page = dir.filePath(QStringLiteral("page.jpg"));
        ASSERT_TRUE(made.picture.save(page, "JPG", 88));
        const QByteArray one = readOnCores(page, c.code, dir.filePath(QStringLiteral("one.txt")), 1);
        ASSERT_FALSE(one.isEmpty());
        EXPECT_EQ(readOnCores(page, c.code, dir.filePath(QStringLiteral("two.txt")), 2), one);
        EXPECT_EQ(readOnCores(page, c.code, dir.filePath(QStringLiteral("many.txt")), many), one);
        EXPECT_LE(characterErrorRate(made.lines.join(u'\n'), QString::fromUtf8(one)), 0.05) << one.constData();
    }
}
