// The fitting pass: one model per unit on the design rows of a model step.
//
// Each unit's rows are copied into the unit block, its columns checked
// (CHECKIV removes those without spread), the block fitted (ALL_MODS) and the
// coefficients spread back to the positions of their design columns, so that
// row k of the unit's coefficients always belongs to design column k.
#include <algorithm>
#include <cmath>

#include "console/messages.h"
#include "files/read_values.h"
#include "matrix/slices.h"
#include "platform/number_text.h"
#include "pipeline/model_fits.h"
#include "relations/compaction.h"
#include "stats/fitting_dispatch.h"
#include "stats/response_checks.h"

namespace quor {

namespace {

struct Pass {
    StepContext& s;
    Run& r;
    ModelDesign& d;
    MatRef<double> B;
    FitReport how;
    int permutation;
};

// What CHECKIV left of the unit's columns.
struct UnitColumns {
    int left = 0;
    bool noiv = false;
    ColumnRoles roles;
};

std::string group_id(const Run& r, int J) { return fmt_int(r.data.GPID2(J), 4); }

// Copies unit J's design rows and responses into the unit block (n rows),
// as SLICEMAT would. False for a unit with more rows than the block holds:
// its rows are not fitted (the model step's pass shows SLICEMAT's overflow,
// a quiet one shows nothing).
bool slice_unit(Pass& p, int J, int& n) {
    ModelDesign& d = p.d;
    const VecRef<const int> rows = d.unit_rows(J);
    n = rows.size();
    if (n > MAXUNITROWS) {
        bool over = false;
        if (p.how == FitReport::model_step)
            SLICEMAT(p.s.io, d.X, d.XUNIT, d.X.ld(), MAXUNITROWS, d.NOBS, d.NCOL, d.GPLIST, J, n, over);
        return false;
    }
    for (int c = 1; c <= d.NCOL; ++c) {
        const VecRef<const double> column = d.X.col(c);
        const VecRef<double> block = d.XUNIT.col(c);
        for (int e = 1; e <= n; ++e) block(e) = column(rows(e));
    }
    for (int e = 1; e <= n; ++e) d.YUNIT(e) = d.Y(rows(e));
    return true;
}

// CHECKIV on the unit's block; false when the unit has at most one row, no
// column left or fewer rows than columns left.
bool check_columns(Pass& p, int n, UnitColumns& c) {
    ModelDesign& d = p.d;
    for (int k = 1; k <= d.NCOL; ++k) d.BAD_IV(k) = false;
    c.roles = d.ROLES;
    CHECKIV(d.XUNIT, MAXUNITROWS, MAXDESIGNCOLS, n, d.NCOL, p.r.fixed.MISSING, c.noiv, d.BAD_IV, c.left, d.NCOL,
            c.roles);
    return !(n <= 1 || n < c.left || c.left == 0);
}

// ALL_MODS on the unit's block into column J of B; true when fitted.
bool fit_block(Pass& p, int J, int n, UnitColumns& c) {
    Run& r = p.r;
    ModelDesign& d = p.d;
    ModelChoice& m = r.model.CHOICE;
    const bool quiet = p.how == FitReport::quiet;
    AllModsArgs a;
    // The unit's rows, the columns CHECKIV left and their roles.
    a.X = d.XUNIT;
    a.Y = d.YUNIT;
    a.NOBS = n;
    a.NCOL = c.left;
    a.MODEL = m.MODEL;
    a.IRT = c.roles.IRT;
    a.IFRQ = c.roles.IFRQ;
    a.IFIX = c.roles.IFIX;
    a.IPAR = c.roles.IPAR;
    a.CRUNCHED = false;
    a.OWNLOGIT = r.fixed.OWNLOGIT;
    a.STARTMETHOD = r.fixed.STARTMETHOD;
    a.LIMIT = r.fixed.LIMIT;
    a.MAXIT = r.fixed.MAXITER;
    a.CONVB = false;
    a.DEBUG = quiet ? r.settings.DEBUGPERM : (r.settings.DEBUGREG || r.settings.DEBUGPERM);
    a.VERBOSE = !quiet;
    a.TELL = !quiet && !r.settings.SUPPRESS;
    a.B = p.B.col(J);
    a.NVEF = d.NVEF;
    a.INDEF = d.INDEF;
    a.NBSWITCH1 = m.NBSWITCH1;
    a.RESID = d.RESID;
    ALL_MODS(p.s.io, p.s.fits, a);
    m.NBSWITCH1 = a.NBSWITCH1;
    return !a.IERR;
}

// Moves the estimates of the LEFT remaining columns back to the positions of
// their design columns; a removed column gets -99.0.
void spread_back(Io& io, VecRef<double> b, VecRef<const bool> bad, int ncol, int left) {
    int m = left;
    for (int k = ncol; k >= 1; --k) {
        if (bad(k)) {
            b(k) = MISSING_VALUE;
            continue;
        }
        if (m < 1) {
            io.log_window(ff("ERROR IN POINTER FIX ID ROUTINE!"));
            ERRBEEP(io);
            return;
        }
        b(k) = b(m);
        --m;
    }
}

// An estimate that is not a finite number, or whose size is 1e150 or more,
// is kept as missing, as a value of that size read from a file is, so that
// every group-level value stays within the bound below which the analyses'
// squares and sums cannot overflow. Returns how many estimates were so kept.
int keep_estimates_in_bound(VecRef<double> b, int ncol) {
    int dropped = 0;
    for (int k = 1; k <= ncol; ++k) {
        if (value_in_bound(b(k))) continue;
        b(k) = MISSING_VALUE;
        ++dropped;
    }
    return dropped;
}

// The debugging listing of one unit's coefficients: ten values a line.
void list_slopes(Io& io, int id, VecRef<const double> b, int ncol) {
    std::string line = " Slopes for group " + fmt_int(id, 4) + ": ";
    for (int k = 1; k <= ncol; ++k) {
        if (k > 1 && (k - 1) % 10 == 0) {
            io.log(line);
            line.clear();
        }
        line += fmt_fixed(b(k), 10, 4) + " ";
    }
    io.log(line);
}

// Why a unit's fit failed when its data admit no finite estimate, in the
// place of the fitter's own message.
void tell_no_finite_estimate(Pass& p, int J) {
    const int model = p.r.model.CHOICE.MODEL;
    const bool binary = model == 3 || model == 4;
    p.s.io.window_log(" No finite estimate for group " + group_id(p.r, J) +
                      (binary ? ": its responses are separated by the predictors."
                              : ": its counts of 0 are separated by the predictors."));
}

// Steps c and d of the model step's pass for a unit with a usable response.
void fit_checked_unit(Pass& p, int J, int n) {
    Run& r = p.r;
    Io& io = p.s.io;
    ModelDesign& d = p.d;
    UnitColumns c;
    if (!check_columns(p, n, c)) {
        CLEAR_THIS(J, r.file.DOGROUP2, r.data.NUNITS, p.B, p.B.ld(), p.B.ncd(), d.NCOL);
        io.log(" Insufficient N/variance in group " + group_id(r, J) + " for analysis.");
        return;
    }
    if (!c.noiv && fit_block(p, J, n, c)) {
        r.file.DOGROUP2(J) = true;
    } else {
        if (!c.noiv && p.s.fits.no_finite_estimate && !r.settings.SUPPRESS) tell_no_finite_estimate(p, J);
        CLEAR_THIS(J, r.file.DOGROUP2, r.data.NUNITS, p.B, p.B.ld(), p.B.ncd(), d.NCOL);
        if (!r.settings.COLLAPSE) {
            io.log(ff("Underidentification problem."));
            io.log(" Group " + group_id(r, J) + " eliminated from further analysis.");
        } else {
            io.log(" Group " + group_id(r, J) + " underidentified.");
        }
    }
    if (c.left < d.NCOL) spread_back(io, p.B.col(J), d.BAD_IV, d.NCOL, c.left);
    if (const int dropped = keep_estimates_in_bound(p.B.col(J), d.NCOL); dropped > 0)
        io.log(" Group " + group_id(r, J) + ": " +
               (dropped == 1 ? "an estimate was not a finite number or was 1e150 or more in size, and is kept"
                             : fmt_int_whole(dropped, 0) +
                                   " estimates were not finite numbers or were 1e150 or more in size, and are kept") +
               " as missing (-99).");
}

// One unit of the model step's pass.
void fit_unit(Pass& p, int J) {
    Run& r = p.r;
    Io& io = p.s.io;
    ModelDesign& d = p.d;
    ModelState& m = r.model;
    int n = 0;
    if (!slice_unit(p, J, n)) {
        // The block would hold only part of the unit's rows: no fit of a part.
        CLEAR_THIS(J, r.file.DOGROUP2, r.data.NUNITS, p.B, p.B.ld(), p.B.ncd(), d.NCOL);
        io.log(" Too many cases in group " + group_id(r, J) + " for analysis; at most " + fmt_int(MAXUNITROWS, 0) +
               " can be fit.");
    } else {
        // The unit's responses as they are, no message of a response without
        // variance.
        ResponseCheckArgs a;
        a.DV = d.YUNIT;
        a.NROWS = n;
        a.XMISS = r.fixed.MISSING;
        a.MODEL = m.CHOICE.MODEL;
        a.LOGFLAG = false;
        a.QUIET = true;
        CHECKDV2(io, a);
        if (a.NOVAR || a.ALLMISS) {
            CLEAR_THIS(J, m.DOGROUP3, r.data.NUNITS, p.B, p.B.ld(), p.B.ncd(), d.NCOL);
            // A unit without a usable response has no fit, whatever an
            // earlier regression left.
            r.file.DOGROUP2(J) = false;
            if (m.PASSNO < 2) io.log(" Group " + group_id(r, J) + " has no valid values for dependent variable.");
        } else {
            fit_checked_unit(p, J, n);
        }
    }
    if (r.settings.DEBUGREG) list_slopes(io, r.data.GPID2(J), p.B.col(J), d.NCOL);
    if (!r.file.DOGROUP2(J)) m.UNID[0] += 1.0;
    // The model step refuses a regression whose columns would not fit VARS2.
    if (r.line.REGRESSREQ)
        for (int k = 1; k <= d.NCOL && r.file.NVAR2 + k <= MAXVARS_RUN; ++k)
            r.data.VARS2(r.file.NVAR2 + k, J) = p.B(k, J);
}

// One unit of a quiet pass; true when fitted.
bool refit_unit(Pass& p, int J) {
    Run& r = p.r;
    ModelDesign& d = p.d;
    VecRef<double> b = p.B.col(J);
    int n = 0;
    UnitColumns c;
    if (!slice_unit(p, J, n) || !check_columns(p, n, c)) {
        const int rows = std::min(std::max(r.data.NVARS, d.NCOL), b.size());
        for (int k = 1; k <= rows; ++k) b(k) = r.fixed.MISSING;
        return false;
    }
    const bool fitted = fit_block(p, J, n, c);
    if (c.left < d.NCOL) spread_back(p.s.io, b, d.BAD_IV, d.NCOL, c.left);
    if (!fitted)
        for (int k = 1; k <= d.NCOL; ++k) b(k) = MISSING_VALUE;
    (void)keep_estimates_in_bound(b, d.NCOL);
    if (fitted && r.settings.DEBUGPERM && p.permutation <= 9) {
        p.s.io.log(ff("Permutation #", p.permutation));
        list_slopes(p.s.io, J, b, d.NCOL);
    }
    return fitted;
}

void close_pass(Pass& p) {
    Run& r = p.r;
    int valid = 0;
    for (int J = 1; J <= r.data.NUNITS; ++J) valid += r.file.DOGROUP2(J);
    if (valid > 0) r.file.REGRESULTS = true;
    const auto unfitted = static_cast<long long>(r.model.UNID[0]);
    p.s.io.window_log(" For " + fmt_int_whole(unfitted, 3) + " groups, the model could not be fit.");
    p.s.io.window_log(" Analyses will now refer to " + fmt_int_whole(valid, 3) + " groups with some valid data.");
}

}  // namespace

int fitting_pass(StepContext& s, ModelDesign& d, MatRef<double> B, FitReport how, int permutation) {
    Run& r = s.run;
    Pass p{s, r, d, B, how, permutation};
    const int nunits = std::min(r.data.NUNITS, B.ncd());
    int unfitted = 0;
    if (how == FitReport::quiet) {
        for (int J = 1; J <= nunits; ++J) unfitted += !refit_unit(p, J);
        return unfitted;
    }
    r.model.UNID[0] = 0.0;
    r.model.DOGROUP3.fill(true);
    for (int J = 1; J <= nunits; ++J) fit_unit(p, J);
    close_pass(p);
    return static_cast<int>(r.model.UNID[0]);
}

}  // namespace quor
