// The board window offscreen: its area pop-ups, the area's pictures, the reader's results as the
// teacher sees them, and the board's own save and open.
#include "draw/u_Canvas.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "support/OtherCopy.h"
#include "common/u_SearchSite.h"
#include "common/unitTools.h"
#include "draw/CanvasSettle.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "platform/core/Runtime.h"
#include "platform/sys/Process.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/WindowHooks.h"
#include "support/FakeReader.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/WindowUnits.h"

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Passes every program to the real launcher but the web browser, which it only records.
class BrowserDouble final : public sys::ProcessLauncher {
public:
    // Installs itself as the program's launcher on construction and removes itself on destruction,
    // so it covers exactly its own scope.
    BrowserDouble() { sys::setProcessLauncher(this); }
    ~BrowserDouble() override { sys::setProcessLauncher(nullptr); }
    sys::ProcessOutcome run(const sys::ProcessRequest& request, sys::ProcessWait wait, int timeoutMs) override
    {
        // Opening a web address goes through xdg-open. Its arguments are recorded and a started
        // outcome is returned without running anything.
        if (request.program == QLatin1String("xdg-open")) {
            opened << request.arguments;
            sys::ProcessOutcome o;
            o.started = true;
            return o;
        }
        // Clearing the hook around the real run lets RunProgram start the program instead of
        // calling back into this double. The hook is put back before returning.
        sys::setProcessLauncher(nullptr);
        const sys::ProcessOutcome o = sys::RunProgram(request, wait, timeoutMs);
        sys::setProcessLauncher(this);
        return o;
    }
    QStringList opened;
};

// A picture of four coloured quarters, so that any region of it can be told apart.
gfx::Bitmap Quarters(int w, int h)
{
    // Uses the same layout as the board tests' still, so odd sizes give the right and lower
    // quarters the extra pixel.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, QColor(200, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 200, 30));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 30, 200));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 230, 30));
    return gfx::Bitmap(img);
}

class CanvasFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartWindowUnits();
        // Edition 0 is the one whose area pop-up is popupArea. The saved value is put back in
        // TearDown.
        savedEdition = ProgramEdition;
        ProgramEdition = 0;
        // Captures go under the temporary home. With no board folder set, the board's own saves
        // and recognition results land in this capture folder.
        Config->DefaultConfig.SavePath = home.file(QStringLiteral("captures"));
        Config->DefaultConfig.BoardSavePath.clear();
        // The board is created last, after the settings it reads are in place.
        board = ui::Form::create<TCanvasForm>();
    }
    void TearDown() override
    {
        // The board goes first, while Language, Config and the other program-wide objects still
        // exist. The finalizations then free those objects.
        board.reset();
        ui::SaveFileDialog::setHandler(nullptr);
        ui::OpenFileDialog::setHandler(nullptr);
        ProgramEdition = savedEdition;
        unitTools_Finalization();
        u_SearchSite::Finalization();
        u_Language::Finalization();
        u_Config::Finalization();
    }

    QString today(const QString& folder) const
    {
        // Builds today's dated folder, yyyy-mm-dd, under the given one.
        return folder + QLatin1Char('/') + core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime::currentDateTime());
    }
    QStringList filesIn(const QString& folder, const QString& pattern) const
    {
        // Lists only files, sorted by name, that match one wildcard pattern.
        return QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name);
    }
    // An area drag on the board as the pointer makes it.
    void dragArea(QPointF from, QPointF to)
    {
        // Switches to the area tool and feeds down, a move to the midpoint, a move to the end and
        // up. It then waits until the canvas has drawn every queued pen event.
        board->SetDrawTool(dtArea);
        ui::Scene& s = board->scene();
        s.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, 0, from);
        s.mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, 0, (from + to) / 2);
        s.mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, 0, to);
        s.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, to);
        settle(*board->DrawCanvas());
    }
    int drawnLayers() const
    {
        // Counts layers whose tag is 0. The still loaded by LoadImage carries tag -1 and so is not
        // counted.
        int n = 0;
        for (TKAVRI2DLayer* L : board->DrawCanvas()->Layers())
            n += L->tag() == 0;
        return n;
    }

    TempHome home;
    ui::FormPtr<TCanvasForm> board;
    ui::MessageBoxDouble boxes;
    ui::ClipboardDouble clipboard;
    int32_t savedEdition = 0;
};

}

