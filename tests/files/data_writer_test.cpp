#include "files/data_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/free_format.h"
#include "platform/number_text.h"
#include "files_test_support.h"

namespace quor {
namespace {

std::string row(double id, double second, std::vector<double> further) {
    return written_row(id, second, vec_ref(further));
}

// The `count` values of a written line as the free-format reader reads them.
bool read_back(const std::string& line, int count, std::vector<double>& v) {
    testing_files::TempDir dir;
    testing_files::write_file(dir.file("r.dat"), line + "\r\n");
    PosixFileSystem files;
    TextFileReader f(files);
    return f.open(dir.file("r.dat")) && read_free_record(f, count, v) == FreeRecord::ok;
}

TEST(WrittenLayout, AGroupLevelRowColumnByColumn) {
    EXPECT_EQ(written_count_line(3), "$NVAR:  3");
    std::vector<std::string> names = {pad_right("Latitude", 60), pad_right("B", 60)};
    std::string header = written_header_line(vec_ref(names), 2, true);
    EXPECT_EQ(header, "Group    Size     Latitude B         ");
    EXPECT_EQ(header.size(), 37u);
    std::string line = row(12, 3.5, {1.25, -99});
    EXPECT_EQ(line.size(), 47u);
    EXPECT_EQ(line.substr(0, 5), "  12.");
    EXPECT_EQ(line.substr(5, 1), " ");
    EXPECT_EQ(line.substr(6, 9), "    3.500");
    EXPECT_EQ(line.substr(15, 2), "  ");
    EXPECT_EQ(line.substr(17, 15), "      1.2500000");
    EXPECT_EQ(line.substr(32, 15), "    -99.0000000");
    // Without the size column the first variable takes the 9-column field.
    std::string header2 = written_header_line(vec_ref(names), 2, false);
    EXPECT_EQ(header2, "Group    Latitude B         ");
    EXPECT_EQ(row(7, 0.25, {2}), "   7.     0.250        2.0000000");
    EXPECT_EQ(row(9999, -99, {}), "9999.   -99.000");
}

TEST(WrittenLayout, WideValuesTakeAWiderFieldAndStillReadBack) {
    struct Case {
        double id, second;
        std::vector<double> further;
        std::string line;
    } cases[] = {
        // The first 15-column field follows two blanks and may fill its field; a
        // later one filling all 15 columns would touch the value before it, so a
        // blank goes first.
        {1, 2, {1000000, 3}, "   1.     2.000  1000000.0000000      3.0000000"},
        {1, 2, {3, 1000000}, "   1.     2.000        3.0000000 1000000.0000000"},
        {1, 2, {3, -100000}, "   1.     2.000        3.0000000 -100000.0000000"},
        {1, 2, {999999.9999999}, "   1.     2.000   999999.9999999"},
        // Too wide for its field: no asterisks, the whole value after the blank.
        {1, 123456789.5, {1e20}, "   1. 123456789.500  100000000000000000000.0000000"},
        {123456, 2, {1}, "123456.     2.000        1.0000000"},
    };
    for (const auto& c : cases) {
        std::string line = row(c.id, c.second, c.further);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.find('*'), std::string::npos);
        // The line reads back as the values written.
        std::vector<double> v;
        ASSERT_TRUE(read_back(line, 2 + static_cast<int>(c.further.size()), v)) << line;
        EXPECT_EQ(v[0], c.id);
        EXPECT_NEAR(v[1], c.second, 5e-4);
        for (std::size_t k = 0; k < c.further.size(); ++k) EXPECT_NEAR(v[k + 2], c.further[k], 5e-8 * std::fabs(c.further[k]) + 5e-8);
    }
    // A value the reader would read as missing is written as the missing value.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(row(1, 2, {std::numeric_limits<double>::quiet_NaN()}), "   1.     2.000      -99.0000000");
    EXPECT_EQ(row(1, -inf, {inf, 1e150, -2e200}), "   1.   -99.000      -99.0000000    -99.0000000    -99.0000000");
    EXPECT_EQ(row(1, 1e150, {1}), "   1.   -99.000        1.0000000");
    // Just below the bound a value is written whole and reads back as it was.
    const std::string below = row(1, 9.99e149, {-9.99e149, 1});
    std::vector<double> v;
    ASSERT_TRUE(read_back(below, 4, v)) << below;
    EXPECT_EQ(v[1], 9.99e149);
    EXPECT_NEAR(v[2], -9.99e149, 1e142);
    EXPECT_EQ(v[3], 1.0);
}

// The second value is a case's first variable in a case-level file: one
// that 3 decimals would round is written with the digits it needs, and reads
// back exactly; one with 3 decimals or fewer keeps the 9-column field.
TEST(WrittenLayout, TheSecondValueReadsBackExactly) {
    struct Case {
        double second;
        std::string line;
    } cases[] = {
        {40.125, "   1.    40.125        1.0000000"},
        {-0.5, "   1.    -0.500        1.0000000"},
        {12345.678, "   1. 12345.678        1.0000000"},
        {40.1234, "   1.   40.1234        1.0000000"},
        {0.0001, "   1.     1e-04        1.0000000"},
        {1.0 / 3.0, "   1. 0.3333333333333333        1.0000000"},
        {-83.71875, "   1. -83.71875        1.0000000"},
        {1e-7, "   1.     1e-07        1.0000000"},
    };
    for (const auto& c : cases) {
        const std::string line = row(1, c.second, {1});
        EXPECT_EQ(line, c.line);
        std::vector<double> v;
        ASSERT_TRUE(read_back(line, 3, v)) << line;
        EXPECT_EQ(v[1], c.second) << line;
        EXPECT_EQ(v[2], 1.0);
    }
}

TEST(WhomToSave, RowsWithAValueInTheExaminedColumns) {
    const double M = -99.0;
    Mat<double> vars(28, 4);
    // columns (variables) 1..3 of rows (units) 1..4
    double v[4][3] = {{1, M, M}, {M, M, M}, {M, 2, M}, {M, M, std::numeric_limits<double>::quiet_NaN()}};
    for (int g = 1; g <= 4; ++g)
        for (int j = 1; j <= 3; ++j) vars(j, g) = v[g - 1][j - 1];
    Vec<bool> save(4, true);
    WHOM_TO_SAVE(vars, M, 28, 4, 3, 2, save);
    EXPECT_EQ((std::vector<bool>{save(1), save(2), save(3), save(4)}), (std::vector<bool>{false, false, true, true}));
    WHOM_TO_SAVE(vars, M, 28, 4, 3, 1, save);
    EXPECT_TRUE(save(1));
    WHOM_TO_SAVE(vars, M, 28, 4, 1, 2, save);  // no column to examine
    EXPECT_EQ((std::vector<bool>{save(1), save(2), save(3), save(4)}), (std::vector<bool>(4, false)));
}

}  // namespace
}  // namespace quor
