// test-needs: ocrassist
// The OCR settings window as a teacher of the e-book edition meets it: a camera picture of a page,
// its measured skew, the clean-up tried on it, and the options kept or dropped.
#include "doctools/unitFormOCRTool.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "doctools/unitOCRAssist.h"
#include "platform/ui/MessageBox.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/unitDefine.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString realLibrary()
{
    return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/Zerith/OCR/libocrassist.so");
}

// A page under the camera: desk around it, turned by ADegrees, ruled lines between the text lines.
QImage cameraPage(double ADegrees)
{
    // The 1024x768 size matches the size the window's own sample page is expected to have when it
    // is opened without a snapshot.
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x7a, 0x70));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Turning about the centre (512, 384) and translating back keeps the page in view, so
    // everything below is drawn in the coordinates of an unturned page.
    p.translate(512, 384);
    p.rotate(ADegrees);
    p.translate(-512, -384);
    // The page spans x 150..874 and y 40..728 and is paler than the desk, so its edges stand out
    // from the background.
    p.fillRect(QRect(150, 40, 724, 688), QColor(0xf4, 0xf2, 0xec));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(24);
    p.setFont(f);
    for (int i = 0; i < 10; ++i) {
        // Baselines run from 110 to 110 + 9 * 58 = 632. The ruled line sits 12 px below each, the
        // lowest at 644, still inside the page bottom at 728.
        const int y = 110 + i * 58;
        p.setPen(Qt::black);
        p.drawText(190, y, QStringLiteral("Line %1 of the water cycle page, read aloud.").arg(i + 1));
        // The ruled lines are 3 px thick and dark blue. These are the lines the RemoveLines option
        // is tried on.
        p.setPen(QPen(QColor(0x30, 0x30, 0x60), 3));
        p.drawLine(180, y + 12, 844, y + 12);
    }
    return image;
}

// Brings any bitmap to the sample's RGB32 format, so an equality check compares pixels and not
// formats.
QImage plain(const TvxBitmap& b) { return b.image().convertToFormat(QImage::Format_RGB32); }

// Presses and releases the left button at the centre of the control's absolute rectangle, used as
// a position in the scene's native widget.
void click(TFormOCRTool& form, ui::Object* AControl)
{
    QWidget* view = form.scene().nativeWidget();
    const QPointF c = AControl->absoluteRect().center();
    const QPointF global = view->mapToGlobal(c.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, c, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers each event at once. The processEvents at the end runs whatever the click
    // queued before the caller checks the result.
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    QCoreApplication::processEvents();
}

std::optional<double> numberIn(const QString& AText)
{
    // Needs digits on both sides of a decimal point, so the " - " placeholder of an unmeasured
    // angle and whole numbers give no match. Only the first match counts: "  -4.1도" gives -4.1.
    static const QRegularExpression re(QStringLiteral("-?[0-9]+\\.[0-9]"));
    const auto m = re.match(AText);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0).toDouble();
}

QByteArray fileBytes(const QString& AName)
{
    QFile f(AName);
    // A file that cannot be opened reads as an empty array. This is why the close case asserts
    // that the stored file is not empty before comparing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's objects the window works with, in a user folder of its own, edition 1.
class OCRToolGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Language and OCRConfig are program-wide objects the window reads. Both are rooted in the
        // fixture's own temporary home folder.
        SetProgramEditionForTesting(1);
        Language = std::make_unique<TLanguage>(folder(), folder());
        OCRConfig = std::make_unique<TOCRConfig>(folder());
    }
    void TearDown() override
    {
        // The window is destroyed first, and its global pointer is cleared, before the objects it
        // works with go. The edition goes back to 0 last.
        form.reset();
        FormOCRTool = nullptr;
        OCRAssist.reset();
        OCRConfig.reset();
        Language.reset();
        SetProgramEditionForTesting(0);
    }
    QString folder() const { return home.path() + u'/'; }
    QString iniFile() const { return home.file(QStringLiteral("ocrconfig.ini")); }

    void open(const QString& ALibrary, const QImage& ASample)
    {
        // A new clean-up wrapper is made for each open, so a path that does not exist gives an
        // unloaded wrapper.
        OCRAssist = std::make_unique<TOCRAssist>(ALibrary, home.file(QStringLiteral("temp")));
        form = ui::Form::create<TFormOCRTool>();
        FormOCRTool = form.get();
        // Execute only starts the show. The wait for the native widget to be visible, plus a 100
        // ms pump, lets the window settle before its controls are read.
        form->Execute(ASample);
        ASSERT_TRUE(pumpUntil([&] { return form->scene().nativeWidget()->isVisible(); }));
        pumpFor(100);
    }

    // Writes the settings as the program's exit does and reads them back as its next start.
    TOCRConfigRecord restart()
    {
        // Destroying the config writes its Value, and the new one reads the ini back. The returned
        // record is what the next start would see.
        OCRConfig.reset();
        OCRConfig = std::make_unique<TOCRConfig>(folder());
        return OCRConfig->Value;
    }

    TempHome home;
    ui::FormPtr<TFormOCRTool> form;
};

} // namespace

