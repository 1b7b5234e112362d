// The e-book window without a camera: start page, area drags, where a PDF may go and how the
// reader's run is reported, and the e-book program.
#include "doctools/unitFormEBook.h"
#include "common/u_Config.h"
#include "common/unitTools.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/FolderDialog.h"
#include "platform/core/Guard.h"
#include "common/u_Language.h"
#include "platform/core/Application.h"
#include "support/FakeReader.h"
#include "support/ProcessGone.h"
#include "support/TempHome.h"
#include "video/unitDefine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTransform>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// A small white JPEG as a page. An ASSERT failure here only leaves this helper; the test itself
// goes on.
void page(const QString& path)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(path, "JPG"));
}

class EBookWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tools' start and end are paired between SetUp and TearDown.
        unitTools_Initialization();
        saved = ProgramEdition;
        ProgramEdition = 1;
        form = ui::Form::create<TFormEbook>();
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Novel")));
        // Here the work folder path ends in a slash, unlike in the window walk.
        work = root.path() + QStringLiteral("/Novel/");
    }
    void TearDown() override
    {
        ui::SaveFileDialog::setHandler(nullptr);
        form.reset();
        ProgramEdition = saved;
        unitTools_Finalization();
    }
    void chooseNovel()
    {
        form->EBookManager().SetWorkTitle(QStringLiteral("Novel"));
        form->EBookManager().SetWorkFolder(work);
    }

    TempHome home;
    QTemporaryDir root;
    QString work;
    int saved = 0;
    ui::FormPtr<TFormEbook> form;
    // Records every box for the whole test, so counts and indices below add up across the steps of
    // one test.
    ui::MessageBoxDouble boxes;
};

TEST_F(EBookWindow, StartPageTakesNumbersOnly)
{
    const struct {
        const char* typed;
        int32_t page;
    } cases[] = { { "abc", 0 }, { "12", 12 }, { " 7 ", 7 }, { "-3", 0 }, { "1234567", 99999 }, { "", 0 } };
    for (const auto& c : cases) {
        form->edtStartPage->setText(QString::fromLatin1(c.typed));
        // The text is read when focus is lost, and the field is rewritten with the number that was
        // kept.
        form->edtStartPageKillFocus();
        EXPECT_EQ(form->EBookManager().LastPage(), c.page) << c.typed;
        EXPECT_EQ(form->edtStartPage->text(), QString::number(c.page));
    }
}

TEST_F(EBookWindow, AreaDragStopsAtThePictureEdge)
{
    // The numbers only fit as x, y, width, height: the picture spans x 100 to 900 and y 50 to 650,
    // and the area is 300 x 200. The top-left of the area is held between 100 and 900 - 300 = 600
    // across, and between 50 and 650 - 200 = 450 down.
    exSetBounds(form->imgCamera, TexRect { 100, 50, 800, 600 });
    TEBookArea* area = form->AreaLeft();
    exSetBounds(area, TexRect { 200, 100, 300, 200 });
    const struct {
        float x, y, ex, ey;
    } cases[] = { { 50, 20, 100, 50 }, { 700, 500, 600, 450 }, { 300, 200, 300, 200 } };
    for (const auto& c : cases) {
        float dx = c.x, dy = c.y;
        bool bx = true, by = true;
        // dx and dy are passed by reference and rewritten with the clamped position; the third
        // case is already inside and comes back unchanged.
        form->AreaMoveTo(area, dx, dy, bx, by);
        EXPECT_EQ(dx, c.ex);
        EXPECT_EQ(dy, c.ey);
    }
}

TEST_F(EBookWindow, PDFIntoTheWorkFolderIsRefused)
{
    chooseNovel();
    QStringList offered;
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions& o) {
        offered << o.defaultExtension;
        // The first answer is a path inside the work folder, and the second is empty, which
        // cancels.
        return offered.size() == 1 ? work + QStringLiteral("book.pdf") : QString();
    });
    form->CreatePDF();
    EXPECT_EQ(offered, (QStringList { ".pdf", ".pdf" })); // asked again, then cancelled
    // One error box for the refused place, and no file written there.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("book.pdf")));
}

