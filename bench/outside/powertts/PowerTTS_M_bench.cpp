// From Play to the first sound at the output: the speech engine must begin a text, however long,
// within 100 ms. The output is a sink of our own that notes when its first buffer arrives.
//
// FirstPlayToFirstBuffer: the first play of a process, as a teacher's first Play after the program
// starts: each in a fresh process of this bench (the engine loaded beforehand, GStreamer's sound
// elements not yet). WarmPlayToFirstBuffer: the plays that follow one in the same process.
//   flock /tmp/bench.lock taskset -c 6,7 build/bench/b_PowerTTS_M_bench
#include "doctools/unitPowerTTS.h"
#include "platform/sys/Paths.h"

#include "support/RunBenchmarks.h"

#include <benchmark/benchmark.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

std::mutex Lock;
std::condition_variable Arrived;
bool FirstBuffer = false;

struct FirstBufferSink {
    GstBaseSink parent;
};
struct FirstBufferSinkClass {
    GstBaseSinkClass parent;
};

G_DEFINE_TYPE(FirstBufferSink, first_buffer_sink, GST_TYPE_BASE_SINK)

GstFlowReturn Render(GstBaseSink*, GstBuffer*)
{
    {
        std::lock_guard g(Lock);
        FirstBuffer = true;
    }
    Arrived.notify_all();
    return GST_FLOW_OK;
}

void first_buffer_sink_class_init(FirstBufferSinkClass* k)
{
    static GstStaticPadTemplate pad = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(k), &pad);
    gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(k), "first buffer", "Sink/Audio", "notes the first buffer", "bench");
    GST_BASE_SINK_CLASS(k)->render = Render;
    GST_BASE_SINK_CLASS(k)->preroll = Render;
}

void first_buffer_sink_init(FirstBufferSink* s) { gst_base_sink_set_sync(GST_BASE_SINK(s), FALSE); }

// The engine with its Korean voice loaded and our sink as its output; nullptr when it cannot be
// loaded from the program folder.
std::unique_ptr<TPowerTTS_M> LoadedEngine()
{
    gst_init(nullptr, nullptr);
    gst_element_register(nullptr, "firstbuffersink", GST_RANK_NONE, first_buffer_sink_get_type());
    qputenv("POWERTTS_SINK", "firstbuffersink");
    // The benchmarks sit one folder below the program folder.
    const QDir program(sys::AppPath() + QStringLiteral(".."));
    auto tts = std::make_unique<TPowerTTS_M>(program.absoluteFilePath(QStringLiteral("libPowerTTS_M.so")), program.absoluteFilePath(QStringLiteral("libRecordTTS.so")));
    if (!tts->CanUse())
        return nullptr;
    tts->LoadEngine(ttsKorean, false, ttsOnDisk);
    return tts;
}

// A long text: nothing of it may be made before the first sound.
QString Text(int ARepeats)
{
    QString text;
    for (int i = 0; i < ARepeats; ++i)
        text += QString::fromUtf8("오늘은 날씨가 아주 좋습니다. 함께 책을 읽어 봅시다. ");
    return text;
}

// Play to the first buffer at the output, in milliseconds; nothing when none came within 5 s.
std::optional<double> TimedPlay(TPowerTTS_M& ATts, const QString& AText)
{
    {
        std::lock_guard g(Lock);
        FirstBuffer = false;
    }
    const auto start = std::chrono::steady_clock::now();
    ATts.PlayTTS(0, WM_TTS_NOTIFY, AText, QString(), ttsKorean, 3);
    std::unique_lock l(Lock);
    const bool arrived = Arrived.wait_for(l, std::chrono::seconds(5), [] { return FirstBuffer; });
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    l.unlock();
    ATts.StopTTS();
    if (!arrived)
        return std::nullopt;
    return took.count();
}

constexpr const char* FirstPlayOption = "--first-play=";

// The child's side of FirstPlayToFirstBuffer: one play, its time on the standard output.
int FirstPlay(int ARepeats)
{
    const std::unique_ptr<TPowerTTS_M> tts = LoadedEngine();
    if (!tts) {
        std::fprintf(stderr, "the speech engine could not be loaded from the program folder\n");
        return 1;
    }
    const std::optional<double> ms = TimedPlay(*tts, Text(ARepeats));
    if (!ms) {
        std::fprintf(stderr, "no sound within 5 s\n");
        return 1;
    }
    std::printf("%.6f\n", *ms);
    return 0;
}

void Report(benchmark::State& state, std::vector<double> AMs)
{
    if (AMs.empty())
        return;
    std::sort(AMs.begin(), AMs.end());
    state.counters["min_ms"] = AMs.front();
    state.counters["p50_ms"] = AMs[AMs.size() / 2];
    state.counters["max_ms"] = AMs.back();
}

void FirstPlayToFirstBuffer(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(FirstPlayOption) + QString::number(state.range(0))});
        bool ok = false;
        const double took = child.waitForFinished(30000) && child.exitCode() == 0 ? child.readAllStandardOutput().trimmed().toDouble(&ok) : 0;
        if (!ok) {
            state.SkipWithError("a first play gave no sound (see its error above)");
            return;
        }
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    Report(state, ms);
}

void WarmPlayToFirstBuffer(benchmark::State& state)
{
    const std::unique_ptr<TPowerTTS_M> tts = LoadedEngine();
    if (!tts) {
        state.SkipWithError("the speech engine could not be loaded from the program folder");
        return;
    }
    const QString text = Text(int(state.range(0)));
    // The process's first play, which FirstPlayToFirstBuffer times.
    TimedPlay(*tts, text);
    std::vector<double> ms;
    for (auto _ : state) {
        const std::optional<double> took = TimedPlay(*tts, text);
        if (!took) {
            state.SkipWithError("a play gave no sound within 5 s");
            break;
        }
        ms.push_back(*took);
        state.SetIterationTime(*took / 1000);
    }
    qunsetenv("POWERTTS_SINK");
    Report(state, ms);
}

}

BENCHMARK(FirstPlayToFirstBuffer)->Arg(1)->Arg(2000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WarmPlayToFirstBuffer)->Arg(1)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], FirstPlayOption, std::strlen(FirstPlayOption)) == 0)
            return FirstPlay(std::atoi(argv[i] + std::strlen(FirstPlayOption)));
    return runBenchmarks(argc, argv);
}
