/*
 * Checks how the speech window's speed, volume and pitch sliders become engine values, and the tag
 * string those values form.
 */
#include "docs/unitTTSAttribute.h"

#include <gtest/gtest.h>

TEST(TTSAttribute, TheSpeedSliderMapsOntoFiftyToTwoHundredRoundingHalvesToEven)
{
    // Below 100 the slider is halved and 50 is added, so 41 gives 70.5 and 43 gives 71.5, which
    // round half to even to 70 and 72. From 100 up the value passes through, and 100.5 rounds to
    // 100 while 101.5 rounds to 102.
    const std::pair<float, int32_t> cases[] = { { 0, 50 }, { 40, 70 }, { 41, 70 }, { 43, 72 }, { 99, 100 }, { 100, 100 },
        { 150, 150 }, { 200, 200 }, { 100.5f, 100 }, { 101.5f, 102 } };
    for (const auto& [slider, engine] : cases)
        EXPECT_EQ(TTSSpeedValue(slider), engine) << slider;
}

TEST(TTSAttribute, VolumeAndPitchAreRoundedAsTheyStand)
{
    // Volume and pitch are only rounded, also half to even: both 99.5 and 100.5 become 100.
    const std::pair<float, int32_t> cases[] = { { 0, 0 }, { 80, 80 }, { 99.5f, 100 }, { 100.5f, 100 }, { 120, 120 } };
    for (const auto& [slider, engine] : cases)
        EXPECT_EQ(TTSAttrValue(slider), engine) << slider;
}

TEST(TTSAttribute, TheDefaultTagStringHoldsEveryAttributeAtItsMiddle)
{
    EXPECT_EQ(TTSTagStringOf(TTSSpeedValue(100), TTSAttrValue(100), TTSAttrValue(100)),
        QStringLiteral("<speed=\"100\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>"));
    EXPECT_EQ(TTSTagStringOf(TTSSpeedValue(0), TTSAttrValue(200), TTSAttrValue(80)),
        QStringLiteral("<speed=\"50\"></speed><volume=\"200\"></volume><pitch=\"80\"></pitch>"));
}
