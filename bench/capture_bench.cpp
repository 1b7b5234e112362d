// Preview decoding: the capture layer's path (appsink, then libjpeg-turbo straight into the
// consumer's buffer) against a plain GStreamer decode pipeline on the same 2048×1536 MJPG stream,
// and what the built-in camera itself costs per frame.
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/FrameDecoder.h"
#include "platform/capture/FrameSink.h"
#include "platform/capture/Gst.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/Pipeline.h"
#include <thread>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Width = 2048, Height = 1536, Frames = 60;

std::vector<std::vector<uint8_t>>& stream()
{
    static std::vector<std::vector<uint8_t>> frames = [] {
        capture::BuiltInPicture::reset();
        capture::BuiltInScene scene(Width, Height);
        std::vector<std::vector<uint8_t>> out;
        for (int i = 0; i < Frames; ++i)
            out.push_back(scene.frame(i, 3600 + i / 30));
        return out;
    }();
    return frames;
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

std::map<std::string, double> g_cpuPerFrameMs;

class BufferSink final : public capture::FrameSink {
public:
    uint8_t* acquireFrame(int width, int height, int& stride) override
    {
        if (m_pixels.size() != size_t(width) * height * 4)
            m_pixels.resize(size_t(width) * height * 4);
        stride = width * 4;
        return m_pixels.data();
    }
    void commitFrame() override { ++committed; }
    int committed = 0;

private:
    std::vector<uint8_t> m_pixels;
};

struct Decoding {
    capture::FrameDecoder decoder;
    BufferSink sink;
};

GstFlowReturn onSample(GstAppSink* appsink, gpointer data)
{
    auto* d = static_cast<Decoding*>(data);
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        d->decoder.deliver(map.data, map.size, d->sink);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// Pushes the whole stream through `pipeline` (which has an appsrc named "src") and waits for its end.
void runStream(GstElement* pipeline)
{
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstCaps* caps = gst_caps_new_simple("image/jpeg", "width", G_TYPE_INT, Width, "height", G_TYPE_INT, Height, "framerate",
        GST_TYPE_FRACTION, 30, 1, nullptr);
    g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, "block", TRUE, "max-buffers", guint64(4), nullptr);
    gst_caps_unref(caps);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    int i = 0;
    for (const auto& jpeg : stream()) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, jpeg.size(), nullptr);
        gst_buffer_fill(buffer, 0, jpeg.data(), jpeg.size());
        GST_BUFFER_PTS(buffer) = GST_SECOND * i++ / 30;
        GST_BUFFER_DURATION(buffer) = GST_SECOND / 30;
        gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* msg = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!msg || GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR)
        std::fprintf(stderr, "capture_bench: the pipeline did not finish\n");
    if (msg)
        gst_message_unref(msg);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
}

void report(benchmark::State& state, const char* name, double cpuSeconds, int64_t frames)
{
    const double perFrame = frames ? cpuSeconds * 1000.0 / double(frames) : 0;
    state.counters["cpu_ms_per_frame"] = perFrame;
    g_cpuPerFrameMs[name] = perFrame;
}

// Times whole passes of the stream through a pipeline described by `launch`; `decoding`, when
// given, is what its appsink named "sink" hands each sample to.
void timePasses(benchmark::State& state, const char* name, const char* launch, bool ourDecoder)
{
    capture::ensureGstreamer();
    stream();
    double cpu = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        Decoding decoding;
        GstElement* pipeline = gst_parse_launch(launch, nullptr);
        if (ourDecoder) {
            GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
            GstAppSinkCallbacks callbacks {};
            callbacks.new_sample = onSample;
            gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &decoding, nullptr);
            gst_object_unref(sink);
        }
        const double before = processCpuSeconds();
        runStream(pipeline);
        cpu += processCpuSeconds() - before;
        frames += ourDecoder ? decoding.sink.committed : Frames;
        gst_object_unref(pipeline);
    }
    report(state, name, cpu, frames);
}

// The preview branch as the capture pipeline builds it: appsink, then our decoder into the sink's buffer.
void BM_CapturePreviewDecode(benchmark::State& state)
{
    timePasses(state, "capture", "appsrc name=src ! queue ! appsink name=sink sync=false", true);
}
BENCHMARK(BM_CapturePreviewDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);

// The same stream through a plain GStreamer decode to the same pixel layout.
void BM_PlainGstreamerDecode(benchmark::State& state)
{
    timePasses(state, "gstreamer", "appsrc name=src ! jpegdec ! videoconvert ! video/x-raw,format=BGRx ! fakesink sync=false", false);
}
BENCHMARK(BM_PlainGstreamerDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3);

