// Logistic regression of grouped binomial data.
//
// Row i has S(i) successes in N(i) trials and the values X(i, 1..K) of K
// predictors; logit P(i) = BETA(0) + sum_j BETA(j) X(i, j). The estimates come
// from iteratively reweighted least squares on the least-squares engine, one
// engine problem per iteration; a correction that raises the deviance is
// halved (at most 30 times) until it does not. Convergence (the deviance
// falling by less than EPS) is never declared before iteration 3.
//
// Vectors indexed from 0 (STARTVALS, BETA, SE_BETA) are views whose first
// element is element 0, the constant: element j of the fitter is position
// j + 1 of the view. COV_BETA is indexed from 0 in both dimensions the same
// way. BETA may be the same vector as STARTVALS.
//
// IFAULT:
//   0  converged (a negative value from the engine's last call also counts as success)
//   1  NOBS < 2 or NDF < 0
//   2  some N(i) < 1 (a row of no trials has no proportion)
//   3  some S(i) < 0
//   4  some S(i) > N(i)
//   5  a predictor column without spread
//   6  linearly dependent columns in the engine's reduction
//   7  a coefficient tending to infinity, without CLAMP
//   8  MAXIT iterations without convergence, or a correction that still raised
//      the deviance after 30 halvings; BETA holds the last accepted estimates
//   9  a predictor value, estimate or deviance that is not a finite number
//  10  no success in any row, or every trial a success: the response has no
//      variance and the constant has no finite estimate
//  11  no finite estimate: the responses are separated by the predictors
//      (completely or quasi-completely), so that the likelihood keeps rising
//      along a direction of the estimates; BETA holds where the iterations
//      stopped. Checked whenever the iterations end with estimates (faults 0,
//      8 and 9 of the iterations): cheaply when some iteration's step
//      already shows the estimates finite, else by a small linear programme
//      (platform/finite_estimate.h)
#pragma once

#include "core/mat.h"
#include "platform/io.h"
#include "stats/least_squares.h"

namespace quor {

// The arguments of LOGISTIC, named.
struct LogisticArgs {
    // The data: NOBS rows of K predictors X(i, 1..K), S(i) successes in N(i)
    // trials.
    int NOBS = 0, K = 0;
    MatRef<const double> X;
    VecRef<const int> S, N;
    // The fit: the start values (indexed from 0), the iteration limit and the
    // convergence criterion; LIMIT bounds a runaway coefficient, which CLAMP
    // lets the fit go on with (else fault 7). Lines of DEBUG and VERBOSE go to
    // the run log only.
    VecRef<const double> STARTVALS;
    int MAXIT = 0;
    double EPS = 0.0;
    double LIMIT = 0.0;
    bool CLAMP = false;
    bool DEBUG = false, VERBOSE = false;

    // Set only by error 225 (a linear predictor above 500 without CLAMP) and
    // never cleared.
    bool IERR = false;
    // Out: the fault (table above), the degrees of freedom, the chi-square
    // after convergence, and the deviance of the estimates last accepted.
    int IFAULT = 0, NDF = 0;
    double CHISQ = 0.0, DEVNCE = 0.0;
    // Out: the estimates and standard errors (indexed from 0); the optional
    // COV_BETA, FIT and STDRES are written only when given (a default view
    // means omitted).
    VecRef<double> BETA, SE_BETA;
    MatRef<double> COV_BETA;
    VecRef<double> FIT, STDRES;
};

void LOGISTIC(Io& io, LSQ& lsq, LogisticArgs& args);

// The bound on a runaway coefficient BETA of a predictor whose values spread
// over RANGE: with abs(BETA) RANGE above LIMIT, a coefficient whose magnitude
// exceeds LIMIT and also exceeds abs(BETA) 100 / RANGE (for a RANGE above 100)
// becomes LIMIT with BETA's sign; any other stays.
double bounded_coefficient(double BETA, double RANGE, double LIMIT);

// The warning for a logistic fit that ended with fault 8, to the window and
// then the run log; the coefficient table shows it with TELL, as the fit's
// last estimates are then used unconverged.
void warn_logistic_not_converged(Io& io);

}  // namespace quor
