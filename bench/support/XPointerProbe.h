#pragma once
// The pointer and the screen as a program outside sees them: a connection to the X server of the
// bench's own, pointer events made by the server (XTest) and the server's word that a window's
// pixels changed (XDamage, every rectangle as it is drawn). Every wait blocks on the connection.
// The X headers stay in the source: their macros clash with Qt's names.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace benchx {

using Clock = std::chrono::steady_clock;

class TPointerProbe {
public:
    // A probe on the display of the environment; nullptr, with the reason in AWhy, when there is
    // none or it lacks XTest or Damage.
    static std::unique_ptr<TPointerProbe> Open(std::string& AWhy);
    ~TPointerProbe();
    TPointerProbe(const TPointerProbe&) = delete;
    TPointerProbe& operator=(const TPointerProbe&) = delete;

    // Reports every rectangle drawn into the window from now on; Unwatch stops it (the window may
    // be gone by then).
    void Watch(uint64_t AWindow);
    void Unwatch(uint64_t AWindow);
    // Blocks until a top-level window of that title (WM_NAME) is mapped from now on, or the deadline.
    std::optional<uint64_t> WaitMapped(const std::string& ATitle, Clock::time_point ADeadline);
    // The window's place on the screen and its size.
    struct TGeometry {
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    TGeometry Geometry(uint64_t AWindow);
    // Puts the window above every other.
    void Raise(uint64_t AWindow);
    // The pointer to a point of a watched window; the left button down or up where the pointer is.
    // Each goes to the server at once.
    void MoveTo(uint64_t AWindow, int AX, int AY);
    void Button(bool ADown);

    // The window's pixel at a point as the server holds it (read back from the server).
    uint32_t PixelAt(uint64_t AWindow, int AX, int AY);
    // Blocks until a rectangle drawn into the window holds its point, and gives the time it was
    // read, or nothing once the deadline has passed.
    std::optional<Clock::time_point> WaitDrawnAt(uint64_t AWindow, int AX, int AY, Clock::time_point ADeadline);
    // Blocks until a rectangle drawn into the window holds its point and the pixel there, read
    // back, is no longer ABefore: the time that rectangle was read, or nothing once the deadline
    // has passed. A late rectangle of an earlier drawing that leaves the point as it was does not
    // stop the wait.
    std::optional<Clock::time_point> WaitChangedAt(uint64_t AWindow, int AX, int AY, uint32_t ABefore, Clock::time_point ADeadline);
    // How many rectangles so far held the point waited for by WaitChangedAt while its pixel was
    // still unchanged: each would have stopped a clock that trusted the rectangle alone.
    int64_t UnchangedHits() const;
    // The window's pixels in an area as the server holds them, 0xRRGGBB row by row.
    std::vector<uint32_t> PixelsIn(uint64_t AWindow, int AX, int AY, int AWidth, int AHeight);
    // Blocks until AShown() holds, asked at once and after each rectangle drawn into the window;
    // the time of that rectangle (or of the call, when it held at once), or nothing at the deadline.
    std::optional<Clock::time_point> WaitShown(uint64_t AWindow, const std::function<bool()>& AShown, Clock::time_point ADeadline);
    // What the window drew until the time: the drawing requests the server reported (each a
    // rectangle or a run of them ending with the last one) and the rectangles.
    struct TDrawnCount {
        int64_t Updates = 0, Rectangles = 0;
    };
    TDrawnCount CountUntil(uint64_t AWindow, Clock::time_point AUntil);
    // Reads what the watched windows report until the time; the time of the last rectangle read.
    std::optional<Clock::time_point> ReadUntil(Clock::time_point AUntil);
    // Blocks until nothing has been drawn for AQuiet, or the deadline; the time of the last
    // rectangle read on the way.
    std::optional<Clock::time_point> WaitQuiet(Clock::duration AQuiet, Clock::time_point ADeadline);

private:
    struct TState;
    explicit TPointerProbe(std::unique_ptr<TState> AState);
    std::unique_ptr<TState> F;
};

} // namespace benchx
