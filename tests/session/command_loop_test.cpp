// One command line: the echo to the log, the matching, and what runs.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

TEST(CommandLine, EchoesTwiceAndRunsInPassOrder) {
    StringSession t("dist geo\n");
    EXPECT_EQ(t.session.command_line(), Flow::next);
    EXPECT_EQ(t.console.text(), "  \n>dist geo\n");
    EXPECT_EQ(t.log, "  \n >dist geo\n  > DIST GEO\n");
    EXPECT_EQ(t.run().file.DISTTYPE, DIST_GEO);
    EXPECT_TRUE(t.run().requests.DISTREQ);
}

TEST(CommandLine, RefusedLinesRunNothing) {
    struct Case {
        const char* typed;
        Flow flow;
        bool doreq;
    };
    const Case cases[] = {
        {"DO FOO", Flow::next, false},       // FOO names no keyword
        {"CORRELATE DO", Flow::next, false}, // CORRE is not CORR
        {"PERMUTATION DO", Flow::next, false},
        {"DO PERMUTATION", Flow::next, true},  // too long after a match: DO stands
        {"EXIT FOO", Flow::next, false},       // refused silently
        {"", Flow::next, false},
        {"EXIT DO", Flow::exit_run, true},
        {"permuted", Flow::next, false},
    };
    for (const Case& c : cases) {
        StringSession t(std::string(c.typed) + "\n");
        EXPECT_EQ(t.session.command_line(), c.flow) << c.typed;
        EXPECT_EQ(t.run().line.DOREQ, c.doreq) << c.typed;
    }
    StringSession p("permuted\n");
    p.session.command_line();
    EXPECT_TRUE(p.run().line.PERMUTEREQ);
}

// QUOR keeps 1055 characters of a command line. A line that goes on beyond
// them (blanks at its end aside) runs nothing and says so.
TEST(CommandLine, ALineLongerThanTheBufferRunsNothing) {
    const std::string too_long = " Command line too long: QUOR keeps 1055 characters of a line; nothing on it was carried out.";
    struct Case {
        std::string typed;
        bool runs;
    };
    const Case cases[] = {
        {std::string(100000, ' ') + "DIST GEO", false},
        {"DIST GEO" + std::string(1047, ' ') + "X", false},  // 1056 characters
        {"DIST GEO" + std::string(1039, ' ') + "GEO DIST", true},  // 1055
        {"DIST GEO" + std::string(100000, ' '), true},
    };
    for (const Case& c : cases) {
        StringSession t(c.typed + "\n");
        EXPECT_EQ(t.session.command_line(), Flow::next);
        EXPECT_EQ(t.run().requests.DISTREQ, c.runs) << c.typed.size();
        const std::string window = t.console.text();
        EXPECT_EQ(window.ends_with("\n" + too_long + "\n"), !c.runs) << c.typed.size();
        EXPECT_EQ(t.log.find(too_long) != std::string::npos, !c.runs) << c.typed.size();
    }
}

}  // namespace
}  // namespace quor
