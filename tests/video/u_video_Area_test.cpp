// The live window's area selection: the crop against the frame at every turn, zoom and placing,
// the drags that select nothing, the area's pictures and OCR, and stills during a timed series.
#include "video/u_video.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "doctools/u_tts.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/gfx/ImageCodec.h"
#include "support/FakeReader.h"
#include "support/JpegDensity.h"
#include "support/TempHome.h"
#include "video/FakeCaptureLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Both sizes stay under 256, so the red and green channels hold a pixel's column and row exactly,
// with no wrap.
constexpr int FrameW = 200;
constexpr int FrameH = 120;

// Every pixel tells where it is: red its column, green its row.
QImage CoordinateFrame()
{
    QImage f(FrameW, FrameH, QImage::Format_RGB32);
    for (int y = 0; y < FrameH; ++y)
        for (int x = 0; x < FrameW; ++x)
            f.setPixel(x, y, qRgb(x, y, 77));
    return f;
}

// Each test gets a video form on the fake camera, showing the coordinate frame at its own size
// with area selection on, and message boxes recorded in boxes instead of being shown.
class AreaTest : public testing::Test {
protected:
    void SetUp() override
    {
        u_Config::Initialization();
        u_Language::Initialization();
        // Stills go into the temporary home. The board folder starts empty, so each test that
        // needs one sets it itself.
        Config->DefaultConfig.SavePath = home.file("shots");
        Config->DefaultConfig.BoardSavePath.clear();
        form = ui::Form::create<TVideoForm>(std::make_unique<FakeCaptureLayer>(camera));
        form->setBounds(0, 0, 1400, 900);
        // The frame item gets the picture's own size, so at zoom 1 one layout unit covers one
        // frame pixel.
        form->ImgFrame->TakeFrame(CoordinateFrame());
        form->ImgFrame->setSize(FrameW, FrameH);
        form->SetModeArea(true);
    }
    void TearDown() override
    {
        // ProgramEdition is global and some tests change it; FEdition captured its value when the
        // fixture was built, before SetUp.
        ProgramEdition = FEdition;
        // The form is destroyed before the units that SetUp started ahead of it are finalized.
        form.reset();
        u_Language::Finalization();
        u_Config::Finalization();
    }
    void Place(float AZoom, float AAngle)
    {
        form->ImgFrame->setScale(AZoom);
        // Every test places the picture at (200, 150). At zoom 1 with no turn the box is then
        // (200, 150, 200, 120), and a selection at (210, 160) begins at frame pixel (10, 10).
        form->ImgFrame->setPosition(200, 150);
        form->SetRotateAngle(AAngle);
    }
    // A left-button drag on the frame layout, in its coordinates.
    void Drag(QPointF AFrom, QPointF ATo)
    {
        ui::Object* l = form->LayoutFrame;
        // Down, a move to the midpoint, a move to the end, then up: the selection sees real motion
        // before it is released.
        l->OnMouseDown(l, ui::MouseButton::Left, {}, float(AFrom.x()), float(AFrom.y()));
        l->OnMouseMove(l, {}, float((AFrom.x() + ATo.x()) / 2), float((AFrom.y() + ATo.y()) / 2));
        l->OnMouseMove(l, {}, float(ATo.x()), float(ATo.y()));
        l->OnMouseUp(l, ui::MouseButton::Left, {}, float(ATo.x()), float(ATo.y()));
    }
    void Select(const QRectF& R) { Drag(R.topLeft(), R.bottomRight()); }
    // The box the turned and zoomed picture fills, in the frame layout's coordinates.
    QRectF Box() const
    {
        // The picture's rectangle mapped through the item's scale, turn and position. At a quarter
        // turn and zoom 1.5 the box is 180 wide and 300 tall.
        return form->ImgFrame->transformToParent().mapRect(QRectF(0, 0, FrameW, FrameH));
    }
    bool Told(const QString& AText) const
    {
        // True when any recorded message box contains AText.
        for (const auto& b : boxes.shown)
            if (b.text.contains(AText))
                return true;
        return false;
    }

    int32_t FEdition = ProgramEdition;
    TempHome home;
    // Records each message box in shown, with its text and kind, so tests can count and check
    // them.
    ui::MessageBoxDouble boxes;
    FakeCaptureLayer::State camera;
    ui::FormPtr<TVideoForm> form;
};