// The decoder alone, without GStreamer around it.
void BM_FrameDecoderOnly(benchmark::State& state)
{
    const auto& frames = stream();
    capture::FrameDecoder decoder;
    BufferSink sink;
    size_t i = 0;
    for (auto _ : state) {
        const auto& jpeg = frames[i++ % frames.size()];
        decoder.deliver(jpeg.data(), jpeg.size(), sink);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameDecoderOnly)->Unit(benchmark::kMillisecond);

// What the built-in camera spends on one 2048×1536 frame at 30 a second, the clock's once-a-second
// encode and the hand-over buffer included.
void BM_BuiltInCameraFrame(benchmark::State& state)
{
    capture::ensureGstreamer();
    capture::BuiltInPicture::reset();
    capture::BuiltInScene scene(Width, Height);
    scene.frame(0, 0); // the page is encoded once, when the camera starts
    int64_t i = 0;
    const double before = processCpuSeconds();
    for (auto _ : state) {
        const auto& jpeg = scene.frame(i, int(i / 30));
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, jpeg.size(), nullptr);
        gst_buffer_fill(buffer, 0, jpeg.data(), jpeg.size());
        gst_buffer_unref(buffer);
        ++i;
    }
    report(state, "camera", processCpuSeconds() - before, i);
    state.counters["share_of_a_core_at_30fps"] = g_cpuPerFrameMs["camera"] * 30 / 1000.0;
}
BENCHMARK(BM_BuiltInCameraFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A picture property change: the built-in camera encodes its page and the ball's loop again.
void BM_BuiltInCameraPropertyChange(benchmark::State& state)
{
    capture::BuiltInPicture::reset();
    capture::BuiltInScene scene(Width, Height);
    scene.frame(0, 0);
    int32_t brightness = 0;
    for (auto _ : state) {
        capture::BuiltInPicture::setValue(0, brightness = brightness == 10 ? -10 : 10);
        benchmark::DoNotOptimize(scene.frame(0, 0).data());
    }
    capture::BuiltInPicture::reset();
}
BENCHMARK(BM_BuiltInCameraPropertyChange)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}

// The whole live path as the viewer runs it: the built-in camera at 2048×1536 and 30 frames a
// second through capture::Pipeline into a sink, CPU of every thread counted, per frame shown.
void BM_LivePreviewPipeline(benchmark::State& state)
{
    const capture::VideoDevice camera = capture::DeviceCatalogue::builtInCamera();
    capture::VideoFormat format;
    for (const auto& f : camera.formats)
        if (f.width == Width && f.height == Height)
            format = f;
    double cpu = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        BufferSink sink;
        capture::Pipeline pipeline;
        pipeline.setFrameSink(&sink);
        if (!pipeline.start(camera, format)) {
            state.SkipWithError(pipeline.errorText().toStdString().c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // past the first page encode
        pipeline.setFrameSink(nullptr);
        BufferSink counted;
        pipeline.setFrameSink(&counted);
        const double before = processCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        pipeline.setFrameSink(nullptr);
        cpu += processCpuSeconds() - before;
        frames += counted.committed;
        pipeline.stop();
    }
    report(state, "live", cpu, frames);
    state.counters["frames_per_second"] = double(frames) / (3.0 * double(state.iterations()));
    state.counters["share_of_a_core"] = g_cpuPerFrameMs["live"] * double(frames) / (3000.0 * double(state.iterations()));
}
BENCHMARK(BM_LivePreviewPipeline)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // the built-in camera draws its page with Qt
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_cpuPerFrameMs.count("capture") && g_cpuPerFrameMs.count("gstreamer") && g_cpuPerFrameMs["gstreamer"] > 0)
        std::printf("CPU per 2048x1536 frame: capture path %.2f ms, plain GStreamer %.2f ms, ratio %.2f\n",
            g_cpuPerFrameMs["capture"], g_cpuPerFrameMs["gstreamer"], g_cpuPerFrameMs["capture"] / g_cpuPerFrameMs["gstreamer"]);
    if (g_cpuPerFrameMs.count("live"))
        std::printf("Live preview through capture::Pipeline (built-in camera, 2048x1536 at 30 fps): %.2f ms CPU per frame\n",
            g_cpuPerFrameMs["live"]);
    if (g_cpuPerFrameMs.count("camera"))
        std::printf("Built-in camera: %.3f ms CPU per 2048x1536 frame, %.1f%% of one core at 30 fps\n", g_cpuPerFrameMs["camera"],
            g_cpuPerFrameMs["camera"] * 30 / 10.0);
    return 0;
}
