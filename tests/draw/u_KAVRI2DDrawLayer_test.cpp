#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawLayer_Cache.h"
#include "tests/draw/DrawTestPoints.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

gfx::Bitmap solid(int w, int h, gfx::Color c)
{
    gfx::Bitmap b(w, h);
    b.canvas().clear(c);
    return b;
}

} // namespace

TEST(Layer, EveryClassWritesItsType)
{
    ui::Object root;
    EXPECT_EQ(TKAVRI2DLayerImage(&root).LayerType(), ltImage);
    EXPECT_EQ(TKAVRI2DLayerPen(&root).LayerType(), ltPen);
    EXPECT_EQ(TKAVRI2DLayerBrush(&root).LayerType(), ltBrush);
    EXPECT_EQ(TKAVRI2DLayerMarker(&root).LayerType(), ltMarker);
    EXPECT_EQ(TKAVRI2DLayerLine(&root).LayerType(), ltLine);
    EXPECT_EQ(TKAVRI2DLayerRectangle(&root).LayerType(), ltRectangle);
    EXPECT_EQ(TKAVRI2DLayerFillRectangle(&root).LayerType(), ltRectangle);
    EXPECT_EQ(TKAVRI2DLayerEllipse(&root).LayerType(), ltEllipse);
    EXPECT_EQ(TKAVRI2DLayerVector(&root).LayerType(), ltVector);
    EXPECT_EQ(ltImage, 8);
    TKAVRI2DLayerPen pen;
    EXPECT_FALSE(pen.hitTest());
    EXPECT_EQ(pen.OrgScale(), 0.0f);
}

TEST(Layer, ZoomPlacesTheReferenceGeometry)
{
    ui::Object canvas;
    canvas.setSize(1000, 800);
    TKAVRI2DLayerImage layer(&canvas);
    layer.setBounds(100, 100, 50, 50);
    layer.SetReference({1, layer.width(), layer.height(), float(layer.position().x()), float(layer.position().y())});
    const TLayerPlacement p = ZoomPlacement(layer.Reference(), 2, canvas.width(), canvas.height());
    layer.setBounds(p.X, p.Y, p.Width, p.Height);
    EXPECT_EQ(layer.position(), QPointF(-300, -200));
    EXPECT_EQ(layer.width(), 100);
    EXPECT_EQ(layer.height(), 100);
}

TEST(ImageLayer, ATouchBesideATurnedPictureMissesIt)
{
    ui::Object canvas;
    TKAVRI2DLayerImage layer(&canvas);
    layer.setBounds(100, 100, 100, 100);
    layer.setRotateAngle(45);
    // (85, 85) is inside the box around the diamond, outside the picture.
    const TvgRect box = layer.SceneBox();
    EXPECT_TRUE(BoxTouches({85, 85, 85, 85}, box));
    EXPECT_FALSE(layer.IntersectRect({85, 85, 85, 85}));
    EXPECT_TRUE(layer.IntersectRect({150, 150, 150, 150}));
    EXPECT_TRUE(layer.IntersectRect({81, 150, 81, 150})); // near the left tip (at 79.29)
}

TEST(Layer, ATouchBesideATurnedFilledRectangleOrVectorMissesIt)
{
    ui::Object canvas;
    TKAVRI2DLayerFillRectangle fill(&canvas);
    fill.SetDrawInfo(info(dtFillRectangle, 2, 0xFFFF0000));
    fill.SetDrawEvent({at(100, 100, 1), at(200, 200, 1)});
    TKAVRI2DLayerVector vector(&canvas);
    vector.SetVectorData(QStringLiteral("M 0 0 L 10 10"));
    vector.SetDrawInfo(info(dtVector, 2, 0xFFFF0000));
    vector.SetDrawEvent({at(100, 100, 1), at(200, 200, 1)});
    for (TKAVRI2DLayer* layer : std::initializer_list<TKAVRI2DLayer*> {&fill, &vector}) {
        layer->setRotateAngle(45);
        const TvgRect box = layer->SceneBox();
        // The box's corner lies well outside the turned frame; the frame's centre inside it.
        const TvgRect corner {box.Left + 2, box.Top + 2, box.Left + 2, box.Top + 2};
        const float cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
        EXPECT_TRUE(BoxTouches(corner, box));
        EXPECT_FALSE(layer->IntersectRect(corner)) << int(layer->LayerType());
        EXPECT_TRUE(layer->IntersectRect({cx, cy, cx, cy})) << int(layer->LayerType());
    }
}

