#include "XPointerProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace benchx {

struct TPointerProbe::TState {
    Display* D = nullptr;
    int DamageEvents = 0;
    struct TWatched {
        Window W;
        Damage Dmg;
        int X0, Y0; // where the window's origin lies on the screen
    };
    std::vector<TWatched> Windows;

    ~TState()
    {
        if (!D)
            return;
        for (const TWatched& w : Windows)
            XDamageDestroy(D, w.Dmg);
        XCloseDisplay(D);
    }

    const TWatched* watched(Window AWindow) const
    {
        for (const TWatched& w : Windows)
            if (w.W == AWindow)
                return &w;
        return nullptr;
    }

    struct TDrawn {
        Window W;
        XRectangle Area; // in the window's coordinates
        Clock::time_point At;
    };

    // The next rectangle drawn into a watched window, blocking on the connection until the deadline.
    std::optional<TDrawn> next(Clock::time_point ADeadline)
    {
        for (;;) {
            // Takes in what the server has sent without blocking.
            while (XEventsQueued(D, QueuedAfterReading) > 0) {
                XEvent e;
                XNextEvent(D, &e);
                if (e.type == DamageEvents + XDamageNotify) {
                    const auto* n = reinterpret_cast<const XDamageNotifyEvent*>(&e);
                    return TDrawn {n->drawable, n->area, Clock::now()};
                }
            }
            const auto left = ADeadline - Clock::now();
            if (left <= Clock::duration::zero())
                return std::nullopt;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec timeout {time_t(ns / 1000000000), long(ns % 1000000000)};
            pollfd p {ConnectionNumber(D), POLLIN, 0};
            ppoll(&p, 1, &timeout, nullptr);
        }
    }
};

TPointerProbe::TPointerProbe(std::unique_ptr<TState> AState)
    : F(std::move(AState))
{
}

TPointerProbe::~TPointerProbe() = default;

std::unique_ptr<TPointerProbe> TPointerProbe::Open(std::string& AWhy)
{
    auto s = std::make_unique<TState>();
    s->D = XOpenDisplay(nullptr);
    if (!s->D) {
        AWhy = "no X display";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(s->D, &eventBase, &errorBase, &major, &minor)) {
        AWhy = "the X server has no XTest";
        return nullptr;
    }
    if (!XDamageQueryExtension(s->D, &s->DamageEvents, &errorBase)) {
        AWhy = "the X server has no Damage";
        return nullptr;
    }
    return std::unique_ptr<TPointerProbe>(new TPointerProbe(std::move(s)));
}

void TPointerProbe::Watch(uint64_t AWindow)
{
    const Window w = Window(AWindow);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(F->D, w, DefaultRootWindow(F->D), 0, 0, &x, &y, &child);
    F->Windows.push_back({w, XDamageCreate(F->D, w, XDamageReportRawRectangles), x, y});
    XSync(F->D, False);
}

void TPointerProbe::Raise(uint64_t AWindow)
{
    XRaiseWindow(F->D, Window(AWindow));
    XFlush(F->D);
}

void TPointerProbe::MoveTo(uint64_t AWindow, int AX, int AY)
{
    const TState::TWatched* w = F->watched(Window(AWindow));
    if (!w)
        return;
    XTestFakeMotionEvent(F->D, -1, w->X0 + AX, w->Y0 + AY, CurrentTime);
    XFlush(F->D);
}

void TPointerProbe::Button(bool ADown)
{
    XTestFakeButtonEvent(F->D, 1, ADown ? True : False, CurrentTime);
    XFlush(F->D);
}

std::optional<Clock::time_point> TPointerProbe::WaitDrawnAt(uint64_t AWindow, int AX, int AY, Clock::time_point ADeadline)
{
    const TState::TWatched* w = F->watched(Window(AWindow));
    if (!w)
        return std::nullopt;
    while (const auto d = F->next(ADeadline)) {
        const XRectangle& r = d->Area;
        if (d->W == w->W && AX >= r.x && AY >= r.y && AX < r.x + int(r.width) && AY < r.y + int(r.height))
            return d->At;
    }
    return std::nullopt;
}

std::optional<Clock::time_point> TPointerProbe::ReadUntil(Clock::time_point AUntil)
{
    std::optional<Clock::time_point> last;
    while (const auto d = F->next(AUntil))
        last = d->At;
    return last;
}

std::optional<Clock::time_point> TPointerProbe::WaitQuiet(Clock::duration AQuiet, Clock::time_point ADeadline)
{
    std::optional<Clock::time_point> last;
    for (;;) {
        const auto until = std::min(ADeadline, Clock::now() + AQuiet);
        const auto d = F->next(until);
        if (!d)
            return last;
        last = d->At;
    }
}

} // namespace benchx
