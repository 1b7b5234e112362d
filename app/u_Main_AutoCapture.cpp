// The toolbar's timed series of stills and its window.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitFlashMsg.h"
#include "common/unitTools.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/media/Sound.h"
#include "platform/ui/ArrowButton.h"

#include <QFileInfo>

namespace {

// Builds the hidden window for a timed series of stills and runs the series from it. The window's
// buttons carry tags 2 to 9 and its timer carries tag 1, and all of them end in the integer
// AutoCaptureCommand switch. Start begins the series. Each timer tick then turns the timer off and
// asks the video window for one still. The still's completion counts it, updates the title and
// turns the timer back on, until the count box's total is reached and AutoCaptureFinish reports
// how many were taken. Pause only stops the timer, and Start then resumes with the count kept.
constexpr float BoxMin = 1;
// Both number boxes accept whole values from BoxMin up to this; the interval box is in seconds and
// the count box is the number of stills in a series.
constexpr float BoxMax = 500;

// Makes one editable integer box, 91 by 22, at the given place, starting at 1 within BoxMin to
// BoxMax, with steps of 1 horizontally and 5 vertically.
TvxHudNumberBox* MakeBox(ui::Object* AParent, const QString& AName, float X, float Y)
{
    auto* box = new TvxHudNumberBox(AParent);
    box->setName(AName);
    box->setBounds(X, Y, 91, 22);
    box->setEditable(true);
    box->setValueType(ui::NumberType::Integer);
    box->setMin(BoxMin);
    box->setMax(BoxMax);
    box->setValue(1);
    box->setHorzIncrement(1);
    box->setVertIncrement(5);
    return box;
}

// One of the bottom row of four buttons, 70 wide and all at y 130; the callers space them 75 apart
// from x 20.
TvxHudButton* MakeHudButton(ui::Object* AParent, const QString& AName, float X)
{
    auto* button = new TvxHudButton(AParent);
    button->setName(AName);
    button->setBounds(X, 130, 70, 22);
    return button;
}

}

// Creates the window hidden, together with its controls; SetupAutoCapture must run afterwards
// because it tags and wires the controls made here.
void TMainForm::BuildAutoCaptureLayout()
{
    AutoCaptureWindow = new TvxHudWindow(Root);
    AutoCaptureWindow->setName(QStringLiteral("AutoCaptureWindow"));
    AutoCaptureWindow->setBounds(158, 8, 334, 178);
    AutoCaptureWindow->setShowCloseButton(false);
    AutoCaptureWindow->setShowSizeGrip(false);
    ui::Font bold = AutoCaptureWindow->font();
    bold.bold = true;
    AutoCaptureWindow->setFont(bold);
    AutoCaptureWindow->setVisible(false);

    // The two captions to the left of the boxes take no clicks, so clicks reach nothing under
    // them.
    auto text = [this](const QString& AName, float Y) {
        auto* t = new TvxText(AutoCaptureWindow);
        t->setName(AName);
        t->setBounds(29, Y, 78, 31);
        t->setHitTest(false);
        t->setFill(TvxBrush::solid(QColor::fromRgba(0xFFB55801)));
        ui::Font f = t->font();
        f.size = 15;
        t->setFont(f);
        return t;
    };
    txtAutoCaptureInterval = text(QStringLiteral("txtAutoCaptureInterval"), 44);
    txtAutoCaptureCount = text(QStringLiteral("txtAutoCaptureCount"), 83);
    nbxAutoCaptureInterval = MakeBox(AutoCaptureWindow, QStringLiteral("nbxAutoCaptureInterval"), 122, 49);
    nbxAutoCaptureCount = MakeBox(AutoCaptureWindow, QStringLiteral("nbxAutoCaptureCount"), 122, 88);
    // The boxes' own steppers, stacked at their right edge, are the window's arrow buttons.
    btnAutoCaptureIntervalUp = &nbxAutoCaptureInterval->upButton();
    btnAutoCaptureIntervalDown = &nbxAutoCaptureInterval->downButton();
    btnAutoCaptureCountUp = &nbxAutoCaptureCount->upButton();
    btnAutoCaptureCountDown = &nbxAutoCaptureCount->downButton();
    auto label = [this](const QString& AName, float Y) {
        auto* l = new TvxHudLabel(AutoCaptureWindow);
        l->setName(AName);
        l->setBounds(228, Y, 81, 15);
        return l;
    };
    lblAutoCaptureSec = label(QStringLiteral("lblAutoCaptureSec"), 52);
    lblAutoCapturePieces = label(QStringLiteral("lblAutoCapturePieces"), 91);
    btnAutoCaptureStart = MakeHudButton(AutoCaptureWindow, QStringLiteral("btnAutoCaptureStart"), 20);
    btnAutoCapturePause = MakeHudButton(AutoCaptureWindow, QStringLiteral("btnAutoCapturePause"), 95);
    btnAutoCaptureStop = MakeHudButton(AutoCaptureWindow, QStringLiteral("btnAutoCaptureStop"), 170);
    btnAutoCaptureClose = MakeHudButton(AutoCaptureWindow, QStringLiteral("btnAutoCaptureClose"), 245);
    btnAutoCaptureCloseX = new TvxHudCircleButton(AutoCaptureWindow);
    btnAutoCaptureCloseX->setName(QStringLiteral("btnAutoCaptureCloseX"));
    btnAutoCaptureCloseX->setBounds(298, 14, 20, 20);
    btnAutoCaptureCloseX->setText(QStringLiteral("X"));

    // Without a language every control keeps empty text; AutoCaptureDone and AutoCaptureFinish
    // later rewrite the title.
    if (Language) {
        const auto& texts = Language->u_MainUI();
        AutoCaptureWindow->setText(texts.AutoCapWindow);
        txtAutoCaptureInterval->setText(texts.TextAutoCaptureInterval);
        txtAutoCaptureCount->setText(texts.TextAutoCaptureCount);
        lblAutoCaptureSec->setText(texts.LabelAutoCaptureSec);
        lblAutoCapturePieces->setText(texts.LabelAutoCapturePieces);
        btnAutoCaptureStart->setText(texts.ButtonAutoCaptureStart);
        btnAutoCapturePause->setText(texts.ButtonAutoCapturePause);
        btnAutoCaptureStop->setText(texts.ButtonAutoCaptureStop);
        btnAutoCaptureClose->setText(texts.ButtonAutoCaptureClose);
    }
}

