/*
 * Builds a borderless window of sliders for the camera's picture properties, with one row for each
 * property that has a range while the camera plays. The constructor records every property's value
 * first. Moving a slider writes its rounded value through the engine at once and updates the row's
 * label. Confirm only closes, while Cancel first writes the recorded values back for the shown
 * rows. Closing sets a modal result when the window is shown modally, and otherwise closes it.
 */
#include "app/u_CameraControls.h"
#include "common/u_Language.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "video/unitDShow.h"

QString TCameraControlsForm::TitleText()
{
    // The settings button's own words name the window it opens.
    const QString text = Language ? Language->u_SettingUI().ButtonVideoFilter.trimmed() : QString();
    // With no language loaded, or with a blank button text, the English title is used.
    return text.isEmpty() ? QStringLiteral("Camera properties") : text;
}

QString TCameraControlsForm::PropertyName(int AProperty)
{
    // Property numbers map by position to their label fields, from 0 for brightness up to 9 for
    // gain. Any other number gives an empty name.
    static constexpr QString Tu_SettingUI::*names[VideoPropertyCount] = { &Tu_SettingUI::PropBrightness,
        &Tu_SettingUI::PropContrast, &Tu_SettingUI::PropHue, &Tu_SettingUI::PropSaturation, &Tu_SettingUI::PropSharpness,
        &Tu_SettingUI::PropGamma, &Tu_SettingUI::PropColorEnable, &Tu_SettingUI::PropWhiteBalance,
        &Tu_SettingUI::PropBacklight, &Tu_SettingUI::PropGain };
    return AProperty >= 0 && AProperty < VideoPropertyCount ? LanguageTexts().u_SettingUI().*names[AProperty] : QString();
}

TCameraControlsForm::TCameraControlsForm(TDSVideo& AEngine)
    : FEngine(AEngine)
{
    setShowInTaskbar(false);
    setBorderStyle(ui::BorderStyle::None);
    setTransparent(true);
    setCaption(TitleText());
    // The window manager's close is Cancel: the camera goes back to the values it opened with.
    OnCloseRequest = [this] { core::guarded([this] { Cancel(); }); };
    Window = new TvxHudWindow(&scene().root());
    Window->setName(QStringLiteral("Window"));
    Window->setAlign(ui::Align::Contents);
    Window->setShowSizeGrip(false);
    Window->setShowCloseButton(false);
    Window->setDragMode(ui::DragMode::Form);
    Window->setText(TitleText());

    constexpr float RowHeight = 30, Top = 36;
    for (int i = 0; i < VideoPropertyCount; ++i) {
        // The values from before any slider moved, for Cancel.
        FOpened[size_t(i)] = FEngine.GetProperty(i);
        const TVideoProperty& range = FEngine.PropertyRecord(i);
        // A stopped camera, or a property whose maximum does not exceed its minimum, gets no row,
        // though its opened value is still recorded.
        if (!FEngine.IsPlaying() || range.Max <= range.Min)
            continue;
        // Rows stack by count, not by property number, so skipped properties leave no gap: the
        // third shown row sits at 36 + 2 * 30 = 96.
        const float y = Top + RowHeight * float(FRows.size());
        Row row;
        row.Property = i;
        row.Caption = new TvxHudLabel(Window);
        row.Caption->setBounds(16, y, 170, 22);
        row.Caption->setText(PropertyName(i));
        row.Track = new TvxHudTrackBar(Window);
        row.Track->setName(QStringLiteral("track%1").arg(i));
        row.Track->setBounds(190, y + 5, 200, 13);
        row.Track->setMin(float(range.Min));
        row.Track->setMax(float(range.Max));
        row.Track->setValue(float(FOpened[size_t(i)]));
        row.Track->setTracking(true);
        row.ValueText = new TvxHudLabel(Window);
        row.ValueText->setBounds(396, y, 50, 22);
        row.ValueText->setText(QString::number(FOpened[size_t(i)]));
        FRows.push_back(row);
    }
    // Handlers are attached only once the vector stops growing. Each one holds its own copy of the
    // row, so the reference passed on never points into the vector.
    for (const Row& row : FRows)
        row.Track->OnChange = [this, row](ui::Object*) { core::guarded([this, &row] { TrackChange(row); }); };

    // With no rows the buttons still keep one row's space: 36 + 30 + 12 = 78.
    const float bottom = Top + RowHeight * float(std::max<size_t>(FRows.size(), 1)) + 12;
    btnOK = new TvxHudButton(Window);
    // The buttons are right-aligned in the 460-wide window with a 16 margin and a 6 gap, putting
    // OK at 278 and Cancel at 364.
    btnOK->setBounds(460 - 16 - 80 - 6 - 80, bottom, 80, 22);
    btnOK->setText(LanguageTexts().u_SettingUI().ButtonConfirm);
    btnOK->OnClick = [this](ui::Object*) { core::guarded([this] { Confirm(); }); };
    btnCancel = new TvxHudButton(Window);
    btnCancel->setBounds(460 - 16 - 80, bottom, 80, 22);
    btnCancel->setText(LanguageTexts().u_SettingUI().ButtonCancel);
    btnCancel->OnClick = [this](ui::Object*) { core::guarded([this] { Cancel(); }); };
    setClientSize(460, int(bottom) + 22 + 16);
    centerOnScreen();
}

void TCameraControlsForm::TrackChange(const Row& ARow)
{
    // The slider's float value is rounded to an integer before it reaches the engine and the
    // label.
    const int32_t value = int32_t(core::Round(double(ARow.Track->value())));
    FEngine.SetProperty(ARow.Property, value);
    ARow.ValueText->setText(QString::number(value));
}

void TCameraControlsForm::Confirm()
{
    CloseWith(ui::mrOk);
}

void TCameraControlsForm::Cancel()
{
    // Only properties that got a slider are written back, since no others were changed here.
    for (const Row& row : FRows)
        FEngine.SetProperty(row.Property, FOpened[size_t(row.Property)]);
    CloseWith(ui::mrCancel);
}

void TCameraControlsForm::CloseWith(int AResult)
{
    if (isModal())
        setModalResult(AResult);
    else
        close();
}
