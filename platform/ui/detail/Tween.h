#pragma once
#include <functional>
#include <memory>

namespace ui::detail {

// A value between 0 and 1 that runs to its target at a steady pace, the whole way in `durationMs`;
// a new target takes over from wherever the value is. `changed` runs on every step.
class Tween {
public:
    Tween(int durationMs, std::function<void()> changed);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    float value() const { return m_value; }
    float target() const { return m_target; }
    void moveTo(float target);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_duration;
    float m_value = 0;
    float m_target = 0;
    std::function<void()> m_changed;
};

} // namespace ui::detail
