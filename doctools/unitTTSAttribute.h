#pragma once
// The speech attributes (speed, volume, pitch): three sliders with clickable labels, and the tag
// string the engine takes from them.
#include "platform/ui/Aliases.h"

#include <QString>
#include <cstdint>
#include <functional>

// The engine's value of a slider: speed 0 to 200 becomes 50 to 200 (values below 100 halved,
// plus 50); volume and pitch as they stand. Halves round to even.
int32_t TTSSpeedValue(float AValue);
int32_t TTSAttrValue(float AValue);

// <speed="S"></speed><volume="V"></volume><pitch="P"></pitch>
QString TTSTagStringOf(int32_t ASpeed, int32_t AVolume, int32_t APitch);

// One slider in a group box, with labels at its minimum, middle and maximum that set it there
// when clicked.
class TAttrTTS : public TvxHudGroupBox {
public:
    explicit TAttrTTS(ui::Object* AOwner);

    // Minimum, then maximum; with ACenter the value goes to the middle.
    void SetAttrRange(float AMin, float AMax, bool ACenter);
    void SetLabels(const QString& AMin, const QString& ACenter, const QString& AMax);

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    float MinValue() const { return FTrack->min(); }
    void SetMinValue(float AValue) { FTrack->setMin(AValue); }
    float MaxValue() const { return FTrack->max(); }
    void SetMaxValue(float AValue) { FTrack->setMax(AValue); }
    float Value() const { return FTrack->value(); }
    void SetValue(float AValue) { FTrack->setValue(AValue); }
    TvxHudTrackBar* Track() const { return FTrack; }
    TvxHudLabel* Label(int ATag) const;

    // Fired with the attribute as sender on every change of the slider's value.
    std::function<void(ui::Object* Sender)> OnValueChange;

private:
    void LabelClick(ui::Object* Sender);

    TvxHudTrackBar* FTrack = nullptr;
    TvxLayout* FLayout = nullptr;
    TvxHudLabel* FLabelMin = nullptr;
    TvxHudLabel* FLabelCenter = nullptr;
    TvxHudLabel* FLabelMax = nullptr;
};

// Speed, volume and pitch stacked in a panel.
class TAttrTTSGroup : public TvxHudPanel {
public:
    explicit TAttrTTSGroup(ui::Object* AOwner);

    void realign() override;

    TAttrTTS* AttrSpeed() const { return FAttrSpeed; }
    TAttrTTS* AttrVolume() const { return FAttrVolume; }
    TAttrTTS* AttrPitch() const { return FAttrPitch; }
    QString TTSTagString() const;

private:
    void ValueChange(ui::Object* Sender);

    TAttrTTS* FAttrSpeed = nullptr;
    TAttrTTS* FAttrVolume = nullptr;
    TAttrTTS* FAttrPitch = nullptr;
};
