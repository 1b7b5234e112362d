/*
 * Tests ui::Object, whose parents own their children and lay them out by align mode or anchors
 * inside margins and padding. It also checks point transforms through position, rotation and
 * scale, and the search for the topmost object under a point. Objects paint themselves and their
 * children into screenshots. A randomized test compares objectAtPoint with a plain recursive walk
 * after adds, toggles, moves and deletions.
 */
#include "platform/ui/Object.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using ui::Align;
using ui::Bounds;
using ui::Object;

// An object that paints itself in one colour, so screenshots show where it went.
struct Swatch : Object {
    Swatch(Object* parent, QColor color)
        : Object(parent)
        , color(color)
    {
    }
    // Fills its local rectangle, so a screenshot pixel tells which object painted it.
    void paint(QPainter& p) override { p.fillRect(localRect(), color); }
    QColor color;
};

struct AlignCase {
    Align align;
    QRectF expected;
};

class AlignTest : public ::testing::TestWithParam<AlignCase> { };

// Parent 200 x 100 with margins (10, 20, 30, 40): free area x 10..170, y 20..60.
// The child is 40 x 20 with padding (1, 2, 3, 4).
TEST_P(AlignTest, ChildTakesItsPlaceInsideMarginsAndPadding)
{
    Object parent;
    parent.setSize(200, 100);
    parent.setMargins({ 10, 20, 30, 40 });
    auto* child = new Object(&parent);
    child->setSize(40, 20);
    child->setPadding({ 1, 2, 3, 4 });
    child->setAlign(GetParam().align);
    // The child's rect in parent coordinates is built from its position and its size.
    EXPECT_EQ(QRectF(child->position(), QSizeF(child->width(), child->height())), GetParam().expected);
}

// Client shrinks the 160 x 40 free area by the child's padding: x = 10 + 1 = 11, y = 20 + 2 = 22,
// width 160 - 1 - 3 = 156, height 40 - 2 - 4 = 34. Bottom puts y at 60 - 4 - 20 = 36, and Right
// puts x at 170 - 3 - 40 = 127. Center gives x = 11 + (156 - 40) / 2 = 69 and y = 22 + (34 - 20) /
// 2 = 29. Contents ignores the margins: 200 - 1 - 3 = 196 and 100 - 2 - 4 = 94.
INSTANTIATE_TEST_SUITE_P(Object, AlignTest,
    ::testing::Values(AlignCase { Align::None, { 0, 0, 40, 20 } },
        AlignCase { Align::Client, { 11, 22, 156, 34 } },
        AlignCase { Align::Top, { 11, 22, 156, 20 } },
        AlignCase { Align::Bottom, { 11, 36, 156, 20 } },
        AlignCase { Align::Left, { 11, 22, 40, 34 } },
        AlignCase { Align::Right, { 127, 22, 40, 34 } },
        AlignCase { Align::Contents, { 1, 2, 196, 94 } },
        AlignCase { Align::Center, { 69, 29, 40, 20 } },
        AlignCase { Align::VertCenter, { 11, 29, 156, 20 } },
        AlignCase { Align::HorzCenter, { 69, 22, 40, 34 } },
        AlignCase { Align::TopLeft, { 11, 22, 40, 20 } },
        AlignCase { Align::BottomRight, { 127, 36, 40, 20 } },
        // 40 x 20 scaled by min(156/40, 34/20) = 1.7 to 68 x 34, centred in x 11..167.
        AlignCase { Align::Fit, { 55, 22, 68, 34 } },
        AlignCase { Align::FitLeft, { 11, 22, 68, 34 } },
        AlignCase { Align::FitRight, { 99, 22, 68, 34 } }));

