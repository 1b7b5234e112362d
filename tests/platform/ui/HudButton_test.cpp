/*
 * These tests check the HUD button's behaviour and look through a SceneHarness, which sends click,
 * hover, press, move and release events to the scene. Behaviour is checked through OnClick,
 * isPressed and role(). Look is checked by reading pixels from makeScreenshot: the lightness at
 * one spot, alpha, or exact colour values of the HudPanel fill.
 */
#include "platform/ui/HudButton.h"
#include "platform/ui/HudPanel.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

// Reads the lightness at x = 3 in the middle row, a point near the left edge inside the button's
// fill; for a 22-high shot that is row 11.
int brightness(const QImage& shot) { return shot.pixelColor(3, shot.height() / 2).lightness(); }

TEST(HudButton, ClickFiresAndStickyButtonsToggle)
{
    SceneHarness h;
    auto* b = new ui::HudButton(&h.root());
    b->setBounds(10, 10, 80, 22);
    int clicks = 0;
    b->OnClick = [&](ui::Object* s) {
        EXPECT_EQ(s, b);
        ++clicks;
    };
    // One plain click counts once and leaves the button up. With setStaysPressed, each click flips
    // the pressed state, and the count ends at 3.
    h.click({ 20, 20 });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
    b->setStaysPressed(true);
    h.click({ 20, 20 });
    EXPECT_TRUE(b->isPressed());
    h.click({ 20, 20 });
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(b->role(), ui::Role::Button);
}

TEST(HudButton, LooksHotUnderThePointerAndDarkerWhileHeld)
{
    SceneHarness h;
    auto* b = new ui::HudButton(&h.root());
    b->setBounds(10, 10, 80, 22);
    const int normal = brightness(b->makeScreenshot());
    h.hover({ 20, 20 });
    const int hot = brightness(b->makeScreenshot());
    h.press({ 20, 20 });
    const int down = brightness(b->makeScreenshot());
    // The button is still held but the pointer has left it, so it must draw lighter than while it
    // is pressed under the pointer.
    h.move({ 200, 200 }); // held but the pointer left: not down any more
    const int heldOutside = brightness(b->makeScreenshot());
    h.release({ 200, 200 });
    EXPECT_GT(hot, normal);
    EXPECT_LT(down, normal);
    EXPECT_GT(heldOutside, down);
}

TEST(HudButton, DisabledButtonIsFaint)
{
    ui::HudButton b;
    // The alpha is sampled at (40, 11) on a default-sized button; when disabled, it must fall
    // below half of the enabled value.
    const int alpha = b.makeScreenshot().pixelColor(40, 11).alpha();
    b.setEnabled(false);
    EXPECT_LT(b.makeScreenshot().pixelColor(40, 11).alpha(), alpha / 2);
}

TEST(HudButton, CaptionIsWhite)
{
    ui::HudButton b;
    b.setSize(60, 30);
    ui::Font f;
    f.size = 24;
    f.bold = true;
    b.setFont(f);
    b.setText("I");
    const QImage shot = b.makeScreenshot();
    bool white = false;
    // A 24-point bold "I" in a 60x30 button. The scan covers x = 20 to 39 on row 15, and one pixel
    // with lightness above 240 is enough.
    for (int x = 20; x < 40; ++x)
        white |= shot.pixelColor(x, 15).lightness() > 240;
    EXPECT_TRUE(white);
}

TEST(HudPanel, PaintsTheDarkTranslucentFill)
{
    ui::HudPanel panel;
    panel.setSize(50, 50);
    // The centre pixel must have alpha exactly 0xE0. Red and blue may differ by 2 levels at most,
    // to allow for rounding when the colour is premultiplied.
    const QColor c = panel.makeScreenshot().pixelColor(25, 25);
    EXPECT_EQ(c.alpha(), 0xE0);
    EXPECT_NEAR(c.red(), 0x26, 2);
    EXPECT_NEAR(c.blue(), 0x30, 2);
}

} // namespace
