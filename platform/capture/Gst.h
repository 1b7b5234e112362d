#pragma once

#include <thread>

namespace capture {
// GStreamer is set up once, on first use, by whoever needs it first.
void ensureGstreamer();

// Sets GStreamer up on a thread of its own: reading its plugin registry then overlaps the window
// system's start instead of delaying the camera. ensureGstreamer() waits for it; the thread is
// joined when the returned object goes.
std::jthread ensureGstreamerInBackground();
}
