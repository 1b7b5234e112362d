/*
 * Reads and replaces the set of FE_* exceptions that trap.
 */
#include "platform/core/FloatingPoint.h"

#include <cfenv>

namespace core {

uint16_t TrappedFloatingPointExceptions()
{
    const int trapped = fegetexcept();
    // A result of -1 means failure and is reported as nothing trapped.
    return trapped < 0 ? 0 : uint16_t(trapped);
}

void SetTrappedFloatingPointExceptions(uint16_t AExceptions)
{
    // Disabling everything first leaves exactly the given set enabled; bits outside FE_ALL_EXCEPT
    // are dropped.
    fedisableexcept(FE_ALL_EXCEPT);
    if (AExceptions & FE_ALL_EXCEPT)
        feenableexcept(AExceptions & FE_ALL_EXCEPT);
}

}
