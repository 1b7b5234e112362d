// The live picture's path from the capture engine to pixels: a frame handed over by the engine,
// taken by the video window and painted into its offscreen window, at zoom 1, zoom 3 and turned by
// 90 degrees; beside it, a plain smooth QImage draw of the same frame scaled to fit a window-sized
// picture. Reported per frame, with the ratio to the plain draw.
#include "tests/video/FakeCaptureLayer.h"
#include "video/u_video.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr int FrameWidth = 2048, FrameHeight = 1536, WindowWidth = 1920, WindowHeight = 1080;

std::map<std::string, double> g_msPerFrame;

// Qt may spread a smooth scale over worker threads: the whole process's CPU time is what counts.
double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void SetProcessCpuPerFrame(benchmark::State& st, double startSeconds)
{
    if (st.iterations() > 0)
        st.counters["process_cpu_ms"] = 1000.0 * (processCpuSeconds() - startSeconds) / double(st.iterations());
}

QImage& pattern()
{
    static QImage image = [] {
        QImage p(FrameWidth, FrameHeight, QImage::Format_RGB32);
        QPainter painter(&p);
        QLinearGradient g(0, 0, FrameWidth, FrameHeight);
        g.setColorAt(0, QColor(240, 240, 230));
        g.setColorAt(1, QColor(60, 90, 140));
        painter.fillRect(p.rect(), g);
        painter.setPen(Qt::black);
        for (int y = 0; y < FrameHeight; y += 48)
            painter.drawText(20, y + 30, QStringLiteral("A page of text under the camera, line %1").arg(y / 48));
        return p;
    }();
    return image;
}

struct Bench {
    FakeCaptureLayer::State state;
    ui::FormPtr<TVideoForm> form;

    Bench()
    {
        state.Video.push_back({ "Bench camera", { Mjpg(FrameWidth, FrameHeight) } });
        form = ui::Form::create<TVideoForm>(std::make_unique<FakeCaptureLayer>(state));
        form->setBounds(0, 0, WindowWidth, WindowHeight);
        form->show();
        form->DSVideo()->SetCurrentVideoDevice("Bench camera");
        form->OpenVideoWith("Bench camera", form->DSVideo()->GetLFbySF("2048X1536"));
        if (!form->DSVideo()->IsPlaying() || form->ImgFrame->width() != FrameWidth)
            std::fprintf(stderr, "the bench camera did not start\n");
        // The first frame: the pattern decoded into the engine's slot once; later frames reuse it.
        int stride = 0;
        uint8_t* p = state.Sink->acquireFrame(FrameWidth, FrameHeight, stride);
        for (int y = 0; y < FrameHeight; ++y)
            std::memcpy(p + y * stride, pattern().constScanLine(y), size_t(FrameWidth) * 4);
        state.Sink->commitFrame();
        QCoreApplication::processEvents();
    }

    // One frame: the engine takes it into its slot (no decode here) and posts it; the window takes
    // it and paints.
    void Frame()
    {
        int stride = 0;
        if (state.Sink->acquireFrame(FrameWidth, FrameHeight, stride))
            state.Sink->commitFrame();
        QCoreApplication::processEvents();
        form->nativeWidget()->repaint();
    }
};

void RunWindow(benchmark::State& st, float zoom, float angle)
{
    Bench b;
    b.form->SetZoom(zoom);
    b.form->SetRotateAngle(angle);
    b.Frame();
    const double start = processCpuSeconds();
    for (auto _ : st)
        b.Frame();
    SetProcessCpuPerFrame(st, start);
}

void BM_Window_Zoom1(benchmark::State& st) { RunWindow(st, 1.0f, 0); }
void BM_Window_Zoom3(benchmark::State& st) { RunWindow(st, 3.0f, 0); }
void BM_Window_Rotate90(benchmark::State& st) { RunWindow(st, 1.0f, 90); }

// The plain draw: the whole frame scaled smoothly to fit a window-sized picture, the way a simple
// viewer shows a camera.
void BM_PlainScaledDraw(benchmark::State& st)
{
    QImage target(WindowWidth, WindowHeight, QImage::Format_RGB32);
    const QImage& frame = pattern();
    const double fit = std::min(double(WindowWidth) / FrameWidth, double(WindowHeight) / FrameHeight);
    const QRectF place((WindowWidth - FrameWidth * fit) / 2, (WindowHeight - FrameHeight * fit) / 2, FrameWidth * fit, FrameHeight * fit);
    const double start = processCpuSeconds();
    for (auto _ : st) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, frame);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    SetProcessCpuPerFrame(st, start);
}

BENCHMARK(BM_PlainScaledDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Zoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Zoom3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Rotate90)->Unit(benchmark::kMillisecond);

// Collects each run's process CPU time per frame so that the ratios can be printed at the end;
// CPU time holds steady on a busy machine where wall time does not.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (const auto c = r.counters.find("process_cpu_ms"); r.iterations > 0 && c != r.counters.end())
                g_msPerFrame[r.benchmark_name()] = c->second.value;
    }
};

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = g_msPerFrame.find("BM_PlainScaledDraw");
    if (plain != g_msPerFrame.end() && plain->second > 0)
        for (const auto& [name, ms] : g_msPerFrame)
            if (name != plain->first)
                std::printf("%-32s %8.2f ms/frame  ratio to plain scaled draw %.2f\n", name.c_str(), ms, ms / plain->second);
    benchmark::Shutdown();
    return 0;
}
