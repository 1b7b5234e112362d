#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// How long a test waits for an event before it gives up: far above any event's normal time, so
// that the budget is only met when the event never comes, also with every core busy.
constexpr int kEventBudgetMs = 60000;

// Runs the event loop until `done` holds or `ms` have passed; returns whether `done` was seen to
// hold. It is not asked again afterwards: what it looks at may have moved on meanwhile.
inline bool pumpUntil(const std::function<bool()>& done, int ms = kEventBudgetMs)
{
    QElapsedTimer t;
    t.start();
    bool held = done();
    while (!held && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        held = done();
    }
    return held;
}

// Runs the event loop for `ms`: for checks that something does not happen, never for one that does.
inline void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
