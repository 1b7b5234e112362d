// Page streams: saving and loading a board page with a 1920x1080 background and 200 strokes,
// beside the plain PNG/JPEG codec time of the same pictures in the same run. The ratio counter
// is page time over codec time; the goal is at most 1.3.
#include "draw/u_KAVRI2DDrawFile.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// A camera still: soft shading with some text-like detail, so the encoder does real work.
QImage background()
{
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb(180 + (x * 60) / 1920, 170 + (y * 60) / 1080, 160 + ((x ^ y) & 15));
    }
    QPainter p(&img);
    p.setPen(Qt::black);
    for (int row = 0; row < 40; ++row)
        p.drawText(60, 40 + row * 25, QStringLiteral("Line %1 of a printed page under the camera").arg(row));
    return img;
}

QImage preview(const QImage& bg) { return bg.scaled(240, 135, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }

std::unique_ptr<TKAVRIFileLayerInfo> stroke(int n)
{
    auto r = std::make_unique<TKAVRIFileLayerInfo>();
    r->LayerType = TLayerType(1);
    r->DrawInfo.DrawTool = dtPen;
    r->DrawInfo.StrokeColor = 0xFFFF0000;
    r->DrawInfo.StrokeThickness = 5;
    for (int i = 0; i < 60; ++i) {
        TDrawEvent ev;
        ev.Position = {float(100 + i * 5), float(100 + n * 4 + 20 * std::sin(i * 0.2))};
        ev.Pressure = 5;
        r->DrawEvent.push_back(ev);
    }
    r->Width = 300;
    r->Height = 40;
    r->OrgScale = 1;
    r->OrgWidth = 300;
    r->OrgHeight = 40;
    return r;
}

QByteArray encode(const QImage& img)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "JPEG");
    w.setQuality(100);
    w.write(img.convertToFormat(QImage::Format_RGB32));
    return out;
}

QImage decode(const QByteArray& bytes)
{
    QBuffer b(const_cast<QByteArray*>(&bytes));
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    return r.read();
}

} // namespace

// Save (encode both pictures, write every record) then load (read every record, decode both
// pictures), against only encoding and decoding the same pictures.
static void BM_PageSaveLoadVsCodec(benchmark::State& state)
{
    const QImage bg = background();
    const QImage pv = preview(bg);
    double pageSec = 0, codecSec = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The plain codec first, so that neither side gains from the other warming the caches.
        auto t0 = Clock::now();
        const QByteArray eb = encode(bg), ep = encode(pv);
        QImage b2 = decode(eb), p2 = decode(ep);
        if (b2.size() != bg.size() || p2.size() != pv.size()) {
            state.SkipWithError("the plain codec's pictures did not come back");
            break;
        }
        auto t1 = Clock::now();
        TKAVRIFilePage page;
        page.PageInfo().BackgroundColor = 0xFFE0E0E0;
        page.PageInfo().SetBackground(bg);
        page.PageInfo().SetPreview(pv);
        for (int i = 0; i < 200; ++i)
            page.AddLayerInfo(stroke(i));
        QByteArray out;
        page.SaveToStream(&out);
        TKAVRIFilePage back;
        TKAVRIReader reader(out);
        back.LoadFromStream(&reader);
        QImage b1 = decode(back.PageInfo().Background);
        QImage p1 = decode(back.PageInfo().Preview);
        if (b1.size() != bg.size() || p1.size() != pv.size()) {
            state.SkipWithError("the page's pictures did not come back");
            break;
        }
        auto t2 = Clock::now();
        codecSec += std::chrono::duration<double>(t1 - t0).count();
        pageSec += std::chrono::duration<double>(t2 - t1).count();
        bytes = std::size_t(out.size());
        state.counters["jpeg_bytes"] = double(eb.size() + ep.size());
    }
    state.counters["page_ms"] = benchmark::Counter(pageSec * 1000, benchmark::Counter::kAvgIterations);
    state.counters["codec_ms"] = benchmark::Counter(codecSec * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = codecSec > 0 ? pageSec / codecSec : 0;
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(BM_PageSaveLoadVsCodec)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The records alone: 200 strokes written and read back, no pictures.
static void BM_PageRecords(benchmark::State& state)
{
    TKAVRIFilePage page;
    for (int i = 0; i < 200; ++i)
        page.AddLayerInfo(stroke(i));
    for (auto _ : state) {
        QByteArray out;
        page.SaveToStream(&out);
        TKAVRIFilePage back;
        TKAVRIReader reader(out);
        benchmark::DoNotOptimize(back.LoadFromStream(&reader));
    }
}
BENCHMARK(BM_PageRecords)->Unit(benchmark::kMicrosecond);
