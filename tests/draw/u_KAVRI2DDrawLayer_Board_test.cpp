#include "draw/u_KAVRI2DDrawLayer_Board.h"

#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "draw/u_KAVRI2DDrawThread.h"
#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"
#include "tests/draw/CanvasSettle.h"
#include "tests/support/PixelDifference.h"
#include "tests/support/Pump.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;

TKAVRI2DLayerBoard& boardOf(const TKAVRI2DDrawCanvas& c)
{
    auto* board = dynamic_cast<TKAVRI2DLayerBoard*>(c.LayerLayout());
    EXPECT_NE(board, nullptr);
    return *board;
}

void drag(TKAVRI2DDrawCanvas& c, TDrawTool tool, float x0, float y0, float x1, float y1)
{
    c.SetDrawTool(tool);
    const int n = std::max(2, int(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 8));
    c.PenDown(0, 1, x0, y0);
    for (int i = 1; i <= n; ++i)
        c.PenMove(0, -1, x0 + (x1 - x0) * float(i) / float(n), y0 + (y1 - y0) * float(i) / float(n));
    c.PenUp(0, 1, x1, y1);
    settle(c);
}

// Overlapping strokes of several kinds and colours, and a turned picture.
void fillBoard(TKAVRI2DDrawCanvas* c)
{
    c->SetDrawThickness(6.0f);
    const TDrawTool tools[] = {dtPen, dtMarker, dtBrush, dtRectangle, dtEllipse, dtLine};
    const uint32_t colors[] = {0xFFC02020, 0xFF2040C0, 0xFF20A040, 0x80000000};
    for (int i = 0; i < 12; ++i) {
        c->SetDrawColor(colors[i % 4]);
        const float y = 40.0f + float(i) * 33.0f;
        drag(*c, tools[i % 6], 30.0f + float(i) * 11.0f, y, 420.0f + float(i) * 13.0f, y + 50.0f);
    }
    gfx::Bitmap b(40, 30);
    b.canvas().clear(0xFF884422);
    TKAVRI2DLayerImage* image = c->Image_LoadFromBitmap(b, 90, 60, false);
    image->setRotateAngle(25);
    c->SetDrawTool(dtPen);
}

std::unique_ptr<TKAVRI2DDrawCanvas> board()
{
    auto c = std::make_unique<TKAVRI2DDrawCanvas>(nullptr, W, H);
    fillBoard(c.get());
    return c;
}

// Pixels whose channels differ by more than rounding: a turned picture's smoothed edge is sampled
// from where each band or redrawn box starts, a few levels either way; a lost or stale stroke is
// off by far more.
std::size_t differing(const QImage& a, const QImage& b)
{
    constexpr int Rounding = 4;
    if (a.size() != b.size())
        return std::size_t(-1);
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > Rounding || std::abs(qGreen(p) - qGreen(q)) > Rounding
                || std::abs(qBlue(p) - qBlue(q)) > Rounding || std::abs(qAlpha(p) - qAlpha(q)) > Rounding;
        }
    return n;
}

