/*
 * Runs DCTGLM on small designs and compares its estimates, standard errors, residuals,
 * log-likelihood and status with values fixed in the tables. The Glm fixture holds a design by
 * columns; its run() joins them into one matrix, derives the arguments a test left unset, fills
 * the outputs with 7.0, makes the call and copies the scalar results back. Tests then read the
 * output arrays through accessors numbered from 1. Overrides must be set before run(), and because
 * run() changes the fixture, the tables are run on copies.
 */
#include "platform/glm_fitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quor {
namespace {

// This is the single-precision value nearest 0.001 written out as a double. Together with 30
// iterations it forms the dispatch's settings, far looser than the fixture's own 1e-12 and 100.
constexpr double EPS = 0.0010000000474974513;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A design laid out as the dispatch lays it out: effect columns, then the
// offset, parameter and frequency columns where given, the response last.
struct Glm {
    // The tests use 0 for Poisson, 1 for negative binomial, 3 for logit and 4 for probit; 2, 5, 13
    // and -1 must be refused as unknown.
    int model;
    std::vector<std::vector<double>> effects;
    std::vector<double> y;
    // An empty vector means the design has no such column, and run() then passes 0 as its column
    // number.
    std::vector<double> offset{}, theta{}, freq{};

    // Arguments the dispatch passes as they are; a test may change them.
    int maxit = 100;
    double eps = 1e-12;
    // A value of -1 means the test has not chosen one, so run() derives it. Zero counts as a
    // choice: irt = 0 reaches DCTGLM as it is, which is how the case without a response is made.
    int irt = -1, ifrq = -1, ifix = -1, ipar = -1, nef = -1;
    std::vector<int> nvef{}, indef{}, iadd{};

    // Outputs.
    static constexpr int kLd = 8;
    // The starting values are ones a successful fit would not report, so a count that DCTGLM
    // failed to set shows up as -1.
    int ncol = 0, nobs = 0, nclval = -1, ncoef = -1, nrmiss = -1;
    double loglik = 7.0;
    std::vector<double> x{}, coef{}, cov{}, xmean{}, casestat{}, gr{};

