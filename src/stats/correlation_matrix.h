// Product-moment correlations among the variables of a data matrix with
// missing values, by listwise or pairwise deletion.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The position of the pair (J, K), J < K, among the pairs of NC variables in
// line form: (1, 2), (1, 3) ... (1, NC), (2, 3) ... (NC - 1, NC).
inline int pair_position(int J, int K, int NC) { return (J - 1) * NC - J * (J - 1) / 2 + (K - J); }

// CORR(1..NC, 1..NC) := the correlations of variables 1..NC of X over cases
// 1..NR (1.0 on the diagonal), and CORVEC(1..NC(NC - 1)/2) the same for the
// pairs in line form. A value equal to MISS is absent: LISTWISE drops every
// case that lacks one of its NC values from every coefficient; otherwise each
// pair uses the cases that have both its values. A pair whose variance
// product is 0 (fewer than two usable cases, or a variable without spread
// over them) gets MISS as its coefficient. With VERBOSE the sums and the
// coefficients are listed in the run log. False, with nothing written, when
// NR exceeds LD, NC lies outside 1..NVMAX or the arrays are smaller than their
// declared sizes, or when its work storage cannot be had (reported by ALLERR).
bool DOCORRS(Io& io, MatRef<const double> X, int LD, int NVMAX, bool LISTWISE, int NR, int NC, MatRef<double> CORR,
             VecRef<double> CORVEC, double MISS, bool VERBOSE);

// Whether NR cases and NC variables fit the declared sizes LD and NVMAX and
// the arrays X, CORR and CORVEC (shared by the routines with this argument list).
bool correlation_sizes_fit(MatRef<const double> X, int LD, int NVMAX, int NR, int NC, MatRef<double> CORR,
                           VecRef<double> CORVEC);

}  // namespace quor
