/*
 * Runs CameraControls against FakeV4l2, whose control map plays a document camera, and checks how
 * property indexes map onto V4L2 controls: ranges, current values, auto and manual modes,
 * clamping, and the exact order of the writes that reach the device. It also checks the errors
 * reported when the camera goes away after opening or was never there, and that destroying a
 * CameraControls closes its node. A last test runs the built-in camera, which has four real
 * properties whose values live in BuiltInPicture and are therefore seen by every control object on
 * that camera.
 */
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/CameraControls.h"
#include "platform/capture/DeviceCatalogue.h"
#include "tests/platform/capture/FakeV4l2.h"
#include <gtest/gtest.h>

using namespace capture;

namespace {

class CameraControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        FakeV4l2::Device dev;
        dev.card = "Document Camera HD";
        // Each entry is minimum, maximum, step, default and current value, optionally followed by
        // the disabled flag. There is no hue control, so property 2 is unsupported.
        dev.controls = {
            { V4L2_CID_BRIGHTNESS, { -64, 64, 1, 0, 10 } },
            { V4L2_CID_CONTRAST, { 0, 95, 1, 32, 40 } },
            { V4L2_CID_SATURATION, { 0, 100, 1, 64, 64 } },
            { V4L2_CID_SHARPNESS, { 0, 7, 1, 2, 2, true } }, // offered but switched off by the driver
            { V4L2_CID_GAMMA, { 100, 500, 10, 300, 300 } },
            { V4L2_CID_COLORFX, { 0, 15, 1, V4L2_COLORFX_NONE, V4L2_COLORFX_NONE } },
            { V4L2_CID_WHITE_BALANCE_TEMPERATURE, { 2800, 6500, 10, 4600, 5000 } },
            { V4L2_CID_AUTO_WHITE_BALANCE, { 0, 1, 1, 1, 1 } },
            { V4L2_CID_GAIN, { 0, 255, 1, 0, 7 } },
            { V4L2_CID_AUTOGAIN, { 0, 1, 1, 0, 0 } },
            { V4L2_CID_FOCUS_AUTO, { 0, 1, 1, 1, 1 } },
            { V4L2_CID_FOCUS_ABSOLUTE, { 0, 1023, 1, 0, 300 } },
        };
        fake.devices["/dev/video0"] = dev;
        // CameraControls does its device I/O through the catalogue's V4l2Io, so every call in
        // these tests reaches this object; TearDown puts nullptr back.
        DeviceCatalogue::setV4l2Io(&fake);
        // Name, node, not built in, no formats.
        device = { QStringLiteral("Document Camera HD"), QStringLiteral("/dev/video0"), false, {} };
    }
    void TearDown() override { DeviceCatalogue::setV4l2Io(nullptr); }

    FakeV4l2 fake;
    VideoDevice device;
};

}

