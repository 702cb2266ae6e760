#include "stats/logistic.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double EPS = 0.0010000000474974513;

// 14 rows of two predictors and a 0/1 response. Reference: R 4.2.2,
// glm(y ~ x1 + x2, family = binomial), epsilon 1e-14.
const std::vector<double> kX1 = {0.5, 1.2, -0.3, 2.1, 0.8, -1.5, 1.9, 0.1, -0.7, 1.4, 2.6, -0.2, 0.9, -1.1};
const std::vector<double> kX2 = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7};
const std::vector<int> kY = {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0};
const double kConst = -5.091264413686015, kSlope1 = 3.2141186629737404, kSlope2 = 0.72042212731253807;
const double kSe[3] = {3.4493274039002055, 1.7394853984249441, 0.55584682164834498};
const double kDeviance = 9.503652306902076;
// sum (y - p)^2 / p at R's fitted p.
const double kChisqOverNP = 3.1750183925591227;

// One call of the fitter with its inputs and outputs.
struct Fit {
    std::vector<double> x;  // column-major, NOBS rows
    std::vector<int> s, n;
    int nobs = 0, k = 0;
    std::vector<double> start, beta, se;
    double chisq = -1, devnce = -1;
    int ndf = -5, ifault = -5;
    bool ierr = false;
    double limit = 100.0;
    bool clamp = true, debug = false, verbose = false;
    int maxit = 30;
    double eps = EPS;
    LSQ lsq;

    Fit(const std::vector<std::vector<double>>& columns, std::vector<int> successes, std::vector<int> trials)
        : s(std::move(successes)), n(std::move(trials)) {
        nobs = static_cast<int>(s.size());
        k = static_cast<int>(columns.size());
        for (const auto& c : columns) x.insert(x.end(), c.begin(), c.begin() + nobs);
        start.assign(static_cast<std::size_t>(k + 1), 0.0);
        start[0] = 1.0;  // the dispatch's least-squares start: constant 1, slopes 0
        beta.assign(static_cast<std::size_t>(k + 1), 7.0);
        se.assign(static_cast<std::size_t>(k + 1), 7.0);
    }
    void run(Io& io, MatRef<double> cov = {}, VecRef<double> fit = {}, VecRef<double> stdres = {}) {
        LogisticArgs a;
        a.NOBS = nobs;
        a.K = k;
        a.X = MatRef<const double>(x.data(), nobs, k);
        a.S = VecRef<const int>(s.data(), nobs);
        a.N = VecRef<const int>(n.data(), nobs);
        a.STARTVALS = VecRef<const double>(start.data(), k + 1);
        a.MAXIT = maxit;
        a.EPS = eps;
        a.LIMIT = limit;
        a.CLAMP = clamp;
        a.DEBUG = debug;
        a.VERBOSE = verbose;
        a.IERR = ierr;
        a.CHISQ = chisq;
        a.DEVNCE = devnce;
        a.BETA = vec_ref(beta);
        a.SE_BETA = vec_ref(se);
        a.COV_BETA = cov;
        a.FIT = fit;
        a.STDRES = stdres;
        LOGISTIC(io, lsq, a);
        ierr = a.IERR;
        ifault = a.IFAULT;
        ndf = a.NDF;
        chisq = a.CHISQ;
        devnce = a.DEVNCE;
    }
};

Fit reference_fit() { return Fit({kX1, kX2}, kY, std::vector<int>(14, 1)); }

// A numbered error as ERRMESS shows it: the text padded to 80 characters.
std::string error_line(const std::string& code, const std::string& text) {
    return " ERROR #" + code + ": " + text + std::string(80 - text.size(), ' ') + "\n";
}

class LogisticTest : public IoTest {};

TEST_F(LogisticTest, MatchesAnIndependentFit) {
    Fit f = reference_fit();
    std::vector<double> cov(9, 7.0), fitted(14, 7.0), stdres(14, 7.0);
    f.run(io, MatRef<double>(cov.data(), 3, 3), vec_ref(fitted), vec_ref(stdres));
    EXPECT_EQ(f.ifault, 0);
    EXPECT_FALSE(f.ierr);
    EXPECT_EQ(f.ndf, 11);
    // Converged to the tolerance the dispatch passes: the deviance no longer
    // falls by 0.001, and the standard errors are those of the last
    // iteration's weights.
    EXPECT_NEAR(f.beta[0], kConst, 1e-3);
    EXPECT_NEAR(f.beta[1], kSlope1, 1e-3);
    EXPECT_NEAR(f.beta[2], kSlope2, 1e-3);
    EXPECT_NEAR(f.devnce, kDeviance, 1e-6);
    EXPECT_NEAR(f.chisq, kChisqOverNP, 1e-3);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(f.se[j], kSe[j], 0.015 * kSe[j]);
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(cov[j * 3 + j], f.se[j] * f.se[j]);
    EXPECT_EQ(cov[1], cov[3]);
    for (int i = 0; i < 14; ++i) {
        const double eta = f.beta[0] + f.beta[1] * kX1[i] + f.beta[2] * kX2[i];
        EXPECT_NEAR(fitted[i], 1.0 / (1.0 + std::exp(-eta)), 1e-12);
        EXPECT_TRUE(std::isfinite(stdres[i]));
    }
    EXPECT_EQ(log(), "");
    EXPECT_EQ(window(), "");
}

