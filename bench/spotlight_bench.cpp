// Spotlight: one 10-px move of a radius-400 hole on a 3840 x 2160 board with a 1080p still and 500
// strokes, and the repaint of what the move changed, as the screen does it. Measured in the same
// run against a mask the size of the board in which every move cuts the hole by editing the
// pixels' alpha and the whole mask is drawn over the changed boxes.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawSpotLight.h"

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scene.h"
#include "support/CanvasTrace.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr int W = 3840;
constexpr int H = 2160;
constexpr int Radius = 400;
constexpr int Moves = 200;

// The mask as a picture the size of the board: each move fills the old square with the colour,
// then cuts the new hole pixel by pixel (clear the square, fill the shape, invert the alpha) and
// outlines it.
class MaskSpotLight : public ui::Image {
public:
    explicit MaskSpotLight(ui::Object* AParent)
        : ui::Image(AParent)
    {
        setAlign(ui::Align::Contents);
        setWrapMode(ui::WrapMode::Original);
        setHitTest(false);
        FPath.setData(TKAVRI2DSpotLight::ShapeData(TKAVRI2DSpotLight::ShapeCircle));
        QImage mask(W, H, QImage::Format_ARGB32_Premultiplied);
        mask.fill(QColor::fromRgba(FColor));
        setBitmap(gfx::Bitmap(mask));
    }
    // The boxes to repaint.
    QRegion PaintHole(float X, float Y)
    {
        QRegion dirty;
        QImage& mask = const_cast<QImage&>(bitmap().image());
        const float t = FThickness, r = float(Radius);
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        if (FOldx > -1 && FOldy > -1) {
            const QRectF old(FOldx - r - t, FOldy - r - t, 2 * (r + t), 2 * (r + t));
            p.fillRect(old, QColor::fromRgba(FColor));
            dirty += old.toAlignedRect();
        }
        const QRect S = QRect(int(X - r), int(Y - r), int(2 * r), int(2 * r)).intersected(mask.rect());
        const uint32_t clear = FColor & 0x00FFFFFFu;
        for (int y = S.top(); y <= S.bottom(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(mask.scanLine(y));
            for (int x = S.left(); x <= S.right(); ++x)
                line[x] = clear;
        }
        const QPainterPath shape = FPath.fittedInto(QRectF(X - r, Y - r, 2 * r, 2 * r));
        p.fillPath(shape, QColor::fromRgba(FColor));
        p.end();
        for (int y = S.top(); y <= S.bottom(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(mask.scanLine(y));
            for (int x = S.left(); x <= S.right(); ++x) {
                const uint32_t a = 255 - (line[x] >> 24);
                const QColor c = QColor::fromRgba(FColor);
                line[x] = (a << 24) | (((uint32_t(c.red()) * a / 255) << 16)) | (((uint32_t(c.green()) * a / 255) << 8))
                    | (uint32_t(c.blue()) * a / 255);
            }
        }
        QPainter o(&mask);
        o.setRenderHint(QPainter::Antialiasing);
        o.strokePath(shape, QPen(QColor::fromRgba(FStroke), t));
        o.end();
        const QRectF G(X - r - t, Y - r - t, 2 * (r + t), 2 * (r + t));
        dirty += G.toAlignedRect();
        FOldx = X;
        FOldy = Y;
        return dirty;
    }

private:
    TvgPathData FPath;
    float FOldx = -1, FOldy = -1;
    uint32_t FColor = 0xFF2F2F2F, FStroke = 0xFF00FF00;
    float FThickness = 5;
};

struct Board {
    Board()
    {
        form->setClientSize(W, H);
        canvas = new TKAVRI2DDrawCanvas(&form->scene().root(), W, H);
        QImage still(1920, 1080, QImage::Format_RGB32);
        QPainter p(&still);
        for (int i = 0; i < 16; ++i)
            p.fillRect(i * 120, 0, 120, 1080, QColor::fromHsv(i * 22, 160, 200));
        p.end();
        const gfx::Bitmap B(still);
        canvas->SetBackgroundBitmap(&B);
        benchtrace::fillBoard(*canvas);
        // The scene hands out its view's viewport; the view is its parent.
        view = qobject_cast<QGraphicsView*>(form->scene().nativeWidget()->parentWidget());
        screen = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
    }
    // Paints the region of the scene into the screen picture as the board's view repaints it: the
    // box around everything that asked for a repaint, in one pass.
    void Repaint(const QRegion& ARegion)
    {
        const QRect r = ARegion.boundingRect();
        QPainter p(&screen);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setClipRect(r);
        view->scene()->render(&p, QRectF(r), QRectF(r), Qt::IgnoreAspectRatio);
    }
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    TKAVRI2DDrawCanvas* canvas = nullptr;
    QGraphicsView* view = nullptr;
    QImage screen;
};

// This thread's processor time in milliseconds: on a shared machine the wall clock also counts the
// time other programs had the processor.
double ThreadMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times {
    std::vector<double> Wall, Cpu;
};

template <class Move>
Times TimeMoves(Move AMove)
{
    Times ms;
    float x = 900;
    for (int i = 0; i < Moves; ++i) {
        x += (i / 100) % 2 == 0 ? 10.0f : -10.0f;
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadMs();
        AMove(x, 1080.0f);
        ms.Cpu.push_back(ThreadMs() - c0);
        ms.Wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

} // namespace

static void BM_SpotLightMoveAndRepaint(benchmark::State& state)
{
    Board b;
    TKAVRI2DSpotLight* spot = b.canvas->SpotLight();
    b.canvas->SetShowSpotLight(true);
    spot->SetRadius(Radius);
    auto* mask = new MaskSpotLight(b.canvas);
    mask->setVisible(false);
    Times a, m;
    for (auto _ : state) {
        b.Repaint(QRegion(0, 0, W, H)); // warm caches
        a = TimeMoves([&](float x, float y) {
            QRegion dirty(spot->HoleBox().toAlignedRect());
            spot->PaintHole(x, y);
            dirty += spot->HoleBox().toAlignedRect();
            b.Repaint(dirty);
        });
        b.canvas->SetShowSpotLight(false);
        mask->setVisible(true);
        mask->PaintHole(900, 1080);
        b.Repaint(QRegion(0, 0, W, H));
        m = TimeMoves([&](float x, float y) { b.Repaint(mask->PaintHole(x, y)); });
        mask->setVisible(false);
        b.canvas->SetShowSpotLight(true);
    }
    using benchtrace::percentile;
    state.counters["median_ms"] = percentile(a.Wall, 0.5);
    state.counters["p99_ms"] = percentile(a.Wall, 0.99);
    state.counters["mask_median_ms"] = percentile(m.Wall, 0.5);
    state.counters["ratio"] = percentile(a.Wall, 0.5) / std::max(1e-9, percentile(m.Wall, 0.5));
    state.counters["cpu_median_ms"] = percentile(a.Cpu, 0.5);
    state.counters["mask_cpu_median_ms"] = percentile(m.Cpu, 0.5);
    state.counters["cpu_ratio"] = percentile(a.Cpu, 0.5) / std::max(1e-9, percentile(m.Cpu, 0.5));
}
BENCHMARK(BM_SpotLightMoveAndRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);
