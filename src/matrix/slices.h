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

// The rows of every unit, found once: for callers that slice the same rows
// for many units (every unit of a fitting pass, again in every permutation).
// build() buckets rows 1..NR of a selector list by value, each bucket in row
// order; slice() then gives exactly what SLICEMAT gives for that list and
// row count, messages included, reading only the rows of the unit.
class UnitRows {
public:
    // Buckets rows 1..NR of LIST. Returns an allocation status (ALLOC_OK on
    // success); after a failure no unit has any row.
    int build(VecRef<const int> LIST, int NR);
    // As SLICEMAT(io, X, Y, LDX, LDY, NR, NC, LIST, VAL, NOUT, IERR) with the
    // LIST and NR given to build().
    void slice(Io& io, MatRef<const double> X, MatRef<double> Y, int LDX, int LDY, int NC, int VAL, int& NOUT,
               bool& IERR) const;
    // The rows whose selector is VAL, in order.
    VecRef<const int> rows(int VAL) const;

private:
    Vec<int> rows_;    // rows, bucket after bucket
    Vec<int> values_;  // the selector of each bucket, ascending
    Vec<int> starts_;  // bucket b is rows_(starts_(b)) .. rows_(starts_(b + 1) - 1)
    int buckets_ = 0;
};

}  // namespace quor