TEST(ImageLayer, EdgesTouchAndAHundredthOutsideMisses)
{
    ui::Object canvas;
    canvas.setPosition(30, 40); // the layer layout may sit anywhere
    TKAVRI2DLayerImage layer(&canvas);
    layer.setBounds(10, 20, 100, 50);
    EXPECT_TRUE(layer.IntersectRect({140, 60, 140, 60}));       // right edge
    EXPECT_TRUE(layer.IntersectRect({40, 110, 40, 110}));       // bottom-left corner
    EXPECT_FALSE(layer.IntersectRect({140.01f, 60, 140.01f, 60}));
    EXPECT_FALSE(layer.IntersectRect({100, 110.01f, 100, 110.01f}));
}

TEST(ImageLayer, SnapShotSizes)
{
    TKAVRI2DLayerImage layer;
    layer.SetBitmap(solid(10, 10, 0xFFFF0000));
    layer.setSize(100.4f, 50.5f);
    auto shot = layer.SnapShot();
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 50); // 50.5 rounds to even
    EXPECT_EQ(shot->pixel(50, 25), 0xFFFF0000u);
    layer.setRotateAngle(30);
    shot = layer.SnapShot();
    EXPECT_GT(shot->width(), 100);
    EXPECT_GT(shot->height(), 50);
    EXPECT_EQ(shot->pixel(0, 0), 0u); // transparent around the turned picture
}

TEST(ImageLayer, BitmapIsCopiedIn)
{
    TKAVRI2DLayerImage layer;
    gfx::Bitmap source = solid(4, 3, 0xFF00FF00);
    layer.SetBitmap(source);
    source.canvas().clear(0xFFFF0000);
    source.setSize(8, 8);
    EXPECT_EQ(layer.Bitmap().width(), 4);
    EXPECT_EQ(layer.Bitmap().pixel(1, 1), 0xFF00FF00u);
}

TEST(ImageLayer, EraserClearsThePartUnderTheRectangle)
{
    ui::Object canvas;
    TKAVRI2DLayerImage layer(&canvas);
    layer.SetBitmap(solid(200, 100, 0xFF808080)); // shown at half size
    layer.setBounds(10, 10, 100, 50);
    EXPECT_FALSE(layer.Eraser({200, 200, 210, 210}));
    EXPECT_TRUE(layer.Eraser(TvgPoint {}, TvgPoint {20, 20}, 10)); // scene 15..25 -> pixels 10..30
    const gfx::Bitmap& b = layer.Bitmap();
    EXPECT_EQ(b.pixel(20, 20), 0u);
    EXPECT_EQ(b.pixel(35, 20), 0xFF808080u);
    EXPECT_EQ(b.pixel(20, 35), 0xFF808080u);
}

TEST(PathLayer, SinglePointPenFrame)
{
    ui::Object canvas;
    TKAVRI2DLayerPen pen(&canvas);
    pen.SetDrawInfo(info(dtPen, 5));
    pen.SetDrawEvent({at(30, 40, 1)});
    EXPECT_EQ(pen.position(), QPointF(27.5, 37.5));
    EXPECT_EQ(pen.width(), 5);
    EXPECT_EQ(pen.height(), 5);
    EXPECT_EQ(pen.PathWidth(), 5);
    auto shot = pen.SnapShot();
    ASSERT_EQ(shot->width(), 5);
    EXPECT_EQ(qAlpha(shot->pixel(2, 2)), 255); // the dot of the click
    EXPECT_LT(qAlpha(shot->pixel(0, 0)), 128); // round: the corners stay clear

    pen.SetDrawEvent({});
    EXPECT_EQ(pen.position(), QPointF(27.5, 37.5));
    EXPECT_EQ(pen.DrawEvent().size(), 1u);
}