    // Lays the columns end to end, numbered from 1. Three effects with an offset and frequencies
    // give effects 1 to 3, offset 4, frequency 5 and response 6, with ipar 0. A second run on the
    // same object would keep the numbers derived by the first and pass in its log-likelihood
    // instead of 7.0, so each fit needs a fresh copy.
    GlmStatus run() {
        nobs = static_cast<int>(y.size());
        x.clear();
        for (const auto& e : effects) x.insert(x.end(), e.begin(), e.end());
        int col = static_cast<int>(effects.size());
        // Appends one optional column and gives its number to the matching argument. A number the
        // test has already set is kept even when the column is present, so that a wrong one can be
        // passed on purpose.
        auto add = [&](const std::vector<double>& v, int& number) {
            if (v.empty()) {
                if (number < 0) number = 0;
                return;
            }
            x.insert(x.end(), v.begin(), v.end());
            col += 1;
            if (number < 0) number = col;
        };
        add(offset, ifix);
        add(theta, ipar);
        add(freq, ifrq);
        x.insert(x.end(), y.begin(), y.end());
        col += 1;
        ncol = col;
        // The response goes in last, so its number equals the column count. With two effects and
        // nothing else that is 3, hence the refusal cases that use 3 for a clash and 4 for a
        // number past the end.
        if (irt < 0) irt = ncol;
        if (nef < 0) nef = static_cast<int>(effects.size());
        // One column per effect is the plain case; a 2 here asks for an interaction, which DCTGLM
        // is expected to refuse.
        if (nvef.empty()) nvef.assign(static_cast<std::size_t>(nef), 1);
        if (indef.empty())
            for (int e = 1; e <= nef; ++e) indef.push_back(e);
        // A 1 lets the row take part in the fit, a 0 leaves it out.
        if (iadd.empty()) iadd.assign(static_cast<std::size_t>(nobs), 1);
        // The fill value lets a test tell what was written from what was not: after a refusal the
        // outputs must still read 7.0, and after a fit so must the rows of COEF beyond the last
        // effect.
        coef.assign(kLd * 4, 7.0);
        cov.assign(kLd * kLd, 7.0);
        xmean.assign(kLd, 7.0);
        gr.assign(kLd, 7.0);
        casestat.assign(static_cast<std::size_t>(nobs) * 5, 7.0);
        GlmArgs a;
        // The matrix is column-major with nobs rows per column, which is why the columns could
        // simply be appended to x one after another.
        a.X = MatRef<const double>(x.data(), nobs, ncol);
        a.NOBS = nobs;
        a.NCOL = ncol;
        a.MODEL = model;
        a.IRT = irt;
        a.IFRQ = ifrq;
        a.IFIX = ifix;
        a.IPAR = ipar;
        a.IADD = VecRef<const int>(iadd.data(), nobs);
        a.NEF = nef;
        a.NVEF = VecRef<const int>(nvef.data(), static_cast<int>(nvef.size()));
        a.INDEF = VecRef<const int>(indef.data(), static_cast<int>(indef.size()));
        a.MAXIT = maxit;
        a.EPS = eps;
        a.COEF = MatRef<double>(coef.data(), kLd, 4);
        a.COV = MatRef<double>(cov.data(), kLd, kLd);
        a.CASE = MatRef<double>(casestat.data(), nobs, 5);
        a.XMEAN = vec_ref(xmean);
        a.GR = vec_ref(gr);
        a.ALGLIK = loglik;
        a.NRMISS = nrmiss;
        const GlmStatus status = DCTGLM(a);
        // The array results arrive through the references into coef, cov and the others, but these
        // scalars live in the argument block and have to be copied out. That happens whatever the
        // status, so a refusal that leaves ALGLIK alone brings the 7.0 back.
        nclval = a.NCLVAL;
        ncoef = a.NCOEF;
        loglik = a.ALGLIK;
        nrmiss = a.NRMISS;
        return status;
    }
    // COEF has kLd rows and four columns, in the order estimate, standard error, z and p-value,
    // and e counts from 1. With kLd of 8, the z of effect 2 is at index 2 * 8 + 2 - 1 = 17.
    double estimate(int e) const { return coef[e - 1]; }
    double se(int e) const { return coef[kLd + e - 1]; }
    double z(int e) const { return coef[2 * kLd + e - 1]; }
    double p(int e) const { return coef[3 * kLd + e - 1]; }
    // Residuals fill the second column of CASE, so with ten rows the first one is at index 10.
    double residual(int i) const { return casestat[static_cast<std::size_t>(nobs) + i - 1]; }
};

// Counts on two predictors and a constant. Reference values: R 4.2.2 glm with
// epsilon 1e-14; negative binomial by glm with the family of variance
// mu + mu^2 / theta (checked against a direct maximisation of dnbinom).
const std::vector<double> kU1 = {0.2, 1.1, 2.3, 0.7, 1.8, 3.0, 2.5, 0.4, 1.5, 2.9};
const std::vector<double> kU2 = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
const std::vector<double> kOne10(10, 1.0);
const std::vector<double> kCounts = {1, 2, 6, 1, 5, 12, 9, 0, 3, 10};
// An offset is added to the log of the mean, so these values multiply the fitted means by 1, 2 or
// 3.
const std::vector<double> kLogExposure = {0, std::log(2.0), 0, std::log(3.0), std::log(2.0),
                                          0, std::log(2.0), 0, std::log(3.0), std::log(2.0)};
// A frequency makes a row count that many times in the likelihood; the ten rows here stand for 15
// observations.
const std::vector<double> kCountFreq = {1, 2, 1, 1, 3, 1, 2, 1, 1, 2};

// 0/1 responses on two predictors and a constant.
const std::vector<double> kX1 = {0.5, 1.2, -0.3, 2.1, 0.8, -1.5, 1.9, 0.1, -0.7, 1.4, 2.6, -0.2, 0.9, -1.1};
const std::vector<double> kX2 = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7};
const std::vector<double> kOne14(14, 1.0);
// The 0s and 1s overlap on the two predictors, which is what gives these rows finite estimates. A
// change to one value could separate them and turn the expected ok into no_finite_estimate.
const std::vector<double> kBinary = {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0};
const std::vector<double> kBinaryFreq = {1, 2, 1, 3, 1, 1, 2, 1, 4, 1, 1, 2, 1, 1};

