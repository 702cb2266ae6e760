#include "platform/tetrachoric_correlation.h"

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/normal_distribution.h"

namespace quor {

namespace {

using Rule = boost::math::quadrature::gauss<double, 20>;

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// P(X > h, Y > k) for |r| < 0.925: Plackett's integral over the arc sine of
// the correlation, Phi(-h) Phi(-k) + 1/(2 pi) * integral of
// exp(-(h^2 + k^2 - 2 h k sin t) / (2 cos^2 t)) for t from 0 to asin r.
double upper_moderate(double h, double k, double r) {
    const auto& x = Rule::abscissa();
    const auto& w = Rule::weights();
    const double hk = h * k, hs = (h * h + k * k) / 2.0, asr = std::asin(r);
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (double sign : {-1.0, 1.0}) {
            const double sn = std::sin(asr * (sign * x[i] + 1.0) / 2.0);
            sum += w[i] * std::exp((sn * hk - hs) / (1.0 - sn * sn));
        }
    }
    return sum * asr / (2.0 * TWO_PI) + normal_cdf(-h) * normal_cdf(-k);
}

// P(X > h, Y > k) for |r| >= 0.925: the integral about the singular
// distribution at |r| = 1, with its leading terms taken out in closed form.
double upper_strong(double h, double k, double r) {
    const auto& x = Rule::abscissa();
    const auto& w = Rule::weights();
    if (r < 0) k = -k;
    const double hk = h * k;
    double bvn = 0.0;
    if (std::fabs(r) < 1.0) {
        const double as = (1.0 - r) * (1.0 + r);
        double a = std::sqrt(as);
        const double bs = (h - k) * (h - k);
        const double c = (4.0 - hk) / 8.0, d = (12.0 - hk) / 16.0;
        bvn = a * std::exp(-(bs / as + hk) / 2.0) *
              (1.0 - c * (bs - as) * (1.0 - d * bs / 5.0) / 3.0 + c * d * as * as / 5.0);
        if (hk > -160.0) {
            const double b = std::sqrt(bs);
            bvn -= std::exp(-hk / 2.0) * std::sqrt(TWO_PI) * normal_cdf(-b / a) * b *
                   (1.0 - c * bs * (1.0 - d * bs / 5.0) / 3.0);
        }
        a /= 2.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            for (double sign : {-1.0, 1.0}) {
                const double xs = (a * (sign * x[i] + 1.0)) * (a * (sign * x[i] + 1.0));
                const double rs = std::sqrt(1.0 - xs);
                const double e = -(bs / xs + hk) / 2.0;
                if (e > -100.0)
                    bvn += a * w[i] * std::exp(e) *
                           (std::exp(-hk * (1.0 - rs) / (2.0 * (1.0 + rs))) / rs - (1.0 + c * xs * (1.0 + d * xs)));
            }
        }
        bvn = -bvn / TWO_PI;
    }
    if (r > 0) return bvn + normal_cdf(-std::max(h, k));
    bvn = -bvn;
    if (k > h) bvn += h < 0 ? normal_cdf(k) - normal_cdf(h) : normal_cdf(-h) - normal_cdf(-k);
    return bvn;
}

}  // namespace

double bivariate_normal_cdf(double h, double k, double rho) {
    if (std::isnan(h) || std::isnan(k) || std::isnan(rho)) return std::nan("");
    rho = std::clamp(rho, -1.0, 1.0);
    // An infinite bound leaves one variable's distribution, or nothing.
    if (h == -INFINITY || k == -INFINITY) return 0.0;
    if (h == INFINITY) return normal_cdf(k);
    if (k == INFINITY) return normal_cdf(h);
    // P(X <= h, Y <= k) = P(-X >= -h, -Y >= -k).
    if (std::fabs(rho) < 0.925) return upper_moderate(-h, -k, rho);
    return upper_strong(-h, -k, rho);
}

namespace {

// The correlation that gives cell (1, 1) the share p11 under the thresholds
// h and k; false when the search does not close in on it.
bool solve_correlation(double h, double k, double p11, double& rho) {
    auto f = [&](double r) { return bivariate_normal_cdf(h, k, r) - p11; };
    const double flo = f(-1.0), fhi = f(1.0);
    if (!(flo < 0.0 && fhi > 0.0)) return false;
    std::uintmax_t iterations = 200;
    const auto [lo, hi] = boost::math::tools::toms748_solve(f, -1.0, 1.0, flo, fhi,
                                                            boost::math::tools::eps_tolerance<double>(50), iterations);
    if (iterations >= 200) return false;
    rho = lo + (hi - lo) / 2.0;
    return true;
}

}  // namespace

void DTETCC(LibraryStatus& lib, MatRef<const int> ICOUNT, double& R) {
    const std::int64_t a = ICOUNT(1, 1), b = ICOUNT(1, 2), c = ICOUNT(2, 1), d = ICOUNT(2, 2);
    if (a < 0 || b < 0 || c < 0 || d < 0) {
        lib.set(LIB_BAD_VALUE);
        return;
    }
    const std::int64_t n = a + b + c + d, row1 = a + b, col1 = a + c;
    if (row1 == 0 || row1 == n || col1 == 0 || col1 == n) {
        lib.set(LIB_NO_INFORMATION);
        return;
    }
    lib.set(LIB_OK);
    // An empty cell: the share of cell (1, 1) is at the bound of what the
    // margins allow, reached at a correlation of 1 or -1.
    if (b == 0 || c == 0) {
        R = 1.0;
        return;
    }
    if (a == 0 || d == 0) {
        R = -1.0;
        return;
    }
    const double total = static_cast<double>(n);
    const double h = normal_quantile(static_cast<double>(row1) / total);
    const double k = normal_quantile(static_cast<double>(col1) / total);
    double rho = 0.0;
    if (!solve_correlation(h, k, static_cast<double>(a) / total, rho)) {
        lib.set(LIB_NUMERICAL_FAILURE);
        return;
    }
    R = rho;
}

}  // namespace quor
