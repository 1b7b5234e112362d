/*
 * Drives the pointer through XTest and times drawing through XDamage, on one connection to the X
 * server held in TState. Watch registers a damage object per window and records its screen origin,
 * which MoveTo adds to points given in the window's coordinates. The Wait, Count and Read methods
 * all pull events through TState::next, the only place events are read. Each event goes to
 * whichever call reads it and is gone for the others. Other events are dropped, except damage
 * notices and, once WaitMapped has been called, top-level map notices.
 */
#include "XPointerProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace benchx {

struct TPointerProbe::TState {
    // The connection; null only until Open succeeds, and closed by the destructor.
    Display* D = nullptr;
    // Event base of the Damage extension: a notice arrives with type DamageEvents + XDamageNotify.
    int DamageEvents = 0;
    // Summed over the probe's whole life; nothing resets it.
    int64_t UnchangedHits = 0;
    // One entry per Watch call; the origin is taken once, when watching starts.
    struct TWatched {
        Window W;
        Damage Dmg;
        int X0, Y0; // where the window's origin lies on the screen
    };
    std::vector<TWatched> Windows;

    // Frees the damage objects still registered before closing the connection. This also runs when
    // Open fails after the display opened, so each failure path there closes it.
    ~TState()
    {
        if (!D)
            return;
        for (const TWatched& w : Windows)
            XDamageDestroy(D, w.Dmg);
        XCloseDisplay(D);
    }

    // A linear search; if a window was watched twice, the first entry wins.
    const TWatched* watched(Window AWindow) const
    {
        for (const TWatched& w : Windows)
            if (w.W == AWindow)
                return &w;
        return nullptr;
    }

    // One event as next hands it out. For a map notice, Area is all zero and More is false, so
    // CountUntil skips it as an empty rectangle.
    struct TDrawn {
        Window W;
        XRectangle Area; // in the window's coordinates
        bool More;       // more rectangles of the same drawing follow
        Clock::time_point At;
    };
    // Top-level windows mapped since the last look, when asked for.
    bool WatchMaps = false;
    // Filled by next, and emptied by WaitMapped on every pass.
    std::vector<Window> Mapped;

