// Text recognition as a teacher waits for it. Run on two cores, as on a small school machine:
//   taskset -c 0,1 build/bench/b_ocr_bench
// Goals: a 2048×1536 page to text within 3 s; a six-page PDF within 8 s; the clean-up library's
// whole process through the wrapper within 500 ms.
#include "doctools/unitOCRAssist.h"
#include "tests/support/OcrPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds 18 lines: nine numbered English lines, each followed by the same Korean line, so every
// page mixes both scripts.
QStringList pageLines()
{
    QStringList lines;
    for (int i = 0; i < 9; ++i) {
        lines += QStringLiteral("Line %1 of the lesson: the students read the page aloud together").arg(i);
        lines += QStringLiteral("오늘은 날씨가 맑고 바람이 시원합니다 우리 반 학생들은 책을 읽습니다");
    }
    return lines;
}

void ensureBinaryDir()
{
    // Sets the folder only when it is unset, so a value given by the caller wins; the default is
    // the folder above this benchmark's own program.
    if (qEnvironmentVariableIsEmpty("VORNVIEW_BINARY_DIR"))
        qputenv("VORNVIEW_BINARY_DIR", QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
}

void BM_ReaderPageToText(benchmark::State& state)
{
    ensureBinaryDir();
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    // The page is made and saved as a JPEG of quality 90 once, before the loop, so only the
    // reading is timed.
    ocrtest::textPage(pageLines(), { 2048, 1536 }, 40).save(page, "JPG", 90);
    for (auto _ : state)
        if (ocrtest::runReader({ QStringLiteral("48"), QStringLiteral("2"), page, dir.filePath(QStringLiteral("page.txt")) }) != 0)
            state.SkipWithError("the reader failed");
}
// Real time is reported instead of this thread's CPU time, with a fixed three iterations.
BENCHMARK(BM_ReaderPageToText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReaderSixPagesToPdf(benchmark::State& state)
{
    ensureBinaryDir();
    QTemporaryDir dir;
    const QImage page = ocrtest::textPage(pageLines(), { 2048, 1536 }, 40);
    // The same page is saved six times as book_1.jpg to book_6.jpg; the `*.jpg` pattern below
    // picks up all six.
    for (int i = 1; i <= 6; ++i)
        page.save(dir.filePath(QStringLiteral("book_%1.jpg").arg(i)), "JPG", 90);
    for (auto _ : state)
        if (ocrtest::runReader({ QStringLiteral("48"), QStringLiteral("1"), dir.filePath(QStringLiteral("*.jpg")), dir.filePath(QStringLiteral("book.pdf")) }) != 0)
            state.SkipWithError("the reader failed");
}
BENCHMARK(BM_ReaderSixPagesToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_OCRAssistWholeProcess(benchmark::State& state)
{
    ensureBinaryDir();
    QTemporaryDir dir;
    TOCRAssist assist(ocrtest::ocrFolder() + QStringLiteral("libocrassist.so"), dir.filePath(QStringLiteral("temp")));
    // Without the library the benchmark is reported as an error and the loop never runs.
    if (!assist.Loaded()) {
        state.SkipWithError("no clean-up library");
        return;
    }
    const TvxBitmap source(ocrtest::textPage(pageLines(), { 2048, 1536 }, 40, 1.5));
    for (auto _ : state) {
        // A fresh result each iteration, so no run reuses the previous output.
        TvxBitmap result;
        assist.ImageProcess(source, result, true, true, true, 20, 1, 0);
        // Marks the result's pixels as used, so the call cannot be dropped as dead code.
        benchmark::DoNotOptimize(result.image().constBits());
    }
}
BENCHMARK(BM_OCRAssistWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}
