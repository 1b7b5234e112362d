#include "ReadingPlan.h"

#include <algorithm>

namespace reader {

ReadingPlan readingPlan(size_t pages, size_t cores, const std::vector<const char*>& models)
{
    ReadingPlan plan;
    if (pages == 0 || models.empty())
        return plan;
    cores = std::max<size_t>(cores, 1);
    // What a page is read as never depends on the cores: the text would. The cores only decide
    // how many of those readings run at once.
    plan.bothBeside = pages == 1 && models.size() == 2;
    // A single page is read as two readings (the two models, or the halves of a page of one model);
    // several pages a page a worker.
    const size_t count = pages == 1 ? std::min<size_t>(cores, 2) : std::min(pages, cores);
    // A single page is made ready on the main thread while the workers load. With no core to spare
    // for that, the second model waits for a free one: the first model loads beside the
    // preparation and starts reading the moment both are done, its reading being the longest part
    // of the run.
    const bool secondWaits = plan.bothBeside && cores <= count && count > 1;
    for (size_t w = 0; w < count; ++w) {
        WorkerPlan worker;
        for (size_t m = 0; m < models.size(); ++m)
            worker.models.push_back(!plan.bothBeside || m % count == w ? models[m] : nullptr);
        worker.startsLater = secondWaits && w > 0;
        plan.workers.push_back(std::move(worker));
    }
    return plan;
}

}