TEST_F(EBookWindow, PDFResultIsReported)
{
    chooseNovel();
    page(work + QStringLiteral("Novel_00000.jpg"));
    const QString log = root.filePath(QStringLiteral("reader.log"));
    const QString out = root.filePath(QStringLiteral("book.pdf"));
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return out; });
    {
        FakeReaderEnvironment reader(log, "write");
        form->CreatePDF();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Information);
        EXPECT_TRUE(QFile::exists(out));
        const QString calls = FakeReaderEnvironment::logLines(log).join('\n');
        EXPECT_TRUE(calls.contains(QStringLiteral("Novel/*.jpg"))) << calls.toStdString();
        EXPECT_FALSE(form->Busy());
        EXPECT_TRUE(form->Root1->enabled());
    }
    {
        FakeReaderEnvironment reader(log, "fail");
        // The PDF from the first block exists, so a question comes first; the boxes' default
        // answer lets the run go on, and it ends in an error.
        form->CreatePDF(); // the dialog asks about replacing the first document: Yes
        ASSERT_EQ(boxes.shown.size(), 3);
        EXPECT_EQ(boxes.shown[1].kind, ui::MessageKind::Question);
        EXPECT_EQ(boxes.shown[2].kind, ui::MessageKind::Error);
        // The first document stays whole until a new one is complete; no half one is left.
        QFile first(out);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        // The content is what the fake wrote in the first block, so a failed run leaves the
        // earlier document untouched.
        EXPECT_EQ(first.readAll(), QByteArray("recognised text\n"));
        // No hidden .pdf file is left in the output's folder after the failed run.
        EXPECT_EQ(QDir(root.path()).entryList({ QStringLiteral(".*.pdf") }, QDir::Files | QDir::Hidden).size(), 0);
    }
    {
        // A folder the document cannot be written in: the reader says so, and so does the window.
        FakeReaderEnvironment reader(log, "exit:3");
        // Each block adds a question about replacing and an outcome box, so the count runs 1, 3,
        // 5, 7.
        form->CreatePDF();
        ASSERT_EQ(boxes.shown.size(), 5);
        EXPECT_EQ(boxes.shown[4].kind, ui::MessageKind::Error);
        TOCRReaderResult cannotWrite;
        cannotWrite.Status = TOCRReaderStatus::CannotWrite;
        EXPECT_TRUE(boxes.shown[4].text.contains(TOCRReader::FailureText(cannotWrite))) << boxes.shown[4].text.toStdString();
        // The error names both the reader's failure text for CannotWrite and the output path.
        EXPECT_TRUE(boxes.shown[4].text.contains(out));
    }
    {
        // The fake gets a third argument, a path under root that is not created here, and the run
        // still ends in an error box.
        FakeReaderEnvironment reader(log, "write", root.filePath(QStringLiteral("nothing")));
        form->CreatePDF();
        ASSERT_EQ(boxes.shown.size(), 7);
        EXPECT_EQ(boxes.shown[6].kind, ui::MessageKind::Error);
    }
}

TEST_F(EBookWindow, ForcedExtensionAsksBeforeReplacing)
{
    chooseNovel();
    const QString typed = root.filePath(QStringLiteral("book.txt"));
    const QString pdf = root.filePath(QStringLiteral("book.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    int asked = 0;
    // The typed name ends in .txt; the question is about the existing book.pdf, which shows the
    // extension is forced to .pdf.
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return ++asked == 1 ? typed : QString(); });
    // The question is answered No, so the dialog opens again, the empty second answer cancels, and
    // the old file keeps its content.
    boxes.answer = ui::MessageAnswer::No;
    form->CreatePDF();
    ASSERT_GE(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(asked, 2);
    QFile again(pdf);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("keep"));
}

TEST(EBookPDF, WaitGrowsWithThePages)
{
    // A minute to start, a quarter of a minute a page.
    const std::pair<int, int> cases[] = { { 0, 60000 }, { 1, 75000 }, { 2, 90000 }, { 500, 7560000 }, { -1, 60000 } };
    for (auto [pages, ms] : cases)
        EXPECT_EQ(EBookPDFTimeoutMs(pages), ms) << pages;
}

