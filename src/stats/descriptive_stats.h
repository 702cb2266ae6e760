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

}  // namespace quor
