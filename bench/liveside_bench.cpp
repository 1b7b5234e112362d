// The live picture of the whole program against a minimal viewer, each a process of its own on the
// X display, taking turns:
//   program - build/vornview as it is started, its real windows, the built-in camera chosen at the
//             size measured in a settings folder of its own;
//   viewer  - build/bench/liveside_viewer: the built-in camera's frames made at 30 a second,
//             decoded with TurboJPEG (the program's flags) and painted 1:1 in a plain widget.
// Everything is read from outside, as for any program: the CPU of all its threads from /proc, the
// frames it shows from the X server (Damage on its window: every drawing request and the
// rectangles it came in), the start as the time from starting the process until a patch of the
// page, read back from the window, shows the camera's frame, and the memory (RSS, PSS) and threads
// from /proc at the end of the measured stretch. The X server's CPU is read beside it when its
// process is found. Sizes 1920x1080 and 640x480; rounds alternate which of the two goes first.
// Needs an X display of 1920x1080 (no window manager needed):
//   flock /tmp/bench.lock taskset -c 6,7 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/b_liveside_bench
// --program=PATH measures another build of the program; --config=WIDTHxHEIGHT prints the settings
// the program is measured with; --size=WIDTHxHEIGHT measures that one of the two sizes alone.
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/DeviceCatalogue.h"
#include "video/unitDShow.h"

#include "support/ProcCpu.h"
#include "support/XPointerProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <turbojpeg.h>
#include <unistd.h>
#include <vector>

using benchx::Clock;
using benchx::TPointerProbe;
using benchproc::CpuSeconds;
using benchproc::XServerPid;
using namespace std::chrono_literals;

namespace {

constexpr auto Warm = 3s;
constexpr auto Run = 10s;
constexpr int Rounds = 4;
constexpr int Patch = 8;

double Seconds(Clock::duration ADuration) { return std::chrono::duration<double>(ADuration).count(); }

// A field of /proc/PID/FILE in kB (or a plain count), e.g. "Rss:" of smaps_rollup or "Threads:" of status.
double ProcField(qint64 APid, const char* AFile, const char* AField)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(APid).arg(QLatin1String(AFile)));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(AField))
            return line.mid(int(qstrlen(AField))).trimmed().split(' ').front().toDouble();
    return -1;
}

// A patch of the page that every frame shows alike (neither the ball nor the clock crosses it) and
// that is not flat, so that no background can pass for it; in frame coordinates.
struct TPagePatch {
    int X = 0, Y = 0;
    std::vector<uint32_t> Pixels; // 0xRRGGBB
};

QImage Decoded(capture::BuiltInScene& AScene, int64_t AIndex, int ASeconds)
{
    const auto& jpeg = AScene.frame(AIndex, ASeconds);
    QImage out(AScene.width(), AScene.height(), QImage::Format_RGB32);
    tjhandle tj = tjInitDecompress();
    tjDecompress2(tj, jpeg.data(), (unsigned long)jpeg.size(), out.bits(), out.width(), int(out.bytesPerLine()), out.height(), TJPF_BGRX,
        TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE);
    tjDestroy(tj);
    return out;
}

TPagePatch FindPatch(int AWidth, int AHeight)
{
    capture::BuiltInScene scene(AWidth, AHeight);
    const QImage a = Decoded(scene, 0, 0), b = Decoded(scene, capture::BuiltInScene::LoopFrames / 2, 3601);
    // Right and low on the page: the toolbar floats at the top left.
    for (int y = AHeight * 3 / 4; y + Patch < AHeight; y += 2)
        for (int x = AWidth * 3 / 4; x + Patch < AWidth; x += 2) {
            TPagePatch p {x, y, {}};
            bool same = true;
            for (int dy = 0; dy < Patch && same; ++dy)
                for (int dx = 0; dx < Patch && same; ++dx) {
                    const uint32_t v = a.pixel(x + dx, y + dy) & 0xFFFFFFu;
                    same = v == (b.pixel(x + dx, y + dy) & 0xFFFFFFu);
                    p.Pixels.push_back(v);
                }
            const auto [lo, hi] = std::minmax_element(p.Pixels.begin(), p.Pixels.end());
            if (same && (*hi & 0xFF) - (*lo & 0xFF) > 60)
                return p;
        }
    return {};
}

