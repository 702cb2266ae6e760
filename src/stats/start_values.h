// Start values of QUOR's own logistic fit.
#pragma once

#include "core/mat.h"
#include "platform/io.h"
#include "platform/random.h"

namespace quor {

// What DOSTART and DOSTART1 share, named: the method, the rows, the previous
// estimates, what is shown, and the start values made.
struct StartValueArgs {
    int STARTMETHOD = 0;
    // The responses of rows 1..NOBS; the columns of the design in use.
    VecRef<const double> Y;
    int NOBS = 0, NCOL = 0;
    // The design has no column of its own for the constant: a start value is
    // made for every column (else for all but the last).
    bool NBSWITCH1 = false;
    // The estimates of the last successful own fit (indexed from 0, the
    // constant at 0); empty when there are none.
    VecRef<const double> BSAVE;
    bool DEBUG = false, VERBOSE = false, TELL = false;
    // In and out: the failure (see below); out: the start values in
    // least-squares order.
    bool IERR = false;
    VecRef<double> BSTART;
};

// The arguments of DOSTART: the shared ones and the design X(1..NOBS,
// 1..NCOL), which the rank test of method 1 changes.
struct DostartArgs : StartValueArgs {
    MatRef<double> X;
};

// DOSTART: one start value per position 1..L of BSTART, in least-squares
// order, where L = NCOL with NBSWITCH1 and NCOL - 1 without. By STARTMETHOD:
//   1  least squares of Y on the first L columns of X (MULTREG). When it
//      fails IERR is set: with TELL, error 166 when the rank test of all
//      NCOL columns (which changes X) finds them dependent or cannot finish,
//      and error 152 with TELL and VERBOSE; BSTART keeps what it held.
//   2  random values in (-1, 1): per position a value u1 of RNG and a second
//      draw u2; the value is -u1 when u2 * 100000 (single precision)
//      truncates to an even number, else u1.
//   4  the previous estimates BSAVE (indexed from 0, the constant at 0): the
//      predictors at positions 1..L-1 and the constant at L. Without
//      previous estimates (an empty BSAVE) every value is 1.0.
//   any other: 1.0.
// IERR is not cleared on entry.
void DOSTART(Io& io, StartValueGenerator& RNG, DostartArgs& args);

// The arguments of DOSTART1: the shared ones, the design X(1..NOBS, 1..NCOL)
// (left unchanged), the number K of predictors and the start values in the
// logistic fitter's order (BTOVREN, indexed from 0).
struct Dostart1Args : StartValueArgs {
    MatRef<const double> X;
    int K = 0;
    VecRef<double> BTOVREN;
};

// DOSTART1: DOSTART on a copy of X(1..NOBS, 1..NCOL), so X is unchanged, then
// the start values in the logistic fitter's order: BTOVREN (indexed from 0)
// element 0 = BSTART(K + 1), the constant, and elements 1..K = BSTART(1..K),
// also after a failure. IERR is cleared on entry; when the copy cannot be
// obtained (ALLERR, "Initial start value") it is set and BTOVREN is not
// written.
void DOSTART1(Io& io, StartValueGenerator& RNG, Dostart1Args& args);

}  // namespace quor
