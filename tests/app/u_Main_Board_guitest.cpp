// test-lock: updater
// Board mode on a real display with the built-in camera, as a teacher goes through it: enter over
// a still, draw with every tool, erase, zoom, take an area, save, open, and go back to live.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/unitTools.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawThread.h"
#include "platform/core/Runtime.h"
#include "common/unitOCRReader.h"
#include "platform/sys/Process.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/WindowHooks.h"
#include "support/FakeReader.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempHome.h"
#include "support/WindowUnits.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

const bool updaterLockHeld = (holdUpdaterLock(), true);

class BoardWalkThrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        StartWindowUnits();
        Config->DefaultConfig.SavePath = home.file(QStringLiteral("captures"));
        Config->DefaultConfig.DefaultRotation = rvRotate0;
        form = ui::Form::create<TMainForm>();
        MainForm = form.get();
        form->show();
        ASSERT_TRUE(pumpUntil([&] { return !form->VideoForm()->ImgFrame->Frame().isNull(); }));
    }
    void TearDown() override
    {
        form.reset();
        MainForm = nullptr;
        ui::SaveFileDialog::setHandler(nullptr);
        ui::OpenFileDialog::setHandler(nullptr);
        unitTools_Finalization();
        u_SearchSite::Finalization();
        u_Language::Finalization();
        u_Config::Finalization();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    TCanvasForm& board() { return *form->CanvasForm(); }
    TKAVRI2DDrawCanvas& canvas() { return *board().DrawCanvas(); }
    QString today() const
    {
        return Config->DefaultConfig.SavePath + QLatin1Char('/') + core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime::currentDateTime());
    }

    static void send(ui::Form& f, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = f.scene().nativeWidget();
        QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
    }
    static void click(ui::Form& f, ui::Object* control)
    {
        const QPointF at = control->absoluteRect().center();
        send(f, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(f, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // A drag on the board in window coordinates, in small steps as a hand makes it.
    void drag(QPointF from, QPointF to)
    {
        send(board(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            send(board(), QEvent::MouseMove, from + (to - from) * (i / 10.0), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        send(board(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        ASSERT_TRUE(pumpUntil([&] {
            for (int i = 0; i < TKAVRI2DDrawCanvas::ThreadCount; ++i)
                if (canvas().DrawThread(i)->Pending() != 0)
                    return false;
            return true;
        }));
    }
    // The live picture changes: the camera delivers frames to the window again.
    bool liveRuns()
    {
        const QImage before = form->VideoForm()->ImgFrame->Frame().copy();
        return form->VideoForm()->DSVideo()->IsPlaying()
            && pumpUntil([&] { return form->VideoForm()->ImgFrame->Frame() != before; });
    }
    size_t drawn()
    {
        size_t n = 0;
        for (TKAVRI2DLayer* L : canvas().Layers())
            n += L->tag() == 0;
        return n;
    }
    // Enters board mode by the toolbar's button and returns the live window's picture as it was shown.
    QImage enterBoard()
    {
        TVideoForm& video = *form->VideoForm();
        EXPECT_TRUE(pumpUntil([&] { return !video.ImgFrame->Frame().isNull(); }));
        const QRectF box = video.ImgFrame->absoluteRect();
        const QImage live = video.scene().grab().copy(box.toRect());
        click(*form, form->vxBtnDraw);
        EXPECT_TRUE(pumpUntil([&] { return form->MenuType() == mtDraw; }));
        return live;
    }
    // The two pictures look alike: their small versions differ by little on average.
    static double difference(const QImage& a, const QImage& b)
    {
        const QImage sa = a.scaled(32, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        const QImage sb = b.scaled(32, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        double sum = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const QColor ca(sa.pixel(x, y)), cb(sb.pixel(x, y));
                sum += std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue());
            }
        return sum / (32 * 24 * 3);
    }
    QImage boardPictureAt(const QSize& size)
    {
        const auto layers = canvas().Layers();
        EXPECT_FALSE(layers.empty());
        const QRectF r = layers.front()->absoluteRect();
        EXPECT_EQ(r.size().toSize(), size);
        return board().scene().grab().copy(r.toRect());
    }

    TempHome home;
    ui::MessageBoxDouble boxes;
    ui::FormPtr<TMainForm> form;
};

}

TEST_F(BoardWalkThrough, TheBoardShowsTheLivePictureAtEachTurn)
{
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        const QStringList before = QDir(today()).entryList({ QStringLiteral("*.JPG") }, QDir::Files);
        const QImage live = enterBoard();
        ASSERT_EQ(form->MenuType(), mtDraw);
        EXPECT_EQ(QDir(today()).entryList({ QStringLiteral("*.JPG") }, QDir::Files).size(), before.size() + 1) << "the still is written";
        EXPECT_FALSE(form->VideoForm()->visible());
        EXPECT_TRUE(board().visible());
        EXPECT_EQ(board().bounds(), ui::workArea());
        EXPECT_TRUE(form->imgBoard->isShown());
        EXPECT_LT(difference(boardPictureAt(live.size()), live), 12.0) << "the board shows what the live window showed";
        // Back to live, turned once for the next round.
        click(*form, form->vxBoardBtnEscape);
        EXPECT_EQ(form->MenuType(), mtVideo);
        EXPECT_TRUE(form->VideoForm()->visible());
        EXPECT_FALSE(board().visible());
        form->ExecuteCommand(8);
        ASSERT_TRUE(liveRuns()) << "the live picture runs again";
    }
}

TEST_F(BoardWalkThrough, DrawingErasingZoomingAndAnArea)
{
    enterBoard();
    ASSERT_EQ(form->MenuType(), mtDraw);
    EXPECT_EQ(board().DrawTool(), dtPen);
    // Pen, then each shape from its menu.
    drag({ 200, 200 }, { 400, 260 });
    EXPECT_EQ(drawn(), 1u);
    for (int item : { 7, 8, 10, 9 }) {
        form->PopupMenuClick(item);
        drag({ 300, 300 + 40.0 * item }, { 500, 330 + 40.0 * item });
    }
    EXPECT_EQ(drawn(), 5u);
    // A width and a colour from their pop-ups take effect on the next stroke.
    click(*form, form->vxBoardBtnThickness);
    ASSERT_TRUE(pumpUntil([&] { return form->popThicknessMenu->isOpen(); }));
    ui::PopupMenu& widths = *form->popThicknessMenu;
    click(widths.form(), widths.items()[3]);
    EXPECT_FALSE(widths.isOpen());
    click(*form, form->vxBoardBtnColor);
    ASSERT_TRUE(pumpUntil([&] { return form->vxPopupColor->isOpen(); }));
    form->vxColorPopupQuad->setColor(QColor::fromRgba(0xFFFF0000));
    form->vxPopupColor->closePopup();
    form->ExecuteBoardCommand(6);
    drag({ 700, 200 }, { 900, 220 });
    EXPECT_EQ(board().DrawThickness(), 7);
    EXPECT_EQ(board().DrawColor(), 0xFFFF0000u);
    ASSERT_EQ(drawn(), 6u);
    // The hand eraser removes the stroke it touches.
    form->PopupMenuClick(12);
    drag({ 800, 205 }, { 802, 212 });
    EXPECT_EQ(drawn(), 5u);
    // Zoom by the buttons and by the wheel.
    click(*form, form->vxBoardBtnZoomIn);
    EXPECT_NEAR(board().Zoom(), 1.1f, 1e-5);
    {
        QWidget* viewport = board().scene().nativeWidget();
        QWheelEvent wheel(QPointF(500, 500), viewport->mapToGlobal(QPointF(500, 500)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_NEAR(board().Zoom(), 1.2f, 1e-5);
    click(*form, form->vxBoardBtnZoomOut);
    click(*form, form->vxBoardBtnZoomOut);
    EXPECT_NEAR(board().Zoom(), 1.0f, 1e-5);
    // Erase all clears the whole board, the still too.
    form->PopupMenuClick(13);
    EXPECT_EQ(drawn(), 0u);
    EXPECT_TRUE(canvas().Layers().empty());

    // An area of 200 x 150: its pop-up at the release point; its save writes exactly it.
    click(*form, form->vxBoardBtnArea);
    EXPECT_EQ(board().DrawTool(), dtArea);
    drag({ 300, 200 }, { 500, 350 });
    ASSERT_TRUE(board().popupArea->isShown());
    EXPECT_EQ(board().popupArea->position(), QPointF(500, 350));
    const QString areaFile = home.file(QStringLiteral("area.png"));
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return areaFile; });
    click(board(), board().btnSave);
    EXPECT_FALSE(board().popupArea->isShown());
    // The board as it stands, its rubber band gone with the save.
    const QImage expected = board().scene().grab().copy(300, 200, 200, 150);
    const QImage area(areaFile);
    ASSERT_EQ(area.size(), QSize(200, 150));
    EXPECT_LT(difference(area, expected), 3.0);
    // Copy puts a picture on the clipboard.
    drag({ 300, 200 }, { 500, 350 });
    click(board(), board().btnCopy);
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->image().size() == QSize(200, 150); }));

    // Save twice within a second: two files, each told.
    boxes.shown.clear();
    click(*form, form->vxBoardBtnSave);
    click(*form, form->vxBoardBtnSave);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Saved As \"")));
    EXPECT_NE(boxes.shown[0].text, boxes.shown[1].text);

    // Open shows a PNG as the board's picture.
    const QString png = home.file(QStringLiteral("open.png"));
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 90));
    ASSERT_TRUE(picture.save(png));
    ui::OpenFileDialog::setHandler([&](const QString&, const QString&) { return png; });
    click(*form, form->vxBoardBtnOpen);
    ASSERT_EQ(canvas().Layers().size(), 1u);
    const QRectF shown = canvas().Layers()[0]->absoluteRect();
    EXPECT_EQ(shown.size().toSize(), QSize(640, 480));
    EXPECT_EQ(QColor(board().scene().grab().pixel(shown.center().toPoint())), QColor(20, 160, 90));

    // Leaving brings the running live picture and the live skin back.
    click(*form, form->vxBoardBtnEscape);
    EXPECT_EQ(form->MenuType(), mtVideo);
    EXPECT_TRUE(form->imgBackground->isShown());
    EXPECT_TRUE(form->VideoForm()->visible());
    EXPECT_TRUE(liveRuns());
}

