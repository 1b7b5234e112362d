#pragma once
#include "platform/capture/CameraControls.h"
#include "platform/capture/Device.h"
#include <QImage>
#include <atomic>
#include <cstdint>
#include <vector>

namespace capture {

// The built-in camera's picture properties, shared by every user in the process like a real
// camera's are: the controls set them, the camera that is streaming picks them up at its next frame.
class BuiltInPicture {
public:
    static bool supported(int index);
    static ControlRange range(int index);
    static int32_t value(int index);
    static bool setValue(int index, int32_t value); // clamped to the range and step
    static uint64_t generation();                   // changes with every value change
    static void reset();                            // every property back to its default
};

// The built-in camera's cable, for trying what a camera lost while streaming does: unplugged, a
// streaming built-in camera stops sending and reports the loss as a vanished device does, and
// it cannot start until plugged in again.
class BuiltInPlug {
public:
    static void setUnplugged(bool unplugged);
    static bool unplugged();
};

// The built-in camera's picture: a page with text and a ruler, a ball crossing it and a clock.
// The page is encoded once; the ball's band is a short loop of encoded rows, and the clock's band
// is encoded once a second. Each frame is spliced from these rows (the JPEG has a restart marker
// after every row of blocks), so a frame costs a copy, not an encode, even at 2048×1536.
class BuiltInScene {
public:
    static constexpr int LoopFrames = 30; // the ball goes across in this many frames and back

    BuiltInScene(int width, int height);
    ~BuiltInScene();

    // The JPEG of frame `index` of the ball's loop with the clock at `secondsOfDay`. The bytes stay
    // valid until the next call. Property changes are picked up here.
    const std::vector<uint8_t>& frame(int64_t index, int secondsOfDay);

    int width() const { return m_width; }
    int height() const { return m_height; }

    BuiltInScene(const BuiltInScene&) = delete;
    BuiltInScene& operator=(const BuiltInScene&) = delete;

private:
    struct Rows {
        std::vector<uint8_t> data;
        std::vector<std::pair<size_t, size_t>> rows; // offset, length of each row of blocks
    };
    void rebuild();
    const Rows& ballAt(int position);
    void encodeClock(int secondsOfDay);
    QImage band(int top, int height) const;
    void adjust(QImage& image) const;
    Rows encode(const QImage& image, std::vector<uint8_t>* header) const;

    int m_width;
    int m_height;
    int m_blockRows = 0;
    int m_ballTop = 0, m_ballHeight = 0;
    int m_clockTop = 0, m_clockHeight = 0;
    QImage m_page;
    uint64_t m_generation = ~uint64_t(0);
    int32_t m_props[4] = {};
    std::vector<uint8_t> m_header;
    Rows m_static;
    std::vector<Rows> m_ball;
    Rows m_clock;
    int m_clockSeconds = -1;
    std::vector<uint8_t> m_frame;
};

}
