/*
 * Checks the routines that shrink a matrix: CRUNCH and INTCRUNCH fold rows with equal keys and add
 * up their counts, ZEROUT deletes rows with a zero in a given column, and SMUSHMAT drops constant
 * columns. The storage keeps its size; the new extent comes back in an argument, and what lies
 * beyond it is leftover data. A slow pairwise fold serves as the reference for CRUNCH on random
 * rows.
 */
#include "matrix/merge.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

// A NaN is unequal even to itself, so a row with one among its keys can't match any row.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Rows are not contiguous in column-major storage, so the elements are gathered one by one.
std::vector<double> row(const Mat<double>& m, int i, int nc) {
    std::vector<double> r;
    for (int j = 1; j <= nc; ++j) r.push_back(m(i, j));
    return r;
}

TEST(Crunch, FoldsEqualRowsIntoTheFirstWithCounts) {
    IoFixture f;
    // Two values per row leave the third column free for the counts that CRUNCH adds.
    Mat<double> x = rows_of(3, {{1, 2}, {3, 4}, {1, 2}, {1, 2}, {3, 4}});
    int nc = 2, nout = -1;
    bool ierr = false;
    CRUNCH(f.io, x, 5, 5, nc, true, nout, true, ierr);
    EXPECT_FALSE(ierr);
    EXPECT_EQ(nout, 2);
    // nc counts the key columns only, so it stays 2 although column 3 now holds the counts.
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(row(x, 1, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(row(x, 2, 3), (std::vector<double>{3, 4, 2}));
    // Rows past nout keep their old keys and their starting count of 1; only nout tells them from
    // valid rows.
    EXPECT_EQ(row(x, 3, 3), (std::vector<double>{1, 2, 1}));
    EXPECT_EQ(row(x, 4, 3), (std::vector<double>{1, 2, 1}));
    EXPECT_EQ(row(x, 5, 3), (std::vector<double>{3, 4, 1}));
    EXPECT_EQ(f.log,
              " Reduced Matrix Form:\n"
              "  \n"
              "           1       2       3" +
                  std::string(52, ' ') +
                  "\n"
                  "    1  1.0000  2.0000  3.0000\n"
                  "    2  3.0000  4.0000  2.0000\n");
    EXPECT_EQ(f.window(), "");
}

TEST(Crunch, ExistingCountColumn) {
    IoFixture f;
    Mat<double> x = rows_of(3, {{1, 2, 5}, {1, 2, 7}});
    int nc = 3, nout = 0;
    bool ierr = false;
    CRUNCH(f.io, x, 2, 2, nc, false, nout, false, ierr);
    // The last column came in as the count, so nc drops from 3 to 2 keys, and the counts add up to
    // 5 + 7 = 12.
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(nout, 1);
    EXPECT_EQ(row(x, 1, 3), (std::vector<double>{1, 2, 12}));

    Mat<int> xi(2, 3);
    int v[2][3] = {{1, 2, 5}, {1, 2, 7}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) xi(i, j) = v[i - 1][j - 1];
    INTCRUNCH(f.io, xi, 2, 2, 3, false, nout, false, ierr);
    EXPECT_EQ(nout, 1);
    EXPECT_EQ(xi(1, 3), 12);

    // A count column alone: every row folds into the first.
    Mat<double> counts = rows_of(1, {{2}, {3}, {4}});
    // CRUNCH changes nc, so it must be set again before each call.
    nc = 1;
    CRUNCH(f.io, counts, 3, 3, nc, false, nout, false, ierr);
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(nout, 1);
    EXPECT_EQ(counts(1, 1), 9.0);
}

TEST(Crunch, NansNeverFoldAndEmptyInput) {
    IoFixture f;
    Mat<double> x = rows_of(3, {{1, NaN}, {1, NaN}, {-0.0, 1}, {0.0, 1}});
    int nc = 2, nout = 0;
    bool ierr = false;
    CRUNCH(f.io, x, 4, 4, nc, true, nout, false, ierr);
    // The two NaN rows stay apart, while -0.0 equals 0.0 and the last two rows fold into one with
    // count 2.
    EXPECT_EQ(nout, 3);
    EXPECT_EQ(x(3, 3), 2.0);
    Mat<double> none(2, 3);
    nc = 3;
    CRUNCH(f.io, none, 2, 0, nc, false, nout, false, ierr);
    EXPECT_EQ(nout, 0);
    // Even with no rows, nc is reduced by the count column.
    EXPECT_EQ(nc, 2);
    Mat<double> one = rows_of(2, {{5}});
    nc = 1;
    CRUNCH(f.io, one, 1, 1, nc, true, nout, false, ierr);
    EXPECT_EQ(nout, 1);
    EXPECT_EQ(one(1, 2), 1.0);
}

// Every row compared with every later one, as the fold is defined.
void reference_crunch(std::vector<double>& x, int ld, int nr, int keys, int c, int& nout) {
    // Elements lie column by column: with ld = 4, (2, 3) is at index 2 * 4 + 1 = 9.
    auto at = [&](int i, int j) -> double& { return x[static_cast<std::size_t>((j - 1) * ld + (i - 1))]; };
    std::vector<bool> kill(static_cast<std::size_t>(nr) + 1, false);
    // A row already folded needs no skip here: whatever equals it was folded into the same earlier
    // row, so it finds no partner.
    for (int i = 1; i <= nr; ++i)
        for (int j = i + 1; j <= nr; ++j) {
            if (kill[static_cast<std::size_t>(j)]) continue;
            bool differ = false;
            for (int k = 1; k <= keys && !differ; ++k) differ = !(at(i, k) == at(j, k));
            if (!differ) {
                // Counts are added in row order. Another order could round differently and fail
                // the bitwise comparison.
                at(i, c) = at(i, c) + at(j, c);
                kill[static_cast<std::size_t>(j)] = true;
            }
        }
    nout = 0;
    for (int i = 1; i <= nr; ++i)
        if (!kill[static_cast<std::size_t>(i)]) {
            ++nout;
            // nout never exceeds i, so moving a row up overwrites nothing still to be read, and
            // the survivors keep their order.
            for (int k = 1; k <= c; ++k) at(nout, k) = at(i, k);
        }
}

TEST(Crunch, SameAsComparingEveryPairOnRandomRows) {
    std::mt19937_64 g(31);
    const double pool[] = {0.0, -0.0, 1.0, 2.5, NaN};
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_real_distribution<double> count(0.0, 1.0);
    for (int nr : {2, 10, 300}) {
        for (int keys : {1, 2, 3}) {
            // Two spare rows below the data show whether anything is written past nr.
            const int ld = nr + 2, c = keys + 1;
            std::vector<double> x(static_cast<std::size_t>(ld * c));
            // The last column gets random counts, the others values from the first keys + 2
            // entries of the pool, so NaN turns up only with three keys.
            for (int j = 1; j <= c; ++j)
                for (int i = 1; i <= nr; ++i)
                    x[static_cast<std::size_t>((j - 1) * ld + i - 1)] = j == c ? count(g) : pool[pick(g) % (keys + 2)];
            std::vector<double> expect = x;
            int expect_out = 0;
            reference_crunch(expect, ld, nr, keys, c, expect_out);
            IoFixture f;
            int nc = c, nout = 0;
            bool ierr = false;
            CRUNCH(f.io, MatRef<double>(x.data(), ld, c), ld, nr, nc, false, nout, false, ierr);
            EXPECT_EQ(nout, expect_out);
            // The whole storage is compared, leftover rows included, and by bits, so that -0.0
            // differs from 0.0 and NaN matches itself.
            for (std::size_t k = 0; k < x.size(); ++k)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(x[k]), std::bit_cast<std::uint64_t>(expect[k])) << k;
        }
    }
}

TEST(Zeroout, DeletesTheRowsWithZeroInTheColumn) {
    Mat<double> x = rows_of(2, {{1, 0}, {2, 5}, {3, -0.0}, {4, 0}, {5, 7}, {6, NaN}});
    int nr = 6;
    // -0.0 counts as zero but NaN does not, so rows 2, 5 and 6 move up in order and nr falls from
    // 6 to 3.
    ZEROUT(x, 6, nr, 2, 2);
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(row(x, 1, 2), (std::vector<double>{2, 5}));
    EXPECT_EQ(row(x, 2, 2), (std::vector<double>{5, 7}));
    EXPECT_EQ(x(3, 1), 6.0);
    Mat<double> zeros = rows_of(1, {{0}, {0}});
    nr = 2;
    ZEROUT(zeros, 2, nr, 1, 1);
    EXPECT_EQ(nr, 0);
}

TEST(Smushmat, KeepsTheVaryingColumnsFromTheLast) {
    for (bool keepone : {false, true}) {
        IoFixture f;
        Mat<double> x(3, 4);
        double cols[4][3] = {{1, 2, 3}, {4, 4, 4}, {5, 6, 7}, {8, 8, 8}};
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 3; ++i) x(i, j) = cols[j - 1][i - 1];
        Mat<double> y(3, 4);
        Vec<bool> gone(4);
        int nkept = -1;
        SMUSHMAT(f.io, x, 3, 3, 4, y, nkept, gone, keepone);
        // Columns 2 and 4 are constant. The kept ones come out last first, 3 then 1; keepone also
        // spares the last constant column, 4, but not 2.
        std::vector<int> from = keepone ? std::vector<int>{4, 3, 1} : std::vector<int>{3, 1};
        EXPECT_EQ(nkept, static_cast<int>(from.size()));
        for (int m = 1; m <= nkept; ++m)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(y(i, m), x(i, from[static_cast<std::size_t>(m - 1)]));
        EXPECT_FALSE(gone(1));
        EXPECT_TRUE(gone(2));
        EXPECT_FALSE(gone(3));
        EXPECT_EQ(gone(4), !keepone);
        // Into the same matrix.
        SMUSHMAT(f.io, x, 3, 3, 4, x, nkept, gone, keepone);
        // With input and output the same, writing column 3 straight into column 1 would destroy
        // column 1 before it reached its new place. y still holds the earlier result to compare
        // with.
        for (int m = 1; m <= nkept; ++m)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(x(i, m), y(i, m));
    }
}

TEST(Smushmat, StartValuesAndNoRows) {
    IoFixture f;
    Mat<double> x = rows_of(2, {{1e9, 1}, {1e9, 1}});
    Mat<double> y(2, 2);
    Vec<bool> gone(2);
    int nkept = 0;
    SMUSHMAT(f.io, x, 2, 2, 2, y, nkept, gone, false);
    EXPECT_EQ(nkept, 1);  // the column of 1e9 counts as varying
    EXPECT_EQ(y(1, 1), 1e9);
    // Without rows every column counts as constant, so keepone leaves just the last one.
    SMUSHMAT(f.io, x, 2, 0, 2, y, nkept, gone, true);
    EXPECT_EQ(nkept, 1);
    EXPECT_FALSE(gone(2));
    EXPECT_TRUE(gone(1));
}

}  // namespace
}  // namespace quor