TEST_F(EBookWindow, APDFThatRunsOutOfTimeEndsTheReaderAndSaysSo)
{
    chooseNovel();
    page(work + QStringLiteral("Novel_00000.jpg"));
    page(work + QStringLiteral("Novel_00001.jpg"));
    const QString out = root.filePath(QStringLiteral("slow book.pdf"));
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return out; });
    std::vector<int> asked;
    // The time-out is injected with 300 ms, and the call records the page count it is given; two
    // pages were written above.
    form->PDFTimeoutMs = [&](int APages) {
        asked.push_back(APages);
        return 300;
    };
    // A hanging reader, so only the time-out can end the run.
    FakeReaderEnvironment reader(root.filePath(QStringLiteral("reader.log")), "hang");
    form->CreatePDF();
    EXPECT_EQ(asked, std::vector<int> { 2 });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    TOCRReaderResult timedOut;
    timedOut.Status = TOCRReaderStatus::TimedOut;
    EXPECT_TRUE(boxes.shown[0].text.contains(TOCRReader::FailureText(timedOut))) << boxes.shown[0].text.toStdString();
    // The reader is found by its argument work*.jpg, and it must be gone after the time-out.
    EXPECT_FALSE(processWithArgumentAlive(work + QStringLiteral("*.jpg"))) << "the reader is ended at the time-out";
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(form->Busy());
    EXPECT_TRUE(form->Root1->enabled());
}

TEST_F(EBookWindow, EndingTheProgramDuringAPDFEndsTheReaderWithoutAWord)
{
    chooseNovel();
    page(work + QStringLiteral("Novel_00000.jpg"));
    const QString out = root.filePath(QStringLiteral("book.pdf"));
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return out; });
    FakeReaderEnvironment reader(root.filePath(QStringLiteral("reader.log")), "hang");
    bool closable = true;
    // CreatePDF waits for the reader while events keep running, so this shot fires during the run.
    // It first asks whether the window may close, then ends the application.
    QTimer::singleShot(200, [&] {
        form->OnCloseQuery(closable);
        core::Application::terminate();
    });
    form->CreatePDF();
    // The end is cleared after CreatePDF returns, so the checks below can run.
    core::Application::resetTerminated();
    // The end asked for stops every event loop started later too, the modal windows of the tests
    // after this one included, until the application's own loop has run once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    // The close was refused while the reader was running, and the end brought no box.
    EXPECT_FALSE(closable) << "the window stays while the reader writes";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(processWithArgumentAlive(work + QStringLiteral("*.jpg")));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(form->Busy());
}

TEST_F(EBookWindow, ConfigOpensTheOcrSettingsEvenWithoutACamera)
{
    std::vector<QImage> opened;
    // The hook replaces the OCR window, so the call only records the picture it would be given;
    // with no frame fed, that picture is null.
    form->ShowOCRToolWindow = [&](const QImage& ASnapShot) { opened.push_back(ASnapShot); };
    form->ExecuteButton(6);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isNull()) << "no camera: the window keeps its own sample";
}

TEST_F(EBookWindow, EBookProgramOnlyFromItsInstallFolder)
{
    chooseNovel();
    sys::ProcessLauncherDouble launcher;
    const QByteArray old = qgetenv("VORNVIEW_PROGRAM_FILES");
    // The install root is pointed at the temporary folder; with nothing installed there yet, one
    // error box appears and nothing is launched.
    qputenv("VORNVIEW_PROGRAM_FILES", (root.path() + "/").toUtf8());
    form->RunEbookProgram();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(launcher.calls.empty());

    // A file that is not executable is no program.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("ZERITH/VornZoom eBook")));
    const QString program = root.path() + QStringLiteral("/ZERITH/VornZoom eBook/VornZoomEbook");
    QFile p(program);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("#!/bin/sh\n");
    p.close();
    // A file is present but not executable: a second box appears and still nothing is launched.
    form->RunEbookProgram();
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(launcher.calls.empty());

    p.setPermissions(p.permissions() | QFile::ExeOwner);
    form->RunEbookProgram();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].request.program, program);
    // The source argument is the work folder without its trailing slash.
    EXPECT_EQ(launcher.calls[0].request.arguments, QStringList { QStringLiteral("/Source=") + root.path() + QStringLiteral("/Novel") });
    qputenv("VORNVIEW_PROGRAM_FILES", old);
}