TEST_F(BoardWalkThrough, WithoutAStillTheToolbarStaysLiveAndSaysSo)
{
    // A press while the still is on its way asks for no second one.
    form->ExecuteCommand(26);
    EXPECT_TRUE(form->BoardStillPending());
    form->ExecuteCommand(26);
    ASSERT_TRUE(pumpUntil([&] { return form->MenuType() == mtDraw; }));
    EXPECT_EQ(QDir(today()).entryList({ QStringLiteral("*.JPG") }, QDir::Files).size(), 1);
    form->ExecuteBoardCommand(3);

    // The camera stopped: told at once, still live.
    boxes.shown.clear();
    form->StopVideo();
    form->ExecuteCommand(26);
    EXPECT_EQ(form->MenuType(), mtVideo);
    EXPECT_FALSE(form->BoardStillPending());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(board().visible());
    EXPECT_TRUE(form->imgBackground->isShown());
}

TEST_F(BoardWalkThrough, AStillThatCannotBeWrittenIsToldOnceWithItsReason)
{
    {
        const ReadOnlyFolder readOnly(Config->DefaultConfig.SavePath);
        form->ExecuteCommand(26);
        ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    }
    // The wait for the still is over: no second box comes after the one that says why.
    EXPECT_FALSE(form->BoardStillPending());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(form->MenuType(), mtVideo);
    EXPECT_FALSE(board().visible());
    // Once the folder can be written, the board opens as ever.
    form->ExecuteCommand(26);
    EXPECT_TRUE(pumpUntil([&] { return form->MenuType() == mtDraw; }));
    EXPECT_EQ(boxes.shown.size(), 1);
}

