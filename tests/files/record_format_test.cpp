// Records read under a typed layout, and the layouts that are refused.
#include "files/record_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_file_system.h"

namespace quor {
namespace {

// One record of `count` numbers read from `contents` under `text`.
FreeRecord read_one(const char* text, const std::string& contents, int count, std::vector<double>& values) {
    MemoryFileSystem fs;
    fs.put("p.dat", contents);
    TextFileReader file(fs);
    EXPECT_TRUE(file.open("p.dat"));
    RecordFormat layout;
    std::string error;
    EXPECT_TRUE(layout.parse(text, error)) << text << ": " << error;
    return layout.read(file, count, values);
}

TEST(RecordFormat, ReadsFieldsByColumns) {
    struct Case {
        const char* layout;
        const char* file;
        int count;
        std::vector<double> values;
    } cases[] = {
        {"(3I1,F4.0)", "101   5\n", 4, {1, 0, 1, 5}},
        {"( 3i1 , f4.0 )", "101   5\n", 4, {1, 0, 1, 5}},  // blanks, small letters
        {"3I1F4.0", "101   5\n", 4, {1, 0, 1, 5}},          // no parentheses, no comma
        {"(3I1,F4.1)", "101  15\n", 4, {1, 0, 1, 1.5}},      // implied decimal
        {"(3I1,F4.1)", "1011.25\n", 4, {1, 0, 1, 1.25}},     // a point in the field wins
        {"(3I1,F4.0)", "1 1\n", 4, {1, 0, 1, 0}},            // blank fields, also past the line's end
        {"(I2,1X,I2,F5.0)", "12 34 7.5\n", 3, {12, 34, 7.5}},
        {"(2(I1,1X),F3.0)", "1 0  9\n", 3, {1, 0, 9}},
        {"(I1/I1,F3.0)", "1\n0 12\n", 3, {1, 0, 12}},
        {"(I1,2(I1))", "123\n45\n", 5, {1, 2, 3, 4, 5}},     // again from the last group, at the next line
        {"(2I1)", "12\n3\n", 3, {1, 2, 3}},                  // again from the start
        {"(I3,F6.0)", " -4-1.5E1\n", 2, {-4, -15}},
        {"(F6.2)", " 1.5D2\n", 1, {150}},
        {"(F5.2)", " 15E1\n", 1, {1.5}},                      // implied decimals, then the exponent
        {"(F5.0)", "1 2 3\n", 1, {123}},                      // blanks inside a field are ignored
        {"(I2,2X,I1)", "1 xx2\r\n", 2, {1, 2}},               // passed-over columns may hold anything
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        EXPECT_EQ(read_one(c.layout, c.file, c.count, values), FreeRecord::ok) << c.layout;
        EXPECT_EQ(values, c.values) << c.layout;
    }
}

TEST(RecordFormat, FieldsThatCannotBeReadAndTheEndOfTheFile) {
    struct Case {
        const char* layout;
        const char* file;
        FreeRecord result;
    } cases[] = {
        {"(3I1,F4.0)", "1a1   5\n", FreeRecord::not_number},
        {"(I3)", "1.5\n", FreeRecord::not_number},
        {"(F4.0)", "abcd\n", FreeRecord::not_number},
        {"(F4.0)", "1.5E\n", FreeRecord::not_number},
        {"(F4.0)", "..\n", FreeRecord::not_number},
        {"(I1)", "", FreeRecord::end},
        {"(I1/I1)", "1\n", FreeRecord::cut_short},
        {"(I1,I1)", "1\n", FreeRecord::ok},  // a short line reads blanks
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        EXPECT_EQ(read_one(c.layout, c.file, 2, values), c.result) << c.layout << " on '" << c.file << "'";
    }
}

TEST(RecordFormat, LayoutsItCannotUseAreRefusedWithTheReason) {
    struct Case {
        const char* layout;
        const char* error;
    } cases[] = {
        {"(3I1,F4.0", "a \")\" is missing."},
        {"3I1)", "a \")\" stands without its \"(\"."},
        {"(A5)", "\"A5\" is not an item it can read; use Iw, Fw.d, nX, / and counts."},
        {"(E10.3)", "\"E10.3\" is not an item it can read; use Iw, Fw.d, nX, / and counts."},
        {"(T5,I1)", "\"T5\" is not an item it can read; use Iw, Fw.d, nX, / and counts."},
        {"(3)", "\"3\" is not an item it can read; use Iw, Fw.d, nX, / and counts."},
        {"(I)", "\"I\" needs a width, as in I3."},
        {"(I0)", "\"I0\" needs a width, as in I3."},
        {"(F4)", "\"F4\" needs its decimals, as in F4.0."},
        {"(F4.)", "\"F4.\" needs its decimals, as in F4.0."},
        {"(2X)", "it reads no value."},
        {"", "it reads no value."},
        {"(I1,(1X))", "its last group reads no value."},
        {"(0I1)", "a count of 0 stands in it."},
        {"(99999I1)", "a number in it is larger than 9999."},
        {"(9999(9999I1))", "it is too long."},
    };
    for (const Case& c : cases) {
        RecordFormat layout;
        std::string error;
        EXPECT_FALSE(layout.parse(c.layout, error)) << c.layout;
        EXPECT_EQ(error, c.error) << c.layout;
    }
}

}  // namespace
}  // namespace quor
