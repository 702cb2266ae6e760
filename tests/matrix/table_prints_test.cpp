/*
 * Compares the printed matrix tables line by line, trailing blanks included, since the layouts are
 * fixed-width. Small matrices go through the print routines, and the fixture's window and log
 * texts are split into lines. MAT4DUMP writes to both; the other routines take a flag and, where
 * both outputs are checked, write to one of them. Most expected sizes come from block widths: 9
 * columns for the cross table, 202 characters of cells for the binary one.
 */
#include "matrix/table_prints.h"

#include <gtest/gtest.h>

#include <vector>

#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

using Lines = std::vector<std::string>;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A cross table of rows r1..r2 and columns c1..c2 whose count (r, c) is 10r + c.
struct Cross {
    int r1, r2, c1, c2;
    // x must stay declared before y, z and w, because their initialisers read x.ncd() and members
    // are initialised in declaration order.
    Mat<double> x, y, z, w;
    // A storage_columns of 0 gives storage for the whole range c..d; another value sets the stored
    // width apart from the range that print asks for.
    Cross(int a, int b, int c, int d, int storage_columns = 0)
        : r1(a), r2(b), c1(c), c2(d), x(b - a + 1, storage_columns ? storage_columns : d - c + 1),
          y(b - a + 1, x.ncd()), z(b - a + 1, x.ncd()), w(b - a + 1, x.ncd()) {
        for (int r = r1; r <= r2; ++r)
            for (int k = 1; k <= x.ncd(); ++k) {
                // Storage counts from 1 while the labels start at r1 and c1: with r1 = 3 and c1 =
                // 5, element (1, 1) holds 35.
                x(r - r1 + 1, k) = 10 * r + (c1 + k - 1);
                y(r - r1 + 1, k) = x(r - r1 + 1, k) / 2;
                z(r - r1 + 1, k) = 100.0 / 3;
                w(r - r1 + 1, k) = 100.0;
            }
    }
    void print(IoFixture& f, bool exp, bool row, bool col) { MAT4DUMP(f.io, x, y, z, w, r1, r2, c1, c2, exp, row, col); }
};

TEST(Mat4dump, ThreeColumnsWithEveryLine) {
    IoFixture f;
    Cross t(1, 2, 1, 3);
    t.print(f, true, true, true);
    // One blank and 30 dashes match a row of three columns: 6 for the label and bar, 9 for the
    // first cell and 8 for each of the other two make 31.
    const std::string dash = " " + std::string(30, '-');
    const Lines expect = {
        "  ",
        "           1       2       3" + blanks(52),
        dash,
        "    1|   11.00|  12.00|  13.00|",
        "Expct|    5.50|   6.00|   6.50|",
        "% Row|  33.33%| 33.33%| 33.33%|",
        "% Col| 100.00%|100.00%|100.00%|",
        dash,
        "    2|   21.00|  22.00|  23.00|",
        "Expct|   10.50|  11.00|  11.50|",
        "% Row|  33.33%| 33.33%| 33.33%|",
        "% Col| 100.00%|100.00%|100.00%|",
        dash,
    };
    EXPECT_EQ(lines(f.log), expect);
    EXPECT_EQ(lines(f.window()), expect);
    // Starts at 2 to pass over the blank line and the ruler, which is padded to 80 characters
    // whatever the number of columns.
    for (std::size_t k = 2; k < expect.size(); ++k) EXPECT_EQ(expect[k].size(), 31u) << k;
}

TEST(Mat4dump, BlocksOfNineFromTheFirstIndex) {
    IoFixture f;
    Cross t(3, 4, 5, 16);
    t.print(f, false, false, false);
    const Lines l = lines(f.log);
    // Twelve columns make blocks of 9 and 3. A block has a blank line, a ruler and a dash line,
    // then a count line and a dash line for each of the two rows, 7 lines in all, so the second
    // block starts at index 7.
    ASSERT_EQ(l.size(), 2u * (3u + 2u * 2u));
    EXPECT_EQ(l[1], "           5       6       7       8       9      10      11      12      13    ");
    EXPECT_EQ(l[3], "    3|   35.00|  36.00|  37.00|  38.00|  39.00|  40.00|  41.00|  42.00|  43.00|");
    EXPECT_EQ(l[5], "    4|   45.00|  46.00|  47.00|  48.00|  49.00|  50.00|  51.00|  52.00|  53.00|");
    EXPECT_EQ(l[8], "          14      15      16" + blanks(52));
    EXPECT_EQ(l[9], " " + std::string(30, '-'));
    EXPECT_EQ(l[10], "    3|   44.00|  45.00|  46.00|");
}

