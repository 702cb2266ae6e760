/*
 * Exercises the routines that fill, copy, convert, append and select parts of matrices. Sources
 * are mostly filled with 10 times the row plus the column, so a value names the place it came
 * from, and elements outside the requested block are checked for being left alone. The slicing
 * tests run SLICEMAT first by itself on a small list and then use it as the reference for
 * UnitRows, which sorts the rows by unit once in build and must be built before it is sliced.
 */
#include "matrix/copies.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "console/messages.h"
#include "matrix/io_fixture.h"
#include "matrix/matrices.h"
#include "matrix/slices.h"

namespace quor {
namespace {

TEST(Copies, SetAndCopyTouchOnlyTheBlockInUse) {
    Mat<double> m = numbered(4, 3);
    SETRMAT(m, 4, 2, 2, 1.0);
    EXPECT_EQ(m(2, 2), 1.0);
    EXPECT_EQ(m(3, 1), 31.0);
    EXPECT_EQ(m(1, 3), 13.0);
    // A zero count of rows or of columns leaves the matrix as it was.
    SETRMAT(m, 4, 0, 3, 7.0);
    SETRMAT(m, 4, 3, 0, 7.0);
    EXPECT_EQ(m(3, 3), 33.0);

    // Different row capacities on the two sides.
    Mat<double> a = numbered(5, 3), b(2, 3);
    MATCOPY(a, b, 5, 2, 2, 3);
    EXPECT_EQ(b(2, 3), 23.0);
    EXPECT_EQ(b(1, 1), 11.0);
}

TEST(Copies, TransposedCopyOfTwoByThree) {
    Mat<double> a = numbered(2, 3), b(3, 2);
    TMATCOPY(a, b, 2, 3, 2, 3);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(b(j, i), a(i, j));
}

TEST(Copies, ExtractReadsTheCountOfItsLineOnly) {
    Mat<double> m = numbered(4, 5);
    Vec<double> v(6, -1.0);
    // A row uses the column count (3) and ignores the row count (99).
    EXTRACT(v, m, 4, 3, 99, 6, 2, true);
    EXPECT_EQ(v(1), 21.0);
    EXPECT_EQ(v(3), 23.0);
    EXPECT_EQ(v(4), -1.0);
    // A column uses the row count (2) and ignores the column count.
    v.fill(-1.0);
    EXTRACT(v, m, 4, 99, 2, 6, 5, false);
    EXPECT_EQ(v(1), 15.0);
    EXPECT_EQ(v(2), 25.0);
    EXPECT_EQ(v(3), -1.0);
}

TEST(Copies, AddcolGrowsTheCountAndRefusesWhatDoesNotFit) {
    IoFixture f;
    Mat<double> m = numbered(4, 3);
    Vec<double> v(3, 9.0);
    int nr = 3, nc = 2;
    bool ierr = false;
    ADDCOL(f.io, m, v, 4, nr, nc, 3, true, ierr);
    EXPECT_EQ(nr, 4);
    // Column 3 lies past the two columns in use and still takes the 9.0, so an added row is filled
    // across the column capacity of 3.
    EXPECT_EQ(m(4, 3), 9.0);
    EXPECT_FALSE(ierr);
    // A fifth row would pass the row capacity.
    ADDCOL(f.io, m, v, 4, nr, nc, 3, true, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(nr, 4);
    EXPECT_EQ(f.window(), errmess_line(180) + "\n");
    // A column: the third fits, a fourth does not.
    ierr = false;
    ADDCOL(f.io, m, v, 4, nr, nc, 3, false, ierr);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(m(3, 3), 9.0);
    ADDCOL(f.io, m, v, 4, nr, nc, 3, false, ierr);
    EXPECT_TRUE(ierr);
    EXPECT_EQ(nc, 3);
}

TEST(Copies, ConversionsAndLayers) {
    Mat<double> r(2, 2);
    r(1, 1) = 2.7;
    r(2, 1) = -2.7;
    r(1, 2) = std::numeric_limits<double>::quiet_NaN();
    r(2, 2) = 1e12;
    Mat<int> n(2, 2);
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3. NaN becomes 0 and 1e12 stops at
    // the largest int; a bare cast of either would be undefined in C++.
    REAL2INT(r, n, 2, 2, 2);
    EXPECT_EQ(n(1, 1), 2);
    EXPECT_EQ(n(2, 1), -2);
    EXPECT_EQ(n(1, 2), 0);
    EXPECT_EQ(n(2, 2), std::numeric_limits<int>::max());
    Mat<double> back(2, 2);
    INT2REAL(n, back, 2, 1, 1);
    EXPECT_EQ(back(1, 1), 2.0);

    // 2.9 rows are 2 rows; layer 2 of a 3 x 2 x 2 array starts at position 7.
    Mat<double> x = numbered(3, 2);
    Vec<double> w(12, 0.0);
    // Layer 2 starts at (2 - 1) * 3 * 2 + 1 = 7. Its columns are 3 long, so element (1, 2) lands
    // at 7 + 3 = 10, and position 9, the third row, stays 0.0 because two rows are copied.
    LAYERIN(x, 2.9f, 2.0f, 3.0f, w, 3.0f, 2.0f, 2.0f, 2.0f);
    EXPECT_EQ(w(7), 11.0);
    EXPECT_EQ(w(8), 21.0);
    EXPECT_EQ(w(9), 0.0);
    EXPECT_EQ(w(10), 12.0);
}

TEST(Copies, Thread1WritesRowAfterRow) {
    Mat<int> x(2, 3), z(6, 2);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) x(i, j) = 10 * i + j;
    // Element (i, j) goes to position (i - 1) * 3 + j of column 2 of Z, so (2, 1) becomes the
    // fourth. Following the storage order of X would give 11, 21, 12 instead.
    THREAD1(x, 2, 3, 2, z, 2, 6, 2);
    int expect[] = {11, 12, 13, 21, 22, 23};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(z(k, 2), expect[k - 1]);
}

TEST(Copies, RowAndColumnMoves) {
    Mat<double> m(3, 3);
    Vec<double> v(3);
    for (int i = 1; i <= 3; ++i) v(i) = i;
    // Row 2 and then column 1 are filled with 1, 2, 3, so their shared element (2, 1) ends as 2.
    // Element (2, 3) is read back twice below, as the end of row 2 and as the second entry of
    // column 3.
    VECTOMATR(v, m, 3, 3, 2);
    VECTOMATC(v, m, 3, 3, 3, 1);
    EXPECT_EQ(m(2, 3), 3.0);
    EXPECT_EQ(m(3, 1), 3.0);
    Vec<double> out(3);
    MATTOVECR(out, m, 3, 3, 2);
    EXPECT_EQ(out(3), 3.0);
    MATTOVECC(out, m, 3, 2, 3, 3);
    EXPECT_EQ(out(2), 3.0);
}

// Unit 1 owns rows 1, 3, 4 and 6, one more than the three rows Y can hold, and the row count
// passed to slice decides whether the fourth is reached. The odd start values of nout and ierr
// show that SLICEMAT sets both itself, on success too.
class SliceTest : public ::testing::Test {
protected:
    IoFixture f;
    Mat<double> x = numbered(6, 2);
    std::vector<int> list{1, 2, 1, 1, 3, 1};
    Mat<double> y{3, 2};
    int nout = -5;
    bool ierr = true;
    void slice(int val, int nr = 6, int nc = 2) {
        SLICEMAT(f.io, x, y, 6, 3, nr, nc, vec_ref(list), val, nout, ierr);
    }
};

TEST_F(SliceTest, MatchingRowsKeepTheirOrder) {
    slice(2);
    EXPECT_EQ(nout, 1);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(y(1, 1), 21.0);
    EXPECT_EQ(y(1, 2), 22.0);
}

TEST_F(SliceTest, NothingToExamineOrNothingMatching) {
    slice(1, 0);
    EXPECT_EQ(nout, 0);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(y(1, 1), 0.0);
    ierr = true;
    slice(7);
    EXPECT_EQ(nout, 0);
    EXPECT_FALSE(ierr);
    // No column to copy: the rows are counted, Y is left alone.
    slice(1, 4, 0);
    EXPECT_EQ(nout, 3);
    EXPECT_EQ(y(3, 1), 0.0);
    EXPECT_EQ(f.window(), "");
}

TEST_F(SliceTest, ExactlyTheCapacityIsNoOverflow) {
    // Stopping at five rows leaves out row 6, so rows 1, 3 and 4 fill Y exactly.
    slice(1, 5);
    EXPECT_EQ(nout, 3);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(y(3, 1), 41.0);
    EXPECT_EQ(f.window(), "");
}

TEST_F(SliceTest, OverflowKeepsTheCountWithinTheBlock) {
    slice(1);
    EXPECT_TRUE(ierr);
    // Row 6 is the fourth match. It is dropped, and the count stays at 3, so a caller that loops
    // to nout remains inside Y.
    EXPECT_EQ(nout, 3);
    EXPECT_EQ(y(1, 1), 11.0);
    EXPECT_EQ(y(2, 1), 31.0);
    EXPECT_EQ(y(3, 1), 41.0);
    EXPECT_EQ(f.window(), " OVERFLOW in SLICEMAT--more valids than expected.\n");
    EXPECT_EQ(f.log, " OVERFLOW in SLICEMAT--more valids than expected.\n");
    EXPECT_TRUE(f.tone.calls.empty());
}

// Both routines get the same list and must agree in counts, flags, messages and the whole of Y,
// the rows past the count included. The random units may differ between standard libraries, which
// does no harm because no expected value depends on them.
TEST(UnitRows, SameAsSlicematForEveryUnit) {
    std::mt19937_64 g(5);
    const int nr = 500, nc = 3, ldy = 12;
    Mat<double> x(nr + 5, nc);
    std::vector<int> list(static_cast<std::size_t>(nr + 5), 0);
    std::uniform_int_distribution<int> unit(-2, 60);
    for (int i = 1; i <= nr + 5; ++i) {
        list[static_cast<std::size_t>(i - 1)] = unit(g);
        // With at most three columns the added part stays below 1, so all elements differ and a
        // row or column mix-up cannot pass unnoticed.
        for (int j = 1; j <= nc; ++j) x(i, j) = i + 0.25 * j;
    }
    list[7] = 1000;  // one unit of more rows than the block holds
    for (int i = 20; i < 40; ++i) list[static_cast<std::size_t>(i)] = 1000;
    for (int i = nr; i < nr + 5; ++i) list[static_cast<std::size_t>(i)] = 1000;  // beyond NR
    UnitRows buckets;
    ASSERT_EQ(buckets.build(vec_ref(list), nr), ALLOC_OK);
    // -3 and 61 lie just outside the range of the random units, and 1000 is the unit that
    // overflows the 12 rows of Y.
    for (int val : {-3, -2, 0, 1, 17, 60, 61, 1000}) {
        IoFixture a, b;
        Mat<double> ya(ldy, nc), yb(ldy, nc);
        int na = -1, nb = -1;
        bool ea = true, eb = true;
        SLICEMAT(a.io, x, ya, nr + 5, ldy, nr, nc, vec_ref(list), val, na, ea);
        buckets.slice(b.io, x, yb, nr + 5, ldy, nc, val, nb, eb);
        EXPECT_EQ(na, nb) << val;
        EXPECT_EQ(ea, eb) << val;
        EXPECT_EQ(a.window(), b.window());
        EXPECT_EQ(a.log, b.log);
        for (int i = 1; i <= ldy; ++i)
            for (int j = 1; j <= nc; ++j) EXPECT_EQ(ya(i, j), yb(i, j));
    }
    // Rows past NR belong to no unit.
    EXPECT_EQ(buckets.rows(1000).size(), 21);
}

}  // namespace
}  // namespace quor
