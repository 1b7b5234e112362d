// The spotlight on a board with a still and strokes, driven through the scene's mouse events; the
// screenshots (spotlight_*.png in the build folder) show what the class would see.
#include "draw/u_KAVRI2DDrawSpotLight.h"

#include "draw/BoardWithStill.h"
#include "tests/support/Pump.h"
#include "platform/ui/Form.h"
#include "platform/ui/HudButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Scene.h"

#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>

namespace {

const QColor Surround = QColor::fromRgb(0x2F2F2F);
const QColor Outline = QColor::fromRgb(0x00FF00);

// The screen as a view keeps it: a view of the board's scene that repaints only what the objects
// ask to have repainted; the rest of it shows what it showed before.
class RepaintedScreen : public QObject {
public:
    explicit RepaintedScreen(ui::Scene& AScene)
        : m_scene(AScene)
    {
        auto* shown = qobject_cast<QGraphicsView*>(AScene.nativeWidget()->parentWidget());
        m_view.setScene(shown->scene());
        m_view.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QRect all(0, 0, int(AScene.width()), int(AScene.height()));
        m_view.setSceneRect(all);
        m_view.resize(all.size());
        m_view.viewport()->installEventFilter(this);
        m_view.show();
        // The first paints after the show cover the whole view; from then on only what is asked.
        m_ready = pumpUntil([this] { return m_paints > 0; });
        shown->scene()->update(QRectF(0, 0, 1, 1));
        m_ready = m_ready && pumpUntil([this] { return m_paints > 1; });
        m_screen = AScene.grab();
    }
    // Shown, and painting when asked.
    bool ready() const { return m_ready; }
    // The screen once the next paint is done.
    QImage afterNextPaint()
    {
        const int before = m_paints;
        m_painted = QRegion();
        if (!pumpUntil([&] { return m_paints > before; }))
            return {};
        const QImage fresh = m_scene.grab();
        QPainter p(&m_screen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : m_painted)
            p.drawImage(r.topLeft(), fresh, r);
        p.end();
        return m_screen;
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint) {
            m_painted += static_cast<QPaintEvent*>(AEvent)->region();
            ++m_paints;
        }
        return false;
    }

private:
    ui::Scene& m_scene;
    QGraphicsView m_view;
    QImage m_screen;
    QRegion m_painted;
    int m_paints = 0;
    bool m_ready = false;
};

class SpotLightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spot = board.canvas->SpotLight();
        board.canvas->SetShowSpotLight(true);
    }
    QPointF centreOf(ui::Object* o) const { return o->absoluteRect().center(); }
    // Every pixel of the rectangle (in scene coordinates) outside `except` has the surround colour.
    void expectSurround(const QImage& shot, const QRect& r, const QRectF& except = {}) const
    {
        for (int y = std::max(0, r.top()); y <= std::min(shot.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); ++x) {
                if (except.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)))
                    continue;
                ASSERT_EQ(shot.pixelColor(x, y).rgb(), Surround.rgb()) << x << "," << y;
            }
    }

    BoardWithStill board;
    TKAVRI2DSpotLight* spot = nullptr;
};

