/*
 * Checks how the selected cells of a matrix block become one line of values, and how the mask that
 * selects them is built. The fixture's matrix values spell their own row and column, so 23 is row
 * 2, column 3. Tests alter the mask or matrix first, then run() calls MAT2LINM and returns the
 * values it counted.
 */
#include "relations/line_form.h"

#include <limits>
#include <vector>

#include "platform/number_text.h"
#include "stats/io_fixture.h"

namespace quor {
namespace {

TEST(SetMask, BothUnitsTakingPartSelectTheWholeBlockIsWritten) {
    Mat<double> mask(5, 5);
    // The 7s expose any cell left unwritten. Units 4 and 5 stay true in dogroup but lie past the 3
    // units passed, so their cells must become 0.
    mask.fill(7.0);
    Vec<bool> dogroup(5, true);
    dogroup(2) = false;
    SET_MASK(mask, 5, 3, dogroup);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            bool on = (i == 1 || i == 3) && (j == 1 || j == 3);
            EXPECT_EQ(mask(i, j), on ? 1.0 : 0.0) << i << "," << j;
        }
}

class Mat2LinmTest : public IoTest {
protected:
    Mat2LinmTest() : m(3, 3), mask(3, 3), line(9) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) m(i, j) = 10 * i + j;
        mask.fill(1.0);
    }
    std::vector<double> run(bool symm, bool diag) {
        LineFormArgs a{.MATRIX = m, .NROW = 3, .NCOL = 3, .SYMM = symm, .DIAG = diag, .LINE = line};
        MAT2LINM(io, a, mask);
        // The line is not cleared between runs, so only the first NLINE values are copied.
        return std::vector<double>(line.data(), line.data() + a.NLINE);
    }
    Mat<double> m, mask;
    Vec<double> line;
};

TEST_F(Mat2LinmTest, RowByRowOrderUnderTheFlags) {
    EXPECT_EQ(run(true, false), (std::vector<double>{12, 13, 23}));
    EXPECT_EQ(run(true, true), (std::vector<double>{11, 12, 13, 22, 23, 33}));
    EXPECT_EQ(run(false, false), (std::vector<double>{12, 13, 21, 23, 31, 32}));
    EXPECT_EQ(log(), "");
}

TEST_F(Mat2LinmTest, OnlyAnExactZeroDeselects) {
    // Neither 0.5 nor NaN equals zero, so both cells stay; of the three above the diagonal only
    // (2, 3) drops out.
    mask(1, 2) = 0.5;
    mask(1, 3) = std::numeric_limits<double>::quiet_NaN();
    mask(2, 3) = 0.0;
    m(1, 2) = -99.0;  // a missing value is listed like any other
    EXPECT_EQ(run(true, false), (std::vector<double>{-99, 13}));
}

TEST_F(Mat2LinmTest, StopsAtTheRoomOfTheLine) {
    Vec<double> small(2);
    // NLINE starts at -1 to show that the call sets it. Nine cells qualify, but the count stops at
    // 2.
    LineFormArgs a{.MATRIX = m, .NROW = 3, .NCOL = 3, .SYMM = false, .DIAG = true, .LINE = small, .NLINE = -1};
    MAT2LINM(io, a, mask);
    EXPECT_EQ(a.NLINE, 2);
    EXPECT_EQ(small(2), 12.0);
}

TEST_F(Mat2LinmTest, VerboseListsRowsAndLineFormToTheLogOnly) {
    Mat<double> wide(2, 12), wmask(2, 12);
    wmask.fill(1.0);
    for (int j = 1; j <= 12; ++j) {
        wide(1, j) = j;
        wide(2, j) = -j / 8.0;
    }
    Vec<double> out(24);
    LineFormArgs a{.MATRIX = wide, .NROW = 2, .NCOL = 2, .SYMM = true, .DIAG = false, .VERBOSE = true, .LINE = out};
    MAT2LINM(io, a, wmask);
    EXPECT_EQ(a.NLINE, 1);
    EXPECT_EQ(log(),
              "   1.000  2.000\n"
              "  -0.125 -0.250\n"
              " LINE FORM (Out):\n"
              "    2.00000\n");
    EXPECT_EQ(window(), "");
    // A row of more than ten values continues without the leading blank.
    t.log.clear();
    // The arguments are reused, so NLINE must change from 1 to 11: columns 2 to 12 of row 1.
    a.NROW = 1;
    a.NCOL = 12;
    MAT2LINM(io, a, wmask);
    EXPECT_EQ(a.NLINE, 11);
    std::string expected = " ";
    for (int j = 1; j <= 10; ++j) expected += fmt_fixed(j, 7, 3);
    expected += "\n" + fmt_fixed(11, 7, 3) + fmt_fixed(12, 7, 3) + "\n LINE FORM (Out):\n";
    for (int j = 2; j <= 12; ++j) expected += " " + fmt_fixed(j, 10, 5) + "\n";
    EXPECT_EQ(log(), expected);
}

}  // namespace
}  // namespace quor
