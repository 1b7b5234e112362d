// test-needs: ocrassist fake_ocrassist_full fake_ocrassist_no_GetSkewAngle fake_ocrassist_no_DeskewImage fake_ocrassist_no_RotateImage fake_ocrassist_no_DespeckleDilate fake_ocrassist_no_GreyScale fake_ocrassist_no_RemoveLines fake_ocrassist_no_ImageProcess fake_ocrassist_no_output fake_ocrassist_garbage
// The clean-up library wrapper against fake libraries: what reaches the library, what comes back,
// and what is left behind.
#include "doctools/unitOCRAssist.h"
#include "common/unitTools.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString fake(const QString& variant)
{
    // Each fake variant is a build of its own under fakes/ocrassist/<variant>, found through the
    // build folder variable.
    return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/fakes/ocrassist/%1/libocrassist.so").arg(variant);
}

// 40x30 by default. The fakes answer with a 3x2 picture, so a changed destination is easy to tell
// apart.
TvxBitmap picture(QColor color, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return TvxBitmap(image);
}

class Fixture {
public:
    // temp is declared before assist, so it already exists when the wrapper is built with a folder
    // inside it, and it outlives the wrapper.
    explicit Fixture(const QString& variant)
        : assist(fake(variant), temp.filePath(QStringLiteral("ocr")))
    {
        // The fake libraries append one line per call to the file this variable names.
        qputenv("FAKE_OCR_LOG", temp.filePath(QStringLiteral("calls.log")).toLocal8Bit());
    }
    // Unset again so later fakes in the same process do not log.
    ~Fixture() { qunsetenv("FAKE_OCR_LOG"); }

    QStringList calls() const
    {
        QFile f(temp.filePath(QStringLiteral("calls.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the trailing newline.
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The folder current during the call is checked once, here, for every call.
        for (QString& l : lines) {
            EXPECT_TRUE(l.contains(QStringLiteral(" cwd=") + QDir::currentPath())) << qPrintable(l);
            // The folder is removed from each line once checked, so expected lines need not carry
            // it.
            l.remove(QRegularExpression(QStringLiteral(" cwd=\\S*")));
        }
        return lines;
    }
    // The wrapper's working folder, hidden files included. An empty list means nothing was left
    // behind.
    QStringList tempFiles() const { return QDir(temp.filePath(QStringLiteral("ocr"))).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir temp;
    TOCRAssist assist;
};

struct Operation {
    // The export's name, also the suffix of the fake variant that lacks it.
    const char* export_;
    // Runs the operation from source to destination; the result where it has one.
    std::function<double(TOCRAssist&, const TvxBitmap&, TvxBitmap&)> run;
    // The line the fake logs for the call, with the arguments as they reached the library.
    // ImageProcess's true/false/true shows as 1 0 1.
    const char* logged;
    // -1 for GetSkewAngle, which only measures and writes no destination.
    int grey; // the fake's output colour
};

const std::vector<Operation>& operations()
{
    static const std::vector<Operation> ops = {
        { "GetSkewAngle", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap&) { return a.GetSkewAngle(s); }, "GetSkewAngle jpeg300", -1 },
        { "DeskewImage", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap& d) { return a.DeskewImage(s, d); }, "DeskewImage jpeg300", 10 },
        { "RotateImage", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap& d) { a.RotateImage(s, d, 270); return 0.0; }, "RotateImage jpeg300 270", 20 },
        { "DespeckleDilate", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap& d) { a.DespeckleDilate(s, d, 7, 3); return 0.0; }, "DespeckleDilate jpeg300 7 3", 30 },
        { "GreyScale", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap& d) { a.GreyScale(s, d); return 0.0; }, "GreyScale jpeg300", 40 },
        { "RemoveLines", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap& d) { a.RemoveLines(s, d); return 0.0; }, "RemoveLines jpeg300", 50 },
        { "ImageProcess", [](TOCRAssist& a, const TvxBitmap& s, TvxBitmap& d) { a.ImageProcess(s, d, true, false, true, 12, 2, 90); return 0.0; },
            "ImageProcess jpeg300 1 0 1 12 2 90", 60 },
    };
    return ops;
}

