#include "stats/poisson.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double EPS = 0.0010000000474974513;

std::string error_line(const std::string& code, const std::string& text) {
    return " ERROR #" + code + ": " + text + std::string(80 - text.size(), ' ') + "\n";
}
const std::string k159 = error_line("159", "Singular matrix resulted, perhaps from permutation.");
const std::string k221 = error_line("221", "Unable to invert matrix.");
const std::string k222 = error_line("222", "Null solution vector for initial poisson fits.");
const std::string k226 = error_line("226", "Computation produced non-numerical value.");
const std::string k197 = error_line("197", "Lack of variance in dependent variable.");
const std::string kNotConverged =
    " Poisson fit did not converge within the iteration limit; the unit is not fitted.\n";

// One call: columns of the design, the counts, and the outputs, whose
// element 0 (and every element not written) keeps 7.0.
struct Fit {
    std::vector<double> x, y;
    int nobs = 0, ncol = 0;
    std::vector<double> b, se;
    double dev = 7.0, loglik = 7.0;
    bool ierr = true, tell = true, convb = false;
    int maxit = 30;

    Fit(const std::vector<std::vector<double>>& columns, std::vector<double> counts) : y(std::move(counts)) {
        nobs = static_cast<int>(y.size());
        ncol = static_cast<int>(columns.size());
        for (const auto& c : columns) x.insert(x.end(), c.begin(), c.end());
        b.assign(static_cast<std::size_t>(ncol + 1), 7.0);
        se.assign(static_cast<std::size_t>(ncol + 1), 7.0);
    }
    bool no_finite = false;

    void run(Io& io, bool debug = false) {
        PoissonArgs a;
        a.NOBS = nobs;
        a.NCOL = ncol;
        a.X = MatRef<const double>(x.data(), nobs, ncol);
        a.Y = vec_ref(y);
        a.MAXIT = maxit;
        a.EPS = EPS;
        a.CONVB = convb;
        a.TELL = tell;
        a.DEBUG = debug;
        a.BTOVREN = vec_ref(b);
        a.SEB = vec_ref(se);
        a.DEV = dev;
        a.LOGLIK = loglik;
        DOPOISS(io, a);
        ierr = a.IERR;
        dev = a.DEV;
        loglik = a.LOGLIK;
        no_finite = a.no_finite_estimate;
    }
    bool untouched() const { return b == std::vector<double>(b.size(), 7.0) && se == b && dev == 7.0; }
};

// Ten counts on two predictors and the constant (last). Reference: R 4.2.2,
// glm(cnt ~ u1 + u2, family = poisson), epsilon 1e-14; coefficients in the
// column order u1, u2, constant.
const std::vector<double> kU1 = {0.2, 1.1, 2.3, 0.7, 1.8, 3.0, 2.5, 0.4, 1.5, 2.9};
const std::vector<double> kU2 = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
const std::vector<double> kCounts = {1, 2, 6, 1, 5, 12, 9, 0, 3, 10};
const double kB[3] = {1.0718638385239112, 0.27663730504963369, -0.77394532125392668};
const double kSe[3] = {0.23053887032693154, 0.31374668171121434, 0.64968373330662699};
const double kDeviance = 2.0218167727350891;
const double kSumYLogYOverMu = 1.0109083863675594;

class PoissonTest : public IoTest {};

