#pragma once

namespace capture {
// GStreamer is set up once, on first use, by whoever needs it first.
void ensureGstreamer();
}
