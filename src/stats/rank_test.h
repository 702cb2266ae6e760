// The rank test of a design: which columns are linear combinations of the
// columns before them.
//
// DGRAM orthogonalises the columns from left to right by Gram-Schmidt, two
// passes per column, and counts a column as dependent when almost nothing of
// it is left. It overwrites the matrix it is given, so callers pass a copy.
#pragma once

#include "core/mat.h"

namespace quor {

// The largest number of columns one test takes.
inline constexpr int kRankTestMaxColumns = 100;

// The share of a column's squared length that must be left after the
// projections for it to count as independent: (10 * 0.5^12)^2, computed in
// single precision, where it is exact: 25/4194304 = 5.9604644775390625E-6.
inline constexpr double kRankTolerance = 25.0 / 4194304.0;

// DMXSP: the sum of VECT1(i) * VECT2(i), i = 1..N, in index order from 0.0;
// 0.0 when N <= 0.
double DMXSP(VecRef<const double> VECT1, VecRef<const double> VECT2, int N);

// DGRAM: tests columns 1..NCOL of A (rows 1..NROW, row capacity LDA). On
// return every independent column has unit length and is orthogonal to the
// other independent ones, every dependent column is zero, and RANK is the
// number of independent columns. IERR is cleared on entry and set, with RANK
// not written and A part way, when a column is all zero before its
// projections (the first column included), when a squared length is not a
// finite number, when NCOL is outside 1..kRankTestMaxColumns, or when NROW
// is below 1.
void DGRAM(MatRef<double> A, int LDA, int NROW, int NCOL, int& RANK, bool& IERR);

// The same test with another share: a column is dependent when the squared
// length left is at most TOL times the squared length it had.
void gram_schmidt_rank(MatRef<double> A, int LDA, int NROW, int NCOL, double TOL, int& RANK, bool& IERR);

}  // namespace quor
