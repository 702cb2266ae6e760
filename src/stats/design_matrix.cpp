#include "stats/design_matrix.h"

#include <algorithm>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/dumps.h"
#include "matrix/merge.h"
#include "matrix/views.h"
#include "platform/number_text.h"
#include "stats/rank_test.h"

namespace quor {

bool ADDFIXED(int LDX, int MAXCOL, int MAXG, int& NGPSTACK, VecRef<int> GPSTACK, int NROWS, int COL0,
              VecRef<const int> GPLIST, MatRef<double> X, VecRef<const bool> VALGROUP, int& NCOL) {
    X = with_ld(X, LDX);
    int kept = 0;
    for (int k = 1; k <= NGPSTACK; ++k) {
        int g = GPSTACK(k);
        if (g >= 1 && g <= MAXG && VALGROUP(g)) GPSTACK(++kept) = g;
    }
    NGPSTACK = kept;
    if (NROWS < 1) return true;
    NCOL = COL0 + std::max(NGPSTACK - 1, 0);
    if (NCOL > MAXCOL) return false;
    for (int j = 1; j <= NROWS; ++j)
        for (int k = 1; k < NGPSTACK; ++k) X(j, COL0 + k) = GPLIST(j) == GPSTACK(k) ? 1.0 : 0.0;
    return true;
}

namespace {

constexpr const char* kCompileData = "compile data";

// Everything one call works on: the caller's arguments and the state of the
// steps. The arguments are written back when the call ends.
struct Makexy : MakexyArgs {
    Makexy(Io& io_, GroupListMemory& memory_, const MakexyArgs& args) : MakexyArgs(args), io(io_), memory(memory_) {}

    Io& io;
    GroupListMemory& memory;
    bool reporting = false;
    int fix_var = 0;  // the variable numbers passed in IFIX and IFRQ
    int frq_var = 0;
    int ncol = 0;      // the columns made so far
    int col0 = 0;      // the columns before the group columns
    int kept = 0;      // the rows kept
    std::vector<int> varcol{};  // the variable of each chosen-variable column
    Vec<bool> VALGROUP{};

