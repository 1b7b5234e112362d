#pragma once

namespace core {
// The program's own version, shown in the carrier window's title.
inline constexpr const char* kProgramTitle = "VornView_AF v2.51";
}
