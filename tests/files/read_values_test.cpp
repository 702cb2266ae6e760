/*
 * Checks what becomes of a number between its text and the analyses: free_number parses the token,
 * then value_as_read swaps a value that is not finite, or is 1e150 or more in size, for -99 and
 * adds to a running count. The second test hands such counts straight to
 * report_values_read_as_missing and compares the window and log lines.
 */
#include "files/read_values.h"

#include <gtest/gtest.h>

#include "files/free_format.h"
#include "files_test_support.h"

namespace quor {
namespace {

using namespace testing_files;
using Lines = std::vector<std::string>;

// Each token as the free-format reader reads it, then as the analyses take it.
TEST(ValueAsRead, NoFiniteNumberAndTheBoundAreMissing) {
    const struct {
        const char* token;
        double taken;
        // A typed -99 comes out as -99 too but counts 0, so only the count tells it from a
        // replaced value.
        int counted;
    } table[] = {
        {"nan", -99.0, 1},       {"NaN", -99.0, 1},          {"-NaN", -99.0, 1},       {"inf", -99.0, 1},
        {"-inf", -99.0, 1},      {"Infinity", -99.0, 1},     {"1e999", -99.0, 1},      {"-1e999", -99.0, 1},
        {"1e150", -99.0, 1},     {"-1e150", -99.0, 1},       {"1.0000001e150", -99.0, 1},
        {"1e300", -99.0, 1},     {"9.99e149", 9.99e149, 0},  {"-9.99e149", -9.99e149, 0},
        {"9.9999999999999e149", 9.9999999999999e149, 0},     {"2.5", 2.5, 0},
        {"-99", -99.0, 0},       {"0", 0.0, 0},              {"-0", 0.0, 0},           {"1e-320", 1e-320, 0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.token);
        double v = 0;
        ASSERT_TRUE(free_number(c.token, v));
        // Starting at 5 shows that the count is added to, not set: nan must leave 6, 2.5 must
        // leave 5.
        int replaced = 5;
        EXPECT_EQ(value_as_read(v, replaced), c.taken);
        EXPECT_EQ(replaced, 5 + c.counted);
    }
}

// The note: nothing for none, one line in the window and then the log.
TEST(ValueAsRead, TheNoteSaysHowMany) {
    const std::string one =
        " 1 value was not a finite number or was 1e150 or more in size, and is read as missing (-99).";
    const std::string three =
        " 3 values were not finite numbers or were 1e150 or more in size, and are read as missing (-99).";
    const struct {
        int count;
        Lines said;
    } table[] = {{0, {}}, {-1, {}}, {1, {one}}, {3, {three}}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.count);
        // A new session for each row keeps earlier rows' lines out of the comparison.
        Session s;
        report_values_read_as_missing(s.io, c.count);
        EXPECT_EQ(s.window_lines(), c.said);
        EXPECT_EQ(s.log_lines(), c.said);
    }
}

}  // namespace
}  // namespace quor
