/*
 * Runs the model dispatch on small designs and compares what comes back with independent
 * estimates, exact message texts and sentinel values. A Unit lays its columns out in one array,
 * passes them to ALL_MODS through an argument record and copies the changed scalars back, so that
 * a second fit on the same Unit starts from the state the first one left. The remaining tests call
 * three helpers directly: SETNEFS for choosing effect columns, FIXTOVREN for turning a fit and its
 * fault code into a table, and MAKE_RESID for residuals.
 */
#include "stats/fitting_dispatch.h"

#include <cmath>
#include <vector>

#include "stats/io_fixture.h"
#include "stats/message_text.h"

namespace quor {
namespace {

// Larger than the ten rows of the longest design, so columns lie 12 apart whatever NOBS is; code
// that stepped by NOBS instead would read wrong values.
constexpr int LDX = 12;
constexpr int LDC = 6;
// Prefilled into outputs; finding it afterwards proves that a slot was not written.
constexpr double UNTOUCHED = 42.0;

const std::string E157 = numbered(" ERROR #157: ", "Unaccountable regression error.");
const std::string E158 = numbered(" ERROR #158: ", "An independent variable was constant; eliminate and redo.");
const std::string E159 = numbered(" ERROR #159: ", "Singular matrix resulted, perhaps from permutation.");

using V = std::vector<double>;

// One unit's design (row capacity LDX, LDC columns) and what ALL_MODS returns.
struct Unit {
    // The columns are stored one after another, LDX apart: row index 2 of column index 1 lands at
    // 1 * 12 + 2 = 14. Each column needs at least as many values as y, and there may be at most
    // LDC columns and LDX rows. Inside the initializers y is the parameter, not the member.
    Unit(std::vector<V> cols, V y) : nobs(static_cast<int>(y.size())), ncol(static_cast<int>(cols.size())), y(y) {
        for (int j = 0; j < ncol; ++j)
            for (int i = 0; i < nobs; ++i) x[static_cast<std::size_t>(j * LDX + i)] = cols[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
    }
    // ALL_MODS with the model step's settings; returns IERR.
    bool fit(int model, bool tell = true, bool ownlogit = true) {
        // Local storage is enough, because the views into it are used only until fit returns.
        std::vector<int> nvef(LDC), indef(LDC);
        AllModsArgs a;
        a.X = MatRef<const double>(x.data(), LDX, LDC);
        a.Y = VecRef<const double>(y.data(), nobs);
        a.NOBS = nobs;
        a.NCOL = ncol;
        a.MODEL = model;
        // Zero names no column, and the last one is then taken as the response.
        a.IRT = roles_irt;
        a.IFRQ = ifrq;
        a.IFIX = ifix;
        a.IPAR = ipar;
        a.OWNLOGIT = ownlogit;
        a.STARTMETHOD = 1;
        a.LIMIT = 100.0;
        a.MAXIT = maxit;
        a.VERBOSE = true;
        a.TELL = tell;
        a.B = vec_ref(b);
        a.NEF = -1;
        a.NVEF = vec_ref(nvef);
        a.INDEF = vec_ref(indef);
        a.NBSWITCH1 = nbswitch1;
        a.LOGLIK = loglik;
        a.RESID = vec_ref(resid);
        ALL_MODS(t.io, work, a);
        // The column count is handed back because the dispatch takes it as an in-out value;
        // SETNEFS, for one, can raise it.
        ncol = a.NCOL;
        nbswitch1 = a.NBSWITCH1;
        loglik = a.LOGLIK;
        // True means that the unit was not fitted.
        return a.IERR;
    }
    int nobs, ncol;
    V x = V(LDX * LDC, 0.0), y;
    V b = V(LDC, UNTOUCHED), resid = V(LDX, 0.0);
    double loglik = UNTOUCHED;
    // Role columns are numbered from 1, and 0 means that the design has no such column.
    int ifrq = 0, ifix = 0, ipar = 0, roles_irt = 0, maxit = 30;
    bool nbswitch1 = false;
    TestIo t;
    // Must stay declared before work, which is constructed from it; members are initialized in
    // order of declaration.
    StartValueGenerator starts{5};
    FitWorkspace work{starts};
};

const V kX = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// The 1 at x = 3 lies below the 0s at 4, 5 and 8, so no cut on x separates the classes and the
// logistic and probit estimates are finite.
const V kYb = {0, 0, 1, 0, 0, 1, 1, 0, 1, 1};
const V kOnes10 = V(10, 1.0);
const V kXp = {1, 2, 3, 4, 5, 6, 7, 8};
const V kYp = {0, 1, 1, 3, 2, 5, 4, 7};
const V kOnes8 = V(8, 1.0);

// Reference estimates from R's lm and glm on the same data (glm's default
// convergence criterion; the negative binomial with theta fixed, by a family
// of its own with variance mu + mu^2 / theta).
TEST(AllModsTest, LeastSquaresWritesOneCoefficientPerColumn) {
    Unit u({{1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 6, 5}, {1, 1, 1, 1, 1, 1}}, {1.1, 2.3, 2.9, 4.2, 5.1, 5.8});
    EXPECT_FALSE(u.fit(6));
    EXPECT_NEAR(u.b[0], 1.002083333333332993, 1e-13);
    EXPECT_NEAR(u.b[1], -0.064583333333333215, 1e-13);
    EXPECT_NEAR(u.b[2], 0.285416666666667929, 1e-13);
    // Three columns give three coefficients, and the fourth slot must stay as it was.
    EXPECT_EQ(u.b[3], UNTOUCHED);
    // Least squares marks the residuals with -9999 instead of computing them here.
    EXPECT_EQ(u.resid[0], -9999.0);
    EXPECT_EQ(u.loglik, UNTOUCHED);

    // Two equal predictors: the unit is reported unfitted, never with a coefficient near 1e20.
    Unit same({{1, 2, 4, 3}, {1, 2, 4, 3}, {1, 1, 1, 1}}, {2, 3, 5, 4});
    EXPECT_TRUE(same.fit(6));
    // A refused fit leaves the caller's coefficients alone.
    EXPECT_EQ(same.b[0], UNTOUCHED);
    EXPECT_EQ(same.t.con.text(), E159);
}

TEST(AllModsTest, OwnLogisticFitGivesTheSlopesThenTheConstant) {
    // glm(y ~ x, binomial): (Intercept) -2.44128795056697312, x 0.44387053646672237; deviance 10.866730017148875.
    Unit u({kX, kYb}, kYb);
    // The design has no column of ones: this fitter adds its own constant, which comes back behind
    // the slope, in the slot matching the response column.
    EXPECT_FALSE(u.fit(3));
    EXPECT_NEAR(u.b[0], 0.44387053646672237, 1e-4);
    EXPECT_NEAR(u.b[1], -2.44128795056697312, 1e-4);
    EXPECT_EQ(u.b[2], UNTOUCHED);
    // The log-likelihood is minus half the deviance, here about -5.433.
    EXPECT_NEAR(u.loglik, -0.5 * 10.866730017148875, 1e-4);
    EXPECT_TRUE(u.nbswitch1);
    EXPECT_EQ(u.resid[0], -9999.0);
    EXPECT_EQ(u.t.con.text(), "");
    // The estimates are kept for start-value method 4: constant first.
    ASSERT_GE(u.work.BSAVE.size(), 2u);
    EXPECT_EQ(u.work.BSAVE[0], u.b[1]);
    EXPECT_EQ(u.work.BSAVE[1], u.b[0]);

    // The library's logistic fit of the same data, with the constant as a column.
    Unit lib({kX, kOnes10, kYb}, kYb);
    EXPECT_FALSE(lib.fit(3, true, false));
    EXPECT_NEAR(lib.b[0], 0.44387053646672237, 1e-4);
    EXPECT_NEAR(lib.b[1], -2.44128795056697312, 1e-4);
    EXPECT_EQ(lib.b[2], UNTOUCHED);
}

TEST(AllModsTest, ALogisticFitAtTheIterationLimitKeepsItsLastEstimatesWithAWarning) {
    for (bool tell : {true, false}) {
        Unit u({kX, kYb}, kYb);
        u.maxit = 2;
        EXPECT_FALSE(u.fit(3, tell));
        EXPECT_NE(u.b[0], UNTOUCHED);
        EXPECT_NE(u.b[1], UNTOUCHED);
        // Guards the test itself: had two iterations been enough to converge, the warning path
        // would not have been exercised.
        EXPECT_GT(std::fabs(u.b[0] - 0.44387053646672237), 1e-6);
        EXPECT_EQ(u.t.con.text(),
                  tell ? " Logistic fit did not converge within the iteration limit; its last estimates were kept.\n" : "");
    }
}

TEST(AllModsTest, AConstantPredictorFailsTheLogisticFit) {
    for (bool tell : {true, false}) {
        // The column of ones is a fault only for the own logistic fitter, which already has a
        // constant. The library fit takes the same column as its constant.
        Unit u({kX, kOnes10, kYb}, kYb);
        EXPECT_TRUE(u.fit(3, tell));
        EXPECT_EQ(u.b[0], UNTOUCHED);
        EXPECT_EQ(u.t.con.text(), tell ? E158 : "");
    }
}

TEST(AllModsTest, OwnPoissonFitInColumnOrder) {
    // glm(y ~ x, poisson): (Intercept) -0.81932952768478517, x 0.34964739175047882;
    // sum of y ln(y / mu) 1.4401661770940222.
    Unit u({kXp, kOnes8}, kYp);
    // Here the constant is an ordinary column of ones, so the estimates follow the column order,
    // and the design carries no response column.
    EXPECT_FALSE(u.fit(13));
    EXPECT_NEAR(u.b[0], 0.34964739175047882, 1e-4);
    EXPECT_NEAR(u.b[1], -0.81932952768478517, 1e-4);
    EXPECT_EQ(u.b[2], UNTOUCHED);
    // With a constant in the model the fitted means sum to the counts at the maximum, so the
    // deviance is twice the sum of y ln(y / mu), and this too is minus half the deviance.
    EXPECT_NEAR(u.loglik, -1.4401661770940222, 1e-3);
    EXPECT_EQ(u.y, kYp);  // the fitter works on a copy of the counts
}

TEST(AllModsTest, LibraryFitsWithTheResponseAsTheLastColumn) {
    // The response is given twice, as y and as the last design column. ifix, ifrq and ipar say
    // which column is the offset, the frequency or the parameter; that column gets no coefficient,
    // so b[2] stays untouched in every case.
    struct Case {
        const char* what;
        int model;
        std::vector<V> cols;
        V y;
        int ifix, ifrq, ipar;
        double slope, constant;
    } cases[] = {
        {"Poisson", 0, {kXp, kOnes8, kYp}, kYp, 0, 0, 0, 0.34964739175047882, -0.81932952768478517},
        {"probit", 4, {kX, kOnes10, kYb}, kYb, 0, 0, 0, 0.2737112949262791, -1.5054121220945353},
        // Negative binomial, theta 2 from the parameter column, and 1.0 without one.
        {"negative binomial", 1, {kXp, kOnes8, V(8, 2.0), kYp}, kYp, 0, 0, 3, 0.38124729462252371,
         -0.98749409162913693},
        {"negative binomial, theta 1", 1, {kXp, kOnes8, kYp}, kYp, 0, 0, 0, 0.39596856966283972, -1.06524138835069193},
        // Poisson with offset log(exposure), exposure 1, 2, 1, 2, ...
        {"offset", 0,
         {kXp, kOnes8, {0, std::log(2.0), 0, std::log(2.0), 0, std::log(2.0), 0, std::log(2.0)}, kYp}, kYp, 3, 0, 0,
         0.30898953531640766, -1.02848413950487205},
        // Poisson with frequencies 1, 2, 1, 3, 1, 2, 2, 1.
        {"frequencies", 0, {kXp, kOnes8, {1, 2, 1, 3, 1, 2, 2, 1}, kYp}, kYp, 0, 3, 0, 0.30265531726098766,
         -0.46834928804160841},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit u(c.cols, c.y);
        u.ifix = c.ifix;
        u.ifrq = c.ifrq;
        u.ipar = c.ipar;
        EXPECT_FALSE(u.fit(c.model));
        // The fits stop at a relative change of the deviance of 1e-3, R's far later.
        EXPECT_NEAR(u.b[0], c.slope, 5e-3);
        EXPECT_NEAR(u.b[1], c.constant, 5e-3);
        EXPECT_EQ(u.b[2], UNTOUCHED);
        EXPECT_EQ(u.t.con.text(), "");
    }
    // The library's residuals come back: y - mu, R's response residuals.
    Unit u({kXp, kOnes8, kYp}, kYp);
    ASSERT_FALSE(u.fit(0));
    // The first value can be checked by hand: mu = exp(-0.8193 + 0.3496) = 0.6252 and y = 0, which
    // gives -0.6252.
    const V r = {-0.62520096562246408, 0.11311037807421565, -0.25811258256220193, 1.21528267862199946,
                 -0.53174156381127036, 1.40855430204458187, -1.09470728992779609, -0.22718497033659801};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(u.resid[static_cast<std::size_t>(i)], r[static_cast<std::size_t>(i)], 1e-3);
}

TEST(AllModsTest, TheNegativeBinomialParameterColumnBeforeTheResponseIsFound) {
    // The design builder puts the parameter column behind the response: the response is then named.
    Unit u({kXp, kOnes8, kYp, V(8, 2.0)}, kYp);
    u.ipar = 4;
    // Without this the last column, the constant 2.0, would be taken as the response.
    u.roles_irt = 3;
    Unit v({kXp, kOnes8, V(8, 2.0), kYp}, kYp);
    v.ipar = 3;
    ASSERT_FALSE(u.fit(1));
    ASSERT_FALSE(v.fit(1));
    // Compared exactly: the order of the two columns may not change the arithmetic at all.
    EXPECT_EQ(u.b[0], v.b[0]);
    EXPECT_EQ(u.b[1], v.b[1]);
}

TEST(AllModsTest, CodesWithoutAFitterAndFailedLibraryFitsSetTheFlag) {
    for (int model : {7, 8, 9, 10, 11, 12, 2, 5}) {
        Unit u({kXp, kOnes8, kYp}, kYp);
        EXPECT_TRUE(u.fit(model)) << model;
        EXPECT_EQ(u.b[0], UNTOUCHED);
        EXPECT_EQ(u.t.con.text(), E157);
    }
    // Collinear effects in the library fit.
    Unit c({kXp, kXp, kOnes8, kYp}, kYp);
    EXPECT_TRUE(c.fit(0));
    EXPECT_EQ(c.t.con.text(), E159);
    Unit q({kXp, kXp, kOnes8, kYp}, kYp);
    EXPECT_TRUE(q.fit(0, false));
    EXPECT_EQ(q.t.con.text(), "");
    // A value that is not a number; more effects than rows.
    Unit n({{1, 2, std::nan(""), 4}, {1, 1, 1, 1}, {0, 1, 2, 1}}, {0, 1, 2, 1});
    EXPECT_TRUE(n.fit(0));
    EXPECT_EQ(n.t.con.text(), numbered(" ERROR #226: ", "Computation produced non-numerical value."));
    // Three effects, the fourth column being the response, but only two rows.
    Unit w({{1, 2}, {3, 1}, {1, 1}, {0, 1}}, {0, 1});
    EXPECT_TRUE(w.fit(4));
    EXPECT_EQ(w.t.con.text(), numbered(" ERROR #154: ", "Not enough observations for coefficients fitted."));
}

TEST(AllModsTest, AFitWithoutAFiniteEstimateFailsWithoutAMessageAndSaysWhy) {
    // y = 1 exactly when x > 5; the only count at the largest x.
    const V yb = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, yp = {0, 0, 0, 0, 0, 0, 0, 3};
    struct Case {
        int model;
        std::vector<V> cols;
        V y;
    } cases[] = {
        {3, {kX, yb}, yb},                 // own logistic: the predictor and the response
        {4, {kX, kOnes10, yb}, yb},        // probit
        {13, {kXp, kOnes8}, yp},           // own Poisson
        {0, {kXp, kOnes8, yp}, yp},        // library Poisson
        {1, {kXp, kOnes8, yp}, yp},        // negative binomial
    };
    for (const Case& c : cases) {
        for (bool tell : {true, false}) {
            SCOPED_TRACE(c.model);
            Unit u(c.cols, c.y);
            EXPECT_TRUE(u.fit(c.model, tell));
            // With the message text empty even when tell is true, this flag is what tells the
            // caller why the fit failed.
            EXPECT_TRUE(u.work.no_finite_estimate);
            EXPECT_EQ(u.b[0], UNTOUCHED);
            EXPECT_EQ(u.t.con.text(), "");
            // The next fit, with an estimate, clears the reason.
            Unit ordinary(c.cols, c.y);
            // Row index 2 takes the last response: a 1 at x = 3 below the 0s at 4 and 5, or a
            // count of 3 at x = 3. Either makes the estimate finite.
            ordinary.y[2] = c.y.back();
            // The response column inside the design must change along with y; the design of model
            // 13 has none.
            if (c.model != 13) ordinary.x[static_cast<std::size_t>((ordinary.ncol - 1) * LDX + 2)] = c.y.back();
            // The data go into the old Unit because its workspace still holds the raised flag; a
            // fresh one would not show that a fit clears it.
            u.y = ordinary.y;
            u.x = ordinary.x;
            EXPECT_FALSE(u.fit(c.model, tell));
            EXPECT_FALSE(u.work.no_finite_estimate);
        }
    }
}

// With crunched set, column 5 counts as an effect although ifrq names it, and the column count
// grows from 6 to 7 while the response stays at 6.
TEST(SetnefsTest, EffectsAreTheColumnsWithoutARole) {
    struct Case {
        int ncol, ifix, ipar, ifrq, irt;
        bool crunched;
        int nef, ncol_after, irt_after;
        std::vector<int> indef;
    } cases[] = {
        {6, 4, 0, 5, 0, false, 3, 6, 6, {1, 2, 3}},
        {6, 4, 0, 5, 0, true, 4, 7, 6, {1, 2, 3, 5}},
        {4, 0, 4, 0, 3, false, 2, 4, 3, {1, 2}},  // response before the parameter column
        {3, 0, 0, 0, 9, false, 2, 3, 3, {1, 2}},  // a response column out of range means the last
    };
    for (auto& c : cases) {
        int nef = -1, ncol = c.ncol, irt = c.irt;
        std::vector<int> nvef(8, 0), indef(8, 0);
        SETNEFS(nef, ncol, c.ifrq, c.ifix, vec_ref(nvef), vec_ref(indef), c.ipar, c.crunched, irt);
        EXPECT_EQ(nef, c.nef);
        EXPECT_EQ(ncol, c.ncol_after);
        EXPECT_EQ(irt, c.irt_after);
        EXPECT_EQ(std::vector<int>(indef.begin(), indef.begin() + nef), c.indef);
        EXPECT_EQ(std::vector<int>(nvef.begin(), nvef.begin() + nef), std::vector<int>(static_cast<std::size_t>(nef), 1));
    }
}

// Codes 0, -2 and 8 produce a table, 8 with a warning if tell is set; the other codes listed set
// IERR and write no table. K goes in as 3 and becomes 4 only when a model 3 table gains its
// constant row.
TEST(FixtovrenTest, TableOfAnOwnFitAndItsFaults) {
    const V btovren = {0.5, 1.0, 0.0, -3.0};  // the constant first
    const V seb = {0.25, 0.5, 1.0, 1.5};
    struct Case {
        int ifault, model;
        bool tell;
        bool ierr;
        int k_after;
        std::string messages;
    } cases[] = {
        {0, 3, true, false, 4, ""},
        {-2, 3, true, false, 4, ""},
        {8, 3, true, false, 4, " Logistic fit did not converge within the iteration limit; its last estimates were kept.\n"},
        {8, 3, false, false, 4, ""},
        {0, 13, true, false, 3, ""},
        {1, 3, true, true, 3, numbered(" ERROR #154: ", "Not enough observations for coefficients fitted.")},
        {5, 3, true, true, 3, E158},
        {6, 3, true, true, 3, E159},
        {7, 3, true, true, 3, numbered(" WARNING # 63: ", "Some parameter grew too large; convergencewas assumed.")},
        {3, 3, true, true, 3, E157},
        {9, 3, true, true, 3, E157},
        {10, 3, true, true, 3, numbered(" ERROR #197: ", "Lack of variance in dependent variable.")},
        {5, 3, false, true, 3, ""},
    };
    for (auto& c : cases) {
        TestIo t;
        V coef(LDC * 4, UNTOUCHED), bsave(LDC + 1, UNTOUCHED);
        CoefficientTableArgs a;
        a.MODEL = c.model;
        a.IFAULT = c.ifault;
        a.DEV = 7.0;
        a.BTOVREN = VecRef<const double>(btovren.data(), 4);
        a.SEB = VecRef<const double>(seb.data(), 4);
        a.TELL = c.tell;
        a.K = 3;
        a.NCOEF = -1;
        a.LOGLIK = UNTOUCHED;
        a.COEF = MatRef<double>(coef.data(), LDC, 4);
        a.BSAVE = vec_ref(bsave);
        FIXTOVREN(t.io, a);
        const bool ierr = a.IERR;
        const int k = a.K, ncoef = a.NCOEF;
        const double loglik = a.LOGLIK;
        SCOPED_TRACE(c.ifault);
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_EQ(k, c.k_after);
        EXPECT_EQ(t.con.text(), c.messages);
        // Written for model 3 even on a fault: -DEV / 2 = -7 / 2 = -3.5. Model 13 leaves it alone.
        EXPECT_EQ(loglik, c.model == 3 ? -3.5 : UNTOUCHED);
        if (c.ierr) {
            EXPECT_EQ(coef[0], UNTOUCHED);
            EXPECT_EQ(bsave[0], UNTOUCHED);
            continue;
        }
        // Rows: estimate, standard error, z, p; the constant last (not for model 13).
        EXPECT_EQ((V{coef[0], coef[LDC], coef[2 * LDC], coef[3 * LDC]}), (V{1.0, 0.5, 2.0, coef[3 * LDC]}));
        // The two-sided normal tail probability at z = 2.
        EXPECT_NEAR(coef[3 * LDC], 0.0455003, 1e-6);
        EXPECT_EQ(coef[3 * LDC + 1], 1.0);  // z = 0
        EXPECT_EQ(coef[2], -3.0);
        EXPECT_EQ(coef[3], c.model == 3 ? 0.5 : UNTOUCHED);
        EXPECT_EQ(ncoef, c.model == 3 ? 4 : -1);
        // BSAVE keeps the order of BTOVREN, constant first, whereas the table puts it last; for
        // model 13 the first slot is skipped.
        EXPECT_EQ(bsave[0], c.model == 3 ? 0.5 : UNTOUCHED);
        EXPECT_EQ(bsave[3], -3.0);
    }
}

TEST(MakeResidTest, ResidualsOfTheColumnsOrOfTheLastCoefficient) {
    V x = {1, 2, 3, 0, 1, 1, 1, 0};  // row capacity 4: columns (1, 2, 3) and (1, 1, 1)
    V y = {2, 4, 5, 9};
    V b = {1.5, 0.5, 3.0};
    V resid(4, UNTOUCHED);
    // Each residual is y - (1.5 * x + 0.5): 2 - 2, 4 - 3.5 and 5 - 5. The fourth row, with y = 9,
    // is beyond the rows in use and must not be written.
    MAKE_RESID(MatRef<const double>(x.data(), 4, 2), vec_ref(y), 4, 3, 3, 2, vec_ref(b), 0, false, vec_ref(resid));
    EXPECT_EQ(resid, (V{0.0, 0.5, 0.0, UNTOUCHED}));
    // With the flag set the columns are ignored and the last coefficient, 3.0, is subtracted from
    // each y: 2 - 3, 4 - 3 and 5 - 3.
    MAKE_RESID(MatRef<const double>(x.data(), 4, 2), vec_ref(y), 4, 3, 3, 2, vec_ref(b), 0, true, vec_ref(resid));
    EXPECT_EQ(resid, (V{-1.0, 1.0, 2.0, UNTOUCHED}));
}

}  // namespace
}  // namespace quor