TEST_F(LogisticTest, TightToleranceReachesTheReferenceClosely) {
    Fit f = reference_fit();
    f.eps = 1e-13;
    f.run(io);
    EXPECT_EQ(f.ifault, 0);
    EXPECT_NEAR(f.beta[0], kConst, 1e-8);
    EXPECT_NEAR(f.beta[1], kSlope1, 1e-8);
    EXPECT_NEAR(f.beta[2], kSlope2, 1e-8);
    // The Pearson dispersion is below 1 (0.819), so the standard errors are
    // the unscaled ones of the information matrix.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(f.se[j], kSe[j], 1e-6 * kSe[j]);
}

TEST_F(LogisticTest, RefusesDataItCannotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<std::vector<double>> x;
        std::vector<int> s, n;
        int ifault, ndf;
    } cases[] = {
        {{{1, 2}, {3, 5}}, {0, 1}, {1, 1}, 1, -1},  // NOBS = K
        {{{1}}, {1}, {1}, 1, -1},                   // one row
        {{{1, 2, 3}}, {0, 1, 0}, {1, -1, 1}, 2, 1},  // negative trials
        {{{1, 2, 3}}, {0, 0, 0}, {1, 0, 1}, 2, 1},   // a row of no trials
        {{{1, 2, 3}}, {0, -1, 0}, {1, 1, 1}, 3, 1},  // negative successes
        {{{1, 2, 3}}, {0, 2, 0}, {1, 1, 1}, 4, 1},   // more successes than trials
        {{{5, 5, 5}}, {0, 1, 0}, {1, 1, 1}, 5, 1},   // a constant predictor
        {{{-2e4, -2e4, -2e4}}, {0, 1, 0}, {1, 1, 1}, 5, 1},  // a constant predictor below -9999
        {{{1, NAN, 3}}, {0, 1, 0}, {1, 1, 1}, 9, 1},  // not a number
        {{{1, inf, 3}}, {0, 1, 0}, {1, 1, 1}, 9, 1},  // infinite
        {{{1, 2, 3}}, {0, 0, 0}, {1, 1, 1}, 10, 1},   // no success anywhere
        {{{1, 2, 3}}, {1, 2, 1}, {1, 2, 1}, 10, 1},   // every trial a success
    };
    for (const Case& c : cases) {
        Fit f(c.x, c.s, c.n);
        f.run(io);
        EXPECT_EQ(f.ifault, c.ifault) << c.x[0][0];
        EXPECT_EQ(f.ndf, c.ndf);
        EXPECT_EQ(f.beta[1], c.ifault == 5 ? 0.0 : 7.0);  // nothing estimated
        EXPECT_FALSE(f.ierr);
    }
    EXPECT_EQ(window(), "");
    EXPECT_EQ(log(), "");
}

TEST_F(LogisticTest, CollinearPredictorsAreFaultSixWithTheirNotes) {
    std::vector<double> twice;
    for (double v : kX1) twice.push_back(2.0 * v);
    Fit f({kX1, twice}, kY, std::vector<int>(14, 1));
    f.verbose = true;
    f.run(io);
    EXPECT_EQ(f.ifault, 6);
    EXPECT_EQ(log(), " Variable number      2 is linearly dependent upon earlier variables\n");
    EXPECT_EQ(window(), "");
}

TEST_F(LogisticTest, NoDegreesOfFreedomLeaveTheStandardErrorsAlone) {
    // Three grouped rows, three coefficients, every proportion strictly
    // between 0 and 1: the fit reproduces them.
    Fit f({{0.0, 1.0, 3.0}, {1.0, 0.0, 2.0}}, {1, 1, 1}, {2, 3, 4});
    f.maxit = 50;
    std::vector<double> fitted(3, 7.0);
    f.run(io, {}, vec_ref(fitted));
    EXPECT_EQ(f.ndf, 0);
    EXPECT_TRUE(f.ifault == 0 || f.ifault < 0) << f.ifault;
    EXPECT_NEAR(fitted[0], 0.5, 1e-3);
    EXPECT_NEAR(fitted[1], 1.0 / 3.0, 1e-3);
    EXPECT_NEAR(fitted[2], 0.25, 1e-3);
    EXPECT_NE(f.devnce, -1.0);
    EXPECT_NE(f.chisq, -1.0);
    EXPECT_EQ(f.se, std::vector<double>(3, 7.0));
}

