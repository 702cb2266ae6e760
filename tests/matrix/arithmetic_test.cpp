/*
 * Runs the elementwise operations, the fillers and the matrix products on small matrices whose
 * results can be worked out by hand. Results are compared exactly, so the tests fix the order of
 * summation, the sign of zero and integer wraparound as well as the formulas. Several cases give
 * the storage more rows than are in use, which exposes a routine that steps through columns by the
 * wrong row capacity.
 */
#include "matrix/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "matrix/matrices.h"
#include "matrix/products.h"

namespace quor {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The last argument switches the missing-value rule on. With it off, -99.0 is an ordinary number,
// so -99 + 1 gives -98; with it on, an operand equal to -99.0 makes the result -99.0.
TEST(Elementwise, MissingValueRule) {
    Mat<double> a = by_rows(1, 1, 3, {-99.0, NaN, 4.0}), b = by_rows(1, 1, 3, {1.0, -99.0, 2.0}), c(1, 3);
    RMATADD(a, 1, 3, 1, b, c, -99.0, false);
    EXPECT_EQ(c(1, 1), -98.0);
    EXPECT_TRUE(std::isnan(c(1, 2)));
    RMATADD(a, 1, 3, 1, b, c, -99.0, true);
    EXPECT_EQ(c(1, 1), -99.0);
    EXPECT_EQ(c(1, 2), -99.0);  // the operand B is missing; the NaN is not
    EXPECT_EQ(c(1, 3), 6.0);
    RMATSUB(a, 1, 3, 1, b, c, -99.0, true);
    EXPECT_EQ(c(1, 3), 2.0);
    RMATELMULT(a, 1, 3, 1, b, c, -99.0, true);
    EXPECT_EQ(c(1, 3), 8.0);
}

// The zero divisor is caught even though the missing-value rule is off here. Plain division would
// give infinities of opposite sign for 0.0 and -0.0.
TEST(Elementwise, DivisionByEitherZeroGivesMiss) {
    Mat<double> a = by_rows(1, 1, 3, {1.0, 1.0, 3.0}), b = by_rows(1, 1, 3, {0.0, -0.0, 2.0});
    // The result written over the first operand.
    RMATDIV(a, 1, 3, 1, b, a, -99.0, false);
    EXPECT_EQ(a(1, 1), -99.0);
    EXPECT_EQ(a(1, 2), -99.0);
    EXPECT_EQ(a(1, 3), 1.5);
}

TEST(Elementwise, IntegerFormsAndComplement) {
    Mat<int> a(1, 3), b(1, 3), c(1, 3);
    a(1, 1) = 2, a(1, 2) = 0, a(1, 3) = std::numeric_limits<int>::max();
    b(1, 1) = 3, b(1, 2) = -4, b(1, 3) = 1;
    MATADD(a, 1, 3, 1, b, c);
    EXPECT_EQ(c(1, 1), 5);
    EXPECT_EQ(c(1, 3), std::numeric_limits<int>::min());  // wraps around
    MATELMULT(a, 1, 3, 1, b, c);
    EXPECT_EQ(c(1, 1), 6);
    // The complement is logical, not bitwise: a nonzero entry, negative ones included, gives 0 and
    // a zero gives 1. Here 3 and -4 both become 0.
    INTCOMPLEMENT(b, 1, 1, 3, c);
    EXPECT_EQ(c(1, 1), 0);
    EXPECT_EQ(c(1, 2), 0);
    INTCOMPLEMENT(a, 1, 1, 3, c);
    EXPECT_EQ(c(1, 2), 1);
}

TEST(Fillers, RcnumWritesTheCount) {
    Mat<double> m(2, 3);
    RCNUM(m, 2, 3, 2, true);
    // Element (1, 3) receives the row count 2, which is neither of its own indices, so what is
    // written is the count and not a running number. With false it is the column count 3.
    EXPECT_EQ(m(1, 3), 2.0);
    RCNUM(m, 2, 3, 2, false);
    EXPECT_EQ(m(2, 1), 3.0);
}

TEST(Fillers, Rescale) {
    std::vector<double> v = {1.0, 2.0, 3.0};
    // The range 1 to 3 maps onto 0 to 10, so 2 lies halfway and becomes 5. LOW may exceed HIGH, as
    // in the next call, and the order of the values is then reversed.
    RESCALE(vec_ref(v), 3, 0.0, 10.0);
    EXPECT_EQ(v, (std::vector<double>{0.0, 5.0, 10.0}));
    std::vector<double> r = {1.0, 2.0, 3.0};
    RESCALE(vec_ref(r), 3, 10.0, 0.0);
    EXPECT_EQ(r, (std::vector<double>{10.0, 5.0, 0.0}));
    // The minimum never passes its start value 999999.
    std::vector<double> big = {2.0e6, 3.0e6};
    RESCALE(vec_ref(big), 2, 0.0, 1.0);
    // About 0.5, because 999999 and not 2.0e6 serves as the minimum; with the true minimum this
    // element would be 0.0.
    EXPECT_EQ(big[0], (2.0e6 - 999999.0) / (3.0e6 - 999999.0));
    EXPECT_EQ(big[1], 1.0);
    // A single value throughout goes to LOW.
    std::vector<double> flat = {4.0, 4.0, NaN};
    // A range of zero width would mean division by zero, so it needs its own path. The NaN takes
    // no part in finding the range and stays NaN.
    RESCALE(vec_ref(flat), 3, -1.0, 1.0);
    EXPECT_EQ(flat[0], -1.0);
    EXPECT_EQ(flat[1], -1.0);
    EXPECT_TRUE(std::isnan(flat[2]));
}

TEST(Products, MatmultWritesWithTheRowCapacityOfA) {
    // A: 2 x 3 in storage of 3 rows; B: 3 x 2 in storage of 4 rows.
    Mat<double> a(3, 3), b(4, 2), c(3, 2);
    double av[2][3] = {{1, 2, 3}, {4, 5, 6}};
    double bv[3][2] = {{7, 8}, {9, 10}, {11, 12}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) a(i, k) = av[i - 1][k - 1];
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 2; ++j) b(k, j) = bv[k - 1][j - 1];
    c.fill(-1.0);
    // The arguments after A are its rows, the inner count and its row capacity; after B come its
    // columns and row capacity. Element (1, 1) is 1*7 + 2*9 + 3*11 = 58. Row 3 of C is outside the
    // product and must keep its -1.0.
    MATMULT(a, 2, 3, 3, b, 2, 4, c);
    EXPECT_EQ(c(1, 1), 58.0);
    EXPECT_EQ(c(2, 2), 154.0);
    EXPECT_EQ(c(3, 1), -1.0);
    // No inner terms: every element of the block is 0.0.
    MATMULT(a, 2, 0, 3, b, 2, 4, c);
    EXPECT_EQ(c(1, 1), 0.0);
    EXPECT_EQ(c(2, 2), 0.0);