// The board button, then within the same frame another command that takes a still: that command
// gets the still, and the board button answers again afterwards, whichever it was.
TEST_F(BoardWalkThrough, ACommandThatTakesTheStillOverLeavesTheBoardButtonWorking)
{
    // An editor that opens and is gone at once.
    Config->DefaultConfig.ImageEditorPath = QStringLiteral("true");
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<bool()> done;
        std::function<void()> after;
    };
    TVideoForm& video = *form->VideoForm();
    const Case cases[] = {
        { "capture", [&] { form->ExecuteCommand(10); }, [] { return true; }, [] {} },
        { "compare", [&] { form->ExecuteCommand(16); }, [&] { return !video.imgCompare->bitmap().isEmpty(); },
            [&] { form->ExecuteCommand(16); } },
        { "editor", [&] { form->ExecuteCommand(18); }, [] { return true; }, [] {} },
        { "timed series",
            [&] {
                form->nbxAutoCaptureCount->setValue(1);
                form->AutoCaptureCommand(7);
            },
            [&] { return !form->AutoCapture(); }, [] {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ExecuteCommand(26);
        ASSERT_TRUE(form->BoardStillPending());
        c.press();
        ASSERT_FALSE(form->BoardStillPending()) << "the board waits for a still that went elsewhere";
        ASSERT_TRUE(pumpUntil([&] { return !video.DSVideo()->SnapShotQueried() && c.done(); }));
        EXPECT_EQ(form->MenuType(), mtVideo);
        c.after();
        form->ExecuteCommand(26);
        ASSERT_TRUE(pumpUntil([&] { return form->MenuType() == mtDraw; })) << "the board button is dead";
        form->ExecuteBoardCommand(3);
        ASSERT_TRUE(liveRuns());
    }
}

// Minimised in board mode, only the board and the toolbar go down, and only they come back: the
// live window stays hidden, with no entry in the task bar.
TEST_F(BoardWalkThrough, MinimiseAndRestoreInBoardModeLeaveTheLiveWindowHidden)
{
    enterBoard();
    ASSERT_EQ(form->MenuType(), mtDraw);
    QWidget* live = form->VideoForm()->nativeWidget();
    ASSERT_FALSE(live->isVisible());
    form->ExecuteBoardCommand(2);
    EXPECT_FALSE(live->isVisible()) << "the hidden live window came up iconified";
    EXPECT_FALSE(live->isMinimized());
    EXPECT_TRUE(board().minimized());
    form->RestoreApplication();
    EXPECT_FALSE(board().minimized());
    EXPECT_TRUE(board().nativeWidget()->isVisible());
    EXPECT_FALSE(live->isVisible());
    EXPECT_FALSE(live->isMinimized());
    // Back to live: the live window shows as ever.
    form->ExecuteBoardCommand(3);
    EXPECT_TRUE(live->isVisible());
    EXPECT_FALSE(live->isMinimized());
    EXPECT_TRUE(liveRuns());
}

namespace {

// A picture the area tool cuts out of the live window.
QImage LiveCut(TVideoForm& video)
{
    return video.ImgFrame->Frame().copy(0, 0, 200, 150);
}

int StillCount(const QString& folder)
{
    return int(QDir(folder).entryList({ QStringLiteral("*.JPG") }, QDir::Files).size());
}

}

// Shrunk to its icon, the toolbar stays an icon when a cut opens the board, and the icon comes
// back as the board bar: the live skin, the timed pictures and the live commands stay out of reach
// in board mode.
TEST_F(BoardWalkThrough, TheIconComesBackAsTheBoardBarInBoardMode)
{
    TVideoForm& video = *form->VideoForm();
    click(*form, form->vxBtnAutoCapture);
    ASSERT_TRUE(form->AutoCaptureWindow->isShown());
    click(*form, form->vxBtnIcon);
    ASSERT_TRUE(form->Iconize());
    form->VideoCut(&video, LiveCut(video));
    ASSERT_EQ(form->MenuType(), mtDraw);
    EXPECT_FALSE(form->AutoCaptureWindow->isShown()) << "the timed pictures start over the board";
    EXPECT_TRUE(form->imgIconize->isShown());
    EXPECT_FALSE(form->imgBoard->isShown()) << "the icon lies over the board bar";
    EXPECT_FALSE(form->imgBackground->isShown());

    const QPointF icon = form->imgIconize->absoluteRect().center() + QPointF(form->left(), form->top());
    QCursor::setPos(icon.toPoint());
    QWidget* viewport = form->scene().nativeWidget();
    const QPointF at = icon - QPointF(form->left(), form->top());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, icon, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dbl);
    EXPECT_FALSE(form->Iconize());
    EXPECT_TRUE(form->imgBoard->isShown());
    EXPECT_FALSE(form->imgBackground->isShown()) << "two skins at once";
    EXPECT_FALSE(form->vxBtnCapture->isShown());
    EXPECT_FALSE(form->AutoCaptureWindow->isShown());

    // The live window's capture, however it is reached, waits for live mode: nothing is asked of
    // the stopped camera, so nothing is written when the camera runs again.
    const int before = StillCount(today());
    form->ExecuteCommand(10);
    EXPECT_FALSE(video.DSVideo()->SnapShotQueried());
    click(*form, form->vxBoardBtnEscape);
    ASSERT_EQ(form->MenuType(), mtVideo);
    EXPECT_TRUE(form->imgBackground->isShown());
    EXPECT_TRUE(form->AutoCaptureWindow->isShown()) << "it was open before";
    ASSERT_TRUE(liveRuns());
    ASSERT_TRUE(liveRuns());
    EXPECT_EQ(StillCount(today()), before);
}

