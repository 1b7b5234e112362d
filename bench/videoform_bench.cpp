// The live picture's path on the GUI thread: a camera frame (2048×1536, the detail of a real page
// with sensor noise, JPEG 4:2:2 at quality 85) decoded on a streaming thread into the engine's slot,
// handed over, taken by the video window and painted in a 1920×1080 window, at zoom 1, zoom 3 and
// turned by 90 degrees.
//
// Each case runs two windows side by side in the same run, a frame to each in turn: the window as it
// is, and the window as it was (the baseline, kept here: the frame copied into the picture's own
// buffer, then painted straight through the turned or zoomed transform, in a view that filled its
// viewport before every paint). Reported per frame: the GUI thread's CPU time, the whole process's CPU time (decoding
// included) and wall time; then the ratios, the largest pixel difference between the two paths, and
// the memory each path adds, every memory figure measured in a fresh process.
#include "bench/support/CameraStream.h"
#include "video/u_video.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr int FrameWidth = 2048, FrameHeight = 1536, WindowWidth = 1920, WindowHeight = 1080;

const std::vector<std::vector<uint8_t>>& Stream()
{
    static const auto frames = bench::CameraJpegs(FrameWidth, FrameHeight, 8);
    return frames;
}

double CpuSeconds(clockid_t AClock)
{
    timespec ts {};
    clock_gettime(AClock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The live picture as it was: every frame copied into the picture's own buffer on the GUI thread,
// then the exposed part painted through the scene's transform.
class TodayPicture : public ui::Object {
public:
    explicit TodayPicture(ui::Object* parent)
        : ui::Object(parent)
    {
    }
    void TakeFrame(const QImage& AFrame)
    {
        if (FFrame.size() != AFrame.size() || FFrame.format() != AFrame.format())
            FFrame = QImage(AFrame.size(), AFrame.format());
        if (FFrame.bytesPerLine() == AFrame.bytesPerLine())
            std::memcpy(FFrame.bits(), AFrame.constBits(), size_t(AFrame.sizeInBytes()));
        else
            for (int y = 0; y < AFrame.height(); ++y)
                std::memcpy(FFrame.scanLine(y), AFrame.constScanLine(y), size_t(std::min(FFrame.bytesPerLine(), AFrame.bytesPerLine())));
        repaint();
    }

protected:
    void paint(QPainter& painter) override
    {
        if (FFrame.isNull() || width() <= 0 || height() <= 0)
            return;
        QRectF source, target;
        if (!TFramePicture::ExposedPart(painter, localRect(), FFrame.size(), source, target))
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, FFrame, source);
    }

private:
    QImage FFrame;
};

class PaintCounter : public QObject {
public:
    int64_t Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

enum class Path { Today, HandOver };

// The video window on a stepped camera: each Step() sends one frame and waits until the window
// has taken it and painted.
struct LiveWindow {
    bench::SteppedStreamLayer* Layer = nullptr;
    ui::FormPtr<TVideoForm> Form;
    TodayPicture* Today = nullptr;
    PaintCounter Paints;
    int64_t Frames = 0;
    bool Ok = true;

    // AWarm: two frames shown before it returns.
    LiveWindow(Path APath, float AZoom, float AAngle, bool AWarm = true)
    {
        auto layer = std::make_unique<bench::SteppedStreamLayer>(Stream(), FrameWidth, FrameHeight);
        Layer = layer.get();
        Form = ui::Form::create<TVideoForm>(std::move(layer));
        Form->setBounds(0, 0, WindowWidth, WindowHeight);
        Form->show();
        TDSVideo* video = Form->DSVideo();
        if (APath == Path::Today) {
            Today = new TodayPicture(Form->LayoutFrame);
            Today->setSize(float(FrameWidth), float(FrameHeight));
            Today->setRotateCenter(Form->ImgFrame->rotateCenter());
            Today->setScale(AZoom);
            Today->setRotateAngle(AAngle);
            Form->ImgFrame->setVisible(false);
            video->SetOnFrame([this, AZoom](TDSVideo* s, const QImage& f) {
                ++Frames;
                Today->TakeFrame(f);
                if (s->FirstFrameFlag) {
                    s->FirstFrameFlag = false;
                    Today->setPosition(float((Form->LayoutFrame->width() - FrameWidth * AZoom) / 2),
                        float((Form->LayoutFrame->height() - FrameHeight * AZoom) / 2));
                }
                s->FlushFrame();
            });
        } else {
            auto window = video->OnFrame();
            video->SetOnFrame([this, window](TDSVideo* s, const QImage& f) {
                ++Frames;
                window(s, f);
            });
        }
        Form->SetZoom(AZoom);
        Form->SetRotateAngle(AAngle);
        video->SetCurrentVideoDevice("Stream");
        Form->OpenVideoWith("Stream", video->GetLFbySF("2048X1536"));
        auto* view = Form->nativeWidget()->findChild<QGraphicsView*>();
        if (!view || !video->IsPlaying()) {
            std::fprintf(stderr, "view %p playing %d\n", (void*)view, int(video->IsPlaying()));
            Ok = false;
            return;
        }
        view->viewport()->installEventFilter(&Paints);
        if (APath == Path::Today) { // as the view was: its viewport filled whole before every paint
            view->viewport()->setAutoFillBackground(true);
            view->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
        }
        Ok = !AWarm || (Step() && Step());
        if (!Ok)
            std::fprintf(stderr, "frames %lld paints %lld delivered %lld dropped %lld\n", (long long)Frames, (long long)Paints.Count,
                (long long)Layer->Delivered, (long long)Layer->Dropped);
    }

    bool Step()
    {
        const int64_t frames = Frames, paints = Paints.Count;
        Layer->Send();
        QTimer wake; // bounded waits: the loop looks again at least every 20 ms
        wake.start(20);
        const double deadline = WallSeconds() + 5;
        while (Frames == frames || Paints.Count == paints) {
            if (WallSeconds() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    QImage Shot() { return Form->nativeWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

struct Figures {
    double GuiMs = 0, ProcessMs = 0, WallMs = 0;
};
std::map<std::string, std::pair<Figures, Figures>> g_figures; // the baseline's and the window's

// Sends one frame to the window and adds what it cost to AFigures.
bool TimedStep(LiveWindow& AWindow, Figures& AFigures)
{
    const double gui0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = WallSeconds();
    const bool ok = AWindow.Step();
    AFigures.GuiMs += 1000 * (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0);
    AFigures.ProcessMs += 1000 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0);
    AFigures.WallMs += 1000 * (WallSeconds() - wall0);
    return ok;
}

// Both paths side by side, frame by frame in turn (which goes first alternates), so that a machine
// getting busier or quieter weighs on both alike.
void RunCase(benchmark::State& st, const std::string& AName, float AZoom, float AAngle)
{
    LiveWindow today(Path::Today, AZoom, AAngle), now(Path::HandOver, AZoom, AAngle);
    if (!today.Ok || !now.Ok) {
        st.SkipWithError("the window did not show the camera");
        return;
    }
    Figures t, h;
    bool todayFirst = true;
    for (auto _ : st) {
        const bool ok = todayFirst ? TimedStep(today, t) && TimedStep(now, h) : TimedStep(now, h) && TimedStep(today, t);
        if (!ok) {
            st.SkipWithError("a frame did not arrive");
            return;
        }
        todayFirst = !todayFirst;
    }
    const double n = double(st.iterations());
    for (Figures* f : { &t, &h }) {
        f->GuiMs /= n;
        f->ProcessMs /= n;
        f->WallMs /= n;
    }
    st.counters["baseline_gui_ms"] = t.GuiMs;
    st.counters["gui_ms"] = h.GuiMs;
    st.counters["baseline_process_ms"] = t.ProcessMs;
    st.counters["process_ms"] = h.ProcessMs;
    st.counters["gui_ratio"] = h.GuiMs / t.GuiMs;
    g_figures[AName] = { t, h };
}

void BM_Zoom1(benchmark::State& st) { RunCase(st, "Zoom1", 1.0f, 0.0f); }
void BM_Zoom3(benchmark::State& st) { RunCase(st, "Zoom3", 3.0f, 0.0f); }
void BM_Rotate90(benchmark::State& st) { RunCase(st, "Rotate90", 1.0f, 90.0f); }
BENCHMARK(BM_Zoom1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_Zoom3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// The largest difference of one colour channel between the two paths' windows showing the same frame.
int LargestDifference(float AZoom, float AAngle, int64_t& ADiffering)
{
    LiveWindow today(Path::Today, AZoom, AAngle), now(Path::HandOver, AZoom, AAngle);
    if (!today.Ok || !now.Ok)
        return -1;
    const QImage a = today.Shot(), b = now.Shot();
    if (a.size() != b.size())
        return -1;
    int largest = 0;
    ADiffering = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({ std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                std::abs(qBlue(p[x]) - qBlue(q[x])) });
            largest = std::max(largest, d);
            ADiffering += d > 0;
        }
    }
    return largest;
}

long StatusKb(const char* AKey)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    long kb = -1;
    char line[256];
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, AKey, std::strlen(AKey)) == 0)
            kb = std::atol(line + std::strlen(AKey));
    if (f)
        std::fclose(f);
    return kb;
}

// In a fresh process: what showing 60 frames adds to the peak resident memory of a window that is
// up with its camera started and no frame yet, the stream already made.
int MemoryCase(Path APath)
{
    Stream();
    LiveWindow w(APath, 1.0f, 0.0f, false);
    QCoreApplication::processEvents();
    const long before = StatusKb("VmRSS:");
    for (int i = 0; i < 60; ++i)
        if (!w.Step())
            return 1;
    std::printf("%ld %ld\n", before, StatusKb("VmHWM:"));
    return 0;
}

QString MemoryFigure(const char* APath)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--memory-case=") + QLatin1String(APath) });
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return QStringLiteral("failed");
    const QStringList kb = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    if (kb.size() != 2)
        return QStringLiteral("failed");
    return QString::asprintf("%.1f MB above the shown window (peak %.1f MB)", (kb[1].toDouble() - kb[0].toDouble()) / 1024,
        kb[1].toDouble() / 1024);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-case=today") == 0)
            return MemoryCase(Path::Today);
        if (std::strcmp(argv[i], "--memory-case=handover") == 0)
            return MemoryCase(Path::HandOver);
    }
    Stream();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, f] : g_figures) {
        const auto& [t, h] = f;
        std::printf("%-9s GUI thread %6.2f -> %6.2f ms/frame (ratio %.2f); process %6.2f -> %6.2f ms; wall %6.2f -> %6.2f ms\n",
            name.c_str(), t.GuiMs, h.GuiMs, h.GuiMs / t.GuiMs, t.ProcessMs, h.ProcessMs, t.WallMs, h.WallMs);
    }
    for (const auto& [zoom, angle, name] : { std::tuple { 1.0f, 0.0f, "zoom 1" }, { 3.0f, 0.0f, "zoom 3" }, { 1.0f, 90.0f, "rotation 90" } }) {
        int64_t differing = 0;
        const int largest = LargestDifference(zoom, angle, differing);
        std::printf("%-12s largest channel difference to the baseline %d (%lld pixels differ)\n", name, largest, (long long)differing);
    }
    std::printf("memory, baseline path:  %s\n", qPrintable(MemoryFigure("today")));
    std::printf("memory, hand-over path: %s\n", qPrintable(MemoryFigure("handover")));
    benchmark::Shutdown();
    return 0;
}