// Leaves the series idle, with the timer off, a count of 0 and Pause and Stop disabled.
void TMainForm::SetupAutoCapture()
{
    FAutoCapture = false;
    FAutoCapturePaused = false;
    FAutoCaptureCount = 0;
    FAutoCaptureTimer = std::make_unique<core::Timer>();
    FAutoCaptureTimer->setEnabled(false);
    FAutoCaptureTimer->Tag = 1;
    // The timer calls the integer overload directly, so a tick skips the reading check and the
    // guard that clicks go through.
    FAutoCaptureTimer->OnTimer = [this] { AutoCaptureCommand(FAutoCaptureTimer->Tag); };
    // Close and its X share tag 2; each tag picks one case in AutoCaptureCommand(int).
    const std::pair<ui::Object*, int> tags[] = {
        { btnAutoCaptureClose, 2 },
        { btnAutoCaptureCloseX, 2 },
        { btnAutoCaptureIntervalUp, 3 },
        { btnAutoCaptureIntervalDown, 4 },
        { btnAutoCaptureCountUp, 5 },
        { btnAutoCaptureCountDown, 6 },
        { btnAutoCaptureStart, 7 },
        { btnAutoCapturePause, 8 },
        { btnAutoCaptureStop, 9 },
    };
    for (const auto& [control, tag] : tags) {
        control->setTag(tag);
        control->OnClick = [this](ui::Object* s) { AutoCaptureCommand(s); };
    }
    SetAutoCaptureButtons(false);
}

bool TMainForm::AutoCaptureWindowVisible() const
{
    return AutoCaptureWindow->visible();
}

void TMainForm::SetAutoCaptureWindowVisible(bool AValue)
{
    // A running or paused series keeps its window: it is the only way to stop it.
    if (FAutoCapture)
        return;
    AutoCaptureWindow->setVisible(AValue);
}

// Entry for every click: the tag is copied out of the control and its case runs inside
// core::guarded.
void TMainForm::AutoCaptureCommand(ui::Object* Sender)
{
    const int tag = int(Sender->tag());
    // The series' own timer goes on; a click waits until the reader is done.
    if (RefusedWhileReading())
        return;
    core::guarded([this, tag] { AutoCaptureCommand(tag); });
}

void TMainForm::AutoCaptureCommand(int Tag)
{
    // Unknown tags do nothing. Cases 3 to 6 move a box by one, so an interval of 5 becomes 6.
    switch (Tag) {
    case 1:
        AutoCaptureTick();
        break;
    case 2:
        SetAutoCaptureWindowVisible(false);
        break;
    case 3:
        nbxAutoCaptureInterval->setValue(nbxAutoCaptureInterval->value() + 1);
        break;
    case 4:
        nbxAutoCaptureInterval->setValue(nbxAutoCaptureInterval->value() - 1);
        break;
    case 5:
        nbxAutoCaptureCount->setValue(nbxAutoCaptureCount->value() + 1);
        break;
    case 6:
        nbxAutoCaptureCount->setValue(nbxAutoCaptureCount->value() - 1);
        break;
    case 7:
        // Start passes the current count. After a finish that count is 0, because
        // AutoCaptureFinish resets it; after a pause it is the count so far, so a resumed series
        // keeps numbering.
        AutoCaptureStart(FAutoCaptureCount);
        break;
    case 8:
        AutoCapturePause();
        break;
    case 9:
        AutoCaptureFinish();
        break;
    default:
        break;
    }
}

