// The normal distribution function on Boost.Math, in double precision, with
// the argument and the result held in single precision.
#include "platform/normal_distribution.h"

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <limits>

namespace quor {

namespace {

// No exceptions: an argument that is not a number gives one back.
using QuietPolicy = boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
                                                  boost::math::policies::overflow_error<boost::math::policies::ignore_error>>;

}  // namespace

float ANORDF(float X) {
    if (std::isnan(X)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(X)) return X > 0.0f ? 1.0f : 0.0f;
    const boost::math::normal_distribution<double, QuietPolicy> standard;
    return static_cast<float>(boost::math::cdf(standard, static_cast<double>(X)));
}

}  // namespace quor
