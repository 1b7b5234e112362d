/*
 * Tests TvxObjectDragger and TGridShape. The dragger watches pointer presses, moves and releases
 * on a scene and moves the registered object under the press, or the object tied to a pressed
 * handle, keeping the grab offset. TGridShape paints an optional stretched picture and then the
 * lines where its cells meet. The dragger tests drive events through SceneHarness and check
 * positions in parent coordinates, including skipped controls, the OnMoveTo hook, pausing,
 * unregistering, freed objects and a destroyed dragger. The grid tests check line geometry,
 * defaults and screenshot pixels.
 */
#include "common/unitBasicObjects.h"
#include "platform/ui/HudButton.h"
#include "platform/ui/TrackBar.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Dragger: a registered panel at (100, 100), 200 x 100, holding a button, a track bar, a plain
// object and a registered inner object.

struct DraggerFixture : ::testing::Test, SceneHarness {
    DraggerFixture()
        : SceneHarness(640, 480)
    {
        // Bounds are x, y, width, height in the parent, so in the scene the button spans 110..150
        // by 110..130, the track bar 160..260 by 110..123, the plain object 110..150 by 150..190
        // and the inner one 200..260 by 150..190.
        panel->setBounds(100, 100, 200, 100);
        button->setBounds(10, 10, 40, 20);
        track->setBounds(60, 10, 100, 13);
        plain->setBounds(10, 50, 40, 40);
        inner->setBounds(100, 50, 60, 40);
        // Only the panel and the inner object are registered; the button, track bar and plain
        // object move only as part of the panel.
        dragger.RegistObject(panel);
        dragger.RegistObject(inner);
    }
    QPointF panelAt() const { return panel->position(); }

    // Default member initializers run before the constructor body, so these objects exist when
    // their bounds are set; the dragger is made after them.
    ui::Object* panel = new ui::Object(&root());
    ui::HudButton* button = new ui::HudButton(panel);
    ui::HudTrackBar* track = new ui::HudTrackBar(panel);
    ui::Object* plain = new ui::Object(panel);
    ui::Object* inner = new ui::Object(panel);
    TvxObjectDragger dragger { &root(), scene };
};

TEST_F(DraggerFixture, DragMovesTheObjectAndKeepsTheGrabOffset)
{
    // The offset of 30, 70 is kept, so the panel's corner follows the pointer minus it.
    press({ 130, 170 }); // 30, 70 into the panel
    EXPECT_TRUE(dragger.IsDragging());
    move({ 200, 220 });
    // 200 - 30 = 170 and 220 - 70 = 150.
    EXPECT_EQ(panelAt(), QPointF(170, 150));
    move({ 140, 110 });
    EXPECT_EQ(panelAt(), QPointF(110, 40));
    release({ 140, 110 });
    EXPECT_FALSE(dragger.IsDragging());
    move({ 400, 400 }, 0); // no drag after the release
    EXPECT_EQ(panelAt(), QPointF(110, 40));
}

TEST_F(DraggerFixture, NegativePositionsAreReadAsNegative)
{
    press({ 105, 140 });
    move({ -30, -20 }); // the pointer left the window to the top-left
    // The press at 105, 140 is 5, 40 into the panel: -30 - 5 = -35 and -20 - 40 = -60.
    EXPECT_EQ(panelAt(), QPointF(-35, -60));
    move({ -5, 3 });
    EXPECT_EQ(panelAt(), QPointF(-10, -37));
}

TEST_F(DraggerFixture, WindowEventsLeftAndAboveTheWindowMoveTheObjectThere)
{
    form->show();
    QWidget* w = scene->nativeWidget();
    // Real mouse events on the native widget; a move carries NoButton as its button, with the left
    // button in the held set, as Qt reports it.
    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
            Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, { 105, 140 }, Qt::LeftButton);
    send(QEvent::MouseMove, { -30, -20 }, Qt::LeftButton);
    EXPECT_EQ(panelAt(), QPointF(-35, -60));
    send(QEvent::MouseButtonRelease, { -30, -20 }, Qt::NoButton);
    EXPECT_FALSE(dragger.IsDragging());
}

