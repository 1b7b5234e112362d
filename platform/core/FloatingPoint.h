#pragma once
#include <cstdint>

namespace core {

// The floating-point exceptions that stop the program with a signal (FE_* flags), and setting
// them. The C library starts with none: every exception gives its default result silently.
uint16_t TrappedFloatingPointExceptions();
void SetTrappedFloatingPointExceptions(uint16_t AExceptions);

}
