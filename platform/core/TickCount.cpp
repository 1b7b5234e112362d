/*
 * Truncates steady_clock milliseconds to the low 32 bits, so the value wraps about every 49.7
 * days.
 */
#include "platform/core/TickCount.h"

#include <chrono>

namespace core {

uint32_t GetTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(static_cast<uint64_t>(ms.count()));
}

}
