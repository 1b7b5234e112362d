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
// Two sets of pages. The tuning set (BM_CameraPage) is what the reader's choices were made on; the
// held-out set (BM_HeldOutPage, texts of HeldOutPassages.h) is only measured. Held-out pages are
// notices and lessons in NanumGothic and NanumMyeongjo, 2048x1536 at 34-pixel type and 2480x3508
// at 46, level and turned 1.5-3 degrees, lit evenly and by a lamp to one side (the far corner at
// 0.6-0.8 of full light). Their counters: cer the reader's (language 48; English pages 0, cer48
// the same page read as 48), best_bare the best of bare `tesseract` over `-l kor` and
// `-l kor+eng` (English pages `-l eng` and `-l kor+eng`), default layout and `--psm 6`, default
// and Sauvola thresholding, each on the page straightened by its true angle and saved
// losslessly; over_best cer - best_bare; mixed_ok the share of the words holding Latin letters
// and Hangul (mixed_n of them) read exactly right; t_both and time_x2 as on the tuning pages.
// Goals on held-out pages: over_best <= 0.5; pages with mixed words cer <= 5 and mixed_ok >= 90;
// time_x2 <= 1.3.
// Goals on tuning pages: cer <= tess on every page; <= 1 % English, <= 3 % Korean; Korean pages at most tess_kor +
// 0.5; pages of English words against Korean particles (attached_) <= 5 %; a turned page at most
// one point above the same page level; time_x <= 1.3, time_x2 <= 1.3; skew_err <= 0.2.
#include "platform/sys/DynamicLibrary.h"
#include "tests/support/CameraPages.h"
#include "tests/support/HeldOutPassages.h"
#include "tests/support/OcrPages.h"
#include "tests/support/ReadingPassages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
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
    { "dates_sans", "NanumGothic", ocrtest::datesPassage, true },
    { "dates_serif", "NanumMyeongjo", ocrtest::datesPassage, true },
    { "lab_sans", "NanumGothic", ocrtest::labPassage, true },
    { "lab_serif", "NanumMyeongjo", ocrtest::labPassage, true },
    { "apps_sans", "NanumGothic", ocrtest::appsPassage, true },
    { "apps_serif", "NanumMyeongjo", ocrtest::appsPassage, true },
    { "measures_sans", "NanumGothic", ocrtest::measuresPassage, true },
    { "measures_serif", "NanumMyeongjo", ocrtest::measuresPassage, true },
    { "names_sans", "NanumGothic", ocrtest::namesPassage, true },
    { "names_serif", "NanumMyeongjo", ocrtest::namesPassage, true },
    { "units_sans", "NanumGothic", ocrtest::unitsPassage, true },
    { "units_serif", "NanumMyeongjo", ocrtest::unitsPassage, true },
    { "particles_sans", "NanumGothic", ocrtest::particlesPassage, true },
    { "particles_serif", "NanumMyeongjo", ocrtest::particlesPassage, true },
    { "tools_sans", "NanumGothic", ocrtest::toolsPassage, true },
    { "tools_serif", "NanumMyeongjo", ocrtest::toolsPassage, true },
    { "formulas_sans", "NanumGothic", ocrtest::formulasPassage, true },
    { "formulas_serif", "NanumMyeongjo", ocrtest::formulasPassage, true },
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

