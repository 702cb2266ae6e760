// Making a matrix smaller: folding equal rows into one, deleting the rows
// that hold 0.0 in a column, dropping the columns that hold a single value.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Folds every row of X (row capacity LD, rows 1..NR) into the first row that
// agrees with it in every key column, adding its count to that row's count in
// row order; the surviving rows are packed into rows 1..NOUT in their former
// order. Values are compared exactly (-0.0 equals 0.0); a row holding a value
// that is not a number in a key column is never folded and folds no other.
//   ADDCOUNT true:  the key columns are 1..NC and the count column NC + 1 is
//                   set to 1.0 in every row first; NC is not changed
//   ADDCOUNT false: column NC already holds the counts; the key columns are
//                   1..NC - 1 and the caller's NC falls by one
// On return NC is the number of key columns and the counts stand in column
// NC + 1. Rows NOUT + 1..NR keep what they held; NR is not changed. VERBOSE
// lists the result in the run log (" Reduced Matrix Form:" and MATDUMP of
// NOUT rows, the key columns and the count column). When the work storage
// cannot be obtained the failure is reported through ALLERR, IERR is set and
// X, NC are unchanged (NOUT = NR).
void CRUNCH(Io& io, MatRef<double> X, int LD, int NR, int& NC, bool ADDCOUNT, int& NOUT, bool VERBOSE, bool& IERR);

// As CRUNCH on 32-bit integers (new counts 1). Without ADDCOUNT the key
// columns are 1..NC - 1, the counts stay in column NC and NC is not changed.
// The listing uses INT7MATDUMP.
void INTCRUNCH(Io& io, MatRef<int> X, int LD, int NR, int NC, bool ADDCOUNT, int& NOUT, bool VERBOSE, bool& IERR);

// Deletes, from the first row to the last, every row of X (row capacity LD, NC
// columns) that holds 0.0 (or -0.0) in column COL, closing the rows up; NR
// falls by one for each. The rows after the final NR hold what the moves left.
void ZEROUT(MatRef<double> X, int LD, int& NR, int NC, int COL);

// Copies the columns of X (row capacity LD, rows 1..NR, columns 1..NC) that
// vary into Y (row capacity LD; may be X itself), from the last column of X
// to the first: column 1 of Y is the varying column with the highest index.
// A column varies when its smallest value, found from 99999999.0, is below its
// largest, found from -99999999.0. With KEEPONE the single-valued column with
// the highest index is kept too. NKEPT: columns kept; COLGONE(k): column k
// was dropped. When the work matrix cannot be obtained the failure is
// reported through ALLERR ("reduce data") and Y, NKEPT, COLGONE are untouched.
void SMUSHMAT(Io& io, MatRef<const double> X, int LD, int NR, int NC, MatRef<double> Y, int& NKEPT,
              VecRef<bool> COLGONE, bool KEEPONE);

}  // namespace quor
