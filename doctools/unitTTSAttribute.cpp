/*
 * Converts slider positions into the engine's speed, volume and pitch values and formats them as
 * the engine's tag string. TAttrTTS is a captioned slider with three clickable labels, tagged 1 to
 * 3, that move it to its minimum, middle or maximum. It reports every slider change through
 * OnValueChange. TAttrTTSGroup builds speed, volume and pitch sliders, stacks them in equal thirds
 * and rewrites each caption with the engine value when it changes. TTSTagString reads all three
 * sliders at once.
 */
#include "doctools/unitTTSAttribute.h"

#include "common/u_Language.h"

#include <cmath>

// For example 50 gives 25 + 50 = 75, 0 gives 50, and 97 gives 48.5, rounded to 48, so 98. From 100
// up the value passes through unchanged.
int32_t TTSSpeedValue(float AValue)
{
    if (AValue >= 100.0f)
        return static_cast<int32_t>(std::nearbyint(AValue));
    return static_cast<int32_t>(std::nearbyint(AValue / 2.0f)) + 50;
}

// Rounded to the nearest integer, with halves to even.
int32_t TTSAttrValue(float AValue) { return static_cast<int32_t>(std::nearbyint(AValue)); }

QString TTSTagStringOf(int32_t ASpeed, int32_t AVolume, int32_t APitch)
{
    return QStringLiteral("<speed=\"%1\"></speed><volume=\"%2\"></volume><pitch=\"%3\"></pitch>").arg(ASpeed).arg(AVolume).arg(APitch);
}

TAttrTTS::TAttrTTS(ui::Object* AOwner)
    : TvxHudGroupBox(AOwner)
{
    // The 25-unit top margin leaves room for the group box caption above the slider.
    setHeight(70);
    setMargins({ 10, 25, 10, 10 });
    FTrack = new TvxHudTrackBar(this);
    FTrack->setAlign(ui::Align::Top);
    // Forwards the slider's change with the attribute itself as sender.
    FTrack->OnChange = [this](ui::Object*) {
        if (OnValueChange)
            OnValueChange(this);
    };
    FLayout = new TvxLayout(this);
    FLayout->setAlign(ui::Align::Client);
    FLayout->setPadding({ 0, 10, 0, 0 });
    // The tag identifies the label to LabelClick and to Label().
    const auto label = [this](int ATag, ui::Align AAlign, ui::TextAlign AText) {
        auto* l = new TvxHudLabel(FLayout);
        l->setWidth(64);
        l->setAlign(AAlign);
        l->setHorzTextAlign(AText);
        l->setTag(ATag);
        l->setHitTest(true);
        l->OnClick = [this](ui::Object* Sender) { LabelClick(Sender); };
        return l;
    };
    FLabelMin = label(1, ui::Align::Left, ui::TextAlign::Leading);
    FLabelMax = label(3, ui::Align::Right, ui::TextAlign::Trailing);
    // With Client alignment it fills the width left between the two 64-wide side labels.
    FLabelCenter = label(2, ui::Align::Client, ui::TextAlign::Center);
    // The default range is 0 to 100, starting at 50.
    SetAttrRange(0, 100, true);
}

void TAttrTTS::SetAttrRange(float AMin, float AMax, bool ACenter)
{
    FTrack->setMin(AMin);
    FTrack->setMax(AMax);
    // The middle is (max - min) / 2 + min, e.g. 80 to 120 gives 100. Without ACenter the value is
    // left untouched.
    if (ACenter)
        FTrack->setValue((AMax - AMin) / 2 + AMin);
}

void TAttrTTS::SetLabels(const QString& AMin, const QString& ACenter, const QString& AMax)
{
    FLabelMin->setText(AMin);
    FLabelCenter->setText(ACenter);
    FLabelMax->setText(AMax);
}

