// Where a single page may be cut in two so that two engines read it side by side.
#include "PageSplit.h"
#include "support/CameraPages.h"
#include "support/ReadingPassages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

using namespace ocrtest;

namespace {

// The blank band of rows around `row` in the picture: rows with no dark pixel.
int blankBandAround(const QImage& picture, int row)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    auto blank = [&](int y) {
        const uchar* line = grey.constScanLine(y);
        return std::none_of(line, line + grey.width(), [](uchar v) { return v < 128; });
    };
    if (!blank(row))
        return 0;
    int top = row, bottom = row;
    while (top > 0 && blank(top - 1))
        --top;
    while (bottom + 1 < grey.height() && blank(bottom + 1))
        ++bottom;
    return bottom - top + 1;
}

int cutOf(const QImage& picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    if (!picture.save(file))
        return -2;
    Pix* pix = pixRead(QFile::encodeName(file).constData());
    const int cut = pix ? reader::splitRow(pix) : -2;
    pixDestroy(&pix);
    return cut;
}

}

TEST(PageSplit, CutsOnlyBetweenParagraphs)
{
    CameraLook look;
    look.noiseSigma = 0;
    // Four paragraphs: the cut lies in a gap a blank line wide, between two of them.
    const CameraPage paragraphs = cameraPage(englishPassage(), QStringLiteral("DejaVu Sans"), look);
    const int cut = cutOf(paragraphs.picture);
    ASSERT_GE(cut, 0);
    EXPECT_GE(blankBandAround(paragraphs.picture, cut), int(look.pixelSize * look.lineSpacing));

    // One long paragraph: only gaps between lines, where the engine would end a paragraph that does
    // not end; read whole.
    const CameraPage oneParagraph = cameraPage({ englishPassage().join(u' ') }, QStringLiteral("DejaVu Sans"), look);
    ASSERT_GT(oneParagraph.lines.size(), 8);
    EXPECT_EQ(cutOf(oneParagraph.picture), -1);
    // Korean letters have gaps inside them thinner than a line gap; they are no paragraph gap either.
    const CameraPage korean = cameraPage({ koreanPassage().join(u' ') }, QStringLiteral("NanumMyeongjo"), look);
    EXPECT_EQ(cutOf(korean.picture), -1);
    // Nothing on the page, nothing to cut.
    EXPECT_EQ(cutOf(cameraPage({}, QStringLiteral("DejaVu Sans"), look).picture), -1);
}
