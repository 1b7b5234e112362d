/*
 * Checks paintedRegion on small pictures built by filling rectangles with one colour at chosen
 * alphas, and on one picture with no alpha channel, always against a region in picture
 * coordinates. Then it checks that outlineGeneration changes after geometry, visibility, opacity
 * and child changes to a two-object tree, and does not change after repaints or a move to the same
 * place.
 */
#include "platform/ui/detail/WindowShape.h"

#include "platform/ui/Object.h"

#include <QPainter>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

using ui::detail::paintedRegion;

// Every pixel starts at alpha 0, so an untouched picture has no painted region. The default 20x10
// is the size the "block at the edges" case fills.
QImage clearPicture(int w = 20, int h = 10)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void paint(QImage& image, const QRect& r, int alpha)
{
    QPainter p(&image);
    // Source mode replaces pixels, alpha included, instead of blending. That is how alpha 0 clears
    // a hole in an opaque row and how alpha 127 stays 127.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, QColor(200, 40, 40, alpha));
}

struct Case {
    const char* name;
    std::vector<std::pair<QRect, int>> painted; // rectangle, alpha
    int minAlpha;
    // The region is in picture coordinates.
    QRegion expected;
};

TEST(PaintedRegion, TakesThePixelsThatReachTheAlpha)
{
    const QRegion nothing;
    // A pixel counts once its alpha reaches minAlpha, so with 128 the 127 block is left out and
    // the 128 block kept. In the last case, row 0 is opaque over 20 pixels with columns 5 to 7
    // cleared, leaving 0..4 and 8..19.
    const std::vector<Case> cases {
        { "nothing painted", {}, 1, nothing },
        { "one block", { { QRect(3, 2, 5, 4), 255 } }, 1, QRegion(3, 2, 5, 4) },
        { "block at the edges", { { QRect(0, 0, 20, 10), 255 } }, 255, QRegion(0, 0, 20, 10) },
        { "two blocks on the same rows", { { QRect(1, 1, 3, 3), 255 }, { QRect(10, 1, 4, 3), 255 } }, 1,
            QRegion(1, 1, 3, 3) + QRegion(10, 1, 4, 3) },
        { "an L", { { QRect(2, 2, 2, 6), 255 }, { QRect(2, 6, 8, 2), 255 } }, 1, QRegion(2, 2, 2, 6) + QRegion(2, 6, 8, 2) },
        { "faint pixels left out", { { QRect(0, 0, 4, 4), 127 }, { QRect(5, 5, 4, 4), 128 } }, 128, QRegion(5, 5, 4, 4) },
        { "faint pixels kept from alpha 1", { { QRect(0, 0, 4, 4), 1 } }, 1, QRegion(0, 0, 4, 4) },
        { "a fully clear run between two", { { QRect(0, 0, 20, 1), 255 }, { QRect(5, 0, 3, 1), 0 } }, 1,
            QRegion(0, 0, 5, 1) + QRegion(8, 0, 12, 1) },
    };
    for (const Case& c : cases) {
        // A fresh picture for each case keeps paint from one case out of the next.
        QImage image = clearPicture();
        for (const auto& [rect, alpha] : c.painted)
            paint(image, rect, alpha);
        EXPECT_EQ(paintedRegion(image, c.minAlpha), c.expected) << c.name;
    }
}

TEST(PaintedRegion, APictureWithoutAlphaIsPaintedAllOver)
{
    // RGB32 has no alpha channel, so every pixel counts as painted even at threshold 255, giving
    // the whole 7x5.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::black);
    EXPECT_EQ(paintedRegion(image, 255), QRegion(0, 0, 7, 5));
}

TEST(PaintedRegion, AnyPaintedPixelCountsWhatEverTheThresholdAsked)
{
    // A threshold of 0 would make the clear parts painted too; it counts as 1.
    QImage image = clearPicture();
    paint(image, QRect(4, 4, 2, 2), 255);
    // Even with threshold 0, only the painted 2x2 block comes back, not the clear rest of the
    // picture.
    EXPECT_EQ(paintedRegion(image, 0), QRegion(4, 4, 2, 2));
}

} // namespace

// What can move the outline of a scene moves the count a window compares before it walks its
// items again; what only changes pixels (a new video frame, a button's hot state) does not.
TEST(OutlineGeneration, MovesWithWhatCanChangeTheOutlineAndNotWithARepaint)
{
    struct Change {
        const char* name;
        std::function<void(ui::Object& parent, ui::Object& child)> apply;
        bool moves;
    };
    const std::vector<Change> changes = {
        { "repaint", [](ui::Object&, ui::Object& c) { c.repaint(); }, false },
        { "repaint of a part", [](ui::Object&, ui::Object& c) { c.repaint(QRectF(0, 0, 2, 2)); }, false },
        { "covered repaint", [](ui::Object&, ui::Object& c) { c.repaintCovered(); }, false },
        { "same place again", [](ui::Object&, ui::Object& c) { c.setPosition(c.position()); }, false },
        { "child moved", [](ui::Object&, ui::Object& c) { c.setPosition(5, 6); }, true },
        { "parent moved", [](ui::Object& p, ui::Object&) { p.setPosition(7, 8); }, true },
        { "child sized", [](ui::Object&, ui::Object& c) { c.setSize(30, 40); }, true },
        { "child scaled", [](ui::Object&, ui::Object& c) { c.setScale(QPointF(2, 2)); }, true },
        { "child turned", [](ui::Object&, ui::Object& c) { c.setRotateAngle(90); }, true },
        { "child hidden", [](ui::Object&, ui::Object& c) { c.setVisible(false); }, true },
        { "parent faded", [](ui::Object& p, ui::Object&) { p.setOpacity(0.5f); }, true },
        { "child added", [](ui::Object& p, ui::Object&) { new ui::Object(&p); }, true },
        { "child gone", [](ui::Object&, ui::Object& c) { delete &c; }, true },
        { "child given to another parent", [](ui::Object&, ui::Object& c) { c.setParent(nullptr); delete &c; }, true },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh parent and child for each change keeps one change's effect from carrying into
        // the next.
        ui::Object parent;
        parent.setSize(100, 100);
        auto* child = new ui::Object(&parent);
        child->setBounds(1, 2, 10, 10);
        // The counter is read after setup, so only the change in apply is measured, and only
        // whether it moved, not by how much.
        const quint64 before = ui::detail::outlineGeneration();
        change.apply(parent, *child);
        EXPECT_EQ(ui::detail::outlineGeneration() != before, change.moves);
    }
}
