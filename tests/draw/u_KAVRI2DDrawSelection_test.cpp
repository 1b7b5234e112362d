/*
 * Drives TKAVRI2DDrawSelection, a frame that takes a layer into itself with a margin of 5 on each
 * side. The tests call its mouse methods directly, and one test goes through a scene. Board builds
 * a 1000 x 800 layout holding one picture layer whose reference records its size and position at a
 * zoom. Its select() wraps that layer in a frame whose callbacks write named entries to log. The
 * tests check where the handles go, that closing the frame gives the layer back unchanged, and
 * that press position chooses between resize and move. They also check that move, resize and
 * rotate keep the reference in step, so that ZoomPlacement puts the layer back where it is shown.
 */
#include "draw/u_KAVRI2DDrawSelection.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "tests/draw/DrawTestPoints.h"

#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr auto Left = ui::MouseButton::Left;

// The canvas's layer layout with one picture layer made at zoom `zoom`.
struct Board {
    // The parent of the layer and, in select(), of the frame.
    ui::Object layout;
    TKAVRI2DLayerImage* layer;
    // The callbacks in the order they fired. Each entry is the name, then "?" if the frame pointer
    // was null, then the pointer position cut to whole units.
    std::vector<std::string> log;

    // The reference holds the zoom, the size and the position the layer was made at. Tests that
    // call setBounds afterwards move the shown layer without changing this reference.
    Board(float x, float y, float w, float h, float zoom = 1)
        : layer(new TKAVRI2DLayerImage(&layout))
    {
        layout.setSize(1000, 800);
        layer->setBounds(x, y, w, h);
        layer->SetReference({zoom, w, h, x, y});
    }

    std::unique_ptr<TKAVRI2DDrawSelection> select()
    {
        auto f = std::make_unique<TKAVRI2DDrawSelection>(&layout);
        // Makes one logger for each callback name, so every gesture phase can be told apart in
        // log.
        auto rec = [this](const char* name) {
            return [this, name](TKAVRI2DDrawSelection* s, float x, float y) {
                log.push_back(std::string(name) + (s ? "" : "?") + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
            };
        };
        f->Callback_Moving_Down = rec("moveDown");
        f->Callback_Moving_Move = rec("move");
        f->Callback_Moving_UP = rec("moveUp");
        f->Callback_Resizing_Down = rec("sizeDown");
        f->Callback_Resizing_Move = rec("size");
        f->Callback_Resizing_UP = rec("sizeUp");
        f->Callback_Rotate_Down = rec("turnDown");
        f->Callback_Rotate_Move = rec("turn");
        f->Callback_Rotate_Up = rec("turnUp");
        f->Callback_Delete = [this](TKAVRI2DDrawSelection*) { log.push_back("delete"); };
        // The callbacks are set before SetLayer, so nothing the frame reports from then on is
        // missed.
        f->SetLayer(layer);
        return f;
    }

    // Where the canvas would put the layer at zoom `zoom`.
    TLayerPlacement placed(float zoom) const { return ZoomPlacement(layer->Reference(), zoom, 1000, 800); }
};

// Positions that go through a turn come out of float maths inexact, so they are compared to within
// 1e-3.
void expectNear(QPointF a, QPointF b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-3);
    EXPECT_NEAR(a.y(), b.y(), 1e-3);
}

} // namespace

TEST(SelectionFrame, TakesALayerWithAMarginAndPlacesItsHandles)
{
    Board b(20, 30, 100, 50);
    auto f = b.select();
    // The layer at (20, 30), 100 x 50, gives a frame at (15, 25) that is 110 x 60. The layer then
    // sits at (5, 5) inside the frame.
    EXPECT_EQ(f->position(), QPointF(15, 25));
    EXPECT_EQ(f->width(), 110);
    EXPECT_EQ(f->height(), 60);
    // For a 110 x 60 frame the resize handle starts 15 in from the bottom-right corner, at (110 -
    // 15, 60 - 15).
    EXPECT_EQ(f->RotateArea()->position(), QPointF(47.5, -7.5));
    EXPECT_EQ(f->ResizeArea()->position(), QPointF(95, 45));
    EXPECT_EQ(f->CloseButton()->position(), QPointF(90, 0));
    EXPECT_EQ(b.layer->parent(), f.get());
    EXPECT_EQ(b.layer->position(), QPointF(5, 5));
    EXPECT_EQ(b.layer->width(), 100);
    EXPECT_FLOAT_EQ(f->Left(), 15);
    EXPECT_FLOAT_EQ(f->Top(), 25);
    // The handles lie above the layer.
    EXPECT_GT(f->RotateArea()->index(), b.layer->index());
    EXPECT_GT(f->CloseButton()->index(), b.layer->index());
}