TEST_F(LogisticTest, IterationLimitEndsWithFaultEightAndTheLastEstimates) {
    Fit once = reference_fit(), none = reference_fit(), twice = reference_fit(), full = reference_fit();
    once.maxit = 1;
    none.maxit = 0;
    twice.maxit = 2;
    once.run(io);
    none.run(io);
    twice.run(io);
    full.run(io);
    EXPECT_EQ(once.ifault, 8);
    EXPECT_EQ(none.ifault, 8);
    EXPECT_EQ(twice.ifault, 8);
    EXPECT_EQ(none.beta, once.beta);    // both stop after one iteration
    EXPECT_NE(twice.beta, once.beta);   // the second iteration was taken
    EXPECT_NE(twice.beta, full.beta);   // but not the ones needed to converge
    EXPECT_EQ(twice.se, std::vector<double>(3, 7.0));
    EXPECT_EQ(twice.chisq, -1.0);
    EXPECT_GT(twice.devnce, 0.0);
}

TEST_F(LogisticTest, RunawayLinearPredictor) {
    // A start slope of 100 on x = 6 gives eta = 600 in the start predictions.
    for (bool clamp : {true, false}) {
        for (bool verbose : {true, false}) {
            TestIo t;
            Fit f({{1, 2, 6, 3}}, {0, 1, 1, 0}, {1, 1, 1, 1});
            f.start = {0.0, 100.0};
            f.clamp = clamp;
            f.verbose = verbose;
            f.maxit = 3;
            f.run(t.io);
            const std::string grew = "Predictions grew too large.\n";
            if (clamp) {
                EXPECT_FALSE(f.ierr);
                EXPECT_EQ(t.log.rfind(grew, 0) == 0, verbose) << t.log;
                if (!verbose) {
                    EXPECT_EQ(t.log, "");
                }
            } else {
                const std::string e225 = error_line("225", "Internal overflow in computation; logistic routine.");
                EXPECT_TRUE(f.ierr);
                EXPECT_EQ(f.ifault, 0);
                EXPECT_EQ(t.con.text(), e225);
                EXPECT_EQ(t.log, e225);
            }
        }
    }
}

TEST(LogisticBound, MagnitudeBoundKeepsTheSign) {
    struct Case {
        double beta, range, expected;
    } cases[] = {
        {150.0, 200.0, 100.0},  {150.0, 50.0, 150.0},   {-150.0, 200.0, -100.0},
        {-150.0, 50.0, -150.0}, {50.0, 200.0, 50.0},    {-0.5, 300.0, -0.5},
    };
    for (const Case& c : cases) EXPECT_EQ(bounded_coefficient(c.beta, c.range, 100.0), c.expected) << c.beta;
}

TEST_F(LogisticTest, SeparatedDataTendToInfinity) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6};
    const std::vector<int> y = {0, 0, 0, 1, 1, 1};
    Fit unclamped({x}, y, std::vector<int>(6, 1));
    unclamped.limit = 50.0;
    unclamped.clamp = false;
    unclamped.verbose = true;
    unclamped.run(io);
    EXPECT_EQ(unclamped.ifault, 7);
    EXPECT_GT(std::fabs(unclamped.beta[1]) * 5.0, 50.0);
    const std::string note = " Coefficient for variable no.   1 tending to infinity\n";
    EXPECT_EQ(log(), note);

    // With CLAMP the fit goes on and ends; the note is written once. The
    // responses are separated, so whatever it ended with is no estimate.
    TestIo t;
    Fit clamped({x}, y, std::vector<int>(6, 1));
    clamped.limit = 50.0;
    clamped.verbose = true;
    clamped.run(t.io);
    EXPECT_EQ(clamped.ifault, 11);
    EXPECT_EQ(t.log, note);
    EXPECT_EQ(clamped.se, std::vector<double>(2, 7.0));
}

TEST_F(LogisticTest, BoundedCoefficientsNeverHangTheStepHalving) {
    // Separated rows on a wide predictor with a tight bound: the slope is
    // bounded, and the bounded estimates lie above the deviance the halving
    // compares with, so no halved correction is ever accepted. After 30
    // halvings the fit ends with the bounded estimates, long before the
    // iteration limit; they are no estimate of separated rows (fault 11).
    const std::vector<double> x = {0, 100, 200, 300, 400, 500};
    const std::vector<int> y = {0, 0, 0, 1, 1, 1};
    Fit many({x}, y, std::vector<int>(6, 1)), few({x}, y, std::vector<int>(6, 1));
    many.limit = few.limit = 0.01;
    many.maxit = 1000;
    few.maxit = 6;
    many.run(io);
    few.run(io);
    EXPECT_EQ(many.ifault, 11);
    EXPECT_EQ(few.ifault, 11);
    EXPECT_EQ(many.beta[1], 0.01);
    EXPECT_EQ(many.beta, few.beta);
    EXPECT_EQ(many.devnce, few.devnce);
}

