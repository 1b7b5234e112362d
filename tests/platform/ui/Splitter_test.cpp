/*
 * Tests a splitter bar placed between a left-aligned pane and a client-aligned rest in a 600 x 300
 * harness. The bar finds the pane beside it, sits at the pane's right edge, and a drag on it
 * resizes the pane within minimum widths.
 */
#include "platform/ui/Splitter.h"

#include "SceneHarness.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

namespace {

struct Panes {
    SceneHarness h { 600, 300 };
    ui::Layout* left = new ui::Layout(&h.root());
    ui::Splitter* bar = new ui::Splitter(&h.root());
    ui::Layout* rest = new ui::Layout(&h.root());
    Panes()
    {
        // The left pane is 200 wide, so the bar starts at x 200 and the rest starts after the bar.
        left->setWidth(200);
        left->setAlign(ui::Align::Left);
        bar->setAlign(ui::Align::Left);
        rest->setAlign(ui::Align::Client);
    }
};

TEST(Splitter, FindsTheLeftPaneAndSitsBesideIt)
{
    Panes p;
    EXPECT_EQ(p.bar->pane(), p.left);
    EXPECT_FLOAT_EQ(p.bar->width(), 9);
    EXPECT_FLOAT_EQ(p.bar->position().x(), 200);
    EXPECT_FLOAT_EQ(p.rest->position().x(), 209);
}

TEST(Splitter, DragResizesThePaneWithinTheMinimum)
{
    struct Case {
        float to;
        float width;
    };
    // Grabbed at x 204 (the bar's middle): a drag to x sets the pane to x - 4, held to 100 .. 600-9-100.
    for (Case c : { Case { 304, 300 }, Case { 50, 100 }, Case { 590, 491 } }) {
        Panes p;
        // The drag passes x 250 on its way, and only the final position decides the width.
        p.h.drag({ { 204, 100 }, { 250, 100 }, { c.to, 100 } });
        EXPECT_FLOAT_EQ(p.left->width(), c.width) << c.to;
        EXPECT_FLOAT_EQ(p.rest->position().x(), c.width + 9) << c.to;
    }
}

}