// The board as shown now against the board drawn again from nothing.
void expectAsFromScratch(TKAVRI2DDrawCanvas& c, const QImage& before, const std::function<QImage()>& shot)
{
    // The first paint brings the board picture up to date; a layer in a frame paints itself from
    // its kept picture from the second paint on, so the second is what a fresh board matches.
    (void)shot();
    const QImage shown = shot();
    boardOf(c).Invalidate();
    const QImage fresh = shot();
    EXPECT_EQ(boardOf(c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
    EXPECT_EQ(differing(shown, fresh), 0u);
    EXPECT_GT(differing(shown, before), 0u) << "the change does not show";
}

TvgPoint centreOf(const TKAVRI2DLayer* L)
{
    const TvgRect r = L->SceneBox();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

} // namespace

// Every kind of change the board makes is shown exactly as a board drawn from nothing would show it.
TEST(LayerBoard, EveryChangeShowsAsTheBoardDrawnFromNothing)
{
    struct Change {
        const char* name;
        std::function<void(TKAVRI2DDrawCanvas&)> apply;
    };
    const std::vector<Change> changes {
        {"a new stroke", [](TKAVRI2DDrawCanvas& c) { drag(c, dtPen, 100, 420, 300, 300); }},
        {"a stroke erased by the hand",
            [](TKAVRI2DDrawCanvas& c) {
                // The filled rectangle's middle is sure to be on it.
                const TvgPoint p = centreOf(c.Layers()[3]);
                const std::size_t n = c.Layers().size();
                c.EraseAtPoint(p.X, p.Y);
                ASSERT_LT(c.Layers().size(), n);
            }},
        {"points erased from a stroke", [](TKAVRI2DDrawCanvas& c) { drag(c, dtEraser, 60, 20, 60, 460); }},
        {"layers in a rectangle erased",
            [](TKAVRI2DDrawCanvas& c) { c.EraseInRect({300, 200, 330, 230}); }},
        {"a pan", [](TKAVRI2DDrawCanvas& c) { drag(c, dtMove, 200, 200, 231, 187); }},
        {"a pan by whole pixels",
            [](TKAVRI2DDrawCanvas& c) {
                // Zoomed in, so that layers beyond the edges come into view.
                c.SetZoom(1.8f);
                (void)c.makeScreenshot();
                c.SetDrawTool(dtMove);
                c.PenDown(0, 1, 200, 200);
                c.PenMove(0, -1, 170, 222);
                c.PenUp(0, 1, 170, 222);
            }},
        {"a zoom", [](TKAVRI2DDrawCanvas& c) { c.SetZoom(1.3f); }},
        {"a layer selected", [](TKAVRI2DDrawCanvas& c) { c.AddSelection(c.Layers()[5], true); }},
        {"a frame closed",
            [](TKAVRI2DDrawCanvas& c) {
                c.AddSelection(c.Layers()[2], true);
                (void)c.makeScreenshot();
                c.ClearSelections();
                // The layer went back in front of the others.
                c.Layers()[2]->setPosition(c.Layers()[2]->position() + QPointF(17, 9));
            }},
        {"a layer deleted through its frame",
            [](TKAVRI2DDrawCanvas& c) {
                c.AddSelection(c.Layers()[4], true);
                (void)c.makeScreenshot();
                c.SelectionDelete(c.Selections()[0]);
            }},
        {"an undo of a create", [](TKAVRI2DDrawCanvas& c) { c.Undo(); }},
        {"an undo and redo of a delete",
            [](TKAVRI2DDrawCanvas& c) {
                c.AddSelection(c.Layers()[1], true);
                c.SelectionDelete(c.Selections()[0]);
                (void)c.makeScreenshot();
                c.Undo();
                (void)c.makeScreenshot();
                c.Redo();
            }},
        {"a picture drawn into",
            [](TKAVRI2DDrawCanvas& c) {
                auto* image = dynamic_cast<TKAVRI2DLayerImage*>(c.Layers().back());
                ASSERT_NE(image, nullptr);
                image->Bitmap().canvas().clear(0xFF00C0C0);
            }},
        {"a layer hidden", [](TKAVRI2DDrawCanvas& c) { c.Layers()[6]->setVisible(false); }},
        {"layers hidden for a cut", [](TKAVRI2DDrawCanvas& c) { c.SetDrawTool(dtCut); }},
        {"a page read",
            [](TKAVRI2DDrawCanvas& c) {
                auto other = board();
                drag(*other, dtPen, 500, 50, 600, 400);
                other->SetZoom(0.7f);
                QByteArray page;
                ASSERT_TRUE(other->SaveToPageStream(page));
                ASSERT_TRUE(c.LoadFromPageStream(page));
            }},
        {"a clear", [](TKAVRI2DDrawCanvas& c) { c.Clear(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        auto c = board();
        const QImage before = c->makeScreenshot();
        change.apply(*c);
        expectAsFromScratch(*c, before, [&] { return c->makeScreenshot(); });
    }
}

// On a window the board sits between pixels too: the view paints the board picture and skips the
// layers in it, and the frames and previews still show.
TEST(LayerBoard, InAWindowChangesShowAsTheBoardDrawnFromNothing)
{
    auto form = ui::Form::create<ui::Form>();
    form->setBounds(0, 0, W + 40, H + 40);
    ui::Scene& scene = form->scene();
    auto* c = new TKAVRI2DDrawCanvas(&scene.root(), W, H);
    c->setPosition(12.5f, 7.25f);
    const auto grab = [&] { return scene.grab(); };
    const QImage empty = grab();
    drag(*c, dtPen, 50, 50, 400, 120);
    expectAsFromScratch(*c, empty, grab);
    drag(*c, dtRectangle, 100, 200, 300, 400);
    drag(*c, dtMarker, 80, 90, 500, 300);
    QImage before = grab();
    c->AddSelection(c->Layers()[0], true);
    expectAsFromScratch(*c, before, grab);
    before = grab();
    c->ClearSelections();
    const TvgPoint p = centreOf(c->Layers()[1]);
    c->EraseAtPoint(p.X, p.Y);
    expectAsFromScratch(*c, before, grab);
    before = grab();
    c->SetZoom(2.0f);
    expectAsFromScratch(*c, before, grab);
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
}

TEST(LayerBoard, OneLayerChangedOrAPanRedrawsAPartAndAZoomTheWhole)
{
    auto c = board();
    (void)c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
    (void)c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::None);
    const TvgPoint p = centreOf(c->Layers()[3]);
    c->EraseAtPoint(p.X, p.Y);
    (void)c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
    c->SetDrawTool(dtMove);
    c->PenDown(0, 1, 300, 300);
    c->PenMove(0, -1, 290, 312);
    (void)c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
    c->PenUp(0, 1, 290, 312);
    c->SetZoom(0.9f);
    (void)c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
}

// At a zoom that puts layers between pixels and at half the resolution, where dots land on half
// pixels too; strokes match bit for bit, a turned picture's smoothed edge within rounding.
TEST(LayerBoard, BandsOnWorkerThreadsDrawWhatOneThreadDraws)
{
    auto c = board();
    c->SetZoom(1.7f);
    for (const QSize size : {QSize(W, H), QSize(W / 2, H / 2)}) {
        SCOPED_TRACE(size.width());
        const auto shot = [&] {
            boardOf(*c).Invalidate();
            const QImage out = c->makeScreenshot(size.width(), size.height());
            EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
            return out;
        };
        boardOf(*c).SetBands(1);
        const QImage one = shot();
        for (int bands : {2, 3, 7, 16}) {
            SCOPED_TRACE(bands);
            boardOf(*c).SetBands(bands);
            EXPECT_EQ(differing(shot(), one), 0u);
        }
    }
}

// The board picture looks as the layers painted one by one onto the board, as they were before
// there was a board picture: one picture over the background blends as each layer over it does.
TEST(LayerBoard, LooksAsTheLayersPaintedOneByOne)
{
    auto c = board();
    c->SetZoom(1.3f);
    c->SetLayersVisible(false);
    QImage expected = c->makeScreenshot(); // the background alone
    c->SetLayersVisible(true);
    {
        QPainter p(&expected);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        for (TKAVRI2DLayer* L : c->Layers()) {
            p.save();
            p.setTransform(L->transformToParent());
            L->PaintShown(p);
            p.restore();
        }
    }
    const QImage shown = c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
    EXPECT_EQ(differing(shown, expected), 0u);
}

// Similar by eye: averaged over the board the two differ far less than a board without layers
// differs from either.
void expectAlike(const QImage& a, const QImage& b)
{
    ASSERT_EQ(a.size(), b.size());
    double diff = 0, blank = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            diff += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            blank += std::abs(255 - qGray(b.pixel(x, y)));
        }
    EXPECT_GT(blank, 0.0);
    EXPECT_LT(diff, blank * 0.25);
}

// A thumbnail between paints of the screen paints the layers one by one and keeps the screen's
// picture; a view that stays at another scale (a high-density screen) gets a picture of its own.
TEST(LayerBoard, AnotherScaleIsTakenUpOnlyWhenItStays)
{
    auto c = board();
    const QImage full = c->makeScreenshot();
    const QImage expected = full.scaled(W / 2, H / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage thumb = c->makeScreenshot(W / 2, H / 2);
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Direct);
    expectAlike(thumb, expected);
    (void)c->makeScreenshot();
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::None);

    (void)c->makeScreenshot(W / 2, H / 2);
    const QImage kept = c->makeScreenshot(W / 2, H / 2);
    EXPECT_EQ(boardOf(*c).LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
    expectAlike(kept, expected);
    EXPECT_EQ(differing(kept, thumb), 0u);
}

namespace {

// The board in a shown window, and what its view paints on the screen.
struct ShownBoard {
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    TKAVRI2DDrawCanvas* c = nullptr;

    ShownBoard()
    {
        form->setBounds(0, 0, W + 40, H + 40);
        c = new TKAVRI2DDrawCanvas(&form->scene().root(), W, H);
        c->setPosition(12.5f, 7.25f);
        fillBoard(c);
        form->show();
        (void)screen();
    }
    QImage screen() const { return form->scene().nativeWidget()->grab().toImage(); }
    TKAVRI2DLayerBoard& board() const { return boardOf(*c); }
    // The screen once the worker's picture has landed, against the board drawn whole again.
    void expectSettledAsDrawnWhole() const
    {
        // A picture that lands may find a change made while it was drawn, and start the next.
        ASSERT_TRUE(pumpUntil([&] {
            (void)screen();
            return !board().Refining();
        }));
        (void)screen();
        const QImage settled = screen();
        EXPECT_FALSE(board().Refining());
        board().Invalidate();
        const QImage fresh = screen();
        EXPECT_EQ(board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
        EXPECT_EQ(differing(settled, fresh), 0u);
    }
};

void pan(TKAVRI2DDrawCanvas& c, QPointF ABy)
{
    c.SetDrawTool(dtMove);
    c.PenDown(0, 1, 300, 200);
    c.PenMove(0, -1, float(300 + ABy.x()), float(200 + ABy.y()));
    c.PenUp(0, 1, float(300 + ABy.x()), float(200 + ABy.y()));
}

} // namespace

// A zoom shows the last picture scaled at once; once the worker's picture lands, the screen shows
// exactly the board drawn whole at the new zoom. A picture taken meanwhile is never the stand-in.
TEST(LayerBoard, AZoomShownScaledSettlesAsTheBoardDrawnWhole)
{
    struct Case {
        const char* name;
        std::function<void(TKAVRI2DDrawCanvas&)> apply;
    };
    const std::vector<Case> cases {
        {"in", [](TKAVRI2DDrawCanvas& c) { c.SetZoom(1.1f); }},
        {"out", [](TKAVRI2DDrawCanvas& c) { c.SetZoom(0.7f); }},
        {"to the largest", [](TKAVRI2DDrawCanvas& c) { c.SetZoom(3.0f); }},
        {"a pan, then in", [](TKAVRI2DDrawCanvas& c) {
             pan(c, {-37, 21});
             c.SetZoom(1.4f);
         }},
        {"in, then a pan by part of a pixel", [](TKAVRI2DDrawCanvas& c) {
             c.SetZoom(1.2f);
             pan(c, {10.5, -3.25});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShownBoard s;
        const QImage before = s.screen();
        k.apply(*s.c);
        const QImage stand = s.screen();
        EXPECT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Scaled);
        EXPECT_TRUE(s.board().Refining());
        EXPECT_GT(differing(stand, before), 0u) << "the stand-in does not show the change";
        // Taken while the worker draws: drawn whole, as from nothing.
        const QImage shot = s.c->makeScreenshot();
        EXPECT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
        s.board().Invalidate();
        EXPECT_EQ(differing(shot, s.c->makeScreenshot()), 0u);
        s.expectSettledAsDrawnWhole();
    }
}

// The workers that draw the sharp picture wait until the paint showing the scaled one is done,
// so that they do not take the cores the first picture needs; then they begin of themselves.
TEST(LayerBoard, AZoomDrawsItsSharpPictureOnlyAfterTheScaledOneIsShown)
{
    ShownBoard s;
    s.c->SetZoom(1.2f);
    (void)s.screen();
    ASSERT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Scaled);
    EXPECT_TRUE(s.board().Refining());
    EXPECT_FALSE(s.board().RefiningBegun());
    EXPECT_TRUE(pumpUntil([&] { return s.board().RefiningBegun() || !s.board().Refining(); }));
    s.expectSettledAsDrawnWhole();
}

// A change to layers the board paints itself (the view does not follow them) asks for its own
// paint: a zoom from a button, with no pointer over the board, shows without any other event,
// and the window then holds the board drawn whole.
TEST(LayerBoard, AChangeWithNoOtherEventShowsOnTheScreen)
{
    struct Case {
        const char* name;
        std::function<void(TKAVRI2DDrawCanvas&)> apply;
        std::function<void(TKAVRI2DDrawCanvas&)> before = [](TKAVRI2DDrawCanvas&) {};
    };
    const std::vector<Case> cases {
        {"zoom in", [](TKAVRI2DDrawCanvas& c) { c.SetZoom(1.1f); }},
        {"zoom out", [](TKAVRI2DDrawCanvas& c) { c.SetZoom(0.8f); }},
        {"a pan", [](TKAVRI2DDrawCanvas& c) { pan(c, {37, -21}); }},
        {"one stroke hidden", [](TKAVRI2DDrawCanvas& c) { c.Layers()[5]->setVisible(false); }},
        {"one stroke shown again", [](TKAVRI2DDrawCanvas& c) { c.Layers()[5]->setVisible(true); },
            [](TKAVRI2DDrawCanvas& c) { c.Layers()[5]->setVisible(false); }},
        {"the last one undone", [](TKAVRI2DDrawCanvas& c) { c.Undo(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto form = ui::Form::create<ui::Form>();
        form->setClientSize(W, H);
        auto* c = new TKAVRI2DDrawCanvas(&form->scene().root(), W, H);
        fillBoard(c);
        // No picture behind the strokes: nothing else on the canvas moves with them.
        c->SetBackgroundBitmap(nullptr);
        k.before(*c);
        TKAVRI2DLayerBoard& b = boardOf(*c);
        form->show();
        QWidget* window = form->nativeWidget()->window();
        const auto onScreen = [&] {
            return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        ASSERT_TRUE(pumpUntil([&] { return b.Paints() > 0 && !b.Refining(); }));
        QCoreApplication::processEvents();
        const QImage before = onScreen();
        const uint64_t paints = b.Paints();
        k.apply(*c);
        EXPECT_TRUE(pumpUntil([&] { return b.Paints() > paints && !b.Refining(); }, 1500)) << "no paint came";
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QImage shown = onScreen();
        EXPECT_GT(differing(shown, before), 0u) << "the change does not show";
        b.Invalidate();
        window->repaint();
        const QImage fresh = onScreen();
        EXPECT_EQ(differing(shown, fresh), 0u);
    }
}

// A stroke finished while the scaled picture shows is on the screen at once, not only once the
// worker's picture lands.
TEST(LayerBoard, AStrokeFinishedDuringAZoomShowsAtOnce)
{
    ShownBoard s;
    s.c->SetZoom(1.3f);
    (void)s.screen();
    ASSERT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Scaled);
    TDrawInfo info;
    info.DrawTool = dtPen;
    info.StrokeColor = info.FillColor = 0xFF00FF00; // a green found nowhere else
    info.StrokeThickness = 8;
    info.StrokeStyle = info.FillStyle = vgBrushSolid;
    TDrawEventArray points;
    for (int i = 0; i <= 20; ++i) {
        TDrawEvent e;
        e.Position = {float(60 + i * 10), 455.0f};
        e.Pressure = -1;
        points.push_back(e);
    }
    s.c->AddPenLayer(info, points);
    const auto green = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == 0xFF00FF00;
        return n;
    };
    const int during = green(s.screen());
    s.expectSettledAsDrawnWhole();
    const int settled = green(s.screen());
    EXPECT_GT(settled, 500);
    EXPECT_GT(during, settled * 9 / 10);
}

// Wheel steps faster than the worker draws: each paint shows the latest picture scaled, and the
// board settles at the last zoom.
TEST(LayerBoard, ZoomStepsInARowSettleAtTheLastZoom)
{
    ShownBoard s;
    for (const float z : {1.1f, 1.2f, 1.3f, 1.2f, 1.5f}) {
        s.c->SetZoom(z);
        (void)s.screen();
        EXPECT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Scaled);
    }
    s.expectSettledAsDrawnWhole();
    EXPECT_FLOAT_EQ(s.c->Zoom(), 1.5f);
}

// A pan by whole pixels moves the picture and draws only the strip that came into view, in
// every direction, at once; the result is the board drawn whole. A pan beyond the whole board
// leaves nothing to move: it is shown as a zoom is, and settles the same.
TEST(LayerBoard, APanDrawsOnlyTheStripThatCameIntoView)
{
    const QPointF pans[] = {{31, 0}, {-31, 0}, {0, 17}, {0, -17}, {23, -45}, {-60, 38}, {1, 1}, {W + 5, 0}, {0, -H - 5}};
    ShownBoard s;
    s.c->SetZoom(1.6f); // layers beyond every edge come into view
    s.expectSettledAsDrawnWhole();
    for (const QPointF by : pans) {
        SCOPED_TRACE(QString("%1, %2").arg(by.x()).arg(by.y()).toStdString());
        const QImage before = s.screen();
        pan(*s.c, by);
        const QImage moved = s.screen();
        EXPECT_GT(differing(moved, before), 0u);
        if (std::abs(by.x()) >= W || std::abs(by.y()) >= H) {
            EXPECT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Scaled);
            s.expectSettledAsDrawnWhole();
            continue;
        }
        EXPECT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
        EXPECT_FALSE(s.board().Refining());
        s.board().Invalidate();
        EXPECT_EQ(differing(moved, s.screen()), 0u);
    }
}

// A strip across many layers is shared out among bands drawn at once, by rows or, when it is too
// flat for rows, by columns: translucent strokes across the edges between bands show as in the
// board drawn whole, neither blended twice where two bands meet nor missing between them.
TEST(LayerBoard, AStripDrawnInBandsIsTheBoardDrawnWhole)
{
    ShownBoard s;
    // Translucent strokes across the board every few pixels, each way, and a zoom that leaves them
    // beyond the right and bottom edges: every strip that comes into view crosses many.
    s.c->SetDrawThickness(5.0f);
    for (int i = 0; i < 128; ++i) {
        s.c->SetDrawColor(i % 2 ? 0x80C02020 : 0xA02040C0);
        drag(*s.c, i % 3 ? dtPen : dtLine, 3, 3 + float(i) * 3.7f, W - 3, 5 + float(i) * 3.7f);
        drag(*s.c, i % 3 ? dtLine : dtPen, 4 + float(i) * 5, 3, 9 + float(i) * 5, H - 3);
    }
    s.c->SetZoom(1.6f);
    s.expectSettledAsDrawnWhole();
    // Down the side by rows, along the bottom by columns, both at once.
    const QPointF pans[] = {{-31, 0}, {0, -3}, {-23, -45}, {0, -5}, {-1, -2}};
    for (const int bands : {2, 3, 7}) {
        s.board().SetBands(bands);
        for (const QPointF by : pans) {
            SCOPED_TRACE(QString("%1 bands, %2, %3").arg(bands).arg(by.x()).arg(by.y()).toStdString());
            pan(*s.c, by);
            const QImage moved = s.screen();
            ASSERT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
            EXPECT_EQ(s.board().LastBands(), bands);
            s.board().Invalidate();
            const QImage whole = s.screen();
            EXPECT_EQ(s.board().LastBands(), bands);
            EXPECT_EQ(differing(moved, whole), 0u);
        }
        pan(*s.c, {55, 55}); // back where the strokes are
        (void)s.screen();
    }
    // One band draws a strip across few layers: the thread would cost more than it saves.
    s.board().SetBands(4);
    s.c->Clear();
    drag(*s.c, dtPen, 3, 100, W - 3, 120);
    s.expectSettledAsDrawnWhole();
    pan(*s.c, {-31, 0});
    (void)s.screen();
    EXPECT_EQ(s.board().LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
    EXPECT_EQ(s.board().LastBands(), 1);
}

// A stroke the strip that comes into view with a pan cuts across, or that a zoom leaves partly
// beyond the edge, shows as in the board drawn whole: a translucent highlighter
// whose nibs overlap, a translucent pen, a thick pen across a strip a pixel high.
TEST(LayerBoard, AStrokeAcrossAStripOrTheEdgeShowsAsTheBoardDrawnWhole)
{
    struct Case {
        const char* name;
        TDrawTool tool;
        uint32_t color;
        float thickness;
        QPointF from, to;
        std::function<void(TKAVRI2DDrawCanvas&)> apply;
        TKAVRI2DLayerBoard::TUpdate shown;
    };
    using U = TKAVRI2DLayerBoard::TUpdate;
    const std::vector<Case> cases {
        {"highlighter, pan left", dtMarker, 0xFFFFE000, 14, {300, 233.5}, {720, 251}, [](TKAVRI2DDrawCanvas& c) { pan(c, {-31, 0}); },
            U::Part},
        {"translucent pen, pan up", dtPen, 0x80C02020, 9, {301.5, 200}, {322, 560}, [](TKAVRI2DDrawCanvas& c) { pan(c, {0, -17}); },
            U::Part},
        {"thick pen, pan by a pixel", dtPen, 0xFF2040C0, 23, {-40, 300}, {700, 478}, [](TKAVRI2DDrawCanvas& c) { pan(c, {-1, -1}); },
            U::Part},
        {"highlighter, zoom in", dtMarker, 0xFF40E0FF, 14, {450, 90}, {630, 120}, [](TKAVRI2DDrawCanvas& c) { c.SetZoom(1.4f); },
            U::Scaled},
        {"pen, zoom in", dtPen, 0xC0208020, 7, {20, 400}, {600, 470}, [](TKAVRI2DDrawCanvas& c) { c.SetZoom(1.3f); }, U::Scaled},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShownBoard s;
        TDrawInfo info;
        info.DrawTool = k.tool;
        info.StrokeColor = info.FillColor = k.color;
        info.StrokeThickness = k.thickness;
        info.StrokeStyle = info.FillStyle = vgBrushSolid;
        TDrawEventArray points;
        for (int i = 0; i <= 40; ++i) {
            const double f = i / 40.0;
            TDrawEvent e;
            e.Position = {float(k.from.x() + (k.to.x() - k.from.x()) * f), float(k.from.y() + (k.to.y() - k.from.y()) * f + 12 * std::sin(i * 0.5))};
            e.Pressure = -1;
            points.push_back(e);
        }
        if (k.tool == dtMarker)
            s.c->AddMarkerLayer(info, points);
        else
            s.c->AddPenLayer(info, points);
        s.expectSettledAsDrawnWhole();
        const QImage before = s.screen();
        k.apply(*s.c);
        const QImage shown = s.screen();
        EXPECT_EQ(s.board().LastUpdate(), k.shown);
        EXPECT_GT(differing(shown, before), 0u);
        if (k.shown == U::Scaled) {
            s.expectSettledAsDrawnWhole();
            continue;
        }
        s.board().Invalidate();
        EXPECT_EQ(differing(shown, s.screen()), 0u);
    }
}

namespace {

// A board crowded with pen strokes of many colours, spread over more than one cell of the grid
// each, and beyond its edges.
std::unique_ptr<TKAVRI2DDrawCanvas> crowdedBoard(int AStrokes, uint32_t ASeed, int AWidth = W, int AHeight = H)
{
    auto c = std::make_unique<TKAVRI2DDrawCanvas>(nullptr, AWidth, AHeight);
    uint32_t r = ASeed;
    const auto next = [&](float range) {
        r = r * 1664525u + 1013904223u;
        return float(r >> 8) / float(1u << 24) * range;
    };
    TDrawInfo info;
    info.DrawTool = dtPen;
    info.StrokeStyle = info.FillStyle = vgBrushSolid;
    info.StrokeCap = vgCapRound;
    info.StrokeJoin = vgJoinRound;
    for (int i = 0; i < AStrokes; ++i) {
        info.StrokeColor = info.FillColor = 0x80000000u | (uint32_t(next(float(1 << 24))) & 0xFFFFFFu) | (i % 3 ? 0x7F000000u : 0u);
        info.StrokeThickness = 2 + next(9);
        const float x0 = next(float(AWidth + 200)) - 100, y0 = next(float(AHeight + 200)) - 100, len = 20 + next(260),
                    phase = next(6.28f);
        TDrawEventArray data;
        for (int k = 0; k < 24; ++k) {
            TDrawEvent e;
            e.Position = {x0 + len * float(k) / 23.0f, y0 + 25.0f * std::sin(phase + float(k) * 0.4f)};
            e.Pressure = -1;
            data.push_back(e);
        }
        c->AddPenLayer(info, data);
    }
    c->SetDrawTool(dtPen);
    return c;
}

} // namespace

// After any mix of strokes added and erased, layers moved, frames opened and closed, pans and
// zooms, the picture the board keeps up to date piece by piece is the one a whole redraw gives,
// pixel for pixel, and what it keeps of each layer matches the layer.
TEST(LayerBoard, AMixOfChangesShowsAsAWholeRedrawPixelForPixel)
{
    auto c = crowdedBoard(400, 11u);
    TKAVRI2DLayerBoard& b = boardOf(*c);
    (void)c->makeScreenshot();
    uint32_t r = 5u;
    const auto pick = [&](uint32_t n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    const auto anyLayer = [&]() -> TKAVRI2DLayer* {
        const std::vector<TKAVRI2DLayer*> all = c->Layers();
        return all.empty() ? nullptr : all[pick(uint32_t(all.size()))];
    };
    const std::vector<std::function<void()>> steps {
        [&] { drag(*c, dtPen, float(pick(W)), float(pick(H)), float(pick(W)), float(pick(H))); },
        [&] { drag(*c, dtMarker, float(pick(W)), float(pick(H)), float(pick(W)), float(pick(H))); },
        [&] {
            if (TKAVRI2DLayer* L = anyLayer()) {
                const TvgPoint p = centreOf(L);
                c->EraseAtPoint(p.X, p.Y);
            }
        },
        [&] {
            const float x = float(pick(W)), y = float(pick(H));
            c->EraseInRect({x, y, x + 25, y + 18});
        },
        [&] {
            // Many at once.
            const float x = float(pick(W)), y = float(pick(H));
            c->EraseInRect({x, y, x + 120, y + 90});
        },
        [&] { drag(*c, dtEraser, float(pick(W)), float(pick(H)), float(pick(W)), float(pick(H))); },
        [&] {
            if (TKAVRI2DLayer* L = anyLayer())
                L->setPosition(L->position() + QPointF(float(pick(41)) - 20.0f, float(pick(41)) - 20.5f));
        },
        [&] {
            if (TKAVRI2DLayer* L = anyLayer())
                L->setVisible(!L->visible());
        },
        [&] {
            if (TKAVRI2DLayer* L = anyLayer())
                c->AddSelection(L, true);
        },
        [&] { c->ClearSelections(); },
        [&] { pan(*c, {float(pick(61)) - 30.0f, float(pick(41)) - 20.0f}); },
        [&] { pan(*c, {float(pick(61)) / 4.0f, -1.25f}); },
        [&] { c->SetZoom(c->Zoom() + (pick(2) ? 0.1f : -0.1f)); },
        [&] { c->Undo(); },
        [&] { c->Redo(); },
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 4; ++k) {
            steps[pick(uint32_t(steps.size()))]();
            (void)c->makeScreenshot();
            ASSERT_TRUE(b.KeptMatchesLayers());
        }
        c->SetDrawTool(dtPen);
        (void)c->makeScreenshot();
        const QImage kept = c->makeScreenshot();
        b.Invalidate();
        const QImage whole = c->makeScreenshot();
        ASSERT_EQ(b.LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Whole);
        ASSERT_EQ(largestDifference(kept, whole), 0);
    }
}

// What a paint draws grows with what changed, not with what is on the board: a stroke finished
// on top is drawn alone, a hidden one brings back only the layers under it, a pan only those in
// the strip that came into view, and a repaint with nothing changed draws nothing.
TEST(LayerBoard, APaintDrawsOnlyTheLayersWhereSomethingChanged)
{
    auto c = crowdedBoard(3000, 3u, 1920, 1080);
    TKAVRI2DLayerBoard& b = boardOf(*c);
    const std::size_t all = c->Layers().size();
    (void)c->makeScreenshot();
    ASSERT_EQ(b.LastDrawn(), all);
    (void)c->makeScreenshot();
    EXPECT_EQ(b.LastUpdate(), TKAVRI2DLayerBoard::TUpdate::None);
    EXPECT_EQ(b.LastDrawn(), 0u);

    drag(*c, dtPen, 100, 100, 180, 130);
    (void)c->makeScreenshot();
    EXPECT_EQ(b.LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
    EXPECT_EQ(b.LastDrawn(), 1u);

    TKAVRI2DLayer* inside = nullptr;
    for (TKAVRI2DLayer* L : c->Layers())
        if (const TvgRect r = L->SceneBox(); !inside && r.Left > 0 && r.Top > 0 && r.Right < 1920 && r.Bottom < 1080)
            inside = L;
    ASSERT_NE(inside, nullptr);
    inside->setVisible(false);
    (void)c->makeScreenshot();
    EXPECT_EQ(b.LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
    EXPECT_GT(b.LastDrawn(), 0u);
    EXPECT_LT(b.LastDrawn(), all / 10);

    pan(*c, {0, 2});
    (void)c->makeScreenshot();
    EXPECT_EQ(b.LastUpdate(), TKAVRI2DLayerBoard::TUpdate::Part);
    EXPECT_LT(b.LastDrawn(), all / 4);
    EXPECT_TRUE(b.KeptMatchesLayers());
}

// The GUI thread changes the board (strokes through the draw thread, erasing, pans) and draws
// its parts while zoom pictures are drawn on workers from what the layers painted, both stamping
// dots drawn once for the program: every picture that lands fits, and once all is done the kept
// picture and everything kept of the layers match a whole redraw.
TEST(LayerBoard, ChangesWhileWorkersDrawKeepThePictureTrue)
{
    ShownBoard s;
    TKAVRI2DLayerBoard& b = s.board();
    uint32_t r = 17u;
    const auto pick = [&](uint32_t n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    int drawnOnWorker = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        s.c->SetZoom(s.c->Zoom() + (round % 4 < 2 ? 0.1f : -0.1f));
        (void)s.screen();
        drawnOnWorker += b.Refining();
        // While the worker draws: a stroke through the draw thread (of a colour and width of its
        // own, so that its dots are new to both sides), an erase, maybe a pan.
        s.c->SetDrawTool(dtPen);
        s.c->SetDrawColor(0xFF000000u | pick(1u << 24));
        s.c->SetDrawThickness(2.0f + float(pick(40)) / 4.0f);
        s.c->PenDown(0, 1, float(pick(W)), float(pick(H)));
        for (int k = 0; k < 6; ++k)
            s.c->PenMove(0, -1, float(pick(W)), float(pick(H)));
        s.c->PenUp(0, 1, float(pick(W)), float(pick(H)));
        (void)s.screen();
        if (round % 3 == 0) {
            const std::vector<TKAVRI2DLayer*> all = s.c->Layers();
            const TvgPoint p = centreOf(all[pick(uint32_t(all.size()))]);
            s.c->EraseAtPoint(p.X, p.Y);
        }
        if (round % 5 == 0)
            pan(*s.c, {float(pick(21)) - 10.0f, float(pick(21)) - 10.0f});
        QCoreApplication::processEvents();
        (void)s.screen();
    }
    settle(*s.c);
    s.expectSettledAsDrawnWhole();
    EXPECT_TRUE(b.KeptMatchesLayers());
    EXPECT_GT(drawnOnWorker, 0);
}

// Pen strokes pressed through the window onto a crowded board, across other strokes and beside a
// frame opened under newer strokes: each press reaches the board (not a stroke under it), a press
// in the frame reaches the frame, and what the window shows, repainted only where the pen went,
// is the board drawn whole from nothing.
TEST(LayerBoard, PressesOnACrowdedBoardReachTheBoardAndShowAsAWholeRedraw)
{
    auto form = ui::Form::create<ui::Form>();
    form->setClientSize(W, H);
    ui::Scene& scene = form->scene();
    std::unique_ptr<TKAVRI2DDrawCanvas> owned = crowdedBoard(300, 5u);
    TKAVRI2DDrawCanvas* c = owned.release();
    c->setParent(&scene.root());
    std::unique_ptr<TKAVRI2DDrawCanvas> more = crowdedBoard(100, 6u);
    for (TKAVRI2DLayer* L : more->Layers())
        if (auto* path = dynamic_cast<TKAVRI2DLayerPath*>(L)) {
            TDrawInfo info = path->DrawInfo();
            c->AddPenLayer(info, path->DrawEvent());
        }
    c->SetDrawTool(dtPen);
    // A frame on a stroke with many newer strokes above it.
    c->AddSelection(c->Layers()[150], true);
    ASSERT_EQ(c->Selections().size(), 1u);
    const ui::Weak<TKAVRI2DDrawSelection> frame = c->Selections()[0];
    // Every repaint asked for so far done.
    const auto pump = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    form->show();
    pump();

    ASSERT_TRUE(frame);
    const QPointF inFrame = frame->localToAbsolute(QPointF(frame->width() / 2, frame->height() / 2));
    ui::Object* hit = scene.root().objectAtPoint(inFrame);
    bool reachesFrame = false;
    for (ui::Object* o = hit; o; o = o->parent())
        reachesFrame = reachesFrame || o == frame.get();
    EXPECT_TRUE(reachesFrame) << "a press in the frame goes elsewhere";

    const std::size_t before = c->Layers().size();
    const QRectF box = frame->absoluteRect().adjusted(-12, -12, 12, 12);
    const QPointF starts[] = {{40, 40}, {W - 200.0, 60}, {60, H - 80.0}, {W / 2.0 + 40, H / 2.0 + 90}};
    for (const QPointF s : starts) {
        if (box.contains(s) || box.contains(s + QPointF(150, 30)))
            continue;
        EXPECT_EQ(scene.root().objectAtPoint(s), c) << "a press on the board at " << s.x() << "," << s.y() << " goes elsewhere";
        scene.mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, s);
        for (int i = 1; i <= 10; ++i)
            scene.mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, ui::ssLeft, s + QPointF(15.0 * i, 3.0 * i));
        scene.mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, s + QPointF(150, 30));
        settle(*c);
        pump();
    }
    EXPECT_GT(c->Layers().size(), before);

    // What the window holds after its repaints, against the board painted whole.
    QWidget* window = form->nativeWidget()->window();
    const auto onScreen = [&] {
        pump();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = onScreen();
    ASSERT_EQ(shown.size(), QSize(W, H));
    boardOf(*c).Invalidate();
    window->repaint();
    const QImage fresh = onScreen();
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_EQ(differing(shown, fresh), 0u);
}
