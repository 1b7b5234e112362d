// Board pages through the canvas: saving and loading a page with a 1920x1080 background picture
// and 200 strokes, beside the plain JPEG/PNG codec time of the page's pictures (background and
// preview) in the same run. The ratio counter is page time over codec time in the median
// round; the goal is at most 1.3.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"

#include "platform/gfx/ImageCodec.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int W = 1920;
constexpr int H = 1080;

// A camera still: soft shading with text-like detail, so the encoder does real work.
gfx::Bitmap still()
{
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < W; ++x)
            line[x] = qRgb(180 + (x * 60) / W, 170 + (y * 60) / H, 160 + ((x ^ y) & 15));
    }
    QPainter p(&img);
    p.setPen(Qt::black);
    for (int row = 0; row < 40; ++row)
        p.drawText(60, 40 + row * 25, QStringLiteral("Line %1 of a printed page under the camera").arg(row));
    p.end();
    return gfx::Bitmap(img);
}

void fill(TKAVRI2DDrawCanvas& c)
{
    const gfx::Bitmap bg = still();
    c.SetBackgroundBitmap(&bg);
    for (int n = 0; n < 200; ++n) {
        TDrawInfo info;
        info.DrawTool = dtPen;
        info.StrokeColor = 0xFFFF0000;
        info.StrokeThickness = 5;
        info.StrokeStyle = vgBrushSolid;
        TDrawEventArray points;
        for (int i = 0; i < 60; ++i) {
            TDrawEvent ev;
            ev.Position = {float(100 + i * 5 + (n % 4) * 350), float(60 + (n / 4) * 20 + 20 * std::sin(i * 0.2))};
            ev.Pressure = i == 0 || i == 59 ? 1.0f : -1.0f;
            points.push_back(ev);
        }
        c.AddPenLayer(info, points);
    }
}

QByteArray encode(const QImage& AImage)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    gfx::writeImageStream(AImage, b);
    return out;
}

QImage decode(const QByteArray& ABytes)
{
    QBuffer b(const_cast<QByteArray*>(&ABytes));
    b.open(QIODevice::ReadOnly);
    return gfx::readImage(b);
}

} // namespace

static void BM_CanvasPageSaveLoadVsCodec(benchmark::State& state)
{
    TKAVRI2DDrawCanvas source(nullptr, W, H);
    fill(source);
    TKAVRI2DDrawCanvas target(nullptr, W, H);
    const QImage bg = source.BackgroundBitmap().image();
    double saveSec = 0, loadSec = 0, codecSec = 0;
    std::size_t bytes = 0;
    // Each round's own ratio: a stall of the machine in one round does not weigh on the rest.
    std::vector<double> ratios;
    for (auto _ : state) {
        // The pictures a page holds, through the plain codec: encode both, decode both.
        const QImage preview = source.PreviewBitmap()->image();
        auto t0 = Clock::now();
        const QByteArray eb = encode(bg), ep = encode(preview);
        const QImage b2 = decode(eb), p2 = decode(ep);
        auto t1 = Clock::now();
        if (b2.size() != bg.size() || p2.size() != preview.size()) {
            state.SkipWithError("the plain codec's pictures did not come back");
            break;
        }
        QByteArray page;
        if (!source.SaveToPageStream(page)) {
            state.SkipWithError("the page was not written");
            break;
        }
        auto t2 = Clock::now();
        const bool loaded = target.LoadFromPageStream(page);
        auto t3 = Clock::now();
        if (!loaded || target.Layers().size() != 200 || target.BackgroundBitmap().isEmpty()) {
            state.SkipWithError("the page did not come back");
            break;
        }
        const double codec = std::chrono::duration<double>(t1 - t0).count();
        const double pageTime = std::chrono::duration<double>(t3 - t1).count();
        codecSec += codec;
        saveSec += std::chrono::duration<double>(t2 - t1).count();
        loadSec += std::chrono::duration<double>(t3 - t2).count();
        if (codec > 0)
            ratios.push_back(pageTime / codec);
        bytes = std::size_t(page.size());
    }
    state.counters["save_ms"] = benchmark::Counter(saveSec * 1000, benchmark::Counter::kAvgIterations);
    state.counters["load_ms"] = benchmark::Counter(loadSec * 1000, benchmark::Counter::kAvgIterations);
    state.counters["codec_ms"] = benchmark::Counter(codecSec * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_of_sums"] = codecSec > 0 ? (saveSec + loadSec) / codecSec : 0;
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
        state.counters["ratio"] = ratios[ratios.size() / 2]; // the median round
    }
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(BM_CanvasPageSaveLoadVsCodec)->Unit(benchmark::kMillisecond)->MinTime(3.0);
