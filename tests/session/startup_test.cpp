// Start-up: the window size, the window configuration and the two seeds.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

TEST(Startup, ReadsTheWindowAndSeedsTheGenerators) {
    StringSession t;
    t.clock.set(ClockReading{3, 4, 2012, 9, 30, 15, 1998 % 1000});
    t.session.startup();
    const quor::Run& r = t.run();
    EXPECT_EQ(r.window.TEXTROWS, 25);
    EXPECT_EQ(r.window.TEXTCOLS, 80);
    EXPECT_EQ(r.window.MAXX, 639);
    EXPECT_EQ(r.window.MAXY, 479);
    EXPECT_TRUE(r.window.WINCONFIGOK);
    EXPECT_EQ(r.window.WINCONFIG.numxpixels, 640);
    EXPECT_EQ(r.record.STEPNAME, "Main");
    // The start values: milliseconds 998, modulo 999.
    StartValueGenerator expected(998);
    EXPECT_EQ(t.start_rng.next(), expected.next());
    // The permutation generator follows the clock: the same moment, the same draws.
    PermutationGenerator first = t.permutation_rng;
    t.session.startup();
    EXPECT_EQ(first.next(), t.permutation_rng.next());
}

TEST(Startup, AFailedWindowQueryLeavesZeros) {
    StringSession t;
    t.window.fail_get(true);
    t.session.startup();
    const quor::Run& r = t.run();
    EXPECT_EQ(r.window.TEXTROWS, 0);
    EXPECT_EQ(r.window.MAXX, 0);
    EXPECT_FALSE(r.window.WINCONFIGOK);
    EXPECT_EQ(t.console.text(), "");
}

}  // namespace
}  // namespace quor
