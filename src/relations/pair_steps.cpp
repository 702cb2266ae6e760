/*
 * Steps used around the filling of a pair matrix. pairs_fit and choose_variable return false once
 * IERR is set and leave it untouched on success, so a caller can stop before writing a pair.
 * column_runs cuts the upper triangle into runs of similar work; mirror_upper copies that triangle
 * below the diagonal, so its entries must be final by then. No state is kept between calls.
 */
#include "relations/pair_steps.h"

#include <algorithm>
#include <string>

#include "core/parallel.h"

#include "console/messages.h"
#include "platform/number_text.h"
#include "relations/distances.h"

namespace quor {

void report_nan_pair(Io& io, VecRef<const std::int32_t> GPID, int i, int j, bool& IERR) {
    ERRMESS(io, 226, IERR);
    io.log(" Groups " + fmt_int(GPID(i), 4) + " and " + fmt_int(GPID(j), 4) + " at data lines " + fmt_int(i, 4) +
           " and " + fmt_int(j, 4));
}

bool pairs_fit(Io& io, int rows, std::initializer_list<int> room, bool& IERR) {
    bool fits = rows <= MAX_PAIRED_UNITS;
    for (int r : room) fits = fits && rows <= r;
    if (fits) return true;
    ERRMESS(io, 138, IERR);
    return false;
}

bool choose_variable(Io& io, ChooserMemory& choosers, VecRef<std::string> names, int nv, std::string_view kind,
                     bool which, int& k, bool& IERR) {
    std::int32_t status = 0;
    bool logged = false;
    CHOOSE1V(io, choosers, names, k, status, nv, kind, logged, which);
    if (status == 0) return true;
    IERR = true;
    return false;
}

std::vector<int> column_runs(int n, int parts) {
    std::vector<int> bounds{2};
    const double total = 0.5 * n * (n - 1.0);
    double pairs = 0.0;
    int k = 1;
    for (int j = 2; j <= n && k < parts; ++j) {
        pairs += j - 1;
        // Column j adds j - 1 pairs, and a run closes once the running sum reaches its share. With
        // n = 5 and parts = 2 the total is 10; column 4 brings the sum to 6, past 5, giving bounds
        // 2, 5, 6. Runs left over when columns run out are empty.
        if (pairs >= total * k / parts) {
            bounds.push_back(j + 1);
            ++k;
        }
    }
    while (static_cast<int>(bounds.size()) < parts + 1) bounds.push_back(n + 1);
    bounds.back() = n + 1;
    return bounds;
}

namespace {

// Blocks of 32 x 32 entries are copied across the diagonal, so that the rows
// read and the columns written share their cache lines.
template <class T>
void mirror_block(MatRef<T> M, int n, VecRef<const bool> TAKES) {
    constexpr int B = 32;
    if (n < 2) return;
    (void)M(n, n);
    auto takes = [&](int u) { return TAKES.empty() || TAKES(u); };
    const int blocks = (n + B - 1) / B;
    // Threads share no written entry: each block of columns j writes only rows j below the
    // diagonal, and reads only above it. For n = 70 the third block takes j = 65..70.
    split_work(static_cast<std::size_t>(blocks), 1, [&](int, std::size_t first, std::size_t last) {
        for (std::size_t jb = first; jb < last; ++jb) {
            const int j0 = static_cast<int>(jb) * B + 1, j1 = std::min(n, j0 + B - 1);
            for (int i0 = 1; i0 <= j1; i0 += B) {
                const int i1 = std::min(j1, i0 + B - 1);
                for (int j = j0; j <= j1; ++j) {
                    if (!takes(j)) continue;
                    const T* column = M.col(j).data();
                    for (int i = i0; i <= i1 && i < j; ++i)
                        if (takes(i)) M.data()[static_cast<std::ptrdiff_t>(i - 1) * M.ld() + (j - 1)] = column[i - 1];
                }
            }
        }
    });
}

}  // namespace

void mirror_upper(MatRef<double> M, int n, VecRef<const bool> TAKES) { mirror_block(M, n, TAKES); }
void mirror_upper(MatRef<bool> M, int n, VecRef<const bool> TAKES) { mirror_block(M, n, TAKES); }

void restore_both_triangles(MatRef<double> DIST, MatRef<const double> SAVE, int n, bool from_lower, double& MAXDIST) {
    // Starting from zero drops the maximum of an earlier kind, and stays the result when n is
    // below 2.
    MAXDIST = 0.0;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const double d = from_lower ? SAVE(j, i) : SAVE(i, j);
            DIST(i, j) = d;
            DIST(j, i) = d;
            if (d > MAXDIST) MAXDIST = d;
        }
    }
}

}  // namespace quor
