// Ordinary least squares by the normal equations.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The share of a column's squared length below which what is left of it
// after the projections on the columns before it makes X'X singular to
// double precision: the normal equations would then carry no significant
// digit.
inline constexpr double kSingularShare = 2.220446049250313e-16;

// MULTREG: the least-squares coefficients B(1..NCOL) of Y(1..NOBS) on the
// columns 1..NCOL of X (row capacity LDX), no constant added, by the route
// X', X'X, (X'X)^-1, P = (X'X)^-1 X', B = P Y, each product summed in
// ascending order of its inner index. LDC sizes the pivot record of the
// inversion (at least NCOL). IERR is cleared on entry and set, with B not
// written, when X'X cannot be inverted: columns that depend on one another
// (as some always do when there are more columns than rows) count as a
// failed inversion, found before the inversion is tried. A failed inversion shows error 159 with TELL and
// error 221 and "Error inverting matrix" (run log, then window) with DEBUG.
// A value of X or Y that is not finite gives error 226 with TELL; counts
// outside 1..LDX (rows) or 1..LDC (columns) fail without a message. DEBUG
// lists X', X'X, its inverse and P in the run log.
void MULTREG(Io& io, MatRef<const double> X, VecRef<const double> Y, int NOBS, int NCOL, int LDX, int LDC,
             VecRef<double> B, bool DEBUG, bool& IERR, bool TELL);

}  // namespace quor
