#include "stats/start_values.h"

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "stats/multiple_regression.h"
#include "stats/rank_test.h"

namespace quor {

namespace {

void least_squares_starts(Io& io, MatRef<double> X, VecRef<const double> Y, int LDX, int NOBS, int NCOL, int L,
                          VecRef<double> BSTART, bool DEBUG, bool& IERR, bool VERBOSE, bool TELL) {
    MULTREG(io, X, Y, NOBS, L, LDX, NCOL, BSTART, DEBUG, IERR, TELL);
    if (!IERR) return;
    int rank = 0;
    bool failed = false;
    DGRAM(X, LDX, NOBS, NCOL, rank, failed);
    if (TELL && (failed || rank < NCOL)) ERRMESS(io, 166, IERR);
    if (TELL && VERBOSE) ERRMESS(io, 152, IERR);
    IERR = true;
}

void random_starts(StartValueGenerator& RNG, int L, VecRef<double> BSTART) {
    for (int i = 1; i <= L; ++i) {
        float u1 = RNG.next();
        BSTART(i) = u1;
        float u2 = RNG.next();
        float t = u2 * 100000.0f;
        if (static_cast<long>(t) % 2 == 0) BSTART(i) = -BSTART(i);
    }
}

}  // namespace

void DOSTART(Io& io, StartValueGenerator& RNG, int STARTMETHOD, MatRef<double> X, VecRef<const double> Y, int LDX,
             int LDC, int NOBS, int NCOL, VecRef<double> BSTART, bool DEBUG, bool& IERR, VecRef<const double> BSAVE,
             bool VERBOSE, bool NBSWITCH1, bool TELL) {
    (void)LDC;
    const int L = NBSWITCH1 ? NCOL : NCOL - 1;
    switch (STARTMETHOD) {
        case 1: least_squares_starts(io, X, Y, LDX, NOBS, NCOL, L, BSTART, DEBUG, IERR, VERBOSE, TELL); return;
        case 2: random_starts(RNG, L, BSTART); return;
        case 4:
            if (BSAVE.size() >= L) {
                for (int i = 1; i < L; ++i) BSTART(i) = BSAVE(i + 1);
                if (L >= 1) BSTART(L) = BSAVE(1);
                return;
            }
            break;
        default: break;
    }
    for (int i = 1; i <= L; ++i) BSTART(i) = 1.0;
}

void DOSTART1(Io& io, StartValueGenerator& RNG, int STARTMETHOD, MatRef<const double> X, VecRef<const double> Y,
              int LDX, int LDC, int NOBS, int NCOL, VecRef<double> BSTART, bool DEBUG, bool& IERR,
              VecRef<const double> BSAVE, bool VERBOSE, bool NBSWITCH1, int K, VecRef<double> BTOVREN, bool TELL) {
    IERR = false;
    Mat<double> XCOPY;
    int st = XCOPY.allocate(NOBS, NCOL);
    if (st != ALLOC_OK) {
        ALLERR(io, st, IERR, "Initial start value");
        return;
    }
    MATCOPY(X, XCOPY, LDX, NOBS, NOBS, NCOL);
    DOSTART(io, RNG, STARTMETHOD, XCOPY, Y, NOBS, LDC, NOBS, NCOL, BSTART, DEBUG, IERR, BSAVE, VERBOSE, NBSWITCH1,
            TELL);
    for (int i = 1; i <= K; ++i) BTOVREN(i + 1) = BSTART(i);
    BTOVREN(1) = BSTART(K + 1);
}

}  // namespace quor
