// Logistic regression by iteratively reweighted least squares on the
// least-squares engine.
#include "stats/logistic.h"

#include <cmath>
#include <string>
#include <vector>

#include "console/messages.h"
#include "core/missing_value.h"
#include "platform/finite_estimate.h"
#include "platform/number_text.h"

namespace quor {

namespace {

constexpr double kLargestEta = 500.0;
constexpr double kClampedEta = 100.0;
constexpr double kMachineEps = 2.220446049250313e-16;
constexpr double kHalvingTolerance = 1.0001;
// A correction that still raises the deviance after this many halvings is
// given up: the fit ends with the estimates accepted before (fault 8).
constexpr int kMaxHalvings = 30;

// Element j of a vector indexed from 0.
inline double& at0(VecRef<double> v, int j) { return v(j + 1); }
inline double at0(VecRef<const double> v, int j) { return v(j + 1); }

// Everything one call works with: the caller's arguments, written back when
// the call ends, and the state of the iterations.
struct Logit : LogisticArgs {
    Logit(Io& io_, LSQ& lsq_, const LogisticArgs& args) : LogisticArgs(args), io(io_), lsq(lsq_) {}

    Io& io;
    LSQ& lsq;
    bool show = false;
    int iter = 1;
    // Some iteration's step showed that the estimates are finite.
    bool witnessed = false;
    StepWitness witness{};
    std::vector<double> range{}, propn{}, p{}, wt{}, pnew{}, wnew{}, bnew{}, step{}, xrow{};
};

// Rule R for a linear predictor; false when it overflowed without CLAMP (the
// fit then ends at once).
bool bound_eta(Logit& f, double& eta) {
    if (!(eta > kLargestEta)) return true;
    if (!f.CLAMP) {
        ERRMESS(f.io, 225, f.IERR);
        return false;
    }
    eta = kClampedEta;
    if (f.DEBUG || f.show) f.io.log("Predictions grew too large.");
    return true;
}

double logistic_of(double eta) { return std::exp(eta) / (1.0 + std::exp(eta)); }

// Faults 1 to 4 (a row of no trials counts as fault 2), 9 for a predictor
// value that is not finite and 10 for responses all at one end.
int check_data(const Logit& f) {
    if (f.NOBS < 2 || f.NDF < 0) return 1;
    for (int i = 1; i <= f.NOBS; ++i)
        if (f.N(i) < 1) return 2;
    for (int i = 1; i <= f.NOBS; ++i)
        if (f.S(i) < 0) return 3;
    for (int i = 1; i <= f.NOBS; ++i)
        if (f.N(i) < f.S(i)) return 4;
    for (int j = 1; j <= f.K; ++j)
        for (int i = 1; i <= f.NOBS; ++i)
            if (!std::isfinite(f.X(i, j))) return 9;
    bool none = true, all = true;
    for (int i = 1; i <= f.NOBS; ++i) {
        none = none && f.S(i) == 0;
        all = all && f.S(i) == f.N(i);
    }
    return none || all ? 10 : 0;
}

// Start values and the spread of each predictor; false on fault 5.
bool take_start(Logit& f) {
    at0(f.BETA, 0) = at0(f.STARTVALS, 0);
    for (int j = 1; j <= f.K; ++j) {
        at0(f.BETA, j) = at0(f.STARTVALS, j);
        // The column's own extremes, wherever its values lie.
        double xmax = f.X(1, j);
        double xmin = f.X(1, j);
        for (int i = 1; i <= f.NOBS; ++i) {
            if (f.X(i, j) > xmax) xmax = f.X(i, j);
            if (f.X(i, j) < xmin) xmin = f.X(i, j);
        }
        f.range[j] = xmax - xmin;
        if ((std::fabs(xmax) + std::fabs(xmin)) * kMachineEps > f.range[j]) {
            f.IFAULT = 5;
            return false;
        }
    }
    return true;
}

// Start predictions from the slopes alone; false on error 225.
bool start_predictions(Logit& f) {
    for (int i = 1; i <= f.NOBS; ++i) {
        double eta = 0.0;
        for (int j = 1; j <= f.K; ++j) eta = eta + f.X(i, j) * at0(f.BETA, j);
        if (!bound_eta(f, eta)) return false;
        f.p[i] = logistic_of(eta);
        f.wt[i] = f.N(i) / (f.p[i] * (1.0 - f.p[i]));
        f.propn[i] = static_cast<double>(f.S(i)) / static_cast<double>(f.N(i));
    }
    return true;
}

// Whether the correction just solved, from iteration 2 on (the first is no
// Newton step), shows the estimates finite: each row's residual in its
// weighted least-squares problem keeps the side of its response (see
// platform/finite_estimate.h).
bool step_is_witness(Logit& f) {
    StepWitness& w = f.witness;
    w.start(f.K + 1);
    for (int i = 1; i <= f.NOBS; ++i) {
        const double m = f.p[i] * (1.0 - f.p[i]);
        double fitted = f.step[0];
        for (int j = 1; j <= f.K; ++j) fitted = fitted + f.X(i, j) * f.step[j];
        // The problem's rows are m x: in the coordinates of the estimates its
        // response is r / m and its weight WT m^2.
        const double r = f.propn[i] - f.p[i];
        w.row(binomial_response(f.S(i), f.N(i)), r / m - fitted, r / m, f.wt[i] * m * m,
              [&](int j) { return j == 1 ? 1.0 : f.X(i, j - 1); });
    }
    return w.holds();
}

// True when the responses are separated by the predictors: a direction of
// the estimates along which the likelihood rises for ever, so that the
// estimates the iterations reached are no maximum.
bool separated(const Logit& f) {
    RecessionCheck check;
    check.start(f.K + 1, f.NOBS);
    for (int i = 1; i <= f.NOBS; ++i)
        check.add(binomial_response(f.S(i), f.N(i)), [&](int j) { return j == 1 ? 1.0 : f.X(i, j - 1); });
    return check.diverges();
}

// One weighted least-squares problem: the correction STEP; false on fault 6.
bool solve_correction(Logit& f, VecRef<bool> LINDEP) {
    f.lsq.STARTUP(f.K, true);
    const VecRef<double> xrow(f.xrow.data(), f.K + 1);
    for (int i = 1; i <= f.NOBS; ++i) {
        const double m = f.iter == 1 ? 0.25 : f.p[i] * (1.0 - f.p[i]);
        f.xrow[0] = m;
        for (int j = 1; j <= f.K; ++j) f.xrow[j] = m * f.X(i, j);
        f.lsq.INCLUD(f.wt[i], xrow, f.propn[i] - f.p[i]);
    }
    f.lsq.SING(LINDEP, f.IFAULT);
    if (f.IFAULT != 0) {
        for (int j = 1; j <= f.K; ++j)
            if (LINDEP(j + 1) && (f.DEBUG || f.VERBOSE))
                f.io.log(" Variable number " + fmt_int(j, 6) + " is linearly dependent upon earlier variables");
        f.IFAULT = 6;
        return false;
    }
    f.lsq.REGCF(VecRef<double>(f.step.data(), f.K + 1), f.K + 1, f.IFAULT);
    if (!f.witnessed && f.iter > 1) f.witnessed = step_is_witness(f);
    return true;
}

// The trial estimates BETA + STEP: predictions, weights and deviance; false on
// error 225.
bool try_step(Logit& f, double& dev) {
    for (int j = 0; j <= f.K; ++j) f.bnew[j] = at0(f.BETA, j) + f.step[j];
    dev = 0.0;
    for (int i = 1; i <= f.NOBS; ++i) {
        double eta = f.bnew[0];
        for (int j = 1; j <= f.K; ++j) eta = eta + f.X(i, j) * f.bnew[j];
        if (!bound_eta(f, eta)) return false;
        f.pnew[i] = logistic_of(eta);
        f.wnew[i] = f.N(i) / (f.pnew[i] * (1.0 - f.pnew[i]));
        if (f.iter == 1) f.wnew[i] = std::sqrt(f.wnew[i]);
        if (f.S(i) > 0) dev = dev + f.S(i) * std::log(f.propn[i] / f.pnew[i]);
        if (f.S(i) < f.N(i)) dev = dev + (f.N(i) - f.S(i)) * std::log((1.0 - f.propn[i]) / (1.0 - f.pnew[i]));
    }
    dev = 2.0 * dev;
    return true;
}

enum class Trial { accepted, overflow, halvings_exhausted };

// Step halving: from iteration 3 on a trial that raises the deviance above
// 1.0001 times the accepted one is halved; a comparison with a value that is
// not a number accepts.
Trial accept_trial(Logit& f, double& dev) {
    for (int halvings = 0;; ++halvings) {
        if (!try_step(f, dev)) return Trial::overflow;
        if (f.iter < 3 || !(kHalvingTolerance * f.DEVNCE < dev)) break;
        if (halvings == kMaxHalvings) return Trial::halvings_exhausted;
        for (int j = 0; j <= f.K; ++j) f.step[j] = f.step[j] * 0.5;
    }
    for (int j = 0; j <= f.K; ++j) at0(f.BETA, j) = f.bnew[j];
    f.wt = f.wnew;
    f.p = f.pnew;
    return Trial::accepted;
}

// Bounds the coefficients whose effect over their predictor's range exceeds
// LIMIT; false on fault 7 (without CLAMP). The bound works on the magnitude
// and keeps the sign, so runaway negative coefficients are bounded as well.
bool bound_coefficients(Logit& f) {
    for (int j = 1; j <= f.K; ++j) {
        double& beta = at0(f.BETA, j);
        if (!(std::fabs(beta) * f.range[j] > f.LIMIT)) continue;
        if (f.DEBUG || f.show) {
            f.io.log(" Coefficient for variable no." + fmt_int(j, 4) + " tending to infinity");
            f.show = false;
        }
        if (!f.CLAMP) {
            f.IFAULT = 7;
            return false;
        }
        beta = bounded_coefficient(beta, f.range[j], f.LIMIT);
    }
    return true;
}

bool finite_estimates(const Logit& f, double dev) {
    for (int j = 0; j <= f.K; ++j)
        if (!std::isfinite(at0(f.BETA, j))) return false;
    return std::isfinite(dev);
}

enum class Outcome { converged, stopped };

// The iterations; converged, or stopped with IFAULT (or IERR) telling why.
// DEVNCE holds the deviance of the estimates last accepted.
Outcome iterate(Logit& f, double& dev, VecRef<bool> LINDEP) {
    for (f.iter = 1;; ++f.iter) {
        if (!solve_correction(f, LINDEP)) return Outcome::stopped;
        const Trial trial = accept_trial(f, dev);
        if (trial == Trial::overflow) return Outcome::stopped;
        if (trial == Trial::halvings_exhausted) {
            f.IFAULT = finite_estimates(f, f.DEVNCE) ? 8 : 9;
            return Outcome::stopped;
        }
        if (f.iter >= 3 && f.DEVNCE - dev < f.EPS) {
            if (finite_estimates(f, dev)) return Outcome::converged;
            f.IFAULT = 9;
            return Outcome::stopped;
        }
        f.DEVNCE = dev;
        if (f.iter + 1 > f.MAXIT) {
            f.IFAULT = finite_estimates(f, f.DEVNCE) ? 8 : 9;
            return Outcome::stopped;
        }
        if (!bound_coefficients(f)) return Outcome::stopped;
    }
}

// Covariance matrix and standard errors of the last iteration's problem,
// rescaled by its residual variance when that is below 1.
void covariance(Logit& f) {
    const int dimcov = (f.K + 2) * (f.K + 1) / 2;
    std::vector<double> covmat(static_cast<std::size_t>(dimcov));
    double var = 0.0;
    f.lsq.COV(f.K + 1, var, VecRef<double>(covmat.data(), dimcov), dimcov, f.SE_BETA, f.IFAULT);
    if (f.IFAULT != 0) {
        // No covariance could be formed: the standard errors are missing.
        for (int j = 0; j <= f.K; ++j) at0(f.SE_BETA, j) = MISSING_VALUE;
        return;
    }
    if (var < 1.0) {
        for (double& c : covmat) c = c / var;
        for (int j = 0; j <= f.K; ++j)
            at0(f.SE_BETA, j) = var > 0.0 ? at0(f.SE_BETA, j) / std::sqrt(var) : MISSING_VALUE;
    }
    if (!f.COV_BETA.data()) return;
    int pos = 0;
    for (int r = 0; r <= f.K; ++r)
        for (int c = r; c <= f.K; ++c, ++pos) f.COV_BETA(r + 1, c + 1) = f.COV_BETA(c + 1, r + 1) = covmat[pos];
}

// The results after convergence.
void finish(Logit& f, double dev) {
    // Each term is divided by N P, as the chi-square has always been formed;
    // nothing in the program reads it.
    f.CHISQ = 0.0;
    for (int i = 1; i <= f.NOBS; ++i) {
        const double np = f.N(i) * f.p[i];
        f.CHISQ = f.CHISQ + (f.S(i) - np) * (f.S(i) - np) / np;
    }
    f.DEVNCE = dev;
    if (f.NDF > 0) covariance(f);
    if (f.FIT.data())
        for (int i = 1; i <= f.NOBS; ++i) f.FIT(i) = f.p[i];
    if (!f.STDRES.data()) return;
    for (int i = 1; i <= f.NOBS; ++i) {
        const double m = f.p[i] * (1.0 - f.p[i]);
        f.xrow[0] = m;
        for (int j = 1; j <= f.K; ++j) f.xrow[j] = m * f.X(i, j);
        double hii = 0.0;
        f.lsq.HDIAG(VecRef<const double>(f.xrow.data(), f.K + 1), f.K + 1, hii, f.IFAULT);
        f.STDRES(i) = (f.S(i) - f.N(i) * f.p[i]) / std::sqrt(f.N(i) * f.p[i] * (1.0 - f.p[i]) * (1.0 - hii));
    }
}

// The whole fit.
void run(Logit& f) {
    f.IFAULT = 0;
    f.show = f.DEBUG || f.VERBOSE;
    f.NDF = f.NOBS - f.K - 1;
    f.IFAULT = check_data(f);
    if (f.IFAULT != 0) return;
    const auto k1 = static_cast<std::size_t>(f.K + 1);
    const auto n1 = static_cast<std::size_t>(f.NOBS + 1);
    f.range.assign(k1, 0.0);
    for (auto* v : {&f.propn, &f.p, &f.wt, &f.pnew, &f.wnew}) v->assign(n1, 0.0);
    for (auto* v : {&f.bnew, &f.step, &f.xrow}) v->assign(k1, 0.0);
    if (!take_start(f)) return;
    if (!start_predictions(f)) return;
    Vec<bool> lindep(f.K + 1);
    double dev = 0.0;
    const Outcome outcome = iterate(f, dev, lindep);
    // Estimates that converged, ran out of iterations or ran off to values
    // that are not finite: no estimate at all when the responses are separated.
    const bool estimates_reached = outcome == Outcome::converged || f.IFAULT == 8 || f.IFAULT == 9;
    if (estimates_reached && !f.witnessed && separated(f)) {
        f.IFAULT = 11;
        return;
    }
    if (outcome == Outcome::stopped) return;
    finish(f, dev);
}

}  // namespace

void LOGISTIC(Io& io, LSQ& lsq, LogisticArgs& args) {
    Logit f(io, lsq, args);
    run(f);
    args = f;
}

double bounded_coefficient(double BETA, double RANGE, double LIMIT) {
    const double t = RANGE > 100.0 ? std::fabs(BETA) * 100.0 / RANGE : std::fabs(BETA);
    return t < std::fabs(BETA) && std::fabs(BETA) > LIMIT ? std::copysign(LIMIT, BETA) : BETA;
}

void warn_logistic_not_converged(Io& io) {
    io.window_log(" Logistic fit did not converge within the iteration limit; its last estimates were kept.");
}

}  // namespace quor