TEST(PathLayer, PointerHitsThroughTheScene)
{
    ui::Object canvas;
    canvas.setPosition(50, 0);
    TKAVRI2DLayerPen pen(&canvas);
    pen.SetDrawInfo(info(dtPen, 4));
    pen.SetDrawEvent({at(100, 100, 1), at(160, 100, 1)}); // shown at scene x 150..210
    EXPECT_TRUE(pen.IntersectRect({201, 109, 201, 109}));
    EXPECT_FALSE(pen.IntersectRect({150, 111, 150, 111}));
    EXPECT_FALSE(pen.IntersectRect({139, 100, 139, 100})); // 11 before the first point
    EXPECT_TRUE(pen.IntersectRect({141, 100, 141, 100}));
}

TEST(PathLayer, EraserMarksAndRedrawsOnlyOnChange)
{
    ui::Object canvas;
    TKAVRI2DLayerPen pen(&canvas);
    pen.SetDrawInfo(info(dtPen, 4, 0xFF000000));
    pen.SetDrawEvent({at(10, 10, 1), at(50, 10), at(90, 10, 1)});
    const QImage before = pen.makeScreenshot();
    EXPECT_EQ(qAlpha(before.pixel(20, 2)), 255);

    EXPECT_TRUE(pen.InEraser(TvgPoint {}, TvgPoint {50, 10}, 30));
    EXPECT_TRUE(pen.Eraser(TvgPoint {}, TvgPoint {50, 10}, 30));
    EXPECT_EQ(pen.DrawEvent().size(), 3u);
    EXPECT_TRUE(pen.DrawEvent()[1].Pass);
    const QImage after = pen.makeScreenshot();
    EXPECT_EQ(qAlpha(after.pixel(20, 2)), 0); // the segment into the erased point is gone
    EXPECT_EQ(qAlpha(after.pixel(70, 2)), 255);

    EXPECT_TRUE(pen.InEraser(TvgPoint {}, TvgPoint {50, 10}, 30)); // erased points still count
    EXPECT_FALSE(pen.Eraser(TvgPoint {}, TvgPoint {50, 10}, 30));  // but nothing changes
    EXPECT_FALSE(pen.Eraser(TvgPoint {}, TvgPoint {300, 300}, 30));

    // Undo puts the old points back.
    TDrawEventArray saved = pen.DrawEvent();
    saved[1].Pass = false;
    pen.ReplaceDrawEvent(saved);
    EXPECT_EQ(qAlpha(pen.makeScreenshot().pixel(20, 2)), 255);
}

TEST(PathLayer, PictureFollowsTheShownSize)
{
    ui::Object canvas;
    TKAVRI2DLayerLine line(&canvas);
    line.SetDrawInfo(info(dtLine, 2, 0xFFFF0000));
    line.SetDrawEvent({at(0, 0, 1), at(100, 0, 1)});
    line.setSize(line.width() * 2, line.height() * 2); // zoomed in twice
    const QImage shot = line.makeScreenshot();
    EXPECT_EQ(shot.width(), 204);
    EXPECT_EQ(qAlpha(shot.pixel(150, 2)), 255); // painted, not cut off at the old size
    EXPECT_EQ(qRed(shot.pixel(150, 2)), 255);
}

