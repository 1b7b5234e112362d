#pragma once
// Recognition engines on threads of their own. A worker loads its models, then reads what it is
// handed, in turn: a reading starts as soon as its own models are there, and the process runs no
// more threads than its workers and itself.
#include "PageText.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace reader {

struct PixDeleter {
    void operator()(Pix* p) const { pixDestroy(&p); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// One recognition engine with one model.
struct Engine {
    tesseract::TessBaseAPI api;
    bool started = false;

    void start(const char* model);
    // Reads `rows` (its own copy: Leptonica's reference counts are not shared safely between
    // threads), which start at row `top` of the page.
    bool read(PixPtr rows, int dotsPerInch, int top, PageText& text);
};

// An engine for each model of the language; none where the worker never reads with that model.
using Engines = std::vector<std::unique_ptr<Engine>>;

class Worker {
public:
    // A null model is one this worker never reads with.
    explicit Worker(std::vector<const char*> models);
    // Runs what it was handed first.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `job` on the worker's thread with its engines once the jobs handed before are done.
    std::future<void> hand(std::function<void(Engines&)> job);

private:
    void work(const std::vector<const char*>& models);

    Engines engines_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void(Engines&)>> jobs_;
    bool closed_ = false;
    std::thread thread_; // last: it starts once the rest is there
};

// A worker started the first time it is asked for, from whichever thread asks first.
class DeferredWorker {
public:
    explicit DeferredWorker(std::vector<const char*> models);
    Worker& get();

private:
    std::vector<const char*> models_;
    std::once_flag once_;
    std::unique_ptr<Worker> worker_;
};

}
