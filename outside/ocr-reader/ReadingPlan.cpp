#include "ReadingPlan.h"

#include <algorithm>

namespace reader {

ReadingPlan readingPlan(size_t pages, size_t cores, const std::vector<const char*>& models)
{
    ReadingPlan plan;
    if (pages == 0 || models.empty())
        return plan;
    cores = std::max<size_t>(cores, 1);
    plan.bothBeside = pages == 1 && cores >= 2 && models.size() == 2;
    // A single page of one model is cut in two where that reads as the whole page does, and the
    // halves are read side by side. Several pages are read a page a worker.
    const size_t count = pages == 1 ? std::min<size_t>(cores, 2) : std::min(pages, cores);
    // A single page is made ready on the main thread while the workers load. With no core to spare
    // for that, the second model waits for a free one: the first model loads beside the
    // preparation and starts reading the moment both are done, its reading being the longest part
    // of the run.
    const bool secondWaits = plan.bothBeside && cores <= count;
    for (size_t w = 0; w < count; ++w) {
        WorkerPlan worker;
        for (size_t m = 0; m < models.size(); ++m)
            worker.models.push_back(!plan.bothBeside || m == w ? models[m] : nullptr);
        worker.startsLater = secondWaits && w > 0;
        plan.workers.push_back(std::move(worker));
    }
    return plan;
}

}
