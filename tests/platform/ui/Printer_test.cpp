/*
 * Sends pictures to Printer::printStretched with its output redirected into a PDF file in a
 * temporary folder, then reads the raw bytes back. The tests count the pages, look for image
 * objects and a landscape media box, and check that empty input writes nothing.
 */
#include "platform/ui/Printer.h"

#include "tests/support/FileBytes.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets the printer's output file while it lives and clears it with an empty string when destroyed;
// the temporary folder, and the PDF inside it, go away with it.
class PdfOutput {
public:
    PdfOutput() { ui::Printer::setOutputFileForTesting(file()); }
    ~PdfOutput() { ui::Printer::setOutputFileForTesting(QString()); }
    QString file() const { return m_dir.filePath("out.pdf"); }

private:
    QTemporaryDir m_dir;
};

QImage picture(QRgb color)
{
    QImage img(64, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return img;
}

qsizetype pdfPages(const QByteArray& pdf)
{
    // The lookahead keeps "/Type /Pages", the page tree node, from being counted: only single
    // pages match.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return QString::fromLatin1(pdf).count(page);
}

} // namespace

TEST(Printer, OnePdfPagePerPicture)
{
    for (int n : {1, 3}) {
        PdfOutput out;
        QList<QImage> pictures;
        for (int i = 0; i < n; ++i)
            pictures << picture(0xFF000000u | QRgb(0x203040 * (i + 1)));
        ASSERT_TRUE(ui::Printer::printStretched(pictures));
        const QByteArray pdf = testfiles::ReadBytes(out.file());
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
        EXPECT_EQ(pdfPages(pdf), n);
        EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    }
}

TEST(Printer, PagesAreLandscape)
{
    PdfOutput out;
    ASSERT_TRUE(ui::Printer::printStretched({picture(0xFF808080)}));
    const QByteArray pdf = testfiles::ReadBytes(out.file());
    // Captures the width and height from a media box that starts at 0 0; a landscape page has the
    // width larger.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    const auto m = box.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST(Printer, NothingOrAnEmptyPictureIsRefused)
{
    PdfOutput out;
    EXPECT_FALSE(ui::Printer::printStretched({}));
    EXPECT_FALSE(ui::Printer::printStretched({picture(0xFF000000), QImage()}));
    // Neither refused call writes anything, so the bytes read back from the output file are empty.
    EXPECT_TRUE(testfiles::ReadBytes(out.file()).isEmpty());
}
