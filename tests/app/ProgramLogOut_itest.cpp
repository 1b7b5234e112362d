// test-lock: updater
// (the program ends the updater by its name for the whole user, so these tests take turns)
// test-needs: vornview
// A log-out ends the program, its window manager and its X server in the same moment. Whatever
// comes first, the program must neither crash nor lose its settings: each round starts the real
// program on a display of its own under openbox, takes a picture, and ends all three together.
#include "support/Pump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// The files the program writes at its end.
const QStringList kSettingsFiles = { QStringLiteral("config.ini"), QStringLiteral("video.ini"), QStringLiteral("ocrconfig.ini"),
    QStringLiteral("SearchSite.lst") };

// The capture button's centre, from the toolbar window's top left corner.
constexpr QPoint kCaptureButton(21, 196);

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > kEventBudgetMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// An X server on a display number of its own choosing, with openbox on it.
class Display {
public:
    Display()
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        if (!m_server.waitForStarted(10000))
            return;
        // The server writes its number once it listens.
        QByteArray number;
        waitFor([&] {
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() != QProcess::Running;
        });
        if (!number.trimmed().isEmpty())
            m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        if (m_name.isEmpty())
            return;
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), m_name);
        m_wm.setProcessEnvironment(m_env);
        m_wm.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        if (m_wm.waitForStarted(10000))
            waitFor([this] { return !tool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") }).contains(QLatin1String("not found")); });
    }
    ~Display()
    {
        for (QProcess* p : { &m_wm, &m_server })
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    bool up() const { return !m_name.isEmpty() && m_wm.state() == QProcess::Running; }
    const QProcessEnvironment& environment() const { return m_env; }
    qint64 serverPid() const { return m_server.processId(); }
    qint64 windowManagerPid() const { return m_wm.processId(); }

    QString tool(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(program, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private:
    QProcess m_server;
    QProcess m_wm;
    QString m_name;
    QProcessEnvironment m_env;
};

// Which of the three ends first, second and last.
enum class Party { Program, WindowManager, Server };

const char* nameOf(Party p)
{
    switch (p) {
    case Party::Program:
        return "program";
    case Party::WindowManager:
        return "window manager";
    case Party::Server:
        return "X server";
    }
    return "";
}

struct Round {
    std::array<Party, 3> order;
    int gapMs; // between one kill and the next; 0: one right after the other, as `kill a b c` does
    bool whileStarting = false; // as soon as the program has a window, before it shows them all
};

std::string describe(const Round& r)
{
    std::string s;
    for (Party p : r.order)
        s += std::string(nameOf(p)) + ", ";
    return s + std::to_string(r.gapMs) + " ms apart" + (r.whileStarting ? ", while it starts" : "");
}

// Every order of the three, at once or a little apart.
std::vector<Round> rounds()
{
    std::vector<Round> all;
    std::array<Party, 3> order { Party::Program, Party::WindowManager, Party::Server };
    int gap = 0;
    do {
        all.push_back({ order, gap });
        gap = 30 - gap;
    } while (std::next_permutation(order.begin(), order.end()));
    all.push_back({ { Party::Server, Party::WindowManager, Party::Program }, 0, true });
    all.push_back({ { Party::Program, Party::WindowManager, Party::Server }, 0, true });
    return all;
}

// Once the program is up, a picture taken, another one asked for as the end comes, and the
// settings files the program found at start removed, so that what is there afterwards was written
// at its end.
void takePictures(const Display& display, const QString& pid, const QTemporaryDir& home, const std::function<bool()>& up)
{
    // Up: the carrier, the toolbar and the video window are mapped.
    ASSERT_TRUE(waitFor(up));
    const QString toolbar = display.tool(QStringLiteral("xdotool"), { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                                                                        QStringLiteral("--name"), QStringLiteral("^VornView$") });
    QPoint origin;
    for (const QString& line : display.tool(QStringLiteral("xdotool"), { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), toolbar }).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            origin.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            origin.setY(line.mid(2).toInt());
    }
    const QPoint button = origin + kCaptureButton;
    const QStringList click = { QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()), QStringLiteral("click"), QStringLiteral("1") };
    display.tool(QStringLiteral("xdotool"), click);
    const QDir pictures(home.filePath(QStringLiteral("save")));
    auto pictureCount = [&] {
        int n = 0;
        for (const QString& day : pictures.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            n += QDir(pictures.filePath(day)).entryList(QDir::Files).size();
        return n;
    };
    EXPECT_TRUE(waitFor([&] { return pictureCount() > 0; })) << "no picture was taken: has the capture button moved?";
    display.tool(QStringLiteral("xdotool"), click);

    for (const QString& f : kSettingsFiles)
        QFile::remove(home.filePath(f));
}

void runRound(const Round& round)
{
    Display display;
    ASSERT_TRUE(display.up()) << "Xvfb and openbox are test packages";
    QTemporaryDir home;
    QProcessEnvironment env = display.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("VORNVIEW_HOME"), home.path());
    env.insert(QStringLiteral("VORNVIEW_BUILTIN_CAMERA_ONLY"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/vornview"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString pid = QString::number(program.processId());

    auto windowCount = [&](bool visible) {
        QStringList args = { QStringLiteral("search") };
        if (visible)
            args << QStringLiteral("--onlyvisible");
        args << QStringLiteral("--pid") << pid;
        return display.tool(QStringLiteral("xdotool"), args).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    };
    if (round.whileStarting)
        // waitForFinished(0) looks at the process without an event loop, which state() does not.
        ASSERT_TRUE(waitFor([&] { return windowCount(false) > 0 || program.waitForFinished(0) || program.state() != QProcess::Running; }))
            << "no window and no end:\n" << program.readAll().toStdString();
    else
        takePictures(display, pid, home, [&] { return windowCount(true) >= 3; });

    for (Party p : round.order) {
        const qint64 target = p == Party::Program ? program.processId() : p == Party::WindowManager ? display.windowManagerPid() : display.serverPid();
        ::kill(pid_t(target), SIGTERM);
        if (round.gapMs)
            QThread::msleep(round.gapMs);
    }
    ASSERT_TRUE(program.waitForFinished(kEventBudgetMs));
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed:\n" << output.toStdString();
    // 0 when it took the signal, 1 when the display went first and nobody had asked for the end.
    EXPECT_TRUE(program.exitCode() == 0 || program.exitCode() == 1) << program.exitCode() << "\n" << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("Sanitizer")) || output.contains(QLatin1String("runtime error:"))) << output.toStdString();
    for (const QString& f : kSettingsFiles)
        EXPECT_TRUE(QFile::exists(home.filePath(f))) << f.toStdString() << " was not written";
}

}

TEST(ProgramLogOut, NoOrderOfEndingProgramWindowManagerAndDisplayCrashesItOrLosesTheSettings)
{
    for (const Round& round : rounds()) {
        SCOPED_TRACE(describe(round));
        runRound(round);
    }
}