TEST_F(EBookWindow, ThePDFDialogStartsInTheDocumentsThenWhereThePDFWent)
{
    chooseNovel();
    page(work + QStringLiteral("Novel_00000.jpg"));
    QStringList offered;
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions& o) {
        offered << o.initialFolder;
        // The first answer is a PDF in books, and the second is empty, which cancels; the recorded
        // start folders show where each dialog opened.
        return offered.size() == 1 ? root.filePath(QStringLiteral("books/book.pdf")) : QString();
    });
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("books")));
    FakeReaderEnvironment reader(root.filePath(QStringLiteral("reader.log")), "write");
    form->CreatePDF();
    form->CreatePDF();
    // The first dialog starts in the default folder, and the second in the folder of the PDF just
    // written.
    EXPECT_EQ(offered, (QStringList { ui::defaultDialogFolder(), root.filePath(QStringLiteral("books")) }));
    EXPECT_NE(offered[0], QDir::currentPath()) << "never the program's own folder";
}

struct WithLanguage {
    QTemporaryDir none;
    // Replaces the global Language with one read from AFolder, or from an empty temporary folder
    // by default. The destructor resets the global to null; it does not bring back an earlier one.
    explicit WithLanguage(const QString& AFolder = {})
    {
        const QString folder = AFolder.isEmpty() ? none.path() + "/" : AFolder;
        Language = std::make_unique<TLanguage>(folder, folder);
    }
    ~WithLanguage() { Language.reset(); }
};

TEST(EBookTexts, ButtonsComeFromTheLanguageTable)
{
    // The English pack, so that no text can pass for its Korean default by chance.
    WithLanguage english(qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + "/resources/shipped/");
    // Fails at once if the pack did not load as English.
    ASSERT_EQ(Language->Language(), QStringLiteral("English"));
    auto form = ui::Form::create<TFormEbook>();
    EXPECT_EQ(form->btnOpenExplorer->text(), Language->Hint_OCR().OCR_OPENFOLDER);
    const THint_Menu& m = Language->Hint_Menu();
    const Tu_SettingUI& s = Language->u_SettingUI();
    const std::pair<ui::Object*, QString> hinted[] = {
        { form->btnSaveShot, m.Capture },
        { form->btnSlideShow, s.TextSlideShow },
        { form->btnCreateEBook, m.EBOOK },
        { form->btnConfig, s.ButtonOCRTool },
        { form->btnQuit, m.EXIT },
        { form->btnSysMinimize, m.Minimize },
        { form->btnSysQuit, m.EXIT },
        { form->btnWorkFolder, Language->u_EBookUI().MsgSelectFolder },
    };
    for (const auto& [button, hint] : hinted) {
        EXPECT_EQ(button->hint(), hint) << button->name().toStdString();
        // An empty hint would match an empty table entry, so emptiness is ruled out as well.
        EXPECT_FALSE(hint.isEmpty());
        EXPECT_TRUE(button->showHint()) << button->name().toStdString();
    }
    // The page buttons have no words of their own in the table.
    EXPECT_TRUE(form->btnSetLeft->hint().isEmpty());
    EXPECT_TRUE(form->btnSetRight->hint().isEmpty());
}

} // namespace

namespace {

TEST_F(EBookWindow, TheSlideShowAndTheWorkFolderSayWhyTheyDoNotOpen)
{
    // Config is started here and ended at the test's end, because the slide-show program is read
    // from it.
    u_Config::Initialization();
    QStringList told;
    // Failures to open are caught here instead of being shown, so the messages can be checked.
    sys::setOpenFailureHandler([&](const QString& m) { told << m; });
    sys::ProcessLauncherDouble launcher;
    struct Case {
        const char* name;
        QString program;
        bool starts;
        QString why; // empty: nothing told
    };
    const Case cases[] = {
        { "no program set", QString(), true, LanguageTexts().u_EBookUI().MsgNoSlideShow },
        { "program cannot start", QStringLiteral("/nonexistent/show"), false,
            QStringLiteral("슬라이드쇼 프로그램 \"/nonexistent/show\"을(를) 실행할 수 없습니다.") },
        { "program starts", QStringLiteral("/usr/bin/show"), true, QString() },
    };
    // No work folder chosen yet: the folder button tells there is nothing to open.
    ASSERT_TRUE(form->EBookManager().WorkFolder().isEmpty());
    // With no work folder the launcher is never called, and one message tells there is nothing to
    // open.
    form->ExecuteButton(2);
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("nothing to open"))) << told[0].toStdString();

    chooseNovel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        launcher.calls.clear();
        // The launcher reports the start as c.starts, without starting anything.
        launcher.answer.started = c.starts;
        Config->DefaultConfig.SlideShow = c.program;
        form->ExecuteButton(11);
        // A launch is tried only when a program is set.
        EXPECT_EQ(launcher.calls.size(), c.program.isEmpty() ? 0u : 1u);
        if (c.why.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
            ASSERT_EQ(launcher.calls.size(), 1u);
            // When it starts, the program gets the work folder, slash included, as its only
            // argument.
            EXPECT_EQ(launcher.calls[0].request.arguments, QStringList { work });
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(c.why)) << told[0].toStdString();
        }
    }
    sys::setOpenFailureHandler({});
    u_Config::Finalization();
}

