// Live video hand-over at 2048×1536: the capture engine's decode-into-slot and hand-over to the GUI
// thread, beside a bare GStreamer decode of the same stream, in the same run.
//
// The stream is made once by the built-in camera (30 JPEG frames of its moving scene). The engine is
// fed by a streaming thread that decodes each frame with the capture layer's decoder straight into the
// engine's frame slot; the GUI thread takes each frame and releases it at once. The peer is
//   gst-launch-1.0 multifilesrc ... ! jpegdec ! videoconvert ! video/x-raw,format=BGRx ! fakesink
// on the same frames, started from an argument vector; its CPU time per frame is taken from two runs
// of different lengths, so that its start-up cost cancels out.
#include "bench/support/CameraStream.h"
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/FrameDecoder.h"
#include "video/unitDShow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr int Width = 2048;
constexpr int Height = 1536;

const std::vector<std::vector<uint8_t>>& Stream()
{
    static const std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> out;
        capture::BuiltInScene scene(Width, Height);
        for (int i = 0; i < capture::BuiltInScene::LoopFrames; ++i)
            out.push_back(scene.frame(i, 10 * 3600 + i / 30));
        return out;
    }();
    return frames;
}

double ProcessCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A camera that plays the fixed stream as fast as the engine takes it.
class StreamLayer : public bench::StreamLayerBase {
public:
    StreamLayer()
        : StreamLayerBase(Width, Height)
    {
    }
    ~StreamLayer() override { Stop(); }
    bool Start(int, const TDSMediaType&, const QString&, int) override
    {
        running = true;
        feeder = std::thread([this] {
            capture::FrameDecoder decoder;
            const auto& frames = Stream();
            size_t i = 0;
            while (running) {
                const auto& jpeg = frames[i % frames.size()];
                if (decoder.deliver(jpeg.data(), jpeg.size(), *FSink) == capture::FrameDecoder::Result::Dropped)
                    std::this_thread::sleep_for(std::chrono::microseconds(50)); // a held slot: the camera's next frame
                else
                    ++i;
            }
        });
        return true;
    }
    bool Stop() override
    {
        running = false;
        if (feeder.joinable())
            feeder.join();
        return true;
    }

private:
    std::atomic<bool> running = false;
    std::thread feeder;
};

struct PeerRun {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    bool ok = false;
};

PeerRun RunBarePipeline(const QString& AFolder, int AFrames)
{
    const QByteArray location = "location=" + QFile::encodeName(AFolder) + "/%05d.jpg";
    const QByteArray stopIndex = "stop-index=" + QByteArray::number(int(Stream().size()) - 1);
    const QByteArray buffers = "num-buffers=" + QByteArray::number(AFrames);
    std::vector<QByteArray> args = { "gst-launch-1.0", "-q", "multifilesrc", location, "index=0", stopIndex, "loop=true",
        buffers, "caps=image/jpeg,framerate=(fraction)30/1", "!", "jpegdec", "!", "videoconvert", "!",
        "video/x-raw,format=BGRx", "!", "fakesink", "sync=false" };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    PeerRun run;
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallSeconds = double(wall.nsecsElapsed()) * 1e-9;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

struct PeerFigures {
    double cpuPerFrame = 0;
    double framesPerSecond = 0;
    bool ok = false;
};

const PeerFigures& Peer()
{
    static const PeerFigures figures = [] {
        PeerFigures f;
        QTemporaryDir dir;
        const auto& frames = Stream();
        for (size_t i = 0; i < frames.size(); ++i) {
            QFile out(dir.filePath(QString::asprintf("%05d.jpg", int(i))));
            if (!out.open(QIODevice::WriteOnly))
                return f;
            out.write(reinterpret_cast<const char*>(frames[i].data()), qint64(frames[i].size()));
        }
        constexpr int shortRun = 60, longRun = 360;
        const PeerRun a = RunBarePipeline(dir.path(), shortRun);
        const PeerRun b = RunBarePipeline(dir.path(), longRun);
        if (!a.ok || !b.ok)
            return f;
        f.cpuPerFrame = (b.cpuSeconds - a.cpuSeconds) / (longRun - shortRun);
        f.framesPerSecond = (longRun - shortRun) / (b.wallSeconds - a.wallSeconds);
        f.ok = f.cpuPerFrame > 0;
        return f;
    }();
    return figures;
}

void BM_EngineHandOverToGuiThread(benchmark::State& state)
{
    Stream();
    TDSVideo video(std::make_unique<StreamLayer>());
    int64_t delivered = 0;
    video.SetOnFrame([&](TDSVideo* s, const QImage& v) {
        benchmark::DoNotOptimize(v.constBits());
        ++delivered;
        s->FlushFrame();
    });
    video.SetVideoDeviceIndex(0);
    video.SetVideoFormatIndex(0);
    if (!video.Play()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    // Warm up: the slots are allocated on the first frame.
    while (delivered < 5)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double cpu0 = ProcessCpuSeconds();
    const int64_t start = delivered;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        const int64_t want = delivered + 1;
        while (delivered < want)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double seconds = double(wall.nsecsElapsed()) * 1e-9;
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double frames = double(delivered - start);
    video.Stop();

    const double cpuPerFrame = cpu / frames;
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1e3;
    const PeerFigures& peer = Peer();
    if (peer.ok) {
        state.counters["bare_gst_frames_per_s"] = peer.framesPerSecond;
        state.counters["bare_gst_cpu_ms_per_frame"] = peer.cpuPerFrame * 1e3;
        // At most 1 is the goal: the engine, hand-over included, costs no more CPU a frame than the bare decode.
        state.counters["cpu_ratio_engine_to_bare"] = cpuPerFrame / peer.cpuPerFrame;
    } else {
        state.counters["bare_gst_failed"] = 1;
    }
}
BENCHMARK(BM_EngineHandOverToGuiThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}
