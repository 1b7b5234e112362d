#pragma once
// What a threaded path costs: the CPU of every thread of the process beside the wall time, and
// the cores the benchmark may use. Google Benchmark's own CPU column counts the calling thread
// only, which hides the work of worker threads.
#include "platform/sys/Cores.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace benchcost {

// CPU time of all threads of the process so far, in milliseconds.
inline double processCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// CPU time of the calling thread so far, in milliseconds: what a bench's own driver spends, to be
// told apart from the process's.
inline double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// The cores the run was pinned to, as a counter, so that a figure is read with its core count.
inline void reportCores(benchmark::State& state) { state.counters["cores"] = double(sys::UsableCores()); }

} // namespace benchcost