TEST_F(OCRToolGui, CameraPictureIsMeasuredCleanedUpAndTheOptionsKeptByOk)
{
    // Needs the real library from the build tree. Without it the measuring and clean-up checked
    // below cannot happen.
    ASSERT_TRUE(QFile::exists(realLibrary()));
    // Records each message box instead of showing it, so the test can count and read them.
    ui::MessageBoxDouble boxes;
    const QImage sample = cameraPage(4.0);
    open(realLibrary(), sample);
    ASSERT_TRUE(OCRAssist->Loaded());

    // The snapshot is the sample, and its skew is in the label.
    EXPECT_EQ(plain(form->imgOriginal->bitmap()), sample);
    const auto angle = numberIn(form->lblSkewAngle->text());
    ASSERT_TRUE(angle) << qPrintable(form->lblSkewAngle->text());
    // The sign of the angle is the library's and is not checked. Only the size must be within 0.5
    // of the 4 degrees drawn.
    EXPECT_NEAR(std::abs(*angle), 4.0, 0.5);
    // There is no result image until Apply.
    EXPECT_TRUE(form->imgResult->bitmap().isEmpty());

    click(*form, form->chkDeskew);
    click(*form, form->chkRemoveLines);
    // The clicks must have turned both options on, which holds because the stored options start
    // with them off.
    ASSERT_TRUE(form->chkDeskew->isChecked());
    ASSERT_TRUE(form->chkRemoveLines->isChecked());
    click(*form, form->btnApply);

    // The result is the page set straight, and Apply has already stored the options.
    const TvxBitmap& result = form->imgResult->bitmap();
    ASSERT_FALSE(result.isEmpty());
    EXPECT_NE(plain(result), sample);
    // The library measures its own result again. Under 1 degree means the 4 degree turn was taken
    // out.
    EXPECT_LT(std::abs(OCRAssist->GetSkewAngle(result)), 1.0);
    EXPECT_TRUE(OCRConfig->Value.Deskew);
    EXPECT_TRUE(OCRConfig->Value.RemoveLines);
    EXPECT_TRUE(boxes.shown.isEmpty()) << "a clean-up that worked needs no word";
    // The original stays as it was.
    EXPECT_EQ(plain(form->imgOriginal->bitmap()), sample);

    pumpFor(200);
    // The screenshot goes to the build folder, or to the current folder when the variable is
    // unset.
    const QString dir = qEnvironmentVariable("VORNVIEW_BINARY_DIR", QStringLiteral("."));
    EXPECT_TRUE(form->scene().grab().save(dir + QStringLiteral("/ocrtool.png")));

    // The spin boxes and combo are set directly rather than clicked. Only OK is expected to store
    // them.
    form->spnDilate->setValue(3);
    form->spnMinPixel->setValue(12);
    form->cmbRotation->setItemIndex(2);
    click(*form, form->btnOk);
    EXPECT_FALSE(form->visible());
    const TOCRConfigRecord kept = restart();
    EXPECT_TRUE(kept.Deskew);
    EXPECT_TRUE(kept.RemoveLines);
    // Greyscale was never touched, so it keeps its stored false.
    EXPECT_FALSE(kept.Greyscale);
    EXPECT_EQ(kept.Dilate, 3);
    EXPECT_EQ(kept.MinPixel, 12);
    EXPECT_EQ(kept.Rotation, 2);
}

TEST_F(OCRToolGui, CloseLeavesTheStoredOptionsAlone)
{
    // Changed on the live record, then written by restart, so the ini file holds Greyscale and
    // Dilate 2 before the window opens.
    OCRConfig->Value.Greyscale = true;
    OCRConfig->Value.Dilate = 2;
    restart();
    const QByteArray before = fileBytes(iniFile());
    ASSERT_FALSE(before.isEmpty());

    open(realLibrary(), cameraPage(2.0));
    // The controls start from the stored options.
    EXPECT_TRUE(form->chkGreyScale->isChecked());
    EXPECT_EQ(form->spnDilate->value(), 2);

    click(*form, form->chkGreyScale);
    click(*form, form->chkUseAssist);
    form->spnDilate->setValue(9);
    click(*form, form->btnClose);
    EXPECT_FALSE(form->visible());
    // The controls keep what the user changed until the next store.
    EXPECT_FALSE(form->chkGreyScale->isChecked());

    restart();
    // restart writes the Value it holds. Identical bytes show that Close stored nothing of the
    // changes made in the window.
    EXPECT_EQ(fileBytes(iniFile()), before);

    // Shown again, the window keeps its label and does not measure again.
    const QString label = form->lblSkewAngle->text();
    // An empty image is passed on the second show. The label must still be the one measured at the
    // first show.
    form->Execute(QImage());
    pumpFor(50);
    EXPECT_EQ(form->lblSkewAngle->text(), label);
}

