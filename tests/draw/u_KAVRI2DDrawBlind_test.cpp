// The blind on a board with a still and strokes, driven through the scene's mouse events; the
// screenshots (blind_*.png in the build folder) show what a teacher would see.
#include "draw/u_KAVRI2DDrawBlind.h"

#include "draw/BoardWithStill.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ComboColorBox.h"
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/Rectangle.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture, so every test starts from a fresh board whose blind has just been
// switched on and not yet moved, resized or recoloured.
class BlindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        blind = board.canvas->Blind();
        board.canvas->SetShowBlind(true);
    }
    // The blind's top-left, as position() reports it; the drag tests compare it before and after
    // to measure movement.
    QPointF pos() const { return blind->position(); }
    // A point on the blind's body, clear of its grips and controls.
    QPointF body() const { return blind->localToAbsolute(QPointF(150, 200)); }
    // The tests press here to take hold of one edge; pressing the centre keeps the press clear of
    // the grip's rounded corners.
    QPointF gripCentre(TBlindMoveType t) const { return blind->Grip(t)->absoluteRect().center(); }

    BoardWithStill board;
    TKAVRI2DBlind* blind = nullptr;
};

// This test uses its own board because SetUp has already shown the fixture's blind, and the test
// checks the state as built: 512x384 centred on 1280x800 puts the top-left at (640-256, 400-192) =
// (384, 208).
TEST_F(BlindTest, IsBuiltHiddenAndCentredWithItsStripsGripsAndControls)
{
    BoardWithStill fresh;
    TKAVRI2DBlind* b = fresh.canvas->Blind();
    EXPECT_FALSE(fresh.canvas->ShowBlind());
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(b->showCaption());
    EXPECT_FALSE(b->showSizeGrip());
    EXPECT_EQ(b->width(), 512);
    EXPECT_EQ(b->height(), 384);
    EXPECT_EQ(b->position(), QPointF(1280 / 2 - 256, 800 / 2 - 192));

    board.save(QStringLiteral("blind_layout.png"));
    struct Case {
        TBlindMoveType type;
        QRectF strip; // in the blind
        QRectF grip;  // in the blind
    };
    // Strips are 25 thick, so the side strips run from y 25 for 384-2*25 = 334. Each 100x12 grip
    // sits centred along its strip on the inner half: the left grip's y is (384-100)/2 = 142 and
    // the top grip's x is (512-100)/2 = 206.
    const Case cases[] = {
        // The top and bottom strips span the width; the side strips fill what is left between them.
        {bmtLeft, {0, 25, 25, 334}, {13, 142, 12, 100}},
        {bmtRight, {487, 25, 25, 334}, {487, 142, 12, 100}},
        {bmtTop, {0, 0, 512, 25}, {206, 13, 100, 12}},
        {BmtBottom, {0, 359, 512, 25}, {206, 359, 100, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ui::Rectangle* g = b->Grip(c.type);
        EXPECT_EQ(g->tag(), c.type);
        EXPECT_EQ(g->xRadius(), 7);
        EXPECT_EQ(g->yRadius(), 7);
        EXPECT_EQ(b->Strip(c.type)->parentRect(), c.strip);
        // Only the top-left is mapped into the blind; the size is taken unchanged from the
        // absolute rect.
        const QRectF inBlind(b->absoluteToLocal(g->absoluteRect().topLeft()), g->absoluteRect().size());
        EXPECT_EQ(inBlind, c.grip);
    }
    EXPECT_EQ(b->CmbColorBox()->position(), QPointF(13, 13));
    EXPECT_EQ(b->CmbColorBox()->color(), TKAVRI2DBlind::DefaultColor);
    const ui::HudCloseButton* close = b->CloseButton();
    EXPECT_TRUE(close->visible());
    EXPECT_FALSE(close->closeForm());
    // The close button sits 13 in from the right edge, matching the colour box's 13-margin at the
    // left.
    EXPECT_EQ(close->position(), QPointF(512 - close->width() - 13, 13));
}

// The blind starts opaque in its default colour, so nothing of the still shows through; switching
// it off shows the still at the same point.
TEST_F(BlindTest, HidesThePictureUnderItByDefault)
{
    const QPointF p = body();
    EXPECT_TRUE(near(board.at(p), TKAVRI2DBlind::DefaultColor, 1)) << board.at(p).name().toStdString();
    board.canvas->SetShowBlind(false);
    EXPECT_TRUE(near(board.at(p), board.stillAt(p))) << board.at(p).name().toStdString();
}

// The drag goes through three intermediate moves, and the final offset must still equal their
// total (100, 50), with no drift or loss along the way.
TEST_F(BlindTest, BodyDragMovesItExactlyAsFarAsThePointer)
{
    const QPointF start = pos(), p = body();
    board.drag({p, p + QPointF(30, 10), p + QPointF(70, 35), p + QPointF(100, 50)});
    EXPECT_EQ(pos(), start + QPointF(100, 50));
    EXPECT_EQ(blind->width(), 512);
    board.save(QStringLiteral("blind_moved.png"));
}

// Each 10-px step right narrows the blind by 10 while the right edge stays put: after 31 steps the
// width is 512-310 = 202.
TEST_F(BlindTest, LeftGripStopsAboveTheSizeLimitAndComesBack)
{
    const float right = float(pos().x()) + blind->width();
    QPointF p = gripCentre(bmtLeft);
    board.press(p);
    for (int step = 1; step <= 31; ++step) {
        p += QPointF(10, 0);
        board.move(p);
        ASSERT_EQ(blind->width(), 512 - 10 * step) << step;
        ASSERT_EQ(pos().x() + blind->width(), right); // the right edge stays
    }
    EXPECT_EQ(blind->width(), 202);
    const QPointF at202 = p;
    // The moves would give 192, 182 and 172. The blind is left at 202, not clamped to 200.
    for (int step = 1; step <= 3; ++step) { // each would leave 200 or less: skipped whole
        board.move(at202 + QPointF(10 * step, 0));
        EXPECT_EQ(blind->width(), 202);
    }
    // The last move was at at202+30, but the width becomes 212, not 242. The change is measured
    // from at202, the last accepted position, so skipped moves leave no debt.
    board.move(at202 - QPointF(10, 0));
    EXPECT_EQ(blind->width(), 212);
    EXPECT_EQ(pos().x() + blind->width(), right);
    board.release(at202 - QPointF(10, 0));
    board.save(QStringLiteral("blind_narrow.png"));
}

TEST_F(BlindTest, RightAndBottomGripsEndUnderThePointer)
{
    // The edge grows by the pointer's offset from the grip's corner, so the grip's corner lands
    // under the pointer (the press point's own offset in the grip counts once).
    const QPointF start = pos();
    // The grip is 12 wide, so its centre lies 6 in from its left edge, and inGrip is 6.
    const QPointF c = gripCentre(bmtRight);
    const float inGrip = float(c.x() - blind->Grip(bmtRight)->absoluteRect().left());
    const QPointF r = c + QPointF(60, 0);
    board.drag({c, c + QPointF(25, 0), r});
    EXPECT_EQ(pos(), start);
    // 512 + 60 + 6 = 578; the intermediate move at +25 does not change the result.
    EXPECT_EQ(blind->width(), 512 + 60 + inGrip);
    EXPECT_EQ(blind->Grip(bmtRight)->absoluteRect().left(), r.x());

    const QPointF d = gripCentre(BmtBottom);
    const float inBottom = float(d.y() - blind->Grip(BmtBottom)->absoluteRect().top());
    const QPointF b = d + QPointF(0, -100);
    board.drag({d, b});
    // As with the right grip, inBottom is 6, so 384 - 100 + 6 = 290, and the grip's top lands on
    // the pointer.
    EXPECT_EQ(blind->height(), 384 - 100 + inBottom);
    EXPECT_EQ(blind->Grip(BmtBottom)->absoluteRect().top(), b.y());
}

// Unlike the right and bottom grips, the top grip adds no in-grip offset: raising the pointer by
// 40 adds exactly 40 while the bottom edge stays.
TEST_F(BlindTest, TopGripFollowsThePointersMovement)
{
    const float bottom = float(pos().y()) + blind->height();
    const QPointF g = gripCentre(bmtTop);
    board.drag({g, g - QPointF(0, 40)});
    EXPECT_EQ(blind->height(), 384 + 40);
    EXPECT_EQ(pos().y() + blind->height(), bottom);
}

// Pressing, moving and releasing with the right button on the body and on each of the four grips
// leaves the place and size unchanged.
TEST_F(BlindTest, RightButtonDragDoesNothing)
{
    const QRectF before(pos(), QSizeF(blind->width(), blind->height()));
    for (QPointF p : {body(), gripCentre(bmtLeft), gripCentre(bmtRight), gripCentre(bmtTop), gripCentre(BmtBottom)}) {
        board.press(p, ui::MouseButton::Right);
        board.move(p + QPointF(80, 60), ui::ssRight);
        board.release(p + QPointF(80, 60), ui::MouseButton::Right);
        EXPECT_EQ(QRectF(pos(), QSizeF(blind->width(), blind->height())), before);
    }
}

// 0x80 is alpha 128 over red, so each channel blends as (src*128 + under*127)/255. Red adds
// 255*128, and green and blue keep only the still's share; the tolerance of 3 covers rounding.
TEST_F(BlindTest, ColourWithAlphaTintsAtOnce)
{
    const QPointF p = body();
    const QColor under = board.stillAt(p);
    blind->CmbColorBox()->setColor(ui::Brush::colorFromText(QStringLiteral("#80FF0000")));
    EXPECT_EQ(blind->fill(), QColor::fromRgba(0x80FF0000));
    EXPECT_EQ(blind->CmbColorBox()->colorText(), QStringLiteral("#80FF0000"));
    const QColor want((255 * 128 + under.red() * 127) / 255, (under.green() * 127) / 255, (under.blue() * 127) / 255);
    EXPECT_TRUE(near(board.at(p), want, 3)) << board.at(p).name().toStdString();
    board.save(QStringLiteral("blind_tint.png"));
}

// Move, narrow and recolour first, so restoring the blind must bring back all three rather than
// the defaults.
TEST_F(BlindTest, CloseThenShowKeepsPlaceSizeAndColour)
{
    board.drag({body(), body() + QPointF(-120, 40)});
    const QPointF g = gripCentre(bmtRight);
    board.drag({g, g + QPointF(-50, 0)});
    blind->CmbColorBox()->setColor(QColor(0x20, 0x60, 0xA0));
    const QRectF before(pos(), QSizeF(blind->width(), blind->height()));

    board.click(blind->CloseButton()->absoluteRect().center());
    EXPECT_FALSE(board.canvas->ShowBlind());
    EXPECT_TRUE(near(board.at(body()), board.stillAt(body())));
    board.canvas->SetShowBlind(true);
    EXPECT_EQ(QRectF(pos(), QSizeF(blind->width(), blind->height())), before);
    EXPECT_EQ(blind->fill(), QColor(0x20, 0x60, 0xA0));
    EXPECT_TRUE(near(board.at(body()), QColor(0x20, 0x60, 0xA0), 1));
}

// However far the blind is dragged, 48 px of it stay on the 1280x800 canvas: the top-left stops at
// (48-512, 48-384) = (-464, -336) at the top left and at (1232, 752) at the bottom right.
TEST_F(BlindTest, DraggedOffTheCanvasKeepsEnoughToTakeItBack)
{
    const QPointF p = body();
    board.drag({p, p + QPointF(-3000, -3000)});
    EXPECT_EQ(pos(), QPointF(48 - 512, 48 - 384));
    board.save(QStringLiteral("blind_offcanvas.png"));
    // The corner left on the board still takes a drag back.
    board.drag({QPointF(20, 30), QPointF(420, 330)});
    // (20, 30) lies in the 48x48 corner still on the board, away from the off-board grips, so the
    // press moves the blind by the full (400, 300), to (-64, -36).
    EXPECT_EQ(pos(), QPointF(48 - 512 + 400, 48 - 384 + 300));

    const QPointF q = body();
    board.drag({q, q + QPointF(3000, 3000)});
    EXPECT_EQ(pos(), QPointF(1280 - 48, 800 - 48));
}

// With the last layer selected under the blind, the selection frame must not be painted over the
// blind.
TEST_F(BlindTest, SelectedLayerStaysCovered)
{
    TKAVRI2DLayer* stroke = board.canvas->Layers().back();
    blind->setPosition(20, 40);
    board.canvas->AddSelection(stroke, true);
    ASSERT_EQ(board.canvas->Selections().size(), 1u);
    const QRectF frame = board.canvas->Selections().front()->absoluteRect();
    // The insets keep the sampled area away from the blind's edges.
    const QRectF inside = blind->absoluteRect().adjusted(30, 40, -30, -30);
    ASSERT_TRUE(inside.intersects(frame));
    const QImage shot = board.scene->grab();
    board.save(QStringLiteral("blind_over_selection.png"));
    // The frame is grown by 20 so that samples fall on and around it; every third pixel is
    // checked, and the colour box with a 2-px margin is skipped.
    const QRectF area = inside.intersected(frame.adjusted(-20, -20, 20, 20));
    int checked = 0;
    for (int y = int(area.top()); y < int(area.bottom()); y += 3)
        for (int x = int(area.left()); x < int(area.right()); x += 3) {
            if (blind->CmbColorBox()->absoluteRect().adjusted(-2, -2, 2, 2).contains(QPointF(x, y)))
                continue;
            ASSERT_TRUE(near(shot.pixelColor(x, y), TKAVRI2DBlind::DefaultColor, 1)) << x << "," << y;
            ++checked;
        }
    // Requiring more than 100 samples keeps the test from passing on an empty overlap.
    EXPECT_GT(checked, 100);
}

} // namespace