TEST(Mat4dump, NoColumnsOrNoStorageBeyondTheView) {
    IoFixture f;
    Cross t(1, 1, 1, 3, 2);  // three columns asked for, storage of two
    t.print(f, false, false, false);
    // The third column has no storage, so the row ends after two cells.
    EXPECT_EQ(lines(f.log)[3], "    1|   11.00|  12.00|");
    IoFixture g;
    Cross u(1, 1, 2, 2);
    // The last column 1 lies before the first column 2: an empty range prints nothing, not even
    // the rulers.
    MAT4DUMP(g.io, u.x, u.y, u.z, u.w, 1, 1, 2, 1, true, true, true);
    EXPECT_EQ(g.log, "");
    EXPECT_EQ(g.window(), "");
}

// A column takes two characters after the four of the row label, so column 10 stands at offset 4 +
// 2 x 9 = 22, where the tens ruler has its first digit. The dash line has 3 + 2 x nc dashes, and
// two more with the group column: 3 + 22 + 2 = 27 for 11 columns.
TEST(Intmatdump, RulersRowsAndTheGroupColumn) {
    struct Case {
        int nr, nc;
        bool showgp;
        Lines head;  // the rulers
    } cases[] = {
        {2, 9, false, {"   |1 2 3 4 5 6 7 8 9 ", " " + std::string(21, '-')}},
        {1, 10, false, {blanks(22) + "1 ", "   |1 2 3 4 5 6 7 8 9 0 ", " " + std::string(23, '-')}},
        {12, 5, false, {"   |1 2 3 4 5 ", " " + std::string(13, '-')}},
        {1, 3, true, {"   |1 2 3 GP", " " + std::string(11, '-')}},
        {1, 11, true, {blanks(22) + "1 1   ", "   |1 2 3 4 5 6 7 8 9 0 1 GP", " " + std::string(27, '-')}},
    };
    for (const auto& c : cases) {
        IoFixture f;
        Mat<int> x(12, 11);
        x(1, 1) = 3;
        x(1, 3) = 12;  // not a single digit
        // The sign needs a second character, so this prints as a star just like the 12.
        x(1, 2) = -1;
        std::vector<int> group(12, 7);
        // The leading dimension stays 12 while nr and nc vary, so the printed part is often
        // smaller than the storage. The closing false sends the table to the log.
        INTMATDUMP(f.io, x, 12, c.nr, c.nc, c.showgp, vec_ref(group), false);
        EXPECT_EQ(f.window(), "");
        const Lines l = lines(f.log);
        ASSERT_EQ(l.size(), c.head.size() + static_cast<std::size_t>(c.nr)) << c.nc;
        EXPECT_EQ(Lines(l.begin(), l.begin() + static_cast<long>(c.head.size())), c.head) << c.nc;
        std::string row1 = "  1|3 * * ";
        for (int j = 4; j <= c.nc; ++j) row1 += "0 ";
        row1 = row1.substr(0, static_cast<std::size_t>(4 + 2 * c.nc));
        if (c.showgp) row1 += "7";
        EXPECT_EQ(l[c.head.size()], row1) << c.nc;
        if (c.nr == 12) {
            EXPECT_EQ(l.back(), " 12|0 0 0 0 0 ");
        }
    }
}

TEST(Intmatdump, ToTheWindowAloneAndRowNumbersAbove99) {
    IoFixture f;
    Mat<int> x(100, 1);
    std::vector<int> group(100, 12);
    INTMATDUMP(f.io, x, 100, 100, 1, true, vec_ref(group), true);
    EXPECT_EQ(f.log, "");
    const Lines l = lines(f.window());
    ASSERT_EQ(l.size(), 102u);
    EXPECT_EQ(l[0], "   |1 GP");
    // Two ruler lines come first, so row 99 is at index 100. Row 100 overflows its two-digit label
    // and group 12 its single character; both become stars.
    EXPECT_EQ(l[100], " 99|0 *");
    EXPECT_EQ(l[101], " **|0 *");
}

