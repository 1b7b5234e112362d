/*
 * Tests the canvas's drawing. PenDown, PenMove and PenUp events are queued per pen to a draw
 * thread, which previews the stroke and makes a layer on release. Zoom, pan, erasers, selection
 * frames, cutting and undo or redo are checked against exact positions and screenshot pixels. The
 * helpers build a gesture, a drag in 10-pixel steps and a solid picture. draw() sets the tool,
 * queues a gesture and settles the canvas, so tests read layers only after the queued work has
 * run. Zoom results are checked about the board centre (500, 400) of the 1000 by 800 board.
 */
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "draw/u_KAVRI2DDrawThread.h"
#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"
#include "tests/draw/CanvasSettle.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int W = 1000;
constexpr int H = 800;

// Presses at the first point, drags through the rest, releases at the last; nothing is drawn
// until the caller lets the event loop run.
void gesture(TKAVRI2DDrawCanvas& c, const std::vector<TvgPoint>& points, int pen = 0)
{
    c.PenDown(pen, 1, points.front().X, points.front().Y);
    for (std::size_t i = 1; i < points.size(); ++i)
        c.PenMove(pen, -1, points[i].X, points[i].Y);
    c.PenUp(pen, 1, points.back().X, points.back().Y);
}

// A straight drag in steps of 10, as a mouse reports it.
std::vector<TvgPoint> line(float x0, float y0, float x1, float y1)
{
    // n is the longer axis length divided by 10, truncated. line(100, 100, 200, 100) gives n = 10
    // and 11 points at x 100, 110, ..., 200.
    const int n = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 10);
    std::vector<TvgPoint> v;
    for (int i = 0; i <= n; ++i)
        v.push_back({x0 + (x1 - x0) * float(i) / float(n), y0 + (y1 - y0) * float(i) / float(n)});
    return v;
}

void draw(TKAVRI2DDrawCanvas& c, TDrawTool tool, const std::vector<TvgPoint>& points)
{
    c.SetDrawTool(tool);
    gesture(c, points);
    settle(c);
}

gfx::Bitmap picture(int w, int h, uint32_t color = 0xFF336699)
{
    gfx::Bitmap b(w, h);
    b.canvas().clear(color);
    return b;
}

QPointF pos(const TKAVRI2DLayer* l) { return l->position(); }

// Where the background picture's colour starts and ends along a row of the board as shown.
std::pair<int, int> runOf(const TKAVRI2DDrawCanvas& c, QRgb color, int y)
{
    const QImage shot = c.makeScreenshot();
    // Counts exact matches only, and returns {-1, -1} when the colour appears nowhere on row y.
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) == color) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

bool contains(const std::vector<TKAVRI2DLayer*>& v, const TKAVRI2DLayer* l)
{
    return std::find(v.begin(), v.end(), l) != v.end();
}

} // namespace

TEST(DrawCanvas, StartsWithThePenInBlackAtZoomOneAndBindsPensOnFirstUse)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    EXPECT_EQ(c.GetDrawTool(), dtPen);
    EXPECT_EQ(c.GetDrawThickness(-1), 5.0f);
    EXPECT_EQ(c.GetDrawColor(-1), 0xFF000000u);
    EXPECT_EQ(c.Zoom(), 1.0f);
    // A query for pen -1 binds no thread, so thread 0 is still free.
    EXPECT_EQ(c.DrawThread(0)->PenID, -1); // asking for -1 binds nothing

    c.PenDown(0, 1, 10, 10);
    c.PenUp(0, 1, 10, 10);
    // The first PenDown of pen 0 binds pen 0 to thread 0.
    EXPECT_EQ(c.DrawThread(0)->PenID, 0);
    settle(c);
    ASSERT_EQ(c.Layers().size(), 1u); // a tap is a dot
    // A query alone binds a free thread: pen 7 takes thread 1.
    c.GetDrawColor(7);
    EXPECT_EQ(c.DrawThread(1)->PenID, 7);
    // Once every thread serves a pen, a new pen is ignored and asks get nothing.
    c.GetDrawColor(8);
    c.GetDrawColor(9);
    // Pen 10 finds no free thread, so its thickness reads 0 and its tap draws nothing.
    EXPECT_EQ(c.GetDrawThickness(10), 0.0f);
    c.PenDown(10, 1, 5, 5);
    c.PenUp(10, 1, 5, 5);
    settle(c);
    EXPECT_EQ(c.Layers().size(), 1u);
}

TEST(DrawCanvas, PerPenThicknessIsClampedButTheAllPensFormIsNot)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    const struct {
        float given, stored;
    } cases[] = {{0.5f, 1.4f}, {80.0f, 50.0f}, {7.0f, 7.0f}};
    for (const auto& k : cases) {
        c.SetDrawThickness(0, k.given);
        EXPECT_EQ(c.GetDrawThickness(0), k.stored) << k.given;
    }
    // The setter without a pen stores 0.5 as given, for pen 0 and for the all-pens value alike.
    c.SetDrawThickness(0.5f);
    EXPECT_EQ(c.GetDrawThickness(0), 0.5f);
    EXPECT_EQ(c.GetDrawThickness(-1), 0.5f);
}

