#pragma once

namespace sys {

// The processor cores this process may run on (its affinity), at least 1: a program pinned to
// two cores of a larger machine gets 2, where std::thread::hardware_concurrency gives the machine's.
int UsableCores();

} // namespace sys
