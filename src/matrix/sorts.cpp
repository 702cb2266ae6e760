#include "matrix/sorts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/dumps.h"
#include "matrix/selection_order.h"
#include "matrix/views.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// A list of N records of R elements each: record k is column k of an R x N array.
template <class T, int R>
class Records {
public:
    Records(MatRef<T> list, int N) : list_(with_ld(list, R)) {
        // Every record of the list must lie inside its storage.
        if (N > 0) (void)list_(R, N);
        base_ = list_.data();
    }
    T& at(int k, int e) const { return base_[static_cast<std::ptrdiff_t>(k - 1) * R + (e - 1)]; }
    void prefetch(int k) const { __builtin_prefetch(&at(k, 1), 1, 3); }
    void exchange(int i, int m) const {
        if (i == m) return;
        for (int e = 1; e <= R; ++e) std::swap(at(i, e), at(m, e));
    }

private:
    MatRef<T> list_;
    T* base_ = nullptr;
};

// Sorts records of R elements in place on element KEY.
template <class T, int R, int KEY>
void sort_records(MatRef<T> LIST, int N) {
    if (N <= 0) return;
    Records<T, R> rec(LIST, N);
    selection_order(
        N, [&](int p) { return order_key(rec.at(p, KEY)); }, [&](int i, int m) { rec.exchange(i, m); },
        [&](int p) { rec.prefetch(p); });
}

// Copies N records of R elements from IN to OUT, record 1 first.
template <class T, int R>
void copy_records(MatRef<const T> IN, MatRef<T> OUT, int N) {
    if (N <= 0) return;
    MatRef<const T> in = with_ld(IN, R);
    MatRef<T> out = with_ld(OUT, R);
    for (int k = 1; k <= N; ++k)
        for (int e = 1; e <= R; ++e) out(e, k) = in(e, k);
}

template <class T>
MatRef<T> as_list(VecRef<T> v) {
    return MatRef<T>(v.data(), 1, v.size());
}

// The identifier of a record, or 0 when it names no entry of a table of N.
int identifier(double v, int N) {
    if (v >= 1.0 && v < static_cast<double>(N) + 1.0) return static_cast<int>(v);
    return 0;
}
int identifier(int v, int N) { return (v >= 1 && v <= N) ? v : 0; }

}  // namespace

void INTSORT(VecRef<const int> LIST, VecRef<int> OUTLIST, int N) {
    copy_records<int, 1>(as_list(LIST), as_list(OUTLIST), N);
    sort_records<int, 1, 1>(as_list(OUTLIST), N);
}

void INTSORT2(MatRef<const int> INLIST, MatRef<int> OUTLIST, int N) {
    copy_records<int, 2>(INLIST, OUTLIST, N);
    sort_records<int, 2, 2>(OUTLIST, N);
}

void REALSORT3(MatRef<double> LIST, VecRef<int> LOOKUP, int N) {
    if (N <= 0) return;
    Records<double, 2> rec(LIST, N);
    selection_order(
        N, [&](int p) { return order_key(rec.at(p, 2)); },
        [&](int i, int m) {
            rec.exchange(i, m);
            if (int id = identifier(rec.at(i, 1), N)) LOOKUP(id) = i;
        });
}

void THREESORT(MatRef<double> LIST, int N) { sort_records<double, 3, 3>(LIST, N); }

void REALSORT2(MatRef<double> LIST, int N) { sort_records<double, 2, 2>(LIST, N); }

void REALSORT2A(MatRef<double> LIST, int N) { sort_records<double, 2, 1>(LIST, N); }

void REALSORT(VecRef<const double> LIST, VecRef<double> OUTLIST, int N) {
    copy_records<double, 1>(as_list(LIST), as_list(OUTLIST), N);
    sort_records<double, 1, 1>(as_list(OUTLIST), N);
}

void LINTSORT(MatRef<int> LIST, VecRef<int> LOOKUP, int N) {
    if (N <= 0) return;
    Records<int, 2> rec(LIST, N);
    selection_order(
        N, [&](int p) { return order_key(rec.at(p, 2)); },
        [&](int i, int m) {
            if (int id = identifier(rec.at(i, 1), N)) LOOKUP(id) = m;
            rec.exchange(i, m);
        });
}

namespace {

// The scaling constant of the combined key: 9.999999 held in single precision.
constexpr double kKeyScale = 9.99999904632568359375;

// Order of two rows on the selected columns, the last selected column first;
// a value that is not a number comes after every number.
struct RowOrder {
    MatRef<const double> X;
    VecRef<const bool> DO_COL;
    int NC;
    // -1, 0, 1 as row a comes before, with, or after row b.
    int compare(int a, int b) const {
        for (int k = NC; k >= 1; --k) {
            if (!DO_COL(k)) continue;
            double x = X(a, k), y = X(b, k);
            bool xn = std::isnan(x), yn = std::isnan(y);
            if (xn || yn) {
                if (xn && yn) continue;
                return xn ? 1 : -1;
            }
            if (x < y) return -1;
            if (y < x) return 1;
        }
        return 0;
    }
};

// The work storage of one sort and the listing switch.
struct Matsort {
    Io& io;
    MatRef<double> X;
    int LD, nc, nr;
    VecRef<const bool> DO_COL;
    bool VERBOSE;
    Vec<double> MINV, MAXV, RANGEV;
    Mat<double> Y, LIST;
    Vec<int> order, rank;

