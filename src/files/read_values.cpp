/*
 * Replaces unusable numbers by the missing value while the caller's counter keeps track, then
 * reports that count in one line.
 */
#include "files/read_values.h"

#include <cmath>

#include "platform/number_text.h"

namespace quor {

// An actual -99 in the file passes unchanged and is not counted.
double value_as_read(double v, int& replaced) {
    if (value_in_bound(v)) return v;
    ++replaced;
    return MISSING_VALUE;
}

void report_values_read_as_missing(Io& io, int count) {
    if (count <= 0) return;
    const bool one = count == 1;
    io.window_log(" " + free_num(static_cast<long long>(count)) +
                  (one ? " value was not a finite number or was 1e150 or more in size, and is read as missing (-99)."
                       : " values were not finite numbers or were 1e150 or more in size, and are read as missing "
                         "(-99)."));
}

}  // namespace quor
