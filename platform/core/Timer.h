#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace core {

// A GUI-thread timer with the semantics of the classic component timer:
// - a new timer is enabled with an interval of 1000 ms, as the component was;
// - it fires only while enabled with a non-zero interval (interval 0 never fires);
// - changing the interval, or enabling a disabled timer, starts the count anew;
//   setting the value it already has changes nothing;
// - OnTimer runs guarded; it may change, disable or destroy the timer itself.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(uint32_t ms);
    uint32_t interval() const { return m_interval; }
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    int Tag = 0;
    std::function<void()> OnTimer;

private:
    void update();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    uint32_t m_interval = 1000;
    bool m_enabled = true;
};

}