TEST(Object, EdgesTakeTheirStripsBeforeTheClientGetsTheRest)
{
    Object parent;
    parent.setSize(300, 200);
    auto* client = new Object(&parent);
    client->setAlign(Align::Client);
    auto* top = new Object(&parent);
    top->setHeight(30);
    top->setAlign(Align::Top);
    auto* left = new Object(&parent);
    left->setWidth(50);
    left->setAlign(Align::Left);
    auto* hidden = new Object(&parent);
    hidden->setVisible(false);
    hidden->setWidth(70);
    hidden->setAlign(Align::Right);

    // Top takes a 30-pixel strip, Left a 50-pixel strip below it, and the client gets 300 - 50 by
    // 200 - 30. The hidden Right child takes no strip.
    EXPECT_EQ(top->parentRect(), QRectF(0, 0, 300, 30));
    EXPECT_EQ(left->parentRect(), QRectF(0, 30, 50, 170));
    EXPECT_EQ(client->parentRect(), QRectF(50, 30, 250, 170));

    hidden->setVisible(true); // showing an aligned child lays the parent out again
    // Now shown, the Right child takes 70 pixels, so the client width is 300 - 50 - 70 = 180.
    EXPECT_EQ(client->parentRect(), QRectF(50, 30, 180, 170));
    parent.setSize(400, 100); // and so does a resize of the parent
    // At 400 x 100, the client is 400 - 50 - 70 = 280 wide and 100 - 30 = 70 high.
    EXPECT_EQ(client->parentRect(), QRectF(50, 30, 280, 70));
}

TEST(Object, AnchorsKeepDistancesWhenTheParentGrows)
{
    Object parent;
    parent.setSize(100, 100);
    auto* corner = new Object(&parent);
    corner->setBounds(60, 70, 30, 20);
    corner->setAnchors(ui::akRight | ui::akBottom);
    auto* stretched = new Object(&parent);
    stretched->setBounds(10, 10, 80, 10);
    stretched->setAnchors(ui::akLeft | ui::akTop | ui::akRight);
    parent.setSize(150, 120);
    // The parent grows by 50 x 20. The child anchored right and bottom moves by that much, from
    // (60, 70) to (110, 90). The child anchored left and right stretches from 80 to 130 wide.
    EXPECT_EQ(corner->parentRect(), QRectF(110, 90, 30, 20));
    EXPECT_EQ(stretched->parentRect(), QRectF(10, 10, 130, 10));
}

TEST(Object, AbsoluteRectOfARotatedChild)
{
    Object root;
    root.setSize(500, 500);
    auto* parent = new Object(&root);
    parent->setBounds(100, 50, 200, 200);
    auto* child = new Object(parent);
    child->setBounds(20, 30, 100, 40);
    child->setRotateAngle(90); // about its centre (70, 50) in the parent

    const QRectF r = child->absoluteRect();
    // Turned 90 degrees about (70, 50), the 100 x 40 box becomes 40 x 100 around the same centre.
    // Its left is 70 - 20 and its top 50 - 50, both offset by the parent's (100, 50).
    EXPECT_NEAR(r.left(), 100 + 70 - 20, 1e-4);
    EXPECT_NEAR(r.top(), 50 + 50 - 50, 1e-4);
    EXPECT_NEAR(r.width(), 40, 1e-4);
    EXPECT_NEAR(r.height(), 100, 1e-4);

    // The child's top-left corner turns to the right-hand top of the box.
    const QPointF corner = child->localToAbsolute(QPointF(0, 0));
    // Relative to the centre, the corner (20, 30) is (-50, -20). Turned, it becomes (20, -50),
    // which is (90, 0) in the parent and (190, 50) in the scene.
    EXPECT_NEAR(corner.x(), 190, 1e-4);
    EXPECT_NEAR(corner.y(), 50, 1e-4);
    const QPointF back = child->absoluteToLocal(corner);
    EXPECT_NEAR(back.x(), 0, 1e-4);
    EXPECT_NEAR(back.y(), 0, 1e-4);
    // A vector along the child's x axis points down the scene.
    const QPointF v = child->localToAbsoluteVector(QPointF(10, 0));
    EXPECT_NEAR(v.x(), 0, 1e-4);
    EXPECT_NEAR(v.y(), 10, 1e-4);
}

TEST(Object, ScaleGrowsFromTheTopLeftCorner)
{
    Object root;
    auto* child = new Object(&root);
    child->setBounds(10, 10, 100, 50);
    child->setScale(2);
    // Scaling by 2 keeps the top-left at (10, 10) and doubles the size. The scene point (210, 110)
    // maps back to local x (210 - 10) / 2 = 100.
    EXPECT_EQ(child->absoluteRect(), QRectF(10, 10, 200, 100));
    EXPECT_NEAR(child->absoluteToLocal(QPointF(210, 110)).x(), 100, 1e-4);
}