    std::vector<double> x = {1.0, -1.0, 2.0}, y(2);
    VECMULT(a, 2, 3, 3, vec_ref(x), vec_ref(y));
    EXPECT_EQ(y[0], 5.0);
    EXPECT_EQ(y[1], 11.0);
}

TEST(Products, SumsRunInAscendingOrderFromZero) {
    // In ascending order 1 + 1e16 loses the 1 before -1e16 comes; pairing the
    // large terms first would keep it.
    Mat<double> a = by_rows(1, 1, 3, {1e16, 1.0, -1e16}), b = by_rows(3, 3, 1, {1.0, 1.0, 1.0}), c(1, 1);
    MATMULT(a, 1, 3, 1, b, 1, 3, c);
    EXPECT_EQ(c(1, 1), 0.0);
    // A zero first term with a -0.0 product: 0 + (-0.0) is +0.0.
    Mat<double> z = by_rows(1, 1, 1, {-0.0}), one = by_rows(1, 1, 1, {1.0});
    MATMULT(z, 1, 1, 1, one, 1, 1, c);
    // This needs a sum that starts from 0.0; one that started from the first product would give
    // -0.0.
    EXPECT_FALSE(std::signbit(c(1, 1)));
}

TEST(Products, MissingOperandAnywhereInTheSum) {
    Mat<double> a = by_rows(2, 2, 2, {1.0, -99.0, 2.0, 3.0}), b = by_rows(2, 2, 2, {1.0, 2.0, 3.0, -99.0}), c(2, 2);
    // Element (2, 1) is 2*1 + 3*3 = 11, the one sum here without a missing operand. In (1, 1) the
    // first product is valid, but the second contains the -99.0 of A and spoils the whole sum.
    MATMISSMULT(a, 2, 2, 2, b, 2, 2, c, -99.0, true);
    EXPECT_EQ(c(1, 1), -99.0);
    EXPECT_EQ(c(1, 2), -99.0);
    EXPECT_EQ(c(2, 1), 11.0);
    EXPECT_EQ(c(2, 2), -99.0);
    MATMISSMULT(a, 2, 2, 2, b, 2, 2, c, -99.0, false);
    EXPECT_EQ(c(1, 1), 1.0 - 99.0 * 3.0);
}

TEST(Products, TransposedAndDiagonalForms) {
    Mat<double> a = by_rows(2, 2, 3, {1, 2, 3, 4, 5, 6}), c(3, 3);
    // A-transposed A: 3 x 3.
    TRANMULT(a, 2, 3, 2, a, 3, 2, c, 3);
    EXPECT_EQ(c(1, 1), 17.0);
    EXPECT_EQ(c(2, 3), 2.0 * 3.0 + 5.0 * 6.0);
    // A A-transposed: 2 x 2.
    TRANMULT2(a, 2, 3, 2, a, 2, 2, c, 3);
    EXPECT_EQ(c(1, 2), 32.0);
    EXPECT_EQ(c(2, 2), 77.0);
    std::vector<double> d = {2.0, -1.0};
    Mat<double> e(2, 3);
    // The diagonal stands on the left, so d scales rows: row 1 is doubled, 3 to 6, and row 2
    // changes sign, 4 to -4.
    DIAGMULT(vec_ref(d), 2, 2, a, 3, 2, e);
    EXPECT_EQ(e(1, 3), 6.0);
    EXPECT_EQ(e(2, 1), -4.0);

    Mat<int> ia(2, 2), ic(2, 2);
    ia(1, 1) = 1, ia(1, 2) = 2, ia(2, 1) = 3, ia(2, 2) = 4;
    INTMATMULT(ia, 2, 2, 2, ia, 2, 2, ic);
    EXPECT_EQ(ic(2, 1), 15);
    INTTRANMULT2(ia, 2, 2, 2, ia, 2, 2, ic, 2);
    // 1*3 + 2*4 = 11 with the second factor transposed; the plain product would have 10 here.
    EXPECT_EQ(ic(1, 2), 11);
}

}  // namespace
}  // namespace quor
