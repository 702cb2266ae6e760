/*
 * Runs the in-place square-matrix routines on small matrices, mostly ones where element (r, c)
 * holds 10r + c, so a value names the place it came from. The checks mostly compare the whole
 * storage, column after column, which also catches writes outside the block a routine was given.
 * Routines that report take an IoFixture, whose window and log texts are checked for silence or
 * for the refusal message.
 */
#include "matrix/square_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

// Compares unequal to zero, so the complement turns it into 0 and a tie holding it counts as
// present.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Copies ld() * ncd() elements, so rows below the block in use are compared as well.
template <class T>
std::vector<T> storage(const Mat<T>& m) {
    return std::vector<T>(m.data(), m.data() + m.ld() * m.ncd());
}

TEST(Mirrors, UpperOntoLowerAndBack) {
    Mat<double> x = numbered(3, 3);
    FLIPDOWN(x, 3);
    // The columns read 11 12 13, 12 22 23 and 13 23 33: the lower half took the upper one, as (2,
    // 1) became 12.
    EXPECT_EQ(storage(x), (std::vector<double>{11, 12, 13, 12, 22, 23, 13, 23, 33}));
    Mat<double> y = numbered(3, 3);
    FLIPUP(y, 3);
    EXPECT_EQ(storage(y), (std::vector<double>{11, 21, 31, 21, 22, 32, 31, 32, 33}));
    // Orders 0 and 1 have no pair off the diagonal, so nothing may move.
    for (int n : {0, 1}) {
        Mat<double> z = numbered(3, 3);
        FLIPDOWN(z, n);
        FLIPUP(z, n);
        EXPECT_EQ(storage(z), storage(numbered(3, 3))) << n;
    }
}

TEST(Mirrors, NeverBeyondTheStorageGiven) {
    // Storage of 3 x 2: an order of 3 finds only two columns of it.
    Mat<double> x = numbered(3, 2);
    FLIPDOWN(x, 3);
    // (2, 1) takes 12 from (1, 2), but 31 and 32 stay because their partners would lie in the
    // absent column 3.
    EXPECT_EQ(storage(x), (std::vector<double>{11, 12, 31, 12, 22, 32}));
}