TEST_F(PoissonTest, MatchesAnIndependentFitInColumnOrder) {
    Fit f({kU1, kU2, std::vector<double>(10, 1.0)}, kCounts);
    f.run(io);
    EXPECT_FALSE(f.ierr);
    EXPECT_EQ(f.b[0], 7.0);
    EXPECT_EQ(f.se[0], 7.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(f.b[k + 1], kB[k], 1e-6);
        EXPECT_NEAR(f.se[k + 1], kSe[k], 1e-5);
    }
    EXPECT_NEAR(f.dev, kDeviance, 1e-5);
    EXPECT_NEAR(f.loglik, kSumYLogYOverMu, 1e-4);  // at the last step's start
    EXPECT_EQ(f.y[7], 1.0e-12);  // the zero count, floored in place
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(PoissonTest, ConstantOnlyConvergesToTheLogOfTheMean) {
    for (bool convb : {false, true}) {
        Fit f({{1, 1, 1, 1}}, {0, 1, 3, 7});
        f.convb = convb;
        f.run(io);
        EXPECT_FALSE(f.ierr);
        EXPECT_NEAR(f.b[1], std::log(2.75), 1e-6);
        EXPECT_NEAR(f.se[1], 1.0 / std::sqrt(11.0), 1e-4);  // 1 / sqrt(sum of the means)
        EXPECT_EQ(f.y[0], 1.0e-12);
        EXPECT_EQ(f.b[0], 7.0);
    }
    EXPECT_EQ(window(), "");
}

TEST_F(PoissonTest, DevianceRuleNeedsTwoSteps) {
    // Equal counts of 3: the start fit is all but exact (exp(ln 3) is not
    // exactly 3, so no step is exactly zero). One step can never stop the
    // deviance rule: the latest estimates come back with the failure flag and,
    // with TELL, a line saying so; two steps suffice.
    Fit one({{1, 1, 1, 1}}, {3, 3, 3, 3});
    one.maxit = 1;
    one.run(io);
    EXPECT_TRUE(one.ierr);
    EXPECT_NEAR(one.b[1], std::log(3.0), 1e-12);
    EXPECT_NEAR(one.se[1], 1.0 / std::sqrt(12.0), 1e-12);
    EXPECT_EQ(window(), kNotConverged);
    EXPECT_EQ(log(), kNotConverged);

    Fit two({{1, 1, 1, 1}}, {3, 3, 3, 3});
    two.maxit = 2;
    two.run(io);
    EXPECT_FALSE(two.ierr);
    EXPECT_NEAR(two.b[1], std::log(3.0), 1e-12);

    // Without TELL the failure is silent.
    TestIo quiet;
    Fit silent({{1, 1, 1, 1}}, {3, 3, 3, 3});
    silent.maxit = 1;
    silent.tell = false;
    silent.run(quiet.io);
    EXPECT_TRUE(silent.ierr);
    EXPECT_EQ(quiet.con.text(), "");
    EXPECT_EQ(quiet.log, "");
}

TEST_F(PoissonTest, ZeroColumnMakesTheStartSingular) {
    for (bool tell : {true, false}) {
        TestIo t;
        Fit f({{1, 1, 1}, {0, 0, 0}}, {1, 2, 3});
        f.tell = tell;
        f.run(t.io);
        EXPECT_TRUE(f.ierr);
        EXPECT_TRUE(f.untouched());
        EXPECT_EQ(f.loglik, 7.0);
        EXPECT_EQ(t.con.text(), tell ? k159 + k221 : "");
        EXPECT_EQ(t.log, tell ? k159 + k221 : "");
    }
}

TEST_F(PoissonTest, SingularScoringStepEndsTheFit) {
    // The start fit overshoots so far that the means of every row where the
    // predictor is not zero underflow: the information matrix of the first
    // step has a row of zeros. The fit stops there as a failure.
    Fit f({{1, 1, 1, 1}, {-53, -41, 53, -13}}, {636018, 0, 3, 171725});
    f.run(io);
    EXPECT_TRUE(f.ierr);
    EXPECT_TRUE(f.untouched());
    EXPECT_EQ(window(), k159 + k221);
}

TEST_F(PoissonTest, AZeroEstimateIsAnEstimate) {
    // Counts whose start fit is exactly zero: counts of 1 have logarithm 0,
    // and a count of 0 enters the start as ln 0.5 = -ln 2 beside counts of 2.
    // The estimate is zero as well; the fit reports it, without message 222.
    // References: R 4.2.2, glm(y ~ ..., family = poisson); the standard
    // errors at the means of 1 are 1 / sqrt(n) for the constant alone, and
    // (1, sqrt(2.5)) for the counts 0, 2, 0, 2 at x = 1, 1, 2, 2 (R:
    // 0.99999999991948774, 1.58113882995688892).
    struct Case {
        const char* what;
        std::vector<std::vector<double>> x;
        std::vector<double> y, se;
    } cases[] = {
        {"counts all 1", {{1, 1, 1}}, {1, 1, 1}, {0.57735026917612731}},
        {"counts 0 and 2", {{1, 1}}, {0, 2}, {0.70710678112961645}},
        {"counts 0, 2, 0, 2 on a predictor", {{1, 1, 2, 2}, {1, 1, 1, 1}}, {0, 2, 0, 2}, {1.0, 1.5811388300841898}},
    };
    for (const Case& c : cases) {
        for (bool tell : {true, false}) {
            SCOPED_TRACE(c.what);
            TestIo t;
            Fit f(c.x, c.y);
            f.tell = tell;
            f.run(t.io);
            EXPECT_FALSE(f.ierr);
            EXPECT_FALSE(f.no_finite);
            for (std::size_t k = 0; k < c.se.size(); ++k) {
                EXPECT_NEAR(f.b[k + 1], 0.0, 1e-12);
                EXPECT_NEAR(f.se[k + 1], c.se[k], 1e-8);
            }
            EXPECT_EQ(t.con.text(), "");
            EXPECT_EQ(t.log, "");
        }
    }
    // Message 222 is kept for a start fit that failed: a singular start
    // matrix whose stand-in inverse gives a solution of zeros.
    Fit f({{1, 1, 1}, {0, 0, 0}}, {1, 1, 1});
    f.run(io);
    EXPECT_TRUE(f.ierr);
    EXPECT_TRUE(f.untouched());
    EXPECT_EQ(window(), k159 + k221 + k222);
}

TEST_F(PoissonTest, DependentColumnsAreRefusedAsSingular) {
    // Columns that depend on one another without a column of zeros: the
    // start matrix is singular, yet its factorisation goes through on
    // rounding, and the iterations would report runaway estimates (32768,
    // 16384, -32768 for the first set). R 4.2.2's glm finds the first set of
    // rank 2 and reports the estimate of p2 as NA (aliased). The fit fails
    // with message 159, as least squares refuses the same columns.
    struct Case {
        const char* what;
        std::vector<std::vector<double>> x;
        std::vector<double> y;
    } cases[] = {
        {"p2 = 2 - 2 p1 beside the constant", {{1, 1, 0, 1}, {0, 0, 2, 0}, {1, 1, 1, 1}}, {1, 2, 5, 0}},
        {"a column repeated", {{0.5, 1.5, 2.5, 3}, {0.5, 1.5, 2.5, 3}, {1, 1, 1, 1}}, {3, 1, 4, 1}},
        {"x3 = x1 + x2 / 3, no constant", {{1, 2, 3, 4, 5}, {3, 0, 6, 3, 9}, {2, 2, 5, 5, 8}}, {2, 0, 4, 3, 9}},
    };
    for (const Case& c : cases) {
        for (bool tell : {true, false}) {
            SCOPED_TRACE(c.what);
            TestIo t;
            Fit f(c.x, c.y);
            f.tell = tell;
            f.run(t.io);
            EXPECT_TRUE(f.ierr);
            EXPECT_FALSE(f.no_finite);
            EXPECT_TRUE(f.untouched());
            EXPECT_EQ(f.loglik, 7.0);
            EXPECT_EQ(t.con.text(), tell ? k159 : "");
            EXPECT_EQ(t.log, tell ? k159 : "");
        }
    }
    // A predictor far from 0 against its spread is all but the constant
    // (2e-6 of its squared length is left beside it), yet independent: an
    // ordinary fit. R: glm(y ~ x, family = poisson), x = 1000..1004, slope
    // 0.37384767734275415 (fitted on x - 1000), constant -373.50734780294306.
    Fit f({{1000, 1001, 1002, 1003, 1004}, std::vector<double>(5, 1.0)}, {1, 3, 2, 5, 6});
    f.run(io);
    EXPECT_FALSE(f.ierr);
    EXPECT_NEAR(f.b[1], 0.37384767734275415, 1e-6);
    EXPECT_NEAR(f.b[2], -373.50734780294306, 1e-3);
    EXPECT_EQ(window(), "");
}

TEST_F(PoissonTest, TinyCountsStartAsCountsOfZero) {
    // A positive count far below 1 has a logarithm far below that of a count
    // of 0 in the start fit (ln 1e-300 = -690.8): started there, the scoring
    // steps stopped on the deviance rule at (-68.97, 68.56), no maximum. The
    // fit must reach the maximum, which for such counts is all but that of
    // counts of 0. References: statsmodels 0.13.5, GLM(y, X,
    // family=Poisson()).fit(tol=1e-14); coefficients slope, constant.
    const std::vector<double> x5 = {1, 2, 3, 4, 5}, x6 = {1, 2, 3, 4, 5, 6};
    struct Case {
        std::vector<double> x, y;
        double slope, constant;
    } cases[] = {
        {x5, {2.5, 0.5, 0.1, 1e-300, 3}, 0.04101347182646403, 0.07412895103829809},
        {x5, {2.5, 0.5, 0.1, 1e-100, 3}, 0.04101347182646403, 0.07412895103829809},
        {x5, {2.5, 0.5, 0.1, 1e-12, 3}, 0.04101347182653914, 0.07412895103823047},
        {x5, {2.5, 0.5, 0.1, 1e-6, 3}, 0.04101354723967437, 0.07412888255166361},
        {x5, {2.5, 0.5, 0.1, 1e-3, 3}, 0.04108887299134112, 0.07406048243785768},
        {x5, {2.5, 0.5, 0.1, 0, 3}, 0.04101347182646403, 0.07412895103829809},
        {x6, {1e-200, 4, 1e-200, 2, 1e-200, 1}, -0.1235982902711471, 0.5645704413867881},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y[3]);
        Fit f({c.x, std::vector<double>(c.x.size(), 1.0)}, c.y);
        f.run(io);
        EXPECT_FALSE(f.ierr);
        EXPECT_NEAR(f.b[1], c.slope, 1e-6);
        EXPECT_NEAR(f.b[2], c.constant, 1e-6);
    }
    EXPECT_EQ(window(), "");
}

