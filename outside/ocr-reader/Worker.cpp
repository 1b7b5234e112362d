#include "Worker.h"

namespace reader {

void Engine::start(const char* model)
{
    started = api.Init(nullptr, model, tesseract::OEM_DEFAULT) == 0;
    // A level page read as one column keeps every line; automatic layout drops short lines at
    // paragraph ends, and lines altogether on a page turned a little.
    api.SetPageSegMode(tesseract::PSM_SINGLE_COLUMN);
    // Light text on dark ground is not looked for: it would read every weak line twice.
    api.SetVariable("tessedit_do_invert", "0");
}

bool Engine::read(PixPtr rows, int dotsPerInch, int top, PageText& text)
{
    // Each reading starts from what the models know, never from what an earlier picture taught
    // the engine: a page reads the same whichever worker reads it, and after whatever.
    api.ClearAdaptiveClassifier();
    api.SetImage(rows.get());
    api.SetSourceResolution(dotsPerInch);
    rows.reset();
    text.clear();
    if (api.Recognize(nullptr) != 0)
        return false;
    text = pageTextOf(api);
    for (Line& line : text) {
        line.box.top += top, line.box.bottom += top;
        for (Word& w : line.words) {
            w.box.top += top, w.box.bottom += top;
            for (Symbol& s : w.symbols)
                s.box.top += top, s.box.bottom += top;
        }
    }
    api.Clear();
    return true;
}

Worker::Worker(std::vector<const char*> models)
    : thread_([this, models] { work(models); })
{
}

Worker::~Worker()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::future<void> Worker::hand(std::function<void(Engines&)> job)
{
    std::packaged_task<void(Engines&)> task(std::move(job));
    std::future<void> done = task.get_future();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    wake_.notify_all();
    return done;
}

void Worker::work(const std::vector<const char*>& models)
{
    for (const char* model : models) {
        engines_.push_back(model ? std::make_unique<Engine>() : nullptr);
        if (model)
            engines_.back()->start(model);
    }
    for (;;) {
        std::packaged_task<void(Engines&)> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(engines_);
    }
}

DeferredWorker::DeferredWorker(std::vector<const char*> models)
    : models_(std::move(models))
{
}

Worker& DeferredWorker::get()
{
    std::call_once(once_, [this] { worker_ = std::make_unique<Worker>(models_); });
    return *worker_;
}

}
