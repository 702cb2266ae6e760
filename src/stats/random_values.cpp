/*
 * Draws a uniform point in a box and single values of a numbered kind. The generators belong to
 * the caller and advance with each draw, so the order of calls decides the values. Direct kinds
 * scale one draw and return from inside the switch; the truncated kinds leave it for a loop that
 * redraws until a candidate passes.
 */
#include "stats/random_values.h"

#include <algorithm>

#include "platform/number_text.h"

namespace quor {

void CHUCENT(StartValueGenerator& RANDOM, VecRef<double> CENTROID, int NCOORD, VecRef<const int> SIDELEN) {
    const int n = std::min({NCOORD, CENTROID.size(), SIDELEN.size()});
    for (int i = 1; i <= n; ++i) {
        const float u = RANDOM.next();
        CENTROID(i) = static_cast<double>(static_cast<float>(SIDELEN(i)) * u);
    }
}

namespace {

constexpr int MOST_REJECTIONS = 500;

double one_normal(DeviateGenerator& d) {
    double z = 0.0;
    d.DRNNOA(1, VecRef<double>(&z, 1));
    return z;
}

double one_exponential(DeviateGenerator& d) {
    double z = 0.0;
    d.DRNEXP(1, VecRef<double>(&z, 1));
    return z;
}

// Whether a truncated kind turns the candidate down; written as the
// rejection tests, so that a candidate that is not a number passes.
bool rejected(int kind, double z, double v, double rmax) {
    switch (kind) {
        // Kind 4 tests the deviate, not the scaled value: with RMEAN 5 and RSD 2, z = -0.5 is
        // refused although v would be 4.
        case 4: return z <= 0.0;
        case 5: return v > rmax;
        case 6: return v < 1.0 || v > rmax;
        default: return v < 3.0 || v > rmax;
    }
}

}  // namespace

void GETRAND(Io& io, RandomSources& rng, double RMEAN, double RSD, double RMAX, double& RVAL, int ITYPE, int& ISTAT) {
    ISTAT = 0;
    switch (ITYPE) {
        case 1: RVAL = RMEAN + RSD * static_cast<double>(rng.uniform.next()); return;
        case 2: RVAL = RMEAN + RSD * one_normal(rng.deviates); return;
        case 3: RVAL = RMEAN + RSD * one_exponential(rng.deviates); return;
        case 8: RVAL = RMEAN; return;
        case 4:
        case 5:
        case 6:
        case 7: break;
        default: ISTAT = -1; return;
    }
    int rejections = 0;
    for (;;) {
        const double z = one_normal(rng.deviates);
        const double v = RMEAN + RSD * z;
        if (!rejected(ITYPE, z, v, RMAX)) {
            RVAL = v;
            return;
        }
        // The count rises before the comparison, so 500 rejections are tolerated and the 501st
        // ends the loop.
        if (++rejections > MOST_REJECTIONS) {
            io.window_log(ff("Too many screw ups in Choose"));
            io.log(ff("last r2", v));
            ISTAT = -1;
            return;
        }
    }
}

}  // namespace quor
