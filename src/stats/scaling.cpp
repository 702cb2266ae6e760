/*
 * Turns a square integer table into coordinates by multidimensional scaling. MDSCAGE has MDSPREP
 * build a symmetric table of profile distances, passes it through DMSSTN and DMSIDV in that order,
 * and shifts the resulting configuration with RENORM. A failed step ends the run before the next
 * library call. MDSPREP can also build pair sums instead of distances, and only that mode tracks a
 * range and rescales SIM.
 */
#include "stats/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "matrix/allerr.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// The product is formed in 64 bits; 4 objects give 6 pairs, 0 or 1 object gives none.
long long pairs_of(int n) { return static_cast<long long>(n) * (n - 1) / 2; }

// The distance between rows i and j over the other columns. A difference of
// two 32-bit values needs 33 bits; its square is exact in 64 unsigned bits.
double profile_distance(MatRef<const int> M, int nobj, int i, int j) {
    double sum = 0.0;
    for (int k = 1; k <= nobj; ++k) {
        // Columns i and j hold the two objects' entries with themselves and each other, so they
        // are left out; with only two objects the distance is therefore 0.
        if (k == i || k == j) continue;
        const std::int64_t diff = static_cast<std::int64_t>(M(i, k)) - M(j, k);
        const std::uint64_t size = static_cast<std::uint64_t>(diff < 0 ? -diff : diff);
        sum += static_cast<double>(size * size);
    }
    return std::sqrt(sum);
}

double entry_or_zero(int v, double miss) { return static_cast<double>(v) == miss ? 0.0 : static_cast<double>(v); }

}  // namespace

bool MDSPREP(Io& io, MatRef<const int> MATRIX, int /*LD*/, int NOBJ, VecRef<double> SIM, double& SMIN, double& SMAX,
             MatRef<double> X, int /*SPARE*/, MatRef<double> X2, double MISS, bool PAIRSUM) {
    const int n = std::max(NOBJ, 0);
    // Sizes are tested before anything is written, so a false return leaves all outputs as they
    // were.
    if (MATRIX.ld() < n || MATRIX.ncd() < n || X.ld() < n || X.ncd() < n || X2.ld() < n || X2.ncd() < n ||
        SIM.size() < pairs_of(n))
        return false;
    for (int m = 1; m <= pairs_of(n); ++m) SIM(m) = 0.0;
    SMIN = 100000.0;
    SMAX = -100000.0;
    long long m = 0;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            // Pairs are numbered along the rows of the upper triangle: with 4 objects, (1,2),
            // (1,3), (1,4) are 1 to 3 and (2,3) is 4.
            ++m;
            double v;
            if (PAIRSUM) {
                v = entry_or_zero(MATRIX(i, j), MISS) + entry_or_zero(MATRIX(j, i), MISS);
                SMIN = std::min(SMIN, v);
                SMAX = std::max(SMAX, v);
            } else {
                v = profile_distance(MATRIX, n, i, j);
            }
            SIM(static_cast<int>(m)) = v;
            X(i, j) = X(j, i) = X2(i, j) = X2(j, i) = v;
        }
    }
    if (!PAIRSUM) return true;
    if (m != pairs_of(NOBJ)) {
        io.log_window(ff("ERROR in preparing for MDS"));
        return true;
    }
    // Sums from 10 to 50 give a lift of 2, so 10 becomes 2 and 50 becomes 42: the smallest stays
    // above 0 unless all sums are equal. X and X2 keep the unshifted sums.
    const double lift = (SMAX - SMIN) / 20.0;
    for (int k = 1; k <= m; ++k) SIM(k) = (SIM(k) - SMIN) + lift;
    return true;
}

void RENORM(MatRef<double> MATRIX, int /*LD*/, int NR, int NC) {
    if (NR < 1 || NR > MATRIX.ld() || NC > MATRIX.ncd()) return;
    for (int d = 1; d <= NC; ++d) {
        // Saved before row 1 is overwritten, since the other rows need it. A column 3, 5 becomes
        // 1, 3: one shift per column keeps the distances between points.
        const double x = MATRIX(1, d);
        MATRIX(1, d) = 1.0;
        for (int r = 2; r <= NR; ++r) MATRIX(r, d) = MATRIX(r, d) - (x - 1.0);
    }
}

namespace {

// The work storage of one scaling.
struct ScalingWork {
    int allocate(int nobj) {
        const int npairs = static_cast<int>(pairs_of(nobj));
        int st = sim.allocate(npairs);
        if (st == ALLOC_OK) st = x.allocate(nobj, nobj);
        if (st == ALLOC_OK) st = x2.allocate(nobj, nobj);
        // The cap of 46340 objects in MDSCAGE keeps this product, at most 2147395600, within a
        // 32-bit int.
        if (st == ALLOC_OK) st = xout.allocate(nobj * nobj);
        return st;
    }
    Vec<double> sim;
    Mat<double> x, x2;
    Vec<double> xout;
};

}  // namespace

int MDSCAGE(Io& io, LibraryStatus& lib, MatRef<const int> MATRIX, int LD, int NOBJ, MatRef<double> XCONF, int LDXCONF,
            int NDIM, ScalingFit& SCALEOUT, double MISS) {
    // Room for the pairs and the square tables in 32-bit counts.
    if (NOBJ < 0 || NOBJ > 46340 || LDXCONF < NOBJ) return LIB_BAD_SIZE;
    ScalingWork w;
    if (int st = w.allocate(NOBJ); st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "Scaling             ");
        return -1;
    }
    double smin = 0.0, smax = 0.0;
    if (!MDSPREP(io, MATRIX, LD, NOBJ, w.sim, smin, smax, w.x, NOBJ, w.x2, MISS, false)) return LIB_BAD_SIZE;
    DMSSTN(lib, NOBJ, w.x, w.xout);
    // Replaces the raw distances from MDSPREP with the leading entries of the DMSSTN output, the
    // input DMSIDV reads.
    for (int m = 1; m <= w.sim.size(); ++m) w.sim(m) = w.xout(m);
    if (lib.IERCD() > 0) return lib.IERCD();
    DMSIDV(lib, NOBJ, w.sim, NDIM, XCONF, SCALEOUT);
    if (lib.IERCD() > 0) return lib.IERCD();
    RENORM(XCONF, LDXCONF, NOBJ, NDIM);
    return 0;
}

}  // namespace quor
