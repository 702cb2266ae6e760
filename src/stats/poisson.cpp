// Poisson regression by Fisher scoring: the start fit (INIT), one scoring
// step (PRED) and the iterations (DOPOISS).
#include "stats/poisson.h"

#include <array>
#include <cmath>
#include <vector>

#include "console/messages.h"
#include "core/missing_value.h"
#include "matrix/allerr.h"
#include "matrix/dumps.h"
#include "matrix/lu.h"
#include "matrix/products.h"
#include "platform/finite_estimate.h"
#include "platform/number_text.h"
#include "stats/multiple_regression.h"
#include "stats/rank_test.h"

namespace quor {

namespace {

constexpr double kFloor = 1.0e-12;
constexpr double kWeightFloor = static_cast<double>(1.0e-9f);
constexpr double kTestOffset = static_cast<double>(1.0e-7f);
constexpr double kNoDeviance = -99999999.0;
// The least count the start fit takes the logarithm of: a count below it (0
// or less included, whose own logarithm does not exist) is taken as 0.5. A
// tiny positive count would otherwise lie far below a count of 0 (ln 1e-300
// is -690.8), and the scoring steps from so remote a start can stop on the
// deviance rule far from the maximum.
constexpr double kLeastStartCount = 0.5;
// The product of the shares of the columns' squared lengths above which the
// columns of X count as independent without the rank test (see
// clearly_independent): a dozen orders of magnitude above the rounding of the
// start matrix's factors. Units below it (a predictor far from 0 against its
// spread, beside the constant) take the rank test.
constexpr double kClearlyIndependent = 1.0e-3;

// Element k of a vector indexed from 0.
inline double& at0(VecRef<double> v, int k) { return v(k + 1); }

// Everything one call works with: the caller's arguments, written back when
// the call ends, and the state of the steps.
struct Pois : PoissonArgs {
    Pois(Io& io_, const PoissonArgs& args) : PoissonArgs(args), io(io_) {}

