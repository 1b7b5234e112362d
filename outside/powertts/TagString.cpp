#include "TagString.h"

#include <algorithm>
#include <cstdlib>

namespace powertts {

namespace {

// The value of <name="N"> (quotes optional); false when absent or not a number.
bool TagValue(const std::string& tags, const std::string& name, int& value)
{
    const std::string open = "<" + name + "=";
    const size_t at = tags.find(open);
    if (at == std::string::npos)
        return false;
    size_t p = at + open.size();
    if (p < tags.size() && tags[p] == '"')
        ++p;
    const char* begin = tags.c_str() + p;
    char* end = nullptr;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin)
        return false;
    value = static_cast<int>(std::clamp(v, -100000L, 100000L));
    return true;
}

}

Prosody ParseTagString(const std::string& tags)
{
    Prosody p;
    int v = 0;
    if (TagValue(tags, "speed", v))
        p.speed = std::clamp(v, 50, 200);
    if (TagValue(tags, "volume", v))
        p.volume = std::clamp(v, 0, 200);
    if (TagValue(tags, "pitch", v))
        p.pitch = std::clamp(v, 80, 120);
    return p;
}

int EspeakRate(int speedPercent)
{
    constexpr int normal = 175, minimum = 80, maximum = 450;
    return std::clamp((normal * speedPercent + 50) / 100, minimum, maximum);
}

int EspeakVolume(int volumePercent) { return std::clamp(volumePercent, 0, 200); }

// 80 % to 120 % spread over the whole base-pitch scale so that the change can be heard.
int EspeakPitch(int pitchPercent) { return std::clamp(50 + (pitchPercent - 100) * 5 / 2, 0, 100); }

}