bool Matches(const std::vector<uint32_t>& AShown, const std::vector<uint32_t>& AFrame)
{
    if (AShown.size() != AFrame.size())
        return false;
    for (size_t i = 0; i < AShown.size(); ++i)
        for (int shift : { 0, 8, 16 })
            if (std::abs(int((AShown[i] >> shift) & 0xFF) - int((AFrame[i] >> shift) & 0xFF)) > 6)
                return false;
    return true;
}

struct TFigures {
    bool Ok = false;
    double FirstFrame = 0; // seconds from the start of the process
    double Cpu = 0;        // seconds of CPU a second
    double Frames = 0;     // drawing requests on its window a second
    double RectsPerFrame = 0;
    double XCpu = -1; // the X server's seconds of CPU a second
    double RssMb = 0, PssMb = 0, Threads = 0;
    QString Why;
};

// Starts a process, waits for its window of that title to show the camera's page, and measures it
// over the run; AFrameAt gives where the frame's top left lies in the window.
TFigures Measure(TPointerProbe& AProbe, qint64 AXServer, const QString& AExe, const QStringList& AArgs, const QProcessEnvironment& AEnv,
    const char* ATitle, const TPagePatch& APatch, const std::function<QPoint(const TPointerProbe::TGeometry&)>& AFrameAt)
{
    TFigures f;
    QProcess process;
    process.setProcessEnvironment(AEnv);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    process.start(AExe, AArgs);
    if (!process.waitForStarted(10000)) {
        f.Why = QStringLiteral("did not start");
        return f;
    }
    const auto window = AProbe.WaitMapped(ATitle, t0 + 30s);
    if (!window) {
        f.Why = QStringLiteral("no window");
        process.kill();
        process.waitForFinished(10000);
        return f;
    }
    AProbe.Watch(*window);
    const auto shown = AProbe.WaitShown(*window, [&] {
        const QPoint at = AFrameAt(AProbe.Geometry(*window));
        return Matches(AProbe.PixelsIn(*window, at.x() + APatch.X, at.y() + APatch.Y, Patch, Patch), APatch.Pixels);
    }, t0 + 30s);
    if (shown) {
        AProbe.ReadUntil(t0 + Warm);
        const double cpu0 = CpuSeconds(process.processId()), x0 = AXServer ? CpuSeconds(AXServer) : -1;
        const auto m0 = Clock::now();
        const TPointerProbe::TDrawnCount drawn = AProbe.CountUntil(*window, m0 + Run);
        const double wall = Seconds(Clock::now() - m0);
        const double cpu1 = CpuSeconds(process.processId()), x1 = AXServer ? CpuSeconds(AXServer) : -1;
        f.RssMb = ProcField(process.processId(), "smaps_rollup", "Rss:") / 1024;
        f.PssMb = ProcField(process.processId(), "smaps_rollup", "Pss:") / 1024;
        f.Threads = ProcField(process.processId(), "status", "Threads:");
        f.FirstFrame = Seconds(*shown - t0);
        f.Cpu = (cpu1 - cpu0) / wall;
        f.Frames = double(drawn.Updates) / wall;
        f.RectsPerFrame = drawn.Updates ? double(drawn.Rectangles) / double(drawn.Updates) : 0;
        if (AXServer)
            f.XCpu = (x1 - x0) / wall;
        f.Ok = cpu0 >= 0 && cpu1 >= 0;
    } else {
        f.Why = QStringLiteral("the camera's page never showed");
    }
    AProbe.Unwatch(*window);
    process.kill();
    process.waitForFinished(10000);
    return f;
}

double MedianOf(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? std::nan("") : AValues[AValues.size() / 2];
}