TEST(Object, HitTestFindsTheTopmostAndSkipsObjectsThatTakeNoHits)
{
    Object root;
    root.setSize(100, 100);
    auto* below = new Object(&root);
    below->setBounds(0, 0, 60, 60);
    auto* above = new Object(&root);
    above->setBounds(40, 40, 60, 60);
    // Of overlapping siblings, the one added later is on top.
    EXPECT_EQ(root.objectAtPoint({ 50, 50 }), above);
    above->setHitTest(false);
    EXPECT_EQ(root.objectAtPoint({ 50, 50 }), below);
    above->setHitTest(true);
    below->bringToFront();
    EXPECT_EQ(root.objectAtPoint({ 50, 50 }), below);
    below->sendToBack();
    EXPECT_EQ(root.objectAtPoint({ 50, 50 }), above);
    above->setVisible(false);
    EXPECT_EQ(root.objectAtPoint({ 50, 50 }), below);
    // Where no child is, the root itself is hit, unless it takes no hits either.
    EXPECT_EQ(root.objectAtPoint({ 90, 90 }), &root);
    root.setHitTest(false);
    EXPECT_EQ(root.objectAtPoint({ 90, 90 }), nullptr);
}

// The hit test as a plain walk of every child, front first.
static Object* hitByWalkingEveryChild(Object* o, QPointF local)
{
    // A hidden object and everything under it are never hit.
    if (!o->visible())
        return nullptr;
    const bool inside = local.x() >= 0 && local.x() <= o->width() && local.y() >= 0 && local.y() <= o->height();
    // Outside a clipping object its children cannot be hit. Without clipping, children may stick
    // out and still be found.
    if (o->clipChildren() && !inside)
        return nullptr;
    const auto& kids = o->children();
    // Children are tried last first, the last being on top. The point is shifted into each child
    // by its position alone, so this reference ignores rotation and scale; the random tree sets
    // neither.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Object* hit = hitByWalkingEveryChild(*it, local - (*it)->position()))
            return hit;
    // The object itself is hit only when none of its children was, the point is inside it (edges
    // included), and it takes hits.
    return inside && o->hitTest() ? o : nullptr;
}

// A hit test passes children that take no hits and hold nothing that might without looking at
// them; whatever is added, moved, emptied, hidden or turned off, it finds what a walk of every
// child finds.
TEST(Object, HitTestSkippingChildrenThatTakeNoHitsFindsWhatAWalkOfAllFinds)
{
    Object root;
    root.setSize(200, 200);
    std::vector<Object*> all {&root};
    uint32_t seed = 12345;
    // A linear congruential step with a fixed seed, so each run builds the same sequence of trees.
    const auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const auto check = [&](int step) {
        // Compares a 29 x 29 grid of points, 7 pixels apart, with the reference walk.
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 200; x += 7) {
                const QPointF p(x, y);
                ASSERT_EQ(root.objectAtPoint(p), hitByWalkingEveryChild(&root, p)) << "step " << step << " at " << x << "," << y;
            }
    };
    for (int step = 0; step < 400; ++step) {
        // Picks an existing object, then one of six cases: two add a child, and the others toggle
        // hit testing, toggle visibility, reparent, or delete.
        Object* o = all[next(uint32_t(all.size()))];
        switch (next(6)) {
        case 0:
        case 1: { // a child; most take no hits, like the strokes of a board
            auto* c = new Object(o);
            c->setBounds(float(next(150)), float(next(150)), float(10 + next(60)), float(10 + next(60)));
            // One new child in four takes hits.
            c->setHitTest(next(4) == 0);
            all.push_back(c);
            break;
        }
        case 2:
            o->setHitTest(!o->hitTest());
            break;
        case 3:
            o->setVisible(!o->visible());
            break;
        case 4: // moved to another parent, never into itself or what it holds
            if (o != &root) {
                Object* to = all[next(uint32_t(all.size()))];
                // Walks up from the target; if the moved object lies on that path, the move would
                // put it inside itself.
                bool inside = false;
                for (Object* a = to; a; a = a->parent())
                    inside = inside || a == o;
                if (!inside)
                    o->setParent(to);
            }
            break;
        case 5: // gone, with what it holds
            if (o != &root) {
                // Gathers the whole subtree breadth-first, so none of its objects stays in the
                // list after delete frees them.
                std::vector<Object*> going {o};
                for (std::size_t i = 0; i < going.size(); ++i)
                    for (Object* c : going[i]->children())
                        going.push_back(c);
                std::erase_if(all, [&](Object* a) { return std::find(going.begin(), going.end(), a) != going.end(); });
                delete o;
            }
            break;
        }
        // Compares at steps 0, 20, and so on up to 380, then once more after the last step.
        if (step % 20 == 0)
            check(step);
        // An ASSERT inside the lambda returns only from the lambda, so the loop checks for a fatal
        // failure itself and stops.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    check(400);
}

