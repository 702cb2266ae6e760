/*
 * Holds two independent helpers that keep no state between calls: one reduces a list to its
 * distinct values through a sorted copy, the other spreads a few control columns over a wider row
 * by straight lines.
 */
#include "relations/time_trends.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "matrix/sorts.h"

namespace quor {

void REALSORT4(VecRef<const double> LIST, int N, VecRef<double> NEW_LIST, int& NNEW) {
    NNEW = 0;
    if (N < 1) return;
    Vec<double> work;
    if (work.allocate(N) != ALLOC_OK) return;
    REALSORT(LIST, work, N);
    NEW_LIST(1) = work(1);
    NNEW = 1;
    for (int p = 2; p <= N; ++p)
        if (work(p) != work(p - 1)) NEW_LIST(++NNEW) = work(p);
}

void INTERPOLATE(MatRef<const double> TRENDS, int LDT1, int NSER, int LDT2, int NSLICES, int NSTEPS,
                 MatRef<double> STRETCHED) {
    assert(TRENDS.ld() == LDT1 && NSLICES <= LDT2 && NSER <= LDT1);
    assert(STRETCHED.data() != TRENDS.data());
    (void)LDT1;
    (void)LDT2;
    const int n = NSLICES;
    if (n < 2) return;
    const double h = static_cast<double>(NSTEPS) / static_cast<double>(n - 1);
    // The position of control value j, computed exactly, at least 1.
    auto position = [&](int j) {
        // The product is formed in 64 bits because (j - 1) * NSTEPS can pass the range of int
        // before the division brings it back. With 4 slices and 10 steps the positions are 1
        // (raised from 0), 3, 6 and 10.
        std::int64_t p = static_cast<std::int64_t>(j - 1) * NSTEPS / (n - 1);
        return static_cast<int>(std::max<std::int64_t>(p, 1));
    };
    for (int i = 1; i <= NSER; ++i) {
        for (int j = n - 1; j >= 1; --j) {
            const double g = TRENDS(i, j);
            const double rise = TRENDS(i, j + 1) - g;
            const int lo = position(j);
            for (int k = position(j + 1); k >= lo; --k) STRETCHED(i, k) = g + (k - lo) * rise / h;
        }
    }
}

}  // namespace quor
