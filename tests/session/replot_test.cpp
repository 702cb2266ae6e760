// REPLOT draws the histograms of the last permutation test as that test drew
// them, and says so when there is none; PERMUTE DIST needs distances between
// groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;
using testing::kWait;

const char* kSlopes =
    "$NVAR:  4\nTown X Y Age Score\n1 0 0 1 3\n1 0 0 2 5\n1 0 0 3 7\n2 3 4 1 2\n2 3 4 2 7\n2 3 4 3 12\n"
    "3 6 8 1 1\n3 6 8 2 12\n3 6 8 4 34\n";

int texts_drawn(const std::vector<DrawnText>& texts, const std::string& text) {
    int n = 0;
    for (const DrawnText& d : texts) n += d.text == text;
    return n;
}

std::string slot(const char* name) { return testing::name60(name); }

TEST(Replot, DrawsTheRowsAndNamesOfTheTestAfterLaterChoices) {
    StringSession t("slopes.dat\n\n"
                    "UNID STAYERS PERMUTE\nR\nScore\nAge\n\n"
                    "HISTOGRAM\nscore\n\n"
                    "REGRESS\nR\nScore\nX\n"
                    "REPLOT\n\n"
                    "FREE PERMUTE\nREPLOT\n",
                    SessionOptions{true, true});
    t.memory.put("slopes.dat", kSlopes);
    ASSERT_TRUE(t.load());
    t.run().settings.NPERM = 5;
    std::vector<DrawnText> texts;
    t.graphics.trace_text(&texts);
    t.line();
    // AGE, the constant and the stayers (no unit was left unfitted).
    EXPECT_EQ(texts_drawn(texts, slot("AGE")), 1);
    EXPECT_EQ(texts_drawn(texts, slot("constant")), 1);
    EXPECT_EQ(texts_drawn(texts, slot("stayers")), 1);
    EXPECT_EQ(texts_drawn(texts, slot("unident.")), 0);
    // Room for every row a test may add, and the stayers marked at 1.
    const OnDemand& o = t.run().on_demand;
    EXPECT_EQ(o.VRNC_PERM.ld(), 4);
    EXPECT_EQ(o.VRNC_PERM.ncd(), 5);
    ASSERT_EQ(o.VRNC_ROWS, 3);
    EXPECT_EQ(o.VRNC_OBSERVED[2], 1.0);
    t.line();
    t.line();
    ASSERT_TRUE(t.run().model.IVDO(1) && !t.run().model.IVDO(3));
    const int shown = t.display.shown();
    texts.clear();
    EXPECT_EQ(t.line(), "  \n>REPLOT\n" + kWait);
    EXPECT_EQ(t.display.shown(), shown + 1);
    EXPECT_EQ(texts_drawn(texts, slot("AGE")), 1);
    EXPECT_EQ(texts_drawn(texts, slot("constant")), 1);
    EXPECT_EQ(texts_drawn(texts, slot("stayers")), 1);
    EXPECT_EQ(texts_drawn(texts, slot("X")), 0);
    EXPECT_EQ(texts_drawn(texts, slot("Y")), 0);
    // Released, there is nothing to draw.
    EXPECT_EQ(t.line(), "  \n>FREE PERMUTE\n Variance structure destroyed.\n");
    EXPECT_EQ(t.line(), "  \n>REPLOT\n There are no permutation results to replot.\n");
    EXPECT_EQ(t.display.shown(), shown + 1);
}

// Social distances of nested cases are distances between cases: they cannot
// restrict the permutation of cases among groups.
TEST(PermuteDist, NeedsDistancesBetweenGroups) {
    StringSession t("slopes.dat\n\nPERMUTE DIST\nPERMUTE DIST\n", SessionOptions{true, true});
    t.memory.put("slopes.dat", kSlopes);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    r.file.DISTTYPE = DIST_CARTESIAN;
    r.record.HAVESOCIAL = true;
    r.file.DISTROWS = 9;
    EXPECT_EQ(t.line(), "  \n>PERMUTE DIST\n Permutations can be restricted only by distances between groups.\n");
    EXPECT_FALSE(r.line.PERMUTEREQ);
    EXPECT_FALSE(r.requests.PERMDIST);
    // The kind of distance stays in force for the next PERMUTE DIST.
    EXPECT_EQ(t.line(), "  \n>PERMUTE DIST\n Permutations can be restricted only by distances between groups.\n");
    EXPECT_EQ(r.file.DISTTYPE, DIST_CARTESIAN);
}

}  // namespace
}  // namespace quor