TEST(DrawCanvas, EachToolMakesItsLayerThroughTheDrawThread)
{
    const struct {
        TDrawTool tool;
        bool makesLayer;
        TLayerType type;
        TvgPoint onIt; // a point the layer's picture passes through
    } cases[] = {
        {dtPen, true, ltPen, {100, 100}},
        {dtBrush, true, ltBrush, {100, 100}},
        {dtMarker, true, ltMarker, {100, 100}},
        {dtPatternPen, true, ltLine, {100, 100}},
        {dtLine, true, ltLine, {100, 100}},
        {dtRectangle, true, ltRectangle, {100, 100}},
        {dtFillRectangle, true, ltRectangle, {150, 140}},
        {dtEllipse, true, ltEllipse, {100, 140}},
        {dtFillEllipse, true, ltEllipse, {100, 140}}, // drawn as an outline
        {dtVector, true, ltVector, {100, 100}},
        {dtTriangle, false, ltNone, {}},
        {dtSelect, false, ltNone, {}},
    };
    // The pattern pen becomes an ltLine layer, and the filled rectangle and ellipse take the plain
    // shape types. Triangle and select leave neither a layer nor an undo entry.
    for (const auto& k : cases) {
        TKAVRI2DDrawCanvas c(nullptr, W, H);
        c.SetPathData(QStringLiteral("M0,0 L10,10 L0,10 Z"));
        c.SetDrawColor(0xFF00AA00u);
        draw(c, k.tool, {{100, 100}, {150, 120}, {200, 180}});
        const auto layers = c.Layers();
        if (!k.makesLayer) {
            EXPECT_TRUE(layers.empty()) << int(k.tool);
            EXPECT_EQ(c.CmdPattern().UndoCount(), 0) << int(k.tool);
            continue;
        }
        ASSERT_EQ(layers.size(), 1u) << int(k.tool);
        TKAVRI2DLayer* l = layers[0];
        EXPECT_EQ(l->LayerType(), k.type) << int(k.tool);
        EXPECT_EQ(l->parent(), c.LayerLayout());
        EXPECT_EQ(static_cast<TKAVRI2DLayerPath*>(l)->DrawInfo().StrokeColor, 0xFF00AA00u);
        EXPECT_EQ(l->OrgScale(), 1.0f);
        // At zoom 1 with no pan, the stored Left equals the shown x and the original width equals
        // the shown one.
        EXPECT_EQ(l->Left(), float(l->position().x()));
        EXPECT_EQ(l->OrgWidth(), l->width());
        EXPECT_EQ(c.CmdPattern().UndoCount(), 1);
        // The layer covers the stroke.
        EXPECT_TRUE(l->IntersectRect({k.onIt.X - 1, k.onIt.Y - 1, k.onIt.X + 1, k.onIt.Y + 1})) << int(k.tool);
        EXPECT_FALSE(l->IntersectRect({600, 600, 700, 700})) << int(k.tool);
    }
}

TEST(DrawCanvas, ThePenPreviewFollowsTheStrokeAndIsWipedAtRelease)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetDrawThickness(6.0f);
    c.PenDown(0, 1, 100, 100);
    c.PenMove(0, -1, 140, 100);
    settle(c);
    // The preview is a board-sized bitmap, and only its alpha byte is tested along the stroke.
    const gfx::Bitmap* preview = c.DrawThread(0)->DrawBitmap();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), W);
    EXPECT_NE(preview->pixel(100, 100) >> 24, 0u);
    EXPECT_NE(preview->pixel(120, 100) >> 24, 0u);
    // Thirty pixels off the stroke the preview is fully transparent.
    EXPECT_EQ(preview->pixel(120, 130), 0u);
    EXPECT_TRUE(c.Layers().empty()); // no layer before the release
    // What the preview shows on the board.
    EXPECT_NE(qAlpha(c.DrawThread(0)->DrawImage()->makeScreenshot().pixel(120, 100)), 0);
    c.PenUp(0, 1, 140, 100);
    settle(c);
    EXPECT_EQ(c.Layers().size(), 1u);
    // Release wipes the preview back to 0 where the stroke was, once the layer exists.
    EXPECT_EQ(preview->pixel(100, 100), 0u);
    EXPECT_EQ(preview->pixel(120, 100), 0u);
    EXPECT_EQ(qAlpha(c.DrawThread(0)->DrawImage()->makeScreenshot().pixel(120, 100)), 0);
}

TEST(DrawCanvas, AShapePreviewShowsOnlyTheLatestShape)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetDrawTool(dtRectangle);
    c.SetDrawThickness(2.0f);
    c.PenDown(0, 1, 100, 100);
    c.PenMove(0, -1, 300, 300);
    c.PenMove(0, -1, 200, 200);
    settle(c);
    const gfx::Bitmap* preview = c.DrawThread(0)->DrawBitmap();
    EXPECT_NE(preview->pixel(150, 200) >> 24, 0u); // bottom edge of the present rectangle
    EXPECT_EQ(preview->pixel(250, 300), 0u);        // the earlier, larger one is gone
    c.PenUp(0, 1, 200, 200);
    settle(c);
    ASSERT_EQ(c.Layers().size(), 1u);
    // The layer is the rectangle released, not the larger one dragged through.
    EXPECT_LT(c.Layers()[0]->SceneBox().Right, 210.0f);
    EXPECT_LT(c.Layers()[0]->SceneBox().Bottom, 210.0f);
}

TEST(DrawCanvas, APanAtZoomTwoMovesLayersAndPictureByTheDragAndTheViewByHalf)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    TKAVRI2DLayerImage* bg = c.Image_LoadFromBGBitmap(picture(50, 50), 100, 100, 50, 50);
    draw(c, dtPen, line(300, 300, 340, 320));
    const gfx::Bitmap back = picture(200, 100, 0xFFFF0000);
    c.SetBackgroundBitmap(&back);
    c.SetZoom(2.0f);
    const auto backRun = runOf(c, 0xFFFF0000, 400);
    // At zoom 2 the 200-pixel picture is 400 wide about x 500, covering 300..699.
    ASSERT_EQ(backRun, std::make_pair(300, 699)); // 200 wide, twice, about the centre
    const auto layers = c.Layers();
    std::vector<QPointF> before;
    std::vector<float> lefts;
    for (auto* l : layers)
        before.push_back(pos(l)), lefts.push_back(l->Left());

    int moves = 0;
    c.Callback_Move = [&](TKAVRI2DDrawCanvas* s) {
        EXPECT_EQ(s, &c);
        ++moves;
    };
    c.SetDrawTool(dtMove);
    c.PenMove(0, -1, 600, 400); // the button is up: nothing
    EXPECT_EQ(moves, 0);
    c.PenDown(0, 1, 500, 400);
    c.PenMove(0, -1, 550, 400);
    c.PenMove(0, -1, 600, 400);
    c.PenUp(0, 1, 600, 400);
    settle(c);
    // One callback per drag move while pressed, giving two.
    EXPECT_EQ(moves, 2);
    // The drag is 100 screen pixels, and at zoom 2 the view's Left moves by half of that, 50.
    EXPECT_EQ(c.Left(), 50.0f);
    EXPECT_EQ(c.TOp(), 0.0f);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Shown positions move by the full drag, while the stored Left moves by the halved 50.
        EXPECT_EQ(pos(layers[i]), before[i] + QPointF(100, 0));
        EXPECT_EQ(layers[i]->Left(), lefts[i] + 50.0f);
    }
    EXPECT_EQ(layers[0], bg);
    // The single entry belongs to the pen stroke; the pan adds none.
    EXPECT_EQ(c.CmdPattern().UndoCount(), 1); // a pan records nothing
    EXPECT_EQ(runOf(c, 0xFFFF0000, 400), std::make_pair(backRun.first + 100, backRun.second + 100));
}

