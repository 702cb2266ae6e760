// The room of the pattern tables, which the pattern dialogue, the reader and
// the scan all hold to, and the lines that refuse a count beyond it.
#pragma once

#include <string>

#include "platform/number_text.h"

namespace quor {

constexpr int PATTERN_ITEMS = 10;    // items per record
constexpr int PATTERN_GROUPS = 3;    // groups compared
constexpr int PATTERN_SLOTS = 3072;  // patterns stored per group

inline std::string items_limit_line(int most) {
    return " Items per pattern must be from 1 to " + std::to_string(most) + ".";
}
inline std::string groups_limit_line(int most) {
    return " Number of groups must be from 1 to " + std::to_string(most) + ".";
}
inline std::string patterns_limit_line(int most) {
    return " Too Many Patterns for Current Version (<" + fmt_int(most, 4) + ")";
}
inline std::string too_few_patterns_line() { return ff("Number of patterns must be at least 1."); }

}  // namespace quor
