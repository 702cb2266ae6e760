#include "stats/scaling.h"

#include <climits>
#include <cmath>
#include <vector>

#include "stats/io_fixture.h"

namespace quor {
namespace {

constexpr double MISS = -99.0;

// A square relation matrix given row by row (row I: the entries from I).
Mat<int> relation(std::vector<std::vector<int>> rows) {
    const int n = static_cast<int>(rows.size());
    Mat<int> m(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = rows[i - 1][j - 1];
    return m;
}

struct Prep {
    explicit Prep(int n) : sim(n * (n - 1) / 2), x(n, n), x2(n, n) {
        sim.fill(7.0);
        x.fill(-1.0);
        x2.fill(-1.0);
    }
    bool run(Io& io, const Mat<int>& m, int n, bool pairsum) {
        return MDSPREP(io, m, m.ld(), n, sim, smin, smax, x, n, x2, MISS, pairsum);
    }
    Vec<double> sim;
    Mat<double> x, x2;
    double smin = 0, smax = 0;
};

class MdsprepTest : public IoTest {};

TEST_F(MdsprepTest, ProfileDistancesLeaveOutTheColumnsOfThePair) {
    // Three objects: each pair is compared on the one column of the third.
    Mat<int> m = relation({{0, 1, 4}, {2, 0, 7}, {5, 3, 0}});
    Prep p(3);
    ASSERT_TRUE(p.run(io, m, 3, false));
    EXPECT_EQ(p.sim(1), 3.0);  // (1, 2): |4 - 7|
    EXPECT_EQ(p.sim(2), 2.0);  // (1, 3): |1 - 3|
    EXPECT_EQ(p.sim(3), 3.0);  // (2, 3): |2 - 5|
    EXPECT_EQ(p.x(1, 3), 2.0);
    EXPECT_EQ(p.x(3, 1), 2.0);
    EXPECT_EQ(p.x2(2, 3), 3.0);
    EXPECT_EQ(p.x(2, 2), -1.0);  // the diagonal is not written
    EXPECT_EQ(p.smin, 100000.0);
    EXPECT_EQ(p.smax, -100000.0);
    EXPECT_EQ(log(), "");
}

TEST_F(MdsprepTest, ProfileDistancesOfTwoObjectsAreZeroAndWideValuesSquareExactly) {
    Mat<int> two = relation({{0, 9}, {-4, 0}});
    Prep p(2);
    ASSERT_TRUE(p.run(io, two, 2, false));
    EXPECT_EQ(p.sim(1), 0.0);
    // A difference of 2^32 - 1 squares beyond 32 and 63 bits of signed range.
    Mat<int> wide = relation({{0, 0, INT_MAX}, {0, 0, INT_MIN}, {0, 0, 0}});
    Prep q(3);
    ASSERT_TRUE(q.run(io, wide, 3, false));
    EXPECT_DOUBLE_EQ(q.sim(1), 4294967295.0);
}

TEST_F(MdsprepTest, PairSumsCountMissingEntriesAsZeroAndAreShiftedByATwentiethOfTheirRange) {
    // (1, 2): 1 + 1; (1, 3): 4 and a missing entry; (2, 3): 6 + 4.
    Mat<int> m = relation({{0, 1, 4}, {1, 0, 6}, {-99, 4, 0}});
    Prep p(3);
    ASSERT_TRUE(p.run(io, m, 3, true));
    EXPECT_EQ(p.smin, 2.0);
    EXPECT_EQ(p.smax, 10.0);
    EXPECT_DOUBLE_EQ(p.sim(1), 0.4);
    EXPECT_DOUBLE_EQ(p.sim(2), 2.4);
    EXPECT_DOUBLE_EQ(p.sim(3), 8.4);
    EXPECT_EQ(p.x(1, 3), 4.0);  // the matrices keep the sums
    EXPECT_EQ(p.x2(3, 2), 10.0);
    // Both entries missing: 0.
    Mat<int> gone = relation({{0, -99}, {-99, 0}});
    Prep q(2);
    ASSERT_TRUE(q.run(io, gone, 2, true));
    EXPECT_EQ(q.x(1, 2), 0.0);
}

TEST_F(MdsprepTest, TheStartValuesBoundTheRangeOfLargeSums) {
    // Every sum above 100000: the smallest stays at its start value.
    Mat<int> m = relation({{0, 100001, 100010}, {100001, 0, 100020}, {100010, 100020, 0}});
    Prep p(3);
    ASSERT_TRUE(p.run(io, m, 3, true));
    EXPECT_EQ(p.smin, 100000.0);
    EXPECT_EQ(p.smax, 200040.0);
    EXPECT_DOUBLE_EQ(p.sim(1), 200002.0 - 100000.0 + 100040.0 / 20.0);
}

TEST_F(MdsprepTest, ANegativeCountIsReportedAndTooSmallArraysRefused) {
    Mat<int> m = relation({{0, 1}, {1, 0}});
    Prep p(2);
    ASSERT_TRUE(p.run(io, m, -1, true));
    EXPECT_EQ(log(), " ERROR in preparing for MDS\n");
    EXPECT_EQ(window(), " ERROR in preparing for MDS\n");
    EXPECT_FALSE(p.run(io, m, 3, true));
    EXPECT_EQ(p.sim(1), 7.0);
}

TEST(Renorm, PutsTheFirstRowAtOne) {
    Mat<double> m(4, 2);
    m(1, 1) = 5;
    m(2, 1) = 7;
    m(3, 1) = 2;
    m(4, 1) = 9;  // beyond the rows in use
    m(1, 2) = -1;
    m(2, 2) = 0;
    m(3, 2) = 4;
    RENORM(m, 4, 3, 2);
    EXPECT_EQ(m(1, 1), 1.0);
    EXPECT_EQ(m(2, 1), 3.0);
    EXPECT_EQ(m(3, 1), -2.0);
    EXPECT_EQ(m(4, 1), 9.0);
    EXPECT_EQ(m(1, 2), 1.0);
    EXPECT_EQ(m(2, 2), 2.0);
    EXPECT_EQ(m(3, 2), 6.0);
    Mat<double> one(1, 3);
    one.fill(-4.5);
    RENORM(one, 1, 1, 3);
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(one(1, d), 1.0);
}

class MdscageTest : public IoTest {};

TEST_F(MdscageTest, PlacesTheObjectsAtTheirStandardisedProfileDistances) {
    // Profile distances 3, 2, 3 (as above), standardised by their root mean
    // square, are met exactly by three points on a plane.
    Mat<int> m = relation({{0, 1, 4}, {2, 0, 7}, {5, 3, 0}});
    Mat<double> xconf(5, 2);
    LibraryStatus lib;
    ScalingFit fit;
    ASSERT_EQ(MDSCAGE(io, lib, m, 3, 3, xconf, 5, 2, fit, MISS), 0);
    const double rms = std::sqrt(22.0 / 3.0);
    auto dist = [&](int i, int j) { return std::hypot(xconf(i, 1) - xconf(j, 1), xconf(i, 2) - xconf(j, 2)); };
    EXPECT_NEAR(dist(1, 2), 3 / rms, 1e-9);
    EXPECT_NEAR(dist(1, 3), 2 / rms, 1e-9);
    EXPECT_NEAR(dist(2, 3), 3 / rms, 1e-9);
    EXPECT_EQ(xconf(1, 1), 1.0);
    EXPECT_EQ(xconf(1, 2), 1.0);
    EXPECT_LT(fit.stress, 1e-9);
    EXPECT_EQ(log(), "");
}

TEST_F(MdscageTest, AFailedStepIsReportedAndTheConfigurationKept) {
    struct Case {
        std::vector<std::vector<int>> rows;
        int ndim, ldxconf, status;
    } cases[] = {
        {{{0, 5}, {3, 0}}, 1, 3, LIB_NO_INFORMATION},             // two objects: every distance is 0
        {{{0, 1, 4}, {2, 0, 7}, {5, 3, 0}}, 3, 3, LIB_BAD_SIZE},  // more dimensions than three points have
        {{{0, 1, 4}, {2, 0, 7}, {5, 3, 0}}, 2, 2, LIB_BAD_SIZE},  // a configuration too short
    };
    for (const Case& c : cases) {
        Mat<int> m = relation(c.rows);
        Mat<double> xconf(3, 3);
        xconf.fill(6.0);
        LibraryStatus lib;
        ScalingFit fit;
        EXPECT_EQ(MDSCAGE(io, lib, m, m.ld(), m.ncd(), xconf, c.ldxconf, c.ndim, fit, MISS), c.status);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(xconf(i, 1), 6.0);
    }
}

}  // namespace
}  // namespace quor