// The frame pixel shown at a point of the box, in unzoomed units from the box's top-left, for a
// picture turned clockwise by AQuarter quarter turns.
QPointF FramePointOfBox(QPointF AUV, int AQuarter)
{
    // Example for quarter 1: the box's top-left (0, 0) maps to frame point (0, 120), the frame's
    // bottom-left corner, because a clockwise turn brings that corner to the top-left.
    const double u = AUV.x(), v = AUV.y();
    switch (AQuarter) {
    case 1:
        return { v, FrameH - u };
    case 2:
        return { FrameW - u, FrameH - v };
    case 3:
        return { FrameW - v, u };
    default:
        return { u, v };
    }
}

// What the crop of ASelection must be: the frame's pixels under the selection's overlap with the
// box, turned as shown; null when the two do not meet.
QImage ExpectedCrop(const QImage& AFrame, const QRectF& ABox, float AZoom, int AQuarter, const QRectF& ASelection)
{
    // The part of the selection outside the box is cut away. A selection that misses the box
    // entirely leaves an empty overlap and a null image.
    const QRectF overlap = ASelection & ABox;
    if (overlap.width() <= 0 || overlap.height() <= 0)
        return {};
    // Both corners are brought back to unzoomed units and into frame coordinates separately.
    // Turning can swap which corner is top-left, so the rectangle is normalized afterwards.
    const QPointF a = FramePointOfBox((overlap.topLeft() - ABox.topLeft()) / AZoom, AQuarter);
    const QPointF b = FramePointOfBox((overlap.bottomRight() - ABox.topLeft()) / AZoom, AQuarter);
    const QRectF f = QRectF(a, b).normalized();
    // Corners round to whole pixels, and right and bottom step back by 1 because QRect's far edges
    // are inclusive. Example: zoom 1.5, quarter 1, 60 x 48 shown becomes 40 x 32 units, giving
    // frame pixels (0, 80) to (31, 119).
    const QRect pixels(QPoint(int(std::lround(f.left())), int(std::lround(f.top()))),
        QPoint(int(std::lround(f.right())) - 1, int(std::lround(f.bottom())) - 1));
    if (pixels.isEmpty())
        return {};
    // The copied pixels are turned the same way the picture is shown. The 32 x 40 block above
    // becomes 40 x 32, with source pixel (0, 119) at the top-left.
    return AFrame.copy(pixels).transformed(QTransform().rotate(90.0 * AQuarter));
}

}

