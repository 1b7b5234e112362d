#include "platform/capture/Gst.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// GStreamer's own answer; its headers are the platform's alone.
extern "C" int gst_is_initialized(void);

// Whoever asks while the background set-up runs gets GStreamer only once it is set up.
TEST(Gst, EnsureWaitsForTheSetUpStartedInTheBackground)
{
    std::atomic<bool> go = false;
    std::atomic<int> readyOnReturn = 0;
    std::vector<std::jthread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            capture::ensureGstreamer();
            if (gst_is_initialized())
                ++readyOnReturn;
        });
    std::jthread background = capture::ensureGstreamerInBackground();
    go = true;
    askers.clear();
    background.join();
    EXPECT_EQ(readyOnReturn, 4);
    EXPECT_TRUE(gst_is_initialized());
}
