#pragma once
#include <string>

namespace powertts {

// Speed, volume and pitch in percent of the voice's own, from a tag string such as
// <speed="120"></speed><volume="80"></volume><pitch="100"></pitch>. Missing or unreadable
// tags keep 100; values are clamped to what the engine offers.
struct Prosody {
    int speed = 100;  // 50 to 200
    int volume = 100; // 0 to 200
    int pitch = 100;  // 80 to 120
};

Prosody ParseTagString(const std::string& tags);

// The voice engine's own scales: words a minute, amplitude (100 normal), base pitch (50 normal).
int EspeakRate(int speedPercent);
int EspeakVolume(int volumePercent);
int EspeakPitch(int pitchPercent);

}
