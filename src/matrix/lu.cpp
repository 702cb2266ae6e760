/*
 * Solves and inverts through triangular factors kept in the matrix's own storage. For a general
 * matrix LUDCMP factors with row exchanges, LUBKSB solves one right-hand side from those factors
 * and INDX, and INVERT does so for each column of the identity. For a symmetric positive definite
 * one, CHFCE, BKSLV and TRISELFMULT run in that order yield the upper factor, its inverse, and the
 * upper triangle of the full inverse.
 */
#include "matrix/lu.h"

#include <cmath>
#include <utility>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/views.h"

namespace quor {

// On return the upper triangle with the diagonal holds U, and below it stand the multipliers of L,
// whose diagonal of ones is not stored. D is 1 or -1 for an even or odd number of row exchanges.
void LUDCMP(Io& io, MatRef<double> A, int N, int NP, VecRef<int> INDX, double& D, bool& IERR, bool VERBOSE) {
    A = with_ld(A, NP);
    IERR = false;
    D = 1.0;
    Vec<double> VV;
    int st = VV.allocate(N > 0 ? N : 0);
    if (st != ALLOC_OK) {
        ALLERR(io, st, IERR, "ludcmp");
        return;
    }

    // Row scales; a row of zeros fails before anything changes.
    for (int i = 1; i <= N; ++i) {
        double m = 0.0;
        for (int j = 1; j <= N; ++j)
            if (std::fabs(A(i, j)) > m) m = std::fabs(A(i, j));
        if (m == 0.0) {
            if (VERBOSE) ERRMESS(io, 159, IERR);
            // Set here as well because the message is skipped when VERBOSE is false.
            IERR = true;
            return;
        }
        VV(i) = 1.0 / m;
    }

    for (int j = 1; j <= N; ++j) {
        // Rows must go downward: each element uses the finished ones above it in the same column.
        for (int i = 1; i < j; ++i) {
            double s = A(i, j);
            for (int k = 1; k < i; ++k) s = s - A(i, k) * A(k, j);
            A(i, j) = s;
        }
        // The pivot: the largest scaled candidate, the later row on a tie.
        // When no candidate is a number the row stays where it is.
        double best = 0.0;
        int p = j;
        for (int i = j; i <= N; ++i) {
            double s = A(i, j);
            for (int k = 1; k < j; ++k) s = s - A(i, k) * A(k, j);
            A(i, j) = s;
            // Candidates are compared relative to their row's largest element. For rows (2, 100)
            // and (1, 1) the sizes are 0.02 and 1, so the second row becomes the pivot although 2
            // is larger than 1.
            double size = VV(i) * std::fabs(s);
            if (size >= best) {
                best = size;
                p = i;
            }
        }
        if (p != j) {
            // Whole rows are exchanged, multipliers included, so LUBKSB can apply the exchanges to
            // B one by one. Row j's scale is not needed again, so only row p receives one.
            for (int k = 1; k <= N; ++k) std::swap(A(p, k), A(j, k));
            D = -D;
            VV(p) = VV(j);
        }
        INDX(j) = p;
        if (j < N) {
            // A zero pivot is replaced so that the division stays defined; it is not reported
            // through IERR. The last pivot is treated after the loop, since LUBKSB divides by it
            // too.
            if (A(j, j) == 0.0) A(j, j) = kReplacementPivot;
            double r = 1.0 / A(j, j);
            for (int i = j + 1; i <= N; ++i) A(i, j) = A(i, j) * r;
        }
    }
    if (N >= 1 && A(N, N) == 0.0) A(N, N) = kReplacementPivot;
}

void LUBKSB(MatRef<const double> A, int N, int NP, VecRef<const int> INDX, VecRef<double> B) {
    A = with_ld(A, NP);
    // The first row with a nonzero right-hand side. Until it is found there is nothing to
    // subtract, which saves work on the unit columns INVERT passes in.
    int first = 0;
    for (int i = 1; i <= N; ++i) {
        // The exchanges recorded in INDX are replayed on B during the forward pass, so B must
        // arrive in the original row order.
        int l = INDX(i);
        double s = B(l);
        B(l) = B(i);
        if (first != 0) {
            for (int j = first; j < i; ++j) s = s - A(i, j) * B(j);
        } else if (!(s == 0.0)) {
            first = i;
        }
        B(i) = s;
    }
    for (int i = N; i >= 1; --i) {
        double s = B(i);
        for (int j = i + 1; j <= N; ++j) s = s - A(i, j) * B(j);
        B(i) = s / A(i, i);
    }
}

// A is overwritten by its factors. Y is made the identity first and its columns are solved in
// place, so after a failed factoring it still holds the identity. QUIET silences only message 221;
// VERBOSE governs the one from LUDCMP.
void INVERT(Io& io, MatRef<double> A, MatRef<double> Y, VecRef<int> INDX, int NP, int N, bool& IERR, bool VERBOSE,
            bool QUIET) {
    Y = with_ld(Y, NP);
    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= N; ++j) Y(i, j) = 0.0;
        Y(i, i) = 1.0;
    }
    double parity = 1.0;
    LUDCMP(io, A, N, NP, INDX, parity, IERR, VERBOSE);
    if (!IERR) {
        for (int j = 1; j <= N; ++j) LUBKSB(A, N, NP, INDX, Y.col(j));
    } else if (!QUIET) {
        ERRMESS(io, 221, IERR);
    }
}

