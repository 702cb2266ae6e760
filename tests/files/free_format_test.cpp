/*
 * Checks the reading of numbers in free format at two levels: free_number judges a single token,
 * and read_free_record gathers a given count of numbers from a text file. The record tests write a
 * scratch file, read it until a status other than ok comes back, and compare both the records and
 * that status. The reader keeps its place between calls, so header lines and records can be read
 * in turn from the same file.
 */
#include "files/free_format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "files_test_support.h"

namespace quor {
namespace {

using namespace testing_files;

TEST(FreeNumber, TokensThatAreNumbersAndTokensThatAreNot) {
    struct Case {
        const char* token;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},         {"-3", true, -3},          {"+4.5", true, 4.5},     {"12.", true, 12},
        {".5", true, 0.5},        {"1.5D3", true, 1500},     {"1.5d3", true, 1500},   {"2E-2", true, 0.02},
        {"1.5-3", true, 0.0015},  {"-99", true, -99},        {"-99.0000000", true, -99},
        {"NA", false, 0},         {"/", false, 0},           {"3*1.0", false, 0},     {"T", false, 0},
        {"1.2.3", false, 0},      {"1e", false, 0},          {".", false, 0},         {"Var1", false, 0},
        {"1,", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(free_number(c.token, v), c.ok) << c.token;
        // What v holds after a refused token is left open here, so callers should not count on it.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.token;
        }
    }
    // NaN is not equal even to itself, so it cannot go through the table's comparison and is
    // tested with isnan.
    double v = 0;
    EXPECT_TRUE(free_number("NaN", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(free_number("-Infinity", v));
    EXPECT_TRUE(std::isinf(v) && v < 0);
    EXPECT_TRUE(free_number("inf", v));
    EXPECT_TRUE(std::isinf(v) && v > 0);
}

// Reads records of `count` numbers until one does not read; returns them with
// the status that ended the reading.
std::pair<std::vector<std::vector<double>>, FreeRecord> records(const std::string& text, int count) {
    TempDir dir;
    write_file(dir.file("f.dat"), text);
    PosixFileSystem files;
    TextFileReader file(files);
    // EXPECT is used because an ASSERT macro returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_TRUE(file.open(dir.file("f.dat")));
    std::vector<std::vector<double>> out;
    std::vector<double> values;
    for (;;) {
        FreeRecord r = read_free_record(file, count, values);
        // Numbers of an unfinished record are dropped: "1 2 3\n4 5\n" gives one record and
        // cut_short.
        if (r != FreeRecord::ok) return {out, r};
        out.push_back(values);
    }
}

// The end of the file gives end when no number of the record has been read, even after blank
// lines, and cut_short when some have. A comma needs a number before it, and line ends do not
// reset that: "1 2\n, 3" is good, but "1,\n,2 3" has two commas in a row and gives bad_comma.
TEST(FreeRecords, SeparatorsLinesAndEnds) {
    using V = std::vector<std::vector<double>>;
    struct Case {
        const char* text;
        int count;
        V got;
        FreeRecord end;
    } cases[] = {
        {"1 2 3\n4 5 6\n", 3, V{{1, 2, 3}, {4, 5, 6}}, FreeRecord::end},
        {"1 2 3\r\n4 5 6\r\n", 3, V{{1, 2, 3}, {4, 5, 6}}, FreeRecord::end},  // CR LF
        {"1 2 3\n4 5 6", 3, V{{1, 2, 3}, {4, 5, 6}}, FreeRecord::end},        // no end on the last line
        {"1,2 , 3\n4\t5,\t6\n", 3, V{{1, 2, 3}, {4, 5, 6}}, FreeRecord::end},
        {"1   2\n\n3\n4 5 6\n", 3, V{{1, 2, 3}, {4, 5, 6}}, FreeRecord::end},  // a record over lines
        {"1 2 3 99 junk\n4 5 6 7\n", 3, V{{1, 2, 3}, {4, 5, 6}}, FreeRecord::end},  // rest of line ignored
        {"1 2,\n3\n", 3, V{{1, 2, 3}}, FreeRecord::end},   // a comma at the end of a line
        {"1 2\n, 3\n", 3, V{{1, 2, 3}}, FreeRecord::end},  // a comma at the start of the next
        {"1 2 3\n4 5\n", 3, V{{1, 2, 3}}, FreeRecord::cut_short},
        {"1 2 3\n4 x 6\n", 3, V{{1, 2, 3}}, FreeRecord::not_number},
        {"1,,2 3\n", 3, V{}, FreeRecord::bad_comma},
        {"1, ,2 3\n", 3, V{}, FreeRecord::bad_comma},
        {"1,\n,2 3\n", 3, V{}, FreeRecord::bad_comma},
        {",1 2 3\n", 3, V{}, FreeRecord::bad_comma},
        {"", 3, V{}, FreeRecord::end},
        {"\n  \n", 3, V{}, FreeRecord::end},
    };
    for (const auto& c : cases) {
        auto [got, end] = records(c.text, c.count);
        EXPECT_EQ(got, c.got) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(FreeRecords, RewindStartsAgainAtTheFirstLine) {
    TempDir dir;
    write_file(dir.file("f.dat"), "$NVAR:  2\n1 2 3\n");
    PosixFileSystem files;
    TextFileReader file(files);
    ASSERT_TRUE(file.open(dir.file("f.dat")));
    std::string line;
    ASSERT_EQ(file.next(line), TextFileReader::Line::ok);
    EXPECT_EQ(line, "$NVAR:  2");
    std::vector<double> v;
    EXPECT_EQ(read_free_record(file, 3, v), FreeRecord::ok);
    EXPECT_EQ(read_free_record(file, 3, v), FreeRecord::end);
    ASSERT_TRUE(file.rewind());
    // The same call that gave a record before now meets "$NVAR:", which proves the reader is back
    // at the header line. A caller that rewinds must read past the header again.
    EXPECT_EQ(read_free_record(file, 3, v), FreeRecord::not_number);
    EXPECT_FALSE(file.open(dir.file("missing.dat")));
    EXPECT_FALSE(file.open(dir.path().string()));  // a directory is no text file
}

}  // namespace
}  // namespace quor