// While a series runs, the settings, close and Start are locked and only Pause and Stop work;
// AutoCapturePause enables Start alone so the series can be resumed.
void TMainForm::SetAutoCaptureButtons(bool ARunning)
{
    for (ui::Object* c : { static_cast<ui::Object*>(nbxAutoCaptureInterval), static_cast<ui::Object*>(nbxAutoCaptureCount),
             static_cast<ui::Object*>(btnAutoCaptureClose), static_cast<ui::Object*>(btnAutoCaptureCloseX),
             static_cast<ui::Object*>(btnAutoCaptureStart) })
        c->setEnabled(!ARunning);
    btnAutoCapturePause->setEnabled(ARunning);
    btnAutoCaptureStop->setEnabled(ARunning);
}

void TMainForm::AutoCaptureStart(int32_t ACount)
{
    if (!FVideoForm || !Config)
        return;
    // A series that is already on, which here means a paused one, skips registering the callbacks
    // and switching the camera again.
    const bool resuming = FAutoCapture;
    FAutoCapture = true;
    FAutoCapturePaused = false;
    SetAutoCaptureButtons(true);
    FAutoCaptureCount = ACount;
    // Converts the interval from seconds to rounded milliseconds, so 2 gives 2000; it is read
    // again on each start or resume.
    FAutoCaptureTimer->setInterval(uint32_t(core::Round(nbxAutoCaptureInterval->value() * 1000)));
    if (!resuming) {
        BeginStillSeries([this](TVideoForm* s, const QString& f) { core::guarded([&] { AutoCaptureDone(s, f); }); },
            [this](TVideoForm* s) { core::guarded([&] { AutoCaptureFailed(s); }); });
        // Only a fresh start switches: on resume the camera already runs at the still size, and
        // the format to come back to is the one saved at the start.
        FVideoForm->ChangeFormatAsStillShot();
    }
    FAutoCaptureTimer->setEnabled(true);
}

void TMainForm::AutoCaptureTick()
{
    // Turning the timer off first allows only one still at a time. Only AutoCaptureDone turns the
    // timer back on, so each interval counts from when a still is written, not from the last tick.
    FAutoCaptureTimer->setEnabled(false);
    if (!FAutoCapture || FAutoCapturePaused || !Config)
        return;
    FVideoForm->StillShot(Config->DefaultConfig.SavePath, true);
}

// Runs through the series' completion callback once for each still that is written.
void TMainForm::AutoCaptureDone(TVideoForm*, const QString&)
{
    FAutoCaptureTimer->setEnabled(false);
    const QString sound = WorkTool ? WorkTool->ShutterSound : QString();
    // The shutter sound plays and is waited for, up to ShutterSoundWaitMs, only when a sound is
    // set and its file exists.
    if (!sound.isEmpty() && QFileInfo::exists(sound))
        media::PlaySoundAndWait(sound, ShutterSoundWaitMs);
    ++FAutoCaptureCount;
    // The total is read from the count box again for each still. With 10 in the box, the third
    // still shows (3/10) and the tenth finishes the series.
    const int32_t total = int32_t(core::Round(nbxAutoCaptureCount->value()));
    AutoCaptureWindow->setText((Language ? Language->u_MainUI().AutoCapWindow : QString()) + QString::asprintf("(%d/%d)", FAutoCaptureCount, total));
    if (FAutoCaptureCount >= total)
        AutoCaptureFinish();
    else if (!FAutoCapturePaused)
        // A still that was on its way when the user paused does not start the clock again.
        FAutoCaptureTimer->setEnabled(true);
    FVideoForm->DSVideo()->FlushSnapShot();
}

void TMainForm::AutoCaptureFailed(TVideoForm*)
{
    // Nothing more can be written where this one failed: the series ends with what it has.
    if (FAutoCapture)
        AutoCaptureFinish();
}

// FAutoCapture stays set, so the window still cannot be hidden and Start resumes the series
// instead of restarting it.
void TMainForm::AutoCapturePause()
{
    btnAutoCaptureStart->setEnabled(true);
    FAutoCaptureTimer->setEnabled(false);
    FAutoCapturePaused = true;
}

// Can also run when no series is on. It then only resets the buttons, count, timer and title, and
// skips restoring the video format and showing the toast.
void TMainForm::AutoCaptureFinish()
{
    const bool wasRunning = FAutoCapture;
    EndStillSeries();
    FAutoCapturePaused = false;
    SetAutoCaptureButtons(false);
    // The message is built before the count is reset, so 7 stills give "7" followed by the
    // language's MsgAutoCapture text.
    const QString message = QString::number(FAutoCaptureCount) + (Language ? Language->u_MainUI().MsgAutoCapture : QString());
    FAutoCaptureCount = 0;
    FAutoCaptureTimer->setEnabled(false);
    AutoCaptureWindow->setText(Language ? Language->u_MainUI().AutoCapWindow : QString());
    if (!wasRunning)
        return;
    FVideoForm->RestoreVideoFormat();
    ShowToast(message);
}
