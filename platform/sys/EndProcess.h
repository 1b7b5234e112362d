#pragma once
#include <cstdint>

namespace sys {

// Ends a program this process started and gave up waiting for: asked to stop, then killed when
// it has not gone within `graceMs`. True when it is gone.
bool EndProcess(int64_t pid, int graceMs = 1000);

}
