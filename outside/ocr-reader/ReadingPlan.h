#pragma once
// The workers a run starts: how many, the models each loads, and which wait for the first page to
// be made ready before loading theirs.
#include <cstddef>
#include <vector>

namespace reader {

struct WorkerPlan {
    std::vector<const char*> models; // null where the worker never reads with that model
    bool afterFirstPage = false; // starts loading once the first page is ready
};

struct ReadingPlan {
    // A single page of two models: each model reads it whole on a worker of its own, beside the other.
    bool bothBeside = false;
    std::vector<WorkerPlan> workers;
};

// `models` the language's models, the first reading every page; `cores` those the process may use.
ReadingPlan readingPlan(size_t pages, size_t cores, const std::vector<const char*>& models);

}
