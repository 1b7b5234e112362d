#pragma once
// Blending a few dots that lie close together over the same rows of a 32-bit premultiplied
// picture at once, with the widest vectors the processor has: the row under them is read once,
// every dot blended over it in registers, and written once. Every width gives the painter's own
// source-over, bit for bit.
#include <QPoint>
#include <QtGlobal>

#include <cstdint>

namespace DotBlend {

// Clear pixels on either side of each row of a dot's padded pixels: a window's columns beyond the
// dot then read as clear, whatever the window's width.
constexpr int Pad = 32;

// A dot's pixels that are not clear, row after row, and the same rows with Pad clear pixels on
// either side.
struct Ink {
    const uint32_t* Pixels = nullptr;
    const uint32_t* Padded = nullptr;
    const uint32_t* PaddedRest = nullptr; // 255 - each of Padded's alphas, in both 16-bit halves
    int Width = 0, Height = 0;
};

struct Placed {
    QPoint At; // the ink's top-left on the picture
    const Ink* Dot;
};

// The picture's rows a window may write: [Top, Bottom).
struct Rows {
    uchar* Bits = nullptr;
    qsizetype Bpl = 0;
    int Top = 0, Bottom = 0;
};

enum class Width : uint8_t { Sse2, Avx2, Avx512 };

// How one vector width blends a window: Pixels columns from a multiple of Step (one vector's
// pixels, so that a window's vectors are read exactly where an earlier window wrote them: a read
// half over a recent write waits until that write is done), at most MostDots dots.
struct Window {
    Width Kind;
    int Pixels;
    int Step;
    int MostDots;
    // AN dots, each wholly within the Pixels columns from AX, in order.
    void (*Blend)(const Rows& ARows, const Placed* ADots, int AN, int AX);
    // AN pixels of ASrc over ADst's.
    void (*Row)(uint32_t* ADst, const uint32_t* ASrc, int AN);
};

// The widest the processor runs, unless a Forced one is alive.
const Window& Active();
bool Supported(Width AWidth);

// Makes every blend use AWidth while it lives, unless the processor does not run it: lets each
// width be checked on a machine that has the wider ones.
class Forced {
public:
    explicit Forced(Width AWidth);
    ~Forced();
    Forced(const Forced&) = delete;
    Forced& operator=(const Forced&) = delete;

private:
    const Window* m_was;
};

const char* Name(Width AWidth);

} // namespace DotBlend
