#pragma once
// The workers a run starts: how many, the models each loads, and which wait before loading theirs.
#include <cstddef>
#include <vector>

namespace reader {

struct WorkerPlan {
    std::vector<const char*> models; // null where the worker never reads with that model
    // Starts loading once the first worker has loaded its models or the first page is ready,
    // whichever comes first.
    bool startsLater = false;
};

struct ReadingPlan {
    // A single page of two models: each model reads it whole, on a worker of its own beside the
    // other where there are two cores, in turn on one worker where there is one.
    bool bothBeside = false;
    std::vector<WorkerPlan> workers;
};

// `models` the language's models, the first reading every page; `cores` those the process may use.
ReadingPlan readingPlan(size_t pages, size_t cores, const std::vector<const char*>& models);

}