// The estimates and standard errors follow the order of the effects, constant last. The arrays
// have three entries because each design in the table has two predictors and the constant.
struct Reference {
    const char* name;
    Glm glm;
    double b[3], se[3], loglik;
};

// These fits keep the fixture's tight tolerance, so that stopping early adds next to nothing to
// the differences measured against 1e-6.
TEST(GlmFitter, MatchesIndependentFits) {
    const Reference refs[] = {
        {"poisson",
         {0, {kU1, kU2, kOne10}, kCounts},
         {1.0718638385239112, 0.27663730504963369, -0.77394532125392668},
         {0.23053887032693154, 0.31374668171121434, 0.64968373330662699},
         -15.656383011681076},
        {"poisson, offset and frequencies",
         {0, {kU1, kU2, kOne10}, kCounts, kLogExposure, {}, kCountFreq},
         {1.1452306944465398, 0.246636141071197, -1.49011070281587},
         {0.19916137296290726, 0.24718123333619074, 0.55291755729604808},
         -27.483398918234926},
        {"negative binomial, theta 2",
         {1, {kU1, kU2, kOne10}, kCounts, {}, std::vector<double>(10, 2.0)},
         {1.0968545882689524, 0.35215899106210558, -0.86475120652507642},
         {0.34258900716000523, 0.5942210265202067, 0.85835697458743276},
         -20.845337058968227},
        {"negative binomial, no parameter column",
         {1, {kU1, kU2, kOne10}, kCounts},
         {1.1079185532253482, 0.38458304043420188, -0.90421334846374635},
         {0.41812844722821163, 0.75822326617783231, 1.0019121961851161},
         -23.232248668630852},
        // R: glm with the family of variance mu + mu^2 (theta 1), weights
        // and offset; statsmodels agrees to 1e-9.
        {"negative binomial, offset and frequencies",
         {1, {kU1, kU2, kOne10}, kCounts, kLogExposure, {}, kCountFreq},
         {1.1453866882200656, 0.3223780557376496, -1.4683568709356878},
         {0.38245155185886504, 0.60572562231146065, 0.90448775023212336},
         -37.526200859724952},
        {"logit",
         {3, {kX1, kX2, kOne14}, kBinary},
         {3.2141186629737404, 0.72042212731253807, -5.091264413686015},
         {1.7394853984249441, 0.55584682164834498, 3.4493274039002055},
         -4.751826153451038},
        {"logit, frequencies",
         {3, {kX1, kX2, kOne14}, kBinary, {}, {}, kBinaryFreq},
         {3.6578546177843982, 0.77301922064807715, -4.9609593177228097},
         {1.6082703513758774, 0.4623400439081769, 2.8001358296941632},
         -6.3021559787921415},
        {"probit",
         {4, {kX1, kX2, kOne14}, kBinary},
         {1.8994393454855256, 0.42726174845940607, -3.0427487959435568},
         {0.92957711885946837, 0.32111397298276378, 1.9458851686897338},
         -4.6760718093962295},
        {"probit, frequencies",
         {4, {kX1, kX2, kOne14}, kBinary, {}, {}, kBinaryFreq},
         {2.0455502781912624, 0.44009569550856326, -2.8568034008846417},
         {0.76823727445891576, 0.25649945539774394, 1.4983456201975092},
         -6.2702793984651528},
    };
    // The loop takes copies because run() writes into the fixture while the table is const.
    for (Reference ref : refs) {
        SCOPED_TRACE(ref.name);
        // A failure here ends the whole test, since the comparisons below would only read the fill
        // values.
        ASSERT_EQ(ref.glm.run(), GlmStatus::ok);
        EXPECT_EQ(ref.glm.ncoef, 3);
        EXPECT_EQ(ref.glm.nclval, 0);
        EXPECT_EQ(ref.glm.nrmiss, 0);
        for (int e = 1; e <= 3; ++e) {
            EXPECT_NEAR(ref.glm.estimate(e), ref.b[e - 1], 1e-6);
            EXPECT_NEAR(ref.glm.se(e), ref.se[e - 1], 1e-6);
            // The z value must come from the reported estimate and standard error themselves, so
            // it is held to a few units in the last place and not to the looser tolerance of the
            // fits.
            EXPECT_DOUBLE_EQ(ref.glm.z(e), ref.glm.estimate(e) / ref.glm.se(e));
            EXPECT_NEAR(ref.glm.gr[e - 1], 0.0, 1e-6);  // the score vanishes at the estimates
        }
        EXPECT_NEAR(ref.glm.loglik, ref.loglik, 1e-7);
        EXPECT_EQ(ref.glm.coef[3], 7.0);  // rows beyond NEF untouched
    }
}

