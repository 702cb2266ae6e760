#include "stats/gamma_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>

namespace quor {
namespace {

// Single-precision accuracy: a few units in the last place of a float.
constexpr double FLOAT_ACCURACY = 1e-6;

TEST(Alg, EdgeCases) {
    struct Case {
        float x;
        double expected;
        int ifault;
    } cases[] = {
        {1.0f, 0.0, 0}, {2.0f, 0.0, 0},  {0.5f, 0.5723649, 0},  // ln sqrt(pi)
        {0.0f, 0.0, 2}, {-3.5f, 0.0, 2},
    };
    for (const Case& c : cases) {
        int ifault = -1;
        const float v = ALG(c.x, ifault);
        EXPECT_NEAR(v, c.expected, FLOAT_ACCURACY) << c.x;
        EXPECT_EQ(ifault, c.ifault) << c.x;
        if (c.ifault) {
            EXPECT_EQ(v, 0.0f);
        }
    }
}

TEST(Alg, MatchesTheLogGammaOfBoostToSinglePrecision) {
    // Below 7 the argument is shifted up first (just below 7 by one step);
    // from 7 on the series is used directly.
    const float just_below_seven = std::nextafter(7.0f, 0.0f);
    for (float x : {1e-3f, 0.03f, 0.3f, 0.9f, 1.5f, 2.78f, 3.0f, 5.5f, 6.5f, just_below_seven, 7.0f, 7.25f, 12.0f,
                    50.0f, 1e3f, 1e6f}) {
        int ifault = -1;
        const double ref = boost::math::lgamma(static_cast<double>(x));
        EXPECT_NEAR(ALG(x, ifault), ref, FLOAT_ACCURACY * std::max(1.0, std::fabs(ref))) << x;
        EXPECT_EQ(ifault, 0);
    }
}

TEST(Gamain, EdgeCases) {
    struct Case {
        double x;
        float p;
        double expected;
        int ifault;
    } cases[] = {
        {0.0, 2.5f, 0.0, 0},         // X = 0: nothing to integrate
        {1.0, 1.0f, 0.6321206, 0},   // the series: X is not above 1
        {2.0, 1.0f, 0.8646647, 0},   // the continued fraction
        {-1.0, 0.0f, 0.0, 2},        // both faults: 2 wins
        {1.0, 0.0f, 0.0, 1},         // a shape of 0
        {0.0, -1.0f, 0.0, 1},        // a bad shape with X = 0
        {-0.5, 1.0f, 0.0, 2},        // a negative limit
        {1e13, 0.5f, 1.0, 0},        // far out: the factor is 0 and so is the tail
        {99999999.0, 1e8f, 0.0, 3},  // the series cannot advance beyond 2^24
    };
    for (const Case& c : cases) {
        int ifault = -1, f = 0;
        const float g = c.p > 0 ? ALG(c.p, f) : 0.0f;
        EXPECT_NEAR(GAMAIN(c.x, c.p, g, ifault), c.expected, FLOAT_ACCURACY) << c.x << " " << c.p;
        EXPECT_EQ(ifault, c.ifault) << c.x << " " << c.p;
    }
}

TEST(Gamain, MatchesTheIncompleteGammaOfBoostToSinglePrecision) {
    for (float p : {0.1f, 0.5f, 1.0f, 1.5f, 3.7f, 10.0f}) {
        for (double x : {0.01, 0.5, 0.9, 1.0, 1.1, 2.0, 4.5, 10.0, 30.0}) {
            int f = 0, ifault = -1;
            const float g = ALG(p, f);
            EXPECT_NEAR(GAMAIN(x, p, g, ifault), boost::math::gamma_p(static_cast<double>(p), x), FLOAT_ACCURACY)
                << x << " " << p;
            EXPECT_EQ(ifault, 0);
        }
    }
}

TEST(Gamain, EndsForEveryArgumentFarBeyondSinglePrecision) {
    // The continued fraction overflows single precision here, or the factor
    // does: every call still comes back, with a number or with fault 3.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (double x : {5.6e9, 1e13, 1e20, 1e30, inf, nan}) {
        for (float p : {0.5f, 316.0f, 1e6f, static_cast<float>(x), static_cast<float>(x * 0.9999)}) {
            int f = 0, ifault = -1;
            const float v = GAMAIN(x, p, ALG(p, f), ifault);
            if (ifault == 3)
                EXPECT_EQ(v, 0.0f);
            else
                EXPECT_TRUE(ifault == 0 && std::isfinite(v)) << x << " " << p;
        }
    }
    int ifault = -1;
    EXPECT_EQ(GAMAIN(1e30, 1e30f, 6.80776e31f, ifault), 0.0f);
    EXPECT_EQ(ifault, 3);
}

}  // namespace
}  // namespace quor
