/*
 * Fits least-squares coefficients by forming the normal equations, inverting their matrix and
 * applying the result to the response. MULTREG checks the counts and then the values before it
 * obtains storage, since the later steps index and sum without checks of their own. MultregWork
 * cuts one block into the four matrices, and each step reads what the one before it left there.
 * The rank test borrows the matrix P before P holds its product, so the order of the steps
 * matters.
 */
#include "stats/multiple_regression.h"

#include <cmath>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/dumps.h"
#include "matrix/lu.h"
#include "matrix/products.h"
#include "matrix/views.h"
#include "platform/number_text.h"
#include "stats/rank_test.h"

namespace quor {

namespace {

constexpr const char* kMultRegression = "Mult Regression";

// The work storage of one call: X', X'X, its inverse, P and the pivot
// record. Small problems (every unit of a usual run) use the fixed buffers
// on the stack; larger ones obtain storage of their own.
class MultregWork {
public:
    // False when the storage cannot be obtained (reported through ALLERR).
    bool obtain(Io& io, int NOBS, int NCOL, bool& IERR) {
        const std::size_t rect = static_cast<std::size_t>(NOBS) * static_cast<std::size_t>(NCOL);
        const std::size_t square = static_cast<std::size_t>(NCOL) * static_cast<std::size_t>(NCOL);
        double* d = small_;
        // All four matrices share one block: 100 rows by 10 columns need 2000 + 200 = 2200 values
        // and stay on the stack, while 200 by 10 need 4200 and go to big_.
        if (2 * rect + 2 * square > kSmall) {
            int st = big_.allocate(static_cast<int>(2 * rect + 2 * square));
            if (st != ALLOC_OK) {
                ALLERR(io, st, IERR, kMultRegression);
                return false;
            }
            d = big_.data();
        }
        int* p = pivots_small_;
        if (NCOL > kSmallPivots) {
            int st = pivots_big_.allocate(NCOL);
            if (st != ALLOC_OK) {
                ALLERR(io, st, IERR, kMultRegression);
                return false;
            }
            p = pivots_big_.data();
        }
        XT = MatRef<double>(d, NCOL, NOBS);
        P = MatRef<double>(d + rect, NCOL, NOBS);
        XTX = MatRef<double>(d + 2 * rect, NCOL, NCOL);
        INV = MatRef<double>(d + 2 * rect + square, NCOL, NCOL);
        INDX = VecRef<int>(p, NCOL);
        return true;
    }

    // These views point into this object's own storage, so they hold only after obtain returns
    // true and only while the object stays in place.
    MatRef<double> XT, P, XTX, INV;
    VecRef<int> INDX;

private:
    static constexpr std::size_t kSmall = 4096;
    static constexpr int kSmallPivots = 64;
    // Left uninitialised: each matrix must be filled before it is read.
    double small_[kSmall];
    int pivots_small_[kSmallPivots];
    Vec<double> big_;
    Vec<int> pivots_big_;
};

bool all_finite(MatRef<const double> X, VecRef<const double> Y, int NOBS, int NCOL) {
    for (int i = 1; i <= NOBS; ++i)
        if (!std::isfinite(Y(i))) return false;
    for (int j = 1; j <= NCOL; ++j)
        for (int i = 1; i <= NOBS; ++i)
            if (!std::isfinite(X(i, j))) return false;
    return true;
}

// Whether the columns of X are independent to double precision, tested on a
// copy made in STORAGE (room for NOBS x NCOL values).
bool columns_independent(MatRef<const double> X, int NOBS, int NCOL, MatRef<double> storage) {
    // Beyond this many columns no rank test is made, and singularity is left to INVERT to detect.
    if (NCOL > kRankTestMaxColumns) return true;
    MatRef<double> copy(storage.data(), NOBS, NCOL);
    for (int j = 1; j <= NCOL; ++j)
        for (int i = 1; i <= NOBS; ++i) copy(i, j) = X(i, j);
    int rank = 0;
    bool failed = false;
    gram_schmidt_rank(copy, NOBS, NOBS, NCOL, kSingularShare, rank, failed);
    // A failed test counts as dependence. With 3 rows and 5 columns the rank is at most 3, so the
    // answer is false.
    return !failed && rank == NCOL;
}

void dump(Io& io, const char* title, MatRef<const double> M, int NR, int NC) {
    io.log(ff(title));
    MATDUMP(io, M, NR, NC, M.ld());
}

}  // namespace

void MULTREG(Io& io, MatRef<const double> X, VecRef<const double> Y, int NOBS, int NCOL, int LDX, int LDC,
             VecRef<double> B, bool DEBUG, bool& IERR, bool TELL) {
    IERR = false;
    if (NOBS < 1 || NOBS > LDX || NCOL < 1 || NCOL > LDC) {
        IERR = true;
        return;
    }
    X = with_ld(X, LDX);
    if (!all_finite(X, Y, NOBS, NCOL)) {
        IERR = true;
        if (TELL) ERRMESS(io, 226, IERR);
        return;
    }
    MultregWork w;
    if (!w.obtain(io, NOBS, NCOL, IERR)) return;
    for (int i = 1; i <= NOBS; ++i)
        for (int j = 1; j <= NCOL; ++j) w.XT(j, i) = X(i, j);
    if (DEBUG) dump(io, "X-transpose:", w.XT, NCOL, NOBS);
    MATMULT(w.XT, NCOL, NOBS, NCOL, X, NCOL, LDX, w.XTX);
    if (DEBUG) dump(io, "X-transpose X", w.XTX, NCOL, NCOL);
    // P serves as scratch here: it has room for NOBS x NCOL values and is not filled with its
    // product until after the inversion.
    if (columns_independent(X, NOBS, NCOL, w.P)) {
        // The inversion leaves its factors in XTX, so X'X must be dumped before this call.
        INVERT(io, w.XTX, w.INV, w.INDX, NCOL, NCOL, IERR, TELL, !DEBUG);
    } else {
        // As INVERT reports a matrix it cannot invert.
        if (TELL) ERRMESS(io, 159, IERR);
        if (DEBUG) ERRMESS(io, 221, IERR);
        // Set outside the message conditions, so that a silent call still reports the failure.
        IERR = true;
    }
    if (IERR) {
        if (DEBUG) io.log_window(ff("Error inverting matrix"));
        return;
    }
    if (DEBUG) dump(io, "Inverse of (X-transpose X)", w.INV, NCOL, NCOL);
    MATMULT(w.INV, NCOL, NCOL, NCOL, w.XT, NOBS, NCOL, w.P);
    if (DEBUG) dump(io, "Inverse of (X-transpose X) times X-tranpose", w.P, NCOL, NOBS);
    // B is written only here, after the last check that can fail.
    VECMULT(w.P, NCOL, NOBS, NCOL, Y, B);
}

}  // namespace quor
