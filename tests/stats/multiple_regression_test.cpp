/*
 * Runs MULTREG on small designs and checks its coefficients, error flag, console text and run log.
 * Each test builds a Design, which holds the data and a result vector prefilled with 42.0, then
 * calls fit with a fresh TestIo. Successful fits are compared with outside reference values or
 * with normal_equations, which repeats the arithmetic on the same data. Failed fits must leave the
 * first coefficient at 42.0 and write the expected message.
 */
#include "stats/multiple_regression.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "matrix/lu.h"
#include "stats/io_fixture.h"
#include "stats/message_text.h"

namespace quor {
namespace {

const std::string E159 = numbered(" ERROR #159: ", "Singular matrix resulted, perhaps from permutation.");
const std::string E221 = numbered(" ERROR #221: ", "Unable to invert matrix.");
const std::string E226 = numbered(" ERROR #226: ", "Computation produced non-numerical value.");

// A design of the given columns with row capacity ld.
struct Design {
    // Columns are stored one after another, ld entries apart: with ld = 9 and six observations,
    // the second column starts at x[9] and x[6] to x[8] stay 0. ld must be at least the number of
    // observations, or columns overlap. b gets two entries more than there are coefficients, all
    // 42.0, so that a write past the end or after a failure shows.
    Design(std::vector<std::vector<double>> cols, std::vector<double> y, int ld)
        : nobs(static_cast<int>(y.size())), ncol(static_cast<int>(cols.size())), ld(ld),
          x(static_cast<std::size_t>(ld * ncol), 0.0), y(std::move(y)), b(static_cast<std::size_t>(ncol + 2), 42.0) {
        for (int j = 0; j < ncol; ++j)
            for (int i = 0; i < nobs; ++i)
                x[static_cast<std::size_t>(j * ld + i)] = cols[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
    }
    MatRef<const double> X() const { return MatRef<const double>(x.data(), ld, ncol); }
    bool fit(Io& io, bool debug, bool tell) {
        bool ierr = false;
        MULTREG(io, X(), VecRef<const double>(y.data(), nobs), nobs, ncol, ld, ncol + 2, vec_ref(b), debug, ierr, tell);
        return ierr;
    }
    // Members are initialised in this order: nobs needs the size of the argument y before it is
    // moved from, and x and b are sized from ncol.
    int nobs, ncol, ld;
    std::vector<double> x, y, b;
};

TEST(MultregTest, LeastSquaresAgreeWithAReferenceFit) {
    // lm(y ~ x1 + x2) in R: (Intercept) 0.285416666666667929, x1 1.002083333333332993, x2 -0.064583333333333215.
    Design d({{1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 6, 5}, {1, 1, 1, 1, 1, 1}}, {1.1, 2.3, 2.9, 4.2, 5.1, 5.8}, 9);
    TestIo t;
    EXPECT_FALSE(d.fit(t.io, false, true));
    EXPECT_NEAR(d.b[0], 1.002083333333332993, 1e-13);
    EXPECT_NEAR(d.b[1], -0.064583333333333215, 1e-13);
    EXPECT_NEAR(d.b[2], 0.285416666666667929, 1e-13);
    // The first entry past the three coefficients must keep its fill value.
    EXPECT_EQ(d.b[3], 42.0);
    EXPECT_EQ(t.con.text(), "");
    EXPECT_EQ(t.log, "");
}

// The coefficients by the normal equations taken step by step: X', X'X,
// its inverse, P = (X'X)^-1 X' and P y, each sum in ascending order.
std::vector<double> normal_equations(const Design& d) {
    // The order of the sums matters, since floating-point addition is not associative and the
    // caller compares the results for exact equality.
    const int n = d.nobs, p = d.ncol;
    std::vector<double> xt(static_cast<std::size_t>(p * n)), xtx(static_cast<std::size_t>(p * p)),
        inv(static_cast<std::size_t>(p * p)), pm(static_cast<std::size_t>(p * n)), b(static_cast<std::size_t>(p));
    std::vector<int> indx(static_cast<std::size_t>(p));
    MatRef<double> XT(xt.data(), p, n), XTX(xtx.data(), p, p), INV(inv.data(), p, p), P(pm.data(), p, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= p; ++j) XT(j, i) = d.X()(i, j);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += XT(i, k) * d.X()(k, j);
            XTX(i, j) = s;
        }
    TestIo t;
    bool ierr = false;
    INVERT(t.io, XTX, INV, vec_ref(indx), p, p, ierr, false, true);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int k = 1; k <= p; ++k) s += INV(i, k) * XT(k, j);
            P(i, j) = s;
        }
    for (int i = 1; i <= p; ++i) {
        double s = 0.0;
        for (int j = 1; j <= n; ++j) s += P(i, j) * d.y[static_cast<std::size_t>(j - 1)];
        b[static_cast<std::size_t>(i - 1)] = s;
    }
    return b;
}

