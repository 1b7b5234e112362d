#pragma once
// The pointer and the screen as a program outside sees them: a connection to the X server of the
// bench's own, pointer events made by the server (XTest) and the server's word that a window's
// pixels changed (XDamage, every rectangle as it is drawn). Every wait blocks on the connection.
// The X headers stay in the source: their macros clash with Qt's names.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

    // Reports every rectangle drawn into the window from now on.
    void Watch(uint64_t AWindow);
    // Puts the window above every other.
    void Raise(uint64_t AWindow);
    // The pointer to a point of a watched window; the left button down or up where the pointer is.
    // Each goes to the server at once.
    void MoveTo(uint64_t AWindow, int AX, int AY);
    void Button(bool ADown);

    // Blocks until a rectangle drawn into the window holds its point, and gives the time it was
    // read, or nothing once the deadline has passed.
    std::optional<Clock::time_point> WaitDrawnAt(uint64_t AWindow, int AX, int AY, Clock::time_point ADeadline);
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
