/*
 * Exercises the consoles, the routing of output lines, the random generators and the tone double,
 * all without a real terminal or speaker. Consoles are fed from strings and throw WindowClosed
 * once the input is used up. Io sends a line to the window, the log or both, and the generators
 * are checked draw by draw against a twin with the same seed.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "platform/console_window.h"
#include "platform/io.h"
#include "platform/random.h"
#include "platform/tone.h"

namespace quor {
namespace {

TEST(Console, ReadsLinesTurnsTabsIntoBlanksAndClosesAtEnd) {
    StringConsole con("AGE\tINCOME\r\nsecond\n");
    con.write_prompt(" > ");
    EXPECT_EQ(con.read_line(), "AGE INCOME");
    EXPECT_EQ(con.read_line(), "second");
    EXPECT_THROW(con.read_line(), WindowClosed);
    // The transcript holds the prompt and the lines as they were read, with the tab already a
    // blank and the carriage return gone.
    EXPECT_EQ(con.text(), " > AGE INCOME\nsecond\n");
}

TEST(Console, StreamConsoleFlushesPromptAndClosesAtEnd) {
    std::istringstream in("x\n");
    std::ostringstream out;
    StreamConsole con(in, out);
    con.write_prompt(">");
    EXPECT_EQ(out.str(), ">");
    EXPECT_EQ(con.read_line(), "x");
    EXPECT_THROW(con.read_line(), WindowClosed);
}

TEST(Io, RoutesLinesAndDropsLogWritesWhileNoLogIsOpen) {
    StringConsole con;
    SilentTone tone;
    Io io(con, tone);
    io.log("dropped");
    std::string log;
    // The sink is given the address of this string, so the string must stay alive while the log is
    // open.
    io.open_log(std::make_unique<StringSink>(&log));
    io.window_log("A");
    io.log_window("B");
    io.window("C");
    io.log("D");
    io.close_log();
    io.log("after");
    EXPECT_EQ(con.text(), "A\nB\nC\n");
    EXPECT_EQ(log, "A\nB\nD\n");
}

TEST(Random, PermutationValuesAreExactSinglesStrictlyInsideTheUnitInterval) {
    PermutationGenerator a(42), b(42);
    std::set<float> seen;
    for (int i = 0; i < 100000; ++i) {
        float u = a.next();
        ASSERT_GT(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        // u * 2^24 is a whole number: the value is exact.
        double scaled = static_cast<double>(u) * 16777216.0;
        ASSERT_EQ(scaled, static_cast<double>(static_cast<long long>(scaled)));
        ASSERT_EQ(u, b.next());
        seen.insert(u);
    }
    // Repeats are expected: 100000 even draws from about 16.8 million values give some 300 of
    // them, so the bound leaves room.
    EXPECT_GT(seen.size(), 99000u);
}

TEST(Random, StartValuesLieInsideTheOpenInterval) {
    // With seed 7 the engine's draw number 2140522 has its top 24 bits 0:
    // that draw is passed over, and the next one is used.
    StartValueGenerator g(7);
    std::mt19937_64 engine(7);
    for (int i = 0; i < 2140530; ++i) {
        // The shift by 40 keeps the top 24 of the 64 bits, which a float holds exactly. Dividing
        // by 2^24 then gives a value below 1, and leaving out k = 0 keeps it above 0. The loop has
        // to run past draw 2140522, or the redraw would go untested.
        std::uint64_t k = engine() >> 40;
        if (k == 0) k = engine() >> 40;
        float u = g.next();
        ASSERT_EQ(u, static_cast<float>(static_cast<double>(k) / 16777216.0)) << i;
        ASSERT_GT(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

TEST(Tone, CountingDoubleRemembersEveryTone) {
    CountingTone t;
    t.BEEPQQ(100, 10);
    t.BEEPQQ(80, 10);
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[1], std::make_pair(80, 10));
}

}  // namespace
}  // namespace quor