TEST_F(SpotLightTest, StartsHiddenWithACircleAtTheCanvasCentre)
{
    BoardWithStill fresh;
    TKAVRI2DSpotLight* s = fresh.canvas->SpotLight();
    EXPECT_FALSE(fresh.canvas->ShowSpotLight());
    EXPECT_EQ(s->Radius(), 100);
    EXPECT_EQ(s->Shape(), TKAVRI2DSpotLight::ShapeCircle);
    EXPECT_EQ(s->Color(), 0xFF2F2F2Fu);
    EXPECT_EQ(s->StrokeColor(), 0xFF00FF00u);
    EXPECT_EQ(s->StrokeThickness(), 5.0f);
    EXPECT_EQ(s->HoleCenter(), QPointF(640, 400));
    EXPECT_EQ(s->width(), 1280);
    EXPECT_EQ(s->height(), 800);
    // The five pictures are loaded and size their buttons.
    for (ui::Image* b : {s->SizeImage(), s->BtnClose(), s->BtnShape(), s->BtnOpacityInc(), s->BtnOpacityDec()}) {
        EXPECT_FALSE(b->bitmap().isEmpty());
        EXPECT_EQ(b->width(), b->bitmap().width());
    }
    struct Case {
        intptr_t tag;
        const char* caption;
    };
    for (const Case c : {Case {1, "사각형"}, Case {2, "원"}, Case {3, "삼각형"}, Case {4, "별"}}) {
        ASSERT_NE(s->PopupButton(c.tag), nullptr);
        EXPECT_EQ(s->PopupButton(c.tag)->tag(), c.tag);
        EXPECT_EQ(s->PopupButton(c.tag)->text(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(s->ShapePopup()->width(), 150);
    EXPECT_EQ(s->ShapePopup()->height(), 140);
}

TEST_F(SpotLightTest, HoleShowsTheStillAndTheSurroundAndOutlineAroundIt)
{
    board.save(QStringLiteral("spotlight_centre.png"));
    const QImage shot = board.scene->grab();
    EXPECT_TRUE(near(shot.pixelColor(620, 380), BoardWithStill::Red));
    EXPECT_TRUE(near(shot.pixelColor(660, 420), BoardWithStill::Yellow));
    EXPECT_EQ(shot.pixelColor(640 + 150, 400).rgb(), Surround.rgb());
    EXPECT_TRUE(near(shot.pixelColor(640 + 100, 400), Outline, 40)) << shot.pixelColor(740, 400).name().toStdString();
    // The controls sit around the hole's box (the square grown by the outline's width).
    const QRectF G(640 - 105, 400 - 105, 210, 210);
    EXPECT_EQ(spot->HoleBox(), G);
    EXPECT_EQ(spot->SizeImage()->position(), QPointF(G.right() - spot->SizeImage()->width(), G.bottom()));
    EXPECT_EQ(spot->BtnClose()->position(),
        QPointF(G.left() + G.width() / 2 - spot->BtnClose()->width() / 2, G.top() - spot->BtnClose()->height()));
    EXPECT_EQ(spot->BtnShape()->position(), QPointF(G.left(), G.top() - spot->BtnShape()->height()));
    EXPECT_EQ(spot->BtnOpacityInc()->position(), QPointF(G.left(), G.bottom()));
    EXPECT_EQ(spot->BtnOpacityDec()->position(), QPointF(G.left() + spot->BtnOpacityInc()->width() + 10, G.bottom()));
}

TEST_F(SpotLightTest, DragLeavesNothingOfTheOldSquareSeeThrough)
{
    const QRect old = spot->HoleBox().toAlignedRect();
    board.drag({QPointF(640, 400), QPointF(500, 330), QPointF(300, 260)});
    EXPECT_EQ(spot->HoleCenter(), QPointF(300, 260));
    board.save(QStringLiteral("spotlight_moved.png"));
    const QImage shot = board.scene->grab();
    EXPECT_TRUE(near(shot.pixelColor(300, 260), BoardWithStill::Red));
    // The controls now sit around the new hole; everything else of the old square is surround.
    QRectF controls;
    for (ui::Image* b : {spot->SizeImage(), spot->BtnClose(), spot->BtnShape(), spot->BtnOpacityInc(), spot->BtnOpacityDec()})
        controls |= b->absoluteRect();
    expectSurround(shot, old, controls | spot->HoleBox());
}

TEST_F(SpotLightTest, CentreBelowZeroLeavesNoGhostHole)
{
    board.drag({QPointF(640, 400), QPointF(-50, -50)});
    EXPECT_TRUE(near(board.at(QPointF(10, 10)), BoardWithStill::Red));
    board.drag({QPointF(300, 300), QPointF(900, 500)});
    expectSurround(board.scene->grab(), QRect(0, 0, 200, 200));
}

TEST_F(SpotLightTest, ResizeHandleStopsAt70And400)
{
    QPointF h = centreOf(spot->SizeImage());
    board.drag({h, h + QPointF(-20, 0)});
    EXPECT_EQ(spot->Radius(), 80);
    h = centreOf(spot->SizeImage());
    board.drag({h, h + QPointF(-200, 0), h + QPointF(-1000, 0)});
    EXPECT_EQ(spot->Radius(), 70);
    h = centreOf(spot->SizeImage());
    board.drag({h, h + QPointF(300, 0), h + QPointF(2000, 0)});
    EXPECT_EQ(spot->Radius(), 400);
    EXPECT_EQ(spot->HoleCenter(), QPointF(640, 400));
    board.save(QStringLiteral("spotlight_large.png"));
    // Shrinking again repaints the larger box: no see-through ring is left.
    spot->SetRadius(70);
    expectSurround(board.scene->grab(), QRect(640 - 405, 400 - 405, 810, 130));
}

// What the screen shows after each change of the radius, where only what the spotlight asks to
// have repainted is drawn again: a smaller hole leaves nothing of the larger one.
TEST_F(SpotLightTest, AChangedRadiusLeavesNothingOfTheOldHoleOnTheScreen)
{
    RepaintedScreen screen(*board.scene);
    ASSERT_TRUE(screen.ready());
    for (const int32_t radius : {150, 400, 70, 300, 120}) {
        SCOPED_TRACE(radius);
        spot->SetRadius(radius);
        const QImage shown = screen.afterNextPaint();
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == board.scene->grab()) << "the screen differs from the scene drawn whole";
        // The band above the hole's box and its buttons, where any larger hole had its top, is surround.
        const float buttons = spot->BtnShape()->position().y();
        expectSurround(shown, QRect(235, 0, 810, int(buttons) - 1));
    }
}

TEST_F(SpotLightTest, LighterAndDarkerStepByATenthWithinHalfAndFull)
{
    board.click(centreOf(spot->BtnOpacityInc()));
    EXPECT_FLOAT_EQ(spot->opacity(), 1.0f);
    const float want[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.5f};
    for (float w : want) {
        board.click(centreOf(spot->BtnOpacityDec()));
        EXPECT_FLOAT_EQ(spot->opacity(), w);
    }
    EXPECT_EQ(spot->HoleCenter(), QPointF(640, 400)); // a click on a button does not move the hole
    board.save(QStringLiteral("spotlight_lighter.png"));
    board.click(centreOf(spot->BtnOpacityInc()));
    EXPECT_FLOAT_EQ(spot->opacity(), 0.6f);
}

TEST_F(SpotLightTest, ShapeChangeKeepsCentreAndRadius)
{
    board.drag({QPointF(640, 400), QPointF(400, 300)});
    spot->SetRadius(120);
    const QPointF corner(400 - 115, 300 - 115); // inside the square, outside the circle
    EXPECT_EQ(board.at(corner).rgb(), Surround.rgb());

    board.click(centreOf(spot->BtnShape()));
    ASSERT_TRUE(spot->ShapePopup()->isOpen());
    ui::Scene& popupScene = spot->ShapePopup()->form().scene();
    const QPointF b = centreOf(spot->PopupButton(TKAVRI2DSpotLight::ShapeRectangle));
    popupScene.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, b);
    popupScene.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, b);
    EXPECT_EQ(spot->Shape(), TKAVRI2DSpotLight::ShapeRectangle);
    EXPECT_EQ(spot->HoleCenter(), QPointF(400, 300));
    EXPECT_EQ(spot->Radius(), 120);
    EXPECT_TRUE(near(board.at(corner), BoardWithStill::Red)) << board.at(corner).name().toStdString();
    board.save(QStringLiteral("spotlight_rectangle.png"));

    for (intptr_t s : {TKAVRI2DSpotLight::ShapeTriangle, TKAVRI2DSpotLight::ShapeStar, TKAVRI2DSpotLight::ShapeCircle}) {
        spot->ShapeClick(spot->PopupButton(s));
        EXPECT_EQ(spot->Shape(), s);
        EXPECT_EQ(spot->HoleCenter(), QPointF(400, 300));
        EXPECT_EQ(spot->Radius(), 120);
    }
    EXPECT_EQ(board.at(corner).rgb(), Surround.rgb());
}