TEST(PathLayer, StrokeMemoryIsBounded)
{
    // A full-screen scribble costs its points plus a picture the size it is shown, kept within
    // the program-wide budget; never three times its area.
    TStrokePictureCache& cache = TStrokePictureCache::Instance();
    const std::size_t oldBudget = cache.Budget();
    cache.SetBudget(std::size_t(40) << 20); // room for four of the eight pictures
    {
        ui::Object canvas;
        std::vector<std::unique_ptr<TKAVRI2DLayerPen>> pens;
        for (int i = 0; i < 8; ++i) {
            auto pen = std::make_unique<TKAVRI2DLayerPen>(&canvas);
            pen->SetDrawInfo(info(dtPen, 6));
            pen->SetDrawEvent({at(0, 0, 1), at(1900, 1060), at(0, 1060, 1)});
            const std::size_t before = cache.Bytes();
            pen->makeScreenshot(); // shown at 1:1: painted from the points
            EXPECT_EQ(cache.Bytes(), before);
            pen->makeScreenshot(); // shown again at the same size: worth a picture, if it fits
            EXPECT_GT(cache.Bytes(), 0u);
            pens.push_back(std::move(pen));
        }
        EXPECT_LE(cache.Bytes(), cache.Budget());
        // A picture that was let go is painted again from the points.
        EXPECT_EQ(qAlpha(pens.front()->makeScreenshot().pixel(950, 530)), 255);
    }
    EXPECT_EQ(cache.Bytes(), 0u); // gone with their layers
    cache.SetBudget(oldBudget);
}

TEST(VectorLayer, PathIsStrokedIntoTheFrame)
{
    ui::Object canvas;
    TKAVRI2DLayerVector v(&canvas);
    v.SetVectorData(QStringLiteral("M 10 10 L 60 10 L 60 60 Z"));
    v.SetDrawInfo(info(dtVector, 4, 0xFF00FF00));
    v.SetDrawEvent({at(0, 0, 1), at(100, 100, 1)});
    EXPECT_TRUE(v.DrawEvent().empty());
    const QImage shot = v.makeScreenshot();
    EXPECT_EQ(qGreen(shot.pixel(50, 2)), 255);  // top edge, at the top of the frame less a stroke
    EXPECT_EQ(qAlpha(shot.pixel(20, 80)), 0);   // below the diagonal: nothing
    EXPECT_FALSE(v.Eraser({0, 0, 200, 200}));
    EXPECT_TRUE(v.IntersectRect({20, 80, 20, 80})); // hit anywhere in its frame
}

TEST(PathLayer, EveryKindPaintsInItsColour)
{
    struct Case {
        std::unique_ptr<TKAVRI2DLayerPath> layer;
        int alpha; // of the most covered pixel, at least
    };
    ui::Object canvas;
    Case cases[] = {
        {std::make_unique<TKAVRI2DLayerPen>(&canvas), 255},
        {std::make_unique<TKAVRI2DLayerBrush>(&canvas), 240}, // thinned by the fast strokes: dots of 2 to 3
        {std::make_unique<TKAVRI2DLayerMarker>(&canvas), 126}, // half-opaque nib
        {std::make_unique<TKAVRI2DLayerLine>(&canvas), 255},
        {std::make_unique<TKAVRI2DLayerRectangle>(&canvas), 255},
        {std::make_unique<TKAVRI2DLayerFillRectangle>(&canvas), 255},
        {std::make_unique<TKAVRI2DLayerEllipse>(&canvas), 255},
    };
    for (Case& c : cases) {
        c.layer->SetDrawInfo(info(dtPen, 6, 0xFFFF0000));
        c.layer->SetDrawEvent({at(10, 10, 1), at(40, 25), at(70, 40, 1)});
        const QImage shot = c.layer->makeScreenshot();
        int most = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                most = std::max(most, qAlpha(p));
                if (qAlpha(p) > 0) {
                    ASSERT_EQ(qGreen(p), 0) << int(c.layer->LayerType());
                }
            }
        EXPECT_GE(most, c.alpha) << int(c.layer->LayerType());
        EXPECT_LE(most, c.alpha < 200 ? 130 : 255) << int(c.layer->LayerType());
    }
}

