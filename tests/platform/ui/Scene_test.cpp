#include "platform/ui/Brush.h"
#include "platform/ui/Form.h"
#include "platform/ui/PaintRestoresPainter.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/RepaintCovered.h"
#include "platform/ui/Scene.h"
#include "tests/platform/ui/SceneHarness.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ui::MouseAction;
using ui::MouseButton;
using ui::Object;

struct SceneFixture : ::testing::Test, SceneHarness {
    void clickAt(QPointF p) { click(p); }
    Object* box(Object* parent, QRectF r)
    {
        auto* o = new Object(parent);
        o->setBounds(r.x(), r.y(), r.width(), r.height());
        return o;
    }
};

TEST_F(SceneFixture, RootFillsTheWindow)
{
    EXPECT_FLOAT_EQ(scene->width(), 400);
    EXPECT_FLOAT_EQ(scene->height(), 300);
    form->setClientSize(500, 200);
    EXPECT_FLOAT_EQ(scene->root().width(), 500);
    EXPECT_FLOAT_EQ(scene->root().height(), 200);
}

TEST_F(SceneFixture, ClickGoesToTheObjectUnderThePointerInItsOwnCoordinates)
{
    auto* target = box(&scene->root(), { 100, 100, 50, 50 });
    std::vector<std::string> log;
    target->OnMouseDown = [&](Object* s, MouseButton, ui::ShiftState, float x, float y) {
        EXPECT_EQ(s, target);
        log.push_back("down " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    target->OnMouseUp = [&](Object*, MouseButton, ui::ShiftState, float, float) { log.push_back("up"); };
    target->OnClick = [&](Object*) { log.push_back("click"); };
    clickAt({ 110, 120 });
    EXPECT_EQ(log, (std::vector<std::string> { "down 10,20", "up", "click" }));

    log.clear();
    press({ 110, 120 });
    release({ 300, 120 }); // let go outside: no click
    EXPECT_EQ(log, (std::vector<std::string> { "down 10,20", "up" }));
}

TEST_F(SceneFixture, HitTestOffPassesClicksThrough)
{
    auto* below = box(&scene->root(), { 0, 0, 200, 200 });
    auto* cover = box(&scene->root(), { 50, 50, 100, 100 });
    int belowClicks = 0, coverClicks = 0;
    below->OnClick = [&](Object*) { ++belowClicks; };
    cover->OnClick = [&](Object*) { ++coverClicks; };
    clickAt({ 60, 60 });
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    cover->setHitTest(false);
    clickAt({ 60, 60 });
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(SceneFixture, CaptureKeepsTheMouseDuringADragOutsideTheObject)
{
    auto* handle = box(&scene->root(), { 10, 10, 20, 20 });
    auto* other = box(&scene->root(), { 200, 200, 50, 50 });
    std::vector<QPointF> moves;
    int otherMoves = 0;
    handle->OnMouseMove = [&](Object*, ui::ShiftState, float x, float y) { moves.emplace_back(x, y); };
    other->OnMouseMove = [&](Object*, ui::ShiftState, float, float) { ++otherMoves; };
    bool released = false;
    handle->OnMouseUp = [&](Object*, MouseButton, ui::ShiftState, float x, float y) {
        released = true;
        EXPECT_FLOAT_EQ(x, 600 - 10);
    };

    press({ 15, 15 });
    EXPECT_EQ(scene->captured(), handle);
    move({ 220, 220 });  // over another object
    move({ -40, 500 }); // outside the window
    release({ 600, 10 });
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], QPointF(210, 210));
    EXPECT_EQ(moves[1], QPointF(-50, 490));
    EXPECT_EQ(otherMoves, 0);
    EXPECT_TRUE(released);
    EXPECT_EQ(scene->captured(), nullptr);

    move({ 220, 220 }, 0); // without a press the object under the pointer gets the move
    EXPECT_EQ(otherMoves, 1);
}

TEST_F(SceneFixture, ObjectWithoutAutoCaptureLosesTheMouseWhenItLeaves)
{
    auto* a = box(&scene->root(), { 0, 0, 50, 50 });
    a->setAutoCapture(false);
    int aMoves = 0;
    a->OnMouseMove = [&](Object*, ui::ShiftState, float, float) { ++aMoves; };
    press({ 10, 10 });
    move({ 100, 100 });
    EXPECT_EQ(aMoves, 0);
    EXPECT_EQ(scene->captured(), nullptr);
}

TEST_F(SceneFixture, DoubleClickFiresOnceAndIsNoSecondClick)
{
    auto* target = box(&scene->root(), { 0, 0, 50, 50 });
    int clicks = 0, doubles = 0;
    ui::ShiftState secondDown = 0;
    target->OnClick = [&](Object*) { ++clicks; };
    target->OnDblClick = [&](Object*) { ++doubles; };
    target->OnMouseDown = [&](Object*, MouseButton, ui::ShiftState s, float, float) { secondDown = s; };
    clickAt({ 5, 5 });
    scene->mouseEvent(MouseAction::DblClick, MouseButton::Left, ui::ssLeft, { 5, 5 });
    release({ 5, 5 });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(secondDown & ui::ssDouble);
}

TEST_F(SceneFixture, DisabledObjectsGetNoEventsAndSwallowTheClick)
{
    auto* below = box(&scene->root(), { 0, 0, 100, 100 });
    auto* button = box(below, { 10, 10, 20, 20 });
    int buttonClicks = 0, belowClicks = 0;
    button->OnClick = [&](Object*) { ++buttonClicks; };
    below->OnClick = [&](Object*) { ++belowClicks; };
    below->setEnabled(false); // a disabled parent disables its children
    clickAt({ 15, 15 });
    EXPECT_EQ(buttonClicks + belowClicks, 0);
}

TEST_F(SceneFixture, HoverEntersAndLeaves)
{
    auto* a = box(&scene->root(), { 0, 0, 50, 50 });
    std::vector<std::string> log;
    a->OnMouseEnter = [&](Object*) { log.push_back("enter"); };
    a->OnMouseLeave = [&](Object*) { log.push_back("leave"); };
    move({ 10, 10 }, 0);
    EXPECT_TRUE(a->isMouseOver());
    move({ 20, 10 }, 0);
    move({ 100, 10 }, 0);
    EXPECT_FALSE(a->isMouseOver());
    EXPECT_EQ(log, (std::vector<std::string> { "enter", "leave" }));
}

TEST_F(SceneFixture, HidingAnObjectLetsGoOfMouseHoverAndFocus)
{
    auto* panel = box(&scene->root(), { 0, 0, 100, 100 });
    auto* inner = box(panel, { 10, 10, 20, 20 });
    inner->setCanFocus(true);
    int leaves = 0, moves = 0, clicks = 0;
    inner->OnMouseLeave = [&](Object*) { ++leaves; };
    inner->OnMouseMove = [&](Object*, ui::ShiftState, float, float) { ++moves; };
    inner->OnClick = [&](Object*) { ++clicks; };
    move({ 15, 15 }, 0);
    press({ 15, 15 });
    ASSERT_EQ(scene->captured(), inner);
    ASSERT_EQ(scene->focused(), inner);
    moves = 0;
    panel->setVisible(false);
    EXPECT_EQ(scene->captured(), nullptr);
    EXPECT_EQ(scene->hovered(), nullptr);
    EXPECT_EQ(scene->focused(), nullptr);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(inner->isMouseOver());
    move({ 16, 16 });
    release({ 16, 16 });
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SceneFixture, WheelBubblesUpUntilHandled)
{
    auto* outer = box(&scene->root(), { 0, 0, 100, 100 });
    auto* inner = box(outer, { 0, 0, 50, 50 });
    int outerTurns = 0, innerTurns = 0;
    inner->OnMouseWheel = [&](Object*, ui::ShiftState, int delta, bool&) {
        EXPECT_EQ(delta, -120);
        ++innerTurns;
    };
    outer->OnMouseWheel = [&](Object*, ui::ShiftState, int, bool& handled) {
        ++outerTurns;
        handled = true;
    };
    int rootTurns = 0;
    scene->root().OnMouseWheel = [&](Object*, ui::ShiftState, int, bool&) { ++rootTurns; };
    scene->wheelEvent(0, -120, { 10, 10 });
    EXPECT_EQ(innerTurns, 1);
    EXPECT_EQ(outerTurns, 1);
    EXPECT_EQ(rootTurns, 0);
}

TEST_F(SceneFixture, AnObjectFreedByItsOwnClickHandlerIsSafe)
{
    Object* doomed = box(&scene->root(), { 0, 0, 50, 50 });
    doomed->OnMouseUp = [&](Object* s, MouseButton, ui::ShiftState, float, float) { delete s; };
    int clicks = 0;
    doomed->OnClick = [&](Object*) { ++clicks; };
    clickAt({ 10, 10 });
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(scene->root().children().empty());
    EXPECT_EQ(scene->captured(), nullptr);
}

TEST_F(SceneFixture, WatchersSeeEveryEventFirstInReverseOrder)
{
    auto* target = box(&scene->root(), { 0, 0, 50, 50 });
    std::vector<std::string> log;
    const int first = scene->addMouseWatcher([&](const ui::SceneMouseEvent&) { log.push_back("first"); });
    std::vector<QPointF> seen;
    scene->addMouseWatcher([&](const ui::SceneMouseEvent& e) {
        seen.push_back(e.position);
        log.push_back("second");
    });
    target->OnMouseDown = [&](Object*, MouseButton, ui::ShiftState, float, float) { log.push_back("object"); };
    press({ -5, 7 }); // outside every object: watchers still see it
    EXPECT_EQ(log, (std::vector<std::string> { "second", "first" }));
    EXPECT_EQ(seen, (std::vector<QPointF> { { -5, 7 } }));
    release({ -5, 7 });
    log.clear();
    scene->removeMouseWatcher(first);
    press({ 5, 5 });
    EXPECT_EQ(log, (std::vector<std::string> { "second", "object" }));
}

TEST_F(SceneFixture, WindowMouseEventsReachTheObjects)
{
    auto* target = box(&scene->root(), { 100, 100, 50, 50 });
    int clicks = 0;
    target->OnClick = [&](Object*) { ++clicks; };
    form->show();
    QWidget* w = scene->nativeWidget();
    const QPointF p(120, 120);
    QMouseEvent down(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneFixture, CursorFollowsTheObjectUnderThePointer)
{
    auto* hand = box(&scene->root(), { 0, 0, 50, 50 });
    hand->setCursor(Qt::PointingHandCursor);
    move({ 10, 10 }, 0);
    EXPECT_EQ(scene->nativeWidget()->cursor().shape(), Qt::PointingHandCursor);
    move({ 100, 100 }, 0);
    EXPECT_EQ(scene->nativeWidget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SceneFixture, KeysGoToTheObjectAPressFocused)
{
    auto* edit = box(&scene->root(), { 0, 0, 100, 20 });
    edit->setCanFocus(true);
    box(edit, { 0, 0, 10, 10 }); // a child that takes no focus itself
    auto* other = box(&scene->root(), { 0, 50, 100, 20 });
    std::vector<std::string> log;
    edit->OnEnter = [&](Object*) { log.push_back("enter"); };
    edit->OnExit = [&](Object*) { log.push_back("exit"); };
    edit->OnKeyDown = [&](Object*, int& key, QChar& ch, ui::ShiftState shift) {
        log.push_back("key " + QString(ch).toStdString());
        EXPECT_EQ(key, Qt::Key_A);
        EXPECT_EQ(shift, ui::ssShift);
    };
    scene->keyEvent(true, Qt::Key_A, 'A', ui::ssShift); // nothing focused yet
    clickAt({ 5, 5 }); // on a child: the focusable parent takes the focus
    EXPECT_EQ(scene->focused(), edit);
    EXPECT_TRUE(edit->isFocused());
    scene->keyEvent(true, Qt::Key_A, 'A', ui::ssShift);
    clickAt({ 5, 55 }); // an object that takes no focus: the field is left all the same
    EXPECT_EQ(scene->focused(), nullptr);
    clickAt({ 5, 5 });
    other->setCanFocus(true);
    clickAt({ 5, 55 });
    EXPECT_EQ(scene->focused(), other);
    EXPECT_EQ(log, (std::vector<std::string> { "enter", "key A", "exit", "enter", "exit" }));
    delete other;
    EXPECT_EQ(scene->focused(), nullptr);
}

TEST_F(SceneFixture, APressOnNothingLeavesTheFieldAndOneOnADisabledObjectDoesNot)
{
    auto* edit = box(&scene->root(), { 0, 0, 100, 20 });
    edit->setCanFocus(true);
    auto* disabled = box(&scene->root(), { 0, 50, 100, 20 });
    disabled->setEnabled(false);
    int exits = 0;
    edit->OnExit = [&](Object*) { ++exits; };
    scene->root().setHitTest(false); // a see-through window: the press hits nothing
    clickAt({ 5, 5 });
    clickAt({ 200, 200 });
    EXPECT_EQ(scene->focused(), nullptr);
    clickAt({ 5, 5 });
    clickAt({ 5, 55 }); // a disabled control takes no press
    EXPECT_EQ(scene->focused(), edit);
    EXPECT_EQ(exits, 1);
}

TEST_F(SceneFixture, TransparentSceneLeavesUnpaintedPixelsClear)
{
    scene->setTransparency(true);
    EXPECT_TRUE(form->transparent());
    EXPECT_EQ(scene->grab().pixelColor(5, 5).alpha(), 0);
    scene->setTransparency(false);
    scene->setFill(QColor(10, 20, 30));
    EXPECT_EQ(scene->grab().pixelColor(5, 5), QColor(10, 20, 30));
}

TEST_F(SceneFixture, TabMovesTheFocusInTreeOrderSkippingWhatCannotTakeIt)
{
    auto* a = new ui::Object(&root());
    auto* group = new ui::Object(&root());
    auto* b = new ui::Object(group);
    auto* hidden = new ui::Object(group);
    auto* disabled = new ui::Object(&root());
    auto* c = new ui::Object(&root());
    for (ui::Object* o : { a, b, hidden, disabled, c })
        o->setCanFocus(true);
    hidden->setVisible(false);
    disabled->setEnabled(false);
    std::vector<ui::Object*> seen;
    for (int i = 0; i < 4; ++i) {
        scene->keyEvent(true, Qt::Key_Tab, QChar(), 0);
        seen.push_back(scene->focused());
    }
    EXPECT_EQ(seen, (std::vector<ui::Object*> { a, b, c, a }));
    scene->keyEvent(true, Qt::Key_Backtab, QChar(), ui::ssShift);
    EXPECT_EQ(scene->focused(), c);
    scene->keyEvent(true, Qt::Key_Tab, QChar(), ui::ssShift); // Shift+Tab as some keyboards send it
    EXPECT_EQ(scene->focused(), b);
}

TEST_F(SceneFixture, AKeyTheFocusedObjectLeavesGoesUpToItsParents)
{
    struct Container : ui::Object {
        using ui::Object::Object;
        std::vector<int> keys;
        bool containerKey(int key, ui::ShiftState) override
        {
            keys.push_back(key);
            return key == Qt::Key_Escape;
        }
    };
    auto* outer = new Container(&root());
    auto* inner = new Container(outer);
    auto* field = new ui::Object(inner);
    field->setCanFocus(true);
    field->OnKeyDown = [](ui::Object*, int& key, QChar&, ui::ShiftState) {
        if (key == Qt::Key_A)
            key = 0; // used by the field itself
    };
    field->setFocus();
    scene->keyEvent(true, Qt::Key_A, 'a', 0);
    scene->keyEvent(true, Qt::Key_Escape, QChar(), 0);
    scene->keyEvent(true, Qt::Key_Return, QChar(), 0);
    EXPECT_EQ(inner->keys, (std::vector<int> { Qt::Key_Escape, Qt::Key_Return }));
    EXPECT_EQ(outer->keys, (std::vector<int> { Qt::Key_Return })); // Escape stopped below
}

} // namespace

namespace {

// An object that paints its whole rectangle in one opaque colour and may say so.
class Slab : public ui::Object {
public:
    using ui::Object::Object;
    bool Claims = false;

protected:
    void paint(QPainter& painter) override { painter.fillRect(localRect(), QColor(20, 120, 40)); }
    QRectF opaqueRect() const override { return Claims ? localRect() : QRectF(); }
};

// The background left out under an opaque object changes no pixel: not at edges that fall between
// pixels, not where the object is turned, clipped by its parent or see-through.
TEST(SceneBackground, LeftOutUnderOpaqueObjectsWithTheSamePixels)
{
    struct Case {
        QRectF Bounds;
        float Angle;
        float Opacity;
    };
    const Case cases[] = { { { 20, 30, 100, 60 }, 0, 1 }, { { 20.5, 30.25, 100.5, 60.75 }, 0, 1 }, { { 60, 40, 100, 60 }, 90, 1 },
        { { 60.5, 40.5, 100, 60 }, 270, 1 }, { { 60, 40, 100, 60 }, 30, 1 }, { { 150, 120, 200, 150 }, 0, 1 }, { { 20, 30, 100, 60 }, 0, 0.5f } };
    for (const Case& c : cases) {
        QImage shots[2];
        for (int claims = 0; claims < 2; ++claims) {
            auto form = ui::Form::create<ui::Form>();
            form->setClientSize(200, 160);
            form->scene().setFill(QColor(200, 0, 200));
            auto* clip = new ui::Object(&form->scene().root());
            clip->setBounds(0, 0, 190, 150);
            clip->setClipChildren(true);
            auto* slab = new Slab(clip);
            slab->setBounds(float(c.Bounds.x()), float(c.Bounds.y()), float(c.Bounds.width()), float(c.Bounds.height()));
            slab->setRotateCenter(QPointF(0.5, 0.5));
            slab->setRotateAngle(c.Angle);
            slab->setOpacity(c.Opacity);
            slab->Claims = claims == 1;
            form->show();
            shots[claims] = form->nativeWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        EXPECT_EQ(shots[0], shots[1]) << "at " << c.Bounds.x() << "," << c.Bounds.y() << " turned " << c.Angle;
    }
}

}

namespace {

// Paints its rectangle yellow: when it is hidden, the window repaints that part alone.
struct Patch : ui::Object {
    using ui::Object::Object;
    void paint(QPainter& p) override { p.fillRect(localRect(), Qt::yellow); }
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The object that covered a part of the window whole when it was last repainted is asked first
// the next time; whatever became of it since, the window shows what a whole paint shows.
TEST(SceneBackground, FilledAgainWhereTheLastCoverNoLongerCovers)
{
    const std::vector<std::pair<const char*, std::function<void(Slab*&)>>> changes {
        {"unchanged", [](Slab*&) {}},
        {"hidden", [](Slab*& s) { s->setVisible(false); }},
        {"moved away", [](Slab*& s) { s->setPosition(150, 110); }},
        {"shrunk", [](Slab*& s) { s->setSize(40, 40); }},
        {"see-through", [](Slab*& s) { s->setOpacity(0.5f); }},
        {"no longer opaque", [](Slab*& s) { s->Claims = false; }},
        {"gone", [](Slab*& s) {
             delete s;
             s = nullptr;
         }},
    };
    const QRect parts[] = {QRect(60, 50, 20, 16), QRect(100, 70, 12, 12)};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        auto form = ui::Form::create<ui::Form>();
        form->setClientSize(200, 160);
        form->scene().setFill(QColor(200, 0, 200));
        auto* slab = new Slab(&form->scene().root());
        slab->setBounds(0, 0, 200, 160);
        slab->Claims = true;
        std::vector<Patch*> patches;
        for (const QRect& part : parts) {
            patches.push_back(new Patch(&form->scene().root()));
            patches.back()->setBounds(float(part.x()), float(part.y()), float(part.width()), float(part.height()));
        }
        form->show();
        settle();
        // The first part repainted alone over the slab, which the view then remembers.
        patches[0]->setVisible(false);
        settle();
        change(slab);
        settle();
        patches[1]->setVisible(false);
        settle();
        QWidget* window = form->nativeWidget()->window();
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = form->scene().grab().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_EQ(shown.copy(parts[1]), whole.copy(parts[1]));
    }
}

// A part of an object repainted by the window at once lands on the pixels the part covers,
// wherever the object lies and however it is scaled; the rest of the window is left as it was.
TEST(ObjectRepaint, ACoveredPartReachesItsOwnPixelsAlone)
{
    struct Swatch : ui::Object {
        using ui::Object::Object;
        QColor Colour = Qt::red;
        void paint(QPainter& p) override { p.fillRect(localRect(), Colour); }
        QRectF opaqueRect() const override { return localRect(); }
    };
    struct Case {
        QPointF At;
        qreal Scale;
        QRectF Part;   // the object's own coordinates
        QRect Expect;  // the window's pixels
    };
    const Case cases[] = {
        {{0, 0}, 1, {10, 10, 20, 10}, {10, 10, 20, 10}},
        {{30, 20}, 1, {10, 10, 20, 10}, {40, 30, 20, 10}},
        {{30, 20}, 2, {10, 10, 20, 10}, {50, 40, 40, 20}},
        {{30, 20}, 1, {-10, -10, 20, 20}, {30, 20, 10, 10}}, // only what lies on the object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expect.x());
        auto form = ui::Form::create<ui::Form>();
        form->setClientSize(200, 160);
        auto* swatch = new Swatch(&form->scene().root());
        swatch->setBounds(float(c.At.x()), float(c.At.y()), 60, 50);
        swatch->setScale(QPointF(c.Scale, c.Scale));
        form->show();
        settle();
        swatch->Colour = Qt::blue;
        ui::repaintCoveredPart(*swatch, c.Part);
        settle();
        QWidget* window = form->nativeWidget()->window();
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect object = QRectF(c.At, QSizeF(60 * c.Scale, 50 * c.Scale)).toAlignedRect();
        int wrong = 0;
        for (int y = object.top(); y <= object.bottom(); ++y)
            for (int x = object.left(); x <= object.right(); ++x)
                wrong += shown.pixelColor(x, y) != (c.Expect.contains(x, y) ? QColor(Qt::blue) : QColor(Qt::red));
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// Counts its own paints by the view.
struct CountedSwatch : ui::Object {
    explicit CountedSwatch(ui::Object* parent)
        : ui::Object(parent)
    {
    }
    void paint(QPainter& p) override
    {
        ++paints;
        p.fillRect(localRect(), Qt::red);
    }
    int paints = 0;
};

// A parent that paints its children itself, in blue, and records what they report.
struct PaintingParent : ui::Object {
    explicit PaintingParent(ui::Object* parent)
        : ui::Object(parent)
    {
    }
    void paint(QPainter& p) override
    {
        for (ui::Object* c : children())
            if (c->shownByParent())
                p.fillRect(c->parentRect(), Qt::blue);
    }
    bool paintsChild(const ui::Object& c) const override { return c.shownByParent(); }
    void childChanged(ui::Object& child, bool stacking) override { told.push_back({&child, stacking}); }
    std::vector<std::pair<ui::Object*, bool>> told;
};

} // namespace

// A child shown by its parent's paint is left out of the view's walk, yet keeps its place on the
// scene, takes hits and comes back to the view when its parent lets it go.
TEST_F(SceneFixture, AChildShownByItsParentIsLeftToTheParent)
{
    auto* parent = new PaintingParent(&root());
    parent->setBounds(0, 0, 400, 300);
    auto* child = new CountedSwatch(parent);
    child->setBounds(50, 40, 30, 20);
    child->setShownByParent(true);
    const QImage shot = scene->grab();
    EXPECT_EQ(child->paints, 0);
    EXPECT_EQ(shot.pixelColor(60, 50), QColor(Qt::blue));
    EXPECT_EQ(child->localToAbsolute(QPointF(1, 2)), QPointF(51, 42));
    EXPECT_EQ(root().objectAtPoint(QPointF(60, 50)), child);
    child->setShownByParent(false);
    EXPECT_EQ(scene->grab().pixelColor(60, 50), QColor(Qt::red));
    EXPECT_GT(child->paints, 0);
}

// A child its parent paints may be moved many times between two looks at its place (a pan of the
// board): wherever its place is asked, and once the view shows it again, it is where it went.
TEST_F(SceneFixture, AChildShownByItsParentIsFoundWhereItWasMoved)
{
    auto* parent = new PaintingParent(&root());
    parent->setBounds(0, 0, 400, 300);
    const auto child = [&] {
        auto* c = new CountedSwatch(parent);
        c->setBounds(50, 40, 30, 20);
        c->setShownByParent(true);
        for (int i = 1; i <= 20; ++i)
            c->setPosition(50 + i * 10, 40 + i * 5);
        return c;
    };
    const std::vector<std::pair<const char*, std::function<void(CountedSwatch*)>>> looks {
        {"scene point", [](CountedSwatch* c) { EXPECT_EQ(c->localToAbsolute(QPointF(1, 2)), QPointF(251, 142)); }},
        {"local point", [](CountedSwatch* c) { EXPECT_EQ(c->absoluteToLocal(QPointF(251, 142)), QPointF(1, 2)); }},
        {"scene box", [](CountedSwatch* c) { EXPECT_EQ(c->absoluteRect(), QRectF(250, 140, 30, 20)); }},
        {"parent box", [](CountedSwatch* c) { EXPECT_EQ(c->parentRect(), QRectF(250, 140, 30, 20)); }},
        {"hit", [&](CountedSwatch* c) {
             EXPECT_EQ(root().objectAtPoint(QPointF(260, 150)), c);
             EXPECT_EQ(c->objectAtPoint(QPointF(260, 150)), c);
         }},
        {"parent's paint", [&](CountedSwatch*) {
             const QImage shot = scene->grab();
             EXPECT_EQ(shot.pixelColor(260, 150), QColor(Qt::blue));
             EXPECT_NE(shot.pixelColor(60, 50), QColor(Qt::blue));
         }},
        {"view's paint", [&](CountedSwatch* c) {
             c->setShownByParent(false);
             const QImage shot = scene->grab();
             EXPECT_EQ(shot.pixelColor(260, 150), QColor(Qt::red));
             EXPECT_NE(shot.pixelColor(60, 50), QColor(Qt::red));
         }},
        {"given a child", [](CountedSwatch* c) {
             auto* grandchild = new ui::Object(c);
             grandchild->setPosition(3, 4);
             EXPECT_EQ(grandchild->localToAbsolute(QPointF()), QPointF(253, 144));
         }},
    };
    for (const auto& [what, look] : looks) {
        SCOPED_TRACE(what);
        CountedSwatch* c = child();
        look(c);
        delete c;
    }
}

// A parent hears of every change of its children that shows: place, size, turn, opacity,
// visibility, a repaint, and children coming, going and changing places.
TEST(ObjectChildren, AParentIsToldWhatItsChildrenChange)
{
    PaintingParent parent(nullptr);
    auto* a = new ui::Object(&parent);
    auto* b = new ui::Object(&parent);
    using Told = std::vector<std::pair<ui::Object*, bool>>;
    EXPECT_EQ(parent.told, (Told {{a, true}, {b, true}}));
    const std::vector<std::function<void()>> changes {
        [&] { a->setPosition(3, 4); },
        [&] { a->setSize(9, 9); },
        [&] { a->setRotateAngle(10); },
        [&] { a->setScale(2); },
        [&] { a->setOpacity(0.5); },
        [&] { a->setVisible(false); },
        [&] { a->repaint(); },
        [&] { a->repaint(QRectF(0, 0, 1, 1)); },
    };
    for (const auto& change : changes) {
        parent.told.clear();
        change();
        EXPECT_EQ(parent.told, (Told {{a, false}}));
    }
    parent.told.clear();
    a->bringToFront();
    EXPECT_EQ(parent.told, (Told {{a, true}}));
    parent.told.clear();
    ui::Object other;
    b->setParent(&other);
    ASSERT_EQ(parent.told.size(), 1u);
    EXPECT_EQ(parent.told[0], std::make_pair(b, true));
    EXPECT_NE(b->parent(), &parent);
}

// What a parent keeps of a child is the parent's alone: it goes when the child leaves, also when
// the parent hears of it, so that a note left behind never reaches another parent.
TEST(ObjectChildren, AParentsNoteOfAChildGoesWithTheChild)
{
    PaintingParent parent(nullptr);
    int note = 0;
    auto* a = new ui::Object(&parent);
    a->setParentNote(&note);
    ui::Object other;
    struct NoteAtLeave : ui::Object {
        void childChanged(ui::Object& child, bool stacking) override
        {
            if (stacking && child.parent() != this)
                seen = child.parentNote();
        }
        void* seen = nullptr;
    } watcher;
    a->setParent(&watcher);
    a->setParentNote(&note);
    a->setParent(&other);
    EXPECT_EQ(watcher.seen, &note); // still there while the old parent hears of the leave
    EXPECT_EQ(a->parentNote(), nullptr);
}

namespace {

// Records the repaints its children ask for.
struct RepaintWatch : ui::Object {
    explicit RepaintWatch(ui::Object* parent)
        : ui::Object(parent)
    {
    }
    void childChanged(ui::Object&, bool stacking) override
    {
        if (!stacking)
            ++told;
    }
    int told = 0;
};

// A surface that only follows the pointer and looks the same while pressed.
struct Surface : ui::Object {
    using ui::Object::Object;
    bool showsPress() const override { return false; }
};

} // namespace

// Many children shown by their parent (a board of strokes), some let go and some new: each keeps
// its place on the scene, none is painted by the view while its parent shows it, and one let go
// is painted by the view again.
TEST_F(SceneFixture, ManyChildrenShownByTheirParentKeepTheirPlacesAndComeBack)
{
    auto* parent = new PaintingParent(&root());
    parent->setBounds(10, 5, 390, 295);
    std::vector<CountedSwatch*> kids;
    const auto add = [&](int i) {
        auto* c = new CountedSwatch(parent);
        c->setBounds(float(i % 37) * 10, float(i / 37) * 10, 8, 8);
        c->setShownByParent(true);
        kids.push_back(c);
    };
    for (int i = 0; i < 700; ++i)
        add(i);
    for (int i = 100; i < 400; i += 3)
        kids[std::size_t(i)]->setShownByParent(false);
    for (int i = 100; i < 400; i += 3)
        kids[std::size_t(i)]->setShownByParent(true);
    for (int i = 700; i < 1000; ++i)
        add(i);
    (void)scene->grab();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const QPointF at(10 + double(i % 37) * 10, 5 + double(i / 37) * 10);
        ASSERT_EQ(kids[i]->localToAbsolute(QPointF(1, 2)), at + QPointF(1, 2)) << "child " << i;
        EXPECT_EQ(kids[i]->paints, 0) << "child " << i;
    }
    CountedSwatch* back = kids[555];
    back->setShownByParent(false);
    const QPointF in = back->localToAbsolute(QPointF(4, 4));
    EXPECT_EQ(scene->grab().pixelColor(in.toPoint()), QColor(Qt::red));
    EXPECT_GT(back->paints, 0);
}

// A control that shows its press is repainted when the press starts and ends; a surface that
// looks the same pressed is not, and still hears the press, the drag and the release.
TEST_F(SceneFixture, OnlyWhatShowsItsPressIsRepaintedForIt)
{
    auto* watch = new RepaintWatch(&scene->root());
    watch->setBounds(0, 0, 400, 300);
    watch->setHitTest(false);
    struct Case {
        bool Shows;
        int Repaints;
    };
    for (const Case c : {Case {true, 2}, Case {false, 0}}) {
        ui::Object* target = c.Shows ? new ui::Object(watch) : new Surface(watch);
        target->setBounds(10, 10, 300, 200);
        std::vector<std::string> heard;
        target->OnMouseDown = [&](Object*, MouseButton, ui::ShiftState, float, float) { heard.push_back("down"); };
        target->OnMouseMove = [&](Object*, ui::ShiftState, float, float) { heard.push_back("move"); };
        target->OnMouseUp = [&](Object*, MouseButton, ui::ShiftState, float, float) { heard.push_back("up"); };
        hover({ 40, 40 }); // entering repaints for the hover look
        heard.clear();
        watch->told = 0;
        drag({ { 50, 50 }, { 60, 55 }, { 70, 60 } });
        EXPECT_EQ(watch->told, c.Repaints) << (c.Shows ? "a control" : "a surface");
        EXPECT_EQ(heard, (std::vector<std::string> { "down", "move", "move", "up" }));
        hover({ 390, 290 });
        delete target;
    }
}

namespace {

// Leaves the painter as no other object expects it: drawing clears, a wide red pen and brush,
// a clip of one pixel, no antialiasing.
struct Untidy : ui::Object {
    using ui::Object::Object;
    void paint(QPainter& p) override
    {
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::red, 9));
        p.setBrush(Qt::red);
        p.setClipRect(QRectF(0, 0, 1, 1));
        p.setRenderHint(QPainter::Antialiasing, false);
    }
};

// Draws with whatever pen and brush the painter has.
struct PainterUser : ui::Object {
    using ui::Object::Object;
    void paint(QPainter& p) override { p.drawRect(QRectF(2, 2, width() - 4, height() - 4)); }
};

// The window as the view paints it, with the object made by AFirst painted before two others:
// one that fills its own colour, one that draws with the painter's pen and brush.
QImage paintedAfter(const std::function<ui::Object*(ui::Object*)>& AFirst)
{
    auto form = ui::Form::create<ui::Form>();
    form->setClientSize(200, 120);
    form->scene().setFill(QColor(200, 0, 200));
    ui::Object* first = AFirst(&form->scene().root());
    first->setBounds(0, 0, 200, 120);
    auto* patch = new Patch(&form->scene().root());
    patch->setBounds(10, 10, 40, 40);
    auto* user = new PainterUser(&form->scene().root());
    user->setBounds(100, 10, 60, 60);
    form->show();
    return form->nativeWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The view hands each object's paint the painter as it set it up, whatever the objects before
// it left: an object that says nothing of its paint is painted with the painter's state guarded.
TEST(ScenePaint, WhatAnObjectLeavesOfThePainterDoesNotReachTheNext)
{
    const QImage plain = paintedAfter([](ui::Object* AParent) { return new ui::Object(AParent); });
    const QImage after = paintedAfter([](ui::Object* AParent) { return new Untidy(AParent); });
    EXPECT_EQ(plain.pixelColor(30, 30), QColor(Qt::yellow));
    EXPECT_EQ(after, plain);
}

// A rectangle whose paint the window trusts to give the painter back draws its outline with its
// own pen and leaves the painter's pen and brush to the next object as they were.
TEST(ScenePaint, ARectangleTrustedWithThePainterGivesItsPenAndBrushBack)
{
    const auto rectangle = [](bool ATrusted) {
        return [ATrusted](ui::Object* AParent) {
            auto* r = new ui::Rectangle(AParent);
            r->setFill(ui::Brush::solid(QColor(0, 160, 0)));
            r->setStroke(ui::Brush::solid(QColor(0, 0, 255)));
            r->setStrokeThickness(6);
            ui::setPaintRestoresPainter(*r, ATrusted);
            return r;
        };
    };
    const QImage guarded = paintedAfter(rectangle(false));
    const QImage trusted = paintedAfter(rectangle(true));
    EXPECT_EQ(guarded.pixelColor(2, 60), QColor(0, 0, 255)); // the rectangle's own outline
    EXPECT_EQ(guarded.pixelColor(130, 40), QColor(0, 160, 0)); // its fill, through the user's box
    EXPECT_EQ(trusted, guarded);
}

// An object that clips its children clips them to the size it has now, after every resize.
TEST(ScenePaint, ChildrenAreClippedToTheSizeTheirParentHasNow)
{
    auto form = ui::Form::create<ui::Form>();
    form->setClientSize(200, 120);
    form->scene().setFill(QColor(200, 0, 200));
    auto* clip = new ui::Object(&form->scene().root());
    clip->setClipChildren(true);
    auto* patch = new Patch(clip);
    patch->setBounds(0, 0, 200, 120);
    form->show();
    for (const float w : {50.0f, 150.0f, 80.0f}) {
        clip->setBounds(0, 0, w, 100);
        const QImage shot = form->nativeWidget()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(int(w) - 2, 50), QColor(Qt::yellow)) << w;
        EXPECT_EQ(shot.pixelColor(int(w) + 2, 50), QColor(200, 0, 200)) << w;
    }
}
