// A transparent window over a plain one on a real X display without a compositor: what the scene
// leaves unpainted shows the window below and passes its clicks there.
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Scene.h"
#include "support/Pump.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The three colours differ in every channel, so one pixel read back tells which window or object
// shows at that point.
const QColor belowColour(0x20, 0xA0, 0x40);
const QColor shapeColour(0xD0, 0x30, 0x30);
const QColor fillColour(0x30, 0x30, 0xC0);

// Both windows cover this screen rectangle; the painted block sits in the middle of the upper one.
const QRect area(200, 150, 300, 200);
// The block is in the upper window's own coordinates: (100,50) to (199,149) inside it, (300,200)
// to (399,299) on the screen.
const QRect block(100, 50, 100, 100);
// block.center() is (149,99), so painted is screen (349,249), while unpainted is screen (220,170),
// well left of and above the block.
const QPoint painted = area.topLeft() + block.center();
const QPoint unpainted = area.topLeft() + QPoint(20, 20);

// Null when the application does not run on Qt's X11 platform.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QColor screenPixel(QPoint p)
{
    // Window 0 grabs from the whole screen, so this reads what the display shows, the window below
    // included, not a window's own picture.
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool screenShows(QPoint p, const QColor& colour)
{
    // Only rgb() is compared, so alpha is ignored. Polling through pumpUntil waits for windows to
    // map and paint instead of judging a single frame.
    return pumpUntil([&] { return screenPixel(p).rgb() == colour.rgb(); });
}

void click(QPoint p)
{
    // Drives the real pointer through the xdotool program and blocks until it exits, so the X
    // server itself picks the window that gets button 1. The exit status is not checked.
    QProcess::execute(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1") });
}

QRegion shapeOf(QWidget* window, xcb_shape_kind_t kind)
{
    xcb_connection_t* c = connection();
    // The xcb reply is malloc'd, hence std::free as the deleter. A null reply returns an empty
    // region.
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, xcb_window_t(window->winId()), kind), nullptr), &std::free);
    QRegion region;
    if (!reply)
        return region;
    // The rectangles are in the window's own coordinates, so the result compares directly with
    // block rather than with screen points.
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return region;
}

struct WindowShapeFixture : ::testing::Test {
    WindowShapeFixture()
    {
        lower->setBorderStyle(ui::BorderStyle::None);
        lower->setBounds(area.x(), area.y(), area.width(), area.height());
        lower->scene().setFill(belowColour);
        // Each handler counts presses on its own target, and clickedWindow reads these counts back
        // to name where a click landed.
        lower->scene().root().OnMouseDown = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ++lowerPresses; };

        upper->setBorderStyle(ui::BorderStyle::None);
        upper->setStayOnTop(true);
        upper->setBounds(area.x(), area.y(), area.width(), area.height());
        upper->scene().setFill(fillColour);
        // fillColour reaches the screen only once transparency is off, as
        // SwitchingTransparencyOffClearsTheShape checks.
        upper->scene().setTransparency(true);
        upper->scene().root().OnMouseDown = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ++upperPresses; };
        shape = new ui::Rectangle(&upper->scene().root());
        shape->setBounds(block.x(), block.y(), block.width(), block.height());
        shape->setFill(ui::Brush::solid(shapeColour));
        // With no stroke, the painted area is exactly the 100x100 block, which lets the bounding
        // shape equal QRegion(block).
        shape->setStroke(ui::Brush::none());
        shape->OnMouseDown = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ++shapePresses; };
    }
    void showBoth()
    {
        lower->show();
        // The lower window is confirmed on screen before the upper one is shown, so later reads of
        // belowColour see it and not the desktop. An ASSERT in this helper only leaves showBoth,
        // not the test.
        ASSERT_TRUE(screenShows(unpainted, belowColour));
        upper->show();
    }
    // A click on the screen reaches exactly one of the two windows; says which.
    std::string clickedWindow(QPoint p)
    {
        // Clearing the counts keeps a press from an earlier click from being read as this one.
        resetPresses();
        click(p);
        if (!pumpUntil([&] { return presses() > 0; }))
            return "none";
        // Pumping a little longer lets a second delivery of the same click be counted before the
        // check for exactly one.
        pumpFor(50);
        if (presses() != 1)
            return "more than one";
        // With exactly one press, the first non-zero counter names the target. "upper" means the
        // upper window outside the rectangle.
        return lowerPresses > 0 ? "lower" : shapePresses > 0 ? "shape" : "upper";
    }
    int presses() const { return lowerPresses + upperPresses + shapePresses; }
    void resetPresses() { lowerPresses = upperPresses = shapePresses = 0; }

    ui::FormPtr<ui::Form> lower = ui::Form::create<ui::Form>();
    ui::FormPtr<ui::Form> upper = ui::Form::create<ui::Form>();
    ui::Rectangle* shape = nullptr;
    int lowerPresses = 0;
    int upperPresses = 0; // on the upper window outside the shape
    int shapePresses = 0;
};