    // The next rectangle drawn into a watched window, blocking on the connection until the deadline.
    std::optional<TDrawn> next(Clock::time_point ADeadline)
    {
        // Events already sent are read first, and only then does it wait on the socket. It gives
        // nothing only once the deadline has passed, never merely because the queue is empty.
        for (;;) {
            // Takes in what the server has sent without blocking.
            while (XEventsQueued(D, QueuedAfterReading) > 0) {
                XEvent e;
                XNextEvent(D, &e);
                if (e.type == DamageEvents + XDamageNotify) {
                    const auto* n = reinterpret_cast<const XDamageNotifyEvent*>(&e);
                    return TDrawn {n->drawable, n->area, n->more != 0, Clock::now()};
                }
                if (e.type == MapNotify && WatchMaps) {
                    Mapped.push_back(e.xmap.window);
                    return TDrawn {e.xmap.window, {}, false, Clock::now()};
                }
            }
            // ppoll wakes on data or on the timeout. A wake with no event of interest just loops
            // and checks the deadline again.
            const auto left = ADeadline - Clock::now();
            if (left <= Clock::duration::zero())
                return std::nullopt;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            // Example: 1.5 s left gives the timespec {1, 500000000}.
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
    // A window watched or read back may be gone (a program ended): its errors are no reason to end
    // the bench.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    auto s = std::make_unique<TState>();
    s->D = XOpenDisplay(nullptr);
    if (!s->D) {
        AWhy = "no X display";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XTest is needed by MoveTo and Button, and Damage by every wait. On failure s goes out of
    // scope, and its destructor closes the display.
    if (!XTestQueryExtension(s->D, &eventBase, &errorBase, &major, &minor)) {
        AWhy = "the X server has no XTest";
        return nullptr;
    }
    if (!XDamageQueryExtension(s->D, &s->DamageEvents, &errorBase)) {
        AWhy = "the X server has no Damage";
        return nullptr;
    }
    // Built with new because the constructor is private to make_unique.
    return std::unique_ptr<TPointerProbe>(new TPointerProbe(std::move(s)));
}

// XDamageReportRawRectangles reports each drawn rectangle separately, with More set while others
// of the same drawing follow. XSync waits until the server has handled the create, so drawing done
// after Watch returns is reported.
void TPointerProbe::Watch(uint64_t AWindow)
{
    const Window w = Window(AWindow);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(F->D, w, DefaultRootWindow(F->D), 0, 0, &x, &y, &child);
    F->Windows.push_back({w, XDamageCreate(F->D, w, XDamageReportRawRectangles), x, y});
    XSync(F->D, False);
}

// Removes only the first matching entry. An unknown window changes nothing, but the call still
// syncs.
void TPointerProbe::Unwatch(uint64_t AWindow)
{
    auto& ws = F->Windows;
    for (auto it = ws.begin(); it != ws.end(); ++it)
        if (it->W == Window(AWindow)) {
            XDamageDestroy(F->D, it->Dmg);
            ws.erase(it);
            break;
        }
    XSync(F->D, False);
}

std::optional<uint64_t> TPointerProbe::WaitMapped(const std::string& ATitle, Clock::time_point ADeadline)
{
    const Window root = DefaultRootWindow(F->D);
    // The root is selected only once per probe. From then on, next also hands out every top-level
    // map, to every later wait.
    if (!F->WatchMaps) {
        F->WatchMaps = true;
        XSelectInput(F->D, root, SubstructureNotifyMask);
        XSync(F->D, False);
    }
    const auto titled = [&](Window AWindow) {
        char* name = nullptr;
        // XFetchName can fail or give null; both count as no match.
        const bool same = XFetchName(F->D, AWindow, &name) && name && ATitle == name;
        if (name)
            XFree(name);
        return same;
    };
    // Windows that reached Mapped while other waits read events are checked first. Rectangles that
    // next returns during this loop are dropped.
    for (;;) {
        for (const Window w : F->Mapped)
            if (titled(w)) {
                F->Mapped.clear();
                return uint64_t(w);
            }
        F->Mapped.clear();
        // It ends only after the deadline; any event, drawn or mapped, leads to another scan.
        if (!F->next(ADeadline) && Clock::now() >= ADeadline)
            return std::nullopt;
    }
}

// All zero when the window's attributes cannot be read, for example when it is gone.
TPointerProbe::TGeometry TPointerProbe::Geometry(uint64_t AWindow)
{
    TGeometry g;
    XWindowAttributes a {};
    if (!XGetWindowAttributes(F->D, Window(AWindow), &a))
        return g;
    Window child = 0;
    XTranslateCoordinates(F->D, Window(AWindow), DefaultRootWindow(F->D), 0, 0, &g.X, &g.Y, &child);
    g.Width = a.width;
    g.Height = a.height;
    return g;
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
    // Screen -1 is the current screen. The point is the origin recorded by Watch plus AX, AY, so a
    // window moved after Watch still gets its old origin.
    XTestFakeMotionEvent(F->D, -1, w->X0 + AX, w->Y0 + AY, CurrentTime);
    XFlush(F->D);
}

void TPointerProbe::Button(bool ADown)
{
    // Button 1, pressed or released wherever the pointer is.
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
        // Half-open test: a rectangle with x=10 and width=5 holds x 10 to 14, not 15. Rectangles
        // of other windows are read and dropped.
        if (d->W == w->W && AX >= r.x && AY >= r.y && AX < r.x + int(r.width) && AY < r.y + int(r.height))
            return d->At;
    }
    return std::nullopt;
}

uint32_t TPointerProbe::PixelAt(uint64_t AWindow, int AX, int AY)
{
    // Reads a 1×1 image. A failed read gives 0, which a real pixel can also be.
    XImage* image = XGetImage(F->D, Window(AWindow), AX, AY, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return pixel;
}

std::optional<Clock::time_point> TPointerProbe::WaitChangedAt(uint64_t AWindow, int AX, int AY, uint32_t ABefore, Clock::time_point ADeadline)
{
    const TState::TWatched* w = F->watched(Window(AWindow));
    if (!w)
        return std::nullopt;
    while (const auto d = F->next(ADeadline)) {
        const XRectangle& r = d->Area;
        if (d->W == w->W && AX >= r.x && AY >= r.y && AX < r.x + int(r.width) && AY < r.y + int(r.height)) {
            // One server round trip for each rectangle that holds the point.
            if (PixelAt(AWindow, AX, AY) != ABefore)
                return d->At;
            ++F->UnchangedHits;
        }
    }
    return std::nullopt;
}

int64_t TPointerProbe::UnchangedHits() const { return F->UnchangedHits; }

std::vector<uint32_t> TPointerProbe::PixelsIn(uint64_t AWindow, int AX, int AY, int AWidth, int AHeight)
{
    std::vector<uint32_t> out;
    // One read for the whole area; the result is empty when it fails.
    XImage* image = XGetImage(F->D, Window(AWindow), AX, AY, unsigned(AWidth), unsigned(AHeight), AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x)
            out.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return out;
}

std::optional<Clock::time_point> TPointerProbe::WaitShown(uint64_t AWindow, const std::function<bool()>& AShown, Clock::time_point ADeadline)
{
    if (AShown())
        return Clock::now();
    // AShown is asked only after the last rectangle of a drawing in that window, where More is
    // false.
    while (const auto d = F->next(ADeadline))
        if (d->W == Window(AWindow) && !d->More && AShown())
            return d->At;
    return std::nullopt;
}

// Always reads until AUntil. Example: one drawing of three rectangles, with More true, true,
// false, counts 3 rectangles and 1 update.
TPointerProbe::TDrawnCount TPointerProbe::CountUntil(uint64_t AWindow, Clock::time_point AUntil)
{
    TDrawnCount c;
    while (const auto d = F->next(AUntil)) {
        if (d->W != Window(AWindow) || d->Area.width == 0)
            continue;
        ++c.Rectangles;
        if (!d->More)
            ++c.Updates;
    }
    return c;
}

std::optional<Clock::time_point> TPointerProbe::ReadUntil(Clock::time_point AUntil)
{
    // Drains and drops every event until AUntil; gives nothing when none came.
    std::optional<Clock::time_point> last;
    while (const auto d = F->next(AUntil))
        last = d->At;
    return last;
}

std::optional<Clock::time_point> TPointerProbe::WaitQuiet(Clock::duration AQuiet, Clock::time_point ADeadline)
{
    std::optional<Clock::time_point> last;
    for (;;) {
        // Each read is bounded by the quiet span from now. Example: with AQuiet 50 ms and a
        // rectangle read at 30 ms, the next read lasts until 80 ms. The call returns once such a
        // read passes empty, or when the deadline comes first.
        const auto until = std::min(ADeadline, Clock::now() + AQuiet);
        const auto d = F->next(until);
        if (!d)
            return last;
        last = d->At;
    }
}

} // namespace benchx
