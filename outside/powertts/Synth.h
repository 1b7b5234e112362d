#pragma once
#include "TagString.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace powertts {

// The voice engine, which is one per process: every use goes through this object, one at a time.
class Synth {
public:
    static Synth& instance();

    // Loads the voice data; false when it cannot be found. The voice engine cannot be taken down
    // and brought up again within a process, so it is started once and then only opened and closed.
    bool initialise();
    void terminate();
    bool initialised() const { return m_open; }
    int sampleRate() const { return m_sampleRate; }
    bool hasLanguage(int language) const;

    // Blocks of samples as they are made; a block handler that returns false ends the speech.
    using BlockHandler = std::function<bool(const int16_t* samples, int count)>;
    // Speaks UTF-8 text in blocks of about 50 ms. Returns an engine error code (0 when the
    // whole text was spoken or the handler ended it).
    int speak(const std::string& text, int language, int speaker, const Prosody& prosody, const BlockHandler& block);

private:
    Synth() = default;
    std::mutex m_lock;
    int m_sampleRate = 0; // the voice engine is up
    bool m_open = false;
    bool m_languages[4] = {};
};

}
