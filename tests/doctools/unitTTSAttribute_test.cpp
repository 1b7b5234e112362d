/*
 * Checks the text-to-speech attribute helpers and the three-slider panel built on them. The free
 * functions turn a slider position into the engine's integer and join three such integers into the
 * tag string. TAttrTTSGroup holds speed, volume and pitch attributes whose captions and combined
 * tag string follow each slider. The panel tests first install the built-in language texts,
 * because the captions come from Language. They then build a group, move sliders directly or
 * through their labels, and read back values, captions and geometry.
 */
#include "doctools/unitTTSAttribute.h"

#include "common/u_Language.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TTSAttribute, TheSpeedSliderMapsOntoFiftyToTwoHundredRoundingHalvesToEven)
{
    // Below 100 the cases fit 50 plus half the slider, and above 100 they fit the slider itself. A
    // half lands on the even neighbour, so 41 gives 70.5 and then 70, while 43 gives 71.5 and then
    // 72.
    const std::pair<float, int32_t> cases[] = { { 0, 50 }, { 40, 70 }, { 41, 70 }, { 43, 72 }, { 99, 100 }, { 100, 100 },
        { 150, 150 }, { 200, 200 }, { 100.5f, 100 }, { 101.5f, 102 } };
    for (const auto& [slider, engine] : cases)
        EXPECT_EQ(TTSSpeedValue(slider), engine) << slider;
}

TEST(TTSAttribute, VolumeAndPitchAreRoundedAsTheyStand)
{
    // No rescaling here, but halves still go to the even neighbour, so 99.5 and 100.5 both give
    // 100.
    const std::pair<float, int32_t> cases[] = { { 0, 0 }, { 80, 80 }, { 99.5f, 100 }, { 100.5f, 100 }, { 120, 120 } };
    for (const auto& [slider, engine] : cases)
        EXPECT_EQ(TTSAttrValue(slider), engine) << slider;
}

TEST(TTSAttribute, TheDefaultTagStringHoldsEveryAttributeAtItsMiddle)
{
    EXPECT_EQ(TTSTagStringOf(TTSSpeedValue(100), TTSAttrValue(100), TTSAttrValue(100)),
        QStringLiteral("<speed=\"100\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>"));
    // Speed 0 becomes 50 in the tag, while volume 200 and pitch 80 pass through unchanged.
    EXPECT_EQ(TTSTagStringOf(TTSSpeedValue(0), TTSAttrValue(200), TTSAttrValue(80)),
        QStringLiteral("<speed=\"50\"></speed><volume=\"200\"></volume><pitch=\"80\"></pitch>"));
}

namespace {

// The built-in texts, as without a Language.ini.
struct BuiltInLanguage {
    QTemporaryDir none;
    // Both folders of the program-wide Language point at an empty temporary directory, so no
    // language file is found and the built-in Korean texts are used.
    BuiltInLanguage() { Language = std::make_unique<TLanguage>(none.path() + "/", none.path() + "/"); }
    // Resetting in the body frees Language before the temporary directory member is destroyed.
    ~BuiltInLanguage() { Language.reset(); }
};

// Runs the object's own click handler with itself as the sender, the way a pointer click would.
void Click(ui::Object* AObject) { AObject->OnClick(AObject); }

}

