/*
 * Checks that each variable's extremes lie one apart, then builds a 2 x 2 table for each pair and
 * has DTETCC turn it into a coefficient. Tets carries the data and the work arrays through the
 * steps, whose order matters: the minima from find_extremes serve both the dichotomy test and the
 * coding of the tables, and the listwise flags must be set before the first pair is counted.
 */
#include "stats/tetrachoric.h"

#include <cmath>
#include <limits>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "platform/tetrachoric_correlation.h"
#include "stats/correlation_matrix.h"

namespace quor {

namespace {

// A value cut toward zero to a whole number, held within the 32-bit range.
int whole_part(double x) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The limits are tested before the cast, since converting a double beyond int's range is
    // undefined.
    if (x <= lo) return std::numeric_limits<int>::min();
    if (x >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(x));
}

struct Tets {
    Io& io;
    LibraryStatus& lib;
    MatRef<const double> X;
    int NR, NC;
    double MISS;
    bool LISTWISE;
    Vec<int> min, max;
    Vec<bool> skip;
};

// The extremes start at 0, so values 0 and 1 give min 0 and max 1 and pass, while 1 and 2 leave
// min at 0 with max 2 and are refused.
void find_extremes(Tets& t) {
    for (int i = 1; i <= t.NR; ++i) {
        for (int j = 1; j <= t.NC; ++j) {
            const double x = t.X(i, j);
            if (x == t.MISS) continue;
            if (static_cast<double>(t.max(j)) < x) t.max(j) = whole_part(x);
            if (x < static_cast<double>(t.min(j))) t.min(j) = whole_part(x);
        }
    }
}

// Message 134 and the log line for each variable that is not a dichotomy.
bool all_dichotomies(Tets& t) {
    bool all = true;
    for (int j = 1; j <= t.NC; ++j) {
        if (t.max(j) == t.min(j) + 1) continue;
        // A throwaway flag for ERRMESS; the verdict travels in all, and the loop goes on so that
        // each offending variable is named.
        bool own = false;
        ERRMESS(t.io, 134, own);
        t.io.log(" Offending variable: " + fmt_int(j, 3));
        all = false;
    }
    return all;
}

void flag_incomplete_cases(Tets& t) {
    for (int i = 1; i <= t.NR; ++i)
        for (int j = 1; j <= t.NC; ++j)
            if (t.X(i, j) == t.MISS) {
                t.skip(i) = true;
                break;
            }
}

// The pair's 2 x 2 table, row by the first variable and column by the second:
// 1 for a value equal to the variable's smallest, 2 otherwise.
void count_table(const Tets& t, int j, int k, int icount[4]) {
    for (int c = 0; c < 4; ++c) icount[c] = 0;
    for (int i = 1; i <= t.NR; ++i) {
        if (t.LISTWISE && t.skip(i)) continue;
        const double xj = t.X(i, j), xk = t.X(i, k);
        if (xj == t.MISS || xk == t.MISS) continue;
        const int row = xj == static_cast<double>(t.min(j)) ? 0 : 1;
        const int col = xk == static_cast<double>(t.min(k)) ? 0 : 1;
        // A case with xj at its minimum and xk above it has row 0 and col 1, and so adds to
        // icount[2].
        ++icount[col * 2 + row];  // column-major, as the library reads it
    }
}

bool pair_coefficients(Tets& t, MatRef<double> CORR, VecRef<double> CORVEC) {
    bool all = true;
    int m = 0;
    for (int j = 1; j < t.NC; ++j) {
        for (int k = j + 1; k <= t.NC; ++k) {
            int icount[4];
            count_table(t, j, k, icount);
            double coefficient = t.MISS;
            DTETCC(t.lib, MatRef<const int>(icount, 2, 2), coefficient);
            if (t.lib.IERCD() > 0) {
                coefficient = t.MISS;
                t.io.window_log(ff("No tetrachoric correlation for variables", j, "and", k));
                all = false;
            }
            // m runs along the upper triangle by rows: for NC = 3 the pairs (1,2), (1,3), (2,3) go
            // to CORVEC 1, 2, 3.
            CORR(j, k) = CORR(k, j) = CORVEC(++m) = coefficient;
        }
    }
    return all;
}

}  // namespace

bool DOTETS(Io& io, LibraryStatus& lib, MatRef<const double> X, int LD, int NVMAX, bool LISTWISE, int NR, int NC,
            MatRef<double> CORR, VecRef<double> CORVEC, double MISS) {
    if (!correlation_sizes_fit(X, LD, NVMAX, NR, NC, CORR, CORVEC)) return false;
    Tets t{io, lib, X, NR, NC, MISS, LISTWISE, {}, {}, {}};
    int st = t.min.allocate(NC);
    if (st == ALLOC_OK) st = t.max.allocate(NC);
    if (st == ALLOC_OK) st = t.skip.allocate(NR);
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "Tetrachoric         ");
        return false;
    }
    // Written before the dichotomy test, so a refused matrix still has its diagonal.
    for (int j = 1; j <= NC; ++j) CORR(j, j) = 1.0;
    find_extremes(t);
    if (!all_dichotomies(t)) return false;
    if (LISTWISE) flag_incomplete_cases(t);
    return pair_coefficients(t, CORR, CORVEC);
}

}  // namespace quor