template<class F>
double Median(const std::vector<TFigures>& ARuns, F AValue)
{
    std::vector<double> v;
    for (const TFigures& r : ARuns)
        v.push_back(AValue(r));
    return MedianOf(v);
}

// The median over rounds of the ratio of the program's figure to the viewer's of the same round.
template<class F>
double RoundRatio(const std::vector<TFigures>& AProgram, const std::vector<TFigures>& AViewer, F AValue)
{
    std::vector<double> v;
    for (size_t i = 0; i < AProgram.size(); ++i)
        v.push_back(AValue(AProgram[i]) / AValue(AViewer[i]));
    return MedianOf(v);
}

void PrintSide(const char* AName, const std::vector<TFigures>& ARuns)
{
    const auto [lo, hi] = std::minmax_element(ARuns.begin(), ARuns.end(), [](const TFigures& a, const TFigures& b) { return a.Cpu < b.Cpu; });
    std::printf("  %-8s CPU %5.1f%% of a core (%.1f-%.1f), %4.1f frames/s shown, %4.1f rectangles a frame, first frame %.3f s, "
                "RSS %.0f MB, PSS %.0f MB, %.0f threads",
        AName, 100 * Median(ARuns, [](const TFigures& r) { return r.Cpu; }), 100 * lo->Cpu, 100 * hi->Cpu,
        Median(ARuns, [](const TFigures& r) { return r.Frames; }), Median(ARuns, [](const TFigures& r) { return r.RectsPerFrame; }),
        Median(ARuns, [](const TFigures& r) { return r.FirstFrame; }), Median(ARuns, [](const TFigures& r) { return r.RssMb; }),
        Median(ARuns, [](const TFigures& r) { return r.PssMb; }), Median(ARuns, [](const TFigures& r) { return r.Threads; }));
    const double x = Median(ARuns, [](const TFigures& r) { return r.XCpu; });
    if (x >= 0)
        std::printf(", X server %.1f%%", 100 * x);
    std::printf("\n");
}

// The settings that start the program on the built-in camera at that size.
QByteArray ProgramConfig(QSize ASize)
{
    TDSVideo formats;
    const QString camera = capture::DeviceCatalogue::builtInCamera().name;
    formats.SetCurrentVideoDevice(camera);
    return "[DEVICE]\nDevice=" + camera.toUtf8() + "\nFormat=" + formats.GetLFbySF(QStringLiteral("%1X%2").arg(ASize.width()).arg(ASize.height())).toUtf8()
        + "\n";
}

