// test-lock: updater
// The timed series as a state machine, driven by the timer's tag and by still completions that
// the test hands in itself: no camera runs, so every still is one the test says was written.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitFlashMsg.h"
#include "platform/ui/MessageBox.h"
#include "support/FakeUpdater.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

class AutoCaptureStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Destroying the toolbar ends every updater of the user, also those of other checkouts' tests.
        holdUpdaterLock();
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        u_Config::Initialization();
        u_Language::Initialization();
        // The toast is created before the toolbar so that FlashMsgBox is already set when the
        // toolbar is built. TearDown reverses this order.
        toast = ui::Form::create<TFlashMsgBox>();
        FlashMsgBox = toast.get();
        form = ui::Form::create<TMainForm>();
        MainForm = form.get();
    }
    void TearDown() override
    {
        form.reset();
        MainForm = nullptr;
        FlashMsgBox = nullptr;
        toast.reset();
        u_Language::Finalization();
        u_Config::Finalization();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }

    // With a negative done, only the base caption is returned. Otherwise the progress is appended,
    // for example done 2 and total 5 give the base followed by "(2/5)".
    QString caption(int done, int total) const
    {
        const QString base = Language->u_MainUI().AutoCapWindow;
        return done < 0 ? base : base + QStringLiteral("(%1/%2)").arg(done).arg(total);
    }

    TempHome home;
    ui::MessageBoxDouble boxes;
    ui::FormPtr<TFlashMsgBox> toast;
    ui::FormPtr<TMainForm> form;
};

// What the user does or the camera delivers, one letter each: S start (or resume), T the timer
// fires, D the still is written, F the still could not be written, P pause, X stop.
struct Step {
    char event;
    bool series;       // running or paused
    bool paused;
    // The count of stills written so far in the series; it goes back to 0 when the series ends.
    int count;
    bool timer;        // armed for the next still
    bool stillPending; // a still asked of the camera and not yet taken
    int caption;       // the progress in the caption, -1 none
    int toast;         // the count the toast reports, -1 no toast yet
};

// total is the value put into the count box before the scenario's steps run.
struct Scenario {
    const char* name;
    int total;
    std::vector<Step> steps;
};

}

