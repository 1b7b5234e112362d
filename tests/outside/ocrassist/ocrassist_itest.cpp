// The OCR clean-up library as built: measured skew, turns, and the whole clean-up making a poor
// page readable.
#include "support/CameraPages.h"
#include "support/OcrPages.h"
#include "support/ReadingPassages.h"
#include "platform/sys/DynamicLibrary.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>

using namespace ocrtest;

namespace {

using GetSkewAngleFn = double (*)(const char*);
using DeskewImageFn = double (*)(const char*, const char*);
using RotateImageFn = void (*)(const char*, const char*, uint32_t);
using ImageProcessFn = void (*)(const char*, const char*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

// Each test loads the built library from ocrFolder() and resolves four entry points by name. A
// missing one fails the test at the assertion. Three further names are checked only for presence.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.open(ocrFolder() + QStringLiteral("libocrassist.so"))) << qPrintable(lib.errorString());
        getSkewAngle = lib.symbol<GetSkewAngleFn>("GetSkewAngle");
        deskewImage = lib.symbol<DeskewImageFn>("DeskewImage");
        rotateImage = lib.symbol<RotateImageFn>("RotateImage");
        imageProcess = lib.symbol<ImageProcessFn>("ImageProcess");
        ASSERT_TRUE(getSkewAngle && deskewImage && rotateImage && imageProcess);
        for (const char* name : { "DespeckleDilate", "GreyScale", "RemoveLines" })
            EXPECT_TRUE(lib.rawSymbol(name)) << name;
    }
    // The name is encoded into bytes for the C functions; the temporary array lives until the end
    // of the call it is passed to.
    QByteArray file(const QString& name) const { return QFile::encodeName(dir.filePath(name)); }

    sys::DynamicLibrary lib;
    // The scratch directory and every picture written into it are removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
    GetSkewAngleFn getSkewAngle = nullptr;
    DeskewImageFn deskewImage = nullptr;
    RotateImageFn rotateImage = nullptr;
    ImageProcessFn imageProcess = nullptr;
};

QStringList sentenceLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines += QStringLiteral("Line %1 of a page with enough words to measure").arg(i);
    return lines;
}

// A notebook page: the text on ruled lines, margins ruled too, and specks of dirt, turned
// `skewDegrees` counter-clockwise.
QImage notebookPage(const QStringList& lines, double skewDegrees)
{
    const QSize size(1600, 1200);
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    // Translating to the centre, rotating, and translating back turns the drawing about the page
    // centre rather than its top left corner.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(-skewDegrees);
    p.translate(-size.width() / 2.0, -size.height() / 2.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        // Baselines are 75 px apart starting at 100, so 14 lines end at 1075. Each rule is 3 px
        // thick, lies 8 px below its baseline, and spans x 40 to 1560.
        const int y = 100 + i * 75;
        p.drawText(QPointF(80, y), lines[i]);
        p.fillRect(QRectF(40, y + 8, 1520, 3), Qt::black);
    }
    // These two vertical margin rules at x 58 and 1540 run from y 20 to 1180, crossing every ruled
    // line.
    p.fillRect(QRectF(58, 20, 3, 1160), Qt::black);
    p.fillRect(QRectF(1540, 20, 3, 1160), Qt::black);
    // A fixed seed gives the same specks on every run. bounded(2) yields 0 or 1, so each speck has
    // a radius of 1 or 2 px.
    QRandomGenerator dirt(3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i < 2500; ++i) {
        const double r = 1 + dirt.bounded(2);
        p.drawEllipse(QPointF(dirt.bounded(1600), dirt.bounded(1200)), r, r);
    }
    return page;
}

double readShare(const QString& picture, const QStringList& lines, const QString& out)
{
    // The reader's exit code must be 0. If the output file is missing, readAll gives an empty text
    // to score.
    EXPECT_EQ(runReader({ QStringLiteral("0"), QStringLiteral("2"), picture, out }), 0);
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    return wordShare(wordsOf(lines.join(u' ')), QString::fromUtf8(f.readAll()));
}

}

TEST_F(Library, SkewMeasuredWithinAFifthOfADegree)
{
    for (double angle : { -6.0, -3.0, 0.0, 3.0, 6.0 }) {
        // arg(double) formats 3.0 as "3" and -6.0 as "-6", so this loop writes the skew3.jpg that
        // the deskew check below reads.
        const QString name = QStringLiteral("skew%1.jpg").arg(angle);
        ASSERT_TRUE(textPage(sentenceLines(12), { 1600, 1200 }, 36, angle).save(dir.filePath(name), "JPG", 90));
        EXPECT_NEAR(getSkewAngle(file(name)), angle, 0.2) << angle;
    }
    // Deskewing reports what it corrected and leaves a level page.
    EXPECT_NEAR(deskewImage(file(QStringLiteral("skew3.jpg")), file(QStringLiteral("level.jpg"))), 3.0, 0.2);
    EXPECT_NEAR(getSkewAngle(file(QStringLiteral("level.jpg"))), 0.0, 0.2);
    // A blank page has no lines to measure; a file that is no picture is not measured at all.
    ASSERT_TRUE(textPage({}, { 800, 600 }).save(dir.filePath(QStringLiteral("blank.png"))));
    // An empty page must give exactly 0, while an unreadable file gives the distinct value -999.
    EXPECT_EQ(getSkewAngle(file(QStringLiteral("blank.png"))), 0.0);
    EXPECT_EQ(getSkewAngle(file(QStringLiteral("missing.jpg"))), -999.0);
    EXPECT_EQ(deskewImage(file(QStringLiteral("missing.jpg")), file(QStringLiteral("out.jpg"))), -999.0);
    // A failed deskew must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.jpg"))));
}

