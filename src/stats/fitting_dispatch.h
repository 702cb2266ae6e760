// The one way into the fitters: one model fitted to the rows of one unit,
// and the coefficient table of QUOR's own fitters.
//
// By the model code: 6 least squares (MULTREG); 3 with OWNLOGIT the own
// logistic fitter after start values (DOSTART1, LOGISTIC); 13 the own Poisson
// fitter (DOPOISS); any other code the GLM fitter (DCTGLM), which refuses the
// codes it does not fit. Vectors "indexed from 0" are views whose first
// element is element 0.
#pragma once

#include <vector>

#include "core/mat.h"
#include "platform/glm_fitter.h"
#include "platform/io.h"
#include "platform/random.h"
#include "stats/least_squares.h"

namespace quor {

// What the fits keep from one call to the next, held by the session: the
// least-squares engine of the logistic fitter, the generator of random start
// values, the estimates of the last successful own logistic fit (start-value
// method 4), and work arrays sized by the largest unit met so far, so that a
// pass over the units allocates nothing.
class FitWorkspace {
public:
    explicit FitWorkspace(StartValueGenerator& starts) : starts(starts) {}

    LSQ lsq;
    StartValueGenerator& starts;
    // Indexed from 0; empty until an own fit succeeded.
    std::vector<double> BSAVE;
    // The last fit failed because its data admit no finite estimate (the
    // responses separated by the predictors, or counts of 0 whose rate can
    // run to 0); its fitter wrote no message, so that the caller, who knows
    // the unit, can say so in one line.
    bool no_finite_estimate = false;

    // Sizes the work arrays for LDX rows and LDC columns.
    void reserve(int LDX, int LDC);
    std::vector<double> BTOVREN, SEB, saved, BSTART, COEF, COV, XMEAN, GR, CASE, YWORK;
    std::vector<int> MIADD, ONEVEC, INTY;
};

// The arguments of ALL_MODS, named.
//
// ALL_MODS fits MODEL to X(1..NOBS, 1..NCOL) and Y and writes the estimates
// into B: least squares and the own Poisson fitter one per column of X; the
// own logistic fitter the K = NEF predictors and then the constant; the GLM
// fitter one per effect. IERR is cleared on entry and set, with B untouched,
// when the fit failed (with TELL after its message). RESID(1) = -9999.0
// unless the GLM fitter returned its residuals. A logistic, probit, Poisson
// or negative binomial fit whose data admit no finite estimate fails without
// a message and sets FIT.no_finite_estimate.
struct AllModsArgs {
    // The unit's rows; the rows and columns of X's view are the capacity of
    // the unit block, which sizes the work arrays.
    MatRef<const double> X;
    VecRef<const double> Y;
    int NOBS = 0;
    int NCOL = 0;  // in and out: grows by the count column with CRUNCHED (SETNEFS)
    int MODEL = 0;
    // The columns by role (SETNEFS): IRT in the response column (0: the
    // last), out the one used; the frequency, fixed part and parameter; and
    // whether a count column of merged rows stands behind the response.
    int IRT = 0;
    int IFRQ = 0, IFIX = 0, IPAR = 0;
    bool CRUNCHED = false;
    // The fitters, at the start values of the run's settings of the same
    // names (MAXIT: MAXITER): model 3 by the own logistic fitter, its start
    // values (STARTMETHOD 1: least squares) and the bound on a runaway
    // coefficient; the iteration limit; the own Poisson fitter's stopping
    // rule (CONVB: every coefficient's step small, else the deviance's).
    bool OWNLOGIT = true;
    int STARTMETHOD = 1;
    double LIMIT = 100.0;
    int MAXIT = 30;
    bool CONVB = false;
    bool DEBUG = false, VERBOSE = false, TELL = false;

    // Out: the failure, the estimates and the effects (SETNEFS); NBSWITCH1 is
    // set before an own logistic fit; LOGLIK is not written by least squares;
    // the residuals of the GLM fitter.
    bool IERR = false;
    VecRef<double> B;
    int NEF = 0;
    VecRef<int> NVEF, INDEF;
    bool NBSWITCH1 = false;
    double LOGLIK = 0.0;
    VecRef<double> RESID;
};

void ALL_MODS(Io& io, FitWorkspace& FIT, AllModsArgs& args);

// SETNEFS: the GLM fitter's view of the columns. IRT in: the response column
// (0 or out of range: NCOL), out: the one used. With CRUNCHED, NCOL grows by
// one for the count column behind the response. The effects are the columns
// 1..NCOL other than the response, IFIX, IPAR and (unless CRUNCHED) IFRQ, in
// column order: NEF of them, NVEF(e) = 1 and INDEF(e) the column of effect e.
void SETNEFS(int& NEF, int& NCOL, int IFRQ, int IFIX, VecRef<int> NVEF, VecRef<int> INDEF, int IPAR, bool CRUNCHED,
             int& IRT);

// The arguments of FIXTOVREN, named.
//
// FIXTOVREN: the coefficient table COEF (4 columns: estimate, standard error,
// z, two-sided normal p in single precision) of an own fit from BTOVREN and
// SEB (indexed from 0). MODEL 3: LOGLIK = -0.5 DEV, and the rows are the K
// predictors and then the constant (K grows by one, NCOEF = K); MODEL 13:
// the K columns, no constant row, NCOEF untouched. A successful fit (IFAULT
// <= 0, or 8: the iteration limit, with a warning when TELL) also keeps its
// estimates in BSAVE (indexed from 0; element 0 only for MODEL 3). Any other
// fault builds no table and sets IERR, after its message when TELL: 1 error
// 154, 5 error 158, 6 error 159, 7 warning 63, 10 (a response without
// variance) error 197, 11 (no finite estimate) none, others error 157.
struct CoefficientTableArgs {
    // The fit.
    int MODEL = 0;
    int IFAULT = 0;
    double DEV = 0.0;
    VecRef<const double> BTOVREN, SEB;
    bool TELL = false;
    // In and out.
    int K = 0;
    int NCOEF = 0;
    double LOGLIK = 0.0;
    bool IERR = false;
    // Out.
    MatRef<double> COEF;
    VecRef<double> BSAVE;
};

void FIXTOVREN(Io& io, CoefficientTableArgs& args);

// MAKE_RESID: RESID(i) = Y(i) - the prediction of row i, sum over j of
// X(i, j) B(j), or B(NCOL + 1) for every row with USELAST. UNUSED is not read.
void MAKE_RESID(MatRef<const double> X, VecRef<const double> Y, int LDX, int LDC, int NOBS, int NCOL,
                VecRef<const double> B, int UNUSED, bool USELAST, VecRef<double> RESID);

}  // namespace quor