    Io& io;
    Mat<double> ZTWZ{}, ZTWZ1{}, VARCOV{};
    Vec<int> INDX{};
    std::vector<double> B{}, G{}, SE{}, ZTWY{};
    // The mean of each row in the latest step.
    std::vector<double> MU{};
    // A copy of X for the rank test of its columns: the fixed buffer for
    // units of usual size, else storage of its own.
    std::array<double, 256> xcopy_small;
    std::vector<double> xcopy_big{};
    // The diagonal of the start matrix X'X, the columns' squared lengths,
    // kept from before its inversion.
    std::vector<double> column_lengths{};
    // The deviance and the sum of y ln(y / mu) of the latest step.
    double dev = 0.0, loglik = 0.0;
    bool zero_step = false;
    // Some step showed that the estimates are finite.
    bool witnessed = false;
    StepWitness witness{};
};

void dump_matrix(Pois& f, const char* title, const Mat<double>& m) {
    f.io.log(title);
    REALMATDUMP(f.io, m, f.NCOL, f.NCOL, f.NCOL);
}

void dump_vector(Pois& f, const char* title, const std::vector<double>& v) {
    f.io.log(title);
    REALVECDUMP(f.io, VecRef<const double>(v.data(), f.NCOL), f.NCOL);
}

// ZTWZ1 = the inverse of ZTWZ and G = ZTWZ1 ZTWY. The messages of a singular
// matrix are shown only with TELL.
void solve(Pois& f, const char* inverse_title) {
    INVERT(f.io, f.ZTWZ, f.ZTWZ1, f.INDX, f.NCOL, f.NCOL, f.IERR, f.TELL, !f.TELL);
    const MatRef<const double> rhs(f.ZTWY.data(), f.NCOL, 1);
    MATMULT(f.ZTWZ1, f.NCOL, f.NCOL, f.NCOL, rhs, 1, f.NCOL, MatRef<double>(f.G.data(), f.NCOL, 1));
    if (f.DEBUG) {
        dump_matrix(f, inverse_title, f.ZTWZ1);
        dump_vector(f, "G:", f.G);
    }
}

void clear_sums(Pois& f) {
    f.ZTWZ.fill(0.0);
    for (double& v : f.ZTWY) v = 0.0;
}

// Whether the factors of the start matrix X'X, which its inversion left in
// ZTWZ, show at once that the columns of X are independent. The product of
// the pivots over that of the diagonal of X'X is the product of the shares of
// each column's squared length left after its projection on the columns
// before it (at most 1): a product far above rounding puts every share far
// above the bound of the rank test, which then need not be made.
bool clearly_independent(const Pois& f) {
    double shares = 1.0;
    for (int k = 1; k <= f.NCOL; ++k)
        shares = shares * (std::fabs(f.ZTWZ(k, k)) / f.column_lengths[static_cast<std::size_t>(k) - 1]);
    return std::isfinite(shares) && shares > kClearlyIndependent;
}

// Whether the columns of X are independent to double precision, by the
// rank test least squares makes of its columns (tested on a copy) unless the
// start matrix's factors settle it.
bool columns_independent(Pois& f) {
    if (f.NCOL > kRankTestMaxColumns || clearly_independent(f)) return true;
    const std::size_t size = static_cast<std::size_t>(f.NOBS) * static_cast<std::size_t>(f.NCOL);
    double* storage = f.xcopy_small.data();
    if (size > f.xcopy_small.size()) {
        f.xcopy_big.resize(size);
        storage = f.xcopy_big.data();
    }
    const MatRef<double> copy(storage, f.NOBS, f.NCOL);
    for (int j = 1; j <= f.NCOL; ++j)
        for (int i = 1; i <= f.NOBS; ++i) copy(i, j) = f.X(i, j);
    int rank = 0;
    bool failed = false;
    gram_schmidt_rank(copy, f.NOBS, f.NOBS, f.NCOL, kSingularShare, rank, failed);
    return !failed && rank == f.NCOL;
}

// The start fit: least squares of the logarithms of the counts. Columns of X
// that depend on one another end the fit as a singular matrix (message 159),
// as least squares ends it: the start matrix is then singular, and when no
// column is all zero its factorisation goes through on rounding alone, so
// that the iterations would run off to meaningless estimates.
void INIT(Pois& f) {
    f.IERR = false;
    clear_sums(f);
    if (f.DEBUG) {
        f.io.log("X:");
        f.io.log(ff(f.NOBS, " Rows; ", f.NCOL, " Columns."));
        REALMATDUMP(f.io, f.X, f.NOBS, f.NCOL, f.X.ld());
        f.io.log("Y");
        REALVECDUMP(f.io, f.Y, f.NOBS);
    }
    for (int i = 1; i <= f.NOBS; ++i) {
        const double g = std::log(f.Y(i) > kLeastStartCount ? f.Y(i) : kLeastStartCount);
        for (int j = 1; j <= f.NCOL; ++j) {
            for (int k = 1; k <= f.NCOL; ++k) f.ZTWZ(j, k) = f.ZTWZ(j, k) + f.X(i, j) * f.X(i, k);
            f.ZTWY[j - 1] = f.ZTWY[j - 1] + f.X(i, j) * g;
        }
    }
    if (f.DEBUG) {
        dump_matrix(f, "ZTWZ:", f.ZTWZ);
        dump_vector(f, "ZTWY:", f.ZTWY);
    }
    f.column_lengths.resize(static_cast<std::size_t>(f.NCOL));
    for (int k = 1; k <= f.NCOL; ++k) f.column_lengths[static_cast<std::size_t>(k) - 1] = f.ZTWZ(k, k);
    solve(f, "ZTWZ1:");
    if (!f.IERR && !columns_independent(f)) {
        if (f.TELL) ERRMESS(f.io, 159, f.IERR);
        f.IERR = true;
        return;
    }
    f.B = f.G;
    // A start of zeros from a start matrix that was inverted is an ordinary
    // start (the estimate may well be zero); from one that was not, the
    // start fit failed with nothing to start from.
    if (!f.IERR) return;
    double total = 0.0;
    for (double b : f.B) total = total + std::fabs(b);
    if (total == 0.0 && f.TELL) ERRMESS(f.io, 222, f.IERR);
}

// The contribution of row i at the coefficients in G.
void add_row(Pois& f, int i) {
    double eta = 0.0;
    for (int k = 1; k <= f.NCOL; ++k) eta = eta + f.X(i, k) * f.G[k - 1];
    const double mu = std::exp(eta);
    const double m = mu > kFloor ? mu : kFloor;
    if (!(f.Y(i) > kFloor)) f.Y(i) = kFloor;
    const double y = f.Y(i);
    const double r = static_cast<double>(static_cast<float>(y - m));
    const double w = 1.0 / (m > kWeightFloor ? m : kWeightFloor);
    f.MU[static_cast<std::size_t>(i)] = mu;
    f.dev = f.dev + (y * (std::log(y) - std::log(1.0 / w)) + (m - y));
    for (int k = 1; k <= f.NCOL; ++k) {
        const double zk = f.X(i, k) * mu;
        for (int l = 1; l <= f.NCOL; ++l) f.ZTWZ(k, l) = f.ZTWZ(k, l) + zk * w * (f.X(i, l) * mu);
        f.ZTWY[k - 1] = f.ZTWY[k - 1] + zk * w * r;
    }
    f.loglik = f.loglik + y * std::log(y / m);
}

// Whether the step just solved shows the estimates finite: in the weighted
// least-squares problem of the step (rows mu x, weights 1 / mu) every count
// of 0 keeps a negative residual (see platform/finite_estimate.h).
bool step_is_witness(Pois& f) {
    StepWitness& w = f.witness;
    w.start(f.NCOL);
    for (int i = 1; i <= f.NOBS; ++i) {
        const auto row = static_cast<std::size_t>(i);
        const double mu = f.MU[row], m = mu > kFloor ? mu : kFloor;
        double fitted = 0.0;
        for (int k = 1; k <= f.NCOL; ++k) fitted = fitted + f.X(i, k) * f.G[k - 1];
        // The problem's rows are mu x: in the coordinates of the estimates its
        // response is r / mu and its weight mu^2 / m (r as the step formed it).
        const double r = static_cast<double>(static_cast<float>(f.Y(i) - m)) / mu;
        w.row(count_response(f.Y(i), kFloor), r - fitted, r, mu * mu / (m > kWeightFloor ? m : kWeightFloor),
              [&](int k) { return f.X(i, k); });
    }
    return w.holds();
}

// True when some counts of 0 can have their rate run to 0 while the other
// rows keep theirs: the likelihood then rises for ever along that direction.
bool rate_runs_to_zero(const Pois& f) {
    RecessionCheck check;
    check.start(f.NCOL, f.NOBS);
    for (int i = 1; i <= f.NOBS; ++i) check.add(count_response(f.Y(i), kFloor), [&](int k) { return f.X(i, k); });
    return check.diverges();
}

// One scoring step from the coefficients in G; leaves the step in G. A step
// of exact zeros is noted as convergence.
void PRED(Pois& f) {
    if (f.DEBUG) {
        f.io.log("entering pred, g:");
        for (int k = 1; k <= f.NCOL; ++k) f.io.log(ff(k, f.G[k - 1]));
    }
    clear_sums(f);
    f.dev = 0.0;
    f.loglik = 0.0;
    for (int i = 1; i <= f.NOBS; ++i) add_row(f, i);
    if (f.DEBUG) {
        dump_matrix(f, "IN Pred, ZTWZ:", f.ZTWZ);
        dump_vector(f, "ZTWY:", f.ZTWY);
    }
    solve(f, "ZTWZ1:");
    if (!f.IERR && !f.witnessed) f.witnessed = step_is_witness(f);
    f.dev = 2.0 * f.dev;
    double total = 0.0;
    for (double g : f.G) total = total + std::fabs(g);
    f.zero_step = total == 0.0;
}

bool finite_input(const Pois& f) {
    for (int i = 1; i <= f.NOBS; ++i) {
        if (!std::isfinite(f.Y(i))) return false;
        for (int j = 1; j <= f.NCOL; ++j)
            if (!std::isfinite(f.X(i, j))) return false;
    }
    return true;
}

// All counts 0: the response has no variance and the estimates no finite value.
bool all_zero_counts(const Pois& f) {
    for (int i = 1; i <= f.NOBS; ++i)
        if (f.Y(i) != 0.0) return false;
    return f.NOBS > 0;
}

bool allocate(Pois& f) {
    for (Mat<double>* m : {&f.ZTWZ, &f.ZTWZ1, &f.VARCOV}) {
        const int st = m->allocate(f.NCOL, f.NCOL);
        if (st != ALLOC_OK) {
            ALLERR(f.io, st, f.IERR, "poisson wls");
            return false;
        }
    }
    const int st = f.INDX.allocate(f.NCOL);
    if (st != ALLOC_OK) ALLERR(f.io, st, f.IERR, "poisson wls");
    return st == ALLOC_OK;
}

void release(Pois& f) {
    for (Mat<double>* m : {&f.ZTWZ, &f.ZTWZ1, &f.VARCOV}) {
        if (!m->allocated()) continue;
        const int st = m->release();
        if (st != ALLOC_OK) ALLERR(f.io, st, f.IERR, "poisson wls");
    }
    if (f.INDX.allocated()) (void)f.INDX.release();
}

// Standard errors from the inverse information of the step just taken; a
// variance that is not positive gives the missing mark -99.0.
void standard_errors(Pois& f) {
    for (int k = 1; k <= f.NCOL; ++k)
        for (int l = 1; l <= f.NCOL; ++l) f.VARCOV(k, l) = f.ZTWZ1(k, l);
    for (int k = 1; k <= f.NCOL; ++k) f.SE[k - 1] = f.VARCOV(k, k) > 0.0 ? std::sqrt(f.VARCOV(k, k)) : MISSING_VALUE;
}

// B = B + G; true when every coefficient passed the test EPS |B + 1e-7| >= |G|
// made before the update.
bool update_coefficients(Pois& f) {
    int passed = 0;
    for (int k = 1; k <= f.NCOL; ++k) {
        double& b = f.B[k - 1];
        const double g = f.G[k - 1];
        if (f.EPS * std::fabs(b + kTestOffset) >= std::fabs(g)) passed += 1;
        b = b + g;
    }
    return passed == f.NCOL;
}

// The results of the last step.
void deliver(Pois& f) {
    f.DEV = f.dev;
    f.LOGLIK = f.loglik;
    for (int k = 1; k <= f.NCOL; ++k) {
        at0(f.SEB, k) = f.SE[k - 1];
        at0(f.BTOVREN, k) = f.B[k - 1];
    }
}

enum class Stop { converged, failed, exhausted };

// The scoring steps until a stopping rule is met. A singular information
// matrix ends the fit as a failure: its stand-in inverse, the identity, would
// only produce a meaningless step.
Stop score(Pois& f) {
    double previous = kNoDeviance;
    for (int t = 1; t <= f.MAXIT; ++t) {
        if (f.DEBUG) f.io.log(ff("\tat outer we are at iter,", t));
        PRED(f);
        if (f.IERR) return Stop::failed;
        standard_errors(f);
        if (f.DEBUG) {
            f.io.log(ff("Iter:", t));
            dump_matrix(f, "Covariance matrix:", f.VARCOV);
        }
        const bool all_passed = update_coefficients(f);
        if (f.zero_step || (all_passed && f.CONVB)) return Stop::converged;
        f.G = f.B;
        if (f.CONVB) continue;
        if (std::fabs(previous - f.dev) < f.EPS) return Stop::converged;
        previous = f.dev;
    }
    return Stop::exhausted;
}

bool finite_estimates(const Pois& f) {
    for (double b : f.B)
        if (!std::isfinite(b)) return false;
    return true;
}

// The line of a fit that ran out of iterations.
void tell_not_converged(Pois& f) {
    if (f.TELL) f.io.window_log(" Poisson fit did not converge within the iteration limit; the unit is not fitted.");
}

// The whole fit.
void run(Pois& f) {
    f.IERR = false;
    f.no_finite_estimate = false;
    if (!finite_input(f) || all_zero_counts(f)) {
        if (f.TELL) ERRMESS(f.io, finite_input(f) ? 197 : 226, f.IERR);
        f.IERR = true;
        return;
    }
    if (allocate(f)) {
        const auto n = static_cast<std::size_t>(f.NCOL);
        f.B.assign(n, 0.0);
        f.G.assign(n, 0.0);
        f.SE.assign(n, MISSING_VALUE);
        f.ZTWY.assign(n, 0.0);
        f.MU.assign(static_cast<std::size_t>(f.NOBS) + 1, 0.0);
        INIT(f);
        if (!f.IERR) {
            const Stop stop = score(f);
            if (stop != Stop::failed && !f.witnessed && rate_runs_to_zero(f)) {
                // Whatever the iterations reached is no estimate. No message:
                // the caller says which unit.
                f.IERR = true;
                f.no_finite_estimate = true;
            } else {
                if (stop != Stop::failed) deliver(f);
                if (stop == Stop::exhausted) tell_not_converged(f);
                if (stop != Stop::converged) f.IERR = true;
                if (stop == Stop::converged && !finite_estimates(f)) {
                    if (f.TELL) ERRMESS(f.io, 226, f.IERR);
                    f.IERR = true;
                }
            }
        }
    }
    release(f);
}

}  // namespace

void DOPOISS(Io& io, PoissonArgs& args) {
    Pois f(io, args);
    run(f);
    args = f;
}

}  // namespace quor
