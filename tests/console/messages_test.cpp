#include "console/messages.h"

#include <gtest/gtest.h>

#include "platform/console_window.h"
#include "platform/io.h"

namespace quor {
namespace {

std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

class MessagesTest : public ::testing::Test {
protected:
    MessagesTest() : io(con, tone) { io.open_log(std::make_unique<StringSink>(&log)); }
    StringConsole con;
    CountingTone tone;
    Io io;
    std::string log;
};

TEST_F(MessagesTest, LinesOfWarningsAndErrors) {
    struct Case {
        int code;
        std::string line;
    } cases[] = {
        {91, " WARNING # 91: " + pad80("You need to first construct distances.")},
        {110, " ERROR #110: " + pad80("Command not recognized.")},
        {40, " WARNING # 40: ID numbers are greater than maximum number analyzable, which can cause problems."},
        {99, " WARNING # 99: " + pad80("Miscellaneous Error.")},
        {100, " ERROR #100: " + pad80("Miscellaneous Error.")},
        {112, " ERROR #112: This command can only be used in the menu-based application of command syntax fo"},
        {169, " ERROR #169: TRUV was unable to automatically eliminate the linear combination in this set of"},
        {250, " ERROR #250: " + pad80("Unknown graphics error.")},
        {178, " ERROR #178: " + pad80("Something is wrong with the shape of this  data file.")},
    };
    for (const auto& c : cases) EXPECT_EQ(errmess_line(c.code), c.line) << c.code;
    EXPECT_EQ(errmess_line(91).size(), 95u);
    EXPECT_EQ(errmess_line(110).size(), 93u);
}

TEST_F(MessagesTest, WindowThenLogToneAndIndicator) {
    bool ierr = false;
    ERRMESS(io, 91, ierr);
    EXPECT_FALSE(ierr);
    bool set = true;
    ERRMESS(io, 91, set);
    EXPECT_TRUE(set);  // a warning never clears
    ERRMESS(io, 110, ierr);
    EXPECT_TRUE(ierr);
    std::int32_t status = 0;
    ERRMESS(io, 221, status);
    EXPECT_EQ(status, -1);
    std::string expected = errmess_line(91) + "\n" + errmess_line(91) + "\n" + errmess_line(110) + "\n" +
                           errmess_line(221) + "\n";
    EXPECT_EQ(con.text(), expected);
    EXPECT_EQ(log, expected);
    // Every message sounds the whole tone: 20 tones, 100 Hz then 80 Hz.
    ASSERT_EQ(tone.calls.size(), 80u);
    EXPECT_EQ(tone.calls[0], std::make_pair(100, 10));
    EXPECT_EQ(tone.calls[1], std::make_pair(80, 10));
}

TEST_F(MessagesTest, FallingTone) {
    CUTEBEEP(io);
    ASSERT_EQ(tone.calls.size(), 31u);
    EXPECT_EQ(tone.calls.front(), std::make_pair(50, 5));
    EXPECT_EQ(tone.calls.back(), std::make_pair(20, 5));
}

}  // namespace
}  // namespace quor
