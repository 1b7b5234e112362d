#include "platform/ui/TrackBar.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

// A 112 x 13 bar at (10, 10): the thumb (12 wide) centre runs from x 6 to 106, one unit a pixel.
struct TrackFixture : ::testing::Test, SceneHarness {
    TrackFixture()
    {
        bar->setBounds(10, 10, 112, 13);
        bar->OnChange = [this](ui::Object* s) {
            EXPECT_EQ(s, bar);
            changes.push_back(bar->value());
        };
    }
    void h_drag() { drag({ { 39, 16 }, { 49, 40 }, { 69, 16 } }); }
    ui::Object* h_thumbAt() { return root().objectAtPoint({ 16, 16 }); }
    ui::HudTrackBar* bar = new ui::HudTrackBar(&root());
    std::vector<float> changes;
};

TEST_F(TrackFixture, ValueAndPositionMapLinearly)
{
    EXPECT_FLOAT_EQ(bar->valueAt(6), 0);
    EXPECT_FLOAT_EQ(bar->valueAt(56), 50);
    EXPECT_FLOAT_EQ(bar->valueAt(106), 100);
    EXPECT_FLOAT_EQ(bar->valueAt(-40), 0);
    EXPECT_FLOAT_EQ(bar->valueAt(500), 100);
    EXPECT_FLOAT_EQ(bar->positionOf(25), 31);
}

TEST_F(TrackFixture, SettingTheValueFiresTheChangeOnlyWhenItChanges)
{
    bar->setValue(40);
    bar->setValue(40);
    bar->setValue(250); // clamped to the maximum
    EXPECT_EQ(changes, (std::vector<float> { 40, 100 }));
    EXPECT_FLOAT_EQ(bar->thumb().position().x(), 100);
}

TEST_F(TrackFixture, NarrowingTheRangePullsTheValueIn)
{
    bar->setValue(80);
    changes.clear();
    bar->setMax(50);
    EXPECT_FLOAT_EQ(bar->value(), 50);
    bar->setMin(60);
    EXPECT_FLOAT_EQ(bar->value(), 60);
    EXPECT_EQ(changes, (std::vector<float> { 50, 60 }));
}

TEST_F(TrackFixture, DraggingTheThumbKeepsTheGrabOffset)
{
    bar->setValue(20); // thumb centre at 26 in the bar, 36 in the scene
    changes.clear();
    // Grab 3 pixels right of the thumb's centre and move 30 to the right.
    h_drag();
    EXPECT_FLOAT_EQ(bar->value(), 50);
    EXPECT_FLOAT_EQ(changes.front(), 30);
    EXPECT_FLOAT_EQ(changes.back(), 50);
}

TEST_F(TrackFixture, WithoutTrackingADragReportsOnceWhenItEnds)
{
    bar->setTracking(false);
    bar->setValue(20);
    changes.clear();
    h_drag();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0], 50);
}

TEST_F(TrackFixture, PressOnTheGrooveJumpsThere)
{
    click({ 10 + 81, 16 });
    EXPECT_FLOAT_EQ(bar->value(), 75);
}

TEST_F(TrackFixture, FrequencySnapsTheDraggedValue)
{
    bar->setFrequency(10);
    click({ 10 + 6 + 33, 16 });
    EXPECT_FLOAT_EQ(bar->value(), 30);
}

TEST_F(TrackFixture, ThumbIsAThumb)
{
    EXPECT_EQ(bar->role(), ui::Role::TrackBar);
    EXPECT_EQ(h_thumbAt(), &bar->thumb());
    EXPECT_EQ(bar->thumb().role(), ui::Role::Thumb);
}

} // namespace
