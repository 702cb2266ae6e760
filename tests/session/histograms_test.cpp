// DISTHIST, CORRHIST and HISTOGRAM draw their histograms (checked on the
// picture shown and the texts drawn), and FREE releases what it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/graph_frame.h"
#include "session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;
using testing::kTowns;
using testing::kWait;


// Three units with distances 10 (1-2), 30 (1-3) and a missing one (2-3), and
// correlations 0.5, -0.25 and 0.75.
void three_units(StringSession& t) {
    // The load comes first because it fills the run that the lines below then change by hand. The
    // matrices are requested through need, so the test can write pairs without running DIST or
    // CORR.
    t.memory.put("towns.dat", kTowns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    ASSERT_EQ(r.pairs.need(r.pairs.DIST), ALLOC_OK);
    ASSERT_EQ(r.pairs.need(r.pairs.GAM), ALLOC_OK);
    // The values stand in the order of pairs below, so pair 2-3 gets the missing distance -99 but
    // a real correlation of 0.75.
    const double dist[] = {10, 30, -99}, gam[] = {0.5, -0.25, 0.75};
    const int pairs[][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (int p = 0; p < 3; ++p) {
        const int i = pairs[p][0], j = pairs[p][1];
        // Both halves of the matrix are written, so a reader may take a pair as (i, j) or (j, i)
        // and find the same value.
        r.pairs.DIST(i, j) = r.pairs.DIST(j, i) = dist[p];
        r.pairs.GAM(i, j) = r.pairs.GAM(j, i) = gam[p];
    }
    // These flags stand for finished DIST and CORR steps. Without them DISTHIST and CORRHIST end
    // in a warning and abandon the line.
    r.file.HAVEDIST = r.file.HAVECORR = true;
    r.file.DISTROWS = r.file.GAMROWS = 3;
}

// The match is exact, blanks included, so callers pass labels padded to 12 columns as they are
// drawn.
int texts_drawn(const std::vector<DrawnText>& texts, const std::string& text) {
    int n = 0;
    for (const DrawnText& d : texts) n += d.text == text;
    return n;
}

int pixels_of(const Surface& s, int colour) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.at(x, y) == colour;
    return n;
}

TEST(Histograms, DistancesWhenBothStandOnTheLine) {
    // The first two script lines feed the load, the third is the command line, and the last empty
    // line ends the wait at the graph.
    StringSession t("towns.dat\n\nDISTHIST CORRHIST\n\n", SessionOptions{true, true});
    three_units(t);
    std::vector<DrawnText> texts;
    // The trace has to be attached before the line runs, as only texts drawn afterwards reach the
    // vector.
    t.graphics.trace_text(&texts);
    EXPECT_EQ(t.line(), "  \n>DISTHIST CORRHIST\n" + kWait);
    // DISTHIST wins over CORRHIST: one graph is shown, and further down no correlation title may
    // be found.
    ASSERT_EQ(t.display.shown(), 1);
    // The two present distances: the axis runs from 10 to 30, one bin of 2.
    EXPECT_EQ(texts_drawn(texts, "Distances   "), 2);
    // The lower end is 10, which also shows that the -99 of pair 2-3 was left out; counted, it
    // would have become the smallest value.
    EXPECT_EQ(texts_drawn(texts, "   10.00    "), 1);
    EXPECT_EQ(texts_drawn(texts, "   30.00    "), 1);
    EXPECT_EQ(texts_drawn(texts, "    2.00    "), 1);
    EXPECT_EQ(texts_drawn(texts, "Correlations"), 0);
    // The bound is loose on purpose of layout: it asks for filled bars, not for an exact number of
    // pixels.
    EXPECT_GT(pixels_of(t.display.frames().back(), CURVE_COLOUR), 1000);
    // Every pair of the units counts, and the step's name stays.
    quor::Run& r = t.run();
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.pairs.MASK(i, j), 1.0);
    EXPECT_EQ(r.record.STEPNAME, "Dist-Hist");
    EXPECT_EQ(t.log.find("LINE FORM"), std::string::npos);
}

TEST(Histograms, CorrelationsOfTheUnitsThatTakePart) {
    StringSession t("towns.dat\n\nCORRHIST\n\nCORRHIST\n\n", SessionOptions{true, true});
    three_units(t);
    std::vector<DrawnText> texts;
    t.graphics.trace_text(&texts);
    EXPECT_EQ(t.line(), "  \n>CORRHIST\n" + kWait);
    EXPECT_EQ(texts_drawn(texts, "Correlations"), 2);
    // A negative correlation such as -0.25 is a proper value and becomes the lower end of the
    // axis.
    EXPECT_EQ(texts_drawn(texts, "   -0.25    "), 1);
    EXPECT_EQ(texts_drawn(texts, "    0.75    "), 1);
    EXPECT_EQ(t.run().record.STEPNAME, "Corr-Hist");
    // Without unit 3 one pair is left: one value, no spread to draw.
    t.run().file.DOGROUP(3) = false;
    // Only pair 1-2 with 0.5 remains, so smallest and largest value coincide. The plot is
    // suppressed, yet the frame is still shown and waits for Enter, which is why the script holds
    // a second empty line.
    EXPECT_EQ(t.line(), "  \n>CORRHIST\n No variance found; plot suppressed.\n" + kWait);
    EXPECT_EQ(t.run().pairs.MASK(1, 3), 0.0);
    EXPECT_EQ(t.display.shown(), 2);
}