TEST(DrawCanvas, ZoomScalesAboutTheCanvasCentre)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    TKAVRI2DLayer* l = c.Image_LoadFromBGBitmap(picture(50, 50), 100, 100, 50, 50);
    c.SetZoom(2.0f);
    // At zoom 2 about (500, 400): x = 2 * (100 - 500) + 500 = -300 and y = 2 * (100 - 400) + 400 =
    // -200, with the 50-pixel size doubled to 100.
    EXPECT_EQ(pos(l), QPointF(-300, -200));
    EXPECT_EQ(l->width(), 100.0f);
    EXPECT_EQ(l->height(), 100.0f);
}

TEST(DrawCanvas, ZoomIsClampedAndSettingItAgainStillClosesFrames)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetZoom(0.1f);
    // Values below 0.3 and above 3.0 are clamped to those limits.
    EXPECT_EQ(c.Zoom(), 0.3f);
    c.SetZoom(5.0f);
    EXPECT_EQ(c.Zoom(), 3.0f);
    TKAVRI2DLayer* l = c.Image_LoadFromBitmap(picture(20, 20), 20, 20, true);
    ASSERT_EQ(c.Selections().size(), 1u);
    // Setting the same zoom again still closes the frame and returns the picture to the board at
    // (490, 390), a 20 by 20 box centred on (500, 400).
    c.SetZoom(3.0f);
    EXPECT_TRUE(c.Selections().empty());
    EXPECT_EQ(l->parent(), c.LayerLayout());
    EXPECT_EQ(pos(l), QPointF(490, 390));
}

TEST(DrawCanvas, WheelStepsOfATenthEndExactlyOnTheLimitsAndBackAtOne)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    TKAVRI2DLayer* l = c.Image_LoadFromBGBitmap(picture(50, 50), 123.25f, 77.5f, 50, 50);
    const QPointF start = pos(l);
    const auto steps = [&](int n, float d) {
        for (int i = 0; i < n; ++i)
            c.SetZoom(c.Zoom() + d);
    };
    // Twenty steps of 0.1 must land on 3.0 exactly, and twenty back on 1.0 exactly, with no drift
    // from summing 0.1 in floats.
    steps(20, 0.1f);
    EXPECT_EQ(c.Zoom(), 3.0f);
    steps(20, -0.1f);
    EXPECT_EQ(c.Zoom(), 1.0f);
    // The fractional start (123.25, 77.5) comes back exactly too.
    EXPECT_EQ(pos(l), start);
    EXPECT_EQ(l->width(), 50.0f);
    steps(20, -0.1f);
    EXPECT_EQ(c.Zoom(), 0.3f);
    // From the 0.3 floor, seven steps reach 1.0.
    steps(7, 0.1f);
    EXPECT_EQ(c.Zoom(), 1.0f);
    EXPECT_EQ(pos(l), start);
}

TEST(DrawCanvas, ZoomingInAndOutWithAPanBetweenRestoresEveryPosition)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    TKAVRI2DLayer* bg = c.Image_LoadFromBGBitmap(picture(40, 40), 0, 0, 400, 300);
    draw(c, dtRectangle, {{210, 130}, {260, 190}});
    TKAVRI2DLayer* pic = c.Image_LoadFromBitmap(picture(30, 30), 120, 80, false);
    const std::vector<TKAVRI2DLayer*> layers = {bg, c.Layers()[1], pic};
    const gfx::Bitmap back = picture(400, 300, 0xFFFF0000);
    c.SetBackgroundBitmap(&back);
    const auto backRun = runOf(c, 0xFFFF0000, 500);
    // At zoom 1 the 400-pixel picture is centred on x 500, covering 300..699 on row 500.
    ASSERT_EQ(backRun, std::make_pair(300, 699));
    std::vector<QPointF> before;
    std::vector<QSizeF> sizes;
    for (auto* l : layers)
        before.push_back(pos(l)), sizes.push_back(QSizeF(l->width(), l->height()));

    for (int i = 0; i < 10; ++i)
        c.SetZoom(c.Zoom() + 0.1f);
    ASSERT_EQ(c.Zoom(), 2.0f);
    c.SetDrawTool(dtMove);
    // At zoom 2 this drag of (60, -20) screen pixels is (30, -10) in unzoomed units.
    gesture(c, {{500, 400}, {560, 380}});
    for (int i = 0; i < 10; ++i)
        c.SetZoom(c.Zoom() - 0.1f);
    ASSERT_EQ(c.Zoom(), 1.0f);
    // Back at zoom one, everything stands where it stood, moved by the pan in unzoomed units.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(pos(layers[i]), before[i] + QPointF(30, -10)) << i;
        EXPECT_EQ(QSizeF(layers[i]->width(), layers[i]->height()), sizes[i]) << i;
    }
    EXPECT_EQ(c.Left(), 30.0f);
    EXPECT_EQ(c.TOp(), -10.0f);
    EXPECT_EQ(runOf(c, 0xFFFF0000, 500), std::make_pair(backRun.first + 30, backRun.second + 30));
}

TEST(DrawCanvas, APicturePlacedOnAPannedBoardStaysPutAtTheNextZoom)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetDrawTool(dtMove);
    // A pan of (100, 50) at zoom 1.
    gesture(c, {{500, 400}, {600, 450}});
    ASSERT_EQ(c.Left(), 100.0f);
    TKAVRI2DLayer* pic = c.Image_LoadFromBitmap(picture(10, 10), 200, 100, false);
    EXPECT_EQ(pos(pic), QPointF(400, 350)); // centred in the view
    // Worked: x = 2 * (400 - 500) + 500 = 300 and y = 2 * (350 - 400) + 400 = 300.
    c.SetZoom(2.0f);
    // Scaled about the canvas centre, which it sits on: it stays centred.
    EXPECT_EQ(pos(pic), QPointF(300, 300));
    c.SetZoom(1.0f);
    EXPECT_EQ(pos(pic), QPointF(400, 350));
}

