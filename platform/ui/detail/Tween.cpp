/*
 * A QVariantAnimation drives the value: each step writes it and runs the callback, and moveTo
 * stops the animation and starts again from the current value.
 */
#include "platform/ui/detail/Tween.h"

#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace ui::detail {

struct Tween::Impl {
    QVariantAnimation animation;
};

Tween::Tween(int durationMs, std::function<void()> changed)
    : m_impl(std::make_unique<Impl>())
    , m_duration(std::max(0, durationMs))
    , m_changed(std::move(changed))
{
    QObject::connect(&m_impl->animation, &QVariantAnimation::valueChanged, [this](const QVariant& v) {
        m_value = v.toFloat();
        if (m_changed)
            m_changed();
    });
}

Tween::~Tween() = default;

void Tween::moveTo(float target)
{
    target = std::clamp(target, 0.0f, 1.0f);
    if (target == m_target)
        return;
    m_target = target;
    QVariantAnimation& a = m_impl->animation;
    a.stop();
    // Scaled by the distance left, so the pace stays steady: a duration of 300 with value 0.25 and
    // target 1 gives 225 ms. A result of 0 ms sets the value at once.
    const int duration = int(std::lround(m_duration * std::abs(target - m_value)));
    if (duration <= 0) {
        m_value = target;
        if (m_changed)
            m_changed();
        return;
    }
    a.setStartValue(m_value);
    a.setEndValue(target);
    a.setDuration(duration);
    a.start();
}

} // namespace ui::detail