double LoadAverage()
{
    double load[1] = {};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // the camera's page is drawn with fonts
    // --config=WIDTHxHEIGHT prints the settings (config.ini) the program is measured with, for a
    // run by hand.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--config=", 9) == 0) {
            const QStringList wh = QString::fromLatin1(argv[i] + 9).split(QLatin1Char('x'));
            std::fputs(ProgramConfig(QSize(wh.value(0).toInt(), wh.value(1).toInt())).constData(), stdout);
            return 0;
        }
    std::string why;
    const auto probe = TPointerProbe::Open(why);
    if (!probe) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    const QString bin = QCoreApplication::applicationDirPath();
    // --program=PATH measures another build of the program (an earlier one, to compare).
    QString program = bin + QStringLiteral("/../vornview");
    const QString viewer = bin + QStringLiteral("/liveside_viewer");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--program=", 10) == 0)
            program = QString::fromLocal8Bit(argv[i] + 10);
    if (!QFileInfo::exists(program) || !QFileInfo::exists(viewer)) {
        std::fprintf(stderr, "build vornview and liveside_viewer first\n");
        return 1;
    }
    const qint64 xserver = XServerPid();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    bool ok = true;
    std::vector<QSize> sizes = { { 1920, 1080 }, { 640, 480 } };
    // --size=WIDTHxHEIGHT measures one of the sizes alone (while working on it).
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--size=", 7) == 0) {
            const QStringList wh = QString::fromLatin1(argv[i] + 7).split(QLatin1Char('x'));
            const QSize only(wh.value(0).toInt(), wh.value(1).toInt());
            std::erase_if(sizes, [only](QSize s) { return s != only; });
        }
    if (sizes.empty()) {
        std::fprintf(stderr, "--size takes 1920x1080 or 640x480\n");
        return 1;
    }
    for (const QSize size : sizes) {
        const TPagePatch patch = FindPatch(size.width(), size.height());
        if (patch.Pixels.empty()) {
            std::fprintf(stderr, "no patch of the page to look for at %dx%d\n", size.width(), size.height());
            return 1;
        }
        std::vector<TFigures> programs, viewers;
        for (int round = 0; round < Rounds; ++round) {
            const double load = LoadAverage();
            const auto runProgram = [&] {
                // The built-in camera at this size, chosen in a settings folder of the run's own.
                QTemporaryDir home;
                QFile config(home.filePath(QStringLiteral("config.ini")));
                if (config.open(QIODevice::WriteOnly)) {
                    config.write(ProgramConfig(size));
                    config.close();
                }
                QProcessEnvironment e = env;
                e.insert(QStringLiteral("VORNVIEW_HOME"), home.path());
                e.insert(QStringLiteral("VORNVIEW_BUILTIN_CAMERA_ONLY"), QStringLiteral("1"));
                // The picture is centred in the window at zoom 1.
                programs.push_back(Measure(*probe, xserver, program, {}, e, "VornView_AF(Video)", patch, [size](const TPointerProbe::TGeometry& g) {
                    return QPoint((g.Width - size.width()) / 2, (g.Height - size.height()) / 2);
                }));
            };
            const auto runViewer = [&] {
                viewers.push_back(Measure(*probe, xserver, viewer, { QString::number(size.width()), QString::number(size.height()) }, env,
                    "minimal live viewer", patch, [](const TPointerProbe::TGeometry&) { return QPoint(0, 0); }));
            };
            if (round % 2 == 0) {
                runViewer();
                runProgram();
            } else {
                runProgram();
                runViewer();
            }
            const TFigures &p = programs.back(), &v = viewers.back();
            if (!p.Ok || !v.Ok) {
                std::printf("%dx%d round %d failed: program %s, viewer %s\n", size.width(), size.height(), round + 1,
                    qPrintable(p.Ok ? QStringLiteral("ok") : p.Why), qPrintable(v.Ok ? QStringLiteral("ok") : v.Why));
                ok = false;
                programs.pop_back();
                viewers.pop_back();
                continue;
            }
            std::printf("%dx%d round %d (load average %.1f): CPU program %.1f%% viewer %.1f%% (%.2f), frames/s %.1f / %.1f, "
                        "first frame %.3f / %.3f s, RSS %.0f / %.0f MB\n",
                size.width(), size.height(), round + 1, load, 100 * p.Cpu, 100 * v.Cpu, p.Cpu / v.Cpu, p.Frames, v.Frames, p.FirstFrame,
                v.FirstFrame, p.RssMb, v.RssMb);
            std::fflush(stdout);
        }
        if (programs.empty())
            continue;
        std::printf("%dx%d, medians of %zu rounds (load average now %.1f):\n", size.width(), size.height(), programs.size(), LoadAverage());
        PrintSide("program", programs);
        PrintSide("viewer", viewers);
        std::printf("  program / viewer: CPU %.2f, CPU a frame shown %.2f, first frame %.2f, RSS %.2f, PSS %.2f\n",
            RoundRatio(programs, viewers, [](const TFigures& r) { return r.Cpu; }),
            RoundRatio(programs, viewers, [](const TFigures& r) { return r.Cpu / r.Frames; }),
            RoundRatio(programs, viewers, [](const TFigures& r) { return r.FirstFrame; }),
            RoundRatio(programs, viewers, [](const TFigures& r) { return r.RssMb; }),
            RoundRatio(programs, viewers, [](const TFigures& r) { return r.PssMb; }));
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
