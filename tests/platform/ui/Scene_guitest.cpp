// A scene on a real display: what its hints look like on the screen.
#include "platform/ui/HudPanel.h"
#include "platform/ui/HudStyle.h"
#include "support/Pump.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QApplication>
#include <algorithm>
#include <vector>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QProcess>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Returns the first visible top-level window of tooltip type, or null while no hint is showing.
QWidget* shownHintWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            return w;
    return nullptr;
}

struct Seen {
    // Counted by look when a pixel is within 12 levels of panelFill on each channel.
    int panel = 0; // pixels of the panel's dark fill
    int light = 0; // pixels of light text
    int total = 0;
};

Seen look(const QImage& shot)
{
    const QColor fill = ui::hud::panelFill;
    Seen s;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            ++s.total;
            // A pixel counts as panel when each channel is within 12 levels of the fill, else as
            // light when its lightness is above 180. Any other pixel only adds to the total.
            if (std::abs(c.red() - fill.red()) <= 12 && std::abs(c.green() - fill.green()) <= 12 && std::abs(c.blue() - fill.blue()) <= 12)
                ++s.panel;
            else if (c.lightness() > 180)
                ++s.light;
        }
    return s;
}

// The toolbar's kind of window: see-through where its scene paints nothing.
TEST(SceneOnX, AHintIsLightTextOnTheDarkPanelFill)
{
    SceneHarness h(300, 200);
    h.form->setBorderStyle(ui::BorderStyle::None);
    h.form->setStayOnTop(true);
    // Where the scene paints nothing the window is see-through, so the check below looks for the
    // hint's own dark fill on the screen.
    h.scene->setTransparency(true);
    auto* button = new ui::HudPanel(&h.root());
    button->setBounds(20, 20, 40, 40);
    button->setHint(QStringLiteral("Zoom in (+)"));
    button->setShowHint(true);
    h.form->setBounds(100, 100, 300, 200);
    h.form->show();
    QWidget* window = h.form->nativeWidget();
    ASSERT_TRUE(pumpUntil([&] { return window->isVisible(); }));
    pumpFor(100);

    QGraphicsView* view = window->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    const QPoint at(40, 40);
    // A tooltip help event at 40,40, the centre of the 20..60 button, sent straight to the view's
    // viewport.
    QHelpEvent ask(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &ask);
    ASSERT_TRUE(pumpUntil([] { return shownHintWindow() != nullptr; }));
    QWidget* hint = shownHintWindow();

    Seen seen;
    // Grabs the screen area under the hint's frame again and again until more than half its pixels
    // are panel fill and more than 20 are light text.
    const bool readable = pumpUntil([&] {
        const QRect r = hint->frameGeometry();
        seen = look(QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage());
        return seen.panel > seen.total / 2 && seen.light > 20;
    });
    EXPECT_TRUE(readable) << "panel " << seen.panel << " light " << seen.light << " of " << seen.total;
    QToolTip::hideText();
}

// Records where the held pointer went.
class Trail final : public ui::Object {
public:
    using ui::Object::Object;
    // Keeps only moves made with the left button held, with the coordinates cut to whole pixels.
    void mouseMove(ui::ShiftState shift, float x, float y) override
    {
        if (shift & ui::ssLeft)
            points.push_back(QPoint(int(x), int(y)));
    }
    std::vector<QPoint> points;
};

// Moves that queue up while the program is busy all arrive, so a fast stroke keeps its corners.
TEST(SceneOnX, EveryQueuedPointerMoveArrives)
{
    SceneHarness window(400, 300);
    window.form->setBorderStyle(ui::BorderStyle::None);
    auto* trail = new Trail(&window.root());
    trail->setBounds(0, 0, 400, 300);
    window.form->setBounds(300, 200, 400, 300);
    window.form->show();
    window.form->activate();
    ASSERT_TRUE(pumpUntil([&] { return window.form->nativeWidget()->isVisible(); }));
    pumpFor(100);

    const QPoint origin = window.form->nativeWidget()->mapToGlobal(QPoint(0, 0));
    std::vector<QPoint> corners;
    // A zigzag of 16 corners: x runs from 40 to 340 in steps of 20, while y is 100 for even i and
    // 200 for odd i, so i=3 gives 100,200.
    for (int i = 0; i < 16; ++i)
        corners.push_back(QPoint(40 + 20 * i, i % 2 ? 200 : 100));
    // Screen coordinates for xdotool: move to 20,150 in the window, press button 1, pass each
    // corner, then release.
    QStringList args { QStringLiteral("mousemove"), QString::number(origin.x() + 20), QString::number(origin.y() + 150),
        QStringLiteral("mousedown"), QStringLiteral("1") };
    for (const QPoint& c : corners)
        args << QStringLiteral("mousemove") << QString::number(origin.x() + c.x()) << QString::number(origin.y() + c.y());
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    // The whole stroke is sent while this thread is not reading its events.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0);
    // The result of this wait is not checked; each corner is then checked on its own, so a failure
    // names the corner that did not arrive.
    pumpUntil([&] {
        return std::all_of(corners.begin(), corners.end(),
            [&](const QPoint& c) { return std::find(trail->points.begin(), trail->points.end(), c) != trail->points.end(); });
    });
    for (const QPoint& c : corners)
        EXPECT_NE(std::find(trail->points.begin(), trail->points.end(), c), trail->points.end())
            << "corner " << c.x() << "," << c.y() << " of " << trail->points.size() << " moves";
}

// The pointer resting on a button of a window that is not the active one still brings its hint.
TEST(SceneOnX, AHintShowsOverAWindowThatIsNotActive)
{
    SceneHarness toolbar(200, 200);
    toolbar.form->setBorderStyle(ui::BorderStyle::None);
    auto* button = new ui::HudPanel(&toolbar.root());
    button->setBounds(20, 20, 60, 60);
    button->setHint(QStringLiteral("Capture"));
    button->setShowHint(true);
    toolbar.form->setBounds(400, 100, 200, 200);
    // The toolbar is shown without being activated, and the other form is then activated, so the
    // hint must come from a window that is not active.
    toolbar.form->showNoActivate();
    SceneHarness other(200, 200);
    other.form->setBounds(700, 100, 200, 200);
    other.form->show();
    other.form->activate();
    ASSERT_TRUE(pumpUntil([&] { return toolbar.form->nativeWidget()->isVisible() && other.form->active(); }));
    EXPECT_FALSE(toolbar.form->active());

    const QPoint at = toolbar.form->nativeWidget()->mapToGlobal(QPoint(50, 50));
    // Two real pointer moves, to 50,50 on the button and then 2 pixels to the right, each followed
    // by 50 ms of event pumping.
    for (int dx : { 0, 2 }) {
        QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(at.x() + dx), QString::number(at.y()) });
        pumpFor(50);
    }
    EXPECT_TRUE(pumpUntil([] { return shownHintWindow() != nullptr; }));
    QToolTip::hideText();
}

}