TEST(MultregTest, ResultsAreThoseOfTheNormalEquationsBitForBit) {
    // The fixed seed repeats the data from run to run. Other standard libraries may draw other
    // normal values, which does no harm because the reference is computed from the same design.
    std::mt19937_64 g(7);
    std::normal_distribution<double> z;
    // A unit of three rows (fixed work buffers) and one of 350 rows and 8 columns (storage of its own).
    for (auto [n, p] : {std::pair{3, 2}, std::pair{350, 8}}) {
        std::vector<std::vector<double>> cols(static_cast<std::size_t>(p));
        std::vector<double> y;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < p - 1; ++j) cols[static_cast<std::size_t>(j)].push_back(z(g));
            cols[static_cast<std::size_t>(p - 1)].push_back(1.0);
            y.push_back(z(g));
        }
        Design d(cols, y, 350);
        TestIo t;
        ASSERT_FALSE(d.fit(t.io, false, true));
        // The reference also goes through INVERT, so this comparison covers the products and sums
        // around the inversion, not the inverse itself.
        std::vector<double> ref = normal_equations(d);
        for (int j = 0; j < p; ++j) EXPECT_EQ(d.b[static_cast<std::size_t>(j)], ref[static_cast<std::size_t>(j)]);
    }
}

// Here X'X has the rows (30, 30, 10), (30, 30, 10) and (10, 10, 4), which is exactly singular.
TEST(MultregTest, TwoEqualPredictorsLeaveTheUnitUnfitted) {
    Design d({{1, 2, 4, 3}, {1, 2, 4, 3}, {1, 1, 1, 1}}, {2, 3, 5, 4}, 4);
    // The inversion by itself does not notice: it returns entries near 1e20.
    {
        std::vector<double> xtx(9), inv(9);
        std::vector<int> indx(3);
        TestIo t;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                double s = 0.0;
                for (int k = 1; k <= 4; ++k) s += d.X()(k, i) * d.X()(k, j);
                xtx[static_cast<std::size_t>((j - 1) * 3 + i - 1)] = s;
            }
        // Starts true, so the false expected below has to come from INVERT.
        bool ierr = true;
        INVERT(t.io, MatRef<double>(xtx.data(), 3, 3), MatRef<double>(inv.data(), 3, 3), vec_ref(indx), 3, 3, ierr,
               true, false);
        EXPECT_FALSE(ierr);
        double biggest = 0.0;
        for (double v : inv) biggest = std::fmax(biggest, std::fabs(v));
        EXPECT_GT(biggest, 1e15);
    }
    // The flags choose the message: tell alone gives 159, debug alone gives 221 with a further
    // line, and neither gives silence, though the fit fails in each case.
    struct Case {
        bool debug, tell;
        std::string window, log;
    } cases[] = {
        {false, false, "", ""},
        {false, true, E159, E159},
        {true, false, E221 + " Error inverting matrix\n", E221 + " Error inverting matrix\n"},
    };
    for (auto& c : cases) {
        TestIo t;
        EXPECT_TRUE(d.fit(t.io, c.debug, c.tell));
        // The design is shared by the three cases, so this also relies on the earlier failed fits
        // having left b alone.
        EXPECT_EQ(d.b[0], 42.0);
        EXPECT_EQ(t.con.text(), c.window);
        // A debug run also lists its working matrices in the log, so the exact comparison is kept
        // to the other cases.
        if (!c.debug) {
            EXPECT_EQ(t.log, c.log);
        }
    }
}

TEST(MultregTest, BadDesignsFailWithTheirMessage) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Design d;
        std::string messages;
    } cases[] = {
        {Design({{1, 2}, {3, 1}, {1, 1}}, {1, 2}, 2), E159},       // more columns than rows
        {Design({{1, 2, 3}, {0, 0, 0}}, {1, 2, 3}, 3), E159},       // a column of zeros
        {Design({{1, 2, 3}, {1, 1, 1}}, {1, nan, 3}, 3), E226},
        {Design({{1, inf, 3}, {1, 1, 1}}, {1, 2, 3}, 3), E226},
    };
    // Taken by non-const reference because fit writes into the design's own b.
    for (auto& c : cases) {
        TestIo t;
        EXPECT_TRUE(c.d.fit(t.io, false, true));
        EXPECT_EQ(c.d.b[0], 42.0);
        EXPECT_EQ(t.con.text(), c.messages);
    }
}

TEST(MultregTest, DebugListsTheStepsInTheRunLog) {
    Design d({{1, 2, 4}, {1, 1, 1}}, {1, 2, 2}, 3);
    TestIo t;
    EXPECT_FALSE(d.fit(t.io, true, true));
    EXPECT_EQ(t.con.text(), "");
    std::size_t at = 0;
    // Each title is searched for after the start of the previous hit, which enforces their order.
    // The closing newline keeps the third title from matching the fourth, which begins with the
    // same words.
    for (const char* title : {" X-transpose:\n", " X-transpose X\n", " Inverse of (X-transpose X)\n",
                              " Inverse of (X-transpose X) times X-tranpose\n"}) {
        std::size_t found = t.log.find(title, at);
        // Has to stop the test: npos + 1 wraps to 0, and the next search would start again at the
        // top of the log.
        ASSERT_NE(found, std::string::npos) << title;
        at = found + 1;
    }
}

}  // namespace
}  // namespace quor