TEST_F(LogisticTest, NoFiniteEstimateOfSeparatedResponses) {
    // R 4.2.2's glm says "fitted probabilities numerically 0 or 1 occurred"
    // for the separated sets and reports estimates of 30 to 460 with standard
    // errors in the millions (statsmodels: PerfectSeparationError). Whatever
    // the fit ended with, separated rows have no estimate: fault 11, no line
    // in the log, the standard errors not written. Both clamping and the
    // iteration limit are tried, as every way a fit can end.
    const std::vector<double> k10 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        const char* what;
        std::vector<std::vector<double>> x;
        std::vector<int> y;
    } cases[] = {
        {"complete, y = 1 exactly when x > 5", {k10}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
        {"quasi-complete, both at x = 4 only", {{1, 2, 3, 4, 4, 5, 6, 7}}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"by x1 + x2 > 7, by neither alone", {{1, 3, 2, 5, 4, 6, 2, 7}, {4, 1, 2, 2, 5, 3, 6, 1}},
         {0, 0, 0, 0, 1, 1, 1, 1}},
        {"a dummy whose rows all have y = 0", {{1, 2, 3, 4, 5, 1, 2, 3}, {0, 0, 0, 0, 0, 1, 1, 1}},
         {0, 1, 0, 1, 1, 0, 0, 0}},
        {"two rows", {{1, 2}}, {1, 0}},
    };
    for (const Case& c : cases) {
        for (int maxit : {30, 5}) {
            SCOPED_TRACE(c.what);
            TestIo t;
            Fit f(c.x, c.y, std::vector<int>(c.y.size(), 1));
            f.maxit = maxit;
            f.verbose = false;
            f.run(t.io);
            EXPECT_EQ(f.ifault, 11) << maxit;
            EXPECT_FALSE(f.ierr);
            EXPECT_EQ(f.se, std::vector<double>(f.k + 1, 7.0));
            EXPECT_EQ(t.log, "");
        }
    }
    // One response out of order: an ordinary fit. R: constant
    // -7.1590106804158635, slope 1.3016383055301570, deviance 5.0180174095658643.
    Fit f({k10}, {0, 0, 0, 0, 1, 0, 1, 1, 1, 1}, std::vector<int>(10, 1));
    f.eps = 1e-13;
    f.run(io);
    EXPECT_EQ(f.ifault, 0);
    EXPECT_NEAR(f.beta[0], -7.1590106804158635, 1e-7);
    EXPECT_NEAR(f.beta[1], 1.3016383055301570, 1e-7);
    EXPECT_NEAR(f.devnce, 5.0180174095658643, 1e-9);
}

TEST_F(LogisticTest, APredictorFarFromZeroHasItsOwnRange) {
    // Values -1e6 + 0.001 k, k = 1..10, and the same near +1e6: the spread of
    // each is 0.009, and a slope of 1301.6 moves the linear predictor by 11.7
    // over it, no runaway. Reference: R 4.2.2, glm(y ~ k, family = binomial),
    // epsilon 1e-14: slope 1.3016383055301570 per unit of k, so per unit of
    // x 1000 times that; deviance 5.0180174095658643.
    const std::vector<int> y = {0, 0, 0, 0, 1, 0, 1, 1, 1, 1};
    for (double centre : {-1e6, 1e6}) {
        SCOPED_TRACE(centre);
        std::vector<double> x;
        for (int k = 1; k <= 10; ++k) x.push_back(centre + 0.001 * k);
        TestIo t;
        Fit f({x}, y, std::vector<int>(10, 1));
        f.verbose = true;
        f.run(t.io);
        EXPECT_EQ(f.ifault, 0);
        EXPECT_NEAR(f.beta[1], 1301.6383055301570, 0.05);
        EXPECT_NEAR(f.devnce, 5.0180174095658643, 1e-5);
        EXPECT_EQ(t.log, "");  // no coefficient tending to infinity
    }
}

TEST(LogisticWarning, NonConvergenceLine) {
    TestIo t;
    warn_logistic_not_converged(t.io);
    const std::string line = " Logistic fit did not converge within the iteration limit; its last estimates were kept.\n";
    EXPECT_EQ(t.con.text(), line);
    EXPECT_EQ(t.log, line);
}

}  // namespace
}  // namespace quor
