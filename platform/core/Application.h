#pragma once
#include "platform/core/Message.h"

#include <QString>
#include <functional>
#include <memory>

namespace core {

// Messages the application-wide hook reports (the subset the system reacts to).
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr intptr_t VK_F4 = 0x73;

// The application object: owns the window system connection and runs the message loop.
// Events that throw inside the loop are reported (core::guarded) and the loop goes on.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The following work on whatever application object exists (the tests make their own).

    // Runs the message loop until terminate(); returns at once when already terminated.
    static int run();
    static void terminate();
    static bool terminated();
    static void resetTerminated();
    static void processMessages();

    // Shows every message of the hook's kinds to `hook` before the window gets it; the hook may
    // set `handled` to keep the message from the window. An empty function removes the hook.
    using MessageHook = std::function<void(const Message& msg, bool& handled)>;
    static void setMessageHook(MessageHook hook);

    // Runs `step` once, before the first press of a key, mouse button or wheel, touch or pen, or
    // the first close request reaches any window: what the step makes is there before anything the
    // user does can reach it. An empty function cancels a step that has not run.
    static void runBeforeFirstInput(std::function<void()> step);

    // Every pointer sample reaches the windows: Qt would otherwise merge the moves that queue up
    // while a frame is painted, and a fast pen stroke would lose its corners.
    static void keepEveryPointerMove();

    // Name of the program, used as the caption of error boxes.
    static void setTitle(const QString& title);
    static QString title();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
