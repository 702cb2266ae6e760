// Sorting records into ascending order.
//
// The eight one-key sorts give exactly the order of the selection sort: for
// each position i = 1..N, the record at i is exchanged with the record at the
// first position from i on that holds the smallest key (a later key replaces
// the candidate only when it is strictly smaller). The order of equal keys is
// therefore not stable. For 64-bit float keys the comparison is the ordered
// one: -0.0 and +0.0 are equal, and a record whose key is not a number is
// never taken and never moves. They take O(N log N) time: the steps are found
// class of equal keys by class (see matrix/selection_order.h).
//
// A list of pairs is a 2 x N matrix and a list of triples a 3 x N matrix
// (leading dimension 2 or 3): column k is record k. N of 0 or less does
// nothing. The copying sorts copy the input list record by record into the
// output list first and sort the copy; both may be the same array.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// 32-bit integers, LIST copied into OUTLIST and sorted there.
void INTSORT(VecRef<const int> LIST, VecRef<int> OUTLIST, int N);
// Pairs of 32-bit integers keyed on the 2nd element, copied and sorted.
void INTSORT2(MatRef<const int> INLIST, MatRef<int> OUTLIST, int N);
// (identifier, key) pairs of 64-bit floats sorted in place on the key; after
// every step LOOKUP(identifier of the record now at i) = i, so in the end each
// record's entry is its final position. The identifier is the first element
// truncated toward zero; one outside 1..N has no entry.
void REALSORT3(MatRef<double> LIST, VecRef<int> LOOKUP, int N);
// Triples of 64-bit floats sorted in place on the 3rd element.
void THREESORT(MatRef<double> LIST, int N);
// Pairs of 64-bit floats sorted in place on the 2nd element.
void REALSORT2(MatRef<double> LIST, int N);
// Pairs of 64-bit floats sorted in place on the 1st element.
void REALSORT2A(MatRef<double> LIST, int N);
// 64-bit floats, LIST copied into OUTLIST and sorted there.
void REALSORT(VecRef<const double> LIST, VecRef<double> OUTLIST, int N);
// (identifier, key) pairs of 32-bit integers sorted in place on the key; after
// every step LOOKUP(identifier of the record that stood at i before the
// exchange) = the position it was moved to (i when nothing moved). Entries of
// other identifiers keep the caller's values; one outside 1..N has no entry.
void LINTSORT(MatRef<int> LIST, VecRef<int> LOOKUP, int N);

// Sorts rows 1..NR of X (row capacity LD, columns 1..NC in use) by the
// selected columns, and with ADDCOUNT numbers the groups of equal rows.
//   X        LD x (NC + 1) storage; rows 1..NR come back in sorted order, and
//            with ADDCOUNT column NC + 1 holds each row's group number
//   NC       columns in use; raised by one when ADDCOUNT is true
//   DO_COL   NC flags: the column takes part in the order; the other columns
//            travel with their rows
//   ADDCOUNT number the groups in the new column NC + 1
//   VERBOSE  write the working listings to the run log
//   LOOKUP   NR entries: LOOKUP(w) is the input row that now stands at w
//   IERR     set when the work storage cannot be obtained (reported through
//            ALLERR); X, NC and LOOKUP are then unchanged
// The rows are ordered by the selected columns compared exactly, the last
// selected column first, then the one before it, and so on (a value that is
// not a number after every number); rows equal in every selected column keep
// the selection sort's order among themselves. Group numbers run from 1 and
// rise by one wherever two neighbouring rows differ in a selected column (a
// value that is not a number differs from every value), so each combination of
// values forms one group, and X(NR, NC) is the number of groups. The listings
// show each row's combined key (the scaled selected columns weighted by
// powers of ten, the last selected column weighing most) as the lists before
// and after the sort.
void REAL_MATSORT(Io& io, MatRef<double> X, int LD, int NR, int& NC, VecRef<const bool> DO_COL, bool ADDCOUNT,
                  bool VERBOSE, VecRef<int> LOOKUP, bool& IERR);

}  // namespace quor
