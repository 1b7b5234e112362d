/*
 * Runs a set of steps at most once, from whichever comes first: the bound timer, the first-input
 * hook, or a direct Ensure. Ensure and Cancel both set the done flag, stop the timer and clear the
 * hook, so later triggers do nothing.
 */
#include "app/LateStart.h"
#include "platform/core/Application.h"
#include "platform/core/Guard.h"

#include <utility>

TLateStart::TLateStart(std::function<void()> ASteps)
    : FSteps(std::move(ASteps))
{
    FBound.setSingleShot(true);
    QObject::connect(&FBound, &QTimer::timeout, [this] { Ensure(); });
}

void TLateStart::Arm(bool AFrameExpected)
{
    if (FDone)
        return;
    // Whatever the user does first finds the steps done.
    core::Application::runBeforeFirstInput([this] { Ensure(); });
    FBound.start(AFrameExpected ? BoundMs : 0);
}

void TLateStart::Ensure()
{
    // The flag is set before the steps run, so a trigger raised inside them returns at once.
    if (std::exchange(FDone, true))
        return;
    FBound.stop();
    core::Application::runBeforeFirstInput({});
    if (auto steps = std::exchange(FSteps, nullptr))
        core::guarded(steps);
}

void TLateStart::Cancel()
{
    FDone = true;
    FSteps = nullptr;
    FBound.stop();
    core::Application::runBeforeFirstInput({});
}
