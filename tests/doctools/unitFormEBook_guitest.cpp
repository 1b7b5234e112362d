// test-lock: updater
// The e-book edition as a teacher uses it on a real display with the built-in camera: the toolbar's
// e-book button, an area moved and resized with the mouse, the work folder chosen in the real
// folder chooser, a page taken, a PDF made, and the live picture back in the video window.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/unitTools.h"
#include "doctools/unitDlgWaitFor.h"
#include "doctools/unitFormEBook.h"
#include "doctools/unitFormOCRTool.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "support/FakeReader.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "support/WindowUnits.h"
#include "video/u_video.h"
#include "video/unitDShow.h"
#include "video/unitDefine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImageReader>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs holdUpdaterLock once during static initialisation, before any test starts; the comma
// expression only gives the call a bool to initialise, so it can stand at namespace scope.
const bool updaterLockHeld = (holdUpdaterLock(), true);

// Builds one mouse event at AAt in the view's own coordinates, with the global position mapped
// from the same point, and delivers it synchronously with sendEvent. Pending events are then
// processed, so the scene has reacted before the next event. The event's button is always
// LeftButton, while AButtons is the set held afterwards, which is why a release passes NoButton.
void mouse(QWidget* AView, QEvent::Type AType, QPointF AAt, Qt::MouseButtons AButtons)
{
    QMouseEvent e(AType, AAt, AView->mapToGlobal(AAt.toPoint()), Qt::LeftButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(AView, &e);
    QCoreApplication::processEvents();
}

// A press at AFrom, the mouse moved in steps to ATo, and the release there.
void drag(QWidget* AView, QPointF AFrom, QPointF ATo)
{
    mouse(AView, QEvent::MouseButtonPress, AFrom, Qt::LeftButton);
    // Eight moves instead of one jump, so the scene sees a path as a hand would make. For example,
    // from (0,0) to (80,40) the moves go to (10,5), (20,10) … (80,40), and the last move lands
    // exactly on ATo before the release.
    for (int i = 1; i <= 8; ++i)
        mouse(AView, QEvent::MouseMove, AFrom + (ATo - AFrom) * (i / 8.0), Qt::LeftButton);
    mouse(AView, QEvent::MouseButtonRelease, ATo, Qt::NoButton);
}

// Press and release at the same point with no move between, so nothing can be taken for a drag.
void click(QWidget* AView, QPointF AAt)
{
    mouse(AView, QEvent::MouseButtonPress, AAt, Qt::LeftButton);
    mouse(AView, QEvent::MouseButtonRelease, AAt, Qt::NoButton);
}

// Clicks the centre of the control's absolute rectangle. That point is passed to the form's native
// widget as widget coordinates, so the click lands where the control is drawn.
void click(ui::Form& AForm, ui::Object* AControl)
{
    click(AForm.scene().nativeWidget(), AControl->absoluteRect().center());
}

// Whether the picture gets new frames: it changes three times within AWithinMs.
bool Live(const std::function<QImage()>& APicture, int AWithinMs = kEventBudgetMs)
{
    // QImage::cacheKey changes when the image is replaced or its data is changed, so a new key
    // stands for a new frame without comparing pixels.
    const qint64 first = APicture().cacheKey();
    int changes = 0;
    qint64 last = first;
    pumpUntil([&] {
        const qint64 now = APicture().cacheKey();
        // A null picture is not counted and last keeps the earlier key, so a window that clears
        // its picture does not pass for live, and the next real frame still counts as a change.
        if (now != last && !APicture().isNull()) {
            ++changes;
            last = now;
        }
        return changes >= 3;
    }, AWithinMs);
    // The count is read again after pumping instead of using pumpUntil's result, so the answer
    // rests only on the changes that were seen; fewer than three within AWithinMs gives false.
    return changes >= 3;
}

class EBookWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any form exists, so it is already in place when the main form is created and
        // starts its video.
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        StartWindowUnits();
        // The edition is global; it is saved here and put back in TearDown so later tests see the
        // value they started with.
        savedEdition = ProgramEdition;
        ProgramEdition = 1;
        ASSERT_TRUE(QDir(books.path()).mkdir(QStringLiteral("Novel")));
        work = books.path() + QStringLiteral("/Novel");
        // Each form is created and its global pointer set before the main form is made and shown,
        // so the e-book and wait forms already exist when the toolbar's command reaches them.
        ebook = ui::Form::create<TFormEbook>();
        FormEbook = ebook.get();
        wait = ui::Form::create<TDlgWaitFor>();
        DlgWaitFor = wait.get();
        toolbar = ui::Form::create<TMainForm>();
        MainForm = toolbar.get();
        toolbar->show();
        // Every test here assumes the video is already playing once the toolbar is shown; without
        // it the liveness checks would mean nothing.
        ASSERT_TRUE(toolbar->IsVideoPlaying());
    }
    void TearDown() override
    {
        // The save-dialog handler is cleared first, before the forms go, so no later test gets
        // this test's answer.
        ui::SaveFileDialog::setHandler(nullptr);
        // Each form is released and its global pointer nulled right after, so no global points at
        // a destroyed form; the edition and the environment are restored last.
        toolbar.reset();
        MainForm = nullptr;
        ebook.reset();
        FormEbook = nullptr;
        wait.reset();
        DlgWaitFor = nullptr;
        ProgramEdition = savedEdition;
        StopWindowUnits();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    QImage ebookPicture() { return ebook->imgCamera->bitmap().image(); }
    QImage videoPicture() { return toolbar->VideoForm()->ImgFrame->Frame(); }

    // Answers the real folder chooser once it is open: AFolder selected, OK pressed.
    void answerFolderChooser(const QString& AFolder)
    {
        // The chooser is opened modally by the click that follows, and that click returns only
        // after the chooser closes. A timer armed beforehand fires inside the chooser's own event
        // loop, every 20 ms, until a chooser is active.
        auto* timer = new QTimer;
        timer->setInterval(20);
        // AFolder is captured by value because the lambda runs after this method has returned; the
        // heap timer stops and deletes itself after its one answer.
        QObject::connect(timer, &QTimer::timeout, [timer, AFolder] {
            ui::FolderBrowser* dialog = ui::FolderDialog::active();
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            dialog->select(AFolder);
            dialog->pressOk();
        });
        timer->start();
    }

    // Presses the PDF picture of the kind-of-e-book window once it is open.
    void answerKindWithPDF()
    {
        // Works like answerFolderChooser, but it waits for a visible modal window whose title is
        // the e-book kind dialog's, so the wait dialog or any other modal window is never clicked.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->windowTitle() != Language->u_EBookUI().MsgDialogEbook || !w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            // btnCreatePDF lies at (20, 40), 96 x 69.
            click(w->findChild<QGraphicsView*>()->viewport(), QPointF(68, 74));
        });
        timer->start();
    }

    // A temporary home for the run; books holds the work folder, and work is its path without a
    // trailing slash.
    TempHome home;
    QTemporaryDir books;
    QString work;
    int32_t savedEdition = 0;
    ui::FormPtr<TFormEbook> ebook;
    ui::FormPtr<TDlgWaitFor> wait;
    ui::FormPtr<TMainForm> toolbar;
};

