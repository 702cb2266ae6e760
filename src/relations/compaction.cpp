/*
 * Marks a unit's fit as dropped, squeezes vectors and matrices down to what a mask keeps, and
 * renumbers references to the remaining units. The packers scan forwards with an output counter
 * that advances only on kept entries. Entries of removed units must be packed out of a vector and
 * its GROUP before DOCKMASKI2 runs, since one leftover makes it refuse the whole call.
 */
#include "relations/compaction.h"

#include <algorithm>

#include "core/missing_value.h"

namespace quor {

void CLEAR_THIS(int K, VecRef<bool> DOGROUP, int NDOG, MatRef<double> B, int LD, int LD2, int NV) {
    if (K < 1 || K > NDOG || K > DOGROUP.size() || K > LD2) return;
    DOGROUP(K) = false;
    const int rows = std::min(NV, LD);
    for (int i = 1; i <= rows; ++i) B(i, K) = MISSING_VALUE;
}

namespace {

// N is not cut to the mask's size, so MASK needs N entries. With MASK = true, false, true, entry 3
// moves to position 2 and NOUT ends at 2.
template <class T>
void strip(VecRef<const T> INVEC, VecRef<T> OUTVEC, int N, int& NOUT, VecRef<const bool> MASK) {
    NOUT = 0;
    for (int i = 1; i <= N; ++i)
        if (MASK(i)) OUTVEC(++NOUT) = INVEC(i);
}

}  // namespace

void STRIPMASKR(VecRef<const double> INVEC, VecRef<double> OUTVEC, int N, int& NOUT, VecRef<const bool> MASK) {
    strip(INVEC, OUTVEC, N, NOUT, MASK);
}

void STRIPMASKI(VecRef<const std::int32_t> INVEC, VecRef<std::int32_t> OUTVEC, int N, int& NOUT,
                VecRef<const bool> MASK) {
    strip(INVEC, OUTVEC, N, NOUT, MASK);
}

void STRIPMASKL(VecRef<const bool> INVEC, VecRef<bool> OUTVEC, int N, int& NOUT, VecRef<const bool> MASK) {
    strip(INVEC, OUTVEC, N, NOUT, MASK);
}

void STRIPMASKI2(VecRef<const std::int32_t> INVEC, VecRef<std::int32_t> OUTVEC, VecRef<const std::int32_t> GROUP,
                 int N, int& NOUT, VecRef<const bool> MASK) {
    NOUT = 0;
    for (int i = 1; i <= N; ++i) {
        const std::int32_t g = GROUP(i);
        if (g >= 1 && g <= MASK.size() && MASK(g)) OUTVEC(++NOUT) = INVEC(i);
    }
}

void DELETERCMASK(MatRef<const double> X, MatRef<double> Y, int /*LD*/, int LD2, int NROW, int NCOL, int& NOUT,
                  VecRef<const bool> MASK, bool ROWFLAG) {
    NOUT = 0;
    // A row or column packed onto itself does not move.
    const bool in_place = X.data() == Y.data() && X.ld() == Y.ld();
    if (ROWFLAG) {
        for (int i = 1; i <= std::min(NROW, LD2); ++i) {
            if (!MASK(i)) continue;
            ++NOUT;
            // Until the first drop, source and target coincide; afterwards NOUT stays below i and
            // copying starts.
            if (in_place && NOUT == i) continue;
            for (int j = 1; j <= NCOL; ++j) Y(NOUT, j) = X(i, j);
        }
        return;
    }
    for (int i = 1; i <= std::min(NCOL, LD2); ++i) {
        if (!MASK(i)) continue;
        ++NOUT;
        if (in_place && NOUT == i) continue;
        for (int j = 1; j <= NROW; ++j) Y(j, NOUT) = X(j, i);
    }
}

bool DOCKMASKI2(VecRef<const std::int32_t> INVEC, VecRef<std::int32_t> OUTVEC, VecRef<const std::int32_t> GROUP,
                int N, int NUNITS, VecRef<const bool> KILLED) {
    // All entries are checked before any is written, because OUTVEC may be INVEC and a late
    // refusal would leave it half renumbered.
    for (int i = 1; i <= N; ++i) {
        const std::int32_t g = GROUP(i);
        if (g < 1 || g > NUNITS || KILLED(g)) return false;
    }
    // DEC(h): the killed units numbered below h, counted once for all.
    Vec<std::int32_t> DEC;
    if (DEC.allocate(std::max(NUNITS, 1)) != ALLOC_OK) return false;
    std::int32_t below = 0;
    for (int h = 1; h <= NUNITS; ++h) {
        // Stored before unit h itself is counted. With units 2 and 4 of 5 killed, DEC is 0, 0, 1,
        // 1, 2, so a reference to unit 5 becomes 3.
        DEC(h) = below;
        below += KILLED(h) ? 1 : 0;
    }
    for (int i = 1; i <= N; ++i) OUTVEC(i) = INVEC(i) - DEC(GROUP(i));
    return true;
}

}  // namespace quor
