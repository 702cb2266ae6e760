/*
 * Checks the tests made on a response and on a design before a model is fitted. CHECKDV takes one
 * variable out of a data matrix into DV, CHECKDV2 judges responses already in DV, and CHECKIV
 * drops design columns without spread and renumbers the columns that have a role. The two fixtures
 * fill a ResponseCheckArgs, make the call and copy the output fields into a Result, while window()
 * and log() hold the messages. Since those texts accumulate, the loops over cases clear them
 * before each call.
 */
#include "stats/response_checks.h"

#include <cmath>
#include <limits>
#include <vector>

#include "stats/io_fixture.h"
#include "stats/message_text.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;
// The complete expected outputs. Tests join them in the order of reporting: E167 + E197 means that
// the model test speaks before the variance test.
const std::string W60 = numbered(" WARNING # 60: ", "Not all DV values >0; Replaced.");
const std::string E167 = numbered(" ERROR #167: ", "This variable has too many values for the current model.");
const std::string E168 =
    numbered(" ERROR #168: ", "This variable has impermissable negative values given the current model.");
const std::string E197 = numbered(" ERROR #197: ", "Lack of variance in dependent variable.");

class CheckDvTest : public IoTest {
protected:
    // CHECKDV on the responses as variable 2 of 3 (row capacity 3 of VARS).
    struct Result {
        // Holds the storage that the DV argument refers to during the call, so it is sized to the
        // number of rows beforehand.
        std::vector<double> dv;
        bool err, dichot, novar;
        double dmin, dmax;
    };
    Result check(const std::vector<double>& resp, int model, bool logflag = false, bool quiet = false) {
        const int n = static_cast<int>(resp.size());
        std::vector<double> vars(static_cast<std::size_t>(3 * n), 5.0);
        // Each case is one column of three variables, so variable 2 of case i (from 0) lies at 3 *
        // i + 1. The other variables stay at 5.0.
        for (int i = 0; i < n; ++i) vars[static_cast<std::size_t>(3 * i + 1)] = resp[static_cast<std::size_t>(i)];
        Result r{std::vector<double>(static_cast<std::size_t>(n)), false, false, false, 0, 0};
        ResponseCheckArgs a;
        a.VARS = MatRef<const double>(vars.data(), 3, n);
        a.IVAR = 2;
        a.DV = vec_ref(r.dv);
        a.NROWS = n;
        a.XMISS = MISS;
        a.MODEL = model;
        a.LOGFLAG = logflag;
        a.QUIET = quiet;
        CHECKDV(io, a);
        r.err = a.ERRFLAG;
        r.dichot = a.DICHOT;
        r.dmin = a.DMIN;
        r.dmax = a.DMAX;
        r.novar = a.NOVAR;
        return r;
    }
};

// Models 3 and 4 need a largest value exactly 1 above the smallest: 0, 0.5, 1 passes and 0, 1, 2
// does not. Models 0, 1 and 13 refuse negative values, and model 6 has neither test. A constant
// response fails the variance test under models 3 and 6 alike.
TEST_F(CheckDvTest, ModelTestsAndTheirMessages) {
    struct Case {
        std::vector<double> y;
        int model;
        bool err, dichot, novar;
        // The same text is expected in the window and in the log; empty means that nothing may be
        // printed.
        std::string messages;
    } cases[] = {
        {{1, 2, MISS, 1}, 3, false, true, false, ""},  // two values a unit apart suit the logistic model
        {{0, 0.5, 1}, 3, false, true, false, ""},      // the distinct values are not counted
        {{0, 1, 2}, 4, true, false, false, E167},
        {{5, 5, 5}, 3, true, false, true, E167 + E197},
        {{5, 5, 5}, 6, true, false, true, E197},
        {{3, -1, 4}, 0, true, false, false, E168},
        {{3, -1, 4}, 1, true, false, false, E168},
        {{3, -1, 4}, 13, true, false, false, E168},  // the own Poisson fitter takes no negative counts
        {{0, 5000000, 7}, 13, false, false, false, ""},  // and has no upper limit
        {{3, -1, 4}, 6, false, false, false, ""},
        {{MISS, MISS}, 6, false, false, false, ""},   // nothing present passes unless logistic or probit
        {{MISS, MISS}, 4, true, false, false, E167},
        // Responses far from 0 have their own range.
        {{2e7, 2e7}, 6, true, false, true, E197},
        {{-3e6, -3e6, MISS}, 6, true, false, true, E197},
        {{1e7, 1e7 + 1, 1e7}, 3, false, true, false, ""},
        {{-2e6 - 1, -2e6}, 4, false, true, false, ""},
    };
    // The cases far from 0 guard against extremes that keep their start values. With a minimum
    // stuck at 9999999, the constant 2e7 would seem to vary; with a maximum stuck at -999999, so
    // would the constant -3e6.
    for (auto& c : cases) {
        t.con.clear_text();
        t.log.clear();
        Result r = check(c.y, c.model);
        SCOPED_TRACE(c.model);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.dichot, c.dichot);
        EXPECT_EQ(r.novar, c.novar);
        EXPECT_EQ(window(), c.messages);
        EXPECT_EQ(log(), c.messages);
    }
    Result none = check({MISS, MISS}, 6);
    // With no value present the extremes keep their start values, so DMIN is larger than DMAX. A
    // caller can't treat them as a range.
    EXPECT_EQ(none.dmin, 9999999.0);
    EXPECT_EQ(none.dmax, -999999.0);
    // Under QUIET a constant response is still marked in NOVAR but no longer raises ERRFLAG.
    Result quiet = check({5, 5}, 6, false, true);
    EXPECT_TRUE(quiet.novar);
    EXPECT_FALSE(quiet.err);
}

