/*
 * Compares the normal distribution function, its upper tail, density and inverse with reference
 * values, in single and double precision. Single-precision results must match exactly, while the
 * double-precision ones are given tolerances fitted to their size. Infinite arguments,
 * probabilities of 0 and 1, and arguments that are not a number are checked for their exact
 * outcome.
 */
#include "platform/normal_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quor {
namespace {

TEST(NormalDistribution, SinglePrecisionValues) {
    // Phi(x) from tables, rounded to single precision.
    struct Case {
        float x;
        double phi;
    } cases[] = {
        {0.0f, 0.5},
        {1.0f, 0.8413447460685429},
        {-1.0f, 0.15865525393145707},
        {1.959964f, 0.975},
        {3.0f, 0.9986501019683699},
        {-6.0f, 9.865876450376982e-10},
        {40.0f, 1.0},
        {-40.0f, 0.0},
    };
    // The double reference is rounded to float first, so equality asks for the correctly rounded
    // single. At -6 this needs a tail value good to full single precision, and at 40 and -40 the
    // result is exactly 1 and 0.
    for (const Case& c : cases) EXPECT_EQ(ANORDF(c.x), static_cast<float>(c.phi)) << c.x;
}

TEST(NormalDistribution, EndsAndNotANumber) {
    EXPECT_EQ(ANORDF(std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(ANORDF(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_TRUE(std::isnan(ANORDF(std::numeric_limits<float>::quiet_NaN())));
    // The two-sided p-value of z = 0 is exactly 1.
    EXPECT_EQ(static_cast<float>(2.0 * (1.0 - ANORDF(0.0f))), 1.0f);
}

TEST(NormalDistribution, DoublePrecisionHelpers) {
    EXPECT_NEAR(normal_cdf(1.0), 0.8413447460685429, 1e-16);
    EXPECT_NEAR(normal_upper_tail(10.0), 7.619853024160527e-24, 1e-36);  // beyond 1 - Phi in doubles
    EXPECT_NEAR(normal_pdf(0.0), 0.3989422804014327, 1e-16);
    EXPECT_NEAR(normal_quantile(0.975), 1.959963984540054, 1e-14);
    EXPECT_NEAR(normal_quantile(2.220446049250313e-16), -8.125890664701906, 1e-12);
    const double inf = std::numeric_limits<double>::infinity();
    // The ends of the probability range map to the infinities; anything outside it, such as 1.5,
    // gives not-a-number.
    EXPECT_EQ(normal_quantile(0.0), -inf);
    EXPECT_EQ(normal_quantile(1.0), inf);
    EXPECT_TRUE(std::isnan(normal_quantile(1.5)));
    EXPECT_TRUE(std::isnan(normal_quantile(std::nan(""))));
    EXPECT_EQ(normal_upper_tail(-inf), 1.0);
    EXPECT_EQ(normal_pdf(inf), 0.0);
}

// The inverse distribution function of the normal scores, against values
// computed to 30 digits.
TEST(NormalDistribution, DnorinInvertsTheDistributionFunction) {
    const struct {
        double p, z;
    } cases[] = {
        {0.75, 0.674489750196081743}, {0.25, -0.674489750196081743}, {0.5, 0.0},
        {0.1, -1.28155156554460047},  {1e-10, -6.36134090240405620}, {0.999, 3.09023230616781354},
    };
    // The tolerance grows with the score: about 4e-16 near 0, and about 2.9e-15 at p = 1e-10,
    // where the score is -6.36.
    for (const auto& c : cases) EXPECT_NEAR(DNORIN(c.p), c.z, 4e-16 * (1.0 + std::fabs(c.z))) << c.p;
    // The loop would let a tiny nonzero value through here; the median has to be exactly 0.
    EXPECT_EQ(DNORIN(0.5), 0.0);
    EXPECT_EQ(DNORIN(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(DNORIN(-0.5)));
}

}  // namespace
}  // namespace quor