TEST_F(Library, QuarterTurnsSwapWidthAndHeight)
{
    ASSERT_TRUE(textPage({ QStringLiteral("Up") }, { 300, 200 }).save(dir.filePath(QStringLiteral("page.png"))));
    struct Case {
        uint32_t angle;
        QSize size;
    };
    // Angles come to the nearest quarter turn.
    for (const Case& c : { Case { 90, { 200, 300 } }, Case { 180, { 300, 200 } }, Case { 270, { 200, 300 } },
             Case { 0, { 300, 200 } }, Case { 450, { 200, 300 } }, Case { 100, { 200, 300 } } }) {
        // Removing the previous result means a rotation that writes nothing loads as a null image
        // and fails the size check, rather than passing on a stale file.
        QFile::remove(dir.filePath(QStringLiteral("turned.png")));
        rotateImage(file(QStringLiteral("page.png")), file(QStringLiteral("turned.png")), c.angle);
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("turned.png"))).size(), c.size) << c.angle;
    }
    // A quarter turn clockwise takes the top left corner to the top right.
    QImage marked(300, 200, QImage::Format_RGB32);
    marked.fill(Qt::white);
    QPainter(&marked).fillRect(0, 0, 40, 40, Qt::black);
    ASSERT_TRUE(marked.save(dir.filePath(QStringLiteral("marked.png"))));
    rotateImage(file(QStringLiteral("marked.png")), file(QStringLiteral("turned.png")), 90);
    const QImage turned(dir.filePath(QStringLiteral("turned.png")));
    // After the clockwise turn the page is 200x300 and the black square covers x 160 to 199, y 0
    // to 39. Pixel (190,10) must therefore be dark and (10,10) light.
    EXPECT_LT(qGray(turned.pixel(190, 10)), 64);
    EXPECT_GT(qGray(turned.pixel(10, 10)), 192);
}

TEST_F(Library, WholeProcessMakesARuledSpeckledSkewedPageReadable)
{
    const QStringList lines = sentenceLines(14);
    ASSERT_TRUE(notebookPage(lines, 1.5).save(dir.filePath(QStringLiteral("raw.jpg")), "JPG", 90));
    // The page is skewed 1.5 degrees, and the cleaned result must measure level within 0.2.
    imageProcess(file(QStringLiteral("raw.jpg")), file(QStringLiteral("clean.jpg")), 1, 1, 1, 40, 1, 0);
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("clean.jpg"))));
    EXPECT_NEAR(getSkewAngle(file(QStringLiteral("clean.jpg"))), 0.0, 0.2);

    const double raw = readShare(dir.filePath(QStringLiteral("raw.jpg")), lines, dir.filePath(QStringLiteral("raw.txt")));
    const double clean = readShare(dir.filePath(QStringLiteral("clean.jpg")), lines, dir.filePath(QStringLiteral("clean.txt")));
    // The cleaned page must give at least 0.9 of the words, and at least 0.2 more than the raw
    // page gives.
    EXPECT_GE(clean, 0.9);
    EXPECT_GE(clean - raw, 0.2) << "raw " << raw << ", cleaned " << clean;

    // Options out of range are brought into range: a MinPixel that wrapped round does not blank it.
    imageProcess(file(QStringLiteral("raw.jpg")), file(QStringLiteral("wrapped.jpg")), 1, 1, 1, 4294967295u, 0, 7);
    EXPECT_GE(readShare(dir.filePath(QStringLiteral("wrapped.jpg")), lines, dir.filePath(QStringLiteral("wrapped.txt"))), 0.5);
}

