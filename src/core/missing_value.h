// The missing value: what a data file holds where a value is missing, and
// what QUOR stores where a value is missing or could not be formed (a value
// read that is no finite number, a coefficient of a unit that was not
// fitted, a distance or spread that does not exist). It is compared exactly.
#pragma once

namespace quor {

constexpr double MISSING_VALUE = -99.0;

}  // namespace quor
