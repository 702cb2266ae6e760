// Poisson regression with the log link, ln E[y] = x'b, by Fisher scoring.
//
// The fit starts from a least-squares fit of the logarithms of the counts (a
// count below 0.5, 0 or less included, enters it as ln 0.5) and takes one
// scoring step per iteration. The constant, when wanted, is an ordinary column of X.
//
// BTOVREN and SEB are indexed from 0 to LDC: views whose first element is
// element 0, so coefficient k (k = 1..NCOL, in the order of the columns of X)
// is position k + 1 of the view. Element 0 is never touched.
#pragma once

#include "core/mat.h"
#include "platform/io.h"

namespace quor {

// The arguments of DOPOISS, named.
//
// NOBS rows and NCOL columns of X are used; Y holds the counts and is changed
// in place (a count below 1.0E-12 becomes 1.0E-12). Stops when every
// coefficient's step is small against it (CONVB) or when the deviance changes
// by less than EPS (not CONVB), or when a step is exactly 0. IERR is cleared
// on entry and set when the fit failed: no storage, a value that is not
// finite, counts that are all 0, columns of X that depend on one another
// (message 159, found by the rank test least squares makes), a singular start
// or information matrix, or MAXIT steps without meeting the stopping rule. A
// start fit of all zeros is an ordinary start; message 222 comes only with a
// singular start matrix whose stand-in solution is all zeros.
// BTOVREN and SEB receive the estimates and standard errors at a stop and
// also when the iterations ran out (the latest estimates, with IERR set); DEV
// and LOGLIK the deviance and the sum of y ln(y / mu) at the last step's
// start. The numbered messages (159, 197, 221, 222, 226 and the line of a fit
// that did not converge) are shown only with TELL. DEBUG lists the working
// matrices in the run log.
// Counts that admit no finite estimate (counts of 0 whose rate can run to 0
// while the others keep theirs, as when the only count sits at the largest
// value of a predictor) fail as well, without a message, whether the
// iterations converged or ran out; no_finite_estimate says so. The check is
// cheap when some step already shows the estimates finite, else a small
// linear programme (platform/finite_estimate.h).
struct PoissonArgs {
    // The data.
    int NOBS = 0, NCOL = 0;
    MatRef<const double> X;
    VecRef<double> Y;
    // The fit and what it shows.
    int MAXIT = 0;
    double EPS = 0.0;
    bool CONVB = false;
    bool TELL = false, DEBUG = false;

    // Out. DEV and LOGLIK keep what they held when the fit failed before its
    // iterations ended.
    bool IERR = false;
    VecRef<double> BTOVREN, SEB;
    double DEV = 0.0, LOGLIK = 0.0;
    bool no_finite_estimate = false;
};

void DOPOISS(Io& io, PoissonArgs& args);

}  // namespace quor
