// test-lock: updater
// test-needs: fake_wmclose
// The whole program under a window manager (openbox), as a teacher meets it: real message boxes
// closed by the mouse and the keyboard, quick clicks on the toolbar (none of it may end the program
// or take a window away), the window manager's close on the video window and on the board, which
// ends it, its minimise of the live or e-book window, which takes the whole program down, and the
// speech window kept over the picture.
#include "app/Program.h"
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "doctools/u_tts.h"
#include "doctools/unitFormEBook.h"
#include "platform/core/Application.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Scene.h"
#include "platform/ui/WindowHooks.h"
#include "support/FakeUpdater.h"
#include "support/PixelDifference.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "support/WindowManager.h"
#include "video/u_video.h"
#include "video/unitDShow.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <xcb/xcb.h>
#include <gtest/gtest.h>

namespace {

void xdotool(const QStringList& args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

bool managed(QWidget* w)
{
    const std::vector<uint32_t> clients = listProperty(rootWindow(), "_NET_CLIENT_LIST");
    return std::find(clients.begin(), clients.end(), uint32_t(w->winId())) != clients.end();
}

// The picture the screen shows in the middle of the video window.
QImage liveArea(TVideoForm& video)
{
    QWidget* w = video.nativeWidget();
    const QPoint centre = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
    return QGuiApplication::primaryScreen()->grabWindow(0, centre.x() - 150, centre.y() - 100, 300, 200).toImage();
}

bool showsLivePicture(TVideoForm& video)
{
    const QImage first = liveArea(video);
    return pumpUntil([&] { return liveArea(video) != first; });
}

enum class Way { OkButton, Return, Escape };
const char* nameOf(Way way)
{
    switch (way) {
    case Way::OkButton:
        return "the OK button";
    case Way::Return:
        return "Return";
    case Way::Escape:
        return "Escape";
    }
    return "";
}

// Closes the next message box the way a user does, once the window manager has given it the focus.
class BoxCloser {
public:
    explicit BoxCloser(Way way)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this, way] { tick(way); });
        m_timer.start();
    }
    bool closed() const { return m_closed; }
    QString text() const { return m_text; }

private:
    void tick(Way way)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !mapped(box))
            return;
        if (!box->isActiveWindow()) {
            if (++m_waits % 20 == 0)
                box->activateWindow();
            return;
        }
        m_timer.stop();
        m_text = box->text();
        switch (way) {
        case Way::OkButton: {
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            const QPoint p = ok->mapToGlobal(ok->rect().center());
            xdotool({ QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1") });
            break;
        }
        case Way::Return:
            xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
            break;
        case Way::Escape:
            xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
            break;
        }
        m_closed = true;
    }

    QTimer m_timer;
    bool m_closed = false;
    int m_waits = 0;
    QString m_text;
};

// Runs the whole program with `script` running inside its message loop; the script ends it.
class ProgramUnderWm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        m_testFlag = qgetenv("VORNVIEW_TEST");
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        sys::setAppPathForTesting(folder.path());
        wm = std::make_unique<WindowManager>();
        ASSERT_TRUE(WindowManager::running()) << "openbox is one of the test packages";
    }
    void TearDown() override
    {
        qputenv("VORNVIEW_TEST", m_testFlag);
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
        sys::setAppPathForTesting({});
        wm.reset();
    }

    void run(const std::function<void(TMainForm&, TVideoForm&)>& script)
    {
        bool scriptRan = false;
        QTimer::singleShot(0, [&] {
            scriptRan = true;
            // Started: the live window mapped, and the toolbar shown once the live picture is up.
            const bool up = pumpUntil([] {
                return MainForm && MainForm->visible() && MainForm->VideoForm() && MainForm->VideoForm()->visible()
                    && mapped(MainForm->VideoForm()->nativeWidget());
            });
            EXPECT_TRUE(up);
            if (up && !core::Application::terminated())
                script(*MainForm, *MainForm->VideoForm());
            core::Application::terminate();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { core::Application::terminate(); });
        watchdog.start(120000);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_TRUE(scriptRan);
    }

    // After each box: the program runs on, with its toolbar and its live picture.
    static void checkRunningOn(TMainForm& toolbar, TVideoForm& video, const std::string& what)
    {
        pumpFor(700); // time for anything a close would set off
        SCOPED_TRACE(what);
        ASSERT_FALSE(core::Application::terminated()) << "the program ended";
        EXPECT_TRUE(toolbar.visible());
        EXPECT_TRUE(mapped(toolbar.nativeWidget()));
        EXPECT_TRUE(video.visible());
        EXPECT_TRUE(mapped(video.nativeWidget()));
        EXPECT_TRUE(toolbar.IsVideoPlaying());
        EXPECT_TRUE(showsLivePicture(video));
    }

    // Real dialogs from here on; the automated-run shortcut of the message boxes is off.
    static void realBoxes() { qunsetenv("VORNVIEW_TEST"); }

    TempHome home;
    FakeUpdaterFolder folder;
    std::unique_ptr<WindowManager> wm;

private:
    QByteArray m_testFlag;
};

