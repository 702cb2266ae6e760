#include "platform/deviates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quor {
namespace {

TEST(Deviates, ASeedFixesTheSequenceAndASecondSeedStartsItAgain) {
    DeviateGenerator a(11), b(11);
    std::vector<double> ra(5), rb(5);
    a.DRNNOA(5, vec_ref(ra));
    // One draw of the pair the normal deviates come in is kept back; a new
    // seed forgets it.
    b.DRNNOA(3, vec_ref(rb));
    b.seed(11);
    b.DRNNOA(5, vec_ref(rb));
    EXPECT_EQ(ra, rb);
    a.DRNEXP(5, vec_ref(ra));
    b.DRNEXP(5, vec_ref(rb));
    EXPECT_EQ(ra, rb);
    DeviateGenerator c(12);
    c.DRNNOA(5, vec_ref(rb));
    EXPECT_NE(ra, rb);
}

TEST(Deviates, NormalAndExponentialMomentsAreThoseOfTheDistributions) {
    DeviateGenerator g(3);
    constexpr int n = 200000;
    std::vector<double> v(n);
    struct Moments {
        double mean = 0, var = 0, smallest = INFINITY;
    };
    auto moments = [&] {
        Moments m;
        for (double x : v) m.mean += x / n;
        for (double x : v) m.var += (x - m.mean) * (x - m.mean) / (n - 1);
        for (double x : v) m.smallest = std::min(m.smallest, x);
        return m;
    };
    // Five standard errors: sd / sqrt(n) for the mean, about sqrt(2 / n) and
    // sqrt(8 / n) for the variances.
    g.DRNNOA(n, vec_ref(v));
    Moments normal = moments();
    EXPECT_NEAR(normal.mean, 0.0, 5 / std::sqrt(n));
    EXPECT_NEAR(normal.var, 1.0, 5 * std::sqrt(2.0 / n));
    g.DRNEXP(n, vec_ref(v));
    Moments exponential = moments();
    EXPECT_NEAR(exponential.mean, 1.0, 5 / std::sqrt(n));
    EXPECT_NEAR(exponential.var, 1.0, 5 * std::sqrt(8.0 / n));
    EXPECT_GE(exponential.smallest, 0.0);
}

}  // namespace
}  // namespace quor