TEST(SelectionFrame, GivingBackKeepsTheGeometry)
{
    // Runs once unturned and once turned. The frame takes the layer's angle while the layer inside
    // is set to 0, so its centre and corner keep their place on the board.
    for (float angle : {0.0f, 30.0f}) {
        Board b(20, 30, 100, 50);
        b.layer->setRotateAngle(angle);
        const QPointF centre = b.layer->localToAbsolute(QPointF(50, 25));
        const QPointF corner = b.layer->localToAbsolute(QPointF(0, 0));
        auto f = b.select();
        EXPECT_EQ(f->rotateAngle(), angle);
        EXPECT_EQ(b.layer->rotateAngle(), 0);
        expectNear(b.layer->localToAbsolute(QPointF(50, 25)), centre); // in place while held
        expectNear(b.layer->localToAbsolute(QPointF(0, 0)), corner);
        // Destroying the frame puts the layer back in the layout with its angle, position, size,
        // Left, TOp and zero padding restored.
        f.reset(); // closing the frame gives the layer back
        EXPECT_EQ(b.layer->parent(), &b.layout);
        EXPECT_EQ(b.layer->rotateAngle(), angle);
        EXPECT_EQ(b.layer->position(), QPointF(20, 30));
        EXPECT_EQ(b.layer->width(), 100);
        EXPECT_EQ(b.layer->height(), 50);
        EXPECT_FLOAT_EQ(b.layer->Left(), 20);
        EXPECT_FLOAT_EQ(b.layer->TOp(), 30);
        EXPECT_EQ(b.layer->padding(), ui::Bounds::all(0));
        expectNear(b.layer->localToAbsolute(QPointF(0, 0)), corner);
    }
}

TEST(SelectionFrame, PressOnTheResizeHandleEdgeResizesOneUnitLeftMoves)
{
    Board b(20, 30, 100, 50);
    auto f = b.select();
    // x = 95 is the handle's first column, so a press there resizes; at 94 it moves. tag holds the
    // gesture until release, and then goes back to GestureNone.
    f->MouseDown(Left, 0, 95, 50);
    EXPECT_EQ(f->tag(), TKAVRI2DDrawSelection::GestureResize);
    f->MouseUp(Left, 0, 95, 50);
    f->MouseDown(Left, 0, 94, 50);
    EXPECT_EQ(f->tag(), TKAVRI2DDrawSelection::GestureMove);
    f->MouseUp(Left, 0, 94, 50);
    EXPECT_EQ(b.log, (std::vector<std::string> {"sizeDown 95,50", "sizeUp 95,50", "moveDown 94,50", "moveUp 94,50"}));
    EXPECT_EQ(f->tag(), TKAVRI2DDrawSelection::GestureNone);
}

TEST(SelectionFrame, RightButtonStartsNothing)
{
    Board b(20, 30, 100, 50);
    auto f = b.select();
    // A right press is ignored: no callback fires and the frame stays at (15, 25).
    f->MouseDown(ui::MouseButton::Right, 0, 50, 30);
    f->MouseMove(0, 70, 40);
    f->MouseUp(ui::MouseButton::Right, 0, 70, 40);
    EXPECT_TRUE(b.log.empty());
    EXPECT_EQ(f->position(), QPointF(15, 25));
}