TvxHudLabel* TAttrTTS::Label(int ATag) const
{
    switch (ATag) {
    case 1:
        return FLabelMin;
    case 2:
        return FLabelCenter;
    case 3:
        return FLabelMax;
    default:
        return nullptr;
    }
}

void TAttrTTS::LabelClick(ui::Object* Sender)
{
    switch (Sender->tag()) {
    case 1:
        FTrack->setValue(FTrack->min());
        break;
    case 2:
        // The same middle formula as SetAttrRange.
        FTrack->setValue((FTrack->max() - FTrack->min()) / 2 + FTrack->min());
        break;
    case 3:
        FTrack->setValue(FTrack->max());
        break;
    default:
        break;
    }
}

TAttrTTSGroup::TAttrTTSGroup(ui::Object* AOwner)
    : TvxHudPanel(AOwner)
{
    setSize(180, 210);
    // Holds a reference to each member pointer, so the loop assigns the members themselves.
    struct Setup {
        TAttrTTS*& attr;
        int tag;
        const char* labels[3];
        float min, max;
    };
    const Setup setups[] = {
        { FAttrSpeed, 1, { "0.5x", "1x", "2x" }, 0, 200 },
        { FAttrVolume, 2, { "0%", "100%", "200%" }, 0, 200 },
        { FAttrPitch, 3, { "80%", "100%", "120%" }, 80, 120 },
    };
    for (const Setup& s : setups) {
        s.attr = new TAttrTTS(this);
        s.attr->setTag(s.tag);
        s.attr->SetLabels(QLatin1String(s.labels[0]), QLatin1String(s.labels[1]), QLatin1String(s.labels[2]));
        // ValueChange tells the sliders apart by pointer, not by tag.
        s.attr->OnValueChange = [this](ui::Object* Sender) { ValueChange(Sender); };
    }
    // Captions are set only when a language table exists.
    if (Language) {
        FAttrSpeed->SetCaption(Language->u_TTSAttr().SpeedCaption);
        FAttrVolume->SetCaption(Language->u_TTSAttr().VolumeCaption);
        FAttrPitch->SetCaption(Language->u_TTSAttr().PitchCaption);
    }
    // Every slider starts at its middle, which is 100 for each.
    for (const Setup& s : setups)
        s.attr->SetAttrRange(s.min, s.max, true);
    // Lays out the three sliders now that they exist.
    realign();
}

void TAttrTTSGroup::realign()
{
    TvxHudPanel::realign();
    // FAttrPitch is created last, so this waits until all three sliders exist.
    if (!FAttrPitch)
        return;
    // With the panel's 210 height each slider gets 70, its own height.
    const float third = height() / 3;
    float y = 0;
    for (TAttrTTS* a : { FAttrSpeed, FAttrVolume, FAttrPitch }) {
        a->setBounds(0, y, width(), third);
        y += third;
    }
}

QString TAttrTTSGroup::TTSTagString() const
{
    // With every slider at its middle this gives speed 100, volume 100 and pitch 100.
    return TTSTagStringOf(TTSSpeedValue(FAttrSpeed->Value()), TTSAttrValue(FAttrVolume->Value()), TTSAttrValue(FAttrPitch->Value()));
}

void TAttrTTSGroup::ValueChange(ui::Object* Sender)
{
    auto* attr = static_cast<TAttrTTS*>(Sender);
    if (!Language)
        return;
    const Tu_TTSAttr& captions = Language->u_TTSAttr();
    // Any sender other than speed or volume gets the pitch caption.
    const QString& caption = attr == FAttrSpeed ? captions.SpeedCaption : attr == FAttrVolume ? captions.VolumeCaption : captions.PitchCaption;
    const int32_t value = attr == FAttrSpeed ? TTSSpeedValue(attr->Value()) : TTSAttrValue(attr->Value());
    // The base caption comes fresh from the table each time, so values never pile up. For example,
    // a speed slider at 50 shows its caption followed by (75).
    attr->SetCaption(QString::asprintf("%s(%d)", caption.toUtf8().constData(), value));
}
