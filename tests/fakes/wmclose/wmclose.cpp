// wmclose <window id>: asks the window to close the way a window manager does.
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

// Sends the given window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, taking the id in
// decimal, octal or 0x-hex because strtoul is given base 0; it exits 2 on a wrong argument count,
// 1 when no display opens or XSendEvent fails, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wmclose <window id>\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "wmclose: no display\n");
        return 1;
    }
    const Window w = Window(std::strtoul(argv[1], nullptr, 0));
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const Status ok = XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return ok ? 0 : 1;
}
