// The error indicator convention: a routine reports failure by setting its
// caller's indicator, either a logical (true) or a 32-bit status word (-1).
// Success leaves the indicator as it was unless a routine clears it on entry.
#pragma once

#include <cstdint>

namespace quor {

inline void set_error(bool& flag) { flag = true; }
inline void set_error(std::int32_t& status) { status = -1; }

inline bool is_error(bool flag) { return flag; }
inline bool is_error(std::int32_t status) { return status != 0; }

}  // namespace quor