TEST_F(EBookWalk, FromTheToolbarToAPDFAndBack)
{
    // The video window must be live first, so that the later checks compare against a camera that
    // was working.
    ASSERT_TRUE(Live([&] { return videoPicture(); }));
    // Every test here opens the e-book window with this same command, and afterwards the e-book
    // window is shown and the toolbar hidden.
    toolbar->ExecuteCommand(24);
    ASSERT_TRUE(pumpUntil([&] { return ebook->visible() && !toolbar->visible(); }));
    ASSERT_TRUE(Live([&] { return ebookPicture(); })) << "the e-book window takes the frames";

    // The left area dragged far to the left stops at the picture's edge; its grip makes it smaller.
    QWidget* view = ebook->scene().nativeWidget();
    TEBookArea* left = ebook->AreaLeft();
    const QRectF picture = ebook->imgCamera->absoluteRect();
    const QRectF before = left->absoluteRect();
    // The target lies a full picture width to the left of the start, so it is past the picture's
    // left edge whatever the start was, and the area must stop at that edge.
    drag(view, before.center(), before.center() + QPointF(-picture.width(), 40));
    QRectF moved = left->absoluteRect();
    EXPECT_NEAR(moved.left(), picture.left(), 1.0);
    const QPointF grip = ebook->AreaLeft()->SelPoint()->absoluteRect().center();
    // The grip is pulled up and left by a third of the area's first size; the checks below ask for
    // a smaller area whose left edge stays where the move left it.
    drag(view, grip, grip - QPointF(before.width() / 3, before.height() / 3));
    const QRectF resized = left->absoluteRect();
    EXPECT_LT(resized.width(), before.width() - 10);
    EXPECT_LT(resized.height(), before.height() - 10);
    EXPECT_NEAR(resized.left(), moved.left(), 1.0);
    ASSERT_TRUE(picture.contains(resized));

    // Only the left page is taken.
    click(*ebook, ebook->btnSetRight);
    // The page-size check after the shot assumes the left area only, so the test stops here if the
    // right area is still selected.
    ASSERT_FALSE(ebook->AreaRight()->Selected());

    // Armed before the click, because the click blocks in the chooser's modal loop.
    answerFolderChooser(work);
    click(*ebook, ebook->btnWorkFolder);
    // The manager keeps the folder with a trailing slash, while the text box shows it without one.
    ASSERT_TRUE(pumpUntil([&] { return ebook->EBookManager().WorkFolder() == work + QStringLiteral("/"); }));
    EXPECT_EQ(ebook->txtWorkFolder->text(), work);
    EXPECT_TRUE(Live([&] { return ebookPicture(); })) << "the live picture goes on after the folder chooser";

    // Records every message box from here on, the shot's and the PDF run's, without showing any of
    // them.
    ui::MessageBoxDouble boxes;
    click(*ebook, ebook->btnSaveShot);
    // Pages are named after the folder title with a five-digit, zero-padded number starting at 0.
    const QString page = work + QStringLiteral("/Novel_00000.jpg");
    ASSERT_TRUE(QFile::exists(page));
    const QImage frame = ebookPicture();
    // The expected page size comes from EBookCropRect, using the area's bounds, the picture's
    // bounds and the frame's pixel size. The test therefore checks the saved file against the
    // mapping the window uses, not against a fixed number.
    const TEBookCrop crop = EBookCropRect(exGetBounds(static_cast<const ui::Object*>(left)),
        exGetBounds(static_cast<const ui::Object*>(ebook->imgCamera)), frame.width(), frame.height());
    EXPECT_EQ(QImageReader(page).size(), crop.Size);
    EXPECT_EQ(ebook->edtStartPage->text(), QStringLiteral("1"));
    EXPECT_EQ(ebook->lbxImageList->count(), 1);

    const QString pdf = books.filePath(QStringLiteral("Novel.pdf"));
    const QString log = books.filePath(QStringLiteral("reader.log"));
    // The save dialog answers with the PDF path without opening.
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return pdf; });
    {
        // The fake reader in "write" mode logs its calls to log; it stays in place only until the
        // information box has appeared.
        FakeReaderEnvironment reader(log, "write");
        answerKindWithPDF();
        click(*ebook, ebook->btnCreateEBook);
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.empty(); }));
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Information);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(FakeReaderEnvironment::logLines(log).contains(QStringLiteral("arg3=") + work + QStringLiteral("/*.jpg")));
    EXPECT_FALSE(wait->visible());
    EXPECT_TRUE(Live([&] { return ebookPicture(); }));

    click(*ebook, ebook->btnQuit);
    ASSERT_TRUE(pumpUntil([&] { return !ebook->visible() && toolbar->visible(); }));
    EXPECT_TRUE(Live([&] { return videoPicture(); })) << "the video window has the live picture again";
    // The reverse check uses a 1500 ms window so the test does not wait the full budget; false
    // means fewer than three new frames came.
    EXPECT_FALSE(Live([&] { return ebookPicture(); }, 1500)) << "and the e-book window none";

    // Shown again, the window takes the frames again and keeps its pages.
    toolbar->ExecuteCommand(24);
    ASSERT_TRUE(pumpUntil([&] { return ebook->visible() && !toolbar->visible(); }));
    EXPECT_TRUE(Live([&] { return ebookPicture(); }));
    EXPECT_EQ(ebook->lbxImageList->count(), 1);
    // The title-bar close leads back to the toolbar the same way as btnQuit.
    click(*ebook, ebook->btnSysQuit);
    EXPECT_TRUE(pumpUntil([&] { return !ebook->visible() && toolbar->visible(); }));
}

