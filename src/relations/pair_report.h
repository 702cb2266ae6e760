// Lines and checks shared by the pair computations of distances and
// correlation functions.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Message 226 and, to the log only, the pair it arose at: " Groups " id(i)
// " and " id(j) " at data lines " i " and " j, each number in 4 columns.
// Sets IERR.
void report_nan_pair(Io& io, VecRef<const std::int32_t> GPID, int i, int j, bool& IERR);

// False, with message 138 and IERR set, when `rows` units do not fit the pair
// capacity (2400) or every one of the given room sizes (rows and columns of
// the pair matrices, entries of the unit vectors).
bool pairs_fit(Io& io, int rows, std::initializer_list<int> room, bool& IERR);

// Puts back a restore copy into both triangles of DIST for the pairs
// i < j <= n: from SAVE(i, j) (upper) or SAVE(j, i) (lower). MAXDIST becomes
// the largest value put back (0 when none is larger).
void restore_both_triangles(MatRef<double> DIST, MatRef<const double> SAVE, int n, bool from_lower, double& MAXDIST);

}  // namespace quor
