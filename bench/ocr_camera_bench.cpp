// Recognition of printed pages as the document camera sees them, beside bare Tesseract on the same
// page in the same run. Pin it to two cores; both sides run with one OpenMP thread:
//   taskset -c 6,7 build/bench/b_ocr_camera_bench
// Each page is English (serif, sans) or Korean (serif, sans) or Korean with English words, level or
// turned 1, 2 or 3 degrees either way, slightly blurred and noisy, JPEG quality 88.
// Counters: cer the reader's character error rate in percent, tess the same for `tesseract` with
// default settings (English pages with eng; Korean pages with kor and with kor+eng, the better
// counted; tess_kor with kor alone), time_x the reader's time over that of `tesseract` with one
// model on the same page, time_x2 over that with kor+eng (t_both),
// time_xl over that on the same text level (on a turned page `tesseract` often gives up early and
// fast), skew_err how far the clean-up library's GetSkewAngle is off.
// With VORNVIEW_BENCH_PAGES naming a folder, each page and its reference text are kept there as
// <sample>_<angle>.jpg and .txt, to try the reader on them by hand. A subset of the pages runs with
// --benchmark_filter, e.g. --benchmark_filter=attached_ or --benchmark_filter='_serif/(0|-3)/'.
// Goals: cer <= tess on every page; <= 1 % English, <= 3 % Korean; Korean pages at most tess_kor +
// 0.5; pages of English words against Korean particles (attached_) <= 5 %; a turned page at most
// one point above the same page level; time_x <= 1.3, time_x2 <= 1.3; skew_err <= 0.2.
#include "platform/sys/DynamicLibrary.h"
#include "tests/support/CameraPages.h"
#include "tests/support/OcrPages.h"
#include "tests/support/ReadingPassages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

struct Sample {
    const char* name;
    const char* family;
    QStringList (*passage)();
    bool korean;
};

const Sample kSamples[] = {
    { "en_sans", "DejaVu Sans", ocrtest::englishPassage, false },
    { "en_serif", "DejaVu Serif", ocrtest::englishPassage, false },
    { "ko_sans", "NanumGothic", ocrtest::koreanPassage, true },
    { "ko_serif", "NanumMyeongjo", ocrtest::koreanPassage, true },
    { "mixed_sans", "NanumGothic", ocrtest::mixedPassage, true },
    { "mixed_serif", "NanumMyeongjo", ocrtest::mixedPassage, true },
    { "spring_sans", "NanumGothic", ocrtest::springPassage, true },
    { "spring_serif", "NanumMyeongjo", ocrtest::springPassage, true },
    { "attached_sans", "NanumGothic", ocrtest::attachedPassage, true },
    { "attached_serif", "NanumMyeongjo", ocrtest::attachedPassage, true },
};
const double kAngles[] = { 0, 1, -1, 2, -2, 3, -3 };

