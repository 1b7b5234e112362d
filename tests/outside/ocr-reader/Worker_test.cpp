// A worker thread that runs what it is handed, in turn, with its engines.
#include "Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace reader;

TEST(Worker, JobsHandedFromSeveralThreadsRunOnceEachInTheOrderEachHandedThem)
{
    constexpr int kThreads = 4, kJobs = 2000;
    std::map<int, std::vector<int>> ran; // by handing thread, touched on the worker's thread only
    std::thread::id ranOn;
    std::atomic<int> elsewhere { 0 };
    std::atomic<int> running { 0 };
    std::atomic<int> overlapping { 0 };
    {
        Worker worker({ nullptr });
        std::vector<std::thread> handing;
        for (int t = 0; t < kThreads; ++t)
            handing.emplace_back([&, t] {
                std::vector<std::future<void>> done;
                for (int j = 0; j < kJobs; ++j)
                    done.push_back(worker.hand([&, t, j](Engines& engines) {
                        if (running.fetch_add(1) != 0)
                            ++overlapping;
                        if (engines.size() != 1 || engines[0])
                            ++elsewhere;
                        if (ranOn == std::thread::id())
                            ranOn = std::this_thread::get_id();
                        else if (ranOn != std::this_thread::get_id())
                            ++elsewhere;
                        ran[t].push_back(j);
                        running.fetch_sub(1);
                    }));
                for (auto& d : done)
                    d.wait();
            });
        for (auto& t : handing)
            t.join();
    }
    EXPECT_EQ(overlapping.load(), 0);
    EXPECT_EQ(elsewhere.load(), 0);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    ASSERT_EQ(ran.size(), size_t(kThreads));
    for (const auto& [t, jobs] : ran) {
        ASSERT_EQ(jobs.size(), size_t(kJobs)) << t;
        for (int j = 0; j < kJobs; ++j)
            ASSERT_EQ(jobs[size_t(j)], j) << t;
    }
}

TEST(Worker, EndingRunsWhatItWasHandedFirst)
{
    std::atomic<int> ran { 0 };
    {
        Worker worker({});
        for (int j = 0; j < 100; ++j)
            worker.hand([&](Engines&) { ++ran; });
    }
    EXPECT_EQ(ran.load(), 100);
}
