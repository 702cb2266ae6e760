/*
 * Checks LU decomposition, solution and inversion, then the routines for triangular matrices, on
 * matrices small enough to work out by hand. LUDCMP overwrites its matrix with the factors and
 * records the row exchanges in indx and their sign in d; LUBKSB needs those factors and that indx,
 * so it runs after LUDCMP. Failures come back through ierr, with a message in the window unless
 * the flags suppress it.
 */
#include "matrix/lu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/messages.h"
#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

// Both rows offer a pivot of size 1 in column 1. Row 2 wins the tie, so indx starts with 2 and the
// one exchange turns d to -1.
TEST(Lu, EqualPivotSizesGoToTheLaterRow) {
    IoFixture f;
    Mat<double> a = by_rows(2, 2, 2, {1, 0, 1, 1}), y(2, 2);
    std::vector<int> indx(2, 0);
    double d = 0.0;
    bool ierr = true;
    // A second copy is needed because LUDCMP leaves factors in its matrix, while INVERT below must
    // start from the original values.
    Mat<double> a2 = by_rows(2, 2, 2, {1, 0, 1, 1});
    LUDCMP(f.io, a2, 2, 2, vec_ref(indx), d, ierr, true);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(indx, (std::vector<int>{2, 2}));
    EXPECT_EQ(d, -1.0);
    INVERT(f.io, a, y, vec_ref(indx), 2, 2, ierr, true, false);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(y(1, 1), 1.0);
    EXPECT_EQ(y(1, 2), 0.0);
    EXPECT_EQ(y(2, 1), -1.0);
    EXPECT_EQ(y(2, 2), 1.0);
    EXPECT_EQ(f.window(), "");
}

// Column 1 is all zeros, so the tie again goes to row 2. After the exchange the zero pivot is
// replaced by a tiny number, row 1 holds the 2, and (2, 2) becomes 1 - 0 * 2 = 1.
TEST(Lu, ZeroColumnTakesTheLastRowAndTheReplacementPivot) {
    IoFixture f;
    Mat<double> a = by_rows(2, 2, 2, {0, 1, 0, 2});
    std::vector<int> indx(2, 0);
    double d = 0.0;
    bool ierr = true;
    LUDCMP(f.io, a, 2, 2, vec_ref(indx), d, ierr, true);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(indx, (std::vector<int>{2, 2}));
    EXPECT_EQ(d, -1.0);
    EXPECT_EQ(a(1, 1), 9.999999682655225E-21);
    EXPECT_EQ(a(1, 2), 2.0);
    EXPECT_EQ(a(2, 2), 1.0);
    EXPECT_EQ(f.window(), "");
}

// Elimination leaves 2 - 1 * 2 = 0 at (2, 2), which becomes kReplacementPivot. The inverse then
// has elements of about 1 / pivot, so a false ierr does not prove that a matrix is invertible.
TEST(Lu, EqualRowsAreFactorisedWithoutAReport) {
    IoFixture f;
    Mat<double> a = by_rows(2, 2, 2, {1, 2, 1, 2}), y(2, 2);
    std::vector<int> indx(2);
    bool ierr = false;
    INVERT(f.io, a, y, vec_ref(indx), 2, 2, ierr, true, false);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(a(2, 2), kReplacementPivot);
    EXPECT_GT(std::fabs(y(1, 1)), 1e19);
    EXPECT_EQ(f.window(), "");
    EXPECT_EQ(f.log, "");
}

TEST(Lu, RowOfZerosFailsBeforeAnythingChanges) {
    for (bool verbose : {false, true}) {
        for (bool quiet : {false, true}) {
            IoFixture f;
            Mat<double> a = by_rows(3, 3, 3, {2, 1, 0, 0, 0, 0, 1, 1, 1}), y(3, 3);
            y.fill(5.0);
            std::vector<int> indx(3, 7);
            bool ierr = false;
            INVERT(f.io, a, y, vec_ref(indx), 3, 3, ierr, verbose, quiet);
            EXPECT_TRUE(ierr);
            EXPECT_EQ(a(1, 1), 2.0);
            EXPECT_EQ(a(3, 3), 1.0);
            EXPECT_EQ(indx, (std::vector<int>{7, 7, 7}));
            // The fill of 5.0 is gone: y is already the identity when the decomposition fails, so
            // a caller can't count on its old contents.
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) EXPECT_EQ(y(i, j), i == j ? 1.0 : 0.0);
            std::string expect;
            // The two messages depend on separate flags: verbose brings the first and quiet holds
            // back the second, so a run gives none, one or both, always in this order.
            if (verbose) expect += errmess_line(159) + "\n";
            if (!quiet) expect += errmess_line(221) + "\n";
            EXPECT_EQ(f.window(), expect);
            EXPECT_EQ(f.log, expect);
            // Each message makes twenty tone calls, so verbose without quiet gives 40.
            EXPECT_EQ(f.tone.calls.size(), 20u * ((verbose ? 1 : 0) + (quiet ? 0 : 1)));
        }
    }
}