TEST_F(PoissonTest, ExactStepOfZerosIsConvergence) {
    // Counts equal to their fitted means from the first step on: ln 4 and
    // ln 1 are reproduced exactly, so the first step is exactly zero: the fit
    // has converged, without message 221, even where the deviance rule could
    // not stop yet.
    Fit f({{1, 1, 0, 0}, {0, 0, 1, 1}}, {4, 4, 1, 1});
    f.maxit = 1;
    f.run(io);
    EXPECT_FALSE(f.ierr);
    EXPECT_DOUBLE_EQ(f.b[1], std::log(4.0));
    EXPECT_EQ(f.b[2], 0.0);
    EXPECT_EQ(window(), "");
}

TEST_F(PoissonTest, ValuesThatAreNotFiniteAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> x, y;
    } cases[] = {{{1, nan, 3}, {1, 2, 3}}, {{1, 2, 3}, {1, inf, 3}}, {{1, -inf, 3}, {nan, 2, 3}}};
    for (const Case& c : cases) {
        TestIo t;
        Fit f({{1, 1, 1}, c.x}, c.y);
        f.run(t.io);
        EXPECT_TRUE(f.ierr);
        EXPECT_TRUE(f.untouched());
        EXPECT_EQ(t.con.text(), k226);
    }
}

