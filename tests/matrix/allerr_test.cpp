/*
 * Checks how an allocation status turns into a numbered error line, and how ALLERR divides its
 * report between the window and the log. The first test pins the table from status to message. The
 * second builds its expected window text from the same error line function, so it relies on the
 * first.
 */
#include "matrix/allerr.h"

#include <gtest/gtest.h>

#include "platform/console_window.h"

namespace quor {
namespace {

// The text may be at most 80 characters long: the subtraction is unsigned, so a longer one would
// ask for a huge count of blanks and std::string would throw.
std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST(Allerr, StatusChoosesTheMessage) {
    struct Case {
        int status, number;
        const char* text;
    } cases[] = {
        {151, 316, "An attempt was made to reallocate  an already allocated array."},
        {6018, 324, "Out of heap space to allocate array."},
        {6700, 323, "Allocation lead to unexpected heap error."},
        {6320, 320, "Miscellaneous Error."},
        {6325, 325, "Miscellaneous memory management error."},
        {6319, 319, "An attempt was made to deallocate a non-allocated array."},
        {41, 325, "Miscellaneous memory management error."},
        {-3, 325, "Miscellaneous memory management error."},
        {9999, 325, "Miscellaneous memory management error."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allerr_message_number(c.status), c.number) << c.status;
        EXPECT_EQ(allerr_error_line(c.status), " ERROR #" + std::to_string(c.number) + ": " + pad80(c.text));
    }
}

TEST(Allerr, ErrorLineOnTheWindowOnlyRoutineLineOnBoth) {
    StringConsole con;
    CountingTone tone;
    Io io(con, tone);
    std::string log;
    io.open_log(std::make_unique<StringSink>(&log));
    bool ierr = true;
    ALLERR(io, 6018, ierr, "Mult Regression     ");
    EXPECT_TRUE(ierr);
    // The integer form hands failure back as -1 in the caller's status, where the bool form above
    // uses true.
    std::int32_t status = 0;
    // A name of blanks is trimmed to nothing, which leaves two blanks before "may"; the next name
    // fills all 20 characters and stays whole.
    ALLERR(io, 151, status, "                    ");
    EXPECT_EQ(status, -1);
    ALLERR(io, 151, status, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(con.text(), allerr_error_line(6018) + "\n Routine Mult Regression may be skipped or impaired.\n" +
                              allerr_error_line(151) + "\n Routine  may be skipped or impaired.\n" +
                              allerr_error_line(151) + "\n Routine ABCDEFGHIJKLMNOPQRST may be skipped or impaired.\n");
    EXPECT_EQ(log,
              " Routine Mult Regression may be skipped or impaired.\n Routine  may be skipped or impaired.\n"
              " Routine ABCDEFGHIJKLMNOPQRST may be skipped or impaired.\n");
    // Three calls with 20 tones each.
    EXPECT_EQ(tone.calls.size(), 60u);
}

}  // namespace
}  // namespace quor