TEST_F(AreaTest, CropIsTheSelectedFramePixelsAtEveryTurnZoomAndPlacing)
{
    const QImage frame = CoordinateFrame();
    enum Kind { Inside, PartlyOutside, CrossingTall, CrossingWide, Outside };
    int checked = 0;
    // Each turn, zoom and layout gets five selections: one inside the box, one overhanging a
    // corner, two crossing it fully, and one beside it.
    for (const bool dual : { false, true }) {
        form->SetDualScreen(dual);
        for (const int quarter : { 0, 1, 2, 3 }) {
            for (const float zoom : { 1.0f, 1.5f }) {
                Place(zoom, 90.0f * quarter);
                const QRectF b = Box();
                // There must be room in the layout past the box's right and bottom edges for the
                // Outside selection and for the crossing selections that reach beyond the box.
                ASSERT_LT(b.right() + 120, form->LayoutFrame->width());
                ASSERT_LT(b.bottom() + 60, form->LayoutFrame->height());
                // Offsets are multiples of 3: whole frame pixels at both zooms.
                const std::pair<Kind, QRectF> cases[] = {
                    { Inside, QRectF(b.x() + 30, b.y() + 24, 60, 48) },
                    { PartlyOutside, QRectF(b.x() - 30, b.y() - 15, 90, 63) },
                    { CrossingTall, QRectF(b.x() + 30, b.y() - 30, 60, b.height() + 60) },
                    { CrossingWide, QRectF(b.x() - 30, b.y() + 30, b.width() + 60, 48) },
                    { Outside, QRectF(b.right() + 30, b.y(), 60, 60) },
                };
                for (const auto& [kind, selection] : cases) {
                    SCOPED_TRACE(testing::Message() << "dual " << dual << " quarter " << quarter << " zoom " << zoom << " case " << kind);
                    // Cleared each time, so the single message expected for Outside belongs to
                    // this selection alone.
                    boxes.shown.clear();
                    Select(selection);
                    QImage crop;
                    const bool ok = form->AssignAreaBitmap(crop);
                    const QImage expected = ExpectedCrop(frame, b, zoom, quarter, selection);
                    // A selection beside the picture yields no crop and hides the selection. It
                    // leaves the layout's tag at 0 and tells the user once.
                    if (kind == Outside) {
                        EXPECT_TRUE(expected.isNull());
                        EXPECT_FALSE(ok);
                        EXPECT_TRUE(crop.isNull());
                        EXPECT_FALSE(form->AreaSelection->visible());
                        EXPECT_EQ(form->LayoutFrame->tag(), 0);
                        EXPECT_EQ(boxes.shown.size(), 1);
                        continue;
                    }
                    ASSERT_TRUE(ok);
                    ASSERT_FALSE(expected.isNull());
                    EXPECT_EQ(form->LayoutFrame->tag(), 1);
                    EXPECT_TRUE(form->AreaSelection->visible());
                    ASSERT_EQ(crop.size(), expected.size());
                    // Both images are converted to one format, so only pixel values decide the
                    // comparison.
                    EXPECT_EQ(crop.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
                    ++checked;
                }
            }
        }
    }
    // Outside cases skip the count, so 2 layouts x 4 turns x 2 zooms x 4 counted cases gives 64.
    EXPECT_EQ(checked, 2 * 4 * 2 * 4);
}

TEST_F(AreaTest, SizeAndFirstPixelOfAPlainSelection)
{
    // Plain numbers beside the table: zoom 1.5, a quarter turn, 60 x 48 shown gives 40 x 32 pixels,
    // and the top-left pixel shown is the frame's bottom-left part turned up.
    Place(1.5f, 90);
    const QRectF b = Box();
    Select(QRectF(b.x(), b.y(), 60, 48));
    QImage crop;
    ASSERT_TRUE(form->AssignAreaBitmap(crop));
    EXPECT_EQ(crop.size(), QSize(40, 32));
    EXPECT_EQ(qRed(crop.pixel(0, 0)), 0);
    EXPECT_EQ(qGreen(crop.pixel(0, 0)), FrameH - 1);
    // The reverse drag selects the same.
    Drag(QPointF(b.x() + 60, b.y() + 48), b.topLeft());
    QImage again;
    ASSERT_TRUE(form->AssignAreaBitmap(again));
    // The same pixels as the forward drag, compared as whole images.
    EXPECT_EQ(again, crop);
}

TEST_F(AreaTest, AClickShowsNoToolsAndForgetsTheOldSelection)
{
    Place(1, 0);
    int ends = 0, starts = 0;
    // The layout's tag tells the event apart: tag 1 counts as a finished selection, any other tag
    // as a start.
    form->OnEventAreaSelect = [&](ui::Object* s) { (s->tag() == 1 ? ends : starts)++; };
    Select(QRectF(230, 170, 50, 40));
    ASSERT_EQ(ends, 1);
    const QPointF p(240, 180);
    // Down and up at one point with no move in between: a click, not a drag.
    form->LayoutFrame->OnMouseDown(form->LayoutFrame, ui::MouseButton::Left, {}, float(p.x()), float(p.y()));
    form->LayoutFrame->OnMouseUp(form->LayoutFrame, ui::MouseButton::Left, {}, float(p.x()), float(p.y()));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form->AreaSelection->visible());
    EXPECT_TRUE(boxes.shown.isEmpty());
    QImage crop;
    EXPECT_FALSE(form->AssignAreaBitmap(crop));
    // The stored selection shrinks to zero size, so nothing from the earlier 50 x 40 drag is left
    // to crop.
    EXPECT_TRUE(form->AreaSelectionRect().CX == 0 && form->AreaSelectionRect().CY == 0);
    // The right button selects nothing.
    form->LayoutFrame->OnMouseDown(form->LayoutFrame, ui::MouseButton::Right, {}, 230, 170);
    form->LayoutFrame->OnMouseUp(form->LayoutFrame, ui::MouseButton::Right, {}, 300, 220);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form->AreaSelection->visible());
}

