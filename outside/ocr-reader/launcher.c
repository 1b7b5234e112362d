/* Reader: starts the reader's engine, the program beside this one, in the environment it needs
   (EngineEnvironment.h). This program loads only the C library: going through it costs a
   millisecond, where the engine starting itself again cost as much as its own start. Arguments and
   exit codes are the engine's. */
#include "EngineEnvironment.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The engine's exit code for "nothing could be read". */
enum { kRecognitionFailed = 4 };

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
        return kRecognitionFailed;
    }
    memcpy(slash + 1, kEngine, sizeof kEngine);
    if (setReaderEnvironment() != 0) {
        fprintf(stderr, "Reader: cannot set up the engine's environment\n");
        return kRecognitionFailed;
    }
    if (argc > 0)
        argv[0] = path;
    execv(path, argv);
    fprintf(stderr, "Reader: cannot start %s\n", path);
    return kRecognitionFailed;
}