// The settings window opened from the board bar leaves the camera as board mode holds it: stopped
// after a cut, paused under a still, also after a format was picked there and cancelled.
TEST_F(BoardWalkThrough, TheSettingsLeaveTheCameraAsBoardModeHoldsIt)
{
    TVideoForm& video = *form->VideoForm();
    TDSVideo& engine = *video.DSVideo();
    const QString device = engine.CurrentVideoDevice();
    const QString running = engine.CurrentVideoFormat();
    QString other;
    for (const TDSMediaType& type : engine.VideoFormatTypes())
        if (type.Description() != running) {
            other = type.Description();
            break;
        }
    ASSERT_FALSE(other.isEmpty());
    struct Case {
        const char* name;
        std::function<bool()> window;
    };
    const Case cases[] = {
        { "cancelled", [] { return false; } },
        { "another format picked, then cancelled",
            [&] {
                video.OpenVideoWith(device, other);
                return false;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ShowSettingsWindow = c.window;
        form->VideoCut(&video, LiveCut(video));
        ASSERT_FALSE(engine.IsPlaying());
        click(*form, form->vxBtnCmdConfig);
        EXPECT_FALSE(engine.IsPlaying()) << "the camera runs unseen behind the board";
        click(*form, form->vxBoardBtnEscape);
        ASSERT_TRUE(liveRuns());
        EXPECT_EQ(engine.CurrentVideoFormat(), running);

        enterBoard();
        ASSERT_EQ(form->MenuType(), mtDraw);
        ASSERT_TRUE(engine.IsPause());
        click(*form, form->vxBtnCmdConfig);
        EXPECT_TRUE(engine.IsPlaying());
        EXPECT_TRUE(engine.IsPause()) << "the camera runs unseen behind the board";
        EXPECT_EQ(engine.CurrentVideoFormat(), running);
        click(*form, form->vxBoardBtnEscape);
        ASSERT_TRUE(liveRuns());
    }
}

// The teacher told that the board's still did not come gets none later: the request is withdrawn.
TEST_F(BoardWalkThrough, AStillToldAsFailedIsNotWrittenWhenTheCameraComesBack)
{
    TVideoForm& video = *form->VideoForm();
    form->BoardStillTimeoutMs = 50;
    video.PauseVideo(); // no frame comes
    const int before = StillCount(today());
    form->ExecuteCommand(26);
    ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_FALSE(form->BoardStillPending());
    EXPECT_FALSE(video.DSVideo()->SnapShotQueried()) << "the request stays open";
    video.ResumeVideo();
    ASSERT_TRUE(liveRuns());
    ASSERT_TRUE(liveRuns());
    EXPECT_EQ(StillCount(today()), before);
    EXPECT_EQ(form->MenuType(), mtVideo);
    EXPECT_EQ(boxes.shown.size(), 1);
}

// While the board's area is being read, the board bar's minimise still takes the program down.
TEST_F(BoardWalkThrough, TheBoardsMinimiseWorksWhileTheReaderRuns)
{
    const QScopedValueRollback edition(ProgramEdition, 1);
    FakeReaderEnvironment reader(home.file(QStringLiteral("reader.log")));
    const QString gate = home.file(QStringLiteral("gate"));
    reader.setGate(gate);
    TVideoForm& video = *form->VideoForm();
    form->VideoCut(&video, LiveCut(video));
    ASSERT_EQ(form->MenuType(), mtDraw);
    board().AreaSelected(TvgRect { 100, 100, 300, 250 });
    bool during = false, minimised = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (during || !TOCRReader::Running())
            return;
        during = true;
        click(*form, form->vxBtnCmdMinimize);
        minimised = board().minimized() && form->minimized();
        QFile(gate).open(QIODevice::WriteOnly);
    });
    watch.start(5);
    board().OCRArea(ocrPDF);
    watch.stop();
    EXPECT_TRUE(during);
    EXPECT_TRUE(minimised);
    form->RestoreApplication();
}

// A click on the board that closes one of the board bar's pop-ups only closes it; the next one draws.
TEST_F(BoardWalkThrough, AClickThatClosesAPopupDrawsNothing)
{
    enterBoard();
    ASSERT_EQ(board().DrawTool(), dtPen);
    struct Case {
        const char* name;
        ui::Object* opener;
        ui::Popup* popup;
    };
    const Case cases[] = {
        { "colour", form->vxBoardBtnColor, form->vxPopupColor },
        { "width", form->vxBoardBtnThickness, form->popThicknessMenu },
        { "shape", form->vxBoardBtnShape, form->popShapeMenu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ExecuteBoardCommand(6);
        click(*form, c.opener);
        ASSERT_TRUE(pumpUntil([&] { return c.popup->isOpen(); }));
        drag({ 600, 400 }, { 600, 400 });
        EXPECT_FALSE(c.popup->isOpen());
        EXPECT_EQ(drawn(), 0u) << "a dot where the pop-up was closed";
    }
    drag({ 600, 400 }, { 600, 400 });
    EXPECT_EQ(drawn(), 1u);
}