TEST_F(AreaTest, SaveCopyAndCutTakeTheCropAndEndAreaMode)
{
    Place(1, 0);
    Select(QRectF(210, 160, 40, 20));
    QList<intptr_t> parent;
    // Collects the tag of each command sent to the parent. Save, copy and cut each send 13, the
    // tag that vxBtnAreaAFEscape carries.
    form->CallParentCommand = [&](ui::Object* s) { parent << s->tag(); };
    QImage cut;
    form->Callback_OnCut = [&](TVideoForm*, const QImage& b) { cut = b.copy(); };
    ui::ClipboardDouble clipboard;
    ui::SaveFileOptions offered;
    const QString target = home.file("area");
    // Stands in for the save dialog. It records the options offered and answers with a name that
    // has no extension, so ".JPG" is added on saving.
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions& o) {
        offered = o;
        return target;
    });
    form->ToolButtonClick(form->vxBtnAreaAFSave);
    // The handler is reset at once, so no later dialog in this process reaches the lambda's dead
    // references.
    ui::SaveFileDialog::setHandler(nullptr);
    EXPECT_EQ(offered.defaultExtension, ".JPG");
    EXPECT_EQ(offered.filterIndex, 0);
    EXPECT_EQ(offered.filter, TVideoForm::PictureFilter());
    EXPECT_EQ(offered.initialFolder, Config->DefaultConfig.SavePath);
    const QImage saved = gfx::readImageFile(target + ".JPG");
    EXPECT_EQ(saved.size(), QSize(40, 20));
    form->ToolButtonClick(form->vxBtnAreaAFCopy);
    EXPECT_EQ(clipboard.picture().size(), QSize(40, 20));
    // The selection starts 10 pixels right of and below the box's corner at (200, 150), so its
    // first pixel is (10, 10, 77).
    EXPECT_EQ(clipboard.picture().pixel(0, 0), qRgb(10, 10, 77));
    form->ToolButtonClick(form->vxBtnAreaAFCut);
    EXPECT_EQ(cut.size(), QSize(40, 20));
    EXPECT_EQ(parent, (QList<intptr_t> { 13, 13, 13 }));
}

TEST_F(AreaTest, TheDialogSaveKeepsTheEncodersDensityAndOnlyTheReadersPictureHas300Dpi)
{
    Place(1, 0);
    Select(QRectF(210, 160, 40, 20));
    Config->DefaultConfig.BoardSavePath = home.file("board");
    QImage crop;
    ASSERT_TRUE(form->AssignAreaBitmap(crop));
    const JpegDensity encoders = JpegDensity::of(gfx::encodeImage(crop, "JPEG"));
    // The encoder's own density must differ from 300 dpi, or the dialog-save check below could not
    // tell the two apart.
    ASSERT_NE(encoders, (JpegDensity { 1, 300, 300 }));
    // Both cases of the extension must keep the encoder's density, not only the one spelled like
    // the default.
    for (const QString& name : { QStringLiteral("area.JPG"), QStringLiteral("area.jpg") }) {
        SCOPED_TRACE(name.toStdString());
        const QString target = home.file(name);
        QFile::remove(target);
        ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return target; });
        form->ToolButtonClick(form->vxBtnAreaAFSave);
        ui::SaveFileDialog::setHandler(nullptr);
        EXPECT_EQ(JpegDensity::ofFile(target), encoders);
    }
    // Only the picture written for the reader carries 300 dpi.
    EXPECT_EQ(JpegDensity::ofFile(form->SaveAreaToFile()), (JpegDensity { 1, 300, 300 }));
}

TEST_F(AreaTest, TheAreaTextCopyPutsTheTextOnTheClipboardAndLeavesNoFile)
{
    const QString log = home.file("reader.log");
    const QString board = home.file("board");
    Config->DefaultConfig.BoardSavePath = board;
    Place(1, 0);
    // The reader's text-copy path is tried under edition 1.
    ProgramEdition = 1;
    ui::ClipboardDouble clipboard;
    struct Case {
        QByteArray mode;
        QString text;
        bool copied;
    };
    // Text the reader wrote is copied. An exit code of 4, or a page holding only whitespace,
    // copies nothing and shows an error.
    const Case cases[] = {
        { "write", QString::fromUtf8("영역의 글\nsecond line"), true },
        { "exit:4", QString(), false },
        { "write", QStringLiteral(" \n"), false }, // a page without text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.constData());
        FakeReaderEnvironment reader(log, c.mode);
        if (!c.text.isEmpty())
            reader.setText(c.text);
        boxes.shown.clear();
        // The count of clipboard writes is taken before each case, so each case checks only its
        // own write.
        const int puts = clipboard.puts;
        Select(QRectF(210, 160, 40, 20));
        form->ToolButtonClick(form->vxBtnAreaEbookOCR);
        ASSERT_TRUE(form->ModeOCR());
        form->ToolButtonClick(form->vxBtnOCRTextCopy);
        EXPECT_FALSE(form->ModeOCR());
        ASSERT_FALSE(FakeReaderEnvironment::logLines(log).isEmpty()) << "the reader was run";
        ASSERT_EQ(boxes.shown.size(), 1);
        if (c.copied) {
            EXPECT_EQ(clipboard.puts, puts + 1);
            EXPECT_EQ(clipboard.text(), c.text);
            EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Information);
            EXPECT_EQ(boxes.shown[0].text, Language->UserMessage().CopyToClipboard);
        } else {
            EXPECT_EQ(clipboard.puts, puts);
            EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        }
        EXPECT_FALSE(boxes.shown[0].text.startsWith("Saved As"));
        // Neither the area's picture nor a text document, nor the reader's working file.
        EXPECT_EQ(QDir(board).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The log is removed after each case, so the next case's check that the reader ran sees
        // only its own run.
        QFile::remove(log);
    }
}