TEST_F(OCRToolGui, WithoutTheLibraryTheLabelAndApplySayThatItIsMissing)
{
    ui::MessageBoxDouble boxes;
    const QImage sample = cameraPage(3.0);
    // A library path under the temporary home that does not exist, so the wrapper loads nothing.
    open(home.file(QStringLiteral("missing/libocrassist.so")), sample);
    ASSERT_FALSE(OCRAssist->Loaded());

    const QString label = form->lblSkewAngle->text();
    EXPECT_FALSE(numberIn(label)) << qPrintable(label);
    // The label is exactly the language's no-assist text, and that text names the library.
    EXPECT_EQ(label, Language->u_OCRConfig().txtNoAssist);
    EXPECT_TRUE(label.contains(QStringLiteral("ocrassist"))) << qPrintable(label);
    EXPECT_TRUE(boxes.shown.isEmpty()) << "showing the window asks nothing";

    click(*form, form->btnApply);
    // Without the library, Apply shows the unchanged sample as the result and warns once with the
    // same text.
    EXPECT_EQ(plain(form->imgResult->bitmap()), sample);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, Language->u_OCRConfig().txtNoAssist);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Warning);
}


TEST(OCRToolAngleText, MeasuredAnglesOnlyShowANumber)
{
    // printf-style pattern. %5.1f pads to five characters, so 3.14159 becomes "  3.1" and -0.04
    // becomes " -0.0".
    const QString pattern = QString::fromUtf8("원본의 기울기는 %5.1f도 입니다");
    struct Case {
        QString pattern;
        double angle;
        QString expected;
    };
    // NotMeasured and NaN both replace the whole conversion with " - ". The "%%" of a pattern
    // still becomes "%", and a pattern with no conversion comes back as it is.
    const Case cases[] = {
        { pattern, 3.14159, QString::fromUtf8("원본의 기울기는   3.1도 입니다") },
        { pattern, -0.04, QString::fromUtf8("원본의 기울기는  -0.0도 입니다") },
        { pattern, TOCRAssist::NotMeasured, QString::fromUtf8("원본의 기울기는  - 도 입니다") },
        { pattern, std::nan(""), QString::fromUtf8("원본의 기울기는  - 도 입니다") },
        { QStringLiteral("Skew %.2f%%"), TOCRAssist::NotMeasured, QStringLiteral("Skew  - %") },
        { QStringLiteral("Skew %.2f%%"), 1.5, QStringLiteral("Skew 1.50%") },
        { QStringLiteral("No number here"), TOCRAssist::NotMeasured, QStringLiteral("No number here") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFormOCRTool::SkewAngleText(c.pattern, c.angle), c.expected) << qPrintable(c.pattern);
}

TEST_F(OCRToolGui, WithoutASnapshotOurOwnSamplePageIsMeasured)
{
    open(realLibrary(), QImage());
    // With no snapshot, the window's own 1024x768 page is shown and measured at about 3 degrees.
    EXPECT_EQ(form->imgOriginal->bitmap().image().size(), QSize(1024, 768));
    const auto angle = numberIn(form->lblSkewAngle->text());
    ASSERT_TRUE(angle) << qPrintable(form->lblSkewAngle->text());
    EXPECT_NEAR(std::abs(*angle), 3.0, 0.5);
}

// The window is made hidden at start and most runs never open it: the sample page is drawn at the
// first show, not while the program starts.
TEST_F(OCRToolGui, OwnSamplePageIsDrawnAtTheFirstShowNotWhenTheWindowIsMade)
{
    OCRAssist = std::make_unique<TOCRAssist>(realLibrary(), home.file(QStringLiteral("temp")));
    form = ui::Form::create<TFormOCRTool>();
    FormOCRTool = form.get();
    // Made but not yet shown, the window has no original image drawn.
    EXPECT_TRUE(form->imgOriginal->bitmap().isEmpty());
    form->Execute(QImage());
    ASSERT_TRUE(pumpUntil([&] { return form->scene().nativeWidget()->isVisible(); }));
    EXPECT_EQ(form->imgOriginal->bitmap().image().size(), QSize(1024, 768));
}