    int allocate() {
        const int columns = nc > 0 ? nc : 0;
        int st = MINV.allocate(columns);
        if (st == ALLOC_OK) st = MAXV.allocate(columns);
        if (st == ALLOC_OK) st = RANGEV.allocate(columns);
        if (st == ALLOC_OK) st = Y.allocate(LD, columns + 1);
        if (st == ALLOC_OK) st = LIST.allocate(2, nr);
        if (st == ALLOC_OK) st = order.allocate(nr);
        if (st == ALLOC_OK) st = rank.allocate(nr);
        return st;
    }

    void show_list(const char* title) {
        if (!VERBOSE) return;
        io.log(ff(title));
        REALMATDUMP(io, LIST, 2, nr, 2);
    }
};

// Range of every selected column.
void column_ranges(Matsort& m) {
    for (int k = 1; k <= m.nc; ++k) {
        m.MINV(k) = 999999999.0;
        m.MAXV(k) = -999999999.0;
    }
    for (int k = 1; k <= m.nc; ++k) {
        if (m.DO_COL(k)) {
            for (int w = 1; w <= m.nr; ++w) {
                double x = m.X(w, k);
                if (!(x > m.MINV(k))) m.MINV(k) = x;
                if (!(m.MAXV(k) > x)) m.MAXV(k) = x;
            }
            if (m.VERBOSE) m.io.log(ff("Sorting using column ", k));
        }
        m.RANGEV(k) = m.MAXV(k) - m.MINV(k);
    }
}

// The scaled columns (0.0 where a column holds a single value) and the
// combined key of every row, shown in the listings.
void combined_keys(Matsort& m) {
    for (int k = 1; k <= m.nc; ++k) {
        if (!m.DO_COL(k) || m.RANGEV(k) == 0.0) continue;
        for (int w = 1; w <= m.nr; ++w) m.Y(w, k) = ((m.X(w, k) - m.MINV(k)) * kKeyScale) / m.RANGEV(k);
    }
    if (m.VERBOSE) {
        m.io.log(ff("Weighted Y matrix in Real_Matsort:"));
        REALMATDUMP(m.io, m.Y, m.nr, m.nc, m.LD);
    }
    for (int w = 1; w <= m.nr; ++w) {
        m.LIST(1, w) = w;
        m.LIST(2, w) = 0.0;
        int p = 0;
        for (int k = 1; k <= m.nc; ++k) {
            if (!m.DO_COL(k)) continue;
            m.LIST(2, w) = m.Y(w, k) * std::pow(10.0, p) + m.LIST(2, w);
            ++p;
        }
    }
    m.show_list("List before sort:");
}

// Rank the rows by their values in the selected columns; equal rows share
// a rank. Then put the (row, key) pairs in the selection sort's order of
// those ranks.
void sort_by_rank(Matsort& m) {
    RowOrder ro{m.X, m.DO_COL, m.nc};
    for (int w = 1; w <= m.nr; ++w) m.order(w) = w;
    if (m.nr > 0)
        std::sort(m.order.data(), m.order.data() + m.nr, [&](int a, int b) { return ro.compare(a, b) < 0; });
    for (int e = 1, r = 0; e <= m.nr; ++e) {
        if (e > 1 && ro.compare(m.order(e - 1), m.order(e)) < 0) ++r;
        m.rank(m.order(e)) = r;
    }
    Records<double, 2> rec(m.LIST, m.nr);
    selection_order(
        m.nr, [&](int p) { return order_key(m.rank(static_cast<int>(rec.at(p, 1)))); },
        [&](int i, int k) { rec.exchange(i, k); });
    m.show_list("List after sort:");
}

// Rebuild the rows in their new order.
void rebuild_rows(Matsort& m, VecRef<int> LOOKUP) {
    for (int w = 1; w <= m.nr; ++w) {
        int r = static_cast<int>(m.LIST(1, w));
        for (int k = 1; k <= m.nc; ++k) m.Y(w, k) = m.X(r, k);
        LOOKUP(w) = r;
    }
    MATCOPY(m.Y, m.X, m.LD, m.LD, m.nr, m.nc);
}

// The group numbers in column nc + 1: one more wherever a row differs from
// the one before it in a selected column.
void number_groups(Matsort& m) {
    if (m.nr < 1) return;
    m.X(1, m.nc + 1) = 1.0;
    for (int w = 2; w <= m.nr; ++w) {
        bool differs = false;
        for (int k = 1; k <= m.nc && !differs; ++k)
            if (m.DO_COL(k) && !(m.X(w - 1, k) == m.X(w, k))) differs = true;
        m.X(w, m.nc + 1) = m.X(w - 1, m.nc + 1) + (differs ? 1.0 : 0.0);
    }
}

}  // namespace

void REAL_MATSORT(Io& io, MatRef<double> X, int LD, int NR, int& NC, VecRef<const bool> DO_COL, bool ADDCOUNT,
                  bool VERBOSE, VecRef<int> LOOKUP, bool& IERR) {
    Matsort m{io, with_ld(X, LD), LD, NC, NR > 0 ? NR : 0, DO_COL, VERBOSE, {}, {}, {}, {}, {}, {}, {}};
    const int new_nc = ADDCOUNT ? m.nc + 1 : m.nc;
    const int st = m.allocate();
    if (st != ALLOC_OK) {
        ALLERR(io, st, IERR, "real_matsort");
        return;
    }
    column_ranges(m);
    combined_keys(m);
    sort_by_rank(m);
    rebuild_rows(m, LOOKUP);
    if (ADDCOUNT) number_groups(m);
    if (VERBOSE) {
        io.log(ff("Sorted Matrix Form:"));
        REALMATDUMP(io, m.X, m.nr, new_nc, LD);
    }
    NC = new_nc;
}

}  // namespace quor
