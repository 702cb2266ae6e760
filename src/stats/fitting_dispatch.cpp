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

template <class T>
void at_least(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(n);
}

template <class T>
VecRef<T> view(std::vector<T>& v, int n) {
    return VecRef<T>(v.data(), n);
}

// Everything one call works on, grouped from the arguments.
struct Fit {
    Io& io;
    FitWorkspace& w;
    MatRef<const double> X;
    VecRef<const double> Y;
    int MODEL, NOBS;
    int& NCOL;
    int LDX, LDC;
    VecRef<double> B;
    bool DEBUG;
    bool& IERR;
    int& NEF;
    int STARTMETHOD;
    bool VERBOSE;
    bool& NBSWITCH1;
    double LIMIT;
    int MAXIT;
    double& LOGLIK;
    bool TELL, CONVB;
    VecRef<double> RESID;
    int IFRQ, IFIX, IPAR, IRT;
    VecRef<int> NVEF, INDEF;
};

// A count of successes as the logistic fitter takes it: the response
// truncated toward zero; a value that is no count is given as -1, which the
// fitter refuses.
int successes(double y) {
    if (!(y > -2147483648.0 && y < 2147483648.0)) return -1;
    return static_cast<int>(y);
}

// B(1..n) = column 1 of the table.
void estimates(Fit& f, int n) {
    MatRef<double> COEF(f.w.COEF.data(), f.LDC, 4);
    for (int i = 1; i <= n; ++i) f.B(i) = COEF(i, 1);
}

void own_logistic(Fit& f) {
    FitWorkspace& w = f.w;
    int K = f.NEF;
    f.NBSWITCH1 = true;
    for (int i = 1; i <= f.NOBS; ++i) {
        w.ONEVEC[static_cast<std::size_t>(i - 1)] = 1;
        w.INTY[static_cast<std::size_t>(i - 1)] = successes(f.Y(i));
    }
    VecRef<double> BTOVREN = view(w.BTOVREN, f.LDC + 1);
    VecRef<double> SEB = view(w.SEB, f.LDC + 1);
    DOSTART1(f.io, w.starts, f.STARTMETHOD, f.X, f.Y, f.LDX, f.LDC, f.NOBS, f.NCOL, view(w.BSTART, f.LDC), f.DEBUG,
             f.IERR, view(w.BSAVE, static_cast<int>(w.BSAVE.size())), f.VERBOSE, f.NBSWITCH1, K, BTOVREN, f.TELL);
    if (f.IERR) return;
    double CHISQ = 0.0, DEV = 0.0;
    int NDF = 0, IFAULT = 0;
    LOGISTIC(f.io, w.lsq, f.LIMIT, f.LDX, BTOVREN, true, f.MAXIT, kFitEps, f.DEBUG, f.VERBOSE, f.NOBS, f.X, f.IERR,
             K, view(w.INTY, f.NOBS), view(w.ONEVEC, f.NOBS), CHISQ, DEV, NDF, BTOVREN, SEB, IFAULT);
    if (f.IERR) return;
    w.no_finite_estimate = IFAULT == 11;
    int NCOEF = 0;
    FIXTOVREN(f.io, DEV, f.LOGLIK, IFAULT, f.IERR, K, MatRef<double>(w.COEF.data(), f.LDC, 4), BTOVREN, SEB, NCOEF,
              view(w.saved, f.LDC + 1), f.MODEL, f.LDC, f.TELL);
    if (f.IERR) return;
    w.BSAVE = w.saved;
    estimates(f, K);
}

void own_poisson(Fit& f) {
    FitWorkspace& w = f.w;
    for (int i = 1; i <= f.NOBS; ++i) w.YWORK[static_cast<std::size_t>(i - 1)] = f.Y(i);
    VecRef<double> BTOVREN = view(w.BTOVREN, f.LDC + 1);
    VecRef<double> SEB = view(w.SEB, f.LDC + 1);
    double DEV = 0.0;
    f.IERR = false;
    DOPOISS(f.io, f.NOBS, f.NCOL, f.IERR, f.X, view(w.YWORK, f.LDX), BTOVREN, SEB, DEV, f.TELL, false, f.CONVB,
            f.LOGLIK, f.LDX, f.LDC, f.MAXIT, kFitEps, &w.no_finite_estimate);
    int NCOEF = f.NCOL;
    f.NEF = f.NCOL;
    f.LOGLIK = -f.LOGLIK;
    bool failed = f.IERR;
    int K = f.NEF;
    FIXTOVREN(f.io, DEV, f.LOGLIK, 0, f.IERR, K, MatRef<double>(w.COEF.data(), f.LDC, 4), BTOVREN, SEB, NCOEF,
              view(w.saved, f.LDC + 1), f.MODEL, f.LDC, f.TELL);
    if (failed || f.IERR) return;
    estimates(f, f.NCOL);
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

void library_fit(Fit& f) {
    FitWorkspace& w = f.w;
    int INDCL = 0, NCLVAL = 0, NCOEF = 0, NRMISS = 0;
    double ALGLIK = 0.0;
    GlmStatus status = DCTGLM(f.NOBS, f.NCOL, f.X, f.LDX, f.MODEL, 0, f.IRT, f.IFRQ, f.IFIX, f.IPAR, 0, 0, f.MAXIT,
                              kFitEps, 0, 0, VecRef<const int>(&INDCL, 1), f.NEF, f.NVEF, f.INDEF, 0, 0, 1, NCLVAL,
                              VecRef<double>(&w.CLVAL, 1), NCOEF, MatRef<double>(w.COEF.data(), f.LDC, 4), f.LDC,
                              ALGLIK, MatRef<double>(w.COV.data(), f.LDC, f.LDC), f.LDC, view(w.XMEAN, f.LDC),
                              MatRef<double>(w.CASE.data(), f.LDX, 5), f.LDX, view(w.GR, f.LDC),
                              view(w.MIADD, f.LDX), NRMISS);
    if (status != GlmStatus::ok) {
        f.IERR = true;
        w.no_finite_estimate = status == GlmStatus::no_finite_estimate;
        if (f.TELL && !w.no_finite_estimate) ERRMESS(f.io, glm_message(status), f.IERR);
        return;
    }
    f.LOGLIK = ALGLIK;
    EXTRACT(f.RESID, MatRef<const double>(w.CASE.data(), f.LDX, 5), f.LDX, 5, f.NOBS, f.LDX, 2, false);
    estimates(f, f.NEF);
}

}  // namespace

