/*
 * Shifts whole rows or columns inside a matrix, and entries inside integer lists, by copying
 * elements in place. The copy direction keeps the data intact: removals walk upward and insertions
 * downward, so each source is read before it is overwritten. The public matrix routines first view
 * X with its row capacity LD; the double and int versions then share one template. Routines that
 * grow a matrix test the capacity before the first move, so a refusal leaves everything as it was.
 */
#include "matrix/edits.h"

#include "console/messages.h"
#include "matrix/views.h"

namespace quor {

namespace {

// With 5 rows, START = 2 and NDEL = 2, rows 4 and 5 move to 2 and 3 and NR becomes 3. The range is
// not checked here: the caller must see that START and NDEL stay within the lines in use.
template <class T>
void delete_lines(MatRef<T> X, int& NR, int& NC, int START, int NDEL, bool ROWFLAG) {
    const int nr = NR, nc = NC;
    if (ROWFLAG) {
        for (int i = START; i <= nr - NDEL; ++i)
            for (int j = 1; j <= nc; ++j) X(i, j) = X(i + NDEL, j);
        NR = nr - NDEL;
    } else {
        for (int i = START; i <= nc - NDEL; ++i)
            for (int r = 1; r <= nr; ++r) X(r, i) = X(r, i + NDEL);
        NC = nc - NDEL;
    }
}

// Whether count + grow lines fit both the declared capacity and the storage.
bool fits(int count, int grow, int declared, int storage) {
    // The sum is formed in 64 bits, so a huge grow cannot wrap round to a small number and pass
    // the test.
    long long after = static_cast<long long>(count) + grow;
    return after <= declared && after <= storage;
}

// X viewed with its declared row capacity as its leading dimension.
template <class T>
void insert_lines(Io& io, MatRef<T> X, int NCD, int& NR, int& NC, int START, int NINS, bool ROWFLAG, bool& IERR) {
    const int nr = NR, nc = NC;
    // For rows the view's leading dimension is the only limit; for columns both the declared NCD
    // and the columns of the view must suffice.
    if (ROWFLAG ? !fits(nr, NINS, X.ld(), X.ld()) : !fits(nc, NINS, NCD, X.ncd())) {
        ERRMESS(io, 180, IERR);
        return;
    }
    if (ROWFLAG) {
        // Going from the last row back is essential. With 4 rows, START = 2 and NINS = 2, rows 4,
        // 3, 2 go to 6, 5, 4; in ascending order row 2 would overwrite row 4 before it had moved.
        for (int i = nr; i >= START; --i)
            for (int j = 1; j <= nc; ++j) X(i + NINS, j) = X(i, j);
        NR = nr + NINS;
    } else {
        for (int i = nc; i >= START; --i)
            for (int r = 1; r <= nr; ++r) X(r, i + NINS) = X(r, i);
        NC = nc + NINS;
    }
}

}  // namespace

void DELETERCREAL(MatRef<double> X, int LD, int /*NCD*/, int& NR, int& NC, int START, int NDEL, bool ROWFLAG) {
    delete_lines(with_ld(X, LD), NR, NC, START, NDEL, ROWFLAG);
}

void DELETERCINT(MatRef<int> X, int LD, int /*NCD*/, int& NR, int& NC, int START, int NDEL, bool ROWFLAG) {
    delete_lines(with_ld(X, LD), NR, NC, START, NDEL, ROWFLAG);
}

void INSERTRCREAL(Io& io, MatRef<double> X, int LD, int NCD, int& NR, int& NC, int START, int NINS, bool ROWFLAG,
                  bool& IERR) {
    insert_lines(io, with_ld(X, LD), NCD, NR, NC, START, NINS, ROWFLAG, IERR);
}

void INSERTRCINT(Io& io, MatRef<int> X, int LD, int NCD, int& NR, int& NC, int START, int NINS, bool ROWFLAG,
                 bool& IERR) {
    insert_lines(io, with_ld(X, LD), NCD, NR, NC, START, NINS, ROWFLAG, IERR);
}

void COPYRCREAL(Io& io, MatRef<double> X, int LD, int NCD, int& NR, int& NC, int FROM, bool ROWFLAG, bool& IERR) {
    X = with_ld(X, LD);
    // FROM must name a line in use; it is not checked.
    const int nr = NR, nc = NC, from = FROM;
    if (ROWFLAG ? !fits(nr, 1, LD, X.ld()) : !fits(nc, 1, NCD, X.ncd())) {
        ERRMESS(io, 180, IERR);
        return;
    }
    if (ROWFLAG) {
        for (int j = 1; j <= nc; ++j) X(nr + 1, j) = X(from, j);
        NR = nr + 1;
    } else {
        for (int r = 1; r <= nr; ++r) X(r, nc + 1) = X(r, from);
        NC = nc + 1;
    }
}

void DELETEINTEL(VecRef<const int> LISTIN, int VAL, VecRef<int> LISTOUT, int& N) {
    const int n = N;
    int kept = 0;
    for (int j = 1; j <= n; ++j) {
        int v = LISTIN(j);
        // kept never exceeds j, so writing to the same array cannot overtake the reading. From 3,
        // 5, 3, 7 with VAL = 3, the list becomes 5, 7 and N = 2.
        if (v != VAL) LISTOUT(++kept) = v;
    }
    N = kept;
}

void INSERTINTEL(VecRef<int> LIST, int VAL, int& N) {
    const int n = N;
    bool ascending = true;
    // Equal neighbours say nothing about the order and are skipped until a pair differs.
    for (int k = 1; k < n; ++k) {
        if (LIST(k) != LIST(k + 1)) {
            ascending = LIST(k + 1) > LIST(k);
            break;
        }
    }
    int free = n + 1;
    // The search and the shift are one pass from the end. Inserting 5 into 2, 5, 5, 9 moves 9 and
    // both fives up and stops at 2, so the new 5 lands in place 2. An empty list skips the loop
    // and gets VAL as its first entry.
    while (free > 1) {
        int before = LIST(free - 1);
        bool strictly_before = ascending ? before < VAL : before > VAL;
        if (strictly_before) break;
        LIST(free) = before;
        --free;
    }
    LIST(free) = VAL;
    N = n + 1;
}

}  // namespace quor