enum class Source { Recording, BadComparePicture, UnwritableCaptureFolder };

// Sets off the message box of `source`; returns once it is shown or has been answered.
void setOff(Source source, TMainForm& toolbar, TVideoForm& video, const QString& badFile, const QString& blocked)
{
    switch (source) {
    case Source::Recording:
        video.RecordStart();
        pumpFor(600);
        video.RecordStop();
        break;
    case Source::BadComparePicture:
        ui::OpenFileDialog::setHandler([badFile](const QString&, const QString&) { return badFile; });
        video.OpenCompareImage();
        ui::OpenFileDialog::setHandler(nullptr);
        break;
    case Source::UnwritableCaptureFolder:
        Config->DefaultConfig.SavePath = blocked + QStringLiteral("/pictures");
        toolbar.ExecuteCommand(10);
        break;
    }
}

TEST_F(ProgramUnderWm, ClosingAMessageBoxAnyWayLeavesTheProgramRunning)
{
    // A file that is no picture, and a file where the capture folder's parent should be.
    const QString badFile = home.file("not-a-picture.jpg");
    const QString blocked = home.file("blocked");
    for (const QString& f : { badFile, blocked }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    realBoxes();
    run([&](TMainForm& toolbar, TVideoForm& video) {
        const QString savePath = Config->DefaultConfig.SavePath;
        for (const Source source : { Source::Recording, Source::BadComparePicture, Source::UnwritableCaptureFolder })
            for (const Way way : { Way::OkButton, Way::Return, Way::Escape }) {
                const std::string what = "box " + std::to_string(int(source)) + " closed by " + nameOf(way);
                BoxCloser closer(way);
                setOff(source, toolbar, video, badFile, blocked);
                EXPECT_TRUE(pumpUntil([&] { return closer.closed() && !QApplication::activeModalWidget(); })) << what;
                EXPECT_FALSE(closer.text().isEmpty()) << what;
                Config->DefaultConfig.SavePath = savePath;
                checkRunningOn(toolbar, video, what);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
    });
}

TEST_F(ProgramUnderWm, ACloseRequestToTheVideoWindowEndsTheProgramAsAltF4Does)
{
    enum class Ask { AltF4, Client };
    for (const Ask ask : { Ask::AltF4, Ask::Client }) {
        SCOPED_TRACE(int(ask));
        QString recording;
        bool ended = false;
        run([&](TMainForm&, TVideoForm& video) {
            QWidget* w = video.nativeWidget();
            // The window offers to close (Motif hints: no functions named, all of them, or close
            // among them): a manager passes no close request on to a window that does not.
            const std::vector<uint32_t> motif = listProperty(xcb_window_t(w->winId()), "_MOTIF_WM_HINTS");
            EXPECT_TRUE(motif.size() < 2 || !(motif[0] & 1u) || (motif[1] & (1u | 0x20u)));
            // A recording runs: it must be closed with its index on the way out.
            video.RecordStart();
            ASSERT_TRUE(video.DSVideo()->IsRecording());
            recording = video.DSVideo()->RecordFile();
            pumpFor(500);
            switch (ask) {
            case Ask::AltF4: // the window manager turns the key over the focused window into a close request
                video.activate();
                ASSERT_TRUE(pumpUntil([&] { return video.active(); }));
                xdotool({ QStringLiteral("key"), QStringLiteral("alt+F4") });
                break;
            case Ask::Client: { // a client that sends the close message itself
                const QString wmclose = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/wmclose/wmclose");
                ASSERT_TRUE(QFile::exists(wmclose));
                QProcess::execute(wmclose, { QString::number(w->winId()) });
                break;
            }
            }
            ended = pumpUntil([] { return core::Application::terminated(); });
        });
        EXPECT_TRUE(ended) << "the program ran on";
        // The settings were written at the end, with the recording finished and remembered.
        QFile ini(home.file(QStringLiteral("config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        EXPECT_FALSE(recording.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("LastRecordFile=") + recording)) << text.toStdString();
        ini.close();
        QFile::remove(home.file(QStringLiteral("config.ini")));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Asks the window to close the way a window manager does (its close button, Alt+F4 over it).
void sendCloseRequest(QWidget* w)
{
    const QString wmclose = qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/wmclose/wmclose");
    ASSERT_TRUE(QFile::exists(wmclose));
    QProcess::execute(wmclose, { QString::number(w->winId()) });
}

// The board has no title bar: a close request can only mean Alt+F4, which ends the program as over
// the live window. The speech window's close request closes only it.
TEST_F(ProgramUnderWm, ACloseRequestToTheBoardEndsTheProgramOneToTheSpeechWindowClosesOnlyIt)
{
    bool ended = false;
    run([&](TMainForm& toolbar, TVideoForm& video) {
        ASSERT_NE(TTSForm, nullptr);
        TTSForm->show();
        ASSERT_TRUE(pumpUntil([] { return mapped(TTSForm->nativeWidget()); }));
        sendCloseRequest(TTSForm->nativeWidget());
        EXPECT_TRUE(pumpUntil([] { return !TTSForm->visible(); }));
        checkRunningOn(toolbar, video, "the speech window closed");
        if (::testing::Test::HasFatalFailure())
            return;

        toolbar.ExecuteCommand(26);
        ASSERT_TRUE(pumpUntil([&] { return toolbar.MenuType() == mtDraw && mapped(toolbar.CanvasForm()->nativeWidget()); }));
        sendCloseRequest(toolbar.CanvasForm()->nativeWidget());
        ended = pumpUntil([] { return core::Application::terminated(); });
    });
    EXPECT_TRUE(ended) << "the program ran on with the board out of sight";
}

// The window manager's minimise (task bar, title bar) of the live window or of the e-book window
// takes the whole program down, as the program's own minimise does; bringing that window back
// brings all back, and the e-book window's quit shows the toolbar over the live picture.
TEST_F(ProgramUnderWm, TheWindowManagersMinimiseOfTheLiveOrTheEBookWindowMinimisesTheProgram)
{
    for (const bool ebookMode : { false, true }) {
        SCOPED_TRACE(ebookMode ? "the e-book window" : "the live window");
        run([&](TMainForm& toolbar, TVideoForm& video) {
            ASSERT_NE(FormEbook, nullptr);
            if (ebookMode)
                toolbar.ExecuteCommand(24);
            ui::Form& window = ebookMode ? static_cast<ui::Form&>(*FormEbook) : video;
            QWidget* w = window.nativeWidget();
            // Once the manager has taken in the windows of the start.
            ASSERT_TRUE(pumpUntil([&] { return mapped(w) && managed(w); }));
            ASSERT_TRUE(windowManagerCaughtUp(w));
            xdotool({ QStringLiteral("windowminimize"), QString::number(w->winId()) });
            EXPECT_TRUE(pumpUntil([&] { return window.minimized() && video.minimized() && !mapped(video.nativeWidget()); }))
                << "the live window stayed up";
            EXPECT_TRUE(pumpUntil([&] { return toolbar.minimized() || !mapped(toolbar.nativeWidget()); })) << "the toolbar stayed up";
            xdotool({ QStringLiteral("windowactivate"), QString::number(w->winId()) });
            EXPECT_TRUE(pumpUntil([&] { return mapped(w) && !window.minimized(); }));
            EXPECT_TRUE(pumpUntil([&] { return mapped(video.nativeWidget()) && !video.minimized(); })) << "the live window stayed down";
            if (!ebookMode) {
                toolbar.ExecuteCommand(24);
                ASSERT_TRUE(pumpUntil([&] { return mapped(FormEbook->nativeWidget()); }));
            }
            FormEbook->close();
            EXPECT_TRUE(pumpUntil([&] { return mapped(toolbar.nativeWidget()) && mapped(video.nativeWidget()); }));
            EXPECT_TRUE(showsLivePicture(video));
        });
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// The speech window stays over the window that shows the picture: the live window, the board in
// board mode, the live window again after it. A minimise in board mode takes it down with the
// others, and the restore brings back what was shown, no more.
TEST_F(ProgramUnderWm, TheSpeechWindowStaysOverThePictureThroughBoardModeAndAMinimise)
{
    for (const bool speechShown : { true, false }) {
        SCOPED_TRACE(speechShown ? "speech window shown" : "speech window not shown");
        run([&](TMainForm& toolbar, TVideoForm& video) {
            ASSERT_NE(TTSForm, nullptr);
            QWidget* speech = TTSForm->nativeWidget();
            QWidget* live = video.nativeWidget();
            QWidget* board = toolbar.CanvasForm()->nativeWidget();
            auto over = [&](QWidget* picture) { return speechShown ? mapped(speech) && stackedAbove(speech, picture) : !mapped(speech); };
            ASSERT_TRUE(pumpUntil([&] { return managed(live); }));
            if (speechShown)
                TTSForm->ShowWithText(QStringLiteral("a page to read"));
            EXPECT_TRUE(pumpUntil([&] { return over(live); }));

            toolbar.ExecuteCommand(26);
            ASSERT_TRUE(pumpUntil([&] { return toolbar.MenuType() == mtDraw && mapped(board) && !mapped(live); }));
            ASSERT_TRUE(windowManagerCaughtUp(board));
            EXPECT_TRUE(pumpUntil([&] { return over(board); })) << "the board covers the speech window";

            toolbar.ExecuteBoardCommand(2);
            EXPECT_TRUE(pumpUntil([&] { return !mapped(board) && !mapped(speech); })) << "the speech window stayed up";
            // The program's task bar entry brings it back.
            ASSERT_NE(FormDummy, nullptr);
            xdotool({ QStringLiteral("windowactivate"), QString::number(FormDummy->nativeWidget()->winId()) });
            ASSERT_TRUE(pumpUntil([&] { return mapped(board) && !mapped(live); }));
            ASSERT_TRUE(windowManagerCaughtUp(board));
            EXPECT_TRUE(pumpUntil([&] { return over(board); }));
            EXPECT_EQ(TTSForm->visible(), speechShown);

            toolbar.ExecuteBoardCommand(3);
            ASSERT_TRUE(pumpUntil([&] { return toolbar.MenuType() == mtVideo && mapped(live) && !mapped(board); }));
            ASSERT_TRUE(windowManagerCaughtUp(live));
            EXPECT_TRUE(pumpUntil([&] { return over(live); })) << "the live picture covers the speech window";
        });
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST_F(ProgramUnderWm, TenQuickClicksOnZoomInStepTenTimes)
{
    run([&](TMainForm& toolbar, TVideoForm& video) {
        ui::Object* zoomIn = nullptr;
        std::function<void(ui::Object*)> find = [&](ui::Object* o) {
            if (o->tag() == 14 && o->isShown())
                zoomIn = o;
            for (ui::Object* c : o->children())
                find(c);
        };
        find(&toolbar.scene().root());
        ASSERT_NE(zoomIn, nullptr);
        const QPointF centre = zoomIn->localToAbsolute(zoomIn->localRect().center());
        const QPoint at = toolbar.nativeWidget()->mapToGlobal(centre.toPoint());
        const float before = video.Zoom();
        xdotool({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()) });
        pumpFor(200);
        // Started apart from the loop, which goes on taking the clicks as they come.
        QProcess::startDetached(QStringLiteral("xdotool"),
            { QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("10"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("1") });
        const float expected = before + 10 * 0.025f;
        EXPECT_TRUE(pumpUntil([&] { return std::abs(video.Zoom() - expected) < 0.001f; }))
            << "zoom " << video.Zoom() << " from " << before << ", expected " << expected;
    });
}


// The board's file dialogs belong to the toolbar that holds the board's commands: while one is up
// the toolbar stays above the board (a dialog of the board has the manager stack the board, the
// size of the screen, as a full-screen window), and the dialog does not open over the middle of the
// board, where a cut lies.
TEST_F(ProgramUnderWm, WhileABoardFileDialogIsUpTheToolbarStaysOverTheBoardAndTheCutInSight)
{
    run([&](TMainForm& toolbar, TVideoForm& video) {
        ASSERT_TRUE(pumpUntil([&] { return !video.ImgFrame->Frame().isNull(); }));
        toolbar.VideoCut(&video, video.ImgFrame->Frame().copy(0, 0, 300, 200));
        ASSERT_EQ(toolbar.MenuType(), mtDraw);
        TCanvasForm& board = *toolbar.CanvasForm();
        QWidget* boardWindow = board.nativeWidget();
        ASSERT_TRUE(pumpUntil([&] { return mapped(boardWindow); }));
        ASSERT_TRUE(windowManagerCaughtUp(boardWindow));
        ASSERT_EQ(board.DrawCanvas()->Layers().size(), 1u);
        const QRectF cut = board.DrawCanvas()->Layers()[0]->absoluteRect();
        const QRect middle = QRect(boardWindow->mapToGlobal(cut.topLeft().toPoint()), cut.size().toSize())
                                 .adjusted(int(cut.width() / 4), int(cut.height() / 4), -int(cut.width() / 4), -int(cut.height() / 4));
        auto screen = [](const QRect& r) { return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage(); };
        pumpFor(300); // the cut painted
        const QImage before = screen(middle);
        const QImage whole = screen(QGuiApplication::primaryScreen()->geometry());
        struct Case {
            const char* name;
            std::function<void()> open;
        };
        const Case cases[] = {
            { "open", [&] { board.LoadImage(); } },
            { "save the area",
                [&] {
                    board.AreaSelected(TvgRect { 100, 100, 300, 250 });
                    QString file;
                    board.SaveArea(QString(), file);
                } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            bool seen = false, busy = false, above = false;
            QImage during;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (busy || seen || !dialog || !mapped(dialog))
                    return;
                busy = true;
                // Once the dialog shows on the screen.
                const QPoint centre = dialog->geometry().center();
                const bool painted = pumpUntil([&] { return screen(QRect(centre, QSize(1, 1))).pixel(0, 0) != whole.pixel(centre); });
                if (painted && windowManagerCaughtUp(dialog) && windowManagerCaughtUp(boardWindow)) {
                    above = stackedAbove(toolbar.nativeWidget(), boardWindow);
                    during = screen(middle);
                    seen = true;
                    dialog->reject();
                }
                busy = false;
            });
            watch.start(50);
            c.open();
            watch.stop();
            EXPECT_TRUE(seen);
            EXPECT_TRUE(above) << "the toolbar lies under the board";
            EXPECT_LE(largestDifference(during, before), 8) << "the dialog lies over the cut";
        }
    });
}

}
