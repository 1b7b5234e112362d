#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sys {

// Processes are started from a program and an argument vector, never through a shell.
struct ProcessOutcome;

struct ProcessRequest {
    ProcessRequest() = default;
    ProcessRequest(QString program_, QStringList arguments_ = {}, bool hidden_ = false, QString workingFolder_ = {})
        : program(std::move(program_))
        , arguments(std::move(arguments_))
        , hidden(hidden_)
        , workingFolder(std::move(workingFolder_))
    {
    }

    QString program;
    QStringList arguments;
    bool hidden = false; // a wish only: X programs show their windows themselves
    QString workingFolder; // empty: the caller's
    // With ProcessWait::Watch: told once, on the calling thread, how the program ended.
    std::function<void(const ProcessOutcome&)> onEnd;
};

enum class ProcessWait {
    None,         // start and return
    Block,        // block the calling thread until the end or the time-out
    PumpMessages, // wait in short slices, letting the application handle its messages between them;
                  // a program still running when the application is ending is ended with it
    Watch,        // start and return; the program is watched from the event loop and `onEnd` is
                  // told when it ends, or that it timed out; it is never ended by us
};

struct ProcessOutcome {
    bool started = false;
    bool finished = false; // ended within the wait
    bool timedOut = false; // still running when the wait gave up
    bool stopped = false;  // after a time-out: ended by us (SIGTERM, SIGKILL after a short grace)
    bool killed = false;   // the grace ran out and SIGKILL was needed
    bool cancelled = false; // the application was ending during the wait: ended by us as after a time-out
    int exitCode = -1;     // valid when finished
    int64_t pid = 0;
};

// How processes are started: the real launcher, or a test double.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual ProcessOutcome run(const ProcessRequest& request, ProcessWait wait, int timeoutMs) = 0;
};

// Starts `request`; with a wait, waits at most `timeoutMs` (negative: no limit). A program still
// running then is ended, with everything it started: SIGTERM, and SIGKILL when it is not gone
// after kStopGraceMs. A program waited for also gets SIGTERM when this process dies without
// ending it, so none is left working for nobody.
constexpr int kStopGraceMs = 1000;
ProcessOutcome RunProgram(const ProcessRequest& request, ProcessWait wait = ProcessWait::None, int timeoutMs = -1);

// Installs a launcher (nullptr: the real one). The caller keeps ownership.
void setProcessLauncher(ProcessLauncher* launcher);
ProcessLauncher* processLauncher();

// Test double: records every request and answers `answer` (started by default) without starting
// anything. Installs itself for its lifetime and puts the previous launcher back afterwards.
class ProcessLauncherDouble final : public ProcessLauncher {
public:
    ProcessLauncherDouble();
    ~ProcessLauncherDouble() override;
    ProcessLauncherDouble(const ProcessLauncherDouble&) = delete;
    ProcessLauncherDouble& operator=(const ProcessLauncherDouble&) = delete;

    ProcessOutcome run(const ProcessRequest& request, ProcessWait wait, int timeoutMs) override;

    struct Call {
        ProcessRequest request;
        ProcessWait wait;
        int timeoutMs;
    };
    std::vector<Call> calls;
    ProcessOutcome answer = [] {
        ProcessOutcome o;
        o.started = true;
        return o;
    }();

private:
    ProcessLauncher* m_previous = nullptr;
};

// True when `path` names an existing regular file the user may execute.
bool IsExecutableFile(const QString& path);

}
