/*
 * Tests a selection frame that mouse drags move and edge or corner grips resize, kept inside a
 * bounds rectangle. The frame stays in bounds whether it is changed by a drag or by code. The
 * fixture puts the frame in a harness scene, each test drives it with the harness's drag, and then
 * reads frameRect back.
 */
#include "platform/ui/SelectionFrame.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

// A frame at (100, 100), 100 x 80, kept inside (50, 50)-(350, 250).
struct FrameFixture : ::testing::Test, SceneHarness {
    FrameFixture()
    {
        frame->setBoundsRect(QRectF(50, 50, 300, 200));
        frame->setFrameRect(QRectF(100, 100, 100, 80));
    }
    ui::SelectionFrame* frame = new ui::SelectionFrame(&root());
};

TEST_F(FrameFixture, DragsMoveAndGripsResizeInsideTheBounds)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF by;
        QRectF expected;
    };
    // In "move stops at the bounds" the x is held to 350 - 100 = 250 and the y to 50. In "left
    // grip stops at the minimum size" the right edge stays at 200 and the width shrinks to 8, so
    // the left edge is 192.
    const Case cases[] = {
        { "move", { 150, 140 }, { 20, -10 }, { 120, 90, 100, 80 } },
        { "move stops at the bounds", { 150, 140 }, { 500, -500 }, { 250, 50, 100, 80 } },
        { "right grip", { 200, 140 }, { 30, 0 }, { 100, 100, 130, 80 } },
        { "bottom-right grip stops at the bounds", { 200, 180 }, { 400, 400 }, { 100, 100, 250, 150 } },
        { "top-left grip", { 100, 100 }, { -20, -30 }, { 80, 70, 120, 110 } },
        { "left grip stops at the minimum size", { 100, 140 }, { 300, 0 }, { 192, 100, 8, 80 } },
        { "top grip past the bounds", { 150, 100 }, { 0, -200 }, { 100, 50, 100, 130 } },
    };
    for (const Case& c : cases) {
        // All cases share the fixture's frame, so each one starts again from the same rectangle.
        frame->setFrameRect(QRectF(100, 100, 100, 80));
        // Each drag presses at from, passes through the halfway point and releases at from + by.
        drag({ c.from, c.from + c.by / 2, c.from + c.by });
        EXPECT_EQ(frame->frameRect(), c.expected) << c.name;
    }
}

TEST_F(FrameFixture, CodeIsKeptInsideTooAndChangesAreReported)
{
    int changes = 0;
    frame->OnChange = [&](ui::Object*) { ++changes; };
    frame->setFrameRect(QRectF(0, 0, 1000, 1000));
    // An oversized rectangle set by code is cut to the bounds, just as a drag is.
    EXPECT_EQ(frame->frameRect(), QRectF(50, 50, 300, 200));
    frame->setFrameRect(QRectF(50, 50, 300, 200));
    // Setting the rectangle it already has fires no change, so only the first call counts.
    EXPECT_EQ(changes, 1);
    frame->setGripSize(-1); // no grips: the corner moves
    frame->setFrameRect(QRectF(100, 100, 100, 80));
    EXPECT_EQ(frame->gripAt({ 0, 0 }), -1);
    // With no grips, a press at the frame's corner pixel moves the whole frame by the drag's 10,
    // 10.
    drag({ { 101, 101 }, { 111, 111 } });
    EXPECT_EQ(frame->frameRect(), QRectF(110, 110, 100, 80));
}

TEST_F(FrameFixture, ProportionalCornerKeepsTheShape)
{
    frame->setProportional(true);
    // The bottom-right corner is dragged 50 to the right, so the width goes from 100 to 150 (1.5
    // times). The height follows to 80 * 1.5 = 120.
    drag({ { 200, 180 }, { 250, 180 } });
    EXPECT_EQ(frame->frameRect(), QRectF(100, 100, 150, 120));
}

} // namespace