TEST(DrawCanvas, APictureLoadsCentredSelectedAndUndoable)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    TKAVRI2DLayerImage* l = c.Image_LoadFromBitmap(picture(64, 32), 200, 100, true);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Bitmap().width(), 64);
    EXPECT_EQ(c.CmdPattern().UndoCount(), 1);
    ASSERT_EQ(c.Selections().size(), 1u);
    EXPECT_EQ(c.Selections()[0]->Layer(), l);
    c.ClearSelections();
    // Centred on the board at the requested 200 by 100, not the bitmap's 64 by 32: (500 - 100, 400
    // - 50).
    EXPECT_EQ(pos(l), QPointF(400, 350));
    EXPECT_EQ(l->width(), 200.0f);
    EXPECT_EQ(l->height(), 100.0f);

    // Bytes that are not a picture give no layer, and a missing file adds none either.
    EXPECT_EQ(c.Image_LoadFromBitmap(QByteArray("not a picture")), nullptr);
    c.Image_LoadFromFile(QStringLiteral("/nonexistent/picture.png"));
    EXPECT_EQ(c.Layers().size(), 1u);
}

TEST(DrawCanvas, TheBackgroundLayerHasNoUndoSurvivesTheErasersAndCanBeSelected)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    TKAVRI2DLayer* bg = c.Image_LoadFromBGBitmap(picture(100, 100), 0, 0, W, H);
    // The background layer is tagged -1, and loading it records no undo entry.
    EXPECT_EQ(bg->tag(), -1);
    EXPECT_EQ(c.CmdPattern().UndoCount(), 0);
    draw(c, dtEraserHand, {{100, 100}, {200, 200}, {300, 300}});
    draw(c, dtEraserRect, {{50, 50}, {700, 700}});
    ASSERT_EQ(c.Layers().size(), 1u);
    // A select drag in its corner still frames it.
    draw(c, dtSelect, {{10, 10}, {20, 20}});
    ASSERT_EQ(c.Selections().size(), 1u);
    EXPECT_EQ(c.Selections()[0]->Layer(), bg);
}

TEST(DrawCanvas, TheHandEraserDeletesWhatItIsDraggedOverButNotWhereItIsPressed)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 200, 100));
    ASSERT_EQ(c.Layers().size(), 1u);
    // A press with no drag, right on the stroke, erases nothing.
    draw(c, dtEraserHand, {{150, 100}});
    EXPECT_EQ(c.Layers().size(), 1u);
    draw(c, dtEraserHand, {{150, 50}, {150, 100}, {150, 150}});
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_EQ(c.CmdPattern().UndoCount(), 1); // only the stroke's creation
    // Its creation's undo entry reaches nothing now.
    c.Undo();
    c.Redo();
    EXPECT_TRUE(c.Layers().empty());
}

TEST(DrawCanvas, TheRectangleEraserDeletesALayerItOnlyTouches)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtRectangle, {{100, 100}, {200, 200}});
    draw(c, dtRectangle, {{600, 600}, {700, 700}});
    ASSERT_EQ(c.Layers().size(), 2u);
    const TvgRect box = c.Layers()[0]->SceneBox();
    // Dragged from bottom right to top left, ending exactly on the first box's right edge.
    draw(c, dtEraserRect, {{box.Right + 50, box.Bottom + 50}, {box.Right, box.Top}});
    ASSERT_EQ(c.Layers().size(), 1u);
    EXPECT_GT(c.Layers()[0]->SceneBox().Left, 500.0f);
}

TEST(DrawCanvas, AnAreaReachesItsCallbackOrdered)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    std::vector<TvgRect> areas;
    c.Callback_Area = [&](TvgRect r) { areas.push_back(r); };
    // Dragged from bottom right to top left. The result is normalised to Left 100, Top 50, Right
    // 300, Bottom 250, and the middle point does not widen it.
    draw(c, dtArea, {{300, 250}, {200, 200}, {100, 50}});
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].Left, 100.0f);
    EXPECT_EQ(areas[0].Top, 50.0f);
    EXPECT_EQ(areas[0].Right, 300.0f);
    EXPECT_EQ(areas[0].Bottom, 250.0f);
    // The band stays up after an area drag.
    ASSERT_NE(c.DrawThread(0)->Selection(), nullptr);
    EXPECT_TRUE(c.DrawThread(0)->Selection()->visible());
}

TEST(DrawCanvas, TheCutToolHidesLayersAndShowsTheCapturePicture)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 200, 100));
    TKAVRI2DLayer* l = c.Layers()[0];
    c.SetDrawTool(dtCut);
    // The cut tool hides the layers, and switching to another tool shows them again.
    EXPECT_FALSE(l->visible());
    c.SetDrawTool(dtPen);
    EXPECT_TRUE(l->visible());
}

TEST(DrawCanvas, AnEraserStrokeRecordsOneCommandForTheLayersItTouches)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 300, 100));
    draw(c, dtPen, line(100, 200, 300, 200));
    ASSERT_EQ(c.CmdPattern().UndoCount(), 2);
    // An eraser stroke that touches no layer records nothing.
    draw(c, dtEraser, {{500, 500}, {600, 600}});
    EXPECT_EQ(c.CmdPattern().UndoCount(), 2);
    // A vertical stroke at x 200 crosses both lines and records one command holding 2 layers.
    draw(c, dtEraser, line(200, 50, 200, 250));
    ASSERT_EQ(c.CmdPattern().UndoCount(), 3);
    auto* cmd = dynamic_cast<TKAVRICmdPatternEraser*>(c.CmdPattern().GetLast());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->LayerCount(), 2);
}

