/* Reader: starts the reader's engine, the program beside this one, in the environment it needs
   (EngineEnvironment.h). This program loads only the C library: going through it costs a
   millisecond, where the engine starting itself again cost as much as its own start. Arguments and
   exit codes are the engine's, but for its own failure to start the engine. */
#include "EngineEnvironment.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Without its engine the reader can read nothing, as without the recognition data: the engine's own
   code for that. An engine that is there but does not start gets a shell's code for the same,
   above any of the engine's own. */
enum { kEngineMissing = 4, kEngineNotStarted = 126 };

static const char kEngine[] = "ReaderEngine";

int main(int argc, char** argv)
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    char* slash = NULL;
    if (n > 0) {
        path[n] = '\0';
        slash = strrchr(path, '/');
    }
    if (!slash || (size_t)(slash + 1 - path) + sizeof kEngine > sizeof path) {
        fprintf(stderr, "Reader: cannot tell where it is\n");
        return kEngineNotStarted;
    }
    memcpy(slash + 1, kEngine, sizeof kEngine);
    if (setReaderEnvironment() != 0) {
        fprintf(stderr, "Reader: cannot set up the engine's environment\n");
        return kEngineNotStarted;
    }
    if (argc > 0)
        argv[0] = path;
    execv(path, argv);
    const int why = errno;
    fprintf(stderr, "Reader: cannot start %s: %s\n", path, strerror(why));
    return why == ENOENT ? kEngineMissing : kEngineNotStarted;
}
