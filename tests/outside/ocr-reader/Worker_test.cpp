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
    // The map has no lock; the overlapping and elsewhere counters check the condition that makes
    // this work, which is that every job runs on one thread, one at a time.
    std::map<int, std::vector<int>> ran; // by handing thread, touched on the worker's thread only
    std::thread::id ranOn;
    std::atomic<int> elsewhere { 0 };
    std::atomic<int> running { 0 };
    std::atomic<int> overlapping { 0 };
    {
        // The worker is given one null engine, so a job seeing anything other than exactly one
        // null engine counts as having run elsewhere.
        Worker worker({ nullptr });
        std::vector<std::thread> handing;
        for (int t = 0; t < kThreads; ++t)
            handing.emplace_back([&, t] {
                std::vector<std::future<void>> done;
                for (int j = 0; j < kJobs; ++j)
                    done.push_back(worker.hand([&, t, j](Engines& engines) {
                        // If another job is already between this increment and the decrement
                        // below, two jobs are running at once.
                        if (running.fetch_add(1) != 0)
                            ++overlapping;
                        if (engines.size() != 1 || engines[0])
                            ++elsewhere;
                        // The first job records its thread without a lock, and each later job
                        // compares against it; the test relies on jobs running one at a time.
                        if (ranOn == std::thread::id())
                            ranOn = std::this_thread::get_id();
                        else if (ranOn != std::this_thread::get_id())
                            ++elsewhere;
                        ran[t].push_back(j);
                        running.fetch_sub(1);
                    }));
                // Each handing thread waits for its own jobs, so every job has finished by the
                // time all threads are joined.
                for (auto& d : done)
                    d.wait();
            });
        for (auto& t : handing)
            t.join();
    }
    // These checks run after the worker's scope has closed, so its thread is no longer touching
    // the counters or the map.
    EXPECT_EQ(overlapping.load(), 0);
    EXPECT_EQ(elsewhere.load(), 0);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    ASSERT_EQ(ran.size(), size_t(kThreads));
    for (const auto& [t, jobs] : ran) {
        ASSERT_EQ(jobs.size(), size_t(kJobs)) << t;
        // Jobs from one handing thread must arrive in the order they were handed, even though four
        // threads are interleaving.
        for (int j = 0; j < kJobs; ++j)
            ASSERT_EQ(jobs[size_t(j)], j) << t;
    }
}

TEST(Worker, EndingRunsWhatItWasHandedFirst)
{
    std::atomic<int> ran { 0 };
    {
        Worker worker({});
        // The futures are dropped unwaited, so only the worker's destructor can make all 100 jobs
        // run before the count is read.
        for (int j = 0; j < 100; ++j)
            worker.hand([&](Engines&) { ++ran; });
    }
    EXPECT_EQ(ran.load(), 100);
}

// Asked for by a worker's thread and by the main thread at the same moment, a deferred worker
// starts once, and both hand their jobs to that one.
TEST(Worker, DeferredWorkerAskedForFromTwoThreadsAtOnceStartsOnce)
{
    constexpr int kRounds = 300;
    // The race is short-lived, so it is repeated to make an overlap of the two get() calls likely.
    for (int round = 0; round < kRounds; ++round) {
        DeferredWorker deferred({ nullptr });
        // Each side decrements the counter and then spins until it reaches zero, so both sides
        // call get() at nearly the same moment.
        std::atomic<int> waiting { 2 };
        Worker* seen[2] = {};
        std::thread::id ranOn[2];
        auto ask = [&](int side) {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            Worker& w = deferred.get();
            seen[side] = &w;
            // Waiting here means each side's job has run and recorded its thread before the checks
            // below.
            w.hand([&ranOn, side](Engines&) { ranOn[side] = std::this_thread::get_id(); }).wait();
        };
        // A separate worker makes one of the two askers run on a worker's thread instead of the
        // main thread.
        Worker first({ nullptr });
        std::future<void> fromWorker = first.hand([&](Engines&) { ask(0); });
        ask(1);
        fromWorker.wait();
        ASSERT_NE(seen[0], nullptr) << round;
        ASSERT_EQ(seen[0], seen[1]) << round;
        ASSERT_EQ(ranOn[0], ranOn[1]) << round;
        ASSERT_NE(ranOn[0], std::this_thread::get_id()) << round;
    }
}