TEST_F(DraggerFixture, AClickOnAChildDragsTheRegisteredParent)
{
    drag({ { 120, 160 }, { 125, 170 } }); // on the plain object
    // The plain object is not registered, so the press grabs the panel, which moves by 5, 10.
    EXPECT_EQ(panelAt(), QPointF(105, 110));
}

TEST_F(DraggerFixture, AnInnerRegisteredObjectWinsOverItsRegisteredParent)
{
    drag({ { 210, 160 }, { 230, 150 } }); // on the inner object
    // Moved by 20, -10 from 100, 50 in its parent, while the panel stays.
    EXPECT_EQ(inner->position(), QPointF(120, 40));
    EXPECT_EQ(panelAt(), QPointF(100, 100));
}

TEST_F(DraggerFixture, ControlsAreNotGrabbedUnlessAllControlsMayBe)
{
    int clicks = 0;
    button->OnClick = [&](ui::Object*) { ++clicks; };
    // The button spans 110..150 by 110..130 in the scene.
    drag({ { 120, 115 }, { 180, 180 } }); // on the button
    EXPECT_EQ(panelAt(), QPointF(100, 100));
    // 170, 116 lies on the track bar, at 160..260 by 110..123.
    drag({ { 170, 116 }, { 250, 180 } }); // on the track bar
    EXPECT_EQ(panelAt(), QPointF(100, 100));

    dragger.SetExceptButton(false); // buttons may be grabbed, track bars still not
    drag({ { 120, 115 }, { 130, 125 } });
    EXPECT_EQ(panelAt(), QPointF(110, 110));
    // With the panel now at 110, 110 the track bar spans 170..270 by 120..133, so 180, 126 is on
    // it.
    drag({ { 180, 126 }, { 250, 200 } });
    EXPECT_EQ(panelAt(), QPointF(110, 110));

    dragger.SetGrabAllControl(true);
    drag({ { 180, 126 }, { 190, 136 } });
    // Track bars too may be grabbed now, so the panel moves by 10, 10.
    EXPECT_EQ(panelAt(), QPointF(120, 120));
    EXPECT_GE(clicks, 1); // the dragger never swallows the button's own events
}

TEST_F(DraggerFixture, OnMoveToCanBlockAnAxisAndChangeTheTarget)
{
    // dx and dy carry the target position rather than a step: the press is 5, 40 into the panel,
    // so the move to 130, 300 aims at 125, 260. Clearing by keeps y at 100, and clamping dx stops
    // x at 150 for the move to 900.
    dragger.OnMoveTo = [&](ui::Object* sender, float& dx, float& dy, bool& bx, bool& by) {
        EXPECT_EQ(sender, panel);
        EXPECT_TRUE(bx);
        EXPECT_TRUE(by);
        by = false;
        dx = std::min(dx, 150.0f);
    };
    press({ 105, 140 });
    move({ 130, 300 });
    EXPECT_EQ(panelAt(), QPointF(125, 100));
    move({ 900, 10 });
    EXPECT_EQ(panelAt(), QPointF(150, 100));
}

TEST_F(DraggerFixture, PausedObjectsStayPut)
{
    dragger.Pause(panel, true);
    dragger.Pause(panel, true); // twice is once
    drag({ { 105, 140 }, { 145, 180 } });
    EXPECT_EQ(panelAt(), QPointF(100, 100));
    dragger.Pause(panel, false);
    drag({ { 105, 140 }, { 145, 180 } });
    EXPECT_EQ(panelAt(), QPointF(140, 140));
}

TEST_F(DraggerFixture, PausingTheDraggedObjectReleasesIt)
{
    press({ 105, 140 });
    ASSERT_TRUE(dragger.IsDragging());
    // Pausing the object being dragged ends the drag, so later moves leave it.
    dragger.Pause(panel, true);
    EXPECT_FALSE(dragger.IsDragging());
    move({ 150, 150 });
    EXPECT_EQ(panelAt(), QPointF(100, 100));
}

