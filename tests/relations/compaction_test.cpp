#include "relations/compaction.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(ClearThis, DropsOneUnitsFlagAndItsFirstCoefficients) {
    Mat<double> B(4, 3);
    B.fill(1.0);
    Vec<bool> flags(3, true);
    CLEAR_THIS(2, flags, 3, B, 4, 3, 3);
    EXPECT_FALSE(flags(2));
    EXPECT_TRUE(flags(1) && flags(3));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(B(i, 2), -99.0);
    EXPECT_EQ(B(4, 2), 1.0);
    EXPECT_EQ(B(1, 1), 1.0);
    // A unit beyond those in use changes nothing.
    CLEAR_THIS(3, flags, 2, B, 4, 3, 3);
    EXPECT_TRUE(flags(3));
    EXPECT_EQ(B(1, 3), 1.0);
}

}  // namespace
}  // namespace quor