TEST_F(PoissonTest, CountsAllZeroHaveNoEstimate) {
    for (bool tell : {true, false}) {
        TestIo t;
        Fit f({{1, 1, 1}, {1, 2, 3}}, {0, 0, 0});
        f.tell = tell;
        f.run(t.io);
        EXPECT_TRUE(f.ierr);
        EXPECT_TRUE(f.untouched());
        EXPECT_EQ(t.con.text(), tell ? k197 : "");
    }
    // Equal counts other than 0 are an ordinary fit.
    Fit equal({{1, 1, 1}}, {2, 2, 2});
    equal.run(io);
    EXPECT_FALSE(equal.ierr);
    EXPECT_NEAR(equal.b[1], std::log(2.0), 1e-12);
}

TEST_F(PoissonTest, DevianceOfAModelWithoutAConstant) {
    // Without a constant the fitted means need not add up to the counts, so
    // the deviance's term mu - y does not cancel (dropped, the deviance would
    // be 1.61). Reference: R 4.2.2, glm(y ~ x - 1, family = poisson).
    Fit f({{0.5, 1, 1.5, 2, 2.5, 3}}, {1, 0, 2, 3, 2, 6});
    f.run(io);
    EXPECT_FALSE(f.ierr);
    EXPECT_NEAR(f.b[1], 0.49273879772870316, 1e-6);
    EXPECT_NEAR(f.se[1], 0.11303012936883018, 1e-6);
    EXPECT_NEAR(f.dev, 4.613933046358615, 1e-6);
    EXPECT_NEAR(f.loglik, 0.80497147742958763, 1e-6);
}