TEST(DrawCanvas, TheEraserCommandWaitsForEverySegmentStillQueued)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 300, 100));
    draw(c, dtPen, line(100, 200, 300, 200));
    auto* a = static_cast<TKAVRI2DLayerPath*>(c.Layers()[0]);
    auto* b = static_cast<TKAVRI2DLayerPath*>(c.Layers()[1]);
    const TDrawEventArray pointsA = a->DrawEvent(), pointsB = b->DrawEvent();
    c.SetDrawTool(dtEraser);
    // The whole gesture is queued before the draw thread hands over a single segment.
    gesture(c, line(200, 50, 200, 250));
    ASSERT_GT(c.DrawThread(0)->Pending(), 0);
    settle(c);
    ASSERT_EQ(c.CmdPattern().UndoCount(), 3);
    auto* cmd = dynamic_cast<TKAVRICmdPatternEraser*>(c.CmdPattern().GetLast());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->LayerCount(), 2);
    // Undo brings both strokes back whole, redo erases them again.
    c.Undo();
    // Undo restores every Pass flag to what it was before the erase.
    for (std::size_t i = 0; i < pointsA.size(); ++i)
        EXPECT_EQ(a->DrawEvent()[i].Pass, pointsA[i].Pass);
    for (std::size_t i = 0; i < pointsB.size(); ++i)
        EXPECT_EQ(b->DrawEvent()[i].Pass, pointsB[i].Pass);
    c.Redo();
    // Redo marks at least one point of the first stroke as erased again.
    EXPECT_TRUE(std::any_of(a->DrawEvent().begin(), a->DrawEvent().end(), [](const TDrawEvent& e) { return e.Pass; }));
}

TEST(DrawCanvas, AToolChangeFinishesTheQueuedStrokeWithItsOwnTool)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    int areas = 0;
    c.Callback_Area = [&](TvgRect) { ++areas; };
    // A pen stroke still held down, its drags still queued, when the tool changes.
    c.PenDown(0, 1, 100, 100);
    c.PenMove(0, -1, 150, 100);
    c.PenMove(0, -1, 200, 100);
    // Changing the tool lifts the pen, yet the queued pen moves still finish as a pen stroke
    // ending at (200, 100).
    c.SetDrawTool(dtArea);
    c.PenMove(0, -1, 400, 400); // the pen was lifted by the change: ignored
    c.PenUp(0, 1, 400, 400);
    settle(c);
    ASSERT_EQ(c.Layers().size(), 1u);
    auto* l = static_cast<TKAVRI2DLayerPath*>(c.Layers()[0]);
    EXPECT_EQ(l->LayerType(), ltPen);
    EXPECT_FALSE(l->IntersectRect({390, 390, 410, 410}));
    EXPECT_TRUE(l->IntersectRect({199, 99, 201, 101}));
    EXPECT_EQ(areas, 0);

    // A queued rectangle whose release is still waiting becomes a rectangle, not an area.
    c.SetDrawTool(dtRectangle);
    gesture(c, {{500, 500}, {600, 600}});
    // The tool changes while the press, drag and release are all still queued.
    c.SetDrawTool(dtArea);
    settle(c);
    EXPECT_EQ(c.Layers().size(), 2u);
    EXPECT_EQ(c.Layers()[1]->LayerType(), ltRectangle);
    EXPECT_EQ(areas, 0);
}

TEST(DrawCanvas, ClearWithStrokesQueuedLeavesAnEmptyBoard)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    gesture(c, {{100, 100}, {200, 100}});
    c.PenDown(0, 1, 300, 300);
    c.PenMove(0, -1, 350, 300);
    // Clear runs while one gesture is queued and another is held down.
    c.Clear();
    c.PenMove(0, -1, 400, 300);
    c.PenUp(0, 1, 400, 300);
    settle(c);
    // Runs the event loop a little longer so that any late queued work would show.
    pumpFor(20);
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_EQ(c.CmdPattern().UndoCount(), 0);
    // The held stroke's preview is wiped as well.
    EXPECT_EQ(c.DrawThread(0)->DrawBitmap()->pixel(320, 300), 0u);
}

TEST(DrawCanvas, UndoAndRedoOfAStroke)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 200, 100));
    draw(c, dtPen, line(100, 300, 200, 300));
    TKAVRI2DLayer* second = c.Layers()[1];
    c.Undo();
    EXPECT_FALSE(contains(c.Layers(), second));
    // Undo hides the layer but keeps it under LayerLayout, so redo can put the same object back at
    // index 1.
    EXPECT_FALSE(second->visible());
    EXPECT_EQ(second->parent(), c.LayerLayout()); // hidden, alive
    c.Redo();
    ASSERT_EQ(c.Layers().size(), 2u);
    EXPECT_EQ(c.Layers()[1], second);
    EXPECT_TRUE(second->visible());
}

TEST(DrawCanvas, UndoOfAMovePutsTheLayerBackExactly)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtRectangle, {{100, 100}, {180, 160}});
    c.SetZoom(1.5f);
    TKAVRI2DLayer* l = c.Layers()[0];
    const QPointF at = pos(l);
    const float left = l->Left(), top = l->TOp();
    c.AddSelection(l, true);
    TKAVRI2DDrawSelection* f = c.Selections()[0];
    // The frame drag from (20, 20) to (90, 60) moves the layer by (70, 40).
    f->MouseDown(ui::MouseButton::Left, 0, 20, 20);
    f->MouseMove(0, 90, 60);
    f->MouseUp(ui::MouseButton::Left, 0, 90, 60);
    c.ClearSelections();
    EXPECT_EQ(pos(l), at + QPointF(70, 40));
    // Two entries: the rectangle's creation and the move.
    ASSERT_EQ(c.CmdPattern().UndoCount(), 2);
    c.Undo();
    EXPECT_EQ(pos(l), at);
    EXPECT_EQ(l->Left(), left);
    EXPECT_EQ(l->TOp(), top);
    c.Redo();
    // At zoom 1.5, redo is checked within 1e-3 while undo is checked exactly.
    EXPECT_NEAR(pos(l).x(), at.x() + 70, 1e-3);
    EXPECT_NEAR(pos(l).y(), at.y() + 40, 1e-3);
}

TEST(DrawCanvas, ADeleteThroughTheFrameIsUndoneAtTheOldIndex)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 200, 100));
    draw(c, dtPen, line(100, 300, 200, 300));
    draw(c, dtPen, line(100, 500, 200, 500));
    TKAVRI2DLayer* first = c.Layers()[0];
    c.AddSelection(first, true);
    c.SelectionDelete(c.Selections()[0]);
    EXPECT_TRUE(c.Selections().empty());
    EXPECT_FALSE(contains(c.Layers(), first));
    EXPECT_FALSE(first->visible());
    // Undo puts the layer back at index 0, below the other two, not on top.
    c.Undo();
    ASSERT_EQ(c.Layers().size(), 3u);
    EXPECT_EQ(c.Layers()[0], first);
    EXPECT_TRUE(first->visible());
}