TEST(EBookFrames, QuarterTurnsClockwise)
{
    // Sizes that fill no tile exactly, so the edges of the last tiles count too.
    for (const QSize size : { QSize(3, 2), QSize(37, 21), QSize(16, 33) }) {
        QImage src(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                src.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) & 0xFF));
        for (int turns : { 0, 1, 2, 3 }) {
            // The wanted result is Qt's own rotation by 90 degrees per turn; for example, 37 x 21
            // turned once is 21 x 37.
            const QImage want = src.transformed(QTransform().rotate(90.0 * turns)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage got(want.size(), QImage::Format_ARGB32_Premultiplied);
            RotateFrame(src, got, turns);
            EXPECT_EQ(got, want) << size.width() << "x" << size.height() << " turns " << turns;
        }
    }
}

}

namespace {

TEST_F(EBookWindow, AfterADeclinedPageTheStartPageShowsWhatTheNextShotWrites)
{
    // A camera picture with the left page area on it.
    exSetBounds(form->imgCamera, TexRect { 0, 0, 400, 300 });
    QImage frame(800, 600, QImage::Format_RGB32);
    frame.fill(Qt::gray);
    // The 800 x 600 frame is shown in a 400 x 300 picture, which holds an area 180 x 280 at
    // (10,10).
    form->imgCamera->setBitmap(TvxBitmap(frame));
    exSetBounds(form->AreaLeft(), TexRect { 10, 10, 180, 280 });
    form->AreaLeft()->SetSelected(true);
    form->AreaRight()->SetSelected(false);
    page(work + QStringLiteral("Novel_00000.jpg"));
    chooseNovel();
    // Page 0 exists already and the start page is 0, so the first shot asks before replacing it.
    form->edtStartPage->setText(QStringLiteral("0"));
    form->edtStartPageKillFocus();

    boxes.answer = ui::MessageAnswer::No;
    // The shot command, as the table further down names it. The No answer skips page 0, and the
    // start box moves on to 1.
    form->ExecuteButton(5);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(form->EBookManager().LastPage(), 1);
    EXPECT_EQ(form->edtStartPage->text(), QStringLiteral("1"));
    // The box is what the next shot takes: page 1, written without a question.
    form->ExecuteButton(5);
    // No new box: page 1 was free, so it was written without a question and the box moved on to 2.
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("Novel_00001.jpg")));
    EXPECT_EQ(form->edtStartPage->text(), QStringLiteral("2"));
}

TEST_F(EBookWindow, WithoutAWorkFolderShotAndEBookSayOneMustBeChosen)
{
    WithLanguage english(qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + "/resources/shipped/");
    const Tu_EBookUI& t = Language->u_EBookUI();
    // The texts must differ, or the check below could not tell a missing choice from a gone
    // folder.
    ASSERT_NE(t.MsgNoWorkFolder, t.MsgNoneFolder);
    const std::pair<const char*, std::function<void()>> commands[] = {
        { "shot", [&] { form->ExecuteButton(5); } },
        { "PDF", [&] { form->CreatePDF(); } },
        { "e-book program", [&] { form->RunEbookProgram(); } },
    };
    // None chosen yet; then one chosen that has gone since.
    for (const bool chosen : { false, true }) {
        if (chosen) {
            chooseNovel();
            // The chosen folder is removed, so the second round sees a choice whose folder no
            // longer exists.
            ASSERT_TRUE(QDir(work).removeRecursively());
        }
        for (const auto& [name, command] : commands) {
            SCOPED_TRACE(std::string(name) + (chosen ? ", folder gone" : ", none chosen"));
            boxes.shown.clear();
            command();
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Error);
            EXPECT_EQ(boxes.shown[0].text, chosen ? t.MsgNoneFolder : t.MsgNoWorkFolder);
            // Both cases share one caption and differ only in the text.
            EXPECT_EQ(boxes.shown[0].caption, t.MsgCaptionNoneFolder);
        }
    }
}

} // namespace