// A board paints most strokes straight into its picture's rows. What lands must be what the
// stroke paints through a painter on that picture with the same transform and clip, bit for bit:
// at fractional places and zooms, cut by a thin strip or a band, and at a zoom that shrinks it.
// The kinds only a painter paints say so and leave the picture alone.
TEST(PathLayer, PaintedIntoRowsAsThroughThePainter)
{
    struct Case {
        TDrawTool tool;
        QTransform toPicture;
        QRect clip;
    };
    const Case cases[] = {
        {dtPen, QTransform(1, 0, 0, 1, 10, 12), QRect(0, 0, 160, 120)},
        {dtPen, QTransform(1.1, 0, 0, 1.1, 10.35, 12.8), QRect(0, 0, 160, 120)},
        {dtPen, QTransform(1.3, 0, 0, 1.3, -20.5, 3.25), QRect(41, 0, 7, 120)},
        {dtPen, QTransform(0.7, 0, 0, 0.7, 4.5, 4.5), QRect(0, 37, 160, 3)},
        {dtBrush, QTransform(1.2, 0, 0, 1.2, 7.6, 2.4), QRect(0, 30, 160, 45)},
        {dtLine, QTransform(1, 0, 0, 1, 2.49, 2.51), QRect(10, 10, 40, 40)},
        {dtRectangle, QTransform(1.1, 0, 0, 1.1, 0.5, 0.5), QRect(0, 0, 160, 120)},
        {dtEllipse, QTransform(0.9, 0, 0, 0.9, 3.7, 1.2), QRect(60, 0, 2, 120)},
    };
    ui::Object canvas;
    TKAVRI2DLayerMarker marker(&canvas);
    marker.SetDrawInfo(info(dtMarker, 7, 0xC02040C0));
    marker.SetDrawEvent({at(20, 20, 1), at(110, 70, 1)});
    QImage clear(160, 120, QImage::Format_ARGB32_Premultiplied);
    clear.fill(0);
    QImage untouched = clear.copy();
    EXPECT_FALSE(marker.PaintOnRows({untouched.bits(), untouched.bytesPerLine(), 160, 120}, untouched.rect(), QTransform()));
    EXPECT_EQ(untouched, clear);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << int(c.tool) << " at " << c.toPicture.dx() << "," << c.toPicture.dy());
        std::unique_ptr<TKAVRI2DLayerPath> layer;
        switch (c.tool) {
        case dtBrush:
            layer = std::make_unique<TKAVRI2DLayerBrush>(&canvas);
            break;
        case dtLine:
            layer = std::make_unique<TKAVRI2DLayerLine>(&canvas);
            break;
        case dtRectangle:
            layer = std::make_unique<TKAVRI2DLayerRectangle>(&canvas);
            break;
        case dtEllipse:
            layer = std::make_unique<TKAVRI2DLayerEllipse>(&canvas);
            break;
        default:
            layer = std::make_unique<TKAVRI2DLayerPen>(&canvas);
            break;
        }
        layer->SetDrawInfo(info(c.tool, 7, 0xC02040C0));
        layer->SetDrawEvent({at(20, 20, 1), at(35, 28), at(50, 22), at(71, 40), at(88, 31), at(110, 70, 1)});
        QImage base(160, 120, QImage::Format_ARGB32_Premultiplied);
        base.fill(QColor::fromRgba(0x40808080));
        // Twice over: the layer, then what it hands a worker.
        QImage viaPainter = base.copy();
        {
            QPainter p(&viaPainter);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.setClipRect(c.clip);
            p.setTransform(c.toPicture);
            layer->PaintDirect(p);
            layer->Drawing()->Paint(p);
        }
        QImage direct = base.copy();
        const TPictureRows rows {direct.bits(), direct.bytesPerLine(), direct.width(), direct.height()};
        ASSERT_TRUE(layer->PaintOnRows(rows, c.clip, c.toPicture));
        ASSERT_TRUE(layer->Drawing()->PaintOnRows(rows, c.clip, c.toPicture));
        EXPECT_NE(viaPainter, base); // the stroke shows
        int differing = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                differing += direct.pixel(x, y) != viaPainter.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}
