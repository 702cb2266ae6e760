// Distinct times and the stretching of per-slice results over the trend plot.
#pragma once

#include "core/mat.h"

namespace quor {

// NEW_LIST(1..NNEW) = the distinct values of LIST(1..N), ascending. The list
// is copied and sorted by the toolkit's selection sort; a value is kept when
// it differs from the one before it (exactly: a value that is not a number is
// always kept, and stays where the sort leaves it). LIST is not changed; the
// caller leaves out the values that are not times. NEW_LIST needs room for N
// values. Nothing is written when the work copy cannot be had (NNEW = 0).
void REALSORT4(VecRef<const double> LIST, int N, VecRef<double> NEW_LIST, int& NNEW);

// Stretches each series i = 1..NSER of TRENDS (row i, control values in
// columns 1..NSLICES; LDT1 x LDT2 declared) over NSTEPS evenly spaced
// positions, written to columns 1..NSTEPS of STRETCHED, a buffer of its own.
// Control value j stands at position P(j) = max(1, (j - 1) * NSTEPS div
// (NSLICES - 1)); each interval is filled, the last first, with
// g(j) + (k - P(j)) * (g(j+1) - g(j)) / h, h = NSTEPS / (NSLICES - 1), so a
// position shared by two intervals keeps the value of the lower one. With
// fewer than two slices STRETCHED is left as it was. TRENDS is not changed.
void INTERPOLATE(MatRef<const double> TRENDS, int LDT1, int NSER, int LDT2, int NSLICES, int NSTEPS,
                 MatRef<double> STRETCHED);

}  // namespace quor