TEST(Lu, OrderOneAndAZeroRightHandSide) {
    IoFixture f;
    Mat<double> a = by_rows(1, 1, 1, {4.0}), y(1, 1);
    std::vector<int> indx(1);
    bool ierr = true;
    INVERT(f.io, a, y, vec_ref(indx), 1, 1, ierr, false, true);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(y(1, 1), 0.25);
    Mat<double> z = by_rows(1, 1, 1, {0.0});
    INVERT(f.io, z, y, vec_ref(indx), 1, 1, ierr, false, true);
    EXPECT_TRUE(ierr);

    Mat<double> b = by_rows(3, 3, 3, {2, 1, 0, 1, 3, 1, 0, 1, 4});
    std::vector<int> ix(3);
    double d;
    LUDCMP(f.io, b, 3, 3, vec_ref(ix), d, ierr, false);
    std::vector<double> rhs(3, 0.0);
    // b holds the factors by now. A zero right-hand side must give exact zeros, and the solution
    // replaces rhs.
    LUBKSB(b, 3, 3, vec_ref(ix), vec_ref(rhs));
    EXPECT_EQ(rhs, (std::vector<double>{0.0, 0.0, 0.0}));
}

TEST(Lu, InverseInLargerStorage) {
    // Order 3 in storage of 5 rows: the rest of the storage is left alone.
    IoFixture f;
    Mat<double> a(5, 5), y(5, 5);
    a.fill(9.0);
    y.fill(9.0);
    double v[3][3] = {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) a(i, j) = v[i - 1][j - 1];
    std::vector<int> indx(3);
    bool ierr = true;
    INVERT(f.io, a, y, vec_ref(indx), 5, 3, ierr, false, false);
    EXPECT_FALSE(ierr);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double s = 0.0;
            // INVERT has overwritten a, so the product with the inverse is formed from v. It meets
            // the identity only up to rounding, hence the tolerance.
            for (int k = 1; k <= 3; ++k) s += v[i - 1][k - 1] * y(k, j);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
        }
    EXPECT_EQ(y(4, 1), 9.0);
    EXPECT_EQ(y(1, 4), 9.0);
    EXPECT_EQ(a(4, 4), 9.0);
}

// The factor is upper triangular and replaces the upper triangle: sqrt(4) = 2, then 2 / 2 = 1,
// then sqrt(3 - 1 * 1). The second matrix fails on its first diagonal element, before anything is
// written.
TEST(Triangular, CholeskyFactor) {
    IoFixture f;
    Mat<double> s = by_rows(2, 2, 2, {4, 2, -7, 3});  // below the diagonal is never read
    bool ierr = false;
    CHFCE(f.io, 2, 2, s, ierr);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(s(1, 1), 2.0);
    EXPECT_EQ(s(1, 2), 1.0);
    EXPECT_EQ(s(2, 2), std::sqrt(2.0));
    EXPECT_EQ(s(2, 1), -7.0);
    Mat<double> bad = by_rows(2, 2, 2, {0, 2, 2, 3});
    CHFCE(f.io, 2, 2, bad, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(bad(1, 1), 0.0);
    EXPECT_EQ(bad(1, 2), 2.0);
    EXPECT_EQ(f.window(), errmess_line(216) + "\n");
}

// The inverse is built in place, column by column: 1 / 2, 1 / 4 and -1 * 0.5 * 0.25 = -0.125. The
// zero at (3, 3) stops it with column 3 still as given, so after a failure the matrix is part
// inverse, part input.
TEST(Triangular, UpperInverseStopsAtASingularDiagonal) {
    IoFixture f;
    Mat<double> s = by_rows(3, 3, 3, {2, 1, 1, 0, 4, 1, 0, 0, 0});
    bool ierr = false;
    BKSLV(f.io, s, 3, 3, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(s(1, 1), 0.5);
    EXPECT_EQ(s(1, 2), -0.125);
    EXPECT_EQ(s(2, 2), 0.25);
    EXPECT_EQ(s(1, 3), 1.0);
    EXPECT_EQ(s(2, 3), 1.0);
    EXPECT_EQ(s(3, 3), 0.0);
    EXPECT_EQ(f.window(), errmess_line(217) + "\n");
}

// The product is the upper triangle times its own transpose: (1, 2) is 2 * 4 + 3 * 5 = 23. Element
// (i, j) needs only columns j and beyond of rows i and j, which is what makes an in-place result
// possible. Only the upper triangle is compared.
TEST(Triangular, SelfProductInPlaceAndInLargerStorage) {
    IoFixture f;
    Mat<double> u(4, 3), out(4, 3);
    double v[3][3] = {{1, 2, 3}, {0, 4, 5}, {0, 0, 6}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) u(i, j) = v[i - 1][j - 1];
    TRISELFMULT(f.io, u, 4, 3, out);
    double expect[3][3] = {{14, 23, 18}, {0, 41, 30}, {0, 0, 36}};
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j) EXPECT_EQ(out(i, j), expect[i - 1][j - 1]);
    TRISELFMULT(f.io, u, 4, 3, u);
    for (int i = 1; i <= 3; ++i)
        for (int j = i; j <= 3; ++j) EXPECT_EQ(u(i, j), expect[i - 1][j - 1]);
    EXPECT_EQ(out(4, 1), 0.0);
}

}  // namespace
}  // namespace quor