TEST_F(WindowShapeFixture, UnpaintedPartsShowAndPassClicksToTheWindowBelow)
{
    showBoth();
    ASSERT_TRUE(screenShows(painted, shapeColour));
    EXPECT_EQ(screenPixel(unpainted).rgb(), belowColour.rgb());
    // Two pixels left of the block, on its middle row, is screen (298,249). It must show the lower
    // window, so nothing around the block is kept.
    EXPECT_EQ(screenPixel(area.topLeft() + QPoint(block.left() - 2, block.center().y())).rgb(), belowColour.rgb());
    // Without a compositor, the window's bounding shape is exactly the painted block.
    EXPECT_EQ(shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_BOUNDING), QRegion(block));

    EXPECT_EQ(clickedWindow(unpainted), "lower");
    EXPECT_EQ(clickedWindow(painted), "shape");
}

TEST_F(WindowShapeFixture, HidingAndShowingAnObjectReshapesTheWindow)
{
    showBoth();
    ASSERT_TRUE(screenShows(painted, shapeColour));
    // This hides the only painted object, so the painted region becomes empty.
    shape->setVisible(false);
    EXPECT_TRUE(screenShows(painted, belowColour));
    EXPECT_EQ(clickedWindow(painted), "lower");

    // Nothing of the window is left on the screen; it must still come back when something shows.
    shape->setVisible(true);
    EXPECT_TRUE(screenShows(painted, shapeColour));
    EXPECT_EQ(clickedWindow(painted), "shape");
}

TEST_F(WindowShapeFixture, MovingAnObjectMovesTheShape)
{
    showBoth();
    ASSERT_TRUE(screenShows(painted, shapeColour));
    // At (0,0) the rectangle covers screen (200,150) to (299,249). That puts (210,160) inside it
    // and leaves the old centre (349,249) outside.
    shape->setPosition(0, 0);
    EXPECT_TRUE(screenShows(area.topLeft() + QPoint(10, 10), shapeColour));
    EXPECT_TRUE(screenShows(painted, belowColour));
}

TEST_F(WindowShapeFixture, AWindowShownWithNothingPaintedComesUpWhenSomethingIs)
{
    // Hidden before the first show, so the upper window is mapped with nothing painted from the
    // start.
    shape->setVisible(false);
    showBoth();
    // With no colour change to wait for, a fixed pump gives the window time to appear before the
    // read.
    pumpFor(200);
    EXPECT_EQ(screenPixel(painted).rgb(), belowColour.rgb());
    EXPECT_EQ(clickedWindow(painted), "lower");

    shape->setVisible(true);
    EXPECT_TRUE(screenShows(painted, shapeColour));
    EXPECT_EQ(screenPixel(unpainted).rgb(), belowColour.rgb());
}

TEST_F(WindowShapeFixture, SwitchingTransparencyOffClearsTheShape)
{
    showBoth();
    ASSERT_TRUE(screenShows(painted, shapeColour));
    upper->scene().setTransparency(false);
    EXPECT_TRUE(screenShows(unpainted, fillColour));
    // With transparency off, the bounding shape covers all 300x200 of the window.
    EXPECT_EQ(shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_BOUNDING), QRegion(0, 0, area.width(), area.height()));
    // The point lies outside the rectangle, yet the whole window now takes clicks, so the upper
    // window gets it.
    EXPECT_EQ(clickedWindow(unpainted), "upper");

    upper->scene().setTransparency(true);
    EXPECT_TRUE(screenShows(unpainted, belowColour));
    EXPECT_TRUE(screenShows(painted, shapeColour));
}

