/*
 * Checks the element layout of the matrix container and the statuses its allocation calls return.
 */
#include "core/mat.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(Mat, ColumnMajorOneBasedWithLeadingDimension) {
    // With leading dimension 3, element (i, j) lies at data()[(j - 1) * 3 + i - 1], so (1, 2) is
    // at index 3.
    Mat<double> m(3, 2);
    m(1, 1) = 1;
    m(3, 1) = 3;
    m(1, 2) = 4;
    EXPECT_EQ(m.data()[0], 1);
    EXPECT_EQ(m.data()[2], 3);
    EXPECT_EQ(m.data()[3], 4);
    EXPECT_EQ(m.col(2)(1), 4);
    MatRef<double> r = m;
    EXPECT_EQ(r.ld(), 3);
    EXPECT_EQ(r.cols_from(2)(1, 1), 4);
}

TEST(Mat, AllocationReportsStatuses) {
    Mat<int> m;
    EXPECT_FALSE(m.allocated());
    EXPECT_EQ(m.release(), ALLOC_NOT_ALLOCATED);
    EXPECT_EQ(m.allocate(4, 4), ALLOC_OK);
    EXPECT_EQ(m(4, 4), 0);
    EXPECT_EQ(m.allocate(4, 4), ALLOC_ALREADY_ALLOCATED);
    EXPECT_EQ(m.release(), ALLOC_OK);
    // Released just before, so the negative row count is what gets refused, not a second
    // allocation.
    EXPECT_EQ(m.allocate(-1, 4), ALLOC_BAD_DIMENSIONS);
    Vec<bool> flags(5, true);
    EXPECT_TRUE(flags(5));
}

}  // namespace
}  // namespace quor