TEST_F(AutoCaptureStates, TheSeriesGoesThroughItsStatesByTheTable)
{
    // Each step lists the state expected right after its event. In "runs to the end", the third D
    // reaches the total of 3, which ends the series, clears the count and shows a toast of 3.
    const Scenario scenarios[] = {
        { "runs to the end",
            3,
            {
                { 'S', true, false, 0, true, false, -1, -1 },
                { 'T', true, false, 0, false, true, -1, -1 },
                { 'D', true, false, 1, true, false, 1, -1 },
                { 'T', true, false, 1, false, true, 1, -1 },
                { 'D', true, false, 2, true, false, 2, -1 },
                { 'T', true, false, 2, false, true, 2, -1 },
                { 'D', false, false, 0, false, false, -1, 3 },
            } },
        { "a still on its way when paused does not restart the clock",
            5,
            {
                { 'S', true, false, 0, true, false, -1, -1 },
                { 'T', true, false, 0, false, true, -1, -1 },
                { 'P', true, true, 0, false, true, -1, -1 },
                { 'D', true, true, 1, false, false, 1, -1 },
                // Resumed: the count goes on.
                { 'S', true, false, 1, true, false, 1, -1 },
                { 'T', true, false, 1, false, true, 1, -1 },
                { 'D', true, false, 2, true, false, 2, -1 },
                { 'X', false, false, 0, false, false, -1, 2 },
            } },
        { "stop forgets the still on its way",
            5,
            {
                { 'S', true, false, 0, true, false, -1, -1 },
                { 'T', true, false, 0, false, true, -1, -1 },
                { 'D', true, false, 1, true, false, 1, -1 },
                { 'T', true, false, 1, false, true, 1, -1 },
                { 'X', false, false, 0, false, false, -1, 1 },
            } },
        { "a still that fails ends the series with what was written",
            5,
            {
                { 'S', true, false, 0, true, false, -1, -1 },
                { 'T', true, false, 0, false, true, -1, -1 },
                { 'D', true, false, 1, true, false, 1, -1 },
                { 'T', true, false, 1, false, true, 1, -1 },
                { 'F', false, false, 0, false, false, -1, 1 },
            } },
        { "a paused series stops",
            5,
            {
                { 'S', true, false, 0, true, false, -1, -1 },
                { 'P', true, true, 0, false, false, -1, -1 },
                // The timer cannot take a still while paused.
                { 'T', true, true, 0, false, false, -1, -1 },
                { 'X', false, false, 0, false, false, -1, 0 },
            } },
    };
    TMainForm& t = *form;
    TVideoForm& video = *t.VideoForm();
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // The toast is hidden before each scenario so that its visibility reflects only the
        // current scenario.
        toast->hide();
        t.nbxAutoCaptureCount->setValue(s.total);
        t.SetAutoCaptureWindowVisible(true);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << " " << step.event);
            switch (step.event) {
            case 'S':
                // The tags are 7 for start or resume, 1 for the timer firing, 8 for pause and 9
                // for stop, as the cases of this switch show.
                t.AutoCaptureCommand(7);
                break;
            case 'T':
                t.AutoCaptureCommand(1);
                break;
            case 'D':
                ASSERT_TRUE(bool(video.OnStillShotCallBack));
                // The camera gives its snapshot back once the completion is done with it.
                video.DSVideo()->CancelSnapShot();
                // Handing the completion the name still.JPG counts one written still.
                video.OnStillShotCallBack(&video, QStringLiteral("still.JPG"));
                break;
            case 'F':
                ASSERT_TRUE(bool(video.OnStillShotFailed));
                video.DSVideo()->CancelSnapShot();
                video.OnStillShotFailed(&video);
                break;
            case 'P':
                t.AutoCaptureCommand(8);
                break;
            case 'X':
                t.AutoCaptureCommand(9);
                break;
            }
            EXPECT_EQ(t.AutoCapture(), step.series);
            EXPECT_EQ(t.AutoCapturePaused(), step.paused);
            EXPECT_EQ(t.AutoCaptureCount(), step.count);
            EXPECT_EQ(t.AutoCaptureTimer().enabled(), step.timer);
            // A still requested from the camera but not yet completed is the table's stillPending.
            EXPECT_EQ(video.DSVideo()->SnapShotRequested(), step.stillPending);
            EXPECT_EQ(t.AutoCaptureWindow->text(), caption(step.caption, s.total));
            // The buttons by state: idle, running, paused.
            EXPECT_EQ(t.btnAutoCaptureStart->enabled(), !step.series || step.paused);
            EXPECT_EQ(t.btnAutoCapturePause->enabled(), step.series);
            EXPECT_EQ(t.btnAutoCaptureStop->enabled(), step.series);
            for (ui::Object* c : { static_cast<ui::Object*>(t.nbxAutoCaptureInterval), static_cast<ui::Object*>(t.nbxAutoCaptureCount),
                     static_cast<ui::Object*>(t.btnAutoCaptureClose), static_cast<ui::Object*>(t.btnAutoCaptureCloseX) })
                EXPECT_EQ(c->enabled(), !step.series);
            // Only an idle window can be closed.
            t.AutoCaptureCommand(2);
            EXPECT_EQ(t.AutoCaptureWindowVisible(), step.series);
            t.SetAutoCaptureWindowVisible(true);
            EXPECT_EQ(toast->visible(), step.toast >= 0);
            if (step.toast >= 0) {
                // The toast text is the count followed by MsgAutoCapture, for example "3" and the
                // message after the first scenario.
                EXPECT_EQ(toast->txtText->text(), QString::number(step.toast) + Language->u_MainUI().MsgAutoCapture);
            }
            // Once over, no completion is left with the camera.
            if (!step.series) {
                EXPECT_FALSE(bool(video.OnStillShotCallBack));
                EXPECT_FALSE(bool(video.OnStillShotFailed));
            }
        }
    }
}