// The page as the camera's JPEG in `dir`, or empty when it cannot be written. With
// VORNVIEW_BENCH_PAGES set, it and its reference are also kept there as <name>.jpg and .txt.
QString savedPage(const ocrtest::CameraPage& made, const QTemporaryDir& dir, const QString& name)
{
    const QString page = dir.filePath(QStringLiteral("page.jpg"));
    if (!made.picture.save(page, "JPG", 88))
        return {};
    if (const QString keep = qEnvironmentVariable("VORNVIEW_BENCH_PAGES"); !keep.isEmpty()) {
        const QString base = keep + u'/' + name;
        QFile::copy(page, base + QStringLiteral(".jpg"));
        QFile text(base + QStringLiteral(".txt"));
        if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
            text.write(made.lines.join(QLatin1Char('\n')).toUtf8());
    }
    return page;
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

Timed tesseract(const QString& page, const QString& dir, const char* model, const QStringList& options = {})
{
    const QString base = dir + QStringLiteral("/tess");
    return timedRun(QStringLiteral("tesseract"), QStringList { page, base, QStringLiteral("-l"), QString::fromLatin1(model) } + options,
        base + QStringLiteral(".txt"), true);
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

// Words holding Latin letters and Hangul, as the reference sets them.
QStringList mixedWords(const QString& reference)
{
    QStringList out;
    for (const QString& w : ocrtest::wordsOf(reference)) {
        const bool latin = std::any_of(w.begin(), w.end(), [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
        const bool hangul = std::any_of(w.begin(), w.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
        if (latin && hangul)
            out += w;
    }
    return out;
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
    const QString page = savedPage(made, dir, QStringLiteral("%1_%2").arg(QString::fromLatin1(sample.name)).arg(int(angle)));
    if (page.isEmpty()) {
        state.SkipWithError("cannot write the page");
        return;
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
        if (const QStringList mixed = mixedWords(reference); !mixed.isEmpty())
            state.counters["mixed_ok"] = 100 * ocrtest::wordShare(mixed, read.text);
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


// The held-out pages: each text in each font, six ways. A pair of pages differs only in its light.
struct HeldOutText {
    const char* name;
    QStringList (*passage)();
    bool korean;
};

const HeldOutText kHeldOutTexts[] = {
    { "notice", ocrtest::noticeHeldOut, true },
    { "science", ocrtest::scienceHeldOut, true },
    { "computer", ocrtest::computerHeldOut, true },
    { "english", ocrtest::englishHeldOut, false },
};

struct HeldOutFont {
    const char* name;
    const char* family;
    double turned; // degrees on the 2048x1536 pages
    double turnedA4; // on the 2480x3508 ones
};

const HeldOutFont kHeldOutFonts[] = {
    { "gothic", "NanumGothic", 2.5, -1.5 },
    { "myeongjo", "NanumMyeongjo", -3, 2 },
};

struct HeldOutWay {
    const char* name;
    bool a4;
    bool turned;
    double farLight;
    QPointF lampAt;
};

const HeldOutWay kHeldOutWays[] = {
    { "level", false, false, 1, {} },
    { "level_lit", false, false, 0.7, { 0, 0 } },
    { "turned", false, true, 1, {} },
    { "turned_lit", false, true, 0.6, { 1, 0 } },
    { "a4_turned", true, true, 1, {} },
    { "a4_turned_lit", true, true, 0.8, { 0, 1 } },
};

// The page turned back by `angle` (what the camera's sheet was turned by) onto white, saved
// losslessly: bare Tesseract gives up on many turned pages, and would be measured on that alone.
QString straightenedCopy(const QImage& picture, double angle, const QString& path)
{
    QImage level(picture.size(), QImage::Format_Grayscale8);
    level.fill(Qt::white);
    QPainter p(&level);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(picture.width() / 2.0, picture.height() / 2.0);
    p.rotate(angle);
    p.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    p.drawImage(0, 0, picture);
    p.end();
    return level.save(path, "PNG") ? path : QString();
}

// The best character error rate of bare Tesseract over its models, layouts and thresholdings. Not
// timed, so two run at once, one on each of the two cores.
double bestBare(const QString& level, const QString& dir, bool korean, const QString& reference)
{
    const char* const models[] = { korean ? "kor" : "eng", "kor+eng" };
    const QStringList layouts[] = { {}, { QStringLiteral("--psm"), QStringLiteral("6") } };
    const QStringList thresholds[] = { {}, { QStringLiteral("-c"), QStringLiteral("thresholding_method=2") } };
    std::vector<QStringList> runs;
    for (const char* model : models)
        for (const QStringList& layout : layouts)
            for (const QStringList& threshold : thresholds)
                runs.push_back(QStringList { QStringLiteral("-l"), QString::fromLatin1(model) } + layout + threshold);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    double best = 1;
    for (size_t i = 0; i < runs.size(); i += 2) {
        QProcess pair[2];
        for (size_t k = 0; k < 2 && i + k < runs.size(); ++k) {
            pair[k].setProcessEnvironment(env);
            pair[k].start(QStringLiteral("tesseract"), QStringList { level, dir + QStringLiteral("/bare%1").arg(k) } + runs[i + k]);
        }
        for (size_t k = 0; k < 2 && i + k < runs.size(); ++k)
            if (pair[k].waitForFinished(300000) && pair[k].exitCode() == 0)
                best = std::min(best, ocrtest::characterErrorRate(reference, readText(dir + QStringLiteral("/bare%1.txt").arg(k))));
    }
    return best;
}

void BM_HeldOutPage(benchmark::State& state, HeldOutText text, HeldOutFont font, HeldOutWay way, quint32 seed)
{
    ensureBinaryDir();
    QTemporaryDir dir;
    ocrtest::CameraLook look;
    if (way.a4) {
        look.size = { 2480, 3508 };
        look.pixelSize = 46;
    }
    look.skewDegrees = way.turned ? (way.a4 ? font.turnedA4 : font.turned) : 0;
    look.farLight = way.farLight;
    look.lampAt = way.lampAt;
    look.seed = seed;
    const ocrtest::CameraPage made = ocrtest::cameraPage(text.passage(), QString::fromLatin1(font.family), look);
    const QString reference = made.lines.join(QLatin1Char('\n'));
    const QString page = savedPage(made, dir,
        QStringLiteral("heldout_%1_%2_%3").arg(QString::fromLatin1(text.name), QString::fromLatin1(font.name), QString::fromLatin1(way.name)));
    if (page.isEmpty()) {
        state.SkipWithError("cannot write the page");
        return;
    }
    const QString level = straightenedCopy(made.picture, look.skewDegrees, dir.filePath(QStringLiteral("level.png")));
    if (level.isEmpty()) {
        state.SkipWithError("cannot write the straightened page");
        return;
    }
    for (auto _ : state) {
        std::vector<Timed> reads, boths;
        for (int k = 0; k < kTimedRuns; ++k) {
            reads.push_back(reader(page, dir.path(), text.korean ? "48" : "0"));
            boths.push_back(tesseract(page, dir.path(), "kor+eng"));
        }
        const Timed read = median(reads);
        const Timed both = median(boths);
        if (read.seconds < 0 || both.seconds < 0) {
            state.SkipWithError("a reading failed");
            return;
        }
        const double cer = 100 * ocrtest::characterErrorRate(reference, read.text);
        const double best = 100 * bestBare(level, dir.path(), text.korean, reference);
        state.counters["cer"] = cer;
        state.counters["best_bare"] = best;
        state.counters["over_best"] = cer - best;
        state.counters["t_reader"] = read.seconds;
        state.counters["t_both"] = both.seconds;
        state.counters["time_x2"] = read.seconds / both.seconds;
        if (const QStringList mixed = mixedWords(reference); !mixed.isEmpty()) {
            state.counters["mixed_n"] = double(mixed.size());
            state.counters["mixed_ok"] = 100 * ocrtest::wordShare(mixed, read.text);
        }
        if (!text.korean) {
            const Timed asKorean = reader(page, dir.path(), "48");
            state.counters["cer48"] = asKorean.seconds < 0 ? 100 : 100 * ocrtest::characterErrorRate(reference, asKorean.text);
        }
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
    quint32 seed = 100;
    for (const HeldOutText& t : kHeldOutTexts)
        for (const HeldOutFont& f : kHeldOutFonts)
            for (const HeldOutWay& w : kHeldOutWays) {
                // The two pages of a pair, evenly lit and lit by the lamp, share the noise.
                if (w.farLight >= 1)
                    ++seed;
                benchmark::RegisterBenchmark((std::string("BM_HeldOutPage/") + t.name + "_" + f.name + "/" + w.name).c_str(),
                    BM_HeldOutPage, t, f, w, seed)
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime()
                    ->Iterations(1);
            }
    return true;
}();

}