TEST(TAttrTTSGroup, StartsWithEverySliderAtOneHundredAndItsValueInTheCaption)
{
    BuiltInLanguage language;
    ui::Layout owner;
    TAttrTTSGroup group(&owner);
    EXPECT_EQ(group.TTSTagString(), QStringLiteral("<speed=\"100\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>"));
    struct Case {
        TAttrTTS* attr;
        int tag;
        float min, max;
        QString caption;
        QStringList labels;
    };
    // Speed and volume share the range 0 to 200, and pitch alone runs from 80 to 120. Labels 1 to
    // 3 name the minimum, middle and maximum.
    const Case cases[] = {
        { group.AttrSpeed(), 1, 0, 200, QString::fromUtf8("속도(100)"), { "0.5x", "1x", "2x" } },
        { group.AttrVolume(), 2, 0, 200, QString::fromUtf8("음량(100)"), { "0%", "100%", "200%" } },
        { group.AttrPitch(), 3, 80, 120, QString::fromUtf8("음높이(100)"), { "80%", "100%", "120%" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.attr->tag(), c.tag);
        EXPECT_EQ(c.attr->MinValue(), c.min);
        EXPECT_EQ(c.attr->MaxValue(), c.max);
        // Every slider starts at 100 whatever its range, which for pitch is the exact middle.
        EXPECT_EQ(c.attr->Value(), 100.0f);
        EXPECT_EQ(c.attr->Caption(), c.caption);
        EXPECT_EQ((QStringList { c.attr->Label(1)->text(), c.attr->Label(2)->text(), c.attr->Label(3)->text() }), c.labels);
    }
}

TEST(TAttrTTSGroup, ASliderChangeShowsTheEngineValueInTheCaptionAndTheTagString)
{
    BuiltInLanguage language;
    TAttrTTSGroup group(nullptr);
    // Slider 40 maps to engine speed 70, and the caption shows that engine value rather than the
    // slider position.
    group.AttrSpeed()->SetValue(40);
    EXPECT_EQ(group.AttrSpeed()->Caption(), QString::fromUtf8("속도(70)"));
    group.AttrVolume()->SetValue(150);
    // Volume 150 and pitch 85 are already whole, so they reach the tag string as set.
    group.AttrPitch()->SetValue(85);
    EXPECT_EQ(group.AttrPitch()->Caption(), QString::fromUtf8("음높이(85)"));
    EXPECT_EQ(group.TTSTagString(), QStringLiteral("<speed=\"70\"></speed><volume=\"150\"></volume><pitch=\"85\"></pitch>"));
}

TEST(TAttrTTSGroup, TheLabelsSetTheSliderToItsMinimumMiddleAndMaximum)
{
    BuiltInLanguage language;
    TAttrTTSGroup group(nullptr);
    TAttrTTS* pitch = group.AttrPitch();
    // Label 3 is the maximum, label 1 the minimum and label 2 the middle. The order of the clicks
    // checks that each click sets the value rather than stepping it.
    Click(pitch->Label(3));
    EXPECT_EQ(pitch->Value(), 120.0f);
    Click(pitch->Label(1));
    EXPECT_EQ(pitch->Value(), 80.0f);
    Click(pitch->Label(2));
    EXPECT_EQ(pitch->Value(), 100.0f);
    // The speed minimum is slider 0, so the tag reads 50, the lowest engine speed.
    Click(group.AttrSpeed()->Label(1));
    EXPECT_EQ(group.TTSTagString(), QStringLiteral("<speed=\"50\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>"));
}

TEST(TAttrTTSGroup, TheAttributesShareThePanelInThirdsFromTheTop)
{
    BuiltInLanguage language;
    TAttrTTSGroup group(nullptr);
    // The default panel is 180 by 210, which splits into three rows of 70.
    EXPECT_EQ(group.width(), 180.0f);
    EXPECT_EQ(group.height(), 210.0f);
    float y = 0;
    for (TAttrTTS* a : { group.AttrSpeed(), group.AttrVolume(), group.AttrPitch() }) {
        EXPECT_EQ(a->position(), QPointF(0, y));
        EXPECT_EQ(a->width(), 180.0f);
        EXPECT_EQ(a->height(), 70.0f);
        y += 70;
    }
    // After resizing to 240 by 300 each row is 100 tall, so pitch, the third row, starts at 200
    // and takes the full new width.
    group.setSize(240, 300);
    EXPECT_EQ(group.AttrPitch()->position(), QPointF(0, 200));
    EXPECT_EQ(group.AttrPitch()->width(), 240.0f);
    // Inside an attribute: the slider along the top, the label row 10 below it.
    TAttrTTS* speed = group.AttrSpeed();
    // The track keeps a 10 pixel margin on the left and sits 25 below the top of its attribute.
    EXPECT_EQ(speed->Track()->position().x(), 10.0f);
    EXPECT_EQ(speed->Track()->position().y(), 25.0f);
    EXPECT_EQ(speed->Label(1)->width(), 64.0f);
    EXPECT_EQ(speed->Label(3)->width(), 64.0f);
}
