/*
 * Checks how a few time slices are spread over 500 plotting positions, and how a list of times is
 * reduced to its distinct values in ascending order. The interpolation tests call slices() first,
 * which sizes the control values and fills the output with NaN, so a position that was not written
 * can be told from a computed one. The sorting tests go through distinct(), which also checks that
 * the input list is unchanged.
 */
#include "relations/time_trends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quor {
namespace {

class InterpolateTest : public ::testing::Test {
protected:
    // Slice values of series 1: 10, 20, 30, ...; series 2: the same times -1.
    void slices(int n) {
        // One test calls this for several slice counts, so the previous array is released before
        // the next size is allocated.
        trends.release();
        ASSERT_EQ(trends.allocate(5, n), ALLOC_OK);
        for (int j = 1; j <= n; ++j) {
            trends(1, j) = 10.0 * j;
            trends(2, j) = -10.0 * j;
        }
        out.fill(std::numeric_limits<double>::quiet_NaN());
    }
    Mat<double> trends;
    Mat<double> out{5, 500};
};

TEST_F(InterpolateTest, TwoSlicesStepByTheNominalSpacing) {
    slices(2);
    INTERPOLATE(trends, 5, 2, 2, 2, 500, out);
    for (int k = 1; k <= 500; ++k) {
        // EXPECT_EQ compares doubles exactly, so the order of operations matters: (k - 1) * (10.0
        // / 500.0) could round differently.
        EXPECT_EQ(out(1, k), 10.0 + (k - 1) * 10.0 / 500.0) << k;
        EXPECT_EQ(out(2, k), -10.0 + (k - 1) * -10.0 / 500.0) << k;
    }
    EXPECT_EQ(out(1, 500), 10.0 + 499.0 * 10.0 / 500.0);  // not the second slice's 20
    EXPECT_TRUE(std::isnan(out(3, 1)));                    // rows beyond NSER untouched
    EXPECT_EQ(trends(1, 2), 20.0);                         // the control values stay
}

TEST_F(InterpolateTest, EveryPositionWrittenAndSharedPositionsTakeTheLowerInterval) {
    for (int n : {20, 300, 500, 700}) {
        slices(n);
        INTERPOLATE(trends, 5, 1, n, n, 500, out);
        for (int k = 1; k <= 500; ++k) ASSERT_FALSE(std::isnan(out(1, k))) << n << " " << k;
        EXPECT_EQ(out(1, 1), 10.0) << n;
        const double h = 500.0 / (n - 1);
        // P(n) is 500 exactly; it holds the value of interval n - 1.
        int pl = static_cast<int>(static_cast<long long>(n - 2) * 500 / (n - 1));
        // The start pl is cut to a whole position while h keeps its fraction, so the end can pass
        // the last slice. With 20 slices, pl is 473 and the result is about 200.26, not 200.
        EXPECT_EQ(out(1, 500), 10.0 * (n - 1) + (500 - pl) * 10.0 / h) << n;
    }
    // Twenty slices: a spacing of 500/19 reaches the last point exactly.
    slices(20);
    INTERPOLATE(trends, 5, 1, 20, 20, 500, out);
    EXPECT_EQ(out(1, 500), 190.0 + (500 - 473) * 10.0 / (500.0 / 19));
}

TEST_F(InterpolateTest, OneSliceLeavesTheBufferAndMissingIsAnOrdinaryValue) {
    slices(1);
    // One slice makes no interval, so even the first position keeps its NaN.
    INTERPOLATE(trends, 5, 2, 1, 1, 500, out);
    EXPECT_TRUE(std::isnan(out(1, 1)));
    slices(2);
    trends(1, 1) = -99.0;
    INTERPOLATE(trends, 5, 1, 2, 2, 500, out);
    // Halfway between -99 and 20 this gives -99 + 59.5 = -39.5.
    EXPECT_EQ(out(1, 251), -99.0 + 250 * (20.0 + 99.0) / 500.0);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

std::vector<double> distinct(std::vector<double> times) {
    const std::vector<double> before = times;
    std::vector<double> out(times.size() + 1, 0.0);
    int n = -1;
    REALSORT4(vec_ref(times), static_cast<int>(times.size()), vec_ref(out), n);
    EXPECT_EQ(times.size(), before.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        // NaN differs even from itself, so comparing it would fail on an unchanged list.
        if (!std::isnan(before[i])) {
            EXPECT_EQ(times[i], before[i]);  // the list handed in is unchanged
        }
    }
    // Cuts off the unused zeros. If n were still -1, the cast would give a huge size and resize
    // would throw.
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(RealSort4, DistinctTimesAscending) {
    EXPECT_EQ(distinct({1, 2, 3}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(distinct({1, 1, 2, 3}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(distinct({3, 1, 3, 2, 1}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(distinct({4}), (std::vector<double>{4}));
    EXPECT_EQ(distinct({5, -99, 5}), (std::vector<double>{-99, 5}));  // an ordinary value here
}

TEST(RealSort4, NotANumberIsEqualToNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> out = distinct({2, nan, 1, nan});
    // Each NaN counts as distinct, giving 1, 2 and two NaNs; their positions are not checked.
    ASSERT_EQ(out.size(), 4u);
    int nans = 0;
    for (double v : out) nans += std::isnan(v);
    EXPECT_EQ(nans, 2);
}

}  // namespace
}  // namespace quor