TEST_F(CameraControlsTest, QueryGivesRangeValueAndModes)
{
    CameraControls controls(device);
    ASSERT_TRUE(controls.isOpen());
    struct Case {
        int index;
        bool supported;
        ControlRange range;
    };
    // Property 6 shows the colour effect as a 0..1 switch that is on when the effect is NONE.
    // Property 7 reports ControlAuto in its flags because automatic white balance is 1. Property 9
    // can be automatic but is manual, because autogain is 0. Index -1 and the indexes without a
    // matching control are unsupported.
    const Case cases[] = {
        { 0, true, { -64, 64, 1, 0, 10, ControlManual, ControlManual } },
        { 1, true, { 0, 95, 1, 32, 40, ControlManual, ControlManual } },
        { 2, false, {} }, // no hue
        { 3, true, { 0, 100, 1, 64, 64, ControlManual, ControlManual } },
        { 4, false, {} }, // disabled
        { 5, true, { 100, 500, 10, 300, 300, ControlManual, ControlManual } },
        { 6, true, { 0, 1, 1, 1, 1, ControlManual, ControlManual } },
        { 7, true, { 2800, 6500, 10, 4600, 5000, ControlAuto | ControlManual, ControlAuto } },
        { 8, false, {} },
        { 9, true, { 0, 255, 1, 0, 7, ControlAuto | ControlManual, ControlManual } },
        { 10, false, {} },
        { -1, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ControlRange r;
        // An unsupported index must return false and leave an error text behind.
        ASSERT_EQ(controls.query(c.index, r), c.supported);
        if (!c.supported) {
            EXPECT_FALSE(controls.errorText().isEmpty());
            continue;
        }
        EXPECT_EQ(r.min, c.range.min);
        EXPECT_EQ(r.max, c.range.max);
        EXPECT_EQ(r.step, c.range.step);
        EXPECT_EQ(r.defaultValue, c.range.defaultValue);
        EXPECT_EQ(r.value, c.range.value);
        EXPECT_EQ(r.capabilities, c.range.capabilities);
        EXPECT_EQ(r.flags, c.range.flags);
        int32_t value = 0;
        uint32_t flags = 0;
        // get() must agree with what query() reported.
        ASSERT_TRUE(controls.get(c.index, value, flags));
        EXPECT_EQ(value, c.range.value);
        EXPECT_EQ(flags, c.range.flags);
    }
}

TEST_F(CameraControlsTest, SetWritesTheMatchingControlAndLeavesAutomaticModesAlone)
{
    CameraControls controls(device);
    EXPECT_TRUE(controls.set(0, -20));
    EXPECT_TRUE(controls.set(9, 100));
    // Contrast allows at most 95, so 1000 is written as 95.
    EXPECT_TRUE(controls.set(1, 1000)); // out of range: the nearest end
    // Value 0 is written to the device as V4L2_COLORFX_BW.
    EXPECT_TRUE(controls.set(6, 0));    // colour off: black and white
    // FakeV4l2 answers EBUSY while automatic white balance is on, and a failed write is not
    // recorded.
    EXPECT_FALSE(controls.set(7, 3000)); // the camera balances white itself just now
    EXPECT_FALSE(controls.errorText().isEmpty());
    EXPECT_FALSE(controls.set(2, 5));
    const std::vector<std::pair<uint32_t, int32_t>> expected = {
        { V4L2_CID_BRIGHTNESS, -20 },
        { V4L2_CID_GAIN, 100 },
        { V4L2_CID_CONTRAST, 95 },
        { V4L2_CID_COLORFX, V4L2_COLORFX_BW },
    };
    // Only writes that succeeded appear, in call order.
    EXPECT_EQ(fake.writes, expected);
    int32_t value = 0;
    uint32_t flags = 0;
    ASSERT_TRUE(controls.get(6, value, flags));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(controls.get(7, value, flags));
    // The refused write left the temperature at 5000 and the mode automatic.
    EXPECT_EQ(value, 5000);
    EXPECT_EQ(flags, uint32_t(ControlAuto));
}

TEST_F(CameraControlsTest, FocusManualThenAutomatic)
{
    CameraControls controls(device);
    ASSERT_TRUE(controls.setManualFocus(0));
    ASSERT_TRUE(controls.setAutoFocus());
    // Manual focus turns automatic focus off before it writes the position; automatic focus writes
    // only the switch.
    const std::vector<std::pair<uint32_t, int32_t>> expected = {
        { V4L2_CID_FOCUS_AUTO, 0 },
        { V4L2_CID_FOCUS_ABSOLUTE, 0 },
        { V4L2_CID_FOCUS_AUTO, 1 },
    };
    EXPECT_EQ(fake.writes, expected);

    // With both focus controls gone, both calls fail, and the unchanged write count shows that
    // nothing reached the device.
    fake.devices["/dev/video0"].controls.erase(V4L2_CID_FOCUS_AUTO);
    fake.devices["/dev/video0"].controls.erase(V4L2_CID_FOCUS_ABSOLUTE);
    EXPECT_FALSE(controls.setManualFocus(0));
    EXPECT_FALSE(controls.setAutoFocus());
    EXPECT_EQ(fake.writes.size(), expected.size());
}

TEST_F(CameraControlsTest, VanishedCameraReportsAnError)
{
    CameraControls controls(device);
    // From now on every ioctl on the open descriptor fails with ENODEV.
    fake.devices["/dev/video0"].gone = true;
    ControlRange r;
    EXPECT_FALSE(controls.query(0, r));
    EXPECT_EQ(controls.errorText(), QStringLiteral("The camera is no longer connected."));
    EXPECT_FALSE(controls.set(0, 1));
    EXPECT_FALSE(controls.setAutoFocus());

    // This node is not in FakeV4l2's map, so opening it fails with ENOENT.
    VideoDevice missing { QStringLiteral("Other"), QStringLiteral("/dev/video9"), false, {} };
    CameraControls none(missing);
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.errorText().isEmpty());
    EXPECT_FALSE(none.query(0, r));
    EXPECT_FALSE(none.set(0, 1));
}

TEST_F(CameraControlsTest, ClosesItsDevice)
{
    {
        CameraControls controls(device);
        // openCount counts descriptors that are not yet closed.
        EXPECT_EQ(fake.openCount, 1);
    }
    EXPECT_EQ(fake.openCount, 0);
}

// No fixture: the built-in camera is expected to work without any V4L2 device at all.
TEST(BuiltInCameraControls, FourRealPropertiesTheRestUnsupported)
{
    BuiltInPicture::reset();
    CameraControls controls(DeviceCatalogue::builtInCamera());
    ASSERT_TRUE(controls.isOpen());
    for (int i = 0; i < CameraPropertyCount; ++i) {
        SCOPED_TRACE(i);
        ControlRange r;
        const bool real = i < 4;
        ASSERT_EQ(controls.query(i, r), real);
        if (!real)
            continue;
        EXPECT_LT(r.min, r.max);
        EXPECT_GE(r.defaultValue, r.min);
        EXPECT_LE(r.defaultValue, r.max);
        EXPECT_EQ(r.value, r.defaultValue);
        EXPECT_EQ(r.flags, uint32_t(ControlManual));
        const uint64_t before = BuiltInPicture::generation();
        // A value past the maximum is clamped to the maximum, and the write changes
        // BuiltInPicture's generation counter.
        ASSERT_TRUE(controls.set(i, r.max + 100));
        int32_t value = 0;
        uint32_t flags = 0;
        ASSERT_TRUE(controls.get(i, value, flags));
        EXPECT_EQ(value, r.max);
        EXPECT_NE(BuiltInPicture::generation(), before);
        // A second control object on the same camera sees the same picture settings.
        CameraControls other(DeviceCatalogue::builtInCamera());
        ASSERT_TRUE(other.get(i, value, flags));
        EXPECT_EQ(value, r.max);
    }
    // The built-in camera has no focus, so both focus calls fail.
    EXPECT_FALSE(controls.setManualFocus(0));
    EXPECT_FALSE(controls.setAutoFocus());
    BuiltInPicture::reset();
    int32_t value = -1;
    uint32_t flags = 0;
    ASSERT_TRUE(controls.get(1, value, flags));
    // reset() brings property 1 back to 32 for every control object.
    EXPECT_EQ(value, 32);
}
