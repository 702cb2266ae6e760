/*
 * Lists matrices and vectors through the dump routines and compares the log text exactly; the
 * window is expected to stay empty where it is checked. The main concern is how many decimals a
 * row receives, since the real dumps choose them from the size of the row's values while MATDUMP
 * keeps four. The remaining tests cover blocks of nine columns, fields too narrow for a value,
 * powers of ten noted after the listing, and storage that starts at index zero.
 */
#include "matrix/dumps.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "matrix/io_fixture.h"
#include "matrix/matrices.h"

namespace quor {
namespace {

const std::string kHeader1to9 =
    "           1       2       3       4       5       6       7       8       9    ";

TEST(Dumps, MatdumpBlocksOfNineColumns) {
    IoFixture f;
    Mat<double> x(2, 10);
    for (int j = 1; j <= 10; ++j) {
        x(1, j) = j;
        x(2, j) = -j / 4.0;
    }
    // With four decimals 123.0000 takes eight characters and the field has seven, so it turns into
    // asterisks; 10.0000 in the row above just fits.
    x(2, 10) = 123.0;
    MATDUMP(f.io, x, 2, 10, 2);
    EXPECT_EQ(f.window(), "");
    std::vector<std::string> expect = {
        "  ",
        kHeader1to9,
        "    1  1.0000  2.0000  3.0000  4.0000  5.0000  6.0000  7.0000  8.0000  9.0000",
        "    2 -0.2500 -0.5000 -0.7500 -1.0000 -1.2500 -1.5000 -1.7500 -2.0000 -2.2500",
        "  ",
        "          10" + std::string(68, ' '),
        "    1 10.0000",
        "    2 *******",
    };
    EXPECT_EQ(lines(f.log), expect);
    EXPECT_EQ(kHeader1to9.size(), 80u);
}

TEST(Dumps, NoRowsGiveTheHeadersOnly) {
    IoFixture f;
    Mat<double> x(1, 10);
    MATDUMP(f.io, x, 0, 10, 1);
    // Both column blocks still write their blank line and header when there is no row to list.
    EXPECT_EQ(lines(f.log), (std::vector<std::string>{"  ", kHeader1to9, "  ", "          10" + std::string(68, ' ')}));
}

TEST(Dumps, RealmatdumpDecimalsByRow) {
    IoFixture f;
    Mat<double> x = rows_of(2, {{523.7, -1.2}, {523.7, 1.2}, {0, 0}, {0.05, 0.01}, {12.3, 5e5}, {0, 0}});
    // The decimals are 6 less the digits before the point of the largest magnitude, and a minus
    // sign anywhere in the row counts as one more digit. In row 1 the 3 digits come from 523.7 and
    // the sign from -1.2, so 6 - 4 = 2. A row of zeros has no size of its own and reuses the count
    // of the row before.
    REALMATDUMP(f.io, x, 6, 2, 6);
    std::vector<std::string> expect = {
        "  ",
        "           1       2" + std::string(60, ' '),
        "    1  523.70   -1.20",    // 4 digits with the sign: 2 decimals
        "    2 523.700   1.200",    // 3 digits: 3 decimals
        "    3   0.000   0.000",    // a row of zeros: the 3 digits carried
        "    4 .050000 .010000",    // 0 digits: 6 decimals, no leading 0
        "    5     12. 500000.",    // 6 digits: 0 decimals, the point kept
        "    6      0.      0.",
    };
    EXPECT_EQ(lines(f.log), expect);
}

TEST(Dumps, ZeroRowAtTheTopOfABlockAndTinyValues) {
    IoFixture f;
    // The first row has nothing to carry from, so it begins with a count of 4. For 0.01 the count
    // is -1, which asks for 6 + 1 = 7 decimals.
    Mat<double> x = rows_of(1, {{0.0}, {12.0}, {0.0}, {0.01}, {2e6}});
    REALMATDUMP(f.io, x, 5, 1, 5);
    std::vector<std::string> l = lines(f.log);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[2], "    1    0.00");  // the carried 4 digits
    EXPECT_EQ(l[3], "    2 12.0000");
    EXPECT_EQ(l[4], "    3  0.0000");  // carried from the row before
    EXPECT_EQ(l[5], "    4 *******");  // 7 decimals cannot stand in 7 columns
    EXPECT_EQ(l[6], "    5 *******");  // 2000000. needs 8 columns
}

TEST(Dumps, RescaledRowsAreNotedAfterTheListing) {
    IoFixture f;
    Mat<double> x = rows_of(2, {{1e12, 3e11}, {1e-12, 0}, {5, 6}});
    // Dividing by 10^4 brings 1e12 down to 1e8, and multiplying by 10^2 lifts 1e-12 to 1e-10. The
    // whole row is scaled, so 3e11 is divided too. Notes are held back until the rows are done.
    REALMATDUMP(f.io, x, 3, 2, 3);
    std::vector<std::string> expect = {
        "  ",
        "           1       2" + std::string(60, ' '),
        "    1 ******* *******",  // 1E8 and 3E7 after the division, 0 decimals
        "    2 ******* *******",  // 9 decimals after the multiplication
        "    3 5.00000 6.00000",
        " Row #   1 divided by 10^ 4 for legibility.",
        " Row #   2 multiplied by 10^ 2 for legibility.",
    };
    EXPECT_EQ(lines(f.log), expect);
}

TEST(Dumps, SinglePrecisionAndIntegerForms) {
    IoFixture f;
    Mat<float> x(1, 2);
    x(1, 1) = 523.7f;
    x(1, 2) = 1.2f;
    REALMATDUMP4(f.io, x, 1, 2, 1);
    Mat<int> n(1, 2);
    n(1, 1) = 42;
    n(1, 2) = -12345678;
    INT7MATDUMP(f.io, n, 1, 2, 1);
    std::vector<std::string> l = lines(f.log);
    // Each dump writes a blank line, a header and one row, so the integer row is at index 5.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[2], "    1 523.700   1.200");
    EXPECT_EQ(l[5], "    1      42 *******");
}

TEST(Dumps, ZeroBasedStorage) {
    IoFixture f;
    // Indices 0..2 by 0..1: element (i, j) is X(i + 1, j + 1) of the view.
    Mat<double> z(3, 2);
    z(1, 1) = 99.0;   // (0, 0), never listed
    z(2, 2) = 1.5;    // (1, 1)
    z(3, 2) = -2.25;  // (2, 1)
    // The counts 2 and 1 are the last indices, not the sizes of the storage. Row 0 and column 0
    // are both skipped.
    ZMATDUMP(f.io, z, 2, 1, 2);
    std::vector<std::string> l = lines(f.log);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2], "    1  1.5000");
    EXPECT_EQ(l[3], "    2 -2.2500");
}

TEST(Dumps, VectorElementByElement) {
    IoFixture f;
    std::vector<double> v = {0.0, 2.5, -0.00001, 2e8, -12e6, 1e-12};
    // Decimals are chosen for each element rather than for a row: 2.5 gets five and -0.00001 gets
    // eight. The last value is 1e-10 after multiplication, still too small for nine decimals, so
    // the note alone shows that it is not zero.
    REALVECDUMP(f.io, vec_ref(v), 6);
    std::vector<std::string> expect = {
        "  ",
        " Position\tValue",
        "      1           0.00",
        "      2        2.50000",
        "      3     -.00001000",
        "      4     200000000.",
        "      5     **********",
        "      6     .000000000",
        " Row #   6 multiplied by 10^ 2 for legibility.",
    };
    EXPECT_EQ(lines(f.log), expect);
    EXPECT_EQ(f.window(), "");
}

}  // namespace
}  // namespace quor