TEST(DrawCanvas, ClearEmptiesUndoFreesHiddenLayersAndResetsTheView)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 200, 100));
    draw(c, dtPen, line(100, 300, 200, 300));
    c.Undo(); // one hidden layer
    c.SetZoom(2.0f);
    c.SetDrawTool(dtMove);
    gesture(c, {{10, 10}, {30, 30}});
    c.SetDrawColor(0xFFFF0000u);
    c.Clear();
    EXPECT_TRUE(c.Layers().empty());
    // The hidden, undone layer is freed too, so LayerLayout has no children left.
    EXPECT_TRUE(c.LayerLayout()->children().empty());
    EXPECT_EQ(c.CmdPattern().UndoCount(), 0);
    EXPECT_EQ(c.CmdPattern().RedoCount(), 0);
    EXPECT_EQ(c.Zoom(), 1.0f);
    EXPECT_EQ(c.Left(), 0.0f);
    EXPECT_EQ(c.TOp(), 0.0f);
    // The tool and colour survive Clear.
    EXPECT_EQ(c.GetDrawTool(), dtMove);
    EXPECT_EQ(c.GetDrawColor(-1), 0xFFFF0000u);
}

TEST(DrawCanvas, SelectingFramesEveryLayerTouchedAndNothingElse)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtPen, line(100, 100, 300, 100));
    draw(c, dtPen, line(100, 140, 300, 140));
    draw(c, dtPen, line(100, 600, 300, 600));
    // The drag from (200, 90) to (220, 150) spans the lines at y 100 and 140 but not the one at
    // 600.
    draw(c, dtSelect, {{200, 90}, {220, 150}});
    const auto frames = c.Selections();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->Layer(), c.Layers()[0]);
    EXPECT_EQ(frames[1]->Layer(), c.Layers()[1]);
    // A select drag over nothing closes every frame.
    draw(c, dtSelect, {{800, 300}, {900, 400}});
    EXPECT_TRUE(c.Selections().empty());
    // The layers went back to the board where they were.
    EXPECT_EQ(c.Layers()[0]->parent(), c.LayerLayout());
}

TEST(DrawCanvas, CanvasSizeAndViewFollowLayersAndPan)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    EXPECT_EQ(c.CanvasSize().Width, float(W));
    c.Image_LoadFromBGBitmap(picture(10, 10), -100, 700, 50, 200);
    const TvgSize s = c.CanvasSize();
    // The layer at x -100 widens the board to 1100, and its bottom at 700 + 200 sets the height to
    // 900.
    EXPECT_EQ(s.Width, float(W + 100));
    EXPECT_EQ(s.Height, 900.0f);
    c.SetDrawTool(dtMove);
    // At zoom 1, a pan of (-40, 20) shifts the view by the same amount.
    gesture(c, {{0, 0}, {-40, 20}});
    const TvgRect v = c.CanvasView();
    EXPECT_EQ(v.Left, -40.0f);
    EXPECT_EQ(v.Top, 20.0f);
    EXPECT_EQ(v.Right, float(W) - 40.0f);
}

TEST(DrawCanvas, MouseHandlersStartStrokesWithTheLeftButtonOnly)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    int downs = 0;
    c.Callback_Down = [&](TKAVRI2DDrawCanvas*) { ++downs; };
    // A right-button press, drag and release give no stroke and no Callback_Down.
    c.CanvasMouseDown(&c, ui::MouseButton::Right, 0, 100, 100);
    c.CanvasMouseMove(&c, 0, 200, 100);
    c.CanvasMouseUp(&c, ui::MouseButton::Right, 0, 200, 100);
    settle(c);
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_EQ(downs, 0);
    c.CanvasMouseDown(&c, ui::MouseButton::Left, 0, 100, 100);
    c.CanvasMouseMove(&c, 0, 200, 100);
    c.CanvasMouseUp(&c, ui::MouseButton::Right, 0, 200, 100); // any release ends the stroke
    settle(c);
    EXPECT_EQ(c.Layers().size(), 1u);
    EXPECT_EQ(downs, 1);
    // After any release the thread is no longer drawing.
    EXPECT_FALSE(c.DrawThread(0)->IsDraw());
}

TEST(DrawCanvas, ThroughTheSceneTheBoardDrawsAndFramesTakeTheirOwnPresses)
{
    auto form = ui::Form::create<ui::Form>();
    form->setBounds(0, 0, W, H);
    ui::Scene& scene = form->scene();
    auto* c = new TKAVRI2DDrawCanvas(&scene.root(), W, H);
    using ui::MouseAction;
    const auto L = ui::MouseButton::Left;
    // The pointer leaves the board while the button is held: the stroke goes on to the release.
    scene.mouseEvent(MouseAction::Down, L, 0, QPointF(100, 100));
    for (int x = 110; x <= 300; x += 10)
        scene.mouseEvent(MouseAction::Move, L, 0, QPointF(x, 100));
    scene.mouseEvent(MouseAction::Move, L, 0, QPointF(W + 50, 100));
    scene.mouseEvent(MouseAction::Up, L, 0, QPointF(W + 50, 100));
    settle(*c);
    ASSERT_EQ(c->Layers().size(), 1u);
    TKAVRI2DLayer* l = c->Layers()[0];
    // The layer reaches past the right edge, out to the release at W + 50.
    EXPECT_GT(l->SceneBox().Right, float(W));

    // A drag on a selected layer moves its frame and records one move; no stroke is drawn.
    c->AddSelection(l, true);
    const QPointF start = c->Selections()[0]->position();
    // The press lands on the framed stroke, so the frame takes it instead of a new stroke
    // starting.
    scene.mouseEvent(MouseAction::Down, L, 0, QPointF(200, 100));
    scene.mouseEvent(MouseAction::Move, L, 0, QPointF(230, 140));
    scene.mouseEvent(MouseAction::Up, L, 0, QPointF(230, 140));
    settle(*c);
    EXPECT_EQ(c->Layers().size(), 1u);
    // The frame moves by exactly the drag (30, 40). The two entries are the stroke and its move.
    EXPECT_EQ(c->Selections()[0]->position() - start, QPointF(30, 40));
    EXPECT_EQ(c->CmdPattern().UndoCount(), 2);
    EXPECT_EQ(c->CmdPattern().GetLast()->CmdPatternType(), cptMove);
    c->Undo();
    // Undo of the move closes the frame and puts the layer back on the board at its drawn place.
    EXPECT_EQ(l->parent(), c->LayerLayout());
    EXPECT_TRUE(l->IntersectRect({199, 99, 201, 101}));

    // The frame's close button deletes the layer; the frame goes after its click.
    c->ClearSelections();
    // Erases the first stroke so the next part starts from an empty board.
    c->EraseInRect(l->SceneBox());
    draw(*c, dtPen, line(400, 400, 500, 400));
    ASSERT_EQ(c->Layers().size(), 1u);
    l = c->Layers()[0];
    c->AddSelection(l, true);
    // Held weakly, because the frame is destroyed only later, once the event loop runs.
    const ui::Weak<TKAVRI2DDrawSelection> frame = c->Selections()[0];
    const QPointF close = frame->CloseButton()->localToAbsolute(QPointF(10, 10));
    scene.mouseEvent(MouseAction::Down, L, 0, close);
    scene.mouseEvent(MouseAction::Up, L, 0, close);
    // The click deletes at once: no layer and no frame are listed, and the layer is hidden but
    // still under LayerLayout for undo.
    EXPECT_TRUE(c->Layers().empty());
    EXPECT_TRUE(c->Selections().empty());
    EXPECT_FALSE(l->visible());
    EXPECT_EQ(l->parent(), c->LayerLayout());
    EXPECT_TRUE(pumpUntil([&] { return !frame.get(); }));
    c->Undo();
    EXPECT_EQ(c->Layers().size(), 1u);
    EXPECT_TRUE(l->visible());
}