// Pages as the camera sees them, Korean serif pages included, whose dense letters score the text
// lines no higher than a page without text scores its grain.
TEST_F(Library, SkewOfCameraPagesInKoreanAndEnglishMeasuredWithinAFifthOfADegree)
{
    struct Sample {
        const char* family;
        QStringList (*passage)();
    };
    // Korean appears in both a serif and a sans face. The mixed passage uses the serif Korean
    // face.
    for (const Sample& s : { Sample { "NanumMyeongjo", koreanPassage }, Sample { "NanumGothic", koreanPassage },
             Sample { "DejaVu Serif", englishPassage }, Sample { "DejaVu Sans", englishPassage },
             Sample { "NanumMyeongjo", mixedPassage } }) {
        for (double angle : { -5.0, -3.0, -1.5, 0.0, 0.5, 2.5, 4.0, 5.0 }) {
            CameraLook look;
            look.skewDegrees = angle;
            // Each angle gets its own grain. For example, -5 gives seed 50 and 2.5 gives 125, and
            // -1.5 converts to 85.
            look.seed = quint32(angle * 10 + 100);
            // One file name is overwritten on every pass.
            const QString name = QStringLiteral("page.jpg");
            ASSERT_TRUE(cameraPage(s.passage(), QString::fromLatin1(s.family), look).picture.save(dir.filePath(name), "JPG", 88));
            EXPECT_NEAR(getSkewAngle(file(name)), angle, 0.2) << s.family << " " << angle;
        }
    }
}

// Serif Korean: Leptonica's confidence in the angle of one half of such a page, or of both, is
// often nil, its least score small beside the half's size, though the angle it found is right.
// The halves' angles still have to agree.
TEST_F(Library, SkewOfSerifKoreanPagesWhoseHalvesScoreLowMeasuredWithinAFifthOfADegree)
{
    struct Case {
        QStringList (*passage)();
        double angle;
        quint32 seed;
    };
    // The last three cases keep the seed a default CameraLook has, so that only the passage and
    // angle vary.
    const quint32 usualSeed = CameraLook().seed;
    for (const Case& c : { Case { attachedPassage, -2.5, 75 }, Case { attachedPassage, -2.5, 79 }, Case { attachedPassage, 2.5, 82 },
             Case { attachedPassage, 1.5, 75 }, Case { attachedPassage, -3.0, 80 },
             // Neither half vouched for.
             Case { datesPassage, 2.0, usualSeed }, Case { measuresPassage, 2.0, usualSeed }, Case { namesPassage, -3.0, usualSeed } }) {
        CameraLook look;
        look.skewDegrees = c.angle;
        look.seed = c.seed;
        const QString name = QStringLiteral("page.jpg");
        ASSERT_TRUE(cameraPage(c.passage(), QStringLiteral("NanumMyeongjo"), look).picture.save(dir.filePath(name), "JPG", 88));
        // The passage's first line is printed so that a failure can be told apart between cases
        // with the same angle and seed.
        EXPECT_NEAR(getSkewAngle(file(name)), c.angle, 0.2) << c.angle << " seed " << c.seed << " " << qPrintable(c.passage().first());
    }
}

// Too little text to tell gives no angle at all, whatever the marks on the page suggest.
TEST_F(Library, PageWithoutEnoughTextHasNoSkew)
{
    CameraLook look;
    // This skew applies to the camera pages only; the blobs and strokes pictures are drawn level.
    look.skewDegrees = 3;
    QImage blobs(1600, 1200, QImage::Format_RGB32);
    blobs.fill(Qt::white);
    // The copy shares its pixels with blobs until painting on blobs detaches them, so strokes
    // starts as a separate white page.
    QImage strokes = blobs;
    {
        QPainter p(&blobs);
        // One seeded generator feeds both pictures in turn, so the strokes depend on the blobs
        // having been drawn first.
        QRandomGenerator random(5);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 60; ++i) {
            p.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
            p.drawEllipse(QPointF(random.bounded(1600), random.bounded(1200)), random.bounded(20, 200), random.bounded(20, 200));
        }
        QPainter q(&strokes);
        for (int i = 0; i < 3000; ++i) {
            // Each stroke gets a random dark colour, every channel below 100, across the whole
            // page.
            q.setPen(QColor(random.bounded(100), random.bounded(100), random.bounded(100)));
            q.drawLine(QPointF(random.bounded(1600), random.bounded(1200)), QPointF(random.bounded(1600), random.bounded(1200)));
        }
    }
    struct Case {
        const char* what;
        QImage picture;
    };
    for (const Case& c : { Case { "blank paper with its grain", cameraPage({}, QStringLiteral("DejaVu Sans"), look).picture },
             Case { "a single word", cameraPage({ QStringLiteral("Hello") }, QStringLiteral("DejaVu Sans"), look).picture },
             Case { "two short Korean lines", cameraPage({ QStringLiteral("월요일 아침에 우리 반 학생들은 학교 뒤에 있는 강으로 가서 물이 얼마나 빨리 흐르는지 재어 보았습니다. 모둠마다 초시계를 가지고 갔습니다.") }, QStringLiteral("NanumMyeongjo"), look).picture },
             Case { "a picture of coloured blobs", blobs }, Case { "strokes every which way", strokes } }) {
        ASSERT_TRUE(c.picture.save(dir.filePath(QStringLiteral("notext.jpg")), "JPG", 88));
        // Exactly 0 is required, not a near value, for each of the five cases.
        EXPECT_EQ(getSkewAngle(file(QStringLiteral("notext.jpg"))), 0.0) << c.what;
    }
}
