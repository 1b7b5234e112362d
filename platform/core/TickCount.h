#pragma once
#include <cstdint>

namespace core {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the 32-bit system tick count.
uint32_t GetTickCount();

}
