// The generalized-linear-model fitter of the numerical library.
//
// DCTGLM fits a generalized linear model to the rows of a design matrix by
// Newton's method: iteratively reweighted least squares with the rows'
// observed information as weights (for the logit and the Poisson, whose links
// are canonical, that is Fisher scoring), each step halved while it does not
// raise the likelihood. Each effect is one continuous column of X with a
// coefficient of its own; no intercept is added (a constant column of the
// design is an effect like any other). The models:
//
//   MODEL 0  Poisson, log link
//   MODEL 1  negative binomial, log link, variance mu + mu^2 / theta, theta
//            from the parameter column IPAR of each row (1.0 without one)
//   MODEL 3  binomial (one trial per row, response in 0 .. 1), logit link
//   MODEL 4  binomial as for 3, probit link
//
// The fixed-parameter column IFIX, when given, is an offset added to the
// linear predictor with coefficient 1; the frequency column IFRQ, when given,
// counts each row that many times. A column number of 0 means none.
//
// The fit starts from the responses themselves (no start values are taken),
// runs at most MAXIT iterations, and has converged when no estimate changes by
// more than EPS relative to its size (to 0.1 for an estimate near 0); it then
// takes the one or two steps more, while MAXIT allows, that bring the change
// below EPS squared, so that the estimates are those of the maximum. The
// covariance, standard errors and working weights it reports are those of the
// expected information (Fisher's), as a scoring fit reports them. Data that
// admit no finite estimate (binomial responses separated by the effects,
// completely or quasi-completely; counts of 0 whose mean can run to 0 while
// the others keep theirs) give no_finite_estimate, whether the iterations
// converged or ran out: cheaply when some step already shows the estimates
// finite, else by a small linear programme (finite_estimate.h). It writes
// nothing to the console or the run log; what went wrong comes back as the
// status.
#pragma once

#include "core/mat.h"

namespace quor {

// The convergence criterion of a model step's fits, by this fitter and by
// QUOR's own logistic and Poisson fitters: 1.0E-3 as held in single precision.
inline constexpr double kFitEps = static_cast<double>(1.0e-3f);

enum class GlmStatus {
    ok = 0,
    unknown_model,   // MODEL is not 0, 1, 3 or 4
    bad_columns,     // a column number outside 1..NCOL, two roles on one column, no
                     // effect or an effect of more than one variable, or views too
                     // small for the design
    too_few_rows,    // fewer rows taking part than effects, or none at all
    bad_value,       // a value that is not finite; a negative count, frequency or a
                     // binomial response outside 0..1; a theta that is not positive; a
                     // response all at one end of its range (all counts 0, all binomial
                     // responses 0 or all 1), for which no estimate exists
    singular,        // the information matrix cannot be inverted (collinear or constant-zero effects)
    no_convergence,  // MAXIT iterations without convergence, or a fit running off to infinity
    no_finite_estimate,  // the likelihood keeps rising along a direction of the estimates
};

// The arguments of DCTGLM, named. Only what the fit reads or writes is
// here, and the descriptions of a design this fitter does not take, fixed at 0.
struct GlmArgs {
    // The design: rows 1..NOBS and columns 1..NCOL of X in use, the response
    // in column IRT; the column numbers of the frequency, offset and parameter
    // (0: none). A row takes part when its entry in IADD is 1.
    MatRef<const double> X;
    int NOBS = 0, NCOL = 0;
    int MODEL = 0;  // the model (table above)
    int IRT = 0, IFRQ = 0, IFIX = 0, IPAR = 0;
    VecRef<const int> IADD;
    // NEF effects; effect e is the single column INDEF(e) (NVEF(e) = 1).
    int NEF = 0;
    VecRef<const int> NVEF, INDEF;
    // Iteration limit and relative convergence criterion.
    int MAXIT = 0;
    double EPS = kFitEps;
    // What this fitter does not take, always 0: no censoring (ILT, ICEN), no
    // intercept added (INTCEP), no classification variables (NCLVAR), no
    // start values (INIT).
    static constexpr int ILT = 0, ICEN = 0, INTCEP = 0, NCLVAR = 0, INIT = 0;

    // Out. NCLVAL: 0 (no class values); NCOEF: NEF. The others only with ok:
    //   COEF   4 columns: for each effect e, row e holds the estimate, its
    //          standard error, z = estimate / SE and the two-sided normal
    //          p-value
    //   ALGLIK the log-likelihood at the estimates (frequency-weighted)
    //   COV    the NEF x NEF covariance of the estimates
    //   XMEAN  the frequency-weighted mean of each effect column
    //   CASE   5 columns: for each row i, 1 the fitted mean, 2 the residual
    //          y - mean, 3 the linear predictor (offset included), 4 the
    //          Pearson residual, 5 the working weight
    //   GR     the score (gradient of the log-likelihood) at the estimates
    //   NRMISS the number of rows that did not take part
    int NCLVAL = 0, NCOEF = 0;
    MatRef<double> COEF, COV, CASE;
    VecRef<double> XMEAN, GR;
    double ALGLIK = 0.0;
    int NRMISS = 0;
};

GlmStatus DCTGLM(GlmArgs& args);

}  // namespace quor