namespace {
// The smallest positive normal double; reciprocals of still smaller numbers can overflow to
// infinity.
constexpr double kSmallestNormal = 2.2250738585072014E-308;
}

// Inverts an upper triangular matrix in place without touching the elements below the diagonal.
// IERR is not cleared here, and a failure at row i leaves the columns before it already inverted.
void BKSLV(Io& io, MatRef<double> S, int LD, int N, bool& IERR) {
    S = with_ld(S, LD);
    if (N < 1) return;
    // A diagonal element that is not a number passes the test.
    if (std::fabs(S(1, 1)) <= kSmallestNormal) {
        ERRMESS(io, 217, IERR);
        return;
    }
    S(1, 1) = 1.0 / S(1, 1);
    for (int i = 2; i <= N; ++i) {
        if (std::fabs(S(i, i)) <= kSmallestNormal) {
            ERRMESS(io, 217, IERR);
            return;
        }
        S(i, i) = 1.0 / S(i, i);
        // j must ascend: the sum reads column i from row j down, which still holds the original
        // elements. For the factor 2, 1, 2 the element (1,2) becomes -(0.5 * 1) * 0.5 = -0.25.
        for (int j = 1; j < i; ++j) {
            double t = 0.0;
            for (int k = j; k < i; ++k) t = S(j, k) * S(k, i) + t;
            S(j, i) = -t * S(i, i);
        }
    }
}

// Replaces the upper triangle of S by R with R'R = S, reading nothing below the diagonal. The
// matrix 4, 2, 5 (upper triangle by rows) gives 2, 1, 2. A diagonal not above the sum of squares
// over it means S is not positive definite; the rows before it are then already replaced. IERR is
// not cleared on entry.
void CHFCE(Io& io, int LD, int N, MatRef<double> S, bool& IERR) {
    S = with_ld(S, LD);
    for (int i = 1; i <= N; ++i) {
        double q = 0.0;
        for (int j = 1; j < i; ++j) q = S(j, i) * S(j, i) + q;
        // A comparison with a value that is not a number passes.
        if (S(i, i) <= q) {
            ERRMESS(io, 216, IERR);
            return;
        }
        S(i, i) = std::sqrt(S(i, i) - q);
        for (int j = i + 1; j <= N; ++j) {
            double t = 0.0;
            for (int k = 1; k < i; ++k) t = S(k, i) * S(k, j) + t;
            S(i, j) = (S(i, j) - t) / S(i, i);
        }
    }
}

void TRISELFMULT(Io& io, MatRef<const double> INMAT, int LD, int N, MatRef<double> OUT) {
    INMAT = with_ld(INMAT, LD);
    const int n = N > 0 ? N : 0;
    Mat<double> TEMP;
    int st = TEMP.allocate(n, n);
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "triselfmult");
        return;
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            double t = 0.0;
            // The sum starts at k = j because INMAT is taken as upper triangular, so what lies
            // below its diagonal is not read. Only elements with i <= j are computed.
            for (int k = j; k <= n; ++k) t = INMAT(i, k) * INMAT(j, k) + t;
            TEMP(i, j) = t;
        }
    // The product is complete in TEMP before OUT is written, so OUT may be the same storage as
    // INMAT.
    MATCOPY(TEMP, OUT, n, LD, n, n);
    st = TEMP.release();
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "triselfmult");
    }
}

}  // namespace quor