TEST_F(DraggerFixture, AHandleMovesItsObject)
{
    auto* other = new ui::Object(&root());
    // The handle lies 20 above the object; pressing on it moves the object by the drag while the
    // handle stays.
    other->setBounds(400, 300, 50, 50);
    auto* handle = new ui::HudButton(&root()); // handles are not vetted like controls
    handle->setBounds(400, 280, 50, 20);
    dragger.RegistObjectByCaption(other, handle);
    drag({ { 410, 285 }, { 420, 295 } });
    EXPECT_EQ(other->position(), QPointF(410, 310));
    EXPECT_EQ(handle->position(), QPointF(400, 280));
}

TEST_F(DraggerFixture, NothingHappensWithoutAGrab)
{
    move({ 150, 150 });
    // The press lands only on the root, which is not registered.
    press({ 600, 400 }); // on the root, which is not registered
    move({ 10, 10 });
    EXPECT_FALSE(dragger.IsDragging());
    EXPECT_EQ(panelAt(), QPointF(100, 100));
}

TEST_F(DraggerFixture, AFreedObjectCanNoLongerBeDragged)
{
    // The press lands on the inner object, which wins over the panel.
    press({ 210, 160 });
    ASSERT_EQ(dragger.DragObject(), inner);
    delete inner;
    move({ 250, 250 }); // would touch freed memory in a dragger that kept a bare pointer
    EXPECT_FALSE(dragger.IsDragging());
    release({ 250, 250 });

    // An unregistered object at the freed one's place: the press now falls to the panel.
    auto* again = new ui::Object(panel);
    again->setBounds(100, 50, 60, 40);
    drag({ { 210, 160 }, { 220, 170 } }); // the freed entry is gone: the panel moves
    EXPECT_EQ(panelAt(), QPointF(110, 110));
}

TEST_F(DraggerFixture, UnregisteredObjectsAreLeftAlone)
{
    press({ 105, 140 });
    ASSERT_TRUE(dragger.IsDragging());
    // Unregistering the object being dragged ends the drag.
    dragger.UnregistObject(panel);
    EXPECT_FALSE(dragger.IsDragging());
    release({ 105, 140 });
    drag({ { 105, 140 }, { 145, 180 } });
    EXPECT_EQ(panelAt(), QPointF(100, 100));
}

TEST_F(DraggerFixture, ADestroyedDraggerStopsWatching)
{
    {
        TvxObjectDragger second(&root(), scene);
        // The second dragger registers the plain object and is destroyed at the end of the block.
        second.RegistObject(plain);
    }
    drag({ { 120, 160 }, { 130, 170 } }); // only the fixture's dragger acts: the panel moves
    EXPECT_EQ(panelAt(), QPointF(110, 110));
    EXPECT_EQ(plain->position(), QPointF(10, 50));
}

// ---------------------------------------------------------------------------------------------
// Grid shape

struct GridCase {
    // Size, stroke thickness, whether a stroke is drawn, the counts, and the expected lines in
    // order: columns, then rows.
    float w, h, thickness;
    bool stroked;
    int cols, rows;
    std::vector<QLineF> lines;
};

class GridLinesTest : public ::testing::TestWithParam<GridCase> { };

TEST_P(GridLinesTest, LinesStandWhereTheCellsMeet)
{
    const GridCase& c = GetParam();
    TGridShape grid;
    grid.setSize(c.w, c.h);
    grid.setStrokeThickness(c.thickness);
    if (!c.stroked)
        grid.setStroke(ui::Brush::none());
    grid.SetGridColCount(c.cols);
    grid.SetGridRowCount(c.rows);
    const std::vector<QLineF> lines = grid.GridLines();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].x1(), c.lines[i].x1(), 1e-4) << i;
        EXPECT_NEAR(lines[i].y1(), c.lines[i].y1(), 1e-4) << i;
        EXPECT_NEAR(lines[i].x2(), c.lines[i].x2(), 1e-4) << i;
        EXPECT_NEAR(lines[i].y2(), c.lines[i].y2(), 1e-4) << i;
    }
}

