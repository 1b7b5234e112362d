#include "platform/sys/Process.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Guard.h"

#include <csignal>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QTimer>

extern char** environ;

namespace sys {

namespace {

ProcessLauncher* g_launcher = nullptr;

// How long one wait slice lasts before the application gets to handle its messages.
constexpr int kSliceMs = 50;

// Signals the program's process group: a program that started helpers of its own (a script
// around the real reader) must not leave them working after its time-out. Only while the leader
// is not yet reaped may its pid stand in for a group it never made.
void signalGroup(qint64 pid, int signal, bool leaderAlive)
{
    if (pid > 0 && ::kill(-pid_t(pid), signal) != 0 && leaderAlive)
        ::kill(pid_t(pid), signal);
}

// Ends a program that outlived its wait; true when it is gone.
bool stop(QProcess& p, ProcessOutcome& out)
{
    const qint64 pid = p.processId();
    signalGroup(pid, SIGTERM, true);
    if (!p.waitForFinished(kStopGraceMs)) {
        out.killed = true;
        signalGroup(pid, SIGKILL, p.state() != QProcess::NotRunning);
        p.waitForFinished(kStopGraceMs);
    }
    // Helpers that ignored SIGTERM are not left behind their leader.
    signalGroup(pid, SIGKILL, false);
    return p.state() == QProcess::NotRunning;
}

// Starts a program as our own child without tying it to us: it gets no death signal, so that
// whatever it opens (a browser an opener runs in the foreground) outlives this program. False
// when it cannot be started; a missing program is known here already.
bool spawnChild(const ProcessRequest& request, pid_t& pid)
{
    std::vector<QByteArray> bytes { QFile::encodeName(request.program) };
    for (const QString& a : request.arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(request.workingFolder);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Signals this program blocks or ignores are not handed on.
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &pipe);
    // A group of its own: an interrupt at the terminal meant for this program spares it.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// Reaps a child whenever it ends, without anyone waiting for it.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

// Watches a child from the event loop, never blocking it: `onEnd` hears how the child ended, or
// that it outlived `timeoutMs`; the child is then left running and reaped when it ends.
class ChildWatch final : public QObject {
public:
    ChildWatch(pid_t pid, int timeoutMs, std::function<void(const ProcessOutcome&)> onEnd)
        : QObject(QCoreApplication::instance())
        , m_pid(pid)
        , m_timeoutMs(timeoutMs)
        , m_onEnd(std::move(onEnd))
    {
        m_clock.start();
        m_timer.setInterval(kSliceMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    ~ChildWatch() override
    {
        // Still running at the end of this program: it goes on, reaped by nobody's wait.
        if (m_pid > 0)
            reapLater(m_pid);
    }

private:
    void poll()
    {
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        ProcessOutcome out;
        out.started = true;
        out.pid = m_pid;
        if (r == 0) {
            if (m_timeoutMs < 0 || m_clock.elapsed() < m_timeoutMs)
                return;
            out.timedOut = true;
        } else {
            // A child someone else reaped (r < 0) ended in a way nobody can tell.
            out.finished = r == m_pid;
            out.exitCode = out.finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = 0;
        }
        m_timer.stop();
        // Told after this watch is done with itself: the listener may run a nested loop.
        auto onEnd = std::move(m_onEnd);
        deleteLater();
        if (onEnd)
            core::guarded([&] { onEnd(out); });
    }

    pid_t m_pid;
    int m_timeoutMs;
    std::function<void(const ProcessOutcome&)> m_onEnd;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

class RealLauncher final : public ProcessLauncher {
public:
    ProcessOutcome run(const ProcessRequest& request, ProcessWait wait, int timeoutMs) override
    {
        ProcessOutcome out;
        if (request.program.isEmpty())
            return out;
        if (wait == ProcessWait::Watch) {
            pid_t pid = 0;
            if (!spawnChild(request, pid))
                return out;
            out.started = true;
            out.pid = pid;
            // Watched where an event loop will see it; elsewhere only reaped.
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                new ChildWatch(pid, timeoutMs, request.onEnd);
            else
                reapLater(pid);
            return out;
        }
        if (wait == ProcessWait::None) {
            // Detached, so a program that outlives the wait leaves no zombie behind.
            qint64 pid = 0;
            out.started = QProcess::startDetached(request.program, request.arguments, request.workingFolder, &pid);
            out.pid = pid;
            return out;
        }

        QProcess p;
        p.setProgram(request.program);
        p.setArguments(request.arguments);
        if (!request.workingFolder.isEmpty())
            p.setWorkingDirectory(request.workingFolder);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.setInputChannelMode(QProcess::ForwardedInputChannel);
        // Its own process group, so that a time-out can end whatever it started.
        p.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        p.start();
        if (!p.waitForStarted(-1))
            return out;
        out.started = true;
        out.pid = p.processId();

        QElapsedTimer clock;
        clock.start();
        bool ended = false;
        // Only an end that comes during this wait cancels it; work done after the loop has ended
        // still waits for its programs.
        const bool endingBefore = core::Application::terminated();
        for (;;) {
            const qint64 left = timeoutMs < 0 ? -1 : std::max<qint64>(0, timeoutMs - clock.elapsed());
            if (wait == ProcessWait::Block) {
                ended = p.waitForFinished(left < 0 ? -1 : int(left));
                break;
            }
            const int slice = left < 0 ? kSliceMs : int(std::min<qint64>(kSliceMs, left));
            if (p.waitForFinished(slice) || p.state() == QProcess::NotRunning) {
                ended = true;
                break;
            }
            if (left >= 0 && clock.elapsed() >= timeoutMs)
                break;
            core::Application::processMessages();
            // The loop this wait runs inside has been told to end: nobody will want the result.
            if (!endingBefore && core::Application::terminated()) {
                out.cancelled = true;
                break;
            }
        }

        if (ended) {
            out.finished = true;
            out.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        } else {
            out.timedOut = !out.cancelled;
            out.stopped = stop(p, out);
            const QString why = out.cancelled ? QStringLiteral("was running at exit") : QStringLiteral("outlived its %1 ms").arg(timeoutMs);
            core::OutputDebugString(QStringLiteral("%1 %2 and was %3").arg(request.program, why).arg(out.stopped ? (out.killed ? QStringLiteral("killed") : QStringLiteral("ended")) : QStringLiteral("not ended")));
        }
        return out;
    }
};

}

ProcessOutcome RunProgram(const ProcessRequest& request, ProcessWait wait, int timeoutMs)
{
    static RealLauncher real;
    ProcessLauncher* l = g_launcher ? g_launcher : &real;
    return l->run(request, wait, timeoutMs);
}

void setProcessLauncher(ProcessLauncher* launcher)
{
    g_launcher = launcher;
}

ProcessLauncher* processLauncher()
{
    return g_launcher;
}

ProcessLauncherDouble::ProcessLauncherDouble()
    : m_previous(g_launcher)
{
    g_launcher = this;
}

ProcessLauncherDouble::~ProcessLauncherDouble()
{
    g_launcher = m_previous;
}

ProcessOutcome ProcessLauncherDouble::run(const ProcessRequest& request, ProcessWait wait, int timeoutMs)
{
    calls.push_back({ request, wait, timeoutMs });
    return answer;
}

bool IsExecutableFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile() && fi.isExecutable();
}

}
