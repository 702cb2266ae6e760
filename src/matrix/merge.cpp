#include "matrix/merge.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/dumps.h"
#include "matrix/edits.h"
#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {

std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v); }
std::uint64_t bits_of(int v) { return static_cast<std::uint32_t>(v); }
bool is_nan(double v) { return std::isnan(v); }
bool is_nan(int) { return false; }

// The work storage of a fold: a table of the first row of each key seen so
// far (open addressing; row numbers, 0 where empty) and the folded rows.
struct Fold {
    Vec<int> table;
    Vec<bool> KILL;
    std::size_t size = 16;
    int allocate(int nr) {
        while (size < 2 * static_cast<std::size_t>(nr)) size *= 2;
        int st = table.allocate(static_cast<int>(size));
        if (st == ALLOC_OK) st = KILL.allocate(nr);
        return st;
    }
};

// Folds rows 1..nr of X into the first equal row (keys: columns 1..keys;
// counts: column c) and packs the survivors. Each row is looked up among the
// first rows of the keys seen so far, so the counts are added to the first
// row in row order, as comparing every row with every later one adds them.
template <class T>
void fold_rows(Fold& f, MatRef<T> X, int nr, int keys, int c, int& NOUT) {
    auto row_hash = [&](int r) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int k = 1; k <= keys; ++k) {
            h ^= bits_of(X(r, k)) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return h ^ (h >> 31);
    };
    auto same_keys = [&](int a, int b) {
        for (int k = 1; k <= keys; ++k)
            if (!(X(a, k) == X(b, k))) return false;
        return true;
    };
    const std::size_t mask = f.size - 1;
    for (int j = 1; j <= nr; ++j) {
        bool unordered = false;
        for (int k = 1; k <= keys && !unordered; ++k) unordered = is_nan(X(j, k));
        if (unordered) continue;  // never folded, folds no other row
        std::size_t q = row_hash(j) & mask;
        while (f.table(static_cast<int>(q) + 1) != 0 && !same_keys(f.table(static_cast<int>(q) + 1), j))
            q = (q + 1) & mask;
        int& first = f.table(static_cast<int>(q) + 1);
        if (first == 0) {
            first = j;
        } else {
            X(first, c) = X(first, c) + X(j, c);
            f.KILL(j) = true;
        }
    }
    int out = 0;
    for (int i = 1; i <= nr; ++i) {
        if (f.KILL(i)) continue;
        ++out;
        if (out != i)
            for (int k = 1; k <= c; ++k) X(out, k) = X(i, k);
    }
    NOUT = out;
}

// CRUNCH and INTCRUNCH; false when the work storage cannot be obtained.
template <class T>
bool crunch(MatRef<T> X, int NR, int NC, bool ADDCOUNT, int& NOUT, int& st) {
    const int nr = NR > 0 ? NR : 0;
    const int keys = ADDCOUNT ? NC : NC - 1;
    const int c = ADDCOUNT ? NC + 1 : NC;
    Fold f;
    st = f.allocate(nr);
    if (st != ALLOC_OK) {
        NOUT = NR;
        return false;
    }
    if (ADDCOUNT)
        for (int i = 1; i <= nr; ++i) X(i, c) = T(1);
    fold_rows(f, X, nr, keys, c, NOUT);
    return true;
}

}  // namespace

void CRUNCH(Io& io, MatRef<double> X, int LD, int NR, int& NC, bool ADDCOUNT, int& NOUT, bool VERBOSE, bool& IERR) {
    X = with_ld(X, LD);
    int st = ALLOC_OK;
    if (!crunch(X, NR, NC, ADDCOUNT, NOUT, st)) {
        ALLERR(io, st, IERR, "crunch");
        return;
    }
    const int c = ADDCOUNT ? NC + 1 : NC;
    if (!ADDCOUNT) NC = NC - 1;
    if (VERBOSE) {
        io.log(ff("Reduced Matrix Form:"));
        MATDUMP(io, X, NOUT, c, LD);
    }
}

void INTCRUNCH(Io& io, MatRef<int> X, int LD, int NR, int NC, bool ADDCOUNT, int& NOUT, bool VERBOSE, bool& IERR) {
    X = with_ld(X, LD);
    int st = ALLOC_OK;
    if (!crunch(X, NR, NC, ADDCOUNT, NOUT, st)) {
        ALLERR(io, st, IERR, "intcrunch");
        return;
    }
    if (VERBOSE) {
        io.log(ff("Reduced Matrix Form:"));
        INT7MATDUMP(io, X, NOUT, ADDCOUNT ? NC + 1 : NC, LD);
    }
}

void ZEROUT(MatRef<double> X, int LD, int& NR, int NC, int COL) {
    X = with_ld(X, LD);
    int nc = NC;
    int i = 1;
    while (i <= NR) {
        if (X(i, COL) == 0.0)
            DELETERCREAL(X, LD, nc, NR, nc, i, 1, true);
        else
            ++i;
    }
}

void SMUSHMAT(Io& io, MatRef<const double> X, int LD, int NR, int NC, MatRef<double> Y, int& NKEPT,
              VecRef<bool> COLGONE, bool KEEPONE) {
    X = with_ld(X, LD);
    const int nr = NR > 0 ? NR : 0;
    Mat<double> TEMP;
    int st = TEMP.allocate(nr, NC > 0 ? NC : 0);
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "reduce data");
        return;
    }
    int m = 0;
    bool taken = false;
    for (int k = NC; k >= 1; --k) {
        double lo = 99999999.0, hi = -99999999.0;
        for (int i = 1; i <= nr; ++i) {
            double x = X(i, k);
            if (!(x > lo)) lo = x;
            if (!(hi > x)) hi = x;
        }
        bool keep = lo < hi;
        if (!keep && KEEPONE && !taken) {
            keep = true;
            taken = true;
        }
        COLGONE(k) = !keep;
        if (keep) {
            ++m;
            for (int i = 1; i <= nr; ++i) TEMP(i, m) = X(i, k);
        }
    }
    NKEPT = m;
    MATCOPY(TEMP, Y, nr, LD, nr, m);
    st = TEMP.release();
    if (st != ALLOC_OK) {
        bool own = false;
        ALLERR(io, st, own, "reduce data");
    }
}

}  // namespace quor