// Both 0 and -3 become the same constant and share a single warning. The missing code is negative
// too, but it must be recognised first and pass through unchanged. DMIN and DMAX are expected in
// the original units, -3 and 10, not as logarithms.
TEST_F(CheckDvTest, LogOptionReplacesValuesAtOrBelowZeroWithOneWarning) {
    Result r = check({10, 0, MISS, -3}, 6, true);
    EXPECT_EQ(r.dv[0], std::log(10.0));
    EXPECT_EQ(r.dv[1], -18.42068099975586);
    EXPECT_EQ(r.dv[2], MISS);
    EXPECT_EQ(r.dv[3], -18.42068099975586);
    EXPECT_EQ(r.dmin, -3.0);
    EXPECT_EQ(r.dmax, 10.0);
    EXPECT_FALSE(r.err);
    EXPECT_EQ(window(), W60);
    EXPECT_EQ(log(), W60);
}

class CheckDv2Test : public IoTest {
protected:
    struct Result {
        bool err, dichot, novar, allmiss;
        double dmin, dmax;
    };
    // Takes the responses by value, so DV refers to this local copy and the caller's cases can't
    // be altered. VARS and IVAR are left unset because the responses are handed over in DV
    // directly.
    Result check(std::vector<double> y, int model, bool quiet) {
        ResponseCheckArgs a;
        a.DV = vec_ref(y);
        a.NROWS = static_cast<int>(y.size());
        a.XMISS = MISS;
        a.MODEL = model;
        a.QUIET = quiet;
        CHECKDV2(io, a);
        // Filled by position, so the order must match the fields of Result.
        return {a.ERRFLAG, a.DICHOT, a.NOVAR, a.ALLMISS, a.DMIN, a.DMAX};
    }
};

// Unlike CHECKDV, a constant response under model 3 gives only E197, because the variance test
// comes first. QUIET silences both failures but treats their flags differently: no variance leaves
// ERRFLAG false, while a failed model test still sets it. Responses that are all missing set
// ALLMISS and not NOVAR.
TEST_F(CheckDv2Test, VarianceFirstAndAFailedModelTestAlwaysFlagged) {
    struct Case {
        std::vector<double> y;
        int model;
        bool quiet, err, novar, allmiss;
        std::string messages;
    } cases[] = {
        {{5, 5, 5}, 3, false, true, true, false, E197},  // no 167 before the variance test
        {{5, 5, 5}, 3, true, false, true, false, ""},
        {{4}, 6, true, false, true, false, ""},          // a single row
        {{4, MISS, MISS}, 6, true, false, true, false, ""},  // a single present value
        {{MISS, MISS}, 6, true, false, false, true, ""},
        {{0, 0.5, 2}, 3, false, true, false, false, E167},
        {{0, 0.5, 2}, 3, true, true, false, false, ""},   // quiet: no message, but the unit is not to be fitted
        {{1, -2, 3}, 13, true, true, false, false, ""},
        {{0, 1, 1}, 3, true, false, false, false, ""},
    };
    for (auto& c : cases) {
        t.con.clear_text();
        t.log.clear();
        Result r = check(c.y, c.model, c.quiet);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.novar, c.novar);
        EXPECT_EQ(r.allmiss, c.allmiss);
        EXPECT_EQ(window(), c.messages);
    }
}