TEST(GlmFitter, NoFiniteEstimateWhereTheLikelihoodKeepsRising) {
    // R 4.2.2's glm warns of fitted probabilities numerically 0 or 1, or of
    // rates numerically 0, and reports estimates of 30 and more with standard
    // errors in the millions; statsmodels stops with PerfectSeparationError
    // (also for the negative binomial). Both the tolerance of these tests and
    // the dispatch's are tried.
    const std::vector<double> k10 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, one8(8, 1.0), one6(6, 1.0);
    // The responses change from 0 to 1 between x = 5 and x = 6, so a steeper slope with its
    // threshold in that gap raises the likelihood without end.
    const std::vector<double> complete = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    const std::vector<double> x6 = {1, 2, 3, 4, 5, 6};
    // The last design has no constant: the rate at x = 0 stays exp(0) = 1 whatever the slope,
    // while the rates at 1 and 2, whose counts are 0, fall towards 0 as the slope goes to minus
    // infinity.
    const Glm cases[] = {
        {3, {k10, kOne10}, complete},
        {4, {k10, kOne10}, complete},
        {3, {{1, 2, 3, 4, 4, 5, 6, 7}, one8}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {4, {{1, 3, 2, 5, 4, 6, 2, 7}, {4, 1, 2, 2, 5, 3, 6, 1}, one8}, {0, 0, 0, 0, 1, 1, 1, 1}},
        // The row out of order has a frequency of 0: what is left is separated.
        {3, {{1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}}, {0, 0, 1, 1, 0}, {}, {}, {1, 1, 1, 1, 0}},
        {0, {x6, one6}, {0, 0, 0, 0, 0, 3}},
        {1, {x6, one6}, {0, 0, 0, 0, 0, 3}},
        {0, {{1, 2, 3, 1, 2, 3}, {0, 0, 0, 1, 1, 1}, one6}, {2, 1, 3, 0, 0, 0}},
        // An offset moves no direction of recession.
        {0, {x6, one6}, {0, 0, 0, 0, 0, 3}, {0, 0.5, 1, 0, 0.5, 1}},
        {1, {{0, 1, 2}}, {4, 0, 0}},
    };
    for (const Glm& c : cases) {
        // The answer must not depend on the settings: a loose tolerance could otherwise accept a
        // point on the endless climb as converged, and a tight one could end as no_convergence.
        for (bool dispatch : {false, true}) {
            Glm g = c;
            if (dispatch) {
                g.eps = EPS;
                g.maxit = 30;
            }
            SCOPED_TRACE(testing::Message() << "model " << g.model << ", counts " << g.y[0] << ".." << g.y.back());
            EXPECT_EQ(g.run(), GlmStatus::no_finite_estimate);
            // A refused fit must hand back neither half-finished estimates nor a log-likelihood.
            EXPECT_EQ(g.coef[0], 7.0);
            EXPECT_EQ(g.loglik, 7.0);
        }
    }
    // Rows that overlap: ordinary fits. R (statsmodels for the negative
    // binomial, theta 1): constant, then slope.
    const std::vector<double> overlap = {0, 0, 0, 0, 1, 0, 1, 1, 1, 1}, zeros = {0, 1, 0, 2, 1, 4};
    // These are the counterpart that guards against refusing too much. In overlap the responses at
    // x = 5 and x = 6 are swapped against complete, so no threshold splits them. The constant is
    // the first effect here, unlike in the other tables, so estimate(1) is the constant and
    // estimate(2) the slope.
    struct Ordinary {
        Glm glm;
        double constant, slope;
    } ordinary[] = {
        {{3, {kOne10, k10}, overlap}, -7.1590106804158635, 1.3016383055301570},
        {{4, {kOne10, k10}, overlap}, -4.29800836212787019, 0.78145606584143057},
        {{0, {one6, x6}, zeros}, -2.06782829626476072, 0.55504792856712137},
        {{1, {one6, x6}, zeros}, -2.0109303405148977, 0.54270970146911779},
    };
    for (Ordinary o : ordinary) {
        SCOPED_TRACE(o.glm.model);
        ASSERT_EQ(o.glm.run(), GlmStatus::ok);
        EXPECT_NEAR(o.glm.estimate(1), o.constant, 1e-7);
        EXPECT_NEAR(o.glm.estimate(2), o.slope, 1e-7);
    }
}

TEST(GlmFitter, ResidualsPValuesAndMeans) {
    Glm g{0, {kU1, kU2, kOne10}, kCounts};
    ASSERT_EQ(g.run(), GlmStatus::ok);
    // R: residuals y - fitted and Pr(>|z|) of summary().
    const double resid[10] = {0.24643141902367383,  0.50054021317856168,  -1.1561978429081146, 0.023363383583962061,
                              0.81273869749866101,  0.50805684847621535,  0.13286646456707629, -0.70807887519963619,
                              -0.035838738181293017, -0.32388157003909157};
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(g.residual(i), resid[i - 1], 1e-7);
    // The first p-value is about 3.3e-6, so it needs a much finer tolerance than the other two;
    // 1e-7 would already be 3 percent of it.
    EXPECT_NEAR(g.p(1), 3.3292713868847786e-06, 1e-10);
    EXPECT_NEAR(g.p(2), 3.7792724135632311e-01, 1e-7);
    EXPECT_NEAR(g.p(3), 2.3354967283455078e-01, 1e-7);
    // The means are over the rows: kU1 sums to 16.4 over ten rows, kU2 has five 1s among ten, and
    // the constant averages to itself.
    EXPECT_DOUBLE_EQ(g.xmean[0], 1.64);
    EXPECT_DOUBLE_EQ(g.xmean[1], 0.5);
    EXPECT_DOUBLE_EQ(g.xmean[2], 1.0);
    // The diagonal of COV lies kLd + 1 entries apart, at 0, 9 and 18, and holds the squares of the
    // reported standard errors.
    for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(g.cov[a * Glm::kLd + a], g.se(a + 1) * g.se(a + 1));

    // With the offset and frequencies the residual is still y - mean.
    Glm o{0, {kU1, kU2, kOne10}, kCounts, kLogExposure, {}, kCountFreq};
    ASSERT_EQ(o.run(), GlmStatus::ok);
    // Row 6 has offset 0, so its mean is exp(3.0 * 1.14523 - 1.49011), about 6.998, and 12 less
    // that is 5.002. Row 10 has offset log 2 and frequency 2: its mean of about 12.481 includes
    // the offset, but the residual 10 - 12.481 is not doubled by the frequency.
    EXPECT_NEAR(o.residual(6), 5.002301001451789, 1e-7);
    EXPECT_NEAR(o.residual(10), -2.4809750842385707, 1e-7);
}

// A unit as the model step hands it over: rows of predictor values and the
// response, the constant column added after the predictors.
Glm unit(int model, const std::vector<std::vector<double>>& rows) {
    // The last entry of each row is the response and the rest are predictors. The width is taken
    // from the first row, so there must be at least one row and all must be equally long. The row
    // {0.681701, -0.673117, 6} becomes the effects 0.681701, -0.673117 and 1, with response 6.
    const std::size_t predictors = rows.front().size() - 1;
    // Starts with one empty column per predictor and one more for the constant; the last pair of
    // braces is the empty response.
    Glm g{model, std::vector<std::vector<double>>(predictors + 1), {}};
    for (const auto& r : rows) {
        for (std::size_t j = 0; j < predictors; ++j) g.effects[j].push_back(r[j]);
        g.effects[predictors].push_back(1.0);
        g.y.push_back(r[predictors]);
    }
    return g;
}

TEST(GlmFitter, DispatchSettingsReachTheMaximum) {
    // With the dispatch's tolerance and iteration limit every unit below
    // converges, to the estimates of an independent fit within 1e-6 of their
    // size (of 0.1 near 0). Scoring, which the negative binomial's log link
    // and the probit do not suit, needed from 32 to more than 300 iterations
    // for the negative binomial units, and stopped the probit ones and the
    // Poisson ones of a poor condition up to 2e-3 of their size short of the
    // maximum.
    // Reference values: statsmodels 0.13.5 GLM (NegativeBinomial(alpha=1),
    // that is theta 1; Binomial with the probit link; Poisson), polished by
    // Newton steps to a step below 1e-9 of the estimates; the counts' figures
    // agree with a 50-digit Newton fit to 1e-13, the others with R 4.2.2 glm
    // to 2e-8. Estimates in the order of the effects, the constant last.
    struct Case {
        const char* name;
        Glm glm;
        std::vector<double> b;
    } cases[] = {
        {"negative binomial, the audited unit",
         unit(1, {{-0.004361, 0.626228, 1}, {-0.398224, 0.649244, 0}, {-0.520054, -0.308625, 1},
                  {1.243355, 1.550099, 2}, {-0.446926, 0.744509, 0}, {-0.487344, 1.163293, 0},
                  {0.992731, 0.135645, 2}, {1.933252, -0.693315, 6}, {1.976747, 1.334065, 5},
                  {-0.44966, 2.88173, 7}}),
         {0.867924400498353, 0.5672926910111533, -0.24673318329062535}},
        {"negative binomial, three predictors",
         unit(1, {{2.723682, 1.146909, -0.47826, 6}, {-0.89897, 1.097567, 1.526438, 17},
                  {-0.893446, 1.155792, -0.11746, 1}, {0.478358, 1.681429, 1.402733, 1},
                  {-0.355088, -0.596947, 0.373992, 1}, {1.435895, 1.48709, 0.713532, 0},
                  {-0.586659, 0.751875, -0.823441, 2}}),
         {0.06832371224940123, 0.14443582757003678, 0.5398022919025888, 0.9070276013269818}},
        {"negative binomial, over 300 scoring iterations",
         unit(1, {{-1.518679, 0.290539, -0.90559, 0}, {-0.862282, 1.436363, -0.331028, 3},
                  {0.95377, -0.086033, 0.707979, 0}, {1.431525, -1.547981, 0.99864, 17},
                  {0.754187, 0.24126, -0.267853, 1}, {-0.956275, -2.129313, 0.733126, 0},
                  {1.060117, 1.252779, 0.251611, 1}}),
         {0.5504865205689008, 0.21531178778427953, 1.10930122580234, 0.3590033703468336}},
        {"negative binomial, five rows and a count of 208",
         unit(1, {{-0.901856, 0.840376, 1}, {-1.668975, 0.452011, 6}, {-1.944946, 0.937096, 1},
                  {-0.478863, -0.002177, 208}, {-0.089054, -1.024367, 5}}),
         {2.941012431808024, 0.9609951631900738, 5.724865290205443}},
        {"negative binomial, a predictor far from 0",
         unit(1, {{60.121, -16.6812, 294}, {59.9974, -18.648, 7}, {59.9363, -38.1344, 0}, {60.0343, -25.5889, 1},
                  {59.8833, -37.2136, 1}, {60.0465, -37.5455, 0}, {59.9232, -41.1919, 0}}),
         {10.021271299359805, 0.24600273732682187, -593.4158292910123}},
        {"probit, one predictor",
         unit(4, {{-1.758634, 1}, {-1.278141, 1}, {-0.738825, 1}, {-0.793997, 1}, {-0.454526, 0}, {-0.325449, 1},
                  {2.068356, 1}}),
         {-0.008307655358846037, 1.0637263006878097}},
        {"probit, two predictors",
         unit(4, {{-1.066529, -1.197995, 0}, {0.661678, 0.440332, 0}, {-0.382661, -0.509612, 1},
                  {-1.157741, 0.066285, 1}, {-0.642245, -1.007504, 0}, {1.13564, -0.672733, 1},
                  {-1.076127, 0.116352, 1}, {1.277986, -0.121495, 1}, {0.875496, 0.621208, 1},
                  {-1.684502, 0.378648, 1}}),
         {0.006286267414830561, 0.9676021423364786, 0.7628266673383004}},
        // R 4.2.2 glm with epsilon 1e-14.
        {"probit, the fixture's rows", {4, {kX1, kX2, kOne14}, kBinary},
         {1.8994393454855256, 0.42726174845940607, -3.0427487959435568}},
        {"poisson, a predictor of small spread",
         unit(0, {{6.9688, 2}, {7.0436, 0}, {7.1086, 0}, {7.0609, 0}, {6.9735, 0}, {7.0212, 1}}),
         {-25.272312722982196, 176.32768859823736}},
        {"poisson, five rows",
         unit(0, {{0.681701, -0.673117, 6}, {-0.418216, 0.104477, 0}, {-0.110467, -0.812222, 6},
                  {0.170326, 0.145454, 0}, {-1.022245, -0.931385, 2}}),
         {4.711542063529702, -26.831047450870834, -19.4805376348147}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings must be replaced before run(), otherwise the fixture's tighter ones would
        // hide a fit that stops short.
        c.glm.eps = EPS;
        c.glm.maxit = 30;
        const GlmStatus status = c.glm.run();
        EXPECT_EQ(status, GlmStatus::ok);
        // Skips only this unit, whose estimates would be fill values, and lets the remaining ones
        // still be tried.
        if (status != GlmStatus::ok) continue;
        // The allowance grows with the estimate: about 5.9e-4 for the constant of -593.4, about
        // 1.1e-7 for the slope of 0.0063. The added 0.1 keeps it from shrinking to nothing for
        // estimates near 0.
        for (std::size_t e = 1; e <= c.b.size(); ++e)
            EXPECT_NEAR(c.glm.estimate(static_cast<int>(e)), c.b[e - 1], 1e-6 * (std::fabs(c.b[e - 1]) + 0.1));
    }
}

TEST(GlmFitter, RowsLeftOutCountAsMissing) {
    Glm all{0, {kU1, kU2, kOne10}, kCounts};
    Glm part = all;
    part.iadd.assign(10, 1);
    // Index 2 is the third row, which the accessors call row 3.
    part.iadd[2] = 0;
    ASSERT_EQ(part.run(), GlmStatus::ok);
    EXPECT_EQ(part.nrmiss, 1);
    // A row left out gets NaN as its residual, so it can be mistaken neither for a fitted row nor
    // for an entry that was never written.
    EXPECT_TRUE(std::isnan(part.residual(3)));
    // The same as the fit of the nine rows.
    Glm nine{0, {{}, {}, {}}, {}};
    // Builds the same design with the third row really absent, constant column included.
    for (int i = 0; i < 10; ++i) {
        if (i == 2) continue;
        nine.effects[0].push_back(kU1[i]);
        nine.effects[1].push_back(kU2[i]);
        nine.effects[2].push_back(1.0);
        nine.y.push_back(kCounts[i]);
    }
    ASSERT_EQ(nine.run(), GlmStatus::ok);
    // Leaving a row out by its flag must amount to the same fit as not having it, so the tolerance
    // is far below the 1e-6 used against outside references.
    for (int e = 1; e <= 3; ++e) EXPECT_NEAR(part.estimate(e), nine.estimate(e), 1e-12);
}

// Several cases start from a, one and y and change a single argument in a lambda called on the
// spot. The effects are then columns 1 and 2 and the response 3, so an effect list of {1, 3} hits
// the response; with an offset given, column 3 is the offset and the response moves to 4.
TEST(GlmFitter, StatusOfEveryRefusal) {
    const std::vector<double> a = {1, 2, 3, 4}, one = {1, 1, 1, 1}, y = {1, 0, 2, 5};
    struct Case {
        const char* name;
        Glm glm;
        // Some cases also fix which refusal comes first. Counts that are all zero or binomial
        // responses that are all 1 have no finite estimates either, yet must be reported as
        // bad_value, and frequencies that are all zero count as too few rows.
        GlmStatus status;
    } cases[] = {
        {"model 2", {2, {a, one}, y}, GlmStatus::unknown_model},
        {"model 5", {5, {a, one}, y}, GlmStatus::unknown_model},
        {"model 13", {13, {a, one}, y}, GlmStatus::unknown_model},
        {"model -1", {-1, {a, one}, y}, GlmStatus::unknown_model},
        {"no response", [&] { Glm g{0, {a, one}, y}; g.irt = 0; return g; }(), GlmStatus::bad_columns},
        {"response past the columns", [&] { Glm g{0, {a, one}, y}; g.irt = 4; return g; }(), GlmStatus::bad_columns},
        {"frequency on the response", [&] { Glm g{0, {a, one}, y}; g.ifrq = 3; return g; }(), GlmStatus::bad_columns},
        {"effect on the response", [&] { Glm g{0, {a, one}, y}; g.indef = {1, 3}; return g; }(), GlmStatus::bad_columns},
        {"effect on the offset", [&] { Glm g{0, {a, one}, y, a}; g.indef = {1, 3}; return g; }(), GlmStatus::bad_columns},
        {"interaction", [&] { Glm g{0, {a, one}, y}; g.nvef = {1, 2}; return g; }(), GlmStatus::bad_columns},
        {"no effect", [&] { Glm g{0, {a, one}, y}; g.nef = 0; return g; }(), GlmStatus::bad_columns},
        {"more effects than rows", {0, {a, one, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, y}, GlmStatus::too_few_rows},
        {"all rows left out", [&] { Glm g{0, {a, one}, y}; g.iadd = {0, 0, 0, 0}; return g; }(), GlmStatus::too_few_rows},
        {"all frequencies zero", {0, {a, one}, y, {}, {}, {0, 0, 0, 0}}, GlmStatus::too_few_rows},
        {"predictor not a number", {0, {{1, NaN, 3, 4}, one}, y}, GlmStatus::bad_value},
        {"infinite response", {0, {a, one}, {1, 0, Inf, 5}}, GlmStatus::bad_value},
        {"infinite offset", {0, {a, one}, y, {0, -Inf, 0, 0}}, GlmStatus::bad_value},
        {"negative count", {0, {a, one}, {1, -1, 2, 5}}, GlmStatus::bad_value},
        {"negative frequency", {0, {a, one}, y, {}, {}, {1, -1, 1, 1}}, GlmStatus::bad_value},
        {"binomial response 2", {3, {a, one}, {0, 1, 2, 1}}, GlmStatus::bad_value},
        {"theta 0", {1, {a, one}, y, {}, {2, 2, 0, 2}}, GlmStatus::bad_value},
        {"theta negative", {1, {a, one}, y, {}, {2, -1, 2, 2}}, GlmStatus::bad_value},
        {"all counts zero", {0, {a, one}, {0, 0, 0, 0}}, GlmStatus::bad_value},
        {"all binomial responses 1", {4, {a, one}, {1, 1, 1, 1}}, GlmStatus::bad_value},
        {"constant predictor beside the constant", {0, {{2, 2, 2, 2}, one}, y}, GlmStatus::singular},
        {"collinear predictors", {3, {a, {2, 4, 6, 8}, one}, {0, 1, 0, 1}}, GlmStatus::singular},
        {"zero column", {0, {a, {0, 0, 0, 0}, one}, y}, GlmStatus::singular},
        {"separated responses", {3, {a, one}, {0, 0, 1, 1}}, GlmStatus::no_finite_estimate},
        {"one iteration", [&] { Glm g{0, {a, one}, y}; g.maxit = 1; g.eps = 1e-15; return g; }(), GlmStatus::no_convergence},
        {"no iteration", [&] { Glm g{0, {a, one}, y}; g.maxit = 0; return g; }(), GlmStatus::no_convergence},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.glm.run(), c.status);
        // This holds for no_convergence too: a fit that runs out of iterations must not leave its
        // last step in the outputs.
        EXPECT_EQ(c.glm.coef[0], 7.0);
        EXPECT_EQ(c.glm.loglik, 7.0);
        // Index 1 is the second row of the first CASE column, so the case statistics are checked
        // for being untouched as well.
        EXPECT_EQ(c.glm.casestat[1], 7.0);
    }
}

}  // namespace
}  // namespace quor
