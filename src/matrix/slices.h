// The rows of one unit: copying the rows of a matrix whose selector equals a
// value into a block of their own.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Copies, in order, every row i of X (i = 1..NR) with LIST(i) == VAL into the
// next row of Y, columns 1..NC, and returns their number in NOUT.
//   X     source rows, row capacity LDX (LIST is declared with LDX entries)
//   Y     target block, row capacity LDY: the most rows that may be copied
//   NR    rows of X (and entries of LIST) examined; NC columns copied per row
//   LIST  selector of each row of X; VAL the selector of the rows wanted
//   NOUT  rows copied
//   IERR  cleared on entry; set when more than LDY rows match
// When a matching row is met while Y already holds LDY rows, the line
// "OVERFLOW in SLICEMAT--more valids than expected." goes to the window and
// then the run log, IERR is set, the rest of X is not examined, and NOUT is
// LDY: Y holds the first LDY matching rows, and no row beyond its capacity
// is ever written or counted.
void SLICEMAT(Io& io, MatRef<const double> X, MatRef<double> Y, int LDX, int LDY, int NR, int NC,
              VecRef<const int> LIST, int VAL, int& NOUT, bool& IERR);

}  // namespace quor
