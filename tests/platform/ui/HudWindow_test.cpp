/*
 * These tests check the HUD window's pointer handling and painting. A fixture on a 600x400 scene
 * harness places one window at 50,40 with size 300x200. Drags check that moving depends on the
 * drag mode and that the size grip resizes down to the minimum height. Other tests check where the
 * close button sits and that it closes the form only when told to. Screenshots check the fill, the
 * caption and the grip.
 */
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/HudWindow.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Base classes are built before members, so the SceneHarness exists when window's initializer
// calls root(), and the constructor body then gives the window its bounds and caption.
struct HudWindowFixture : ::testing::Test, SceneHarness {
    HudWindowFixture()
        : SceneHarness(600, 400)
    {
        window->setBounds(50, 40, 300, 200);
        window->setText(QStringLiteral("자동 캡처 Auto capture"));
    }
    ui::HudWindow* window = new ui::HudWindow(&root());
};

TEST_F(HudWindowFixture, DraggingTheBodyMovesTheWindowAndTheGripResizesIt)
{
    drag({ { 100, 50 }, { 130, 70 } }); // without a drag mode nothing moves
    EXPECT_EQ(window->position(), QPointF(50, 40));
    window->setDragMode(ui::DragMode::Window);
    // With DragMode::Window, dragging from (100, 50) to (130, 70) moves the window by (30, 20),
    // from 50,40 to 80,60.
    drag({ { 100, 50 }, { 120, 60 }, { 130, 70 } });
    EXPECT_EQ(window->position(), QPointF(80, 60));
    const QPointF grip = window->localToAbsolute(window->sizeGripRect().center());
    // The grip is dragged by +40 in x, so the width goes from 300 to 340; the -500 in y would give
    // a negative height, so it is held at minHeight.
    drag({ grip, grip + QPointF(40, -500) }); // the height stops at the minimum
    EXPECT_EQ(window->width(), 340);
    EXPECT_EQ(window->height(), window->minHeight());
    window->setShowSizeGrip(false); // without a grip the corner moves the window
    const QPointF corner = window->localToAbsolute(window->sizeGripRect().center());
    // The drag by (10, 10) moves the window from 80,60 to 90,70 and leaves the width at 340.
    drag({ corner, corner + QPointF(10, 10) });
    EXPECT_EQ(window->width(), 340);
    EXPECT_EQ(window->position(), QPointF(90, 70));
}

TEST_F(HudWindowFixture, CloseButtonClosesTheFormOnlyWhenToldTo)
{
    window->setShowCloseButton(true);
    ui::HudCloseButton& close = window->closeButton();
    // The button stays 20 + 13 from the right edge and 13 from the top: at width 300 that is x =
    // 267, and at width 400 it is x = 367.
    EXPECT_EQ(close.position(), QPointF(300 - 20 - 13, 13));
    window->setWidth(400); // stays at the top right
    EXPECT_EQ(close.position(), QPointF(400 - 20 - 13, 13));
    int closes = 0, clicks = 0;
    // The close handler counts each call and answers None, so the form stays and can be clicked
    // again.
    form->OnClose = [&](ui::CloseAction& a) {
        ++closes;
        a = ui::CloseAction::None;
    };
    close.OnClick = [&](ui::Object*) { ++clicks; };
    // With setCloseForm(false) a click runs only OnClick. With true it runs OnClick and also
    // closes the form.
    close.setCloseForm(false);
    click(close.localToAbsolute({ 10, 10 }));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(closes, 0);
    close.setCloseForm(true);
    click(close.localToAbsolute({ 10, 10 }));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(closes, 1);
}

TEST_F(HudWindowFixture, FillCaptionAndGripArePainted)
{
    window->setFill(QColor(0x04, 0x45, 0x96, 0xEA));
    const QImage shot = window->makeScreenshot();
    const QColor body = shot.pixelColor(150, 150);
    EXPECT_EQ(body.blue(), 0x96);
    EXPECT_EQ(body.alpha(), 0xEA);
    // Counts the pixels in r that are more than 40 lightness levels lighter than the body fill;
    // the caption must have over 20 of them, and the grip over 3.
    auto lightIn = [&](const QRectF& r) {
        int n = 0;
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x)
                n += shot.pixelColor(x, y).lightness() > body.lightness() + 40;
        return n;
    };
    EXPECT_GT(lightIn(window->captionRect()), 20);
    EXPECT_GT(lightIn(window->sizeGripRect()), 3);
    window->setShowCaption(false);
    window->setShowSizeGrip(false);
    const QImage bare = window->makeScreenshot();
    // With caption and grip hidden, a point in the caption area and the grip's centre must both
    // match the body fill exactly.
    EXPECT_EQ(bare.pixelColor(40, 19), body);
    EXPECT_EQ(bare.pixelColor(int(window->sizeGripRect().center().x()), int(window->sizeGripRect().center().y())), body);
}

} // namespace
