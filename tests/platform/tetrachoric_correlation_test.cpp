#include "platform/tetrachoric_correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace quor {
namespace {

double phi(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

TEST(BivariateNormal, MatchesHighPrecisionIntegrals) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double h, k, rho, expected;
    } cases[] = {
        // Closed forms: 1/4 + asin(rho) / (2 pi) at the origin.
        {0, 0, 0, 0.25},
        {0, 0, 0.5, 1.0 / 3.0},
        {0, 0, -0.5, 1.0 / 6.0},
        // 40-digit quadrature of the normal density times the conditional
        // distribution function (mpmath), over both methods of the routine.
        {1.2, -0.4, 0.3, 0.32465422944568518604},
        {-2, 1.5, -0.8, 0.00624420245036936181},
        {0.7, 0.9, 0.95, 0.7433480265287382012},
        {-1, -1.3, 0.999, 0.096800484585597344496},
        {2, -2, -0.97, 0.0052363064031574710405},
        {-0.3, 0.25, 0.93, 0.3773466741783564798},
        {3.5, -3.1, 0.6, 0.00096760321321431013564},
        // The singular limits and infinite bounds.
        {1, 0.5, 1, phi(0.5)},
        {1, 0.5, -1, phi(1) - phi(-0.5)},
        {-1, 0.5, -1, 0},
        {inf, 0.3, 0.6, phi(0.3)},
        {-inf, 0.3, 0.6, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(bivariate_normal_cdf(c.h, c.k, c.rho), c.expected, 1e-14) << c.h << " " << c.k << " " << c.rho;
    EXPECT_TRUE(std::isnan(bivariate_normal_cdf(std::nan(""), 0, 0.5)));
}

// A table given row by row: n11 n12 / n21 n22.
double tetrachoric(int n11, int n12, int n21, int n22, LibraryStatus& lib, double r = -7.0) {
    int cells[4] = {n11, n21, n12, n22};  // column-major
    DTETCC(lib, MatRef<const int>(cells, 2, 2), r);
    return r;
}

TEST(Tetrachoric, MatchesIndependentlyComputedCorrelations) {
    // The correlation rho with Phi2(h, k, rho) = n11 / n, h and k the normal
    // quantiles of the first row's and column's shares, solved with 30-digit
    // quadrature in mpmath. R's polycor (ML = TRUE) agrees to its default
    // precision of about 2e-5.
    struct Case {
        int n11, n12, n21, n22;
        double expected;
    } cases[] = {
        {40, 10, 20, 30, 0.607072812945735}, {5, 15, 25, 55, -0.105144869566549}, {10, 2, 3, 50, 0.939513835123814},
        {1, 1, 1, 97, 0.854733879991795},    {200, 5, 7, 3, 0.65629482395255},    {30, 30, 30, 30, 0.0},
    };
    for (const Case& c : cases) {
        LibraryStatus lib;
        lib.set(LIB_BAD_SIZE);
        EXPECT_NEAR(tetrachoric(c.n11, c.n12, c.n21, c.n22, lib), c.expected, 1e-9) << c.n11;
        EXPECT_EQ(lib.IERCD(), LIB_OK);
        // Swapping the rows turns the sign; transposing changes nothing.
        EXPECT_NEAR(tetrachoric(c.n21, c.n22, c.n11, c.n12, lib), -c.expected, 1e-9);
        EXPECT_NEAR(tetrachoric(c.n11, c.n21, c.n12, c.n22, lib), c.expected, 1e-9);
    }
}

TEST(Tetrachoric, AnEmptyCellPutsTheCorrelationAtItsBound) {
    LibraryStatus lib;
    EXPECT_EQ(tetrachoric(10, 0, 5, 20, lib), 1.0);
    EXPECT_EQ(tetrachoric(10, 5, 0, 20, lib), 1.0);
    EXPECT_EQ(tetrachoric(0, 5, 7, 20, lib), -1.0);
    EXPECT_EQ(tetrachoric(10, 5, 7, 0, lib), -1.0);
    EXPECT_EQ(lib.IERCD(), LIB_OK);
}

TEST(Tetrachoric, TablesWithoutInformationFailAndLeaveTheResult) {
    struct Case {
        int n11, n12, n21, n22, code;
    } cases[] = {
        {0, 0, 5, 7, LIB_NO_INFORMATION},  // an empty first row
        {3, 0, 5, 0, LIB_NO_INFORMATION},  // an empty second column
        {0, 0, 0, 0, LIB_NO_INFORMATION},  // no cases
        {4, -1, 5, 7, LIB_BAD_VALUE},      // a negative count
    };
    for (const Case& c : cases) {
        LibraryStatus lib;
        EXPECT_EQ(tetrachoric(c.n11, c.n12, c.n21, c.n22, lib, 0.25), 0.25);
        EXPECT_EQ(lib.IERCD(), c.code);
    }
}

}  // namespace
}  // namespace quor
