// The e-book window's frame handler: a 2048x1536 camera frame turned by 90 degrees into the live
// picture, as the engine hands one over at a time. The goal is 10 ms a frame.
#include "common/u_Config.h"
#include "doctools/unitFormEBook.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_EBookFrameRotate90(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("VORNVIEW_HOME", home.path().toUtf8());
    u_Config::Initialization();
    Config->DefaultConfig.DefaultRotation = rvRotate90;
    auto form = ui::Form::create<TFormEbook>();
    QImage frame(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::gray);
    for (auto _ : state) {
        form->FrameReady(nullptr, frame);
        benchmark::DoNotOptimize(form->imgCamera->bitmap().image().constBits());
    }
    state.counters["ms_per_frame"] = benchmark::Counter(double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    form.reset();
    u_Config::Finalization();
}
BENCHMARK(BM_EBookFrameRotate90)->Unit(benchmark::kMillisecond);

}
