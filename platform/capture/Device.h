#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace capture {

// A frame interval in seconds, numerator / denominator (1/30 is 30 frames a second).
struct FrameInterval {
    uint32_t numerator = 1;
    uint32_t denominator = 30;
    bool operator==(const FrameInterval&) const = default;
};

constexpr uint32_t fourcc(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t FourccMJPG = fourcc('M', 'J', 'P', 'G');
constexpr uint32_t FourccYUYV = fourcc('Y', 'U', 'Y', 'V');

// One picture format a camera offers: a pixel format at one size with the frame rates it allows.
struct VideoFormat {
    uint32_t fourcc = 0;
    int width = 0;
    int height = 0;
    std::vector<FrameInterval> intervals; // driver order; the first is the one used

    QString fourccText() const; // "MJPG", "YUYV"
    int bitCount() const;       // bits a pixel as the format is described: 24 for MJPG, 16 for YUYV
    bool isMjpg() const { return fourcc == FourccMJPG; }
    bool operator==(const VideoFormat&) const = default;
};

struct VideoDevice {
    QString name;   // what the device calls itself
    QString node;   // "/dev/video0"; empty for the built-in camera
    bool builtIn = false;
    std::vector<VideoFormat> formats; // driver order
};

// The fixed sound format the recording asks every audio source for.
struct AudioFormat {
    int rate = 44100;
    int channels = 2;
    int bits = 16;
    QString text() const; // "44100 Hz, 16 bits, stereo"
};

struct AudioDevice {
    QString name;
    QString element;  // source element that reads it: "pulsesrc", "alsasrc"; empty for the built-in tone
    QString deviceId; // the value of the element's property that names the device
    bool builtIn = false;
    std::vector<AudioFormat> formats;
    std::vector<QString> inputLines; // named inputs of the device; none are known on this platform
    QString deviceProperty = QStringLiteral("device"); // that property: "device", or "target-object" for PipeWire
};

}