TEST_F(EBookWalk, MinimiseTakesTheWholeProgramAndRestoreBringsItBackLive)
{
    toolbar->ExecuteCommand(24);
    ASSERT_TRUE(pumpUntil([&] { return ebook->visible() && !toolbar->visible(); }));
    ASSERT_TRUE(Live([&] { return ebookPicture(); }));
    TVideoForm& video = *toolbar->VideoForm();
    click(*ebook, ebook->btnSysMinimize);
    ASSERT_TRUE(pumpUntil([&] { return ebook->minimized() && video.minimized(); }));
    // Minimising the e-book window must not bring the hidden toolbar back.
    EXPECT_FALSE(toolbar->nativeWidget()->isVisible()) << "the toolbar stays out of sight under the e-book window";

    // The e-book window brought back from the task bar brings the rest along, live.
    ebook->restore();
    ASSERT_TRUE(pumpUntil([&] { return !ebook->minimized() && !video.minimized(); }));
    EXPECT_TRUE(ebook->nativeWidget()->isVisible());
    EXPECT_FALSE(toolbar->nativeWidget()->isVisible()) << "the toolbar comes back when the e-book window closes";
    EXPECT_TRUE(Live([&] { return ebookPicture(); })) << "the picture goes on after the restore";

    // The same through the video window's entry.
    click(*ebook, ebook->btnSysMinimize);
    ASSERT_TRUE(pumpUntil([&] { return ebook->minimized() && video.minimized(); }));
    // Restoring the video window must bring the e-book window back as well.
    video.restore();
    ASSERT_TRUE(pumpUntil([&] { return !ebook->minimized() && !video.minimized(); }));
    EXPECT_TRUE(Live([&] { return ebookPicture(); }));

    click(*ebook, ebook->btnQuit);
    ASSERT_TRUE(pumpUntil([&] { return !ebook->visible() && toolbar->visible(); }));
    EXPECT_TRUE(toolbar->nativeWidget()->isVisible());
    EXPECT_TRUE(Live([&] { return videoPicture(); }));
}

