/*
 * Packs a 3 x 3 block into a line of elements with MAT2LIN and spreads such a line back over a
 * matrix with LIN2MAT. The first two tests share kFlagCases: the line one routine must produce is
 * the line the other must read, for each choice of lower triangle and diagonal. The remaining
 * tests give LIN2MAT wrong counts and wide storage, and check the listings. Each call sequence
 * gets a fresh IoFixture, so its log can be compared from empty.
 */
#include "matrix/line_forms.h"

#include <gtest/gtest.h>

#include <vector>

#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

using Values = std::vector<double>;

// The line runs row by row through the chosen elements: without the lower triangle but with the
// diagonal it is 11, 12, 13, then 22, 23, then 33.
struct FlagCase {
    bool lower, diag;
    Values line;  // of the 3 x 3 matrix whose element (i, j) is 10i + j
};
const FlagCase kFlagCases[] = {
    {false, false, {12, 13, 23}},
    {false, true, {11, 12, 13, 22, 23, 33}},
    {true, false, {12, 13, 21, 23, 31, 32}},
    {true, true, {11, 12, 13, 21, 22, 23, 31, 32, 33}},
};

TEST(LineForms, TheElementsChosenAndTheirOrder) {
    for (const auto& c : kFlagCases) {
        IoFixture f;
        // The storage has a fourth row, 41 to 43, which must not show up in the line.
        Mat<double> m = numbered(4, 3);
        Values line(9, -1.0);
        int nout = -1;
        // The routines take the opposite of c.lower: true there means that the lower triangle is
        // left out.
        MAT2LIN(f.io, m, 3, 3, 4, vec_ref(line), false, !c.lower, c.diag, nout);
        EXPECT_EQ(nout, static_cast<int>(c.line.size()));
        EXPECT_EQ(Values(line.begin(), line.begin() + nout), c.line);
        EXPECT_EQ(f.log, "");
    }
}

TEST(LineForms, BackIntoTheMatrix) {
    for (const auto& c : kFlagCases) {
        for (bool symm_fill : {false, true}) {
            if (symm_fill && c.lower) continue;  // a mirror needs a line without the lower triangle
            IoFixture f;
            Mat<double> target(4, 3);
            target.fill(-1.0);
            Values line = c.line;
            LIN2MAT(f.io, target, 3, 3, 4, vec_ref(line), false, !c.lower, c.diag, static_cast<int>(line.size()));
            EXPECT_EQ(f.log, "");
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) {
                    // Without the lower triangle, (2, 1) mirrors (1, 2) and must hold 10 * 1 + 2 =
                    // 12. A diagonal that is not in the line keeps the fill of -1.
                    const bool taken = j > i || (j == i && c.diag) || (j < i && c.lower);
                    const double expect = taken ? 10 * i + j : (j < i && !c.lower) ? 10 * j + i : -1.0;
                    EXPECT_EQ(target(i, j), expect) << i << "," << j;
                }
            EXPECT_EQ(target(4, 1), -1.0);  // the row beyond the block is no part of the mirror
        }
    }
}

TEST(LineForms, ACountThatDoesNotMatchTheShape) {
    {
        // One short: nothing is read past the line; its last element keeps its value.
        IoFixture f;
        Mat<double> target(3, 3);
        Values line = {12, 13};
        LIN2MAT(f.io, target, 3, 3, 3, vec_ref(line), false, true, false, 2);
        EXPECT_EQ(target(1, 2), 12.0);
        EXPECT_EQ(target(1, 3), 13.0);
        EXPECT_EQ(target(2, 3), 0.0);
        // The mirror still runs after the count error, so (3, 1) gets the 13 of (1, 3).
        EXPECT_EQ(target(3, 1), 13.0);
        EXPECT_EQ(f.log, " ERROR IN LIN2MAT\n");
    }
    {
        // A count beyond the room of the line reads the room only.
        IoFixture f;
        Mat<double> target(3, 3);
        Values line = {12, 13};
        LIN2MAT(f.io, target, 3, 3, 3, vec_ref(line), false, true, false, 3);
        EXPECT_EQ(target(2, 3), 0.0);
        EXPECT_EQ(f.log, " ERROR IN LIN2MAT\n");
    }
    {
        IoFixture f;
        Mat<double> target(3, 3);
        Values line = {12, 13, 23, 99};
        // The shape takes three elements; 23 is the third and reaches (3, 2) by the mirror, yet
        // the surplus count is still reported.
        LIN2MAT(f.io, target, 3, 3, 3, vec_ref(line), false, true, false, 4);
        EXPECT_EQ(target(3, 2), 23.0);
        EXPECT_EQ(f.log, " ERROR IN LIN2MAT\n");
    }
}

TEST(LineForms, TheMirrorStaysInTheBlockOfAWideCapacity) {
    // Row capacity 5, storage of 3 columns: a mirror over the capacity would
    // address columns 4 and 5, which do not exist.
    IoFixture f;
    Mat<double> target(5, 3);
    target.fill(-1.0);
    Values line = {12, 13, 23};
    LIN2MAT(f.io, target, 3, 3, 5, vec_ref(line), false, true, false, 3);
    EXPECT_EQ(target(3, 2), 23.0);
    EXPECT_EQ(target(4, 1), -1.0);
    EXPECT_EQ(target(5, 3), -1.0);
}

TEST(LineForms, ListingsInTheLog) {
    IoFixture f;
    Mat<double> m(1, 12);
    for (int j = 1; j <= 12; ++j) m(1, j) = j + 0.5;
    Values line(12, 0.0);
    int nout = 0;
    MAT2LIN(f.io, m, 1, 12, 1, vec_ref(line), true, true, true, nout);
    EXPECT_EQ(f.window(), "");
    const std::vector<std::string> l = lines(f.log);
    // Ten values fit on a matrix line, so twelve columns take two lines, followed by a title and
    // one line per element. The assertion also guards the indexing below.
    ASSERT_EQ(l.size(), 3u + 12u);
    EXPECT_EQ(l[0], "   1.500  2.500  3.500  4.500  5.500  6.500  7.500  8.500  9.500 10.500");
    EXPECT_EQ(l[1], " 11.500 12.500");
    EXPECT_EQ(l[2], " LINE FORM (Out):");
    EXPECT_EQ(l[3], "    1.50000");
    EXPECT_EQ(l[14], "   12.50000");

    IoFixture g;
    Mat<double> target(2, 2);
    Values back = {0.25};
    // The single element of this shape is (1, 2); the mirror copies it to (2, 1) and the diagonal
    // stays zero.
    LIN2MAT(g.io, target, 2, 2, 2, vec_ref(back), true, true, false, 1);
    EXPECT_EQ(lines(g.log), (std::vector<std::string>{" LINE FORM (In):", "    0.25000", " Matrix form (out)",
                                                       "   0.000  0.250", "   0.250  0.000"}));
}

}  // namespace
}  // namespace quor