TEST(Complement, ZeroBecomesOneAndEverythingElseZero) {
    Mat<double> one(1, 1);
    IoFixture f;
    SQUARECOMP(f.io, one, 1, 1);
    EXPECT_EQ(one(1, 1), 1.0);
    // A 2 x 2 block of a 3 x 3 storage: the rest stays.
    Mat<double> a = numbered(3, 3);
    a(1, 1) = 0.5;
    a(2, 1) = -0.0;
    a(1, 2) = kNaN;
    a(2, 2) = 0.0;
    // The leading dimension 3 comes before the order 2; swapping them would address other
    // elements.
    SQUARECOMP(f.io, a, 3, 2);
    EXPECT_EQ(storage(a), (std::vector<double>{0, 1, 31, 0, 1, 32, 13, 23, 33}));
    EXPECT_FALSE(std::signbit(a(2, 1)));
    Mat<int> b(2, 2);
    b(1, 1) = 3;
    b(2, 1) = -1;
    INTSQUARECOMP(f.io, b, 2, 2);
    // The second column was not assigned and starts at zero, hence its two ones.
    EXPECT_EQ(storage(b), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(f.window(), "");
    EXPECT_EQ(f.log, "");
}

TEST(Transpose, TwiceRestoresTheMatrix) {
    IoFixture f;
    Mat<double> a = numbered(4, 3);
    SQUAREPOSE(f.io, a, 4, 3);
    // Row 4 lies outside the order of 3, so 41, 42 and 43 keep their places while the 3 x 3 block
    // above is transposed.
    EXPECT_EQ(storage(a), (std::vector<double>{11, 12, 13, 41, 21, 22, 23, 42, 31, 32, 33, 43}));
    SQUAREPOSE(f.io, a, 4, 3);
    EXPECT_EQ(storage(a), storage(numbered(4, 3)));
}

// The expected values follow the product of the two halves: 2 x 3 is not zero and gives 1, 1 x 0
// gives 0, and NaN x 0 is NaN, which is not zero, so it gives 1. With usemiss a half equal to -99
// makes both halves -99; without it -99 is an ordinary nonzero value.
TEST(Symmetrise, PairsOfRealTies) {
    struct Case {
        double upper, lower;
        bool usemiss;
        double both;
    } cases[] = {
        {1.0, 0.0, false, 0.0}, {2.0, 3.0, false, 1.0}, {0.0, 0.0, false, 0.0},   {-99.0, 1.0, false, 1.0},
        {-99.0, 1.0, true, -99.0}, {1.0, -99.0, true, -99.0}, {kNaN, 1.0, false, 1.0}, {kNaN, 0.0, false, 1.0},
    };
    for (const auto& c : cases) {
        IoFixture f;
        Mat<double> a(2, 2);
        a(1, 1) = 5.0;
        a(2, 2) = 6.0;
        a(1, 2) = c.upper;
        a(2, 1) = c.lower;
        bool ierr = false;
        RMATSYM(f.io, a, 2, 2, 2, -99.0, c.usemiss, ierr);
        EXPECT_EQ(a(1, 2), c.both) << c.upper << " " << c.lower;
        EXPECT_EQ(a(2, 1), c.both);
        EXPECT_EQ(a(1, 1), 5.0);
        EXPECT_EQ(a(2, 2), 6.0);
        EXPECT_FALSE(ierr);
    }
}

// The integer rows fit a different rule from the real ones: the result is 1 when upper x (1 -
// lower) is not zero, so (1, 0) gives 1 and (1, 1) gives 0. For the last row that product is 65536
// x 65536 = 2^32, which 32 bits would wrap to 0.
TEST(Symmetrise, PairsOfIntegerTies) {
    struct Case {
        int upper, lower;
        bool usemiss;
        int both;
    } cases[] = {
        {1, 0, false, 1}, {1, 1, false, 0}, {0, 1, false, 0}, {0, 0, false, 0},
        {-9, 0, true, -9}, {65536, -65535, false, 1},  // no 32-bit overflow of the product
    };
    for (const auto& c : cases) {
        IoFixture f;
        Mat<int> a(2, 2);
        a(1, 2) = c.upper;
        a(2, 1) = c.lower;
        bool ierr = false;
        INTMATSYM(f.io, a, 2, 2, 2, -9, c.usemiss, ierr);
        EXPECT_EQ(a(1, 2), c.both) << c.upper << " " << c.lower;
        EXPECT_EQ(a(2, 1), c.both);
    }
}

TEST(Symmetrise, ANonSquareMatrixIsLeftAsItIsAndTheCallerTold) {
    const std::string message =
        " ERROR #212: Command requiring symmetric matrix called for non-symmetric matrix.  Matrix unch\n";
    // Both matrices are compared after each call, although a routine receives just one of them.
    for (int routine = 0; routine < 3; ++routine) {
        IoFixture f;
        Mat<double> a = numbered(2, 3);
        Mat<int> b = numbered<int>(2, 3);
        bool ierr = false;
        if (routine == 0) RMATSYM(f.io, a, 2, 3, 2, -99.0, true, ierr);
        if (routine == 1) INTMATSYM(f.io, b, 2, 3, 2, -99, true, ierr);
        if (routine == 2) RMATZ(f.io, a, 2, 3, 2, ierr);
        EXPECT_TRUE(ierr) << routine;
        EXPECT_EQ(storage(a), storage(numbered(2, 3)));
        EXPECT_EQ(storage(b), storage(numbered<int>(2, 3)));
        EXPECT_EQ(f.window(), message);
        EXPECT_EQ(f.log, message);
        EXPECT_EQ(f.tone.calls.size(), 20u);
    }
}

TEST(ZeroDiagonal, OnlyTheDiagonalOfTheBlock) {
    IoFixture f;
    Mat<double> a = numbered(3, 3);
    bool ierr = false;
    RMATZ(f.io, a, 2, 2, 3, ierr);
    // The 33 survives because the block has order 2 inside storage of leading dimension 3.
    EXPECT_EQ(storage(a), (std::vector<double>{0, 21, 31, 12, 0, 32, 13, 23, 33}));
    EXPECT_FALSE(ierr);
    EXPECT_EQ(f.log, "");
}

}  // namespace
}  // namespace quor