TEST_F(EBookWalk, EveryPageRowShowsItsPictureAndItsCloseButton)
{
    // Pages of camera size in one flat colour, so the thumbnail's middle can be checked against a
    // known colour.
    QImage page(2048, 1536, QImage::Format_RGB32);
    page.fill(QColor(200, 120, 40));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(page.save(work + QStringLiteral("/Novel_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), "JPG"));
    toolbar->ExecuteCommand(24);
    ASSERT_TRUE(pumpUntil([&] { return ebook->visible(); }));
    // Title and folder are set directly, without the chooser, and the test then waits for the
    // thumbnails to finish loading.
    ebook->EBookManager().SetWorkTitle(QStringLiteral("Novel"));
    ebook->EBookManager().SetWorkFolder(work);
    ASSERT_TRUE(pumpUntil([&] { return ebook->EBookManager().ThumbnailsLoaded(); }));
    // A further 100 ms lets the loaded thumbnails be painted before the grab.
    pumpFor(100);
    const QImage shot = ebook->nativeWidget()->grab().toImage();
    if (const QByteArray dir = qgetenv("VORNVIEW_SCREENSHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/ebook_pages.png"));
    // The grab is in device pixels, so widget points are scaled by this ratio; at a ratio of 2 the
    // point (50,30) reads pixel (100,60).
    const qreal dpr = shot.devicePixelRatio();
    for (const auto& item : ebook->EBookManager().Items()) {
        SCOPED_TRACE(item->ItemName().toStdString());
        ASSERT_TRUE(item->isShown());
        const QRectF picture = item->ItemImageObject()->absoluteRect();
        const QRectF row = item->absoluteRect();
        // The picture spans the row's width but for its insets.
        EXPECT_GE(picture.width(), row.width() - 2 * kEBookItemInset - 1);
        // pictureRect is relative to the image object and is moved by its top-left into the same
        // coordinates as the grab.
        const QRectF shown = item->ItemImageObject()->pictureRect().translated(picture.topLeft());
        EXPECT_GE(shown.width(), 120.0);
        // Its colour is on the screen in the middle of the thumbnail.
        const QColor middle = shot.pixelColor((shown.center() * dpr).toPoint());
        // A tolerance of 20 leaves room for JPEG loss and scaling.
        EXPECT_NEAR(middle.red(), 200, 20);
        EXPECT_NEAR(middle.green(), 120, 20);
        EXPECT_TRUE(item->CloseButton()->isShown());
        EXPECT_EQ(item->CloseButton()->text(), QStringLiteral("X"));
        const QRectF x = item->CloseButton()->absoluteRect();
        EXPECT_NEAR(x.right(), picture.right(), 0.5);
        EXPECT_NEAR(x.top(), picture.top(), 0.5);
        // The close button is painted: its face is not the list's background.
        EXPECT_NE(shot.pixelColor((x.center() * dpr).toPoint()), shot.pixelColor(((row.topLeft() + QPointF(3, 3)) * dpr).toPoint()));
    }
    click(*ebook, ebook->btnQuit);
}

TEST_F(EBookWalk, ConfigOpensTheOcrSettingsWithTheTurnedCameraPicture)
{
    // The OCR tool is created here and its global pointer set, and it is nulled again at the end.
    auto tool = ui::Form::create<TFormOCRTool>();
    FormOCRTool = tool.get();
    // A quarter turn is set before the window opens, so the picture it lays out and samples is
    // already turned.
    Config->DefaultConfig.DefaultRotation = rvRotate90;
    toolbar->ExecuteCommand(24);
    ASSERT_TRUE(Live([&] { return ebookPicture(); }));
    QSize sample;
    bool livePictureMeanwhile = false;
    // The OCR settings open modally, and the click on btnConfig returns only after they close.
    // This timer fires inside their loop, records the sample's size, checks liveness from within,
    // then closes them.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!tool->isModal() || !tool->visible())
            return;
        poll.stop();
        sample = tool->imgOriginal->bitmap().image().size();
        // Live pumps a nested loop inside the modal one, so frames must keep reaching the e-book
        // picture while the settings are open.
        livePictureMeanwhile = Live([&] { return ebookPicture(); });
        click(*tool, tool->btnClose);
    });
    poll.start();
    click(*ebook, ebook->btnConfig);
    ASSERT_TRUE(pumpUntil([&] { return !sample.isEmpty() && !tool->visible(); }));
    const TDSVideo& camera = *toolbar->VideoForm()->DSVideo();
    // A quarter turn swaps the sides; for example, a 2048 x 1536 camera gives a 1536 x 2048
    // sample.
    EXPECT_EQ(sample, QSize(camera.VideoHeight(), camera.VideoWidth()));
    EXPECT_EQ(ebookPicture().size(), QSize(camera.VideoHeight(), camera.VideoWidth())) << "the window lays out the turned picture";
    EXPECT_TRUE(livePictureMeanwhile) << "the e-book window stays live under the OCR settings";
    EXPECT_TRUE(ebook->visible());
    click(*ebook, ebook->btnQuit);
    FormOCRTool = nullptr;
}

TEST_F(EBookWalk, AFolderOfManyPagesKeepsThePictureLiveWhileItsPagesAreRead)
{
    // A book half photographed: camera-sized pages already in the folder.
    QImage page(2048, 1536, QImage::Format_RGB32);
    page.fill(Qt::darkBlue);
    ASSERT_TRUE(page.save(work + QStringLiteral("/Novel_00000.jpg"), "JPG"));
    // Sixty pages, the first saved and the rest copied from it, named Novel_00000 to Novel_00059.
    const int pages = 60;
    for (int i = 1; i < pages; ++i)
        ASSERT_TRUE(QFile::copy(work + QStringLiteral("/Novel_00000.jpg"), work + QStringLiteral("/Novel_%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
    toolbar->ExecuteCommand(24);
    ASSERT_TRUE(Live([&] { return ebookPicture(); }));

    answerFolderChooser(work);
    click(*ebook, ebook->btnWorkFolder);
    // The list already holds every page when the click returns, while the thumbnails are still
    // read afterwards.
    ASSERT_EQ(ebook->EBookManager().Items().size(), size_t(pages));
    // After pages 0 to 59 the next page is 60.
    EXPECT_EQ(ebook->edtStartPage->text(), QString::number(pages));
    // New frames reach the picture while the thumbnails are still being read.
    int framesWhileReading = 0;
    qint64 last = ebookPicture().cacheKey();
    // Frame changes are counted only while the thumbnails are unread, with a limit of 60 s; at
    // least one change shows the picture was not held up by the reading.
    ASSERT_TRUE(pumpUntil([&] {
        const bool loaded = ebook->EBookManager().ThumbnailsLoaded();
        if (!loaded && ebookPicture().cacheKey() != last) {
            ++framesWhileReading;
            last = ebookPicture().cacheKey();
        }
        return loaded;
    }, 60000));
    EXPECT_GT(framesWhileReading, 0);
    EXPECT_TRUE(Live([&] { return ebookPicture(); }));
    click(*ebook, ebook->btnQuit);
}

}
