// The generalized-linear-model fitter: argument checks, the model families,
// the Newton iterations and the reports of the fit.
#include "platform/glm_fitter.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/finite_estimate.h"
#include "platform/normal_distribution.h"

namespace quor {

namespace {

constexpr double kDoubleEps = std::numeric_limits<double>::epsilon();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A pivot of the information matrix at or below this share of its diagonal
// element marks an effect that the earlier ones explain (a relative column
// norm of 1e-6 after projection).
constexpr double kSingularShare = 1.0e-12;
// Halvings of a step that does not raise the likelihood before the fit keeps
// the estimates it had as the maximum.
constexpr int kMaxHalvings = 30;
// The rise of the deviance, relative to its size (or to 1 near 0), that a step
// may bring by rounding alone at the maximum.
constexpr double kDevianceRounding = 1.0e-12;
// The steps after convergence go on until a step changes the estimates by
// EPS squared relative, or by this when EPS squared is smaller: a change
// that rounding alone can bring.
constexpr double kFinest = 1.0e-12;

enum Model { kPoisson = 0, kNegativeBinomial = 1, kLogit = 3, kProbit = 4 };

bool binomial(int model) { return model == kLogit || model == kProbit; }

// y ln(y / mu), 0 for y = 0.
double ylogy(double y, double mu) { return y > 0.0 ? y * std::log(y / mu) : 0.0; }

// The linear predictors beyond which a binomial mean is held off 0 and 1.
double eta_bound(int model) {
    static const double logit = -std::log(kDoubleEps / (1.0 - kDoubleEps));
    static const double probit = -normal_quantile(kDoubleEps);
    return model == kLogit ? logit : probit;
}

double linkinv(int model, double eta) {
    if (!binomial(model)) return std::fmax(std::exp(eta), kDoubleEps);
    const double b = eta_bound(model);
    const double e = std::fmin(std::fmax(eta, -b), b);
    return model == kLogit ? 1.0 / (1.0 + std::exp(-e)) : normal_cdf(e);
}

// d mu / d eta.
double mu_eta(int model, double eta) {
    if (model == kLogit) {
        const double t = std::exp(-std::fabs(eta));
        return std::fmax(t / ((1.0 + t) * (1.0 + t)), kDoubleEps);
    }
    if (model == kProbit) return std::fmax(normal_pdf(eta), kDoubleEps);
    return std::fmax(std::exp(eta), kDoubleEps);
}

double linkfun(int model, double mu) {
    if (model == kLogit) return std::log(mu / (1.0 - mu));
    if (model == kProbit) return normal_quantile(mu);
    return std::log(mu);
}

double variance(int model, double mu, double theta) {
    if (binomial(model)) return mu * (1.0 - mu);
    if (model == kNegativeBinomial) return mu + mu * mu / theta;
    return mu;
}

// A mean to start from: inside the range of the model for every response.
double mustart(int model, double y) {
    if (binomial(model)) return (y + 0.5) / 2.0;
    if (model == kNegativeBinomial) return y == 0.0 ? 1.0 / 6.0 : y;
    return y + 0.1;
}

double deviance_term(int model, double y, double mu, double theta) {
    if (binomial(model)) return 2.0 * (ylogy(y, mu) + ylogy(1.0 - y, 1.0 - mu));
    if (model == kNegativeBinomial) return 2.0 * (ylogy(y, mu) - (y + theta) * std::log((y + theta) / (mu + theta)));
    return 2.0 * (ylogy(y, mu) - (y - mu));
}

double loglik_term(int model, double y, double mu, double theta) {
    if (binomial(model)) return (y > 0.0 ? y * std::log(mu) : 0.0) + (y < 1.0 ? (1.0 - y) * std::log(1.0 - mu) : 0.0);
    const double ylogmu = y > 0.0 ? y * std::log(mu) : 0.0;
    if (model == kPoisson) return ylogmu - mu - std::lgamma(y + 1.0);
    return std::lgamma(y + theta) - std::lgamma(theta) - std::lgamma(y + 1.0) + theta * std::log(theta / (theta + mu)) +
           (y > 0.0 ? y * std::log(mu / (theta + mu)) : 0.0);
}

bool column_ok(int c, int ncol) { return c >= 0 && c <= ncol; }

GlmStatus check_layout(const GlmArgs& c) {
    if (c.MODEL != kPoisson && c.MODEL != kNegativeBinomial && c.MODEL != kLogit && c.MODEL != kProbit)
        return GlmStatus::unknown_model;
    if (c.NOBS < 0 || c.NCOL < 1 || c.NOBS > c.X.ld() || c.NCOL > c.X.ncd()) return GlmStatus::bad_columns;
    if (c.IRT < 1 || c.IRT > c.NCOL) return GlmStatus::bad_columns;
    const int roles[] = {c.IRT, c.IFRQ, c.IFIX, c.IPAR};
    for (int a = 0; a < 4; ++a) {
        if (!column_ok(roles[a], c.NCOL)) return GlmStatus::bad_columns;
        for (int b = 0; b < a; ++b)
            if (roles[a] != 0 && roles[a] == roles[b]) return GlmStatus::bad_columns;
    }
    if (c.NEF < 1 || c.NEF > c.NVEF.size() || c.NEF > c.INDEF.size()) return GlmStatus::bad_columns;
    for (int e = 1; e <= c.NEF; ++e) {
        const int col = c.INDEF(e);
        if (c.NVEF(e) != 1 || col < 1 || col > c.NCOL) return GlmStatus::bad_columns;
        for (int role : roles)
            if (col == role) return GlmStatus::bad_columns;
    }
    const bool room = c.IADD.size() >= c.NOBS && c.COEF.ld() >= c.NEF && c.COEF.ncd() >= 4 && c.COV.ld() >= c.NEF &&
                      c.COV.ncd() >= c.NEF && c.XMEAN.size() >= c.NEF && c.GR.size() >= c.NEF &&
                      c.CASE.ld() >= c.NOBS && c.CASE.ncd() >= 5;
    return room ? GlmStatus::ok : GlmStatus::bad_columns;
}

// The rows that take part, with their response, frequency, offset and theta.
struct GlmData {
    std::vector<int> rows;
    std::vector<double> y, f, off, theta;
};

GlmStatus check_row(const GlmArgs& c, int i, const GlmData& d, std::size_t k) {
    for (int e = 1; e <= c.NEF; ++e)
        if (!std::isfinite(c.X(i, c.INDEF(e)))) return GlmStatus::bad_value;
    const double y = d.y[k];
    if (!std::isfinite(y) || !std::isfinite(d.f[k]) || !std::isfinite(d.off[k]) || !std::isfinite(d.theta[k]))
        return GlmStatus::bad_value;
    if (d.f[k] < 0.0 || y < 0.0 || (binomial(c.MODEL) && y > 1.0)) return GlmStatus::bad_value;
    if (c.MODEL == kNegativeBinomial && !(d.theta[k] > 0.0)) return GlmStatus::bad_value;
    return GlmStatus::ok;
}

// False when every weighted response lies at the same end of its range (all
// counts 0; all binomial responses 0, or all 1): the likelihood then grows
// without bound as the means approach that end, and no estimate exists.
bool bounded_response(int model, const GlmData& d) {
    bool low = true, high = binomial(model);
    for (std::size_t k = 0; k < d.y.size(); ++k) {
        if (!(d.f[k] > 0.0)) continue;
        low = low && d.y[k] == 0.0;
        high = high && d.y[k] == 1.0;
    }
    return !low && !high;
}

GlmStatus gather_rows(const GlmArgs& c, GlmData& d) {
    int weighted = 0;
    for (int i = 1; i <= c.NOBS; ++i) {
        if (c.IADD(i) != 1) continue;
        d.rows.push_back(i);
        d.y.push_back(c.X(i, c.IRT));
        d.f.push_back(c.IFRQ > 0 ? c.X(i, c.IFRQ) : 1.0);
        d.off.push_back(c.IFIX > 0 ? c.X(i, c.IFIX) : 0.0);
        d.theta.push_back(c.MODEL == kNegativeBinomial && c.IPAR > 0 ? c.X(i, c.IPAR) : 1.0);
        const GlmStatus st = check_row(c, i, d, d.rows.size() - 1);
        if (st != GlmStatus::ok) return st;
        if (d.f.back() > 0.0) weighted += 1;
    }
    if (weighted == 0 || weighted < c.NEF) return GlmStatus::too_few_rows;
    return bounded_response(c.MODEL, d) ? GlmStatus::ok : GlmStatus::bad_value;
}

// A symmetric positive definite matrix of order n (row-major, full) and its
// Cholesky factor L (lower, row-major).
struct Normal {
    int n = 0;
    std::vector<double> a, l;
};

// Factorises; false when a pivot shows an effect the earlier ones explain.
bool cholesky(Normal& m) {
    const int n = m.n;
    m.l.assign(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j) {
        const double ajj = m.a[j * n + j];
        double s = ajj;
        for (int k = 0; k < j; ++k) s -= m.l[j * n + k] * m.l[j * n + k];
        if (!(ajj > 0.0) || !(s > kSingularShare * ajj)) return false;
        const double root = std::sqrt(s);
        m.l[j * n + j] = root;
        for (int i = j + 1; i < n; ++i) {
            double t = m.a[i * n + j];
            for (int k = 0; k < j; ++k) t -= m.l[i * n + k] * m.l[j * n + k];
            m.l[i * n + j] = t / root;
        }
    }
    return true;
}

// Solves L L' x = b in place.
void cholesky_solve(const Normal& m, std::vector<double>& b) {
    const int n = m.n;
    for (int i = 0; i < n; ++i) {
        double t = b[i];
        for (int k = 0; k < i; ++k) t -= m.l[i * n + k] * b[k];
        b[i] = t / m.l[i * n + i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double t = b[i];
        for (int k = i + 1; k < n; ++k) t -= m.l[k * n + i] * b[k];
        b[i] = t / m.l[i * n + i];
    }
}

// The state of the iterations.
struct Fit {
    const GlmArgs& c;
    const GlmData& d;
    std::vector<double> beta, eta, mu;
    double dev = 0.0;
    // Some step showed that the estimates are finite.
    bool witnessed = false;
    StepWitness witness{};
    // The weight and working residual of each row in the latest step.
    std::vector<double> step_rows{};
};

double effect(const Fit& fit, std::size_t k, int e) { return fit.c.X(fit.d.rows[k], fit.c.INDEF(e + 1)); }

// Eta, mu and the deviance at beta.
void evaluate(Fit& fit) {
    const int model = fit.c.MODEL;
    fit.dev = 0.0;
    for (std::size_t k = 0; k < fit.d.rows.size(); ++k) {
        double eta = fit.d.off[k];
        for (int e = 0; e < fit.c.NEF; ++e) eta += effect(fit, k, e) * fit.beta[e];
        fit.eta[k] = eta;
        fit.mu[k] = linkinv(model, eta);
        fit.dev += fit.d.f[k] * deviance_term(model, fit.d.y[k], fit.mu[k], fit.d.theta[k]);
    }
}

// The working weight of row k at the current mean: its expected
// information, which the covariance of the estimates is made of.
double working_weight(const Fit& fit, std::size_t k) {
    const double g = mu_eta(fit.c.MODEL, fit.eta[k]);
    return fit.d.f[k] * g * g / variance(fit.c.MODEL, fit.mu[k], fit.d.theta[k]);
}

// A row's part in a Newton step: the weight -d2 l / d eta2 (its observed
// information) and the working residual (d l / d eta) / weight, whose sign is
// that of y - mu. For the canonical links (Poisson log, binomial logit) these
// are the scoring weight and residual. For the negative binomial with its log
// link and for the probit they differ, and scoring converges only linearly,
// at times too slowly to settle in the iterations allowed; the observed
// information is positive for every row of these models too (the
// log-likelihood is concave in the linear predictor), so the steps stay
// uphill and converge quadratically.
struct NewtonRow {
    double weight, residual;
};

// The row's scoring weight and working residual (y - mu) / (d mu / d eta).
NewtonRow scoring_row(const Fit& fit, std::size_t k) {
    return {working_weight(fit, k), (fit.d.y[k] - fit.mu[k]) / mu_eta(fit.c.MODEL, fit.eta[k])};
}

NewtonRow newton_row(const Fit& fit, std::size_t k) {
    const int model = fit.c.MODEL;
    const double y = fit.d.y[k], mu = fit.mu[k], f = fit.d.f[k];
    if (model == kNegativeBinomial) {
        const double theta = fit.d.theta[k], s = mu + theta;
        const double w = std::fmax(theta * mu * (y + theta) / (s * s), kDoubleEps * kDoubleEps);
        return {f * w, theta * (y - mu) / s / w};
    }
    if (model == kProbit) {
        // The inverse Mills ratios of a success and of a failure at the
        // linear predictor, held inside the bounds of the mean (mu is the
        // normal distribution there; its complement is worked out afresh
        // only where 1 - mu would lose its digits), each only where the
        // response has a part of its kind.
        const double b = eta_bound(model);
        const double e = std::fmin(std::fmax(fit.eta[k], -b), b);
        const double pdf = normal_pdf(e);
        const double up = y > 0.0 ? pdf / mu : 0.0;
        const double down = y < 1.0 ? pdf / (e > 0.0 ? normal_cdf(-e) : 1.0 - mu) : 0.0;
        const double score = y * up - (1.0 - y) * down;
        const double w =
            std::fmax(y * up * (e + up) + (1.0 - y) * down * (down - e), kDoubleEps * kDoubleEps);
        return {f * w, score / w};
    }
    return scoring_row(fit, k);
}

// The information matrix X'WX at the current mean: the expected information
// (scoring weights), or with NEWTON the observed one (newton_row). With rhs,
// also X'Wr for the working residuals r, the score, whose solution is the
// step from the current estimates; FROM_MEANS, for the first step, whose means
// come from the responses and not from estimates, takes X'Wz for the working
// response z = eta + r instead, whose solution is the estimates themselves.
// With rows, each row's weight and working residual, two values a row.
void information(const Fit& fit, Normal& m, bool newton, std::vector<double>* rhs, bool from_means = false,
                 std::vector<double>* rows = nullptr) {
    const int n = fit.c.NEF;
    m.n = n;
    m.a.assign(static_cast<std::size_t>(n) * n, 0.0);
    if (rhs) rhs->assign(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < fit.d.rows.size(); ++k) {
        const NewtonRow nr = newton ? newton_row(fit, k) : scoring_row(fit, k);
        const double w = nr.weight, r = nr.residual;
        const double z = (from_means ? fit.eta[k] - fit.d.off[k] : 0.0) + r;
        if (rows) {
            (*rows)[2 * k] = w;
            (*rows)[2 * k + 1] = r;
        }
        for (int i = 0; i < n; ++i) {
            const double wxi = w * effect(fit, k, i);
            for (int j = 0; j <= i; ++j) m.a[i * n + j] += wxi * effect(fit, k, j);
            if (rhs) (*rhs)[i] += wxi * z;
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) m.a[i * n + j] = m.a[j * n + i];
}

// Starts from the responses' own means.
void start(Fit& fit) {
    for (std::size_t k = 0; k < fit.d.rows.size(); ++k) {
        fit.mu[k] = mustart(fit.c.MODEL, fit.d.y[k]);
        fit.eta[k] = linkfun(fit.c.MODEL, fit.mu[k]);
    }
}

// Where row k's response lies in its range.
ResponseAt response_at(const Fit& fit, std::size_t k) {
    if (!(fit.d.f[k] > 0.0)) return ResponseAt::no_part;
    return binomial(fit.c.MODEL) ? binomial_response(fit.d.y[k], 1.0) : count_response(fit.d.y[k]);
}

// Whether the step to NEXT from the current estimates shows them finite: in
// its weighted least-squares problem every row at an end of its range keeps
// the side of its response (see platform/finite_estimate.h).
bool step_is_witness(Fit& fit, const std::vector<double>& next) {
    StepWitness& w = fit.witness;
    w.start(fit.c.NEF);
    for (std::size_t k = 0; k < fit.d.rows.size(); ++k) {
        const double weight = fit.step_rows[2 * k], r = fit.step_rows[2 * k + 1];
        const int i = fit.d.rows[k];
        double fitted = fit.d.off[k];
        for (int e = 1; e <= fit.c.NEF; ++e) fitted += fit.c.X(i, fit.c.INDEF(e)) * next[e - 1];
        w.row(response_at(fit, k), fit.eta[k] + r - fitted, r, weight, [&](int e) { return fit.c.X(i, fit.c.INDEF(e)); });
    }
    return w.holds();
}

// True when the responses are separated by the effects, or counts of 0 can
// have their mean run to 0 while the others keep theirs: the likelihood then
// rises for ever along a direction of the estimates.
bool no_finite_estimate(const Fit& fit) {
    RecessionCheck check;
    check.start(fit.c.NEF, static_cast<int>(fit.d.rows.size()));
    for (std::size_t k = 0; k < fit.d.rows.size(); ++k)
        check.add(response_at(fit, k), [&](int e) { return fit.c.X(fit.d.rows[k], fit.c.INDEF(e)); });
    return check.diverges();
}

// One Newton step, solved as the weighted least-squares problem of the rows'
// observed information and working residuals. The step is solved for, not
// the new estimates, so that the rounding of the solve shrinks with the step
// and the estimates come out exact to their own rounding even from a design
// of a poor condition. A step that lowers the likelihood (raises the deviance
// beyond rounding) or leaves it not finite is halved towards the previous
// estimates; the first step, from the start means rather than from estimates,
// has none to go back to. When no halving raises the likelihood the previous
// estimates are its maximum to rounding: they are kept and STALLED is set.
GlmStatus step(Fit& fit, bool first, bool& stalled) {
    Normal m;
    std::vector<double> next;
    information(fit, m, true, &next, first, &fit.step_rows);
    if (!cholesky(m)) return GlmStatus::singular;
    cholesky_solve(m, next);
    for (int e = 0; e < fit.c.NEF; ++e) next[e] += fit.beta[e];
    // The first step starts from the responses, not from estimates.
    if (!first && !fit.witnessed) fit.witnessed = step_is_witness(fit, next);
    const std::vector<double> previous = fit.beta;
    const double before = fit.dev;
    fit.beta = next;
    evaluate(fit);
    if (first && !std::isfinite(fit.dev)) return GlmStatus::no_convergence;
    for (int h = 0; !first && !(fit.dev <= before + kDevianceRounding * (std::fabs(before) + 1.0)); ++h) {
        if (h == kMaxHalvings) {
            // The deviance before the step is finite: the first step's was.
            fit.beta = previous;
            evaluate(fit);
            stalled = true;
            return GlmStatus::ok;
        }
        for (int e = 0; e < fit.c.NEF; ++e) fit.beta[e] = (fit.beta[e] + previous[e]) / 2.0;
        evaluate(fit);
    }
    for (double b : fit.beta)
        if (!std::isfinite(b)) return GlmStatus::no_convergence;
    return GlmStatus::ok;
}

// True when no estimate moved by EPS relative to its size (or to 0.1, for an
// estimate near 0).
bool settled(const std::vector<double>& before, const std::vector<double>& after, double eps) {
    for (std::size_t e = 0; e < after.size(); ++e)
        if (!(std::fabs(after[e] - before[e]) <= eps * (std::fabs(after[e]) + 0.1))) return false;
    return true;
}

// Steps until the estimates settle. The first step starts from the means, not
// from estimates, so convergence is judged from the second step on: the fit
// has converged when a step moves no estimate by more than EPS relative.
// Newton's steps shrink quadratically, so the fit then goes on, while MAXIT
// allows, until a step moves none by more than EPS squared (one step more, or
// two), and the estimates are those of the maximum rather than of a step EPS
// short of it. When MAXIT ends the iterations first, the converged estimates
// stand.
GlmStatus iterate(Fit& fit) {
    start(fit);
    const double fine = std::fmax(fit.c.EPS * fit.c.EPS, kFinest);
    bool converged = false;
    for (int iter = 1; iter <= fit.c.MAXIT; ++iter) {
        const std::vector<double> before = fit.beta;
        bool stalled = false;
        const GlmStatus st = step(fit, iter == 1, stalled);
        if (st != GlmStatus::ok) return st;
        if (stalled) return GlmStatus::ok;
        if (iter == 1) continue;
        converged = converged || settled(before, fit.beta, fit.c.EPS);
        if (converged && settled(before, fit.beta, fine)) return GlmStatus::ok;
    }
    return converged ? GlmStatus::ok : GlmStatus::no_convergence;
}

// The coefficient table, covariance, means, score, log-likelihood and case
// statistics at the estimates.
GlmStatus report(Fit& fit, double& ALGLIK) {
    const GlmArgs& c = fit.c;
    Normal m;
    information(fit, m, false, nullptr);
    if (!cholesky(m)) return GlmStatus::singular;
    const int n = c.NEF;
    for (int j = 0; j < n; ++j) {
        std::vector<double> col(static_cast<std::size_t>(n), 0.0);
        col[j] = 1.0;
        cholesky_solve(m, col);
        for (int i = 0; i < n; ++i) c.COV(i + 1, j + 1) = col[i];
    }
    for (int e = 1; e <= n; ++e) {
        const double est = fit.beta[e - 1];
        const double se = std::sqrt(c.COV(e, e));
        const double z = est / se;
        c.COEF(e, 1) = est;
        c.COEF(e, 2) = se;
        c.COEF(e, 3) = z;
        c.COEF(e, 4) = 2.0 * normal_upper_tail(std::fabs(z));
    }
    double loglik = 0.0, total = 0.0;
    for (int e = 1; e <= n; ++e) c.XMEAN(e) = c.GR(e) = 0.0;
    for (std::size_t k = 0; k < fit.d.rows.size(); ++k) {
        const double f = fit.d.f[k], y = fit.d.y[k], mu = fit.mu[k];
        const double v = variance(c.MODEL, mu, fit.d.theta[k]);
        loglik += f * loglik_term(c.MODEL, y, mu, fit.d.theta[k]);
        total += f;
        for (int e = 1; e <= n; ++e) {
            c.XMEAN(e) += f * effect(fit, k, e - 1);
            c.GR(e) += f * (y - mu) * mu_eta(c.MODEL, fit.eta[k]) / v * effect(fit, k, e - 1);
        }
        const int i = fit.d.rows[k];
        c.CASE(i, 1) = mu;
        c.CASE(i, 2) = y - mu;
        c.CASE(i, 3) = fit.eta[k];
        c.CASE(i, 4) = (y - mu) / std::sqrt(v);
        c.CASE(i, 5) = working_weight(fit, k);
    }
    for (int e = 1; e <= n; ++e) c.XMEAN(e) /= total;
    ALGLIK = loglik;
    return GlmStatus::ok;
}

}  // namespace

GlmStatus DCTGLM(GlmArgs& c) {
    c.NCLVAL = 0;
    c.NCOEF = c.NEF;
    GlmStatus st = check_layout(c);
    if (st != GlmStatus::ok) return st;
    GlmData d;
    st = gather_rows(c, d);
    if (st != GlmStatus::ok) return st;
    const std::size_t m = d.rows.size();
    Fit fit{c, d, std::vector<double>(static_cast<std::size_t>(c.NEF), 0.0), std::vector<double>(m),
            std::vector<double>(m)};
    fit.step_rows.assign(2 * m, 0.0);
    st = iterate(fit);
    // Estimates reached, or the iterations ran out or off, or the weights of
    // rows run to an end of their range left the information singular: no
    // estimate exists when the likelihood keeps rising along some direction.
    const bool ended = st == GlmStatus::ok || st == GlmStatus::no_convergence || st == GlmStatus::singular;
    if (ended && !fit.witnessed && no_finite_estimate(fit)) return GlmStatus::no_finite_estimate;
    if (st != GlmStatus::ok) return st;
    st = report(fit, c.ALGLIK);
    if (st != GlmStatus::ok) return st;
    c.NRMISS = c.NOBS - static_cast<int>(m);
    for (int i = 1; i <= c.NOBS; ++i)
        if (c.IADD(i) != 1)
            for (int j = 1; j <= 5; ++j) c.CASE(i, j) = kNaN;
    return GlmStatus::ok;
}

}  // namespace quor