TEST_F(AreaTest, WithoutTheReaderNoAreaToolOfTheReaderWritesAPicture)
{
    auto speech = ui::Form::create<TTTSForm>();
    TTSForm = speech.get();
    const QString board = home.file("board");
    Config->DefaultConfig.BoardSavePath = board;
    QTemporaryDir nothingInstalled;
    // The reader is looked for in an empty temporary folder, so none is found.
    FakeReaderEnvironment none(home.file("none.log"), "write", nothingInstalled.path());
    Place(1, 0);
    ProgramEdition = 2;
    int ends = 0;
    form->CallParentCommand = [&](ui::Object*) { ++ends; };
    // The second field says whether the button lives on the OCR tool, which needs OCR mode
    // switched on before the click.
    const std::pair<TvxBitmapStateButton*, bool> buttons[] = {
        { form->vxBtnPDF, true },
        { form->vxBtnWord, true },
        { form->vxBtnText, true },
        { form->vxBtnOCRTextCopy, true },
        { form->vxBtnAreaTTSInternet, false },
        { form->vxBtnAreaTTSTTS, false },
    };
    for (const auto& [button, onTheOCRTool] : buttons) {
        SCOPED_TRACE(button->name().toStdString());
        boxes.shown.clear();
        Select(QRectF(210, 160, 40, 20));
        if (onTheOCRTool)
            form->SetModeOCR(true);
        form->ToolButtonClick(button);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(Language->UserMessage().OCRNoReader)) << boxes.shown[0].text.toStdString();
        EXPECT_FALSE(form->ModeOCR());
        // No board folder means no picture was ever written for a reader that is not there.
        EXPECT_FALSE(QFileInfo::exists(board)) << "no picture was written for the reader";
    }
    // The speech window opens all the same, empty; the web search and speech end area mode.
    EXPECT_TRUE(speech->visible());
    EXPECT_EQ(speech->Text(), QString());
    // Only the two buttons not on the OCR tool reach the parent, so two commands arrive.
    EXPECT_EQ(ends, 2);
    TTSForm = nullptr;
}

TEST_F(AreaTest, AreaPictureFallsBackToTheCaptureFolderWithUniqueNames)
{
    Place(1, 0);
    Select(QRectF(210, 160, 40, 20));
    // A board path of spaces only counts as none, so the area pictures go to the capture folder.
    Config->DefaultConfig.BoardSavePath = "   ";
    const QString a = form->SaveAreaToFile();
    const QString b = form->SaveAreaToFile();
    ASSERT_FALSE(a.isEmpty());
    // Two saves in a row get different names, so the second does not overwrite the first.
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(Config->DefaultConfig.SavePath).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(b).isFile());
    EXPECT_EQ(gfx::readImageFile(a).size(), QSize(40, 20));
    // A board folder that does not exist yet is made.
    Config->DefaultConfig.BoardSavePath = home.file("board/deep");
    const QString c = form->SaveAreaToFile();
    EXPECT_EQ(QFileInfo(c).absolutePath(), home.file("board/deep"));
    EXPECT_TRUE(QFileInfo(c).isFile());
}