TEST_F(PoissonTest, NoFiniteEstimateWhenARateCanRunToZero) {
    // R 4.2.2's glm says "fitted rates numerically 0 occurred" and reports
    // estimates of 30 and more with standard errors in the millions
    // (statsmodels stops with PerfectSeparationError on the first set). The fit
    // fails without a message, whatever it ended with, and says why.
    const std::vector<double> one(6, 1.0);
    struct Case {
        const char* what;
        std::vector<std::vector<double>> x;
        std::vector<double> y;
    } cases[] = {
        {"the only count at the largest x", {{1, 2, 3, 4, 5, 6}, one}, {0, 0, 0, 0, 0, 3}},
        {"a dummy whose counts are all 0", {{1, 2, 3, 1, 2, 3}, {0, 0, 0, 1, 1, 1}, one}, {2, 1, 3, 0, 0, 0}},
        {"no constant, the only count at x = 0", {{0, 1, 2}}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int maxit : {30, 3}) {
            SCOPED_TRACE(c.what);
            TestIo t;
            Fit f(c.x, c.y);
            f.maxit = maxit;
            f.run(t.io);
            EXPECT_TRUE(f.ierr);
            EXPECT_TRUE(f.no_finite);
            EXPECT_TRUE(f.untouched());
            EXPECT_EQ(t.con.text(), "");
            EXPECT_EQ(t.log, "");
        }
    }
    // Zeros among counts that overlap them: an ordinary fit. R: constant
    // -2.06782829626476072, slope 0.55504792856712137.
    Fit f({{1, 2, 3, 4, 5, 6}, one}, {0, 1, 0, 2, 1, 4});
    f.run(io);
    EXPECT_FALSE(f.ierr);
    EXPECT_FALSE(f.no_finite);
    EXPECT_NEAR(f.b[1], 0.55504792856712137, 1e-5);
    EXPECT_NEAR(f.b[2], -2.06782829626476072, 1e-4);
    EXPECT_EQ(window(), "");
}

TEST_F(PoissonTest, DebugListsTheWorkingMatricesInTheLog) {
    Fit f({{1, 1, 1, 1}}, {0, 1, 3, 7});
    f.run(io, true);
    EXPECT_FALSE(f.ierr);
    const std::string& text = log();
    for (const char* line : {"X:\n", " 4 Rows; 1 Columns.\n", "Y\n", "ZTWZ:\n", "ZTWY:\n", "ZTWZ1:\n", "G:\n",
                             " \tat outer we are at iter, 1\n", "entering pred, g:\n", "IN Pred, ZTWZ:\n", " Iter: 1\n",
                             "Covariance matrix:\n", " \tat outer we are at iter, 2\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_LT(text.find("ZTWZ:\n"), text.find("entering pred, g:\n"));
    EXPECT_EQ(window(), "");
}

}  // namespace
}  // namespace quor
