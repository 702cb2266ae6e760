#include "stats/fitting_dispatch.h"

#include <algorithm>
#include <cmath>

#include "console/messages.h"
#include "matrix/copies.h"
#include "matrix/views.h"
#include "platform/glm_fitter.h"
#include "platform/normal_distribution.h"
#include "stats/logistic.h"
#include "stats/multiple_regression.h"
#include "stats/poisson.h"
#include "stats/start_values.h"

namespace quor {

namespace {

// Marks the fit without residuals.
constexpr double kNoResiduals = -9999.0;
// The GLM fitter's statistics of each row, and the column of the residuals
// among them.
constexpr int kCaseColumns = 5;
constexpr int kResidualColumn = 2;
constexpr bool kColumn = false;  // EXTRACT takes a column, not a row

template <class T>
void at_least(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(n);
}

template <class T>
VecRef<T> view(std::vector<T>& v, int n) {
    return VecRef<T>(v.data(), n);
}

// A count of successes as the logistic fitter takes it: the response
// truncated toward zero; a value that is no count is given as -1, which the
// fitter refuses.
int successes(double y) {
    if (!(y > -2147483648.0 && y < 2147483648.0)) return -1;
    return static_cast<int>(y);
}

// The coefficient table the fitters write: LDC rows, 4 columns.
MatRef<double> coefficient_table(FitWorkspace& w, int LDC) { return MatRef<double>(w.COEF.data(), LDC, 4); }

// B(1..n) = column 1 of the table.
void estimates(FitWorkspace& w, AllModsArgs& a, int n) {
    const MatRef<double> COEF = coefficient_table(w, a.X.ncd());
    for (int i = 1; i <= n; ++i) a.B(i) = COEF(i, 1);
}

// The start values of the own logistic fit into BTOVREN; false when none
// could be made.
bool logistic_starts(Io& io, FitWorkspace& w, AllModsArgs& a, VecRef<double> BTOVREN) {
    Dostart1Args st;
    st.STARTMETHOD = a.STARTMETHOD;
    st.X = a.X;
    st.Y = a.Y;
    st.NOBS = a.NOBS;
    st.NCOL = a.NCOL;
    st.NBSWITCH1 = a.NBSWITCH1;
    st.BSAVE = view(w.BSAVE, static_cast<int>(w.BSAVE.size()));
    st.DEBUG = a.DEBUG;
    st.VERBOSE = a.VERBOSE;
    st.TELL = a.TELL;
    st.BSTART = view(w.BSTART, a.X.ncd());
    st.K = a.NEF;
    st.BTOVREN = BTOVREN;
    DOSTART1(io, w.starts, st);
    a.IERR = st.IERR;
    return !a.IERR;
}

// FIXTOVREN on an own fit's estimates and standard errors; T carries the
// fit's fault, deviance and predictors, and receives the table's size.
void own_table(Io& io, FitWorkspace& w, AllModsArgs& a, CoefficientTableArgs& t) {
    const int LDC = a.X.ncd();
    t.MODEL = a.MODEL;
    t.BTOVREN = view(w.BTOVREN, LDC + 1);
    t.SEB = view(w.SEB, LDC + 1);
    t.TELL = a.TELL;
    t.LOGLIK = a.LOGLIK;
    t.IERR = a.IERR;
    t.COEF = coefficient_table(w, LDC);
    t.BSAVE = view(w.saved, LDC + 1);
    FIXTOVREN(io, t);
    a.LOGLIK = t.LOGLIK;
    a.IERR = t.IERR;
}

void own_logistic(Io& io, FitWorkspace& w, AllModsArgs& a) {
    const int LDC = a.X.ncd();
    a.NBSWITCH1 = true;
    for (int i = 1; i <= a.NOBS; ++i) {
        w.ONEVEC[static_cast<std::size_t>(i - 1)] = 1;
        w.INTY[static_cast<std::size_t>(i - 1)] = successes(a.Y(i));
    }
    const VecRef<double> BTOVREN = view(w.BTOVREN, LDC + 1);
    if (!logistic_starts(io, w, a, BTOVREN)) return;
    // One trial a row; the fit goes on past a runaway coefficient, bounded.
    LogisticArgs fit;
    fit.NOBS = a.NOBS;
    fit.K = a.NEF;
    fit.X = a.X;
    fit.S = view(w.INTY, a.NOBS);
    fit.N = view(w.ONEVEC, a.NOBS);
    fit.STARTVALS = BTOVREN;
    fit.MAXIT = a.MAXIT;
    fit.EPS = kFitEps;
    fit.LIMIT = a.LIMIT;
    fit.CLAMP = true;
    fit.DEBUG = a.DEBUG;
    fit.VERBOSE = a.VERBOSE;
    fit.IERR = a.IERR;
    fit.BETA = BTOVREN;
    fit.SE_BETA = view(w.SEB, LDC + 1);
    LOGISTIC(io, w.lsq, fit);
    a.IERR = fit.IERR;
    if (a.IERR) return;
    w.no_finite_estimate = fit.IFAULT == 11;
    CoefficientTableArgs t;
    t.IFAULT = fit.IFAULT;
    t.DEV = fit.DEVNCE;
    t.K = a.NEF;
    own_table(io, w, a, t);
    if (a.IERR) return;
    w.BSAVE = w.saved;
    estimates(w, a, t.K);
}

void own_poisson(Io& io, FitWorkspace& w, AllModsArgs& a) {
    const int LDC = a.X.ncd();
    for (int i = 1; i <= a.NOBS; ++i) w.YWORK[static_cast<std::size_t>(i - 1)] = a.Y(i);
    // The fitter changes the counts it is given: it works on a copy.
    PoissonArgs fit;
    fit.NOBS = a.NOBS;
    fit.NCOL = a.NCOL;
    fit.X = a.X;
    fit.Y = view(w.YWORK, a.X.ld());
    fit.MAXIT = a.MAXIT;
    fit.EPS = kFitEps;
    fit.CONVB = a.CONVB;
    fit.TELL = a.TELL;
    fit.DEBUG = false;  // its working matrices are not listed
    fit.BTOVREN = view(w.BTOVREN, LDC + 1);
    fit.SEB = view(w.SEB, LDC + 1);
    fit.LOGLIK = a.LOGLIK;
    a.IERR = false;
    DOPOISS(io, fit);
    a.IERR = fit.IERR;
    a.LOGLIK = fit.LOGLIK;
    w.no_finite_estimate = fit.no_finite_estimate;
    a.NEF = a.NCOL;
    a.LOGLIK = -a.LOGLIK;
    const bool failed = a.IERR;
    CoefficientTableArgs t;
    t.IFAULT = 0;
    t.DEV = fit.DEV;
    t.K = a.NEF;
    t.NCOEF = a.NCOL;
    own_table(io, w, a, t);
    if (failed || a.IERR) return;
    estimates(w, a, a.NCOL);
}

// The message of a GLM fit that failed.
int glm_message(GlmStatus status) {
    switch (status) {
        case GlmStatus::too_few_rows: return 154;
        case GlmStatus::bad_value: return 226;
        case GlmStatus::singular: return 159;
        default: return 157;
    }
}

void library_fit(Io& io, FitWorkspace& w, AllModsArgs& a) {
    const int LDX = a.X.ld(), LDC = a.X.ncd();
    // The effects of SETNEFS, every row taking part.
    GlmArgs fit;
    fit.X = a.X;
    fit.NOBS = a.NOBS;
    fit.NCOL = a.NCOL;
    fit.MODEL = a.MODEL;
    fit.IRT = a.IRT;
    fit.IFRQ = a.IFRQ;
    fit.IFIX = a.IFIX;
    fit.IPAR = a.IPAR;
    fit.IADD = view(w.MIADD, LDX);
    fit.NEF = a.NEF;
    fit.NVEF = a.NVEF;
    fit.INDEF = a.INDEF;
    fit.MAXIT = a.MAXIT;
    fit.EPS = kFitEps;
    fit.COEF = coefficient_table(w, LDC);
    fit.COV = MatRef<double>(w.COV.data(), LDC, LDC);
    fit.CASE = MatRef<double>(w.CASE.data(), LDX, kCaseColumns);
    fit.XMEAN = view(w.XMEAN, LDC);
    fit.GR = view(w.GR, LDC);
    const GlmStatus status = DCTGLM(fit);
    if (status != GlmStatus::ok) {
        a.IERR = true;
        w.no_finite_estimate = status == GlmStatus::no_finite_estimate;
        if (a.TELL && !w.no_finite_estimate) ERRMESS(io, glm_message(status), a.IERR);
        return;
    }
    a.LOGLIK = fit.ALGLIK;
    EXTRACT(a.RESID, fit.CASE, LDX, kCaseColumns, a.NOBS, LDX, kResidualColumn, kColumn);
    estimates(w, a, a.NEF);
}

}  // namespace

void FitWorkspace::reserve(int LDX, int LDC) {
    const auto rows = static_cast<std::size_t>(std::max(LDX, 1));
    const auto cols = static_cast<std::size_t>(std::max(LDC, 1));
    for (auto* v : {&BTOVREN, &SEB, &saved}) at_least(*v, cols + 1);
    for (auto* v : {&BSTART, &XMEAN, &GR}) at_least(*v, cols);
    at_least(COEF, cols * 4);
    at_least(COV, cols * cols);
    at_least(CASE, rows * kCaseColumns);
    at_least(YWORK, rows);
    for (auto* v : {&MIADD, &ONEVEC, &INTY}) at_least(*v, rows);
}

void ALL_MODS(Io& io, FitWorkspace& FIT, AllModsArgs& a) {
    a.RESID(1) = kNoResiduals;
    a.IERR = false;
    FIT.no_finite_estimate = false;
    const int LDX = a.X.ld(), LDC = a.X.ncd();
    if (a.MODEL == 6) {
        MULTREG(io, a.X, a.Y, a.NOBS, a.NCOL, LDX, LDC, a.B, a.DEBUG, a.IERR, a.TELL);
        return;
    }
    if (a.NOBS < 1 || a.NOBS > LDX || a.NCOL < 1 || a.NCOL > LDC) {
        a.IERR = true;
        return;
    }
    FIT.reserve(LDX, LDC);
    for (int i = 1; i <= a.NOBS; ++i) FIT.MIADD[static_cast<std::size_t>(i - 1)] = 1;
    SETNEFS(a.NEF, a.NCOL, a.IFRQ, a.IFIX, a.NVEF, a.INDEF, a.IPAR, a.CRUNCHED, a.IRT);
    if (a.OWNLOGIT && a.MODEL == 3)
        own_logistic(io, FIT, a);
    else if (a.MODEL == 13)
        own_poisson(io, FIT, a);
    else
        library_fit(io, FIT, a);
}

void SETNEFS(int& NEF, int& NCOL, int IFRQ, int IFIX, VecRef<int> NVEF, VecRef<int> INDEF, int IPAR, bool CRUNCHED,
             int& IRT) {
    const int ncol = NCOL;
    if (IRT < 1 || IRT > ncol) IRT = ncol;
    if (CRUNCHED) NCOL = NCOL + 1;
    NEF = 0;
    for (int c = 1; c <= ncol; ++c) {
        if (c == IRT || c == IFIX || c == IPAR || (!CRUNCHED && c == IFRQ)) continue;
        ++NEF;
        NVEF(NEF) = 1;
        INDEF(NEF) = c;
    }
}

namespace {

// One row of the coefficient table: estimate, standard error, z and the
// two-sided normal p-value, the last in single precision.
void table_row(MatRef<double> COEF, int i, double b, double se) {
    double z = b / se;
    float phi = ANORDF(static_cast<float>(std::fabs(z)));
    COEF(i, 1) = b;
    COEF(i, 2) = se;
    COEF(i, 3) = z;
    COEF(i, 4) = static_cast<double>(2.0f * (1.0f - phi));
}

int fault_message(int IFAULT) {
    switch (IFAULT) {
        case 1: return 154;
        case 5: return 158;
        case 6: return 159;
        case 7: return 63;
        case 10: return 197;  // no success, or only successes
        default: return 157;
    }
}

}  // namespace

void FIXTOVREN(Io& io, CoefficientTableArgs& a) {
    if (a.MODEL == 3) a.LOGLIK = -0.5 * a.DEV;
    if (a.IFAULT == 11) {
        // No finite estimate: the caller, who knows the unit, says so.
        a.IERR = true;
        return;
    }
    if (!(a.IFAULT <= 0 || a.IFAULT == 8)) {
        // No table is built, so the fit cannot be used, also after the warning of fault 7.
        if (a.TELL) ERRMESS(io, fault_message(a.IFAULT), a.IERR);
        a.IERR = true;
        return;
    }
    if (a.IFAULT == 8 && a.TELL) warn_logistic_not_converged(io);
    if (a.MODEL != 13) a.BSAVE(1) = a.BTOVREN(1);
    for (int i = 1; i <= a.K; ++i) {
        a.BSAVE(i + 1) = a.BTOVREN(i + 1);
        table_row(a.COEF, i, a.BTOVREN(i + 1), a.SEB(i + 1));
    }
    if (a.MODEL == 13) return;
    a.K = a.K + 1;
    table_row(a.COEF, a.K, a.BTOVREN(1), a.SEB(1));
    a.NCOEF = a.K;
}

void MAKE_RESID(MatRef<const double> X, VecRef<const double> Y, int LDX, int LDC, int NOBS, int NCOL,
                VecRef<const double> B, int UNUSED, bool USELAST, VecRef<double> RESID) {
    (void)LDC;
    (void)UNUSED;
    X = with_ld(X, LDX);
    for (int i = 1; i <= NOBS; ++i) {
        double pred = 0.0;
        if (USELAST) {
            pred = B(NCOL + 1);
        } else {
            for (int j = 1; j <= NCOL; ++j) pred += X(i, j) * B(j);
        }
        RESID(i) = Y(i) - pred;
    }
}

}  // namespace quor
