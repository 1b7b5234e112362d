/*
 * Drives a BitmapStateButton through a SceneHarness with hover, press, release and click. It
 * learns which picture is up from one pixel of a screenshot or of the bitmap it currently shows.
 * The tests cover the normal, hot and down pictures, toggling with setStaysPressed, and the second
 * press of a double-click counting as a click. They also cover pictures made by callbacks only
 * when first needed, and falling back when the down or hot picture is missing.
 */
#include "platform/ui/BitmapStateButton.h"
#include "tests/platform/ui/SceneHarness.h"

#include <gtest/gtest.h>

namespace {

// Filled with one colour, so any pixel, (16,16) or (0,0), tells which picture is shown.
QImage filled(QColor c)
{
    QImage image(33, 33, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

TEST(BitmapStateButton, ShowsThePictureOfItsState)
{
    SceneHarness h;
    auto* b = new ui::BitmapStateButton(&h.root());
    b->setPosition(10, 10);
    b->bitmap() = gfx::Bitmap(filled(Qt::red));
    b->bitmapHot() = gfx::Bitmap(filled(Qt::green));
    b->bitmapDown() = gfx::Bitmap(filled(Qt::blue));
    // The button sits at (10,10), so hovering at (20,20) is over its 33-pixel picture and
    // (100,100) is off it.
    auto shown = [&] { return b->makeScreenshot().pixelColor(16, 16); };

    EXPECT_EQ(shown(), QColor(Qt::red));
    h.hover({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::green));
    h.press({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::blue));
    h.release({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::green));
    h.hover({ 100, 100 });
    EXPECT_EQ(shown(), QColor(Qt::red));

    // Once set to stay pressed, a click leaves it down, and moving away still shows the down
    // picture.
    b->setStaysPressed(true);
    h.click({ 20, 20 });
    h.hover({ 100, 100 });
    EXPECT_EQ(shown(), QColor(Qt::blue)); // pressed stays down
}

// Two quick presses on a command button are two commands, though the system reports the second
// as a double-click; released off the button, the second press does nothing.
TEST(BitmapStateButton, TheSecondPressOfADoubleClickIsASecondClick)
{
    SceneHarness h;
    auto* b = new ui::BitmapStateButton(&h.root());
    int clicks = 0, doubles = 0;
    b->OnClick = [&](ui::Object*) { ++clicks; };
    b->OnDblClick = [&](ui::Object*) { ++doubles; };
    h.click({ 5, 5 });
    // The system's double-click stands for the second press; its release counts as a second click,
    // while OnDblClick is still told once.
    h.scene->mouseEvent(ui::MouseAction::DblClick, ui::MouseButton::Left, ui::ssLeft, { 5, 5 });
    EXPECT_TRUE(b->isMouseDown());
    h.release({ 5, 5 });
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);

    h.click({ 5, 5 });
    h.scene->mouseEvent(ui::MouseAction::DblClick, ui::MouseButton::Left, ui::ssLeft, { 5, 5 });
    // Released off the button, the double-click press adds no click, so the count goes from 2 only
    // to 3.
    h.release({ 200, 200 });
    EXPECT_EQ(clicks, 3);

    b->setStaysPressed(true);
    h.click({ 5, 5 });
    h.scene->mouseEvent(ui::MouseAction::DblClick, ui::MouseButton::Left, ui::ssLeft, { 5, 5 });
    h.release({ 5, 5 });
    // The first click turns it on and the double-click press, on release, turns it off again.
    EXPECT_FALSE(b->isPressed()); // toggled twice
}

// Hot and down pictures given for later are made once, when first shown or asked for; pictures
// given for later again replace those made before.
TEST(BitmapStateButton, LaterStatesAreMadeWhenFirstNeeded)
{
    SceneHarness h;
    auto* b = new ui::BitmapStateButton(&h.root());
    b->setPosition(10, 10);
    b->bitmap() = gfx::Bitmap(filled(Qt::red));
    int made = 0;
    // Builds a callback that counts its runs in made and fills hot and down with the given
    // colours.
    const auto later = [&](QColor hot, QColor down) {
        return [&made, hot, down](gfx::Bitmap& h, gfx::Bitmap& d) {
            ++made;
            h = gfx::Bitmap(filled(hot));
            d = gfx::Bitmap(filled(down));
        };
    };
    b->setLaterStates(later(Qt::green, Qt::blue));
    auto shown = [&] { return b->makeScreenshot().pixelColor(16, 16); };

    EXPECT_EQ(shown(), QColor(Qt::red));
    // Painting the normal state needs neither hot nor down, so nothing has been made yet.
    EXPECT_EQ(made, 0);
    h.hover({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::green));
    h.press({ 20, 20 });
    EXPECT_EQ(shown(), QColor(Qt::blue));
    h.release({ 20, 20 });
    h.hover({ 100, 100 });
    // Hover, press and release all reuse the pair made at the first hover.
    EXPECT_EQ(made, 1);

    b->setLaterStates(later(Qt::yellow, Qt::cyan));
    // Giving new later states drops the old pair without making the new one. Asking for bitmapDown
    // makes both, and bitmapHot then reuses them, so made rises by one only.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(QColor::fromRgba(b->bitmapDown().pixel(0, 0)), QColor(Qt::cyan));
    EXPECT_EQ(QColor::fromRgba(b->bitmapHot().pixel(0, 0)), QColor(Qt::yellow));
    EXPECT_EQ(made, 2);
}

// The normal picture given for later is made once, by the first paint or the first ask, not before.
TEST(BitmapStateButton, ALaterNormalPictureIsMadeByTheFirstPaintOrAsk)
{
    // The same check runs twice: once the first use is a paint, once a direct ask through
    // bitmap().
    for (const bool byPaint : { true, false }) {
        SCOPED_TRACE(byPaint);
        SceneHarness h;
        auto* b = new ui::BitmapStateButton(&h.root());
        b->setPosition(10, 10);
        int made = 0;
        b->setLaterNormal([&made](gfx::Bitmap& normal) {
            ++made;
            normal = gfx::Bitmap(filled(Qt::red));
        });
        EXPECT_EQ(made, 0);
        const QColor first = byPaint ? b->makeScreenshot().pixelColor(16, 16) : QColor::fromRgba(b->bitmap().pixel(0, 0));
        EXPECT_EQ(first, QColor(Qt::red));
        EXPECT_EQ(b->makeScreenshot().pixelColor(16, 16), QColor(Qt::red));
        EXPECT_EQ(made, 1);
    }
}

TEST(BitmapStateButton, MissingPicturesFallBack)
{
    SceneHarness h;
    auto* b = new ui::BitmapStateButton(&h.root());
    b->bitmap() = gfx::Bitmap(filled(Qt::red));
    b->bitmapHot() = gfx::Bitmap(filled(Qt::green));
    h.press({ 5, 5 });
    // After the release the hot picture is cleared; hovering then shows the normal one.
    EXPECT_EQ(QColor::fromRgba(b->currentBitmap().pixel(0, 0)), QColor(Qt::green)); // no down picture: the hot one
    h.release({ 5, 5 });
    b->bitmapHot() = gfx::Bitmap();
    h.hover({ 6, 6 });
    EXPECT_EQ(QColor::fromRgba(b->currentBitmap().pixel(0, 0)), QColor(Qt::red));
}

} // namespace
