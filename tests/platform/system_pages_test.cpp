/*
 * Checks that the system page source is in place before any test runs, and that a large matrix
 * starts on a page boundary and reads as zeros.
 */
#include "platform/system_pages.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/mat.h"

namespace quor {
namespace {

TEST(SystemPages, InstalledBeforeMainForEveryProgramOfThePlatform) {
    EXPECT_EQ(detail::page_source(), &system_pages());
}

TEST(SystemPages, LargeMatrixIsMappedZeroedAndZeroedAgain) {
    constexpr int rows = 2048, cols = 64;  // 1 MiB of doubles
    Mat<double> m(rows, cols);
    // A mapping starts on a page boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m.data()) % 4096, 0u);
    bool zero = true;
    for (int j = 1; j <= cols; ++j)
        for (int i = 1; i <= rows; ++i) {
            zero = zero && m(i, j) == 0.0;
            // Overwriting with ones makes the second pass meaningful: it finds zeros only if
            // zero() really cleared the matrix.
            m(i, j) = 1.0;
        }
    EXPECT_TRUE(zero);
    m.zero();
    for (int j = 1; j <= cols; ++j)
        for (int i = 1; i <= rows; ++i) zero = zero && m(i, j) == 0.0;
    EXPECT_TRUE(zero);
}

}  // namespace
}  // namespace quor
