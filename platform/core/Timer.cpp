/*
 * Wraps a QTimer so that every change of interval or enabled state goes through update(), which
 * stops the timer and, when due, restarts it.
 */
#include "platform/core/Timer.h"
#include "platform/core/Guard.h"

#include <QTimer>
#include <limits>

namespace core {

struct Timer::Impl {
    QTimer timer;
};

Timer::Timer()
    : m_impl(std::make_unique<Impl>())
{
    m_impl->timer.setTimerType(Qt::PreciseTimer);
    // The connection ends with the QTimer inside Impl, so the captured this is never used after
    // the object is gone.
    QObject::connect(&m_impl->timer, &QTimer::timeout, [this] {
        if (!OnTimer)
            return;
        // A copy, so that the handler may replace OnTimer or destroy this timer while it runs.
        auto handler = OnTimer;
        guarded(handler);
    });
    update();
}

Timer::~Timer() = default;

void Timer::setInterval(uint32_t ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    update();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void Timer::update()
{
    m_impl->timer.stop();
    if (m_enabled && m_interval != 0) {
        // QTimer takes an int, so intervals above INT_MAX milliseconds are clamped to that value.
        const uint32_t capped = std::min<uint32_t>(m_interval, std::numeric_limits<int>::max());
        m_impl->timer.start(int(capped));
    }
}

}