// Each box starts at 1, clamps 0 up to 1 and 600 down to 500, and steps by 1 horizontally and by 5
// vertically.
TEST_F(AutoCaptureStates, TheBoxesKeepOneToFiveHundred)
{
    TMainForm& t = *form;
    for (TvxHudNumberBox* box : { t.nbxAutoCaptureInterval, t.nbxAutoCaptureCount }) {
        EXPECT_EQ(box->value(), 1);
        EXPECT_EQ(box->horzIncrement(), 1);
        EXPECT_EQ(box->vertIncrement(), 5);
        box->setValue(0);
        EXPECT_EQ(box->value(), 1);
        box->setValue(600);
        EXPECT_EQ(box->value(), 500);
    }
    struct Press {
        int tag;
        TvxHudNumberBox* box;
        double from;
        double to;
    };
    // Tags 3 and 4 raise and lower the interval, and tags 5 and 6 do the same for the count. At
    // the limits nothing changes: 500 stays 500 going up and 1 stays 1 going down.
    const Press presses[] = {
        { 3, t.nbxAutoCaptureInterval, 500, 500 },
        { 3, t.nbxAutoCaptureInterval, 7, 8 },
        { 4, t.nbxAutoCaptureInterval, 1, 1 },
        { 4, t.nbxAutoCaptureInterval, 7, 6 },
        { 5, t.nbxAutoCaptureCount, 500, 500 },
        { 6, t.nbxAutoCaptureCount, 1, 1 },
        { 6, t.nbxAutoCaptureCount, 2, 1 },
    };
    for (const Press& p : presses) {
        p.box->setValue(p.from);
        t.AutoCaptureCommand(p.tag);
        EXPECT_EQ(p.box->value(), p.to) << p.tag << " from " << p.from;
    }
    // The arrows are the boxes' own steppers and carry the window's tags.
    EXPECT_EQ(t.btnAutoCaptureIntervalUp->tag(), 3);
    EXPECT_EQ(t.btnAutoCaptureCountDown->tag(), 6);
}

TEST_F(AutoCaptureStates, TypedIntervalAndCountAreUsedWhenStartIsClickedStraightAway)
{
    TMainForm& t = *form;
    TVideoForm& video = *t.VideoForm();
    t.SetAutoCaptureWindowVisible(true);
    ui::Scene& scene = t.scene();
    // A click is a press and a release at the object's centre, sent through the scene as a user's
    // click would be.
    auto clickOn = [&](ui::Object* o) {
        const QPointF at = o->absoluteRect().center();
        scene.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, at);
        scene.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, at);
    };
    auto typeInto = [&](TvxHudNumberBox* box, const QString& digits) {
        clickOn(box);
        // Ctrl+A selects the current text so that the typed digits replace the default of 1 rather
        // than being appended to it.
        scene.keyEvent(true, Qt::Key_A, QChar(), ui::ssCtrl);
        for (QChar c : digits)
            scene.keyEvent(true, Qt::Key_0 + c.digitValue(), c, 0);
    };
    typeInto(t.nbxAutoCaptureCount, QStringLiteral("4"));
    typeInto(t.nbxAutoCaptureInterval, QStringLiteral("5"));
    clickOn(t.btnAutoCaptureStart);
    ASSERT_TRUE(t.AutoCapture());
    // The typed interval of 5 arms a timer of 5000 ms, without focus ever leaving the box before
    // Start.
    EXPECT_EQ(t.AutoCaptureTimer().interval(), 5000u);
    // Each pass is one timer tick plus one completion. The caption shows (i/4) until the fourth
    // completion, which ends the series and leaves the bare caption.
    for (int i = 1; i <= 4; ++i) {
        t.AutoCaptureCommand(1);
        ASSERT_TRUE(bool(video.OnStillShotCallBack));
        video.DSVideo()->CancelSnapShot();
        video.OnStillShotCallBack(&video, QStringLiteral("still.JPG"));
        EXPECT_EQ(t.AutoCaptureWindow->text(), i < 4 ? caption(i, 4) : caption(-1, 0));
    }
    EXPECT_FALSE(t.AutoCapture());
    EXPECT_EQ(toast->txtText->text(), QStringLiteral("4") + Language->u_MainUI().MsgAutoCapture);
}

TEST_F(AutoCaptureStates, CutAndTheSettingsWaitForTheSeries)
{
    TMainForm& t = *form;
    int settingsShown = 0;
    // The settings window is replaced by a counter that returns false, so the test can see whether
    // command 888 reached it.
    t.ShowSettingsWindow = [&] {
        ++settingsShown;
        return false;
    };
    t.AutoCaptureCommand(7);
    ASSERT_TRUE(t.AutoCapture());
    // While the series runs, command 888 does not open the settings window; a toast appears
    // instead.
    t.ExecuteCommand(888);
    EXPECT_EQ(settingsShown, 0);
    EXPECT_TRUE(toast->visible());
    QImage cut(40, 30, QImage::Format_ARGB32);
    cut.fill(Qt::white);
    // A cut while the series runs leaves the menu on video rather than opening it on the board.
    t.VideoCut(t.VideoForm(), cut);
    EXPECT_EQ(t.MenuType(), mtVideo);
    t.AutoCaptureCommand(9);
    // After stop (tag 9), the same command opens the settings window once.
    t.ExecuteCommand(888);
    EXPECT_EQ(settingsShown, 1);
}
