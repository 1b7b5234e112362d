#include "platform/sys/Process.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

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

class RealLauncher final : public ProcessLauncher {
public:
    ProcessOutcome run(const ProcessRequest& request, ProcessWait wait, int timeoutMs) override
    {
        ProcessOutcome out;
        if (request.program.isEmpty())
            return out;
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
