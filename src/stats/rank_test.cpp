/*
 * Finds the rank of a matrix by orthogonalising its columns in place from left to right. Each
 * column's squared length after the projections is compared with its own length before them, so
 * the verdict does not depend on the column's scale. A flag of 1 or 0 per column carries that
 * verdict to the later projections and to the final sweep, which counts and clears.
 */
#include "stats/rank_test.h"

#include <cmath>

#include "matrix/views.h"

namespace quor {

double DMXSP(VecRef<const double> VECT1, VecRef<const double> VECT2, int N) {
    double s = 0.0;
    for (int i = 1; i <= N; ++i) s += VECT1(i) * VECT2(i);
    return s;
}

namespace {

// Column k of A less its projections on the independent columns before it,
// in two passes: each pass first takes every projection, then subtracts them
// in column order.
void orthogonalise(MatRef<double> A, int NROW, int k, const double* AFLAG, double* ATEMP) {
    VecRef<double> ck = A.col(k);
    for (int pass = 0; pass < 2; ++pass) {
        for (int m = 1; m < k; ++m) ATEMP[m] = DMXSP(ck, A.col(m), NROW);
        for (int m = 1; m < k; ++m) {
            // A dependent column still holds its unscaled remainder until the final sweep; its
            // flag of 0 keeps that remainder out of later columns.
            double f = ATEMP[m] * AFLAG[m];
            VecRef<double> cm = A.col(m);
            for (int i = 1; i <= NROW; ++i) ck(i) = ck(i) - f * cm(i);
        }
    }
}

}  // namespace

void gram_schmidt_rank(MatRef<double> A, int LDA, int NROW, int NCOL, double TOL, int& RANK, bool& IERR) {
    IERR = false;
    if (NCOL < 1 || NCOL > kRankTestMaxColumns || NROW < 1) {
        IERR = true;
        return;
    }
    A = with_ld(A, LDA);
    double AFLAG[kRankTestMaxColumns + 1];
    double ATEMP[kRankTestMaxColumns + 1];
    for (int k = 1; k <= NCOL; ++k) {
        VecRef<double> ck = A.col(k);
        double L0 = DMXSP(ck, ck, NROW);
        // L0 is the divisor of the share test below, so a zero length must stop here.
        if (L0 == 0.0 || !std::isfinite(L0)) {
            IERR = true;
            return;
        }
        orthogonalise(A, NROW, k, AFLAG, ATEMP);
        double L1 = DMXSP(ck, ck, NROW);
        if (!std::isfinite(L1)) {
            IERR = true;
            return;
        }
        // A column of squared length 4 with 0.00002 left has the share 0.000005, below
        // kRankTolerance, and is dependent; with 0.00004 left it is independent.
        if (L1 / L0 - TOL <= 0.0) {
            AFLAG[k] = 0.0;
        } else {
            AFLAG[k] = 1.0;
            double len = std::sqrt(L1);
            for (int i = 1; i <= NROW; ++i) ck(i) = ck(i) / len;
        }
    }
    int rank = 0;
    for (int k = 1; k <= NCOL; ++k) {
        if (AFLAG[k] > 0.5) ++rank;
        VecRef<double> ck = A.col(k);
        for (int i = 1; i <= NROW; ++i) ck(i) = ck(i) * AFLAG[k];
    }
    RANK = rank;
}

void DGRAM(MatRef<double> A, int LDA, int NROW, int NCOL, int& RANK, bool& IERR) {
    gram_schmidt_rank(A, LDA, NROW, NCOL, kRankTolerance, RANK, IERR);
}

}  // namespace quor