// A unit's design of 3 rows and the given columns (row capacity 4, room for 6 columns).
struct Unit {
    explicit Unit(std::vector<std::vector<double>> cols) : ncol(static_cast<int>(cols.size())), data(24, 0.0) {
        for (int j = 1; j <= ncol; ++j)
            for (int i = 1; i <= 3; ++i) X()(i, j) = cols[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
    }
    // Makes a fresh reference to the same 4 * 6 = 24 values on each call, so col() sees what
    // CHECKIV moved.
    MatRef<double> X() { return MatRef<double>(data.data(), 4, 6); }
    std::vector<double> col(int j) { return {X()(1, j), X()(2, j), X()(3, j)}; }
    int ncol;
    std::vector<double> data;
};

TEST(CheckIvTest, MarksAndRemovesColumnsWithoutSpread) {
    Unit u({{1, 2, 3}, {4, 4, 4}, {7, 8, 9}, {5, MISS, MISS}, {0, 1, 1}});
    bool noiv = true;
    // Starts all true, so each false expected below must have been written.
    bool bad[5] = {true, true, true, true, true};
    int ncolnew = 0;
    ColumnRoles roles;
    roles.IRT = 5;
    CHECKIV(u.X(), 4, 6, 3, 5, MISS, noiv, VecRef<bool>(bad, 5), ncolnew, 5, roles);
    EXPECT_FALSE(noiv);
    EXPECT_EQ(ncolnew, 3);
    // Column 2 is constant and column 4 has a single present value, so neither has spread. Columns
    // 3 and 5 close up to places 2 and 3, and IRT follows from 5 to 3.
    EXPECT_EQ((std::vector<bool>(bad, bad + 5)), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(u.col(1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(u.col(2), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(u.col(3), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(roles.IRT, 3);
}

TEST(CheckIvTest, AColumnFarFromZeroIsJudgedByItsOwnValues) {
    // Constant columns beyond 99999999 in size have no spread; one that
    // varies there has.
    Unit u({{2e8, 2e8, 2e8}, {-5e8, MISS, -5e8}, {3e8, 3e8 + 1, 3e8}, {0, 1, 1}});
    bool noiv = true;
    bool bad[4] = {true, true, true, true};
    int ncolnew = 0;
    ColumnRoles roles;
    roles.IRT = 4;
    CHECKIV(u.X(), 4, 6, 3, 4, MISS, noiv, VecRef<bool>(bad, 4), ncolnew, 4, roles);
    EXPECT_FALSE(noiv);
    EXPECT_EQ(ncolnew, 2);
    // The missing entry in column 2 is skipped: the two values left are equal, so the column goes.
    // Column 3 stays for a difference of 1.
    EXPECT_EQ((std::vector<bool>(bad, bad + 4)), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(u.col(1), (std::vector<double>{3e8, 3e8 + 1, 3e8}));
}

TEST(CheckIvTest, ColumnsWithARoleAreExemptWhereverTheyStand) {
    // A library design: variable, intercept, constant variable, response, parameter column.
    Unit u({{1, 2, 3}, {1, 1, 1}, {6, 6, 6}, {0, 1, 0}, {2, 2, 2}});
    ColumnRoles roles;
    roles.intercept = 2;
    roles.IRT = 4;
    roles.IPAR = 5;
    bool noiv = true;
    // The reverse of the expected result in each place, so no entry can pass by being left alone.
    bool bad[5] = {true, true, false, true, true};
    int ncolnew = 0;
    CHECKIV(u.X(), 4, 6, 3, 5, MISS, noiv, VecRef<bool>(bad, 5), ncolnew, 0, roles);
    EXPECT_EQ((std::vector<bool>(bad, bad + 5)), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(ncolnew, 4);
    EXPECT_FALSE(noiv);
    // The intercept stands before the removed column 3 and keeps its place; the response and the
    // parameter column stand behind it and each move down by one. Both constant columns with a
    // role survive.
    EXPECT_EQ(roles.intercept, 2);
    EXPECT_EQ(roles.IRT, 3);
    EXPECT_EQ(roles.IPAR, 4);
    EXPECT_EQ(u.col(3), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(u.col(4), (std::vector<double>{2, 2, 2}));

    // Only the intercept and the response left: no independent variable.
    Unit v({{4, 4, 4}, {1, 1, 1}});
    ColumnRoles r2;
    r2.intercept = 2;
    bool bad2[2];
    CHECKIV(v.X(), 4, 6, 3, 2, MISS, noiv, VecRef<bool>(bad2, 2), ncolnew, 0, r2);
    // The constant first column goes and the intercept moves from 2 to 1. It is kept but does not
    // count as an independent variable, hence NOIV with one column left.
    EXPECT_TRUE(noiv);
    EXPECT_EQ(ncolnew, 1);
    EXPECT_EQ(r2.intercept, 1);
}

TEST(CheckIvTest, TheCountColumnBehindTheDesignMovesWithIt) {
    Unit u({{3, 3, 3}, {1, 2, 3}, {0, 1, 1}, {2, 1, 1}});
    ColumnRoles roles;
    roles.IRT = 3;
    roles.IFRQ = 4;
    bool noiv = false, bad[3];
    int ncolnew = 0;
    // The design has 3 columns and the counts stand in column 4, outside it. They get no entry in
    // the marks and are not in NCOLNEW, yet they must close up with the rest to stay directly
    // behind the design.
    CHECKIV(u.X(), 4, 6, 3, 3, MISS, noiv, VecRef<bool>(bad, 3), ncolnew, 3, roles);
    EXPECT_EQ(ncolnew, 2);
    EXPECT_EQ(roles.IRT, 2);
    EXPECT_EQ(roles.IFRQ, 3);
    EXPECT_EQ(u.col(3), (std::vector<double>{2, 1, 1}));
}

}  // namespace
}  // namespace quor