TEST_F(CanvasFormTest, OnlyAnAreaWiderAndTallerThanTenOpensThePopup)
{
    struct Case {
        float w, h;
        bool shown;
    };
    // Both sides must exceed 10: 10 by 50 and 50 by 10 stay hidden, while 11 by 11 shows.
    const Case cases[] = { { 10, 50, false }, { 50, 10, false }, { 10, 10, false }, { 11, 11, true }, { 200, 150, true } };
    for (const Case& c : cases) {
        // Hides the pop-up before each case, so one left open by the previous case cannot pass the
        // check.
        board->ShowAreaPopup(false);
        board->AreaSelected({ 100, 100, 100 + c.w, 100 + c.h });
        EXPECT_EQ(board->popupArea->visible(), c.shown) << c.w << "x" << c.h;
        // The rectangle is stored even when the pop-up stays closed.
        EXPECT_EQ(board->Rect().Right, 100 + c.w);
    }
}

TEST_F(CanvasFormTest, EachEditionHasItsPopupWithItsButtonsAndTags)
{
    struct Case {
        int edition;
        TvgImage* TCanvasForm::*popup;
        std::vector<std::pair<const char*, int>> buttons;
    };
    // Editions 0 and 3 share the plain pop-up. Edition 1 adds search and recognition for e-books,
    // and edition 2 adds speech as well. Tags run from 10 to 26 without a gap across the three
    // sets.
    const Case cases[] = {
        { 0, &TCanvasForm::popupArea, { { "btnSave", 10 }, { "btnCopy", 11 }, { "btnCut", 12 }, { "btnExit", 13 } } },
        { 3, &TCanvasForm::popupArea, { { "btnSave", 10 }, { "btnCopy", 11 }, { "btnCut", 12 }, { "btnExit", 13 } } },
        { 1, &TCanvasForm::popupAreaEBook,
            { { "btnSaveEBook", 14 }, { "btnCopyEBook", 15 }, { "btnCutEBook", 16 }, { "btnSearchEBook", 17 }, { "btnOCREbook", 18 }, { "btnExitEBook", 19 } } },
        { 2, &TCanvasForm::popupAreaTTS,
            { { "btnSaveTTS", 20 }, { "btnCopyTTS", 21 }, { "btnCutTTS", 22 }, { "btnSearchTTS", 23 }, { "btnOCRTTS", 24 }, { "btnTTS", 25 }, { "btnExitTTS", 26 } } },
    };
    for (const Case& c : cases) {
        ProgramEdition = c.edition;
        // A pointer to member picks the pop-up this edition should use.
        TvgImage* popup = (*board).*c.popup;
        ASSERT_EQ(board->AreaPopup(), popup);
        board->AreaSelected({ 0, 0, 50, 50 });
        EXPECT_TRUE(popup->visible()) << c.edition;
        std::vector<std::pair<QString, int>> found;
        // Children are compared in their order, and each must be 40 by 40 with a hint.
        for (ui::Object* o : popup->children()) {
            EXPECT_EQ(o->width(), 40);
            EXPECT_EQ(o->height(), 40);
            EXPECT_FALSE(o->hint().isEmpty()) << o->name().toStdString();
            found.push_back({ o->name(), int(o->tag()) });
        }
        std::vector<std::pair<QString, int>> expected;
        for (const auto& [name, tag] : c.buttons)
            expected.push_back({ QLatin1String(name), tag });
        EXPECT_EQ(found, expected) << c.edition;
        board->ShowAreaPopup(false);
        EXPECT_FALSE(popup->visible());
    }
    // An edition with no pop-up: AreaPopup gives null, and selecting an area opens none of the
    // three.
    ProgramEdition = 7;
    EXPECT_EQ(board->AreaPopup(), nullptr);
    board->AreaSelected({ 0, 0, 50, 50 });
    for (TvgImage* p : { board->popupArea, board->popupAreaEBook, board->popupAreaTTS })
        EXPECT_FALSE(p->visible());
}