TEST(SelectionFrame, MoveKeepsTheReferenceSoTheNextZoomDoesNotJump)
{
    // Made at zoom 1 at (100, 100), 50 x 50; the board is now at zoom 2.
    Board b(100, 100, 50, 50);
    // Made at zoom 1 at (100, 100), 50 x 50. At zoom 2 the layer is shown at (-300, -200), 100 x
    // 100, so the frame sits at (-305, -205).
    const TLayerPlacement at2 = b.placed(2);
    b.layer->setBounds(at2.X, at2.Y, at2.Width, at2.Height);
    auto f = b.select();
    f->MouseDown(Left, 0, 50, 50);
    f->MouseMove(0, 60, 70); // 10 right, 20 down on the board
    f->MouseUp(Left, 0, 60, 70);
    EXPECT_EQ(f->position(), QPointF(-305 + 10, -205 + 20));
    f.reset();
    // The drag of (10, 20) on the board moves the shown layer to (-290, -180).
    EXPECT_EQ(b.layer->position(), QPointF(-290, -180));
    // Zooming now places the layer where it is; at zoom 1 it moved half as far.
    const TLayerPlacement again = b.placed(2);
    EXPECT_FLOAT_EQ(again.X, -290);
    EXPECT_FLOAT_EQ(again.Y, -180);
    EXPECT_FLOAT_EQ(again.Width, 100);
    const TLayerPlacement at1 = b.placed(1);
    // At zoom 1 the move is halved, so the reference goes from (100, 100) to (105, 110).
    EXPECT_FLOAT_EQ(at1.X, 105);
    EXPECT_FLOAT_EQ(at1.Y, 110);
    EXPECT_EQ(b.log, (std::vector<std::string> {"moveDown 50,50", "move 60,70", "moveUp 60,70"}));
}

TEST(SelectionFrame, MoveOfATurnedFrameGoesAlongTheBoard)
{
    Board b(100, 100, 100, 50);
    b.layer->setRotateAngle(90);
    auto f = b.select();
    const QPointF before = f->position();
    f->MouseDown(Left, 0, 20, 20);
    f->MouseMove(0, 30, 20); // 10 along the frame's x, which points down the board
    // The frame is turned 90 degrees, so 10 along its own x becomes (0, 10) on the board.
    expectNear(f->position() - before, QPointF(0, 10));
    f.reset();
    EXPECT_NEAR(b.layer->TOp(), 110, 1e-4);
    EXPECT_NEAR(b.layer->Left(), 100, 1e-4);
}

TEST(SelectionFrame, ResizeKeepsTheReference)
{
    Board b(100, 100, 50, 50);
    const TLayerPlacement at2 = b.placed(2);
    b.layer->setBounds(at2.X, at2.Y, at2.Width, at2.Height);
    auto f = b.select(); // 110 x 110
    // The press at (105, 105) falls inside the resize handle of the 110 x 110 frame. The release
    // at (210, 60) makes the frame 210 x 60 and the layer inside it 200 x 50.
    f->MouseDown(Left, 0, 105, 105);
    f->MouseMove(0, 210, 60);
    f->MouseUp(Left, 0, 210, 60);
    EXPECT_EQ(f->width(), 210);
    EXPECT_EQ(f->height(), 60);
    EXPECT_EQ(f->position(), QPointF(-305, -205)); // the top-left corner stays
    // The handles follow the new size: the resize handle moves to (210 - 15, 60 - 15), and the
    // rotate handle stays centred.
    EXPECT_EQ(f->ResizeArea()->position(), QPointF(195, 45));
    EXPECT_EQ(f->RotateArea()->position(), QPointF(97.5, -7.5));
    EXPECT_EQ(b.layer->width(), 200);
    EXPECT_EQ(b.layer->height(), 50);
    f.reset();
    const TLayerPlacement again = b.placed(2);
    EXPECT_FLOAT_EQ(again.Width, 200);
    EXPECT_FLOAT_EQ(again.Height, 50);
    EXPECT_FLOAT_EQ(again.X, -300);
    // The layer is shown at zoom 2, so the 200 x 50 on screen becomes 100 x 25 in the reference.
    // The reference's X is unchanged because the top-left corner did not move.
    EXPECT_FLOAT_EQ(b.layer->OrgWidth(), 100);
    EXPECT_FLOAT_EQ(b.layer->OrgHeight(), 25);
}

TEST(SelectionFrame, ResizeNeverBelowTheLeastSize)
{
    Board b(20, 30, 100, 50);
    auto f = b.select();
    f->MouseDown(Left, 0, 100, 50);
    // Dragging far past the corner stops the frame at 15 x 15, which leaves the layer 5 x 5 inside
    // the margins.
    f->MouseMove(0, -40, 3);
    EXPECT_EQ(f->width(), 15);
    EXPECT_EQ(f->height(), 15);
    EXPECT_EQ(b.layer->width(), 5);
    EXPECT_EQ(b.layer->height(), 5);
}