TEST_F(AreaTest, AreaOCRGivesTheReaderThePictureAndNamesTheDocument)
{
    const QString log = home.file("reader.log");
    FakeReaderEnvironment reader(log);
    reader.setText("hello");
    Config->DefaultConfig.BoardSavePath = home.file("board");
    Config->DefaultConfig.OCRLanguage = ocrEnglish;
    Place(1, 0);
    Select(QRectF(210, 160, 40, 20));
    ProgramEdition = 1;
    form->ToolButtonClick(form->vxBtnAreaEbookOCR);
    EXPECT_TRUE(form->ModeOCR());
    EXPECT_EQ(form->pnlOCRSub->tag(), 1);
    // English is the configured language, so the English and Korean buttons show different fills.
    EXPECT_EQ(form->btnOCR_Eng->fill().color(), QColor::fromRgba(0xFF6A80D1));
    EXPECT_EQ(form->btnOCR_Han->fill().color(), QColor::fromRgba(0xFFE0E0E0));
    form->ToolButtonClick(form->vxBtnPDF);
    EXPECT_FALSE(form->ModeOCR());
    const QStringList lines = FakeReaderEnvironment::logLines(log);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "cwd=" + home.file("board"));
    // The second-to-last log line names the picture; its 4-character ".jpg" is replaced with
    // ".pdf" to find the document the reader wrote.
    const QString input = lines[lines.size() - 2].section('=', 1);
    const QString output = input.left(input.size() - 4) + ".pdf";
    EXPECT_EQ(QFileInfo(input).absolutePath(), home.file("board"));
    EXPECT_TRUE(input.endsWith(".jpg"));
    EXPECT_TRUE(QFileInfo(output).isFile());
    // The reader's arguments: language code, document type, picture, document.
    ASSERT_EQ(lines.size(), 6);
    // The configured English reaches the reader as code 0, and the document type as ocrPDF's
    // number.
    EXPECT_EQ(lines[2], "arg1=0");
    EXPECT_EQ(lines[3], "arg2=" + QString::number(int(ocrPDF)));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, "Saved As \"" + output + "\"");
    EXPECT_EQ(gfx::readImageFile(input).size(), QSize(40, 20));
}

TEST_F(AreaTest, AnOldDocumentIsNeverTakenForTheResultNorLost)
{
    // The reader in "none" mode writes no document, so the old page.txt beside the picture is the
    // only candidate.
    FakeReaderEnvironment reader(home.file("reader.log"), "none");
    QDir().mkpath(home.file("board"));
    const QString picture = home.file("board/page.jpg");
    ASSERT_TRUE(CoordinateFrame().save(picture));
    QFile stale(home.file("board/page.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old text");
    stale.close();
    const TOCRReaderResult r = form->ExecuteOCR(picture, ocrText, ocrKorean);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ResultFile.isEmpty());
    // 8 is the length of "old text": the file is neither replaced nor shortened.
    EXPECT_EQ(QFile(home.file("board/page.txt")).size(), 8) << "the old document stays whole";
    // A failing reader is told, and no "Saved As" names an old file.
    Config->DefaultConfig.BoardSavePath = home.file("board");
    Place(1, 0);
    Select(QRectF(210, 160, 40, 20));
    form->SetModeOCR(true);
    form->ToolButtonClick(form->vxBtnText);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_FALSE(boxes.shown.last().text.startsWith("Saved As"));
    EXPECT_EQ(boxes.shown.last().kind, ui::MessageKind::Error);
}

TEST_F(AreaTest, AWholePictureStillForOCRLeavesARunningSeriesAlone)
{
    int refused = 0;
    form->OnStillRefused = [&] { ++refused; };
    int seriesShots = 0;
    // A timed series owns the still completion from here until EndStillSeries.
    form->BeginStillSeries([&](TVideoForm*, const QString&) { ++seriesShots; });
    // Tag 0 on the OCR panel means the whole picture, not an area, so the OCR tools ask for a
    // still.
    form->pnlOCRSub->setTag(0);
    form->pnlOCRSub->setVisible(true);
    form->ToolButtonClick(form->vxBtnPDF);
    form->ToolButtonClick(form->vxBtnOCRTextCopy);
    ASSERT_TRUE(form->OnStillShotCallBack);
    form->OnStillShotCallBack(form.get(), "x.JPG");
    EXPECT_EQ(seriesShots, 1);
    // While the series runs, no other completion can take the still shot.
    EXPECT_FALSE(form->TakeStillShotCompletion([](TVideoForm*, const QString&) {}));
    form->OnStillShotCallBack(form.get(), "y.JPG");
    EXPECT_EQ(seriesShots, 2);
    form->EndStillSeries();
    EXPECT_TRUE(form->TakeStillShotCompletion([](TVideoForm*, const QString&) {}));
    // Three refusals are recorded during the series. The completion requested after EndStillSeries
    // is accepted.
    EXPECT_EQ(refused, 3);
}

