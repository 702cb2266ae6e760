// Values read from files as the analyses take them.
//
// Every reader of numbers from a file (the data file, the relation records of
// RELATE, both files of RESTORE, pattern files) reads a value that is not a
// finite number ("nan", "inf", "1e999", which the free-format reader reads as
// such) or whose size is VALUE_BOUND or more as the missing value: from then
// on it behaves exactly as -99 written in its place does. Below the bound a
// square or a product of two values stays below 1e300, and sums of such
// terms over every case, every variable or every pair of units stay within
// the range of a double. The estimates of the fits are held to the same
// bound, so every group-level value keeps to it too. Group ids and unit
// numbers are not values: a reader takes them as it always has.
#pragma once

#include <cmath>

#include "core/missing_value.h"
#include "platform/io.h"

namespace quor {

constexpr double VALUE_BOUND = 1e150;

// True for a finite number of size below VALUE_BOUND (false for NaN). The
// estimates of the fits and the values SAVE writes keep to the same bound.
inline bool value_in_bound(double v) { return std::fabs(v) < VALUE_BOUND; }

// v when it is a finite number of size below VALUE_BOUND; otherwise
// MISSING_VALUE, and `replaced` counts one more.
double value_as_read(double v, int& replaced);

// What a read says of the values it took as missing, once, window then log
// (nothing for 0): " 1 value was not a finite number or was 1e150 or more in
// size, and is read as missing (-99)." (" 3 values were not finite numbers
// or were 1e150 or more in size, and are read as missing (-99).").
void report_values_read_as_missing(Io& io, int count);

}  // namespace quor
