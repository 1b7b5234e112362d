/*
 * Initialises GStreamer once per process, on the caller's thread or a background thread.
 */
#include "platform/capture/Gst.h"
#include <gst/gst.h>
#include <mutex>

namespace capture {

void ensureGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

std::jthread ensureGstreamerInBackground()
{
    return std::jthread([] { ensureGstreamer(); });
}

}
