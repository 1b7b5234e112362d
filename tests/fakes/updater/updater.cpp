// Fake updater: notes its start and its termination in "ZEViduded.log" beside itself, and
// otherwise waits to be terminated (it gives up by itself after a minute, so no test leaves it behind).
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_terminated = 0;

void onTerm(int)
{
    g_terminated = 1;
}

std::string logPath()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, size_t(n)) : std::string("./ZEViduded.exe");
    return exe.substr(0, exe.rfind('/') + 1) + "ZEViduded.log";
}

void note(const char* what, int argc)
{
    if (FILE* f = std::fopen(logPath().c_str(), "a")) {
        std::fprintf(f, "%s %d args=%d\n", what, int(getpid()), argc - 1);
        std::fclose(f);
    }
}

}

int main(int argc, char**)
{
    struct sigaction sa {};
    sa.sa_handler = onTerm;
    sigaction(SIGTERM, &sa, nullptr);
    note("start", argc);
    for (int i = 0; i < 600 && !g_terminated; ++i)
        usleep(100 * 1000);
    note(g_terminated ? "terminated" : "timeout", argc);
    return 0;
}