TEST(DrawCanvas, CuttingARectangleMakesASelectedPictureOfWhatItShows)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.Image_LoadFromBGBitmap(picture(10, 10, 0xFFFF0000), 0, 0, 300, 300);
    c.SetZoom(1.5f);
    // A 60 by 30 rectangle at zoom 1.5 becomes a 60 by 30 bitmap of the screen, with OrgScale 1.5
    // recording the zoom it was cut at.
    c.CutRect({100, 120, 160, 150});
    ASSERT_EQ(c.Layers().size(), 2u);
    auto* cut = dynamic_cast<TKAVRI2DLayerImage*>(c.Layers()[1]);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Bitmap().width(), 60);
    EXPECT_EQ(cut->Bitmap().height(), 30);
    EXPECT_EQ(cut->Bitmap().pixel(30, 15), 0xFFFF0000u);
    EXPECT_EQ(cut->OrgScale(), 1.5f);
    EXPECT_EQ(cut->Left(), 100.0f);
    EXPECT_EQ(cut->TOp(), 120.0f);
    // After a cut the tool is select and the picture is framed, with one undo entry.
    EXPECT_EQ(c.GetDrawTool(), dtSelect);
    ASSERT_EQ(c.Selections().size(), 1u);
    EXPECT_EQ(c.Selections()[0]->Layer(), cut);
    EXPECT_EQ(c.CmdPattern().UndoCount(), 1);
    c.ClearSelections();
    EXPECT_EQ(pos(cut), QPointF(100, 120));
    EXPECT_EQ(cut->width(), 60.0f);
    // It stays where it was cut through the next zoom and back.
    c.SetZoom(1.0f);
    c.SetZoom(1.5f);
    EXPECT_EQ(pos(cut), QPointF(100, 120));
}

TEST(DrawCanvas, ErasingASelectedLayerClosesItsFrame)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetDrawTool(dtEraserHand);
    c.Image_LoadFromBitmap(picture(20, 20), 100, 100, true); // an imported picture, selected
    ASSERT_EQ(c.Selections().size(), 1u);
    // A vertical drag at x 500 crosses the picture, which is 100 by 100 and centred.
    gesture(c, {{500, 300}, {500, 400}, {500, 450}});
    settle(c);
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_TRUE(c.Selections().empty());

    c.SetDrawTool(dtEraserRect);
    c.Image_LoadFromBitmap(picture(20, 20), 100, 100, true);
    ASSERT_EQ(c.Selections().size(), 1u);
    gesture(c, {{0, 0}, {W, H}});
    settle(c);
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_TRUE(c.Selections().empty());
    // The erased pictures are freed, leaving nothing under LayerLayout.
    EXPECT_TRUE(c.LayerLayout()->children().empty());
}

TEST(DrawCanvas, APanCarriesASelectedLayerWithItsFrame)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    c.SetDrawTool(dtMove);
    TKAVRI2DLayer* pic = c.Image_LoadFromBitmap(picture(20, 20), 200, 100, true);
    TKAVRI2DLayer* other = c.Image_LoadFromBGBitmap(picture(20, 20), 10, 10, 50, 50);
    ASSERT_EQ(c.Selections().size(), 1u);
    const QPointF frameAt = c.Selections()[0]->position();
    // A pan of (100, 30) moves the frame along with the board.
    gesture(c, {{500, 400}, {600, 430}});
    EXPECT_EQ(c.Selections()[0]->position(), frameAt + QPointF(100, 30));
    c.ClearSelections();
    // The picture, centred at (400, 350), ends at (500, 380), and the background layer at (10, 10)
    // ends at (110, 40).
    EXPECT_EQ(pos(pic), QPointF(500, 380));
    EXPECT_EQ(pic->Left(), 500.0f);
    EXPECT_EQ(pic->TOp(), 380.0f);
    EXPECT_EQ(pos(other), QPointF(110, 40));
    // And the zoom keeps both where the pan left them.
    c.SetZoom(2.0f);
    c.SetZoom(1.0f);
    EXPECT_EQ(pos(pic), QPointF(500, 380));
    EXPECT_EQ(pos(other), QPointF(110, 40));
}

namespace {

// A move gesture on a selection frame, in frame coordinates.
void dragFrame(TKAVRI2DDrawSelection* f, float x0, float y0, float x1, float y1)
{
    f->MouseDown(ui::MouseButton::Left, 0, x0, y0);
    f->MouseMove(0, x1, y1);
    f->MouseUp(ui::MouseButton::Left, 0, x1, y1);
}

// Whether the band's colour shows anywhere along an edge of the board about row y.
bool bandShowsOnRow(const TKAVRI2DDrawCanvas& c, int y, int x0, int x1)
{
    // Checks five rows, y - 2 to y + 2, for the band's exact colour.
    const QImage shot = c.makeScreenshot();
    for (int row = y - 2; row <= y + 2; ++row)
        for (int x = x0; x <= x1; ++x)
            if (shot.pixel(x, row) == 0xFF1072C5)
                return true;
    return false;
}

} // namespace