void FitWorkspace::reserve(int LDX, int LDC) {
    const auto rows = static_cast<std::size_t>(std::max(LDX, 1));
    const auto cols = static_cast<std::size_t>(std::max(LDC, 1));
    for (auto* v : {&BTOVREN, &SEB, &saved}) at_least(*v, cols + 1);
    for (auto* v : {&BSTART, &XMEAN, &GR}) at_least(*v, cols);
    at_least(COEF, cols * 4);
    at_least(COV, cols * cols);
    at_least(CASE, rows * 5);
    at_least(YWORK, rows);
    for (auto* v : {&MIADD, &ONEVEC, &INTY}) at_least(*v, rows);
}

void ALL_MODS(Io& io, FitWorkspace& FIT, MatRef<const double> X, VecRef<const double> Y, int MODEL, int NOBS,
              int& NCOL, int LDX, int LDC, VecRef<double> B, bool DEBUG, bool& IERR, int& NEF, int IFRQ, int IFIX,
              VecRef<int> NVEF, VecRef<int> INDEF, int IPAR, bool CRUNCHED, int& IRT, bool OWNLOGIT, int STARTMETHOD,
              bool VERBOSE, bool& NBSWITCH1, bool NBSWITCH2, double LIMIT, int MAXIT, double& LOGLIK, bool TELL,
              bool CONVB, VecRef<double> RESID) {
    (void)NBSWITCH2;
    RESID(1) = kNoResiduals;
    IERR = false;
    FIT.no_finite_estimate = false;
    if (MODEL == 6) {
        MULTREG(io, X, Y, NOBS, NCOL, LDX, LDC, B, DEBUG, IERR, TELL);
        return;
    }
    if (NOBS < 1 || NOBS > LDX || NCOL < 1 || NCOL > LDC) {
        IERR = true;
        return;
    }
    X = with_ld(X, LDX);
    FIT.reserve(LDX, LDC);
    for (int i = 1; i <= NOBS; ++i) FIT.MIADD[static_cast<std::size_t>(i - 1)] = 1;
    SETNEFS(NEF, NCOL, IFRQ, IFIX, NVEF, INDEF, IPAR, CRUNCHED, IRT);
    Fit f{io,      FIT,     X,        Y,     MODEL, NOBS,  NCOL, LDX,  LDC,  B,    DEBUG, IERR,  NEF,
          STARTMETHOD, VERBOSE, NBSWITCH1, LIMIT, MAXIT, LOGLIK, TELL, CONVB, RESID, IFRQ, IFIX, IPAR, IRT,
          NVEF,    INDEF};
    if (OWNLOGIT && MODEL == 3)
        own_logistic(f);
    else if (MODEL == 13)
        own_poisson(f);
    else
        library_fit(f);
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

void FIXTOVREN(Io& io, double DEV, double& LOGLIK, int IFAULT, bool& IERR, int& K, MatRef<double> COEF,
               VecRef<const double> BTOVREN, VecRef<const double> SEB, int& NCOEF, VecRef<double> BSAVE, int MODEL,
               int LDC, bool TELL) {
    COEF = with_ld(COEF, LDC);
    if (MODEL == 3) LOGLIK = -0.5 * DEV;
    if (IFAULT == 11) {
        // No finite estimate: the caller, who knows the unit, says so.
        IERR = true;
        return;
    }
    if (!(IFAULT <= 0 || IFAULT == 8)) {
        // No table is built, so the fit cannot be used, also after the warning of fault 7.
        if (TELL) ERRMESS(io, fault_message(IFAULT), IERR);
        IERR = true;
        return;
    }
    if (IFAULT == 8 && TELL) warn_logistic_not_converged(io);
    if (MODEL != 13) BSAVE(1) = BTOVREN(1);
    for (int i = 1; i <= K; ++i) {
        BSAVE(i + 1) = BTOVREN(i + 1);
        table_row(COEF, i, BTOVREN(i + 1), SEB(i + 1));
    }
    if (MODEL == 13) return;
    K = K + 1;
    table_row(COEF, K, BTOVREN(1), SEB(1));
    NCOEF = K;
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
