// LU factorisation and inversion of square matrices, and three triangular
// routines. Only the leading N x N block of each matrix is read or written.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// A pivot that is exactly 0.0 is replaced by 1.0E-20 as held in single
// precision, 9.999999682655225E-21.
inline constexpr double kReplacementPivot = static_cast<double>(1.0e-20f);

// Factorises A (row capacity NP, order N) in place by Crout's method with
// partial pivoting on implicitly scaled rows: afterwards A holds U on and
// above the diagonal and the multipliers of L below it, in the exchanged row
// order. INDX(j) is the row exchanged with row j at step j (j when none), D
// the parity of the exchanges (+1.0 or -1.0). Equal pivot sizes go to the
// later row; a pivot of exactly 0.0 becomes kReplacementPivot.
// IERR is cleared on entry and set when A has a row of zeros (message 159
// when VERBOSE) or when the work vector cannot be obtained (through ALLERR);
// A and INDX are then unchanged and D is +1.0. A singular matrix without a
// row of zeros is factorised without a report.
void LUDCMP(Io& io, MatRef<double> A, int N, int NP, VecRef<int> INDX, double& D, bool& IERR, bool VERBOSE);

// Solves one system with the factors of LUDCMP (not changed): B, the
// right-hand side, is replaced by the solution.
void LUBKSB(MatRef<const double> A, int N, int NP, VecRef<const int> INDX, VecRef<double> B);

// Y = the inverse of A (both row capacity NP, order N; note NP before N).
// A is overwritten by its factors and INDX receives the pivot record. IERR
// is false on success; on failure (as LUDCMP fails) it is true, Y is the
// identity, A and INDX are unchanged, and message 221 is reported unless
// QUIET. VERBOSE is handed to LUDCMP.
void INVERT(Io& io, MatRef<double> A, MatRef<double> Y, VecRef<int> INDX, int NP, int N, bool& IERR, bool VERBOSE,
            bool QUIET);

// Replaces the upper triangle of S (row capacity LD, order N of at least 1)
// by that of its inverse. A diagonal element whose magnitude is not above the
// smallest normal double reports message 217 (IERR set) with the columns
// before it inverted and the rest as they came.
void BKSLV(Io& io, MatRef<double> S, int LD, int N, bool& IERR);

// Replaces the upper triangle of the symmetric positive definite S (row
// capacity LD, order N) by its upper Cholesky factor R, R-transposed R = S. A
// diagonal element not above the sum of squares above it reports message 216
// (IERR set) with the rows before it done and the rest as they came.
void CHFCE(Io& io, int LD, int N, MatRef<double> S, bool& IERR);

// OUT = U times U-transposed for the upper-triangular U in INMAT (only the
// elements on and above the diagonal are read); both have row capacity LD and
// OUT may be INMAT. The elements below the diagonal of OUT's N x N block
// become 0.0. When the work matrix cannot be obtained the failure is reported
// through ALLERR ("triselfmult") and OUT is unchanged.
void TRISELFMULT(Io& io, MatRef<const double> INMAT, int LD, int N, MatRef<double> OUT);

}  // namespace quor
