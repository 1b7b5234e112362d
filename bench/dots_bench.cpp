// A board's strokes stamped dot by dot straight into a 1920 x 1080 picture, as a board draws its
// sharp picture after a zoom step: the cost per stroke, with no window, worker or scaling around
// it. Pen strokes like the view benchmarks' board (width 5, about 360 dots each); the arguments
// are the colour's alpha (255 opaque, 128 translucent), the pen width and the vectors the dots are
// blended with (0 SSE2, 1 AVX2, 2 AVX-512; skipped where the processor lacks them).
//   flock /tmp/bench.lock taskset -c 6,7 build/bench/b_dots_bench
#include "draw/u_KAVRI2DDrawDotBlend.h"
#include "draw/u_KAVRI2DDrawLayer_Path.h"

#include "support/CanvasTrace.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace benchtrace;

namespace {

struct PenStroke {
    TKAVRI2DPathModel model {TPathKind::Pen};
    TLayerPlacement frame;
};

std::vector<std::unique_ptr<PenStroke>> penStrokes(int count, uint32_t color, float width)
{
    Lcg r {7u};
    std::vector<std::unique_ptr<PenStroke>> out;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<PenStroke>();
        TDrawInfo info;
        info.DrawTool = dtPen;
        info.StrokeColor = info.FillColor = color;
        info.StrokeThickness = width;
        info.StrokeStyle = vgBrushSolid;
        s->model.SetDrawInfo(info);
        s->model.SetDrawEvent(wavyStroke(r), s->frame);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

// 500 strokes at the zoom of a step in, each in its place on the picture.
static void BM_StampStrokes(benchmark::State& state)
{
    const uint32_t color = (uint32_t(state.range(0)) << 24) | 0x2040C0u;
    const float width = float(state.range(1));
    const auto vectors = DotBlend::Width(state.range(2));
    if (!DotBlend::Supported(vectors)) {
        state.SkipWithError("the processor lacks these vectors");
        return;
    }
    const DotBlend::Forced blendWith(vectors);
    state.SetLabel(DotBlend::Name(vectors));
    const double zoom = 1.1;
    const auto strokes = penStrokes(500, color, width);
    QImage picture(BoardW, BoardH, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0xFFFFFFFF);
    const TPictureRows rows {picture.bits(), picture.bytesPerLine(), picture.width(), picture.height()};
    for (auto _ : state) {
        for (const auto& s : strokes) {
            const QPointF at(s->frame.X * zoom + 3.3, s->frame.Y * zoom + 1.7);
            // Cut at its frame, as a board cuts each stroke.
            const QRectF frame(at, QSizeF(s->frame.Width * zoom, s->frame.Height * zoom));
            s->model.PaintOnRows(rows, frame & QRectF(0, 0, BoardW, BoardH), at, zoom, zoom);
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_stroke"] = benchmark::Counter(double(strokes.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StampStrokes)->ArgsProduct({{255, 128}, {5, 12, 30}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
