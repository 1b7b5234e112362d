/*
 * Times filling a 2048 x 1536 RGB32 QImage with one grey value per pass.
 */
#include <QImage>
#include <benchmark/benchmark.h>

static void BM_FillFrame(benchmark::State& state)
{
    QImage img(2048, 1536, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(0xFF808080);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_FillFrame);
BENCHMARK_MAIN();