TEST(Object, ClippedChildrenAreNotHitOutsideTheirParent)
{
    Object root;
    root.setSize(200, 200);
    auto* panel = new Object(&root);
    panel->setBounds(0, 0, 50, 50);
    panel->setHitTest(false);
    auto* spill = new Object(panel);
    spill->setBounds(30, 30, 100, 100);
    // Without clipping, spill reaches (130, 130) and is hit at (80, 80), although panel ends at
    // 50.
    EXPECT_EQ(root.objectAtPoint({ 80, 80 }), spill);
    panel->setClipChildren(true);
    // With clipping, (80, 80) lies outside panel, and panel takes no hits, so the root is found;
    // (40, 40) is inside both panel and spill.
    EXPECT_EQ(root.objectAtPoint({ 80, 80 }), &root);
    EXPECT_EQ(root.objectAtPoint({ 40, 40 }), spill);
}

TEST(Object, ScreenshotPaintsOneObjectAndItsChildrenAtItsOwnSize)
{
    Object root;
    root.setSize(300, 300);
    auto* elsewhere = new Swatch(&root, Qt::blue);
    elsewhere->setBounds(0, 0, 300, 300);
    auto* shot = new Swatch(&root, Qt::red);
    shot->setBounds(100, 100, 40, 20);
    shot->setRotateAngle(30); // the screenshot is of the object itself, not of how it stands
    auto* inner = new Swatch(shot, Qt::green);
    inner->setBounds(20, 0, 20, 10);
    inner->setOpacity(0.5);

    // The image is the object's own 40 x 20 size, without its rotation and without the blue
    // sibling behind it.
    const QImage image = shot->makeScreenshot();
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.pixelColor(5, 15), QColor(Qt::red));
    const QColor blend = image.pixelColor(30, 5); // half green over red
    // Green at opacity 0.5 over red gives about 128 in both the red and green channels.
    EXPECT_NEAR(blend.red(), 128, 2);
    EXPECT_NEAR(blend.green(), 128, 2);
    EXPECT_EQ(blend.blue(), 0);
}

TEST(Object, ParentOwnsItsChildrenAndWeakPointersSeeThemGo)
{
    auto parent = std::make_unique<Object>();
    auto* child = new Object(parent.get());
    ui::Weak<Object> weak(child);
    EXPECT_EQ(weak.get(), child);
    auto other = std::make_unique<Object>();
    // Reparenting moves the child out of its old parent's list into the new one's.
    child->setParent(other.get());
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(other->children().size(), 1u);
    // Freeing the old parent leaves the moved child alive. Freeing its new owner frees it, and the
    // weak pointer turns empty.
    parent.reset();
    EXPECT_TRUE(weak);
    other.reset();
    EXPECT_FALSE(weak);
}

} // namespace

TEST(Object, ScaledScreenshotFitsTheWholeObjectIntoTheGivenSize)
{
    ui::Object root;
    root.setSize(200, 100);
    (new Swatch(&root, Qt::red))->setBounds(0, 0, 100, 100);
    (new Swatch(&root, Qt::blue))->setBounds(180, 80, 20, 20);

    // Scaling 200 x 100 down to 20 x 10 divides by 10. The red square covers x 0 to 9, the area to
    // its right is unpainted and transparent, and the blue square at (180, 80) lands on pixel (19,
    // 9).
    const QImage small = root.makeScreenshot(20, 10);
    ASSERT_EQ(small.size(), QSize(20, 10));
    EXPECT_EQ(small.pixelColor(4, 5), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(14, 3).alpha(), 0);
    EXPECT_EQ(small.pixelColor(19, 9), QColor(Qt::blue));
}
