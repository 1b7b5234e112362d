#pragma once
#include <cstdint>

namespace capture {

// Where the preview frames go. Both calls come on the streaming thread; the decoder writes straight
// into the consumer's buffer, so a frame costs no copy of its own.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // A buffer for a width×height frame of 32-bit pixels (QImage::Format_RGB32 layout) and its stride
    // in bytes, or nullptr to drop this frame because the consumer is busy; a dropped frame is not decoded.
    virtual uint8_t* acquireFrame(int width, int height, int& stride) = 0;
    // The buffer from acquireFrame now holds the decoded frame.
    virtual void commitFrame() = 0;
};

}
