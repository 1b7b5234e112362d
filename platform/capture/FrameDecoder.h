#pragma once
#include <cstddef>
#include <cstdint>

namespace capture {

class FrameSink;

// Turns the camera's JPEG frames into 32-bit pixels straight in the sink's buffer. Frames the sink
// has no room for are dropped before decoding. One decoder per stream; not shared between threads.
class FrameDecoder {
public:
    FrameDecoder();
    ~FrameDecoder();

    enum class Result { Delivered, Dropped, Failed };
    Result deliver(const uint8_t* jpeg, size_t size, FrameSink& sink);

    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

private:
    void* m_handle = nullptr;
};

}