TEST_F(AreaTest, EveryToolButtonCarriesItsTagAndHint)
{
    // Tags run from 10 to 32 in the order the buttons are listed; each button must exist and carry
    // a hint.
    const std::pair<TvxBitmapStateButton*, int> buttons[] = {
        { form->vxBtnAreaAFSave, 10 }, { form->vxBtnAreaAFCopy, 11 }, { form->vxBtnAreaAFCut, 12 }, { form->vxBtnAreaAFEscape, 13 },
        { form->vxBtnAreaEbookSave, 14 }, { form->vxBtnAreaEbookCopy, 15 }, { form->vxBtnAreaEbookCut, 16 },
        { form->vxBtnAreaEbookInternet, 17 }, { form->vxBtnAreaEbookOCR, 18 }, { form->vxBtnAreaEbookEscape, 19 },
        { form->vxBtnAreaTTSSave, 20 }, { form->vxBtnAreaTTSCopy, 21 }, { form->vxBtnAreaTTSCut, 22 },
        { form->vxBtnAreaTTSInternet, 23 }, { form->vxBtnAreaTTSOCR, 24 }, { form->vxBtnAreaTTSTTS, 25 },
        { form->vxBtnAreaTTSEscape, 26 }, { form->vxBtnPDF, 27 }, { form->vxBtnWord, 28 }, { form->vxBtnText, 29 },
        { form->vxBtnOCRopen, 30 }, { form->vxBtnOCRTextCopy, 31 }, { form->vxBtnOCRSubEscape, 32 },
    };
    for (const auto& [button, tag] : buttons) {
        SCOPED_TRACE(tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->tag(), tag);
        EXPECT_TRUE(button->showHint());
        EXPECT_FALSE(button->hint().isEmpty());
    }
    EXPECT_EQ(form->vxBtnAreaAFSave->hint(), Language->Hint_SubAreaAF().BtnSave);
    EXPECT_EQ(form->vxBtnOCRSubEscape->hint(), Language->Hint_OCR().OCR_ESCAPE);
    int ocrEscapes = 0;
    // The OCR panel's escape goes to OnOCRCommand with its own tag, 32.
    form->OnOCRCommand = [&](ui::Object* s) { ocrEscapes += s->tag() == 32; };
    form->ToolButtonClick(form->vxBtnOCRSubEscape);
    EXPECT_EQ(ocrEscapes, 1);
}

TEST_F(AreaTest, TheSpeechButtonOpensTheSpeechWindowWithTheAreasTextOrSaysWhyItHasNone)
{
    auto speech = ui::Form::create<TTTSForm>();
    TTSForm = speech.get();
    Config->DefaultConfig.BoardSavePath = home.file("board");
    Place(1, 0);
    ProgramEdition = 2;
    {
        const QString log = home.file("reader.log");
        FakeReaderEnvironment reader(log);
        reader.setText(QString::fromUtf8("영역의 글"));
        Select(QRectF(210, 160, 40, 20));
        form->ToolButtonClick(form->vxBtnAreaTTSTTS);
        EXPECT_TRUE(speech->visible());
        EXPECT_EQ(speech->Text(), QString::fromUtf8("영역의 글"));
        // The reader's document is not left behind; the area's picture is.
        const QString input = FakeReaderEnvironment::logLines(log).at(FakeReaderEnvironment::logLines(log).size() - 2).section('=', 1);
        EXPECT_TRUE(QFileInfo::exists(input));
        EXPECT_FALSE(QFileInfo::exists(input.left(input.size() - 4) + ".txt"));
    }
    speech->hide();
    QTemporaryDir nothingInstalled;
    FakeReaderEnvironment none(home.file("none.log"), "write", nothingInstalled.path());
    // The second round has no reader: the speech window still opens, empty, and exactly one error
    // is told.
    Select(QRectF(210, 160, 40, 20));
    form->ToolButtonClick(form->vxBtnAreaTTSTTS);
    EXPECT_TRUE(speech->visible());
    EXPECT_EQ(speech->Text(), QString());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(Language->UserMessage().OCRNoReader));
    TTSForm = nullptr;
}