    bool reversed(int k) const { return k <= REVERSE.size() && REVERSE(k); }
    // The rows X can hold.
    int LDX() const { return X.ld(); }
};

// The limit line for columns, log then window; IERR set.
void column_limit(Makexy& m, int needed) {
    m.io.log_window(" Number of IVs in model " + fmt_int_whole(needed, 3) + " exceeds maximum" +
                    " possible in this version=" + fmt_int_whole(m.MAXCOL, 3));
    m.IERR = true;
}

bool room_for(Makexy& m, int columns) {
    if (columns <= m.MAXCOL) return true;
    column_limit(m, columns);
    return false;
}

// The arguments that would make the routine read outside the caller's
// arrays: more variables than VARS holds, variable numbers of the fixed part
// and frequencies beyond them, and reversed variables without a partner row
// for every data row.
bool arguments_sound(Makexy& m) {
    if (m.NVARS < 0 || m.NVARS > m.VARS.ld() || m.NVARS > m.IVDO.size()) {
        m.IERR = true;
        return false;
    }
    if (m.fix_var > m.NVARS || m.frq_var > m.NVARS) {
        m.io.window_log(" The fixed-part or frequency variable is not a variable of the data.");
        m.IERR = true;
        return false;
    }
    bool any = false;
    for (int k = 1; k <= m.NVARS; ++k) any = any || (m.IVDO(k) && m.reversed(k));
    if (!any) return true;
    bool partners = m.REVLIST.size() >= m.NROWS;
    for (int j = 1; partners && j <= m.NROWS; ++j) partners = m.REVLIST(j) >= 1 && m.REVLIST(j) <= m.NROWS;
    if (partners) return true;
    m.io.window_log(" Reversed variables need the partner row of every dyad; none is given.");
    m.IERR = true;
    return false;
}

// Whether data row j is a candidate: response present, one direction, a
// usable group.
bool candidate(const Makexy& m, int j) {
    if (m.HASDV && m.DV(j) == m.XMISS) return false;
    if (m.ONEWAY && !(m.EGO(j) < m.ALTER(j))) return false;
    int g = m.COMID(j);
    if (g < 1 || g > m.MAXG) return false;
    return !m.USEVALID || m.DOGROUP(g);
}

// Takes data row j as row i when its chosen variables are all present.
// Rows beyond the rows of X are counted but not stored.
bool take_row(Makexy& m, int j, int i) {
    const bool store = i <= m.LDX();
    int c = 0;
    for (int k : m.varcol) {
        int src = m.reversed(k) ? m.REVLIST(j) : j;
        double v = m.VARS(k, src);
        if (v == m.XMISS) return false;
        ++c;
        if (store) m.X(i, c) = v;
    }
    if (!store) return true;
    if (m.HASDV) m.Y(i) = m.DV(j);
    m.GPLIST(i) = m.COMID(j);
    if (m.INTERCEPT) m.X(i, ++c) = 1.0;
    if (m.fix_var > 0) {
        if (m.MODEL == 11)
            m.OFFSET(i) = m.VARS(m.fix_var, j);
        else
            m.X(i, ++c) = m.VARS(m.fix_var, j);
    } else {
        m.OFFSET(i) = 0.0;
    }
    if (m.frq_var > 0) m.X(i, ++c) = m.VARS(m.frq_var, j);
    return true;
}

// The columns of the rows and their roles.
void row_columns(Makexy& m) {
    m.ncol = static_cast<int>(m.varcol.size());
    if (m.INTERCEPT) m.ROLES.intercept = ++m.ncol;
    if (m.fix_var > 0 && m.MODEL != 11) m.ROLES.IFIX = ++m.ncol;
    if (m.frq_var > 0) (m.ASPARAM ? m.ROLES.IPAR : m.ROLES.IFRQ) = ++m.ncol;
    m.col0 = m.ncol;
}

bool rows(Makexy& m) {
    for (int k = 1; k <= m.NVARS; ++k)
        if (m.IVDO(k)) m.varcol.push_back(k);
    m.NIV = static_cast<int>(m.varcol.size());
    row_columns(m);
    if (!room_for(m, m.ncol)) return false;
    for (int j = 1; j <= m.NROWS; ++j) {
        if (!candidate(m, j) || !take_row(m, j, m.kept + 1)) continue;
        ++m.kept;
        m.VALGROUP(m.COMID(j)) = true;
    }
    if (m.kept <= m.LDX()) return true;
    m.io.log_window(" Number of dyads in model " + fmt_int(m.kept, 4) + " exceeds maximum" +
                    " possible in this version=" + fmt_int(m.LDX(), 4));
    m.kept = m.NOBS = m.LDX();
    m.IERR = true;
    return false;
}

// The stacked groups without a kept row, in a reporting run.
void report_groups(Makexy& m) {
    for (int g = 1; g <= m.MAXG && g <= m.GROUPROWS.size(); ++g) m.GROUPROWS(g) = m.VALGROUP(g);
    for (int k = 1; k <= m.NGPSTACK; ++k) {
        int g = m.GPSTACK(k);
        if (g >= 1 && g <= m.MAXG && m.VALGROUP(g)) continue;
        m.io.window_log(" There were no valid cases for group " + fmt_int_whole(g, 2) + ".");
        if (m.FIXEDEFFECTS) m.io.log_window(" The corresponding fixed parameter accordingly does not appear.");
    }
}

bool fixed_effects(Makexy& m) {
    if (!m.reporting && m.KEEPLIST) {
        int n = std::min({static_cast<int>(m.memory.groups.size()), m.GPSTACK.size()});
        for (int k = 1; k <= n; ++k) m.GPSTACK(k) = m.memory.groups[static_cast<std::size_t>(k - 1)];
        m.NGPSTACK = n;
    }
    int ncol = m.ncol;
    if (!ADDFIXED(m.LDX(), m.MAXCOL, m.MAXG, m.NGPSTACK, m.GPSTACK, m.kept, m.col0, m.GPLIST, m.X, m.VALGROUP, ncol)) {
        column_limit(m, ncol);
        return false;
    }
    m.ncol = ncol;
    return true;
}

// Removes column c of the rows kept.
void remove_column(Makexy& m, int c) {
    for (int j = c; j < m.ncol; ++j)
        for (int i = 1; i <= m.kept; ++i) m.X(i, j) = m.X(i, j + 1);
    m.ROLES.removed(c);
    --m.ncol;
    if (c <= m.col0) --m.col0;
}

// Whether the chosen variable in column c holds one value in every kept
// row (a value that is not a number differs from every value).
bool unchanged(const Makexy& m, int c) {
    for (int i = 2; i <= m.kept; ++i)
        if (!(m.X(i, c) == m.X(1, c))) return false;
    return true;
}

void unchanged_variables(Makexy& m) {
    m.IERR = false;
    std::vector<bool> flagged(m.varcol.size(), false);
    for (std::size_t c = 0; c < m.varcol.size(); ++c) {
        if (!unchanged(m, static_cast<int>(c) + 1)) continue;
        flagged[c] = true;
        m.IVFLAG(m.varcol[c]) = true;
        m.IERR = true;
    }
    if (!m.IERR || m.reporting) return;
    for (int c = static_cast<int>(m.varcol.size()); c >= 1; --c) {
        if (!flagged[static_cast<std::size_t>(c - 1)]) continue;
        remove_column(m, c);
        m.varcol.erase(m.varcol.begin() + (c - 1));
    }
    m.NIV = static_cast<int>(m.varcol.size());
    m.IERR = false;
}

// The rank test of the columns made so far (the parameter column left out).
// RANK is -1 when the test itself failed. False when the work copy cannot
// be obtained (reported through ALLERR).
bool rank_of_columns(Makexy& m, int& rank, int& tested) {
    tested = 0;
    for (int c = 1; c <= m.ncol; ++c)
        if (c != m.ROLES.IPAR) ++tested;
    Mat<double> work;
    int st = work.allocate(m.kept, tested);
    if (st != ALLOC_OK) {
        ALLERR(m.io, st, m.IERR, kCompileData);
        return false;
    }
    int t = 0;
    for (int c = 1; c <= m.ncol; ++c) {
        if (c == m.ROLES.IPAR) continue;
        ++t;
        for (int i = 1; i <= m.kept; ++i) work(i, t) = m.X(i, c);
    }
    rank = 0;
    if (tested == 0) return true;
    rank = -1;
    DGRAM(work, m.kept, m.kept, tested, rank, m.IERR);
    if (m.IERR) rank = -1;
    return true;
}

// Drops group columns, from the last before the reference down, until the
// columns are independent. False (after 169, or a failed work copy) when
// they stay dependent.
bool auto_eliminate(Makexy& m, int r0) {
    if (m.reporting) m.io.window_log(" Please wait a moment while TRUV attempts to select a valid model.");
    // The groups kept in one trial: every group but the one on trial.
    Vec<bool> TRIALKEPT(m.MAXG, true);
    bool dependent = true;
    for (int n = m.NGPSTACK; dependent && n > 1;) {
        --n;
        const int g = m.GPSTACK(n);
        std::vector<int> GPSTSAVE(m.GPSTACK.data(), m.GPSTACK.data() + m.NGPSTACK);
        if (g >= 1 && g <= m.MAXG) TRIALKEPT(g) = false;
        ADDFIXED(m.LDX(), m.MAXCOL, m.MAXG, m.NGPSTACK, m.GPSTACK, m.kept, m.col0, m.GPLIST, m.X, TRIALKEPT, m.ncol);
        if (g >= 1 && g <= m.MAXG) TRIALKEPT(g) = true;
        int rank = -1, tested = 0;
        if (!rank_of_columns(m, rank, tested)) return false;
        if (rank < 0 || rank < r0) {
            // The group's column was needed: it goes back, and the columns are made afresh.
            m.NGPSTACK = static_cast<int>(GPSTSAVE.size());
            for (int k = 1; k <= m.NGPSTACK; ++k) m.GPSTACK(k) = GPSTSAVE[static_cast<std::size_t>(k - 1)];
            ADDFIXED(m.LDX(), m.MAXCOL, m.MAXG, m.NGPSTACK, m.GPSTACK, m.kept, m.col0, m.GPLIST, m.X, TRIALKEPT, m.ncol);
            continue;
        }
        m.io.window_log(" Dropping fixed effect corresponding to group " + fmt_int_whole(g, 2) + ".");
        if (rank == tested) {
            dependent = false;
            m.IERR = false;
        }
    }
    if (!dependent) return true;
    ERRMESS(m.io, 169, m.IERR);
    return false;
}

bool rank_test(Makexy& m) {
    int rank = -1, tested = 0;
    if (!rank_of_columns(m, rank, tested)) return false;
    if (rank >= 0 && rank >= tested) return true;
    ERRMESS(m.io, 166, m.IERR);
    if (m.AUTOELIM && m.FIXEDEFFECTS) return auto_eliminate(m, rank);
    m.io.log(" Analysis aborted.");
    return false;
}

// Moves the intercept column behind the last column.
void intercept_last(Makexy& m) {
    remove_column(m, m.ROLES.intercept);
    ++m.ncol;
    for (int i = 1; i <= m.kept; ++i) m.X(i, m.ncol) = 1.0;
    m.ROLES.intercept = m.ncol;
}

bool response_column(Makexy& m) {
    if (!room_for(m, m.ncol + 1)) return false;
    if (m.YFIRST) {
        for (int c = m.ncol; c >= 1; --c)
            for (int i = 1; i <= m.kept; ++i) m.X(i, c + 1) = m.X(i, c);
        m.ROLES.inserted(1);
        ++m.col0;
        m.ROLES.IRT = 1;
    } else {
        m.ROLES.IRT = m.ncol + 1;
    }
    ++m.ncol;
    for (int i = 1; i <= m.kept; ++i) m.X(i, m.ROLES.IRT) = m.Y(i);
    return true;
}

bool parameter_column(Makexy& m) {
    if (!room_for(m, m.ncol + 1)) return false;
    ++m.ncol;
    for (int i = 1; i <= m.kept; ++i) m.X(i, m.ncol) = m.NBPAR;
    m.ROLES.IPAR = m.ncol;
    return true;
}

void debug_listing(Makexy& m) {
    m.io.log(ff("X matrix:"));
    m.io.log(ff(" "));
    REALMATDUMP(m.io, m.X, m.NOBS, m.NCOL, m.LDX());
    if (!m.HASDV) return;
    m.io.log(ff("Y matrix:"));
    REALMATDUMP(m.io, MatRef<const double>(m.Y.data(), m.LDX(), 1), m.NOBS, 1, m.LDX());
}

// Merges the rows equal in every column, within one group and with the same
// response and offset, under a count column behind the last column.
bool crunch_rows(Makexy& m) {
    if (!room_for(m, m.ncol + 1)) return false;
    const int nkeys = m.ncol + 3;
    Mat<double> W;
    int st = W.allocate(m.kept, nkeys + 1);
    if (st != ALLOC_OK) {
        ALLERR(m.io, st, m.IERR, kCompileData);
        return false;
    }
    for (int i = 1; i <= m.kept; ++i) {
        for (int c = 1; c <= m.ncol; ++c) W(i, c) = m.X(i, c);
        W(i, m.ncol + 1) = m.GPLIST(i);
        W(i, m.ncol + 2) = m.HASDV ? m.Y(i) : 0.0;
        W(i, m.ncol + 3) = m.OFFSET(i);
    }
    int nc = nkeys, nout = m.kept;
    bool failed = false;
    CRUNCH(m.io, W, m.kept, m.kept, nc, true, nout, false, failed);
    if (failed) {
        m.IERR = true;
        return false;
    }
    for (int i = 1; i <= nout; ++i) {
        for (int c = 1; c <= m.ncol; ++c) m.X(i, c) = W(i, c);
        m.X(i, m.ncol + 1) = W(i, nkeys + 1);
        m.GPLIST(i) = static_cast<int>(W(i, m.ncol + 1));
        if (m.HASDV) m.Y(i) = W(i, m.ncol + 2);
        m.OFFSET(i) = W(i, m.ncol + 3);
    }
    m.ROLES.IFRQ = m.ncol + 1;
    m.kept = m.NOBS = nout;
    return true;
}

// The steps after the rows: fixed effects, unchanged variables, the rank
// test. False when the routine ends here.
bool check_columns(Makexy& m) {
    if (m.reporting) report_groups(m);
    if (m.FIXEDEFFECTS && !fixed_effects(m)) return false;
    if (m.CHECKVAR) unchanged_variables(m);
    m.NOBS = m.kept;
    if (m.kept == 0) {
        ERRMESS(m.io, 143, m.IERR);
        return false;
    }
    if ((m.reporting || !m.KEEPLIST) && m.HASDV) return rank_test(m);
    return true;
}

// The columns that complete the design, the listing and the merge.
bool complete(Makexy& m) {
    if (m.OWNLOGIT && m.INTERCEPT && m.MODEL == 3) intercept_last(m);
    if (m.reporting && m.KEEPLIST) m.memory.groups.assign(m.GPSTACK.data(), m.GPSTACK.data() + m.NGPSTACK);
    if (m.HASDV && m.MODEL != 6 && m.MODEL != 11 && m.MODEL != 13 && !response_column(m)) return false;
    if (m.MODEL == 1 && !(m.NBPAR == 1.0) && !parameter_column(m)) return false;
    m.NCOL = m.HASDV ? m.ncol : m.NIV;
    if (m.DEBUG) debug_listing(m);
    return !m.CRUNCHED || crunch_rows(m);
}

void run(Makexy& m) {
    m.reporting = m.IERR;
    m.IERR = false;
    m.IPAR = 0;
    m.ROLES = ColumnRoles{};
    m.fix_var = m.IFIX;
    m.frq_var = m.IFRQ;
    if (m.CHECKVAR)
        for (int k = 1; k <= m.NVARS; ++k) m.IVFLAG(k) = false;
    if (m.VALGROUP.allocate(std::max(m.MAXG, 0)) != ALLOC_OK) {
        ALLERR(m.io, ALLOC_OUT_OF_MEMORY, m.IERR, kCompileData);
        return;
    }
    if (!arguments_sound(m) || !rows(m)) return;
    if (check_columns(m)) complete(m);
}

}  // namespace

void MAKEXY(Io& io, GroupListMemory& MEMORY, MakexyArgs& args) {
    Makexy m(io, MEMORY, args);
    run(m);
    // The column numbers handed back follow their columns.
    m.IFIX = m.ROLES.IFIX;
    m.IFRQ = m.ROLES.IFRQ;
    m.IPAR = m.ROLES.IPAR;
    args = m;
}

}  // namespace quor
