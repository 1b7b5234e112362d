#include "platform/ui/TrackBar.h"
#include "support/Pump.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QImage>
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

// The bar's own picture: the groove runs over rows 4 to 9 (its stroke half a pixel either side), the
// thumb is a 12 x 12 ellipse from row 0.5; rows 0 to 2 hold nothing but the thumb.
TEST_F(TrackFixture, TheThumbIsPaintedWhereTheValuePutsIt)
{
    const struct {
        float value;
        int left;
    } cases[] = { { 0, 0 }, { 50, 50 }, { 100, 100 }, { 25, 25 } };
    for (const auto& c : cases) {
        bar->setValue(c.value);
        const QImage shot = bar->makeScreenshot();
        const QColor fill = shot.pixelColor(c.left + 6, 2);
        EXPECT_EQ(fill.rgb(), QColor(Qt::white).rgb()) << c.value;
        EXPECT_NEAR(fill.alpha(), 0x80, 2) << c.value;
        // The ellipse's stroke, dark, at its top.
        const QColor stroke = shot.pixelColor(c.left + 6, 1);
        EXPECT_GT(stroke.alpha(), 0x30) << c.value;
        EXPECT_LT(stroke.red(), 0xC0) << c.value;
        for (int x : { c.left - 8, c.left + 20 }) {
            if (x >= 0 && x < shot.width()) {
                EXPECT_EQ(shot.pixelColor(x, 2).alpha(), 0) << c.value << " at " << x;
            }
        }
    }
}

TEST_F(TrackFixture, TheGrooveShadesFromWhiteToClearInsideADarkRoundedEdge)
{
    bar->setValue(100); // the thumb out of the way, at the right end
    const QImage shot = bar->makeScreenshot();
    const int x = 40;
    EXPECT_EQ(shot.pixelColor(x, 1).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(x, 11).alpha(), 0);
    // The top edge: half its stroke in row 3.
    const QColor edge = shot.pixelColor(x, 3);
    EXPECT_NEAR(edge.alpha(), 0x82 / 2, 8);
    EXPECT_LT(edge.red(), 0x10);
    // Inside: light near the top, fading out towards the bottom.
    const QColor top = shot.pixelColor(x, 5), low = shot.pixelColor(x, 7);
    EXPECT_GT(top.red(), 0x90);
    EXPECT_GT(top.alpha(), low.alpha() + 0x40);
    // Rounded corners: the corner pixel is nearly clear where the top edge is not.
    EXPECT_LT(shot.pixelColor(4, 4).alpha(), shot.pixelColor(x, 4).alpha() / 2);
    // The groove keeps its margin of 4 at the ends.
    EXPECT_EQ(shot.pixelColor(2, 6).alpha(), 0);
}

TEST_F(TrackFixture, TheThumbLightsUpWhileTheMouseIsOverIt)
{
    auto fill = [this] { return bar->makeScreenshot().pixelColor(6, 2); };
    hover({ 16, 16 });
    ASSERT_EQ(scene->hovered(), &bar->thumb());
    EXPECT_NEAR(fill().alpha(), 0x80, 2); // it fades in; it does not jump
    EXPECT_TRUE(pumpUntil([&] { return std::abs(fill().alpha() - 0xB0) <= 2; }));
    EXPECT_EQ(fill().rgb(), QColor(Qt::white).rgb());
    pumpFor(150);
    EXPECT_NEAR(fill().alpha(), 0xB0, 2); // and stays while the mouse does

    hover({ 60, 60 });
    EXPECT_TRUE(pumpUntil([&] { return std::abs(fill().alpha() - 0x80) <= 2; }));
}

TEST_F(TrackFixture, APressGivesTheFocusAndTheFocusAGlow)
{
    scene->setTransparency(true);
    // Above the groove's middle, inside the bar; and above the thumb, outside the bar.
    const QPoint overGroove(70, 11), overThumb(16, 8);
    ASSERT_EQ(scene->grab().pixelColor(overGroove).alpha(), 0);
    ASSERT_EQ(scene->grab().pixelColor(overThumb).alpha(), 0);

    click({ 16, 16 }); // on the thumb, at value 0: it stays there
    ASSERT_EQ(scene->focused(), bar);
    const QImage glowing = scene->grab();
    for (QPoint p : { overGroove, overThumb }) {
        const QColor glow = glowing.pixelColor(p);
        EXPECT_GT(glow.alpha(), 0) << p.x() << "," << p.y();
        EXPECT_GT(glow.red(), 0xA0) << p.x() << "," << p.y();
    }

    scene->setFocused(nullptr);
    EXPECT_EQ(scene->grab().pixelColor(overGroove).alpha(), 0);
    EXPECT_EQ(scene->grab().pixelColor(overThumb).alpha(), 0);
}

TEST_F(TrackFixture, ThumbIsAThumb)
{
    EXPECT_EQ(bar->role(), ui::Role::TrackBar);
    EXPECT_EQ(h_thumbAt(), &bar->thumb());
    EXPECT_EQ(bar->thumb().role(), ui::Role::Thumb);
}

} // namespace
