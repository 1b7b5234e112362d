#pragma once
#include "platform/capture/FrameSink.h"
#include "support/Pump.h"
#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A consumer that keeps the latest frame and can be told to refuse frames for a while.
class TestSink final : public capture::FrameSink {
public:
    uint8_t* acquireFrame(int width, int height, int& stride) override
    {
        ++offered;
        if (refuse)
            return nullptr;
        std::lock_guard lock(mutex);
        if (image.width() != width || image.height() != height)
            image = QImage(width, height, QImage::Format_RGB32);
        stride = int(image.bytesPerLine());
        return image.bits();
    }
    void commitFrame() override
    {
        {
            std::lock_guard lock(mutex);
            ++committed;
        }
        changed.notify_all();
    }
    // Waits for `count` more committed frames; false when they do not come in time.
    bool waitFrames(int count, std::chrono::milliseconds timeout = std::chrono::milliseconds(kEventBudgetMs))
    {
        std::unique_lock lock(mutex);
        const int target = committed + count;
        return changed.wait_for(lock, timeout, [&] { return committed >= target; });
    }
    QImage last()
    {
        std::lock_guard lock(mutex);
        return image.copy();
    }
    // Waits until the camera has offered `count` more frames than `since`, taken or not.
    bool waitOffered(int since, int count)
    {
        for (int waited = 0; offered - since < count && waited < kEventBudgetMs; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return offered - since >= count;
    }
    int frames()
    {
        std::lock_guard lock(mutex);
        return committed;
    }

    std::atomic<bool> refuse { false };
    std::atomic<int> offered { 0 };

private:
    std::mutex mutex;
    std::condition_variable changed;
    QImage image;
    int committed = 0;
};
