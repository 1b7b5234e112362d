// From Play to the first sound at the output: the speech engine must begin a text, however long,
// within 100 ms. The output is a sink of our own that notes when its first buffer arrives.
#include "doctools/unitPowerTTS.h"
#include "platform/sys/Paths.h"

#include <benchmark/benchmark.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

#include <QDir>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>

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

void PlayToFirstBuffer(benchmark::State& state)
{
    gst_init(nullptr, nullptr);
    gst_element_register(nullptr, "firstbuffersink", GST_RANK_NONE, first_buffer_sink_get_type());
    qputenv("POWERTTS_SINK", "firstbuffersink");
    // The benchmarks sit one folder below the program folder.
    const QDir program(sys::AppPath() + QStringLiteral(".."));
    TPowerTTS_M tts(program.absoluteFilePath(QStringLiteral("libPowerTTS_M.so")), program.absoluteFilePath(QStringLiteral("libRecordTTS.so")));
    if (!tts.CanUse()) {
        state.SkipWithError("the speech engine could not be loaded from the program folder");
        return;
    }
    // A long text: nothing of it may be made before the first sound.
    QString text;
    for (int i = 0; i < int(state.range(0)); ++i)
        text += QString::fromUtf8("오늘은 날씨가 아주 좋습니다. 함께 책을 읽어 봅시다. ");
    tts.LoadEngine(ttsKorean, false, ttsOnDisk);
    for (auto _ : state) {
        {
            std::lock_guard g(Lock);
            FirstBuffer = false;
        }
        const auto start = std::chrono::steady_clock::now();
        tts.PlayTTS(0, WM_TTS_NOTIFY, text, QString(), ttsKorean, 3);
        std::unique_lock l(Lock);
        Arrived.wait_for(l, std::chrono::seconds(5), [] { return FirstBuffer; });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        l.unlock();
        state.SetIterationTime(took.count());
        tts.StopTTS();
    }
    qunsetenv("POWERTTS_SINK");
}

}

BENCHMARK(PlayToFirstBuffer)->Arg(1)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
