// The workers a run of the reader starts, their models, and which load only once the first worker
// has loaded or the first page is ready.
#include "ReadingPlan.h"

#include <gtest/gtest.h>

#include <string>

using namespace reader;

namespace {

// A worker as "kor+-" (kor loaded, no second model) with "*" when it starts later.
std::string describe(const WorkerPlan& w)
{
    std::string out;
    for (size_t m = 0; m < w.models.size(); ++m)
        out += (m ? "+" : "") + std::string(w.models[m] ? w.models[m] : "-");
    return w.startsLater ? out + "*" : out;
}

}

TEST(ReadingPlan, WorkersModelsAndWhenEachLoads)
{
    const std::vector<const char*> korean = { "kor", "eng" }, english = { "eng" };
    struct Case {
        size_t pages, cores;
        const std::vector<const char*>& models;
        bool bothBeside;
        std::vector<std::string> workers;
    };
    const Case cases[] = {
        // On two cores the Korean model loads beside the page's preparation, the English one after
        // either.
        { 1, 2, korean, true, { "kor+-", "-+eng*" } },
        // With a core to spare, both load at once.
        { 1, 3, korean, true, { "kor+-", "-+eng" } },
        { 1, 4, korean, true, { "kor+-", "-+eng" } },
        // On one core the one worker reads the page with each model whole in turn: the same
        // readings as where they run side by side, so the same text.
        { 1, 1, korean, true, { "kor+eng" } },
        // An English page is read in halves, both loading beside the preparation.
        { 1, 2, english, false, { "eng", "eng" } },
        { 1, 1, english, false, { "eng" } },
        // Several pages: each worker makes its own pages ready and has both models.
        { 5, 2, korean, false, { "kor+eng", "kor+eng" } },
        { 2, 4, korean, false, { "kor+eng", "kor+eng" } },
        { 3, 4, english, false, { "eng", "eng", "eng" } },
        { 9, 4, english, false, { "eng", "eng", "eng", "eng" } },
        { 0, 2, korean, false, {} },
    };
    for (const Case& c : cases) {
        const ReadingPlan plan = readingPlan(c.pages, c.cores, c.models);
        std::vector<std::string> workers;
        for (const WorkerPlan& w : plan.workers)
            workers.push_back(describe(w));
        const std::string what = std::to_string(c.pages) + " pages, " + std::to_string(c.cores) + " cores, "
            + std::to_string(c.models.size()) + " models";
        EXPECT_EQ(plan.bothBeside, c.bothBeside) << what;
        EXPECT_EQ(workers, c.workers) << what;
    }
}
