// Live 1080p30 side by side, each in a fresh process, the built-in camera's frames as the source:
//   program  - the whole program (build/vornview) showing the built-in camera at 1920X1080; its CPU
//              is read from /proc, its frame rate is the camera's 30 a second;
//   window   - the live path in one process: the built-in camera through the capture pipeline, the
//              engine's hand-over and the video window's paint, frames counted;
//   viewer   - a minimal viewer: the same camera frames made at 30 a second, decoded with TurboJPEG
//              and drawn 1:1 in a window, frames counted.
// Reported: CPU seconds per second of each (all threads), frames shown per second, and the CPU per
// frame of the program and of the live path against the viewer's. Run pinned, one at a time.
// A virtual machine's speed drifts by a third over minutes, so the three take turns over several
// short rounds: each figure is the median of its rounds, and each ratio the median of the ratios
// within a round, where the three ran closest in time; the cheapest rounds are compared as well.
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/Gst.h"
#include "video/u_video.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <turbojpeg.h>

namespace {

constexpr int Width = 1920, Height = 1080;
constexpr double WarmSeconds = 3, RunSeconds = 6;
constexpr int Rounds = 5;

double CpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void RunFor(double ASeconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(ASeconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Prints "cpu_seconds frames seconds" of the measured stretch.
void Measure(const std::atomic<int64_t>& AFrames)
{
    RunFor(WarmSeconds);
    const double cpu0 = CpuSeconds();
    const int64_t frames0 = AFrames;
    QElapsedTimer t;
    t.start();
    RunFor(RunSeconds);
    std::printf("%f %lld %f\n", CpuSeconds() - cpu0, (long long)(AFrames - frames0), double(t.nsecsElapsed()) * 1e-9);
}

int Window()
{
    auto form = ui::Form::create<TVideoForm>();
    form->setBounds(0, 0, Width, Height);
    form->show();
    std::atomic<int64_t> frames = 0;
    TDSVideo* video = form->DSVideo();
    auto window = video->OnFrame();
    video->SetOnFrame([&](TDSVideo* s, const QImage& f) {
        ++frames;
        window(s, f);
    });
    const QString camera = capture::DeviceCatalogue::builtInCamera().name;
    video->SetCurrentVideoDevice(camera);
    form->OpenVideoWith(camera, video->GetLFbySF(QStringLiteral("%1X%2").arg(Width).arg(Height)));
    if (!video->IsPlaying())
        return 1;
    Measure(frames);
    form->CloseVideo();
    return 0;
}

// The minimal viewer: decode into one of two pictures, draw the last one whole.
class Viewer : public QWidget {
public:
    void Show(const QImage& AFrame)
    {
        {
            std::lock_guard lock(FMutex);
            FShown = AFrame;
        }
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
    std::atomic<int64_t> Painted = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        std::lock_guard lock(FMutex);
        p.drawImage(0, 0, FShown);
        ++Painted;
    }

private:
    std::mutex FMutex;
    QImage FShown;
};

int MinimalViewer()
{
    capture::ensureGstreamer();
    Viewer viewer;
    viewer.setAttribute(Qt::WA_OpaquePaintEvent);
    viewer.resize(Width, Height);
    viewer.show();
    std::atomic<bool> running = true;
    std::thread camera([&] {
        capture::BuiltInScene scene(Width, Height);
        tjhandle tj = tjInitDecompress();
        QImage pictures[2] = { QImage(Width, Height, QImage::Format_RGB32), QImage(Width, Height, QImage::Format_RGB32) };
        int next = 0;
        auto due = std::chrono::steady_clock::now();
        for (int64_t i = 0; running; ++i) {
            const auto& jpeg = scene.frame(i, QTime::currentTime().msecsSinceStartOfDay() / 1000);
            QImage& target = pictures[next];
            next ^= 1;
            tjDecompress2(tj, jpeg.data(), (unsigned long)jpeg.size(), target.bits(), Width, int(target.bytesPerLine()), Height,
                TJPF_BGRX, TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE);
            viewer.Show(target);
            due += std::chrono::microseconds(1000000 / 30);
            std::this_thread::sleep_until(due);
        }
        tjDestroy(tj);
    });
    Measure(viewer.Painted);
    running = false;
    camera.join();
    return 0;
}

struct Figures {
    double Cpu = 0, Frames = 0, Seconds = 0;
    bool Ok = false;
};

Figures Child(const char* AMode)
{
    Figures f;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--side=") + QLatin1String(AMode) });
    if (!child.waitForFinished(int((WarmSeconds + RunSeconds + 30) * 1000)) || child.exitCode() != 0)
        return f;
    const QStringList v = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (v.size() != 3)
        return f;
    f = { v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), true };
    return f;
}

double ProcTicks(qint64 APid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK)) : -1;
}