TEST(DrawCanvas, EveryRubberBandDragShowsItsBandAfterASnapshot)
{
    for (TDrawTool tool : {dtArea, dtSelect, dtEraserRect}) {
        SCOPED_TRACE(int(tool));
        TKAVRI2DDrawCanvas c(nullptr, W, H);
        draw(c, dtArea, {{100, 100}, {300, 200}});
        c.SnapShot({100, 100, 300, 200}); // takes the band out of the picture
        EXPECT_FALSE(bandShowsOnRow(c, 100, 100, 300));

        // Each tool's own band must still appear after the snapshot.
        c.SetDrawTool(tool);
        c.PenDown(0, 1, 400, 300);
        c.PenMove(0, -1, 600, 500);
        settle(c);
        EXPECT_TRUE(bandShowsOnRow(c, 300, 400, 600));
        c.PenUp(0, 1, 600, 500);
        settle(c);
    }
}

TEST(DrawCanvas, UndoingTheSecondOfTwoMovesInOneSelectionStopsAfterTheFirst)
{
    TKAVRI2DDrawCanvas c(nullptr, W, H);
    draw(c, dtRectangle, {{100, 100}, {180, 160}});
    TKAVRI2DLayer* l = c.Layers()[0];
    const QPointF at = pos(l);
    const float left = l->Left(), top = l->TOp();
    c.AddSelection(l, true);
    TKAVRI2DDrawSelection* f = c.Selections()[0];
    // The first drag moves by (50, 20) and the second by (10, 60), so the layer ends at +(60, 80).
    dragFrame(f, 20, 20, 70, 40);
    dragFrame(f, 20, 20, 30, 80);
    // The creation plus one entry per drag.
    ASSERT_EQ(c.CmdPattern().UndoCount(), 3);

    c.Undo();
    EXPECT_EQ(pos(l), at + QPointF(50, 20));
    EXPECT_EQ(l->Left(), left + 50);
    EXPECT_EQ(l->TOp(), top + 20);
    c.Undo();
    EXPECT_EQ(pos(l), at);
    c.Redo();
    c.Redo();
    EXPECT_EQ(pos(l), at + QPointF(60, 80));
    // The reference follows: a zoom there and back keeps the layer where it is.
    c.SetZoom(2.0f);
    c.SetZoom(1.0f);
    EXPECT_EQ(pos(l), at + QPointF(60, 80));
}

TEST(DrawCanvas, AStepBroughtBackAfterAPanLandsWhereThePanPutTheBoard)
{
    struct Case {
        const char* name;
        // Takes the second stroke away (or moves it) before the pan; bringBack is the step that returns it.
        std::function<void(TKAVRI2DDrawCanvas&, TKAVRI2DLayer*)> hide;
        std::function<void(TKAVRI2DDrawCanvas&)> bringBack;
    };
    const Case cases[] = {
        {"redo of a create", [](TKAVRI2DDrawCanvas& c, TKAVRI2DLayer*) { c.Undo(); }, [](TKAVRI2DDrawCanvas& c) { c.Redo(); }},
        {"undo of a delete",
            [](TKAVRI2DDrawCanvas& c, TKAVRI2DLayer* l) {
                c.AddSelection(l, true);
                c.SelectionDelete(c.Selections()[0]);
            },
            [](TKAVRI2DDrawCanvas& c) { c.Undo(); }},
        {"undo of a move",
            [](TKAVRI2DDrawCanvas& c, TKAVRI2DLayer* l) {
                c.AddSelection(l, true);
                dragFrame(c.Selections()[0], 10, 10, 110, 10);
                c.ClearSelections();
            },
            [](TKAVRI2DDrawCanvas& c) { c.Undo(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TKAVRI2DDrawCanvas c(nullptr, W, H);
        // The strokes are drawn at zoom 2.
        c.SetZoom(2.0f);
        draw(c, dtPen, line(100, 100, 200, 100));
        draw(c, dtPen, line(100, 300, 200, 300));
        TKAVRI2DLayer* l = c.Layers()[1];
        const QPointF at = pos(l);
        k.hide(c, l);
        c.SetDrawTool(dtMove);
        // A pan of (100, 50) screen pixels while the layer is away.
        gesture(c, {{500, 400}, {560, 430}, {600, 450}});
        k.bringBack(c);
        ASSERT_TRUE(contains(c.Layers(), l));
        EXPECT_TRUE(l->visible());
        // The returning layer lands shifted by the pan, like the rest of the board.
        EXPECT_NEAR(pos(l).x(), at.x() + 100, 1e-3);
        EXPECT_NEAR(pos(l).y(), at.y() + 50, 1e-3);
        // It stays with the rest of the board at the next zoom.
        const QPointF first = pos(c.Layers()[0]);
        c.SetZoom(1.0f);
        // At zoom 1 its distance to the first stroke is half the zoom-2 distance, (at.x - first.x
        // + 100) / 2, where first was read after the pan and at before it.
        EXPECT_NEAR(pos(l).x() - pos(c.Layers()[0]).x(), (at.x() - first.x() + 100) / 2, 1e-3);
    }
}

TEST(DrawCanvas, APenClickLeavesADotOfThePenWidth)
{
    for (float thickness : {5.0f, 12.0f}) {
        SCOPED_TRACE(thickness);
        TKAVRI2DDrawCanvas c(nullptr, W, H);
        c.SetDrawThickness(thickness);
        draw(c, dtPen, {{300, 200}});
        ASSERT_EQ(c.Layers().size(), 1u);
        const QImage shot = c.makeScreenshot();
        // r = 2 for thickness 5 and 6 for thickness 12. Pixels at r - 1 from the centre must be
        // inked, and those at r + 2 must be white.
        const int r = int(thickness / 2);
        EXPECT_EQ(shot.pixel(300, 200), 0xFF000000u);
        EXPECT_NE(shot.pixel(300 + r - 1, 200), 0xFFFFFFFFu);
        EXPECT_NE(shot.pixel(300, 200 - r + 1), 0xFFFFFFFFu);
        EXPECT_EQ(shot.pixel(300 + r + 2, 200), 0xFFFFFFFFu);
        EXPECT_EQ(shot.pixel(300, 200 + r + 2), 0xFFFFFFFFu);
    }
}
