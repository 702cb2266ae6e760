/*
 * Fills BSTART by the route STARTMETHOD selects, with 1.0 in every place when no other route
 * applies. DOSTART works directly on the caller's design; DOSTART1 gives it a copy and then moves
 * the constant from the end of BSTART to the front of BTOVREN.
 */
#include "stats/start_values.h"

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "stats/multiple_regression.h"
#include "stats/rank_test.h"

namespace quor {

namespace {

// Method 1: least squares on the first L columns.
void least_squares_starts(Io& io, DostartArgs& a, int L) {
    MULTREG(io, a.X, a.Y, a.NOBS, L, a.X.ld(), a.NCOL, a.BSTART, a.DEBUG, a.IERR, a.TELL);
    if (!a.IERR) return;
    int rank = 0;
    bool failed = false;
    DGRAM(a.X, a.X.ld(), a.NOBS, a.NCOL, rank, failed);
    if (a.TELL && (failed || rank < a.NCOL)) ERRMESS(io, 166, a.IERR);
    if (a.TELL && a.VERBOSE) ERRMESS(io, 152, a.IERR);
    // Set after the messages, so the failure stands whatever ERRMESS left in the flag.
    a.IERR = true;
}

void random_starts(StartValueGenerator& RNG, int L, VecRef<double> BSTART) {
    for (int i = 1; i <= L; ++i) {
        float u1 = RNG.next();
        BSTART(i) = u1;
        float u2 = RNG.next();
        float t = u2 * 100000.0f;
        // u2 = 0.5 gives 50000, even, so the value turns negative; u2 = 0.123456 gives 12345, odd,
        // so it stays as drawn.
        if (static_cast<long>(t) % 2 == 0) BSTART(i) = -BSTART(i);
    }
}

}  // namespace

void DOSTART(Io& io, StartValueGenerator& RNG, DostartArgs& a) {
    const int L = a.NBSWITCH1 ? a.NCOL : a.NCOL - 1;
    switch (a.STARTMETHOD) {
        case 1: least_squares_starts(io, a, L); return;
        case 2: random_starts(RNG, L, a.BSTART); return;
        case 4:
            if (a.BSAVE.size() >= L) {
                // For L = 3 BSTART becomes BSAVE(2), BSAVE(3), BSAVE(1).
                for (int i = 1; i < L; ++i) a.BSTART(i) = a.BSAVE(i + 1);
                if (L >= 1) a.BSTART(L) = a.BSAVE(1);
                return;
            }
            break;
        default: break;
    }
    for (int i = 1; i <= L; ++i) a.BSTART(i) = 1.0;
}

void DOSTART1(Io& io, StartValueGenerator& RNG, Dostart1Args& a) {
    a.IERR = false;
    Mat<double> XCOPY;
    int st = XCOPY.allocate(a.NOBS, a.NCOL);
    if (st != ALLOC_OK) {
        ALLERR(io, st, a.IERR, "Initial start value");
        return;
    }
    MATCOPY(a.X, XCOPY, a.X.ld(), XCOPY.ld(), a.NOBS, a.NCOL);
    DostartArgs d;
    static_cast<StartValueArgs&>(d) = a;
    d.X = XCOPY;
    DOSTART(io, RNG, d);
    // The flag was copied by value, unlike BSTART, whose storage is shared, so it must be brought
    // back.
    a.IERR = d.IERR;
    for (int i = 1; i <= a.K; ++i) a.BTOVREN(i + 1) = a.BSTART(i);
    a.BTOVREN(1) = a.BSTART(a.K + 1);
}

}  // namespace quor