TEST(SelectionFrame, TurnedFrameResizesAlongItsOwnAxes)
{
    Board b(100, 100, 100, 50);
    b.layer->setRotateAngle(30);
    auto f = b.select();
    const QPointF corner = f->localToAbsolute(QPointF(0, 0));
    const float leftBefore = f->Left();
    f->MouseDown(Left, 0, 105, 55);
    f->MouseMove(0, 160, 80);
    // A turned frame resizes along its own axes and keeps its own top-left corner fixed on the
    // board.
    expectNear(f->localToAbsolute(QPointF(0, 0)), corner);
    f.reset();
    // The reference follows the position the turn made: the next zoom leaves the layer in place.
    const TLayerPlacement again = b.placed(1);
    EXPECT_NEAR(again.X, b.layer->position().x(), 1e-3);
    EXPECT_NEAR(again.Y, b.layer->position().y(), 1e-3);
    // With the turn, the layer's Left is not just the frame's old Left plus the margin, as it
    // would be unturned.
    EXPECT_NE(b.layer->Left(), leftBefore + 5);
}

TEST(SelectionFrame, RotateGesture)
{
    Board b(100, 100, 100, 100); // frame 110 x 110, turning about (55, 55)
    auto f = b.select();
    // Turns about the frame centre (55, 55). The press is straight above it and the move goes
    // straight to its right, which is a turn of +90 degrees.
    f->RotateAreaMouseDown(Left, 0, 55, 0);
    f->RotateAreaMouseMove(0, 110, 55);
    EXPECT_NEAR(f->rotateAngle(), 90, 1e-3);
    EXPECT_EQ(b.layer->rotateAngle(), 0); // the layer turns with the frame
    f->RotateAreaMouseUp(Left, 0, 110, 55);
    f->RotateAreaMouseMove(0, 55, 110); // no press: nothing turns
    EXPECT_NEAR(f->rotateAngle(), 90, 1e-3);
    EXPECT_EQ(b.log, (std::vector<std::string> {"turnDown 55,0", "turn 110,55", "turnUp 110,55"}));
    f.reset();
    // Once the frame closes, the layer takes over the frame's 90 degrees.
    EXPECT_NEAR(b.layer->rotateAngle(), 90, 1e-3);
}

TEST(SelectionFrame, ThroughTheScene)
{
    auto form = ui::Form::create<ui::Form>();
    form->setBounds(0, 0, 800, 600);
    ui::Scene& scene = form->scene();
    ui::Object* layout = new ui::Object(&scene.root());
    layout->setSize(800, 600);
    auto* layer = new TKAVRI2DLayerPen(layout);
    layer->SetDrawInfo(info(dtPen, 4));
    // A pen stroke from (100, 100) to (200, 150) gives the layer a box for the frame to wrap.
    layer->SetDrawEvent({at(100, 100, 1), at(200, 150, 1)});
    auto* frame = new TKAVRI2DDrawSelection(layout);
    std::vector<std::string> log;
    frame->Callback_Delete = [&](TKAVRI2DDrawSelection* s) { log.push_back(s == frame ? "delete" : "?"); };
    frame->Callback_Moving_UP = [&](TKAVRI2DDrawSelection*, float, float) { log.push_back("moved"); };
    frame->SetLayer(layer);
    const QPointF start = frame->position();

    // A drag inside the frame moves it; the layer, which takes no hits, goes along.
    scene.mouseEvent(ui::MouseAction::Down, Left, 0, QPointF(150, 125));
    scene.mouseEvent(ui::MouseAction::Move, Left, 0, QPointF(170, 135));
    scene.mouseEvent(ui::MouseAction::Up, Left, 0, QPointF(170, 135));
    // A drag of (20, 10) in scene coordinates moves the frame by exactly that much.
    expectNear(frame->position() - start, QPointF(20, 10));

    // The close button, top right.
    const QPointF close = frame->CloseButton()->localToAbsolute(QPointF(10, 10));
    scene.mouseEvent(ui::MouseAction::Down, Left, 0, close);
    scene.mouseEvent(ui::MouseAction::Up, Left, 0, close);
    EXPECT_EQ(log, (std::vector<std::string> {"moved", "delete"}));
    // Deleting the frame gives the layer back to the layout, just as reset() does in the tests
    // above.
    delete frame;
    EXPECT_EQ(layer->parent(), layout);
}