TEST_F(SpotLightTest, CloseButtonHidesAndShowingAgainKeepsTheHole)
{
    board.drag({QPointF(640, 400), QPointF(500, 500)});
    board.click(centreOf(spot->BtnClose()));
    EXPECT_FALSE(board.canvas->ShowSpotLight());
    EXPECT_TRUE(near(board.at(QPointF(1200, 50)), BoardWithStill::Green));
    board.canvas->SetShowSpotLight(true);
    EXPECT_EQ(spot->HoleCenter(), QPointF(500, 500));
    EXPECT_EQ(board.at(QPointF(1200, 50)).rgb(), Surround.rgb());
}

TEST(SpotLightCanvasSize, HoleFollowsThePointerAndSurroundReachesEveryEdge)
{
    BoardWithStill board(1500, 800);
    TKAVRI2DSpotLight* spot = board.canvas->SpotLight();
    board.canvas->SetShowSpotLight(true);
    EXPECT_EQ(spot->HoleCenter(), QPointF(750, 400));
    board.drag({QPointF(750, 400), QPointF(1100, 600), QPointF(1420, 730)});
    EXPECT_EQ(spot->HoleCenter(), QPointF(1420, 730));
    board.save(QStringLiteral("spotlight_1500x800.png"));
    const QImage shot = board.scene->grab();
    ASSERT_EQ(shot.size(), QSize(1500, 800));
    EXPECT_TRUE(near(shot.pixelColor(1420, 730), BoardWithStill::Yellow));
    for (QPoint p : {QPoint(0, 0), QPoint(1499, 0), QPoint(0, 799), QPoint(1499, 400), QPoint(750, 799), QPoint(750, 0)})
        EXPECT_EQ(shot.pixelColor(p).rgb(), Surround.rgb()) << p.x() << "," << p.y();
}

} // namespace