TEST_F(CanvasFormTest, ThePopupOpensWhereTheDragEndedAndStaysInsideTheWindow)
{
    dragArea({ 100, 100 }, { 300, 250 });
    EXPECT_EQ(board->Rect().Left, 100);
    EXPECT_EQ(board->Rect().Bottom, 250);
    ASSERT_TRUE(board->popupArea->visible());
    // The pop-up's corner sits where the drag ended, at 300,250.
    EXPECT_EQ(board->popupArea->position(), QPointF(300, 250));

    const float w = float(board->clientWidth()), h = float(board->clientHeight());
    // A drag ending two pixels from the bottom-right corner would put the pop-up outside the
    // window, so it is pulled left and up to w - 213, h - 55.
    dragArea({ w - 100, h - 80 }, { w - 2, h - 2 });
    ASSERT_TRUE(board->popupArea->visible());
    EXPECT_EQ(board->popupArea->position(), QPointF(w - 213, h - 55));
}

TEST_F(CanvasFormTest, TheAreaSaveWritesExactlyTheRegion)
{
    board->SetBackground(0, 0, Quarters(400, 300));
    const QString file = home.file(QStringLiteral("chosen/area.png"));
    QString initial;
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions& o) {
        initial = o.initialFolder;
        return file;
    });
    // The area 100,75 to 300,225 of a 400 by 300 picture is centred on the picture's middle point,
    // 200,150.
    board->AreaSelected({ 100, 75, 300, 225 });
    QString written;
    // An empty folder makes SaveArea ask the file dialog, and the handler here returns the chosen
    // path.
    ASSERT_TRUE(board->SaveArea(QString(), written));
    EXPECT_EQ(written, file);
    const QImage saved(file);
    ASSERT_EQ(saved.size(), QSize(200, 150));
    // The region straddles the middle of the picture: a quarter of each colour, in place.
    EXPECT_EQ(QColor(saved.pixel(5, 5)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(saved.pixel(195, 5)), QColor(30, 200, 30));
    EXPECT_EQ(QColor(saved.pixel(5, 145)), QColor(30, 30, 200));
    EXPECT_EQ(QColor(saved.pixel(195, 145)), QColor(230, 230, 30));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // No capture folder yet: the dialog opens in the documents folder.
    EXPECT_EQ(initial, WorkTool->GetMyDocuments());

    // A cancelled dialog writes nothing and says nothing.
    ui::SaveFileDialog::setHandler([](const ui::SaveFileOptions&) { return QString(); });
    // An empty path from the handler counts as a cancel: the call returns false, with no written
    // path and no message.
    EXPECT_FALSE(board->SaveArea(QString(), written));
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(CanvasFormTest, CopyPutsTheAreaOnTheClipboard)
{
    board->SetBackground(0, 0, Quarters(400, 300));
    // The area is exactly the red top-left quarter, so its centre is red.
    board->AreaSelected({ 0, 0, 200, 150 });
    ASSERT_TRUE(board->CopyArea());
    ASSERT_EQ(clipboard.picture().size(), QSize(200, 150));
    EXPECT_EQ(QColor(clipboard.picture().pixel(100, 75)), QColor(200, 30, 30));
}

TEST_F(CanvasFormTest, SavesInOneSecondGetTwoFilesAndSayWhereOnlyWhenWritten)
{
    board->SetBackground(0, 0, Quarters(400, 300));
    // Two saves run back to back, normally within the same second.
    ASSERT_TRUE(board->SaveImage());
    ASSERT_TRUE(board->SaveImage());
    const QString folder = today(Config->DefaultConfig.SavePath);
    const QStringList files = filesIn(folder, QStringLiteral("*.JPG"));
    ASSERT_EQ(files.size(), 2) << "a second save within the second must not overwrite the first";
    ASSERT_EQ(boxes.shown.size(), 2);
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.kind, ui::MessageKind::Information);
        // Every save is announced as information under the program's caption.
        EXPECT_EQ(box.caption, QStringLiteral("VornView_AF"));
    }
    // The first message must name the dated folder and the file that sorts first.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Saved As \"%1/%2\"").arg(folder, files[0]));

    // A capture folder that cannot be made: an error, never "Saved As".
    QFile blocker(home.file(QStringLiteral("blocker")));
    // A plain file named blocker makes any folder below it impossible to create.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Config->DefaultConfig.SavePath = home.file(QStringLiteral("blocker/captures"));
    boxes.shown.clear();
    EXPECT_FALSE(board->SaveImage());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_FALSE(boxes.shown[0].text.startsWith(QStringLiteral("Saved As")));

    // The disk fills up while the board is written: the teacher is told why, and no file is left.
    Config->DefaultConfig.SavePath = home.file(QStringLiteral("full"));
    const QString fullFolder = today(Config->DefaultConfig.SavePath);
    // The dated folder exists beforehand, so only the write itself can fail.
    ASSERT_TRUE(QDir().mkpath(fullFolder));
    boxes.shown.clear();
    bool saved = true;
    {
        // While this object is in scope, writing past 256 bytes fails, and the expected message
        // below reports that as EFBIG.
        FileSizeLimit full(256);
        saved = board->SaveImage();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.shown.size(), 1);
    // The error text must end with the system's own description of EFBIG on a line of its own.
    EXPECT_TRUE(boxes.shown[0].text.endsWith(QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << boxes.shown[0].text.toStdString();
    // Hidden files are listed too, so a left-over temporary file would also fail the check.
    EXPECT_TRUE(QDir(fullFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Another copy of the program saving into the same folder at the same time: every picture the
// board names is its own, and nothing of the other copy is overwritten.
TEST_F(CanvasFormTest, BoardPicturesBesideAnotherCopySavingIntoTheSameFolderEachKeepTheirOwnFile)
{
    board->SetBackground(0, 0, Quarters(400, 300));
    board->AreaSelected({ 10, 10, 110, 60 });
    const QString folder = Config->DefaultConfig.SavePath;
    ASSERT_TRUE(QDir().mkpath(today(folder)));
    QStringList saved;
    // OtherCopy keeps asking BoardPictureName for names in the same folder while the board saves,
    // and returns those names from Stop.
    OtherCopy other([&] { return BoardPictureName(folder, true, QStringLiteral(".JPG")); });
    for (int i = 0; i < 5; ++i) {
        boxes.shown.clear();
        ASSERT_TRUE(board->SaveImage());
        ASSERT_EQ(boxes.shown.size(), 1);
        // The full path is the text between the first pair of double quotes in the message.
        saved << boxes.shown[0].text.section(QLatin1Char('"'), 1, 1);
        QString area;
        // Given a folder, SaveArea writes there without asking the dialog.
        ASSERT_TRUE(board->SaveArea(folder, area));
        saved << area;
    }
    const QStringList others = other.Stop();
    QSet<QString> names(others.begin(), others.end());
    for (const QString& name : saved) {
        // Each name must be new compared with both the other copy's names and the board's own
        // earlier names.
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        EXPECT_FALSE(gfx::readImageFile(name).isNull()) << name.toStdString();
    }
    // Every name from both sides must be distinct, so the set holds all of them.
    EXPECT_EQ(names.size(), others.size() + saved.size());
    EXPECT_TRUE(other.KeptAll());
}

TEST_F(CanvasFormTest, RecognitionGoesToTheCaptureFolderWhenNoBoardFolderIsSet)
{
    FakeReaderEnvironment env(home.file(QStringLiteral("reader.log")));
    board->SetBackground(0, 0, Quarters(400, 300));
    board->AreaSelected({ 10, 10, 110, 60 });
    // Recognition to PDF saves the area as a JPG in today's capture folder and writes the document
    // beside it under the same base name.
    board->OCRArea(ocrPDF);
    const QString folder = today(Config->DefaultConfig.SavePath);
    const QStringList pictures = filesIn(folder, QStringLiteral("*.JPG"));
    const QStringList documents = filesIn(folder, QStringLiteral("*.pdf"));
    ASSERT_EQ(pictures.size(), 1);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(QFileInfo(documents[0]).completeBaseName(), QFileInfo(pictures[0]).completeBaseName());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("OCR"));
    // The message names the area's picture; the document lies beside it.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Saved As \"%1/%2\"").arg(folder, pictures[0]));
}

TEST_F(CanvasFormTest, AFailedRecognitionIsReportedAsSuch)
{
    struct Case {
        QByteArray mode;
        bool withReader;
    };
    // The three cases are a reader that fails, one that writes nothing, and, with the empty
    // temporary folder given as the reader's place, no reader found at all.
    const Case cases[] = { { "fail", true }, { "none", true }, { "write", false } };
    QTemporaryDir empty;
    for (const Case& c : cases) {
        FakeReaderEnvironment env(home.file(QStringLiteral("reader.log")), c.mode, c.withReader ? QString() : empty.path());
        boxes.shown.clear();
        board->AreaSelected({ 10, 10, 110, 60 });
        board->OCRArea(ocrWord);
        ASSERT_EQ(boxes.shown.size(), 1) << c.mode.constData();
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_FALSE(boxes.shown[0].text.startsWith(QStringLiteral("Saved As")));
        // Word output would be an .rtf file, and none may appear in the capture folder after a
        // failure.
        EXPECT_TRUE(filesIn(today(Config->DefaultConfig.SavePath), QStringLiteral("*.rtf")).isEmpty());
    }
}

TEST_F(CanvasFormTest, WithoutTheReaderTheAreasReaderToolsWriteNoPicture)
{
    QTemporaryDir nothingInstalled;
    // The fake reader would write results, but the folder given for it holds nothing.
    FakeReaderEnvironment env(home.file(QStringLiteral("reader.log")), "write", nothingInstalled.path());
    BrowserDouble browser;
    board->SetBackground(0, 0, Quarters(400, 300));
    const std::pair<const char*, std::function<void()>> tools[] = {
        { "pdf", [&] { board->OCRArea(ocrPDF); } },
        { "text", [&] { board->OCRArea(ocrText); } },
        { "text copy", [&] { board->OCRAreaToClipboard(); } },
        { "web search", [&] { board->SearchArea(); } },
    };
    for (const auto& [name, tool] : tools) {
        SCOPED_TRACE(name);
        boxes.shown.clear();
        board->AreaSelected({ 10, 10, 110, 60 });
        // Each tool must report the missing reader before it saves the area, leaving no dated
        // folder and no file in the capture folder.
        tool();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(Language->UserMessage().OCRNoReader)) << boxes.shown[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(today(Config->DefaultConfig.SavePath)));
        EXPECT_TRUE(filesIn(Config->DefaultConfig.SavePath, QStringLiteral("*")).isEmpty());
    }
    // None of the four tools reached the clipboard or the browser double.
    EXPECT_EQ(clipboard.puts, 0);
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(CanvasFormTest, RecognisedTextReachesTheClipboardInEitherEncoding)
{
    FakeReaderEnvironment env(home.file(QStringLiteral("reader.log")));
    const QString text = QStringLiteral("문자 인식\nsecond line\n");
    // Runs once without and once with the UTF-16 flag on the fake reader's text.
    for (bool utf16 : { false, true }) {
        env.setText(text, utf16);
        const int puts = clipboard.puts;
        boxes.shown.clear();
        board->AreaSelected({ 10, 10, 110, 60 });
        board->OCRAreaToClipboard();
        // Expects exactly one clipboard write per run, counted from the value before the run.
        ASSERT_EQ(clipboard.puts, puts + 1) << utf16;
        EXPECT_EQ(clipboard.text(), text) << utf16;
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, Language->UserMessage().CopyToClipboard);
        // The picture and the text file were only the way there.
        EXPECT_TRUE(QDir(today(Config->DefaultConfig.SavePath)).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(CanvasFormTest, AHungReaderIsEndedAndTheBoardComesBack)
{
    FakeReaderEnvironment env(home.file(QStringLiteral("reader.log")), "hang");
    // A hung reader is given 300 ms before it is ended.
    board->Reader.TimeoutMs = 300;
    board->AreaSelected({ 10, 10, 110, 60 });
    bool busyDuring = false;
    QTimer probe;
    // The probe fires only if OCRAreaToClipboard keeps the event loop running while it waits. It
    // records whether, at any tick, the board was busy with its canvas disabled.
    QObject::connect(&probe, &QTimer::timeout, [&] { busyDuring = busyDuring || (board->Busy() && !board->DrawCanvas()->enabled()); });
    probe.start(20);
    board->OCRAreaToClipboard();
    probe.stop();
    EXPECT_TRUE(busyDuring) << "the board shows it is busy while the reader runs";
    // After the timeout the board is idle with its canvas enabled, one error has been shown and
    // the clipboard is untouched.
    EXPECT_FALSE(board->Busy());
    EXPECT_TRUE(board->DrawCanvas()->enabled());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(clipboard.puts, 0);
    // Strokes are taken again.
    board->SetDrawTool(dtPen);
    board->DrawCanvas()->PenDown(0, 1, 50, 50);
    board->DrawCanvas()->PenMove(0, -1, 90, 60);
    board->DrawCanvas()->PenUp(0, 1, 90, 60);
    settle(*board->DrawCanvas());
    // One stroke gives exactly one layer with tag 0, which shows the canvas takes input again.
    EXPECT_EQ(drawnLayers(), 1);
}

TEST_F(CanvasFormTest, TheSearchOpensTheRecognisedTextEncoded)
{
    FakeReaderEnvironment env(home.file(QStringLiteral("reader.log")));
    // Leading spaces and the trailing newline must be trimmed before the address is built.
    env.setText(QStringLiteral("  문자 인식\n"));
    BrowserDouble browser;
    board->AreaSelected({ 10, 10, 110, 60 });
    board->SearchArea();
    // The expected address is built from the currently chosen site and the trimmed text.
    const QString expected = SearchAddress(SearchSite->CurrentValue(), QStringLiteral("문자 인식"));
    ASSERT_FALSE(expected.isEmpty());
    // The text must appear percent-encoded as UTF-8 bytes, with the space as %20.
    EXPECT_TRUE(expected.contains(QStringLiteral("%EB%AC%B8%EC%9E%90%20%EC%9D%B8%EC%8B%9D")));
    EXPECT_EQ(browser.opened, QStringList { expected });
    // The picture for the search lies directly in the folder, 300 dpi, its text gone.
    const QStringList pictures = filesIn(Config->DefaultConfig.SavePath, QStringLiteral("*.jpg"));
    EXPECT_EQ(pictures.size(), 1);
    EXPECT_TRUE(filesIn(Config->DefaultConfig.SavePath, QStringLiteral("*.txt")).isEmpty());
}

TEST_F(CanvasFormTest, ACutLargerThanTheBoardIsShrunkKeepingItsShape)
{
    const float bw = board->DrawCanvas()->width(), bh = board->DrawCanvas()->height();
    // A picture four times the board's width and as tall as the board shrinks by four to fit the
    // width, ending up bw by bh/4.
    board->ImportImage(Quarters(int(bw * 4), int(bh)));
    ASSERT_EQ(board->DrawCanvas()->Layers().size(), 1u);
    TKAVRI2DLayer* L = board->DrawCanvas()->Layers()[0];
    EXPECT_NEAR(L->width(), bw, 1);
    EXPECT_NEAR(L->height(), bh / 4, 1);
    // An imported cut is left selected, with the select tool active.
    EXPECT_EQ(board->DrawTool(), dtSelect);
    EXPECT_EQ(board->DrawCanvas()->Selections().size(), 1u);
}

TEST_F(CanvasFormTest, OpenMakesThePictureTheStillAndRefusesOtherFiles)
{
    const QString png = home.file(QStringLiteral("open.png"));
    const float bw = board->DrawCanvas()->width(), bh = board->DrawCanvas()->height();
    // The picture is twice as wide as the board, so it shrinks by two to bw by bh/2.
    ASSERT_TRUE(Quarters(int(bw * 2), int(bh)).image().save(png));
    ui::OpenFileDialog::setHandler([&](const QString&, const QString&) { return png; });
    board->LoadImage();
    ASSERT_EQ(board->DrawCanvas()->Layers().size(), 1u);
    TKAVRI2DLayer* still = board->DrawCanvas()->Layers()[0];
    // Tag -1 marks the still, unlike drawn layers, which have tag 0.
    EXPECT_EQ(still->tag(), -1);
    EXPECT_NEAR(still->width(), bw, 1);
    EXPECT_NEAR(still->height(), bh / 2, 1);
    // The still is centred vertically: (bh - bh/2) / 2 = bh/4 from the top.
    EXPECT_NEAR(still->position().y(), bh / 4, 1);

    const QString text = home.file(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    ui::OpenFileDialog::setHandler([&](const QString&, const QString&) { return text; });
    board->LoadImage();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    // In the language table's words, Korean without a language file.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("\"%1\" 파일은 열 수 있는 그림이 아닙니다.").arg(text));
    // The refused file leaves the still in place.
    EXPECT_EQ(board->DrawCanvas()->Layers().size(), 1u);
}

TEST_F(CanvasFormTest, ClearTakesTheStillTheDrawingAndTheZoomLeavingTheBackgroundColour)
{
    board->SetBackgroundColor(QStringLiteral("#FFFFFFFF"));
    board->SetBackground(0, 0, Quarters(400, 300));
    board->SetDrawTool(dtPen);
    for (int i = 0; i < 3; ++i) {
        board->DrawCanvas()->PenDown(0, 1, 50, 50 + 40 * i);
        board->DrawCanvas()->PenMove(0, -1, 150, 60 + 40 * i);
        board->DrawCanvas()->PenUp(0, 1, 150, 60 + 40 * i);
    }
    settle(*board->DrawCanvas());
    board->ImportImage(Quarters(50, 50));
    // Three strokes plus the imported cut make four layers with tag 0, and the still is not among
    // them.
    ASSERT_EQ(drawnLayers(), 4);
    board->SetZoom(1.5f);
    board->Clear();
    EXPECT_TRUE(board->DrawCanvas()->Layers().empty());
    // Clear also puts the zoom back to 1.
    EXPECT_EQ(board->Zoom(), 1.0f);
    // What the board shows there now is its background colour, where the still's red quarter was.
    const auto shot = board->DrawCanvas()->SnapShot({ 0, 0, 200, 150 });
    ASSERT_NE(shot, nullptr);
    // Both points lie in the former red quarter, 0 to 200 by 0 to 150, and now read opaque white,
    // the colour set first.
    EXPECT_EQ(shot->pixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(shot->pixel(100, 60), 0xFFFFFFFFu);
}

TEST_F(CanvasFormTest, WheelToolsAndLanguages)
{
    struct Wheel {
        int delta;
        float zoom;
    };
    // Each 120 step adds or removes 0.1, and a zero delta returns the zoom to 1.0.
    for (const Wheel& w : { Wheel { 120, 1.1f }, Wheel { 120, 1.2f }, Wheel { -120, 1.1f }, Wheel { 0, 1.0f } }) {
        board->CanvasMouseWheel(w.delta);
        EXPECT_NEAR(board->Zoom(), w.zoom, 1e-5) << w.delta;
    }
    board->SetDrawTool(dtEraserHand);
    // The hand eraser shows a pointing hand, while the line tool shows the arrow.
    EXPECT_EQ(board->DrawCanvas()->cursor(), Qt::PointingHandCursor);
    board->SetDrawTool(dtLine);
    EXPECT_EQ(board->DrawCanvas()->cursor(), Qt::ArrowCursor);
    EXPECT_EQ(board->DrawTool(), dtLine);

    board->SetOCRMode(ocrEnglish);
    // The OCR mode is stored in the default settings. The chosen language button takes one fill
    // and the other button takes the grey one.
    EXPECT_EQ(Config->DefaultConfig.OCRLanguage, ocrEnglish);
    EXPECT_EQ(board->btnOCR_Eng->fill().color(), QColor::fromRgba(0xFF6A80D1));
    EXPECT_EQ(board->btnOCR_Han->fill().color(), QColor::fromRgba(0xFFE0E0E0));
    board->SetOCRMode(ocrKorean);
    EXPECT_EQ(board->btnOCR_Han->fill().color(), QColor::fromRgba(0xFF6A80D1));
}
