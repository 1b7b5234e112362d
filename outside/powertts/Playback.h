#pragma once
#include "PowerTTS_M.h"
#include "TagString.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace powertts {

// Who hears of the speech's progress.
struct Listener {
    void* window = nullptr;
    uint32_t message = 0;
    PttsPostMessage post = nullptr;
};

// One speech at a time: a worker thread speaks the text in blocks into a GStreamer pipeline
// whose appsrc holds at most about a second of sound, so a long text starts at once and is never
// made whole in memory. Pause and resume are the pipeline's. The output element is
// "autoaudiosink" unless POWERTTS_SINK names another (a gst-launch description, for tests).
class Playback {
public:
    Playback() = default;
    ~Playback() { stop(); }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Ends a speech still running, then starts this one and reports PTTS_STARTED.
    // An output that cannot be opened is an error and reports nothing.
    int start(const std::string& text, int language, int speaker, const Prosody& prosody, const Listener& listener);
    int pause();
    int resume();
    // Ends the speech and waits for its worker; PTTS_STOPPED is reported before it returns.
    int stop();
    // A speech is playing or paused.
    bool active() const { return m_state.load() != Idle; }
    int language() const { return m_language; }

private:
    enum State { Idle, Playing, Paused, Ending };
    void run(std::string text, int speaker, Prosody prosody);
    bool pushBlock(const int16_t* samples, int count);
    void report(int what);
    static int SyncHandler(GstMessage* message, Playback* self);
    static void NeedData(void* self);
    void wake();
    void wakeWorker();
    void teardown();

    std::mutex m_lock; // state changes and reports
    std::mutex m_waitLock;
    std::condition_variable m_wake;
    std::atomic<State> m_state { Idle };
    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_failed { false };
    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;
    std::thread m_worker;
    Listener m_listener;
    int m_language = -1;
    int m_sampleRate = 0;
    uint64_t m_samples = 0;
};

}