// Each line lies at k times size over count plus half the stroke and runs from half the stroke to
// size minus half the stroke; e.g. 100 wide, four columns and a stroke of 2 give x = 26, 51, 76
// from y = 1 to 39.
INSTANTIATE_TEST_SUITE_P(TGridShape, GridLinesTest,
    ::testing::Values(
        // 3 x 3 on 300 x 150 with a stroke of 3: cells from the full size, ends from the inset rectangle.
        GridCase { 300, 150, 3, true, 3, 3,
            { { 101.5, 1.5, 101.5, 148.5 }, { 201.5, 1.5, 201.5, 148.5 }, { 1.5, 51.5, 298.5, 51.5 },
                { 1.5, 101.5, 298.5, 101.5 } } },
        // Without a stroke nothing is inset.
        GridCase { 300, 150, 3, false, 2, 3, { { 150, 0, 150, 150 }, { 0, 50, 300, 50 }, { 0, 100, 300, 100 } } },
        // One column and one row: no border, nothing at all.
        GridCase { 300, 150, 1, true, 1, 1, {} },
        // Counts below 1 count as 1.
        GridCase { 300, 150, 1, true, 0, -5, {} },
        GridCase { 100, 40, 2, true, 4, 1, { { 26, 1, 26, 39 }, { 51, 1, 51, 39 }, { 76, 1, 76, 39 } } }));

TEST(TGridShape, DefaultsAndCountsBelowOne)
{
    TGridShape grid;
    EXPECT_TRUE(grid.AutoAdjust());
    EXPECT_TRUE(grid.ShowGrid());
    EXPECT_TRUE(grid.ShowBitmap());
    EXPECT_EQ(grid.GridColCount(), 3);
    EXPECT_EQ(grid.GridRowCount(), 3);
    EXPECT_TRUE(grid.Bitmap().isEmpty());
    grid.SetGridColCount(0);
    grid.SetGridRowCount(-5);
    EXPECT_EQ(grid.GridColCount(), 1);
    EXPECT_EQ(grid.GridRowCount(), 1);
}

TEST(TGridShape, PaintsTheStretchedPictureUnderTheLines)
{
    TGridShape grid;
    grid.setSize(90, 60);
    grid.setStroke(ui::Brush::solid(Qt::red));
    grid.setStrokeThickness(2);
    // A 3 x 3 blue picture stretched over the 90 x 60 shape.
    QImage picture(3, 3, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    grid.Bitmap() = gfx::Bitmap(picture);

    QImage shot = grid.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::blue)); // the picture covers the shape
    EXPECT_EQ(shot.pixelColor(88, 58), QColor(Qt::blue));
    // The row line lies at y = 1 + 60 / 3 = 21, so with a thickness of 2 it covers row 20.
    EXPECT_EQ(shot.pixelColor(30, 10), QColor(Qt::red)); // column line at x = 1 + 30 - 1..1 + 30 + 1
    EXPECT_EQ(shot.pixelColor(10, 20), QColor(Qt::red));

    // With picture and grid both hidden, nothing is painted.
    grid.SetShowBitmap(false);
    grid.SetShowGrid(false);
    shot = grid.makeScreenshot();
    EXPECT_EQ(shot.pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(30, 10).alpha(), 0);
}

TEST(TGridShape, EmptyPictureIsNotDrawn)
{
    // No picture is set and the grid is hidden, so the centre stays transparent.
    TGridShape grid;
    grid.setSize(30, 30);
    grid.SetShowGrid(false);
    EXPECT_EQ(grid.makeScreenshot().pixelColor(15, 15).alpha(), 0);
}

} // namespace
