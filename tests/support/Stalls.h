#pragma once
#include <atomic>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <thread>

// While it lives, the thread that made it is stopped for a few microseconds at random points of
// its work, many times a second, as a busy machine's scheduler does to a thread: another thread
// then gets to run between any two of its steps. Used to show up hand-overs between threads that
// are only safe while nothing comes between two steps.
class Stalls {
public:
    explicit Stalls(int stallMicroseconds = 20, int everyMicroseconds = 100)
        : m_target(pthread_self())
    {
        s_stall = stallMicroseconds;
        struct sigaction action {};
        action.sa_handler = &Stalls::stall;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal(), &action, nullptr);
        m_sender = std::thread([this, everyMicroseconds] {
            const timespec pause { 0, long(everyMicroseconds) * 1000 };
            while (!m_done.load(std::memory_order_relaxed)) {
                pthread_kill(m_target, signal());
                nanosleep(&pause, nullptr);
            }
        });
    }
    ~Stalls()
    {
        m_done = true;
        m_sender.join();
        // Ignored rather than put back: a signal still on its way must not end the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(signal(), &ignore, nullptr);
    }
    Stalls(const Stalls&) = delete;
    Stalls& operator=(const Stalls&) = delete;

private:
    static int signal() { return SIGRTMIN + 4; }
    static void stall(int)
    {
        // Only async-signal-safe calls here.
        timespec start {}, now {};
        clock_gettime(CLOCK_MONOTONIC, &start);
        do
            clock_gettime(CLOCK_MONOTONIC, &now);
        while ((now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000 < s_stall);
    }

    static inline volatile int s_stall = 20;
    pthread_t m_target;
    std::atomic<bool> m_done = false;
    std::thread m_sender;
};