TEST(Logmatdump, MarksUnderTheRulers) {
    IoFixture f;
    Mat<bool> x(4, 3);
    x(4, 1) = x(4, 3) = true;
    std::vector<int> group = {1, 2, 3, 12};
    LOGMATDUMP(f.io, x, 4, 4, 3, true, vec_ref(group), false);
    const Lines l = lines(f.log);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "   |1 2 3 GP");
    EXPECT_EQ(l[2], " " + std::string(" 1 . . .  1") + blanks(94));
    // Here the group has two characters, so 12 prints in full. The row is filled with blanks to
    // 106 characters, and the row without a group further down reaches the same width.
    EXPECT_EQ(l[5], " " + std::string(" 4 1 . 1 12") + blanks(94));
    IoFixture g;
    LOGMATDUMP(g.io, x, 4, 4, 3, false, vec_ref(group), true);
    EXPECT_EQ(lines(g.window())[5], "  4 1 . 1 " + blanks(96));
}

// A block holds 202 columns, or 101 when spaced, as a spaced column takes two characters. The
// cases sit around that limit: 202 columns must not open an empty second block, and 203 leave a
// block of one column.
TEST(Bimatdump, BlocksUnderDigitRulers) {
    struct Case {
        int nc;
        bool spaced;
        std::vector<int> blocks;
    } cases[] = {{250, false, {202, 48}}, {203, false, {202, 1}}, {202, false, {202}}, {120, true, {101, 19}}, {7, false, {7}}};
    for (const auto& c : cases) {
        IoFixture f;
        Mat<int> x(2, c.nc);
        for (int j = 1; j <= c.nc; ++j) x(2, j) = j % 2;
        BIMATDUMP(f.io, x, 2, c.nc, 2, c.spaced);
        EXPECT_EQ(f.window(), "");
        const Lines l = lines(f.log);
        // Column numbers of three digits need three ruler lines, one for each digit; the 7-column
        // case needs one.
        const std::size_t rulers = c.nc >= 100 ? 3 : 1;
        ASSERT_EQ(l.size(), c.blocks.size() * (1 + rulers + 2)) << c.nc;
        int first = 1;
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            const std::size_t at = b * (1 + rulers + 2);
            EXPECT_EQ(l[at], "  ");
            const int step = c.spaced ? 2 : 1;
            for (std::size_t t = 0; t < rulers; ++t) {
                EXPECT_EQ(l[at + 1 + t].size(), 221u);
                EXPECT_EQ(l[at + 1 + t].substr(0, 5), blanks(5));
                // The first column of the block, its digits from the highest down.
                const std::string num = std::string(rulers - std::to_string(first).size(), '0') + std::to_string(first);
                EXPECT_EQ(l[at + 1 + t][5], num[t]) << c.nc << " block " << b;
            }
            const std::string& row2 = l[at + 1 + rulers + 1];
            EXPECT_EQ(row2.substr(0, 5), "   2|");
            // Rows end with their last cell, unlike the rulers, which are filled to 221
            // characters.
            EXPECT_EQ(row2.size(), 5u + static_cast<std::size_t>(step * c.blocks[b])) << c.nc;
            // Row 2 holds 1 in odd columns, so this tells whether the block began at the right
            // column: 203 gives 1, and 102 in the spaced case gives 0.
            EXPECT_EQ(row2[5], first % 2 ? '1' : '0');
            first += c.blocks[b];
        }
    }
}

TEST(Bimatdump, TheSpacedLayout) {
    IoFixture f;
    Mat<int> x(1, 3);
    x(1, 1) = 1;
    x(1, 3) = 5;
    BIMATDUMP(f.io, x, 1, 3, 1, true);
    // The 5 prints as itself, so cells are not reduced to 0 and 1. The ruler is 11 characters plus
    // 210 blanks, again 221.
    EXPECT_EQ(lines(f.log), (Lines{"  ", "     1 2 3 " + blanks(210), "   1|1 0 5 "}));
}

}  // namespace
}  // namespace quor
