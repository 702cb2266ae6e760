// Descriptive statistics of one vector with missing values.
//
// A value equal to the missing code XMISS (exact comparison) is absent; a
// value that is not a number never equals it and counts as present. Sums are
// 64-bit and run in index order. Results that a path does not reach keep the
// caller's values. Too few values give message 224 ("Divide by zero
// problem.") under a flag of the routine's own, so the caller's error flag is
// never touched: a caller that must know compares the count (NVALID) or its
// own count.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// Mean, standard deviation and variance, by the corrected two-pass scheme.
// USEMISS true skips values equal to XMISS. With no value used nothing is
// written; with one only MEAN. A variance that is not a number leaves SD as it
// was.
void MEANSD(Io& io, VecRef<const double> X, int N, double& MEAN, double& SD, double& VAR, double XMISS, bool USEMISS);

// MEANSD over the values used (STRIP true: those that differ from XMISS;
// false: all N), with their number NVALID (always written) and, when at least
// two were used, their median XMED.
void MEAN_MED_SD(Io& io, VecRef<const double> X, int N, double& XMEAN, double& XMED, double& SD, int& NVALID,
                 double& VAR, double XMISS, bool STRIP);

// MEAN_MED_SD followed by a labelled report, each line to the window and then
// the log: mean, standard deviation, variance, median, mode, maximum and
// minimum of the values used (the missing code where none can be formed), and
// the counts of valid, missing and all values.
void PRINT_MEANSD(Io& io, VecRef<const double> X, int N, double& XMEAN, double& SD, double& VAR, double XMISS,
                  bool STRIP);

// Removes from VEC(1..N) the present value of largest magnitude, moving the
// later values down and lowering N by one; nothing changes when every value
// is missing. Among equal magnitudes it removes the one the toolkit's pair
// sort leaves last.
void CUT_OUT(Io& io, VecRef<double> VEC, int& N, double XMISS);

// Smallest, largest and median present value of X(1..N), and the inner bounds
// enclosing the fraction FRAC of them with the spread between the bounds (0
// for one or two values). IFLAG is set when the lower bound's position must be
// raised to 1; it is never cleared. With no present value every output is
// XMISS and IFLAG is set. X is not changed.
void MINMAXMISS(Io& io, VecRef<const double> X, int N, double& XMIN, double& XMAX, double FRAC, double& XLOW,
                double& XHIGH, double& XSPREAD, double& XMED, double XMISS, bool& IFLAG);

// Sorts X(1..N) in place; smallest and largest value, and the bounds at
// positions L and N - L with L = (1 - P) * (N div 2) truncated, kept within
// 1 .. N - 1 (one value: both bounds are that value; no value: nothing is
// written).
void MINMAX(VecRef<double> X, int N, double& XMIN, double& XMAX, double P, double& XLOW, double& XHIGH);

}  // namespace quor