namespace {

// Counts the boxes; with AFailFirst the first one throws, as a failing call under a command would,
// and the later ones (the report of that failure) are only counted.
class FailingBoxes final : public ui::MessageBoxHandler {
public:
    // Installs itself as the box handler and puts the earlier one back when destroyed, so boxes
    // come here only while an object is alive.
    explicit FailingBoxes(bool AFailFirst)
        : m_failFirst(AFailFirst)
        , m_previous(ui::MessageBox::handler())
    {
        ui::MessageBox::setHandler(this);
    }
    ~FailingBoxes() override { ui::MessageBox::setHandler(m_previous); }
    ui::MessageAnswer show(ui::MessageKind, const QString&, const QString&) override
    {
        // With AFailFirst, only the first box throws; the later ones, the report of that failure
        // among them, answer Ok and are counted.
        if (++asked == 1 && m_failFirst)
            throw core::Error(QStringLiteral("no box today"));
        return ui::MessageAnswer::Ok;
    }
    int asked = 0;

private:
    bool m_failFirst;
    ui::MessageBoxHandler* m_previous;
};

// Presses the PDF choice of the kind-of-e-book window once it is open.
void answerKindWithPDF()
{
    // Unlike the window walk's version, this one checks no title and clicks the first modal window
    // that has a graphics view. Press and release are sent straight to the viewport at the
    // button's centre: 20 + 96/2 = 68 and 40 + 69/2 = 74.5, truncated to 74.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        QWidget* w = QApplication::activeModalWidget();
        auto* view = w ? w->findChild<QGraphicsView*>() : nullptr;
        if (!view)
            return;
        timer->stop();
        timer->deleteLater();
        // btnCreatePDF lies at (20, 40), 96 x 69.
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent e(type, QPointF(68, 74), view->viewport()->mapToGlobal(QPoint(68, 74)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &e);
        }
    });
    timer->start();
}

// A small frame of one colour, so a single pixel tells which frame the picture shows.
QImage frameOf(QColor AColor)
{
    QImage frame(160, 120, QImage::Format_RGB32);
    frame.fill(AColor);
    return frame;
}

TEST_F(EBookWindow, ThePictureMovesOnAfterACommandThatHeldItEndedInAnError)
{
    struct Case {
        const char* name;
        ui::Object* button;
        // Whether the failure comes from the command's first box; else from the arrangement.
        bool boxFails;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        { "work folder", form->btnWorkFolder, false,
            [] { ui::FolderDialog::setHandler([](const ui::FolderDialogOptions&) -> QString { throw core::Error(QStringLiteral("no chooser")); }); } },
        // Without a work folder the shot and the PDF say so in a box.
        { "shot", form->btnSaveShot, true, [] {} },
        { "e-book", form->btnCreateEBook, true, [] { answerKindWithPDF(); } },
    };
    // The left area is selected, so the shot has an area to take.
    form->AreaLeft()->SetSelected(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A red frame first, so the later check can tell whether the blue one replaced it.
        form->FrameReady(nullptr, frameOf(Qt::red));
        ASSERT_EQ(form->imgCamera->bitmap().image().pixelColor(5, 5), QColor(Qt::red));
        c.arrange();
        {
            FailingBoxes boxes(c.boxFails);
            form->ButtonClick(c.button);
            // The failure was reported, and the program goes on.
            EXPECT_EQ(boxes.asked, c.boxFails ? 2 : 1);
        }
        // The throwing chooser is removed after every case, so it cannot reach the next case or
        // any later test.
        ui::FolderDialog::setHandler(nullptr);
        // The blue frame must be shown after the error, which shows the picture was released when
        // the command failed.
        form->FrameReady(nullptr, frameOf(Qt::blue));
        EXPECT_EQ(form->imgCamera->bitmap().image().pixelColor(5, 5), QColor(Qt::blue)) << "the picture stood still";
    }
}

} // namespace
