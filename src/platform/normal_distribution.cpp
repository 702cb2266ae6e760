// The normal distribution on Boost.Math, with errors turned into results.
#include "platform/normal_distribution.h"

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>

namespace quor {

namespace {

namespace policies = boost::math::policies;
using QuietPolicy = policies::policy<policies::domain_error<policies::ignore_error>,
                                     policies::overflow_error<policies::ignore_error>>;
// Default-constructed, so mean 0 and standard deviation 1. Its policy makes the calls below return
// a value on a domain or overflow error instead of throwing.
const boost::math::normal_distribution<double, QuietPolicy> kStandard;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double normal_cdf(double x) {
    if (std::isnan(x)) return kNaN;
    if (std::isinf(x)) return x > 0.0 ? 1.0 : 0.0;
    return boost::math::cdf(kStandard, x);
}

double normal_upper_tail(double x) {
    if (std::isnan(x)) return kNaN;
    if (std::isinf(x)) return x > 0.0 ? 0.0 : 1.0;
    // The complement computes the tail directly: at x = 10 the distribution function rounds to 1,
    // so subtracting it would give 0 instead of about 7.6e-24.
    return boost::math::cdf(boost::math::complement(kStandard, x));
}

double normal_pdf(double x) {
    if (std::isnan(x)) return kNaN;
    if (std::isinf(x)) return 0.0;
    return boost::math::pdf(kStandard, x);
}

double normal_quantile(double p) {
    // Negating the range test also catches NaN, which fails both comparisons.
    if (!(p >= 0.0 && p <= 1.0)) return kNaN;
    const double inf = std::numeric_limits<double>::infinity();
    if (p == 0.0) return -inf;
    if (p == 1.0) return inf;
    return boost::math::quantile(kStandard, p);
}

double DNORIN(double P) { return normal_quantile(P); }

// The work is done in double, so the result is rounded to float just once.
float ANORDF(float X) { return static_cast<float>(normal_cdf(static_cast<double>(X))); }

}  // namespace quor