TEST_F(AreaTest, TheAreaIsWrittenInEveryFileTypeTheSaveDialogOffers)
{
    Place(1, 0);
    // Every extension the dialog's filter names, as a teacher may pick it.
    QStringList extensions;
    // The filter alternates names and pattern lists, so the odd indices hold the "*.ext" patterns,
    // separated by ';'.
    const QStringList parts = TVideoForm::PictureFilter().split(QLatin1Char('|'));
    for (int i = 1; i < parts.size(); i += 2) // name|patterns|name|patterns...
        for (const QString& pattern : parts[i].split(QLatin1Char(';')))
            if (pattern.startsWith(QLatin1String("*.")) && !extensions.contains(pattern.mid(2)))
                extensions << pattern.mid(2);
    // GIF must be among the extensions, so the lossy branch below is exercised for more than JPEG.
    ASSERT_TRUE(extensions.contains(QStringLiteral("gif")));
    for (const QString& ext : extensions) {
        SCOPED_TRACE(ext.toStdString());
        boxes.shown.clear();
        Select(QRectF(210, 160, 40, 20));
        const QString target = home.file(QStringLiteral("area.") + ext);
        ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return target; });
        form->ToolButtonClick(form->vxBtnAreaAFSave);
        ui::SaveFileDialog::setHandler(nullptr);
        // A save must tell nothing; on failure the first message's text is printed.
        EXPECT_TRUE(boxes.shown.isEmpty()) << (boxes.shown.isEmpty() ? std::string() : boxes.shown[0].text.toStdString());
        const QImage saved = gfx::readImageFile(target);
        EXPECT_EQ(saved.size(), QSize(40, 20));
        if (saved.isNull())
            continue;
        const QRgb first = saved.pixel(0, 0);
        // Lossless formats must keep the exact pixel. JPEG and GIF's palette may move a channel by
        // up to 8.
        if (ext == QLatin1String("png") || ext == QLatin1String("bmp") || ext == QLatin1String("tif")) {
            EXPECT_EQ(first, qRgb(10, 10, 77)); // lossless
        } else { // JPEG, and GIF's 256 colours
            EXPECT_NEAR(qRed(first), 10, 8);
            EXPECT_NEAR(qBlue(first), 77, 8);
        }
    }
}

// Without a language file the area tools' failures are told in the table's Korean, never in
// English words of their own.
TEST_F(AreaTest, TheAreaToolsFailuresSpeakTheLanguageTable)
{
    // True when the text holds any character of the Unicode Hangul syllables block, U+AC00 to
    // U+D7A3.
    auto hangul = [](const QString& AText) {
        return std::any_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
    };
    const TLanguage& texts = LanguageTexts();
    Place(1, 0);
    const QRectF b = Box();
    // The box's right edge plus 30 lies beside the picture, so this selection yields the
    // area-outside message.
    Select(QRectF(b.right() + 30, b.y(), 60, 60)); // beside the picture
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, texts.u_VideoUI().MsgAreaOutside);

    boxes.shown.clear();
    Select(QRectF(210, 160, 40, 20));
    const QString blocked = home.file("blocked");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A plain file stands where the board folder's parent should be, so the folder cannot be made
    // and SaveAreaToFile returns an empty name.
    Config->DefaultConfig.BoardSavePath = blocked + "/board"; // a file where the folder should be
    EXPECT_TRUE(form->SaveAreaToFile().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(FormatLanguageText(texts.UserMessage().FolderNotMade, { blocked + "/board" })))
        << boxes.shown[0].text.toStdString();

    boxes.shown.clear();
    // With both the board and capture folders cleared there is nowhere to put the whole picture
    // for the reader.
    Config->DefaultConfig.BoardSavePath.clear();
    Config->DefaultConfig.SavePath.clear();
    form->pnlOCRSub->setTag(0); // the whole picture
    form->ToolButtonClick(form->vxBtnPDF);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, texts.UserMessage().NoPictureFolder);
    // Each of the three failure texts from the table must contain Korean syllables.
    for (const QString& text : { texts.u_VideoUI().MsgAreaOutside, texts.UserMessage().FolderNotMade, texts.UserMessage().NoPictureFolder })
        EXPECT_TRUE(hangul(text)) << text.toStdString();
}