TEST(Histograms, ChosenVariablesOfTheCasesOrOfTheUnits) {
    // The first HISTOGRAM needs two empty lines after its answer, one for each graph; the second
    // draws one graph and needs one.
    StringSession t("towns.dat\n\nHISTOGRAM\nincome lat\n\n\nHISTOGRAM\nlat\n\n", SessionOptions{true, true});
    t.memory.put("towns.dat", kTowns);
    ASSERT_TRUE(t.load());
    std::vector<DrawnText> texts;
    t.graphics.trace_text(&texts);
    // Two histograms in the order of the variables: LAT, then INCOME.
    EXPECT_EQ(t.line(), "  \n>HISTOGRAM\n Choose variables for histogram\n > income lat\n" + kWait + kWait);
    ASSERT_EQ(t.display.shown(), 2);
    EXPECT_EQ(texts_drawn(texts, "LAT         "), 2);
    EXPECT_EQ(texts_drawn(texts, "INCOME      "), 2);
    EXPECT_EQ(texts_drawn(texts, "   10.00    "), 1);  // the five cases' incomes
    EXPECT_EQ(texts_drawn(texts, "   30.00    "), 1);
    // The first drawing of each title is compared, so LAT must come first although the answer
    // named income first.
    EXPECT_LT(std::find_if(texts.begin(), texts.end(), [](const DrawnText& d) { return d.text == "LAT         "; }),
              std::find_if(texts.begin(), texts.end(), [](const DrawnText& d) { return d.text == "INCOME      "; }));

    // In aggregate mode the units' values: three latitudes.
    texts.clear();
    t.run().file.AGGMODE = true;
    // Unit 2 loses its latitude, and the axis must run between the two values left, 39.10 and
    // 40.00, instead of starting at -99.
    t.run().data.VARS2(1, 2) = -99.0;  // one missing: not counted
    t.line();
    EXPECT_EQ(texts_drawn(texts, "LAT         "), 2);
    EXPECT_EQ(texts_drawn(texts, "   39.10    "), 1);
    EXPECT_EQ(texts_drawn(texts, "   40.00    "), 1);
}

TEST(Free, EachFormTwiceAndWhatIsMissing) {
    // Each form is typed twice: the first call releases storage, the second must find nothing and
    // say so.
    StringSession t("towns.dat\n\nFREE WEIGHT\nFREE WEIGHT\nFREE RELATE\nFREE RELATE\nFREE PERMUTE\nFREE PERMUTE\n",
                    SessionOptions{true});
    t.memory.put("towns.dat", kTowns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    ASSERT_EQ(r.on_demand.WGHT.allocate(3, 3), ALLOC_OK);
    r.file.WEIGHT = false;
    EXPECT_EQ(t.line(), "  \n>FREE WEIGHT\n Weight structure destroyed.\n");
    EXPECT_FALSE(r.on_demand.WGHT.allocated());
    EXPECT_EQ(t.line(), "  \n>FREE WEIGHT\n Weight structure not existent.\n");

    // Two of the four relational structures, as a RELATE that could not
    // allocate the others leaves them.
    ASSERT_EQ(r.relations.RELAT_VARS.allocate(10, 9), ALLOC_OK);
    ASSERT_EQ(r.relations.RELEGO.allocate(9), ALLOC_OK);
    r.file.RELLOADED = true;
    // The message names the two structures that were never allocated and still reports the release
    // of the other two. RELLOADED must fall as well, since OUTSIDE relies on it.
    EXPECT_EQ(t.line(), "  \n>FREE RELATE\n Relational structures not existent: RELALTER DIAGS; the others destroyed.\n");
    EXPECT_FALSE(r.relations.RELAT_VARS.allocated() || r.relations.RELEGO.allocated());
    EXPECT_FALSE(r.file.RELLOADED);
    EXPECT_EQ(t.line(), "  \n>FREE RELATE\n Relational structures not existent.\n");
    ASSERT_EQ(r.on_demand.VRNC_PERM.allocate(4, 10), ALLOC_OK);
    EXPECT_EQ(t.line(), "  \n>FREE PERMUTE\n Variance structure destroyed.\n");
    EXPECT_FALSE(r.on_demand.VRNC_PERM.allocated());
    EXPECT_EQ(t.line(), "  \n>FREE PERMUTE\n Variance structure not existent.\n");
}

TEST(Free, AFailedReleaseIsReportedAndNotCalledDestroyed) {
    StringSession t("towns.dat\n\nFREE WEIGHT\n", SessionOptions{true});
    t.memory.put("towns.dat", kTowns);
    ASSERT_TRUE(t.load());
    quor::Run& r = t.run();
    ASSERT_EQ(r.on_demand.WGHT.allocate(3, 3), ALLOC_OK);
    // The session releases storage through this replaceable function, so a stub can report a
    // failure that a real release would hardly give.
    t.session.release_storage = [](Mat<double>&) { return ALLOC_OUT_OF_MEMORY; };
    const std::string shown = t.line();
    EXPECT_NE(shown.find(" Routine Main"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("destroyed"), std::string::npos) << shown;
    // The failure also has to raise the error flag, besides the report in the window.
    EXPECT_TRUE(r.IERR);
}

}  // namespace
}  // namespace quor
