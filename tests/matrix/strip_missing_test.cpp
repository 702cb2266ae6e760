/*
 * Checks the removal of missing values from one vector or from a pair of vectors in step: kept
 * values move to the front in order, the count comes back, and elements beyond it keep their old
 * contents.
 */
#include "matrix/strip_missing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quor {
namespace {

constexpr double MISS = -99.0;

TEST(StripMiss, KeepsOrderAndNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> in = {1.0, MISS, nan, 3.0, MISS};
    std::vector<double> out(5, 0.0);
    // Starts at a value no count can have, so the routine must set it.
    int nout = -1;
    STRIPMISS(vec_ref(in), vec_ref(out), 5, nout, MISS);
    ASSERT_EQ(nout, 3);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_TRUE(std::isnan(out[1]));
    EXPECT_EQ(out[2], 3.0);
    // In place, and on an empty vector.
    STRIPMISS(vec_ref(in), vec_ref(in), 5, nout, MISS);
    EXPECT_EQ(nout, 3);
    EXPECT_EQ(in[2], 3.0);
    EXPECT_EQ(in[3], 3.0);  // beyond the count: old contents
    STRIPMISS(vec_ref(in), vec_ref(out), 0, nout, MISS);
    EXPECT_EQ(nout, 0);
}

TEST(StripMiss2, DropsAPositionMissingInEitherAndKeepsTheTails) {
    std::vector<double> a = {1.0, MISS, 3.0, 4.0};
    std::vector<double> b = {5.0, 6.0, MISS, 8.0};
    int n = 4;
    // Positions 2 and 3 each have one missing half, so position 4 moves to 2. Since n is also the
    // result, clearing the result before reading the length would lose the length.
    STRIPMISS2(vec_ref(a), vec_ref(b), n, n, MISS);  // the length passed as both count and result
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a, (std::vector<double>{1.0, 4.0, 3.0, 4.0}));
    EXPECT_EQ(b, (std::vector<double>{5.0, 8.0, MISS, 8.0}));
}

}  // namespace
}  // namespace quor
