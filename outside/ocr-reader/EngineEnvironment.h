#ifndef READER_ENGINE_ENVIRONMENT_H
#define READER_ENGINE_ENVIRONMENT_H
/* The environment the reader's engine starts with: its OpenMP team size and its memory allocator
   are fixed while its libraries load, before its main runs. Plain C, for the launcher as well. */
#include <stdlib.h>
#include <string.h>

/* One OpenMP thread: more than one a page makes a page several times slower on a machine shared
   with the viewer. */
#define READER_THREAD_LIMIT "1"

/* Memory comes in large steps on huge pages where the system offers them, and what is freed is
   kept for the next picture: a page otherwise costs over twenty thousand page faults, a tenth of
   its time, most of them loading the models and copying pictures. */
#define READER_TUNABLES                                                                          \
    "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864:glibc.malloc.mmap_threshold=33554432:" \
    "glibc.malloc.trim_threshold=1073741824"

/* Puts both into the environment; allocator settings the caller gave come after, so theirs hold.
   Returns 0, or -1 when the environment cannot be changed. */
static inline int setReaderEnvironment(void)
{
    if (setenv("OMP_THREAD_LIMIT", READER_THREAD_LIMIT, 1) != 0)
        return -1;
    const char* theirs = getenv("GLIBC_TUNABLES");
    if (!theirs || !*theirs)
        return setenv("GLIBC_TUNABLES", READER_TUNABLES, 1);
    if (strncmp(theirs, READER_TUNABLES, sizeof READER_TUNABLES - 1) == 0)
        return 0;
    const size_t length = sizeof READER_TUNABLES + strlen(theirs) + 1;
    char* both = (char*)malloc(length);
    if (!both)
        return -1;
    memcpy(both, READER_TUNABLES, sizeof READER_TUNABLES - 1);
    both[sizeof READER_TUNABLES - 1] = ':';
    memcpy(both + sizeof READER_TUNABLES, theirs, strlen(theirs) + 1);
    const int result = setenv("GLIBC_TUNABLES", both, 1);
    free(both);
    return result;
}

#endif
