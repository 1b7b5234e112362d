// Fake updater: notes its start and its termination in "ZEViduded.log" beside itself, and
// otherwise waits to be terminated. It also ends when its folder goes (the test that made it is
// over), so a copy whose program was killed is not left behind; a test never sees it end by itself.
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

std::string exePath()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string("./ZEViduded.exe");
}

std::string logPath()
{
    const std::string exe = exePath();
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
    const std::string self = exePath();
    // The cap lies beyond any test's own time limit: only a folder nobody removed reaches it.
    for (int i = 0; i < 36000 && !g_terminated; ++i) {
        if (::access(self.c_str(), F_OK) != 0)
            return 0;
        usleep(100 * 1000);
    }
    note(g_terminated ? "terminated" : "timeout", argc);
    return 0;
}