// The whole program with the built-in camera chosen at 1920X1080 in a settings folder of its own.
Figures Program()
{
    Figures f;
    const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/../vornview");
    QTemporaryDir home;
    QFile config(home.filePath(QStringLiteral("config.ini")));
    if (!QFileInfo::exists(exe) || !config.open(QIODevice::WriteOnly))
        return f;
    {
        TDSVideo probe;
        probe.SetCurrentVideoDevice(capture::DeviceCatalogue::builtInCamera().name);
        config.write("[DEVICE]\nDevice=" + capture::DeviceCatalogue::builtInCamera().name.toUtf8() + "\nFormat="
            + probe.GetLFbySF(QStringLiteral("%1X%2").arg(Width).arg(Height)).toUtf8() + "\n");
    }
    config.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORNVIEW_HOME"), home.path());
    env.insert(QStringLiteral("VORNVIEW_BUILTIN_CAMERA_ONLY"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(exe, {});
    if (!program.waitForStarted(10000))
        return f;
    std::this_thread::sleep_for(std::chrono::duration<double>(WarmSeconds));
    const double cpu0 = ProcTicks(program.processId());
    QElapsedTimer t;
    t.start();
    std::this_thread::sleep_for(std::chrono::duration<double>(RunSeconds));
    const double cpu1 = ProcTicks(program.processId());
    f.Seconds = double(t.nsecsElapsed()) * 1e-9;
    program.kill();
    program.waitForFinished(10000);
    if (cpu0 < 0 || cpu1 < 0)
        return f;
    f = { cpu1 - cpu0, 30.0 * f.Seconds, f.Seconds, true };
    return f;
}

double PerFrame(const Figures& AFig) { return AFig.Ok && AFig.Frames > 0 ? AFig.Cpu / AFig.Frames * 1000 : std::nan(""); }

double MedianOf(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? std::nan("") : AValues[AValues.size() / 2];
}

// The median of a side's ratio to the viewer of the same round.
double RoundRatio(const std::vector<Figures>& ASide, const std::vector<Figures>& AViewers)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ASide.size() && i < AViewers.size(); ++i) {
        const double r = PerFrame(ASide[i]) / PerFrame(AViewers[i]);
        if (std::isnan(r))
            return r; // a failed round: no ratio
        ratios.push_back(r);
    }
    return MedianOf(ratios);
}

// The lowest CPU per frame of a side's rounds; not a number when a round failed.
double Cheapest(const std::vector<Figures>& ARounds)
{
    double least = std::numeric_limits<double>::infinity();
    for (const Figures& f : ARounds) {
        const double c = PerFrame(f);
        if (std::isnan(c))
            return c;
        least = std::min(least, c);
    }
    return least;
}

// The round with the median CPU per frame; a failed round fails the whole.
Figures Median(std::vector<Figures> ARounds)
{
    for (const Figures& f : ARounds)
        if (!f.Ok || f.Frames <= 0)
            return {};
    std::sort(ARounds.begin(), ARounds.end(), [](const Figures& a, const Figures& b) { return PerFrame(a) < PerFrame(b); });
    return ARounds[ARounds.size() / 2];
}

void Print(const char* AName, const Figures& AFig, double ARatio)
{
    if (!AFig.Ok) {
        std::printf("%-8s failed\n", AName);
        return;
    }
    const double perFrame = PerFrame(AFig);
    std::printf("%-8s %5.1f%% of a core, %5.1f frames/s, %6.2f ms CPU per frame", AName, 100 * AFig.Cpu / AFig.Seconds,
        AFig.Frames / AFig.Seconds, perFrame);
    if (!std::isnan(ARatio))
        std::printf(", ratio to the minimal viewer %.2f", ARatio);
    std::printf("\n");
}

}

int main(int argc, char** argv)
{
    // One 1920×1080 screen for all three (the offscreen platform's own is 800×600), so that the
    // program's window, which takes the screen's work area, paints as many pixels as the others.
    QTemporaryDir screen;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile config(screen.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QStringLiteral(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                             .arg(Width)
                             .arg(Height)
                             .toUtf8());
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    if (QGuiApplication::primaryScreen()->geometry().width() != Width)
        std::fprintf(stderr, "the screen is not %d wide: the program's window is smaller than the others\n", Width);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--side=window") == 0)
            return Window();
        if (std::strcmp(argv[i], "--side=viewer") == 0)
            return MinimalViewer();
    }
    std::vector<Figures> viewers, windows, programs;
    for (int round = 0; round < Rounds; ++round) {
        viewers.push_back(Child("viewer"));
        windows.push_back(Child("window"));
        programs.push_back(Program());
        std::printf("round %d: ms CPU per frame: viewer %.2f, window %.2f, program %.2f (ratios %.2f, %.2f)\n", round + 1,
            PerFrame(viewers.back()), PerFrame(windows.back()), PerFrame(programs.back()),
            PerFrame(windows.back()) / PerFrame(viewers.back()), PerFrame(programs.back()) / PerFrame(viewers.back()));
        std::fflush(stdout);
    }
    const Figures viewer = Median(viewers), window = Median(windows), program = Median(programs);
    std::printf("Live %dx%d at 30 frames/s from the built-in camera, each in a fresh process, median of %d rounds:\n", Width, Height, Rounds);
    Print("viewer", viewer, 1.0);
    Print("window", window, RoundRatio(windows, viewers));
    Print("program", program, RoundRatio(programs, viewers));
    // Disturbance only ever adds cost, so the cheapest round of each is the least disturbed one.
    const double best = Cheapest(viewers);
    std::printf("cheapest rounds: window %.2f, program %.2f times the viewer's\n", Cheapest(windows) / best, Cheapest(programs) / best);
    std::printf("(the program's frame rate is taken as the camera's 30/s; the window's is counted)\n");
    return viewer.Ok && window.Ok && program.Ok ? 0 : 1;
}