// The full fake answers 2.5 for the skew and 1.25 for deskewing. A missing export gives
// NotMeasured. Operations without a result are wrapped to return 0.0.
double expectedResult(const Operation& op, bool present)
{
    const QByteArray name = op.export_;
    if (name == "GetSkewAngle")
        return present ? 2.5 : TOCRAssist::NotMeasured;
    if (name == "DeskewImage")
        return present ? 1.25 : TOCRAssist::NotMeasured;
    return 0.0;
}

}

TEST(unitOCRAssist, EveryOperationWithTheFullLibrary)
{
    // The current folder is compared after all calls, so the wrapper must leave it as it found it.
    const QString cwd = QDir::currentPath();
    Fixture f(QStringLiteral("full"));
    ASSERT_TRUE(f.assist.Loaded());
    QStringList expectedCalls;
    for (const Operation& op : operations()) {
        const TvxBitmap source = picture(Qt::red);
        // An 8x8 blue destination, so a replacement by the fake's 3x2 output shows.
        TvxBitmap dest = picture(Qt::blue, 8, 8);
        EXPECT_EQ(op.run(f.assist, source, dest), expectedResult(op, true)) << op.export_;
        expectedCalls << QString::fromLatin1(op.logged);
        if (op.grey >= 0) {
            EXPECT_EQ(dest.image().size(), QSize(3, 2)) << op.export_;
            EXPECT_EQ(qGray(dest.image().pixel(1, 1)), op.grey) << op.export_;
        }
        EXPECT_EQ(source.image().size(), QSize(40, 30)) << "the source stays as it was";
        EXPECT_EQ(f.tempFiles(), QStringList()) << op.export_;
    }
    EXPECT_EQ(f.calls(), expectedCalls);
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(unitOCRAssist, EachMissingExportDisablesOnlyItsOperation)
{
    for (const Operation& missing : operations()) {
        Fixture f(QStringLiteral("no_") + QLatin1String(missing.export_));
        ASSERT_TRUE(f.assist.Loaded()) << missing.export_;
        QStringList expectedCalls;
        for (const Operation& op : operations()) {
            // The missing operation is picked by address within the same table.
            const bool present = &op != &missing;
            TvxBitmap dest = picture(Qt::blue, 8, 8);
            EXPECT_EQ(op.run(f.assist, picture(Qt::red), dest), expectedResult(op, present)) << op.export_;
            if (present)
                expectedCalls << QString::fromLatin1(op.logged);
            else
                EXPECT_EQ(dest.image().size(), QSize(8, 8)) << op.export_ << " missing: the destination stays";
        }
        EXPECT_EQ(f.calls(), expectedCalls) << missing.export_;
        EXPECT_EQ(f.tempFiles(), QStringList()) << missing.export_;
    }
}

TEST(unitOCRAssist, NoOutputOrGarbageLeavesTheDestinationAndNoFiles)
{
    // no_output writes nothing back and garbage writes something unreadable. In both, the
    // destination must keep its size and colour.
    for (const char* variant : { "no_output", "garbage" }) {
        Fixture f(QString::fromLatin1(variant));
        for (const Operation& op : operations()) {
            TvxBitmap dest = picture(Qt::blue, 8, 8);
            op.run(f.assist, picture(Qt::red), dest);
            EXPECT_EQ(dest.image().size(), QSize(8, 8)) << variant << " " << op.export_;
            EXPECT_EQ(dest.image().pixel(0, 0), QColor(Qt::blue).rgb()) << variant << " " << op.export_;
        }
        // The library is still called once for each operation, so the wrapper reaches it and then
        // rejects what comes back.
        EXPECT_EQ(f.calls().size(), qsizetype(operations().size())) << variant;
        EXPECT_EQ(f.tempFiles(), QStringList()) << variant;
    }
}

TEST(unitOCRAssist, WithoutTheLibraryNothingIsMeasuredOrChanged)
{
    QTemporaryDir temp;
    TOCRAssist assist(temp.filePath(QStringLiteral("nowhere/libocrassist.so")), temp.filePath(QStringLiteral("ocr")));
    EXPECT_FALSE(assist.Loaded());
    for (const Operation& op : operations()) {
        TvxBitmap dest = picture(Qt::blue, 8, 8);
        EXPECT_EQ(op.run(assist, picture(Qt::red), dest), expectedResult(op, false)) << op.export_;
        EXPECT_EQ(dest.image().size(), QSize(8, 8)) << op.export_;
    }
    // Dirs is included, so not even the working folder may be made when the library is missing.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST(unitOCRAssist, SameBitmapAsSourceAndDestinationAndTheFileForm)
{
    Fixture f(QStringLiteral("full"));
    TvxBitmap page = picture(Qt::red);
    // The same bitmap as source and destination ends up replaced by the fake's 3x2 output.
    f.assist.ImageProcess(page, page, false, false, false, 0, 1, 0);
    EXPECT_EQ(page.image().size(), QSize(3, 2));

    const QString file = f.temp.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(picture(Qt::green).saveToFile(file));
    // Arguments true, true, true, 4294967295, 0, 450 reach the library as 1 1 1 100 1 90.
    std::unique_ptr<TvxBitmap> out = f.assist.ImageProcess(file, true, true, true, 4294967295u, 0, 450);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->image().size(), QSize(3, 2));
    // Options out of range reach the library inside its range.
    EXPECT_EQ(f.calls().last(), QStringLiteral("ImageProcess jpeg300 1 1 1 100 1 90"));
    // A file that does not exist still gives a bitmap object, but an empty one.
    EXPECT_TRUE(f.assist.ImageProcess(f.temp.filePath(QStringLiteral("none.png")), false, false, false, 0, 1, 0)->isEmpty());
}

TEST(unitOCRAssist, ProgramWideInstanceTakesTheLibraryOfTheOcrFolder)
{
    // The build tree's own OCR folder, as the program finds it beside itself.
    qputenv("VORNVIEW_PROGRAM_FILES", qgetenv("VORNVIEW_BINARY_DIR"));
    unitTools_Initialization();
    unitOCRAssist::Initialization();
    // Initialization creates the program-wide OCRAssist, and Finalization clears it again.
    ASSERT_TRUE(OCRAssist);
    EXPECT_TRUE(OCRAssist->Loaded());
    // A blank page shows no lines, so no skew: measured, unlike a missing library's answer.
    EXPECT_EQ(OCRAssist->GetSkewAngle(picture(Qt::white, 200, 100)), 0.0);
    unitOCRAssist::Finalization();
    EXPECT_FALSE(OCRAssist);

    qputenv("VORNVIEW_PROGRAM_FILES", "/nonexistent");
    // With no OCR folder, the instance is still made but not loaded, and it measures nothing.
    unitOCRAssist::Initialization();
    EXPECT_FALSE(OCRAssist->Loaded());
    EXPECT_EQ(OCRAssist->GetSkewAngle(picture(Qt::white)), TOCRAssist::NotMeasured);
    unitOCRAssist::Finalization();
    unitTools_Finalization();
    qunsetenv("VORNVIEW_PROGRAM_FILES");
}

namespace {

bool ocrAssistMapped()
{
    // The process's memory map lists every mapped file by path, so the library's name appears once
    // it is loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libocrassist.so");
}

}

TEST(unitOCRAssist, TheProgramWideInstanceLoadsItsLibraryWhenFirstNeededNotWhenMade)
{
    qputenv("VORNVIEW_PROGRAM_FILES", qgetenv("VORNVIEW_BINARY_DIR"));
    unitTools_Initialization();
    unitOCRAssist::Initialization();
    ASSERT_TRUE(OCRAssist);
    // Right after Initialization the library is not yet mapped. LoadNow is what maps it.
    EXPECT_FALSE(ocrAssistMapped());
    OCRAssist->LoadNow();
    EXPECT_TRUE(ocrAssistMapped());
    // Loaded once: asking again keeps the same library.
    EXPECT_TRUE(OCRAssist->Loaded());
    EXPECT_EQ(OCRAssist->GetSkewAngle(picture(Qt::white, 200, 100)), 0.0);
    unitOCRAssist::Finalization();
    unitTools_Finalization();
    qunsetenv("VORNVIEW_PROGRAM_FILES");
}
