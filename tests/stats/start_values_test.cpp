/*
 * Checks the start values that DOSTART1 gives a logistic fit by each STARTMETHOD: least squares
 * (1), random values (2), ones (3) and previous estimates (4). Layout holds the data, the output
 * arrays and the generator, and its start() fills the arguments and makes the call. The values
 * appear twice, in BSTART with the constant last and in BTOVREN with the constant first. Outputs
 * and generator persist between calls on one Layout, so the order of calls matters.
 */
#include "stats/start_values.h"

#include <cmath>
#include <vector>

#include "stats/io_fixture.h"
#include "stats/message_text.h"

namespace quor {
namespace {

const std::string E159 = numbered(" ERROR #159: ", "Singular matrix resulted, perhaps from permutation.");
const std::string E166 = numbered(" ERROR #166: ", "There seems to be a linear combination in this set of variables.");
const std::string E152 = numbered(" ERROR #152: ", "Unable to compute OLS start values; check variable construction.");

// A logistic layout: K predictor columns and the response last, row capacity 6.
struct Layout {
    Layout(std::vector<std::vector<double>> cols, std::vector<double> y)
        : nobs(static_cast<int>(y.size())), ncol(static_cast<int>(cols.size()) + 1), x(6 * 5, 0.0), y(y) {
        // One turn more than there are predictors: the last one stores the response as the final
        // column. The storage has room for 6 rows and 4 predictors.
        for (std::size_t j = 0; j <= cols.size(); ++j)
            for (int i = 0; i < nobs; ++i)
                x[j * 6 + static_cast<std::size_t>(i)] = j < cols.size() ? cols[j][static_cast<std::size_t>(i)] : y[static_cast<std::size_t>(i)];
    }
    // DOSTART1 with K = ncol - 1; returns IERR.
    bool start(Io& io, int method, bool nbswitch1, bool tell, bool verbose, VecRef<const double> bsave = {}) {
        Dostart1Args a;
        a.STARTMETHOD = method;
        a.X = MatRef<const double>(x.data(), 6, 5);
        a.Y = VecRef<const double>(y.data(), nobs);
        a.NOBS = nobs;
        a.NCOL = ncol;
        a.NBSWITCH1 = nbswitch1;
        a.BSAVE = bsave;
        a.VERBOSE = verbose;
        a.TELL = tell;
        // Preset to true so that a false result must come from DOSTART1.
        a.IERR = true;
        a.BSTART = vec_ref(bstart);
        a.K = ncol - 1;
        a.BTOVREN = vec_ref(btovren);
        DOSTART1(io, rng, a);
        return a.IERR;
    }
    int nobs, ncol;
    std::vector<double> x, y;
    // The fills 9.0 and 8.0 differ, so a test can tell an untouched place from one copied between
    // the arrays.
    std::vector<double> bstart = std::vector<double>(5, 9.0), btovren = std::vector<double>(6, 8.0);
    StartValueGenerator rng{11};
};

TEST(DostartTest, LeastSquaresOnTheResponseColumnGiveOneForTheConstant) {
    Layout l({{1, 2, 3, 4, 5}, {2, 1, 2, 5, 3}}, {0, 0, 1, 0, 1});
    const std::vector<double> before = l.x;
    TestIo t;
    EXPECT_FALSE(l.start(t.io, 1, true, true, true));
    // The response is itself the last column, so a coefficient of 1 there and 0 on the predictors
    // fits exactly. The last place in BSTART is the constant's, which BTOVREN puts first: 1, 0, 0.
    EXPECT_NEAR(l.btovren[0], 1.0, 1e-12);
    EXPECT_NEAR(l.btovren[1], 0.0, 1e-12);
    EXPECT_NEAR(l.btovren[2], 0.0, 1e-12);
    // Only NCOL = 3 places are written.
    EXPECT_EQ(l.btovren[3], 8.0);
    EXPECT_EQ(l.x, before);
    EXPECT_EQ(t.con.text(), "");

    // Without NBSWITCH1 the last column is left out: two start values from the predictors.
    l.bstart.assign(5, 9.0);
    EXPECT_FALSE(l.start(t.io, 1, false, true, true));
    EXPECT_EQ(l.bstart[2], 9.0);
    EXPECT_NE(l.bstart[0], 9.0);
}

TEST(DostartTest, FailedLeastSquaresReportsAndStillReorders) {
    // The first predictor equals the response: the columns are dependent.
    struct Case {
        bool tell, verbose;
        std::string messages;
    } cases[] = {{false, false, ""}, {true, false, E159 + E166}, {true, true, E159 + E166 + E152}};
    for (auto& c : cases) {
        Layout l({{0, 0, 1, 0, 1}, {2, 1, 2, 5, 3}}, {0, 0, 1, 0, 1});
        TestIo t;
        EXPECT_TRUE(l.start(t.io, 1, true, c.tell, c.verbose));
        EXPECT_EQ(t.con.text(), c.messages);
        // The failed fit left BSTART at its fill of 9; the reordering still copied three of them,
        // and the fourth place kept its 8.
        EXPECT_EQ((std::vector<double>(l.btovren.begin(), l.btovren.begin() + 4)), (std::vector<double>{9, 9, 9, 8}));
    }
}

TEST(DostartTest, OtherMethods) {
    Layout l({{1, 2, 3, 4, 5}, {2, 1, 2, 5, 3}}, {0, 0, 1, 0, 1});
    TestIo t;
    // Random values: two draws per position, negative when the second times 100000 truncates to an even number.
    EXPECT_FALSE(l.start(t.io, 2, true, true, true));
    // Matches only because the method 2 call above is the first to draw from this Layout's
    // generator.
    StartValueGenerator same(11);
    std::vector<double> want;
    for (int i = 0; i < 3; ++i) {
        float u1 = same.next(), u2 = same.next();
        // For example, u2 = 0.25 gives 25000, even, so -u1; u2 = 0.500015 gives about 50001.5, cut
        // to 50001, odd, so +u1. The product stays in single precision, as rounding could change
        // the parity.
        want.push_back(static_cast<long>(u2 * 100000.0f) % 2 == 0 ? -u1 : u1);
    }
    EXPECT_EQ((std::vector<double>(l.bstart.begin(), l.bstart.begin() + 3)), want);
    for (double v : want) EXPECT_TRUE(v > -1.0 && v < 1.0);

    EXPECT_FALSE(l.start(t.io, 3, true, true, true));
    EXPECT_EQ((std::vector<double>(l.btovren.begin(), l.btovren.begin() + 3)), (std::vector<double>{1, 1, 1}));

    // Previous estimates, constant first, come back in the logistic order.
    std::vector<double> bsave = {0.1, 0.5, -0.2, 7.0};
    EXPECT_FALSE(l.start(t.io, 4, true, true, true, vec_ref(bsave)));
    // The constant 0.1 moves from first to last, and BTOVREN turns it back. The 7.0 lies beyond
    // the three columns and is not used.
    EXPECT_EQ((std::vector<double>(l.bstart.begin(), l.bstart.begin() + 3)), (std::vector<double>{0.5, -0.2, 0.1}));
    EXPECT_EQ((std::vector<double>(l.btovren.begin(), l.btovren.begin() + 3)), (std::vector<double>{0.1, 0.5, -0.2}));
    // No previous estimates yet: 1.0.
    EXPECT_FALSE(l.start(t.io, 4, true, true, true));
    // This place held 0.5 from the call before, so 1.0 is newly written.
    EXPECT_EQ(l.btovren[1], 1.0);
    EXPECT_EQ(t.con.text(), "");
}

}  // namespace
}  // namespace quor
