// Dropping missing values from lists.
//
// STRIPMISS copies a vector without the values equal to the missing code;
// STRIPMISS2 drops, from two parallel vectors at once, every position at which
// either holds the missing code, so that entry k of both still belongs to the
// same pair. The comparison is exact: a value that is not a number stays.
// Both keep the order; output may overwrite input, and entries beyond the new
// count keep their old contents.
//
// They are vector copies of the matrix toolkit, so that the descriptive
// statistics, the pair lists of relations and the histograms of graphics all
// use them without reaching into one another.
#pragma once

#include "core/mat.h"

namespace quor {

// OUTVEC(1..NOUT) = the entries of INVEC(1..N) that differ from XMISS.
// OUTVEC may be INVEC itself.
void STRIPMISS(VecRef<const double> INVEC, VecRef<double> OUTVEC, int N, int& NOUT, double XMISS);

// Compacts INVEC1 and INVEC2 (N entries each) in place to the positions where
// neither equals XMISS. N and NOUT may be the same variable.
void STRIPMISS2(VecRef<double> INVEC1, VecRef<double> INVEC2, int N, int& NOUT, double XMISS);

}  // namespace quor