// A compositor blends the alpha edges itself: only the clicks are shaped then.
TEST_F(WindowShapeFixture, WithACompositorOnlyTheInputIsShaped)
{
    xcb_connection_t* c = connection();
    ASSERT_NE(c, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t owner = xcb_generate_id(c);
    // This fakes a compositor: an input-only 1x1 window off screen takes the _NET_WM_CM_S0
    // selection, but nothing is actually composited.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    // sizeof(name) - 1 leaves the terminating NUL out of the atom name's length.
    const char name[] = "_NET_WM_CM_S0";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr), &std::free);
    ASSERT_TRUE(atom);
    xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
    xcb_flush(c);

    showBoth();
    const QRegion whole(0, 0, area.width(), area.height());
    // Both shapes are awaited together, since they may be set in separate steps.
    EXPECT_TRUE(pumpUntil([&] {
        return shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_BOUNDING) == whole && shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_INPUT) == QRegion(block);
    }));
    EXPECT_EQ(shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_BOUNDING), whole);
    EXPECT_EQ(shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_INPUT), QRegion(block));
    // The input shape is only the block, so a click outside it still reaches the lower window.
    EXPECT_EQ(clickedWindow(unpainted), "lower");

    // Once the compositor goes, the next change shapes the window's picture as well.
    xcb_destroy_window(c, owner);
    xcb_flush(c);
    // After the selection owner is destroyed, this move is the change that must set the bounding
    // shape to the moved block, (110,50,100,100).
    shape->setPosition(block.x() + 10, block.y());
    EXPECT_TRUE(pumpUntil([&] { return shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_BOUNDING) == QRegion(block.translated(10, 0)); }));
    EXPECT_TRUE(screenShows(unpainted, belowColour));
}

// A real compositor: half-transparent paint blends with the window below, and the clear parts still
// pass their clicks down.
TEST_F(WindowShapeFixture, UnderACompositorPaintBlendsAndClicksStillPass)
{
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    // The streamed text is the failure message when xcompmgr cannot be started.
    ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr is one of the test packages";
    xcb_connection_t* c = connection();
    const char name[] = "_NET_WM_CM_S0";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr), &std::free);
    ASSERT_TRUE(atom);
    // This waits until xcompmgr holds the selection, so the windows are shown already composited.
    ASSERT_TRUE(pumpUntil([&] {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
        return owner && owner->owner != XCB_NONE;
    }));

    QColor half = shapeColour;
    half.setAlpha(0x80);
    shape->setFill(ui::Brush::solid(half));
    showBoth();
    // The expected blend of 0x80 alpha is the channel midpoint: red (208+32)/2 = 120, green
    // (48+160)/2 = 104, blue (48+64)/2 = 56. A tolerance of 4 allows for rounding.
    const auto blended = [&] {
        const QColor seen = screenPixel(painted);
        auto mid = [](int a, int b) { return (a + b) / 2; };
        return std::abs(seen.red() - mid(shapeColour.red(), belowColour.red())) <= 4
            && std::abs(seen.green() - mid(shapeColour.green(), belowColour.green())) <= 4
            && std::abs(seen.blue() - mid(shapeColour.blue(), belowColour.blue())) <= 4;
    };
    EXPECT_TRUE(pumpUntil(blended)) << qPrintable(screenPixel(painted).name());
    EXPECT_TRUE(screenShows(unpainted, belowColour));
    // Under a real compositor the bounding shape stays the whole window, and the compositor does
    // the blending.
    EXPECT_EQ(shapeOf(upper->nativeWidget(), XCB_SHAPE_SK_BOUNDING), QRegion(0, 0, area.width(), area.height()));
    EXPECT_EQ(clickedWindow(unpainted), "lower");
    EXPECT_EQ(clickedWindow(painted), "shape");

    // The compositor process is stopped and awaited, so it does not outlive this test.
    compositor.terminate();
    compositor.waitForFinished();
}

} // namespace