void ensureBinaryDir()
{
    if (qEnvironmentVariableIsEmpty("VORNVIEW_BINARY_DIR"))
        qputenv("VORNVIEW_BINARY_DIR", QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Timed {
    QString text;
    double seconds = -1;
};

Timed timedRun(const QString& program, const QStringList& args, const QString& out, bool oneThread)
{
    QFile::remove(out);
    QProcess p;
    if (oneThread) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
    }
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    return { readText(out), double(clock.nsecsElapsed()) / 1e9 };
}

Timed tesseract(const QString& page, const QString& dir, const char* model)
{
    const QString base = dir + QStringLiteral("/tess");
    return timedRun(QStringLiteral("tesseract"), { page, base, QStringLiteral("-l"), QString::fromLatin1(model) }, base + QStringLiteral(".txt"), true);
}

Timed reader(const QString& page, const QString& dir, const char* code)
{
    const QString out = dir + QStringLiteral("/reader.txt");
    return timedRun(ocrtest::readerPath(), { QString::fromLatin1(code), QStringLiteral("2"), page, out }, out, false);
}

constexpr int kTimedRuns = 3;

// The run of median time, or a failed one if any failed.
Timed median(std::vector<Timed> runs)
{
    if (std::any_of(runs.begin(), runs.end(), [](const Timed& t) { return t.seconds < 0; }))
        return {};
    std::sort(runs.begin(), runs.end(), [](const Timed& a, const Timed& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

using GetSkewAngleFn = double (*)(const char*);

void BM_CameraPage(benchmark::State& state, Sample sample, double angle)
{
    ensureBinaryDir();
    QTemporaryDir dir;
    ocrtest::CameraLook look;
    look.skewDegrees = angle;
    const ocrtest::CameraPage made = ocrtest::cameraPage(sample.passage(), QString::fromLatin1(sample.family), look);
    const QString reference = made.lines.join(QLatin1Char('\n'));
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    if (!made.picture.save(page, "JPG", 88)) {
        state.SkipWithError("cannot write the page");
        return;
    }
    if (const QString keep = qEnvironmentVariable("VORNVIEW_BENCH_PAGES"); !keep.isEmpty()) {
        const QString base = keep + QStringLiteral("/%1_%2").arg(QString::fromLatin1(sample.name)).arg(int(angle));
        QFile::copy(page, base + QStringLiteral(".jpg"));
        QFile text(base + QStringLiteral(".txt"));
        if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
            text.write(reference.toUtf8());
    }
    sys::DynamicLibrary assist;
    const auto getSkewAngle = assist.open(ocrtest::ocrFolder() + QStringLiteral("libocrassist.so"))
        ? assist.symbol<GetSkewAngleFn>("GetSkewAngle")
        : nullptr;
    for (auto _ : state) {
        // Bare Tesseract with the model of the page's language; Korean pages with both ways. The
        // two timed sides take turns, a few times each, and each keeps its median: one run of a
        // second is at the mercy of whatever else the machine did in that second.
        std::vector<Timed> singles, reads, boths;
        for (int k = 0; k < kTimedRuns; ++k) {
            singles.push_back(tesseract(page, dir.path(), sample.korean ? "kor" : "eng"));
            reads.push_back(reader(page, dir.path(), sample.korean ? "48" : "0"));
            if (sample.korean)
                boths.push_back(tesseract(page, dir.path(), "kor+eng"));
        }
        const Timed single = median(singles);
        const Timed read = median(reads);
        const Timed both = sample.korean ? median(boths) : Timed {};
        if (single.seconds < 0 || read.seconds < 0 || (sample.korean && both.seconds < 0)) {
            state.SkipWithError("a reading failed");
            return;
        }
        const double tessSingle = ocrtest::characterErrorRate(reference, single.text);
        double tess = tessSingle;
        if (sample.korean) {
            tess = std::min(tess, ocrtest::characterErrorRate(reference, both.text));
            // The reader against `tesseract` with the two models it reads with.
            state.counters["tess_kor"] = 100 * tessSingle;
            state.counters["t_both"] = both.seconds;
            state.counters["time_x2"] = read.seconds / both.seconds;
        }
        state.counters["cer"] = 100 * ocrtest::characterErrorRate(reference, read.text);
        state.counters["tess"] = 100 * tess;
        state.counters["t_reader"] = read.seconds;
        state.counters["t_tess"] = single.seconds;
        state.counters["time_x"] = read.seconds / single.seconds;
        // Level pages come first, each sample's before its turned ones.
        static std::map<std::string, double> levelSeconds;
        if (angle == 0)
            levelSeconds[sample.name] = single.seconds;
        if (levelSeconds.count(sample.name))
            state.counters["time_xl"] = read.seconds / levelSeconds[sample.name];
        // English pages are also read as Korean with English, as a Korean classroom would.
        if (!sample.korean) {
            const Timed asKorean = reader(page, dir.path(), "48");
            state.counters["cer48"] = asKorean.seconds < 0 ? 100 : 100 * ocrtest::characterErrorRate(reference, asKorean.text);
        }
        if (getSkewAngle)
            state.counters["skew_err"] = std::fabs(getSkewAngle(QFile::encodeName(page).constData()) - angle);
    }
}

const bool kRegistered = [] {
    for (const Sample& s : kSamples)
        for (double a : kAngles)
            benchmark::RegisterBenchmark((std::string("BM_CameraPage/") + s.name + "/" + std::to_string(int(a))).c_str(),
                BM_CameraPage, s, a)
                ->Unit(benchmark::kSecond)
                ->UseRealTime()
                ->Iterations(1);
    return true;
}();

}
