// Fake AR program: notes its start (with its argument count) in "AR.log" beside itself, then runs
// until a file "quit" appears beside it, and notes its end. It gives up by itself after a minute,
// so no test leaves it behind.
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string folder()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    const std::string exe = n > 0 ? std::string(buf, size_t(n)) : std::string("./");
    return exe.substr(0, exe.rfind('/') + 1);
}

void note(const char* what, int argc)
{
    if (FILE* f = std::fopen((folder() + "AR.log").c_str(), "a")) {
        std::fprintf(f, "%s args=%d\n", what, argc - 1);
        std::fclose(f);
    }
}

}

int main(int argc, char**)
{
    note("start", argc);
    const std::string quit = folder() + "quit";
    bool asked = false;
    for (int i = 0; i < 6000 && !asked; ++i) {
        asked = access(quit.c_str(), F_OK) == 0;
        if (!asked)
            usleep(10 * 1000);
    }
    note(asked ? "end" : "timeout", argc);
    return 0;
}
