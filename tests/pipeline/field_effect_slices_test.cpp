// Whole field-effect steps on pair matrices set up by hand: the kept curves
// of the time slices, the trend summary and the slices it leaves out, and
// KEEP and DROP between two graphs.
#include <gtest/gtest.h>

#include <string>

#include "pipeline/field_effect.h"
#include "session/handlers.h"
#include "pipeline/smoothing.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::StringSession;

// n cases, each its own unit, with every pair at distance 1 and correlation
// 0, and a per-unit value of 1; distances and correlations count as computed.
void prepare_units(quor::Run& r, int n) {
    r.data.NESTED = false;
    r.data.NCASES = r.data.NCUR = r.data.NUNITS = r.data.NGROUPS = n;
    ASSERT_EQ(r.pairs.resize(n), ALLOC_OK);
    for (int i = 1; i <= n; ++i) {
        r.data.GPID(i) = i;
        r.pairs.VEC_NOW(i) = 1.0;
        for (int j = 1; j <= n; ++j) {
            r.pairs.DIST(i, j) = i == j ? 0.0 : 1.0;
            r.pairs.GAM(i, j) = 0.0;
        }
    }
    r.file.HAVEDIST = r.file.HAVECORR = true;
    r.file.DISTROWS = r.file.GAMROWS = n;
}

// Slice t (t = 1..nslices) holds units 2t - 1 and 2t, at distance 5 with
// correlation t / 10; pairs of different slices are never inside a window.
void prepare_slices(quor::Run& r, int nslices) {
    prepare_units(r, 2 * nslices);
    ASSERT_EQ(r.slices.TIMES.allocate(nslices), ALLOC_OK);
    for (int t = 1; t <= nslices; ++t) {
        const int i = 2 * t - 1, j = 2 * t;
        r.pairs.DIST(i, j) = r.pairs.DIST(j, i) = 5.0;
        r.pairs.GAM(i, j) = r.pairs.GAM(j, i) = t / 10.0;
        r.slices.TIME(i) = r.slices.TIME(j) = t;
        r.slices.TIMES(t) = t;
    }
    r.slices.NTIMES = nslices;
    r.slices.TIMEBYUNIT = false;
    r.file.TIMEON = r.file.MOVE = true;
    r.settings.TWINDOW = 0.0;
}

// With RETAIN each slice's curve is kept after its graph; beyond five the
// oldest goes, so 8 slices leave those of slices 4 to 8, named by their times.
TEST(SliceCurves, RetainKeepsTheCurvesOfTheLastFiveSlices) {
    StringSession t;
    quor::Run& r = t.run();
    prepare_slices(r, 8);
    r.settings.SUMMARY = false;
    ASSERT_TRUE(r.settings.RETAIN);
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_EQ(t.display.shown(), 8);  // the graphs follow one another without waiting
    ASSERT_EQ(r.graph.NSAVED, 5);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(r.graph.SAVE_NAME[static_cast<std::size_t>(k - 1)], slice_name(k + 3)) << k;
        // One pair per slice: the curve is that pair's correlation throughout.
        const double c = (k + 3) / 10.0 * 45.0 + 50.0;
        EXPECT_DOUBLE_EQ(r.graph.SAVE_LINE(k, 1), c) << k;
        EXPECT_DOUBLE_EQ(r.graph.SAVE_LINE(k, r.fixed.NPTS), c) << k;
    }
    EXPECT_EQ(r.results.NRESREC, 8);
    EXPECT_FALSE(r.settings.DEBUGDO);
}

// The bins are those of the window at start-up, and the graph's distance
// range is its own: the largest distance of the distance step stays, for the
// radius given as a percentage.
TEST(SliceCurves, TheGraphLeavesTheLargestDistanceAlone) {
    StringSession t("\n\n");
    quor::Run& r = t.run();
    EXPECT_EQ(r.fixed.NPTS, 639);
    prepare_units(r, 3);
    r.pairs.MAXDIST = 123.0;
    r.file.LOG = true;
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_EQ(t.display.shown(), 1);
    EXPECT_EQ(r.pairs.MAXDIST, 123.0);
}

// The summary forgets the kept curves once it has been drawn (here the frame
// cannot start without fonts, which it reports).
TEST(SliceCurves, TheSummaryForgetsTheKeptCurves) {
    StringSession t;
    quor::Run& r = t.run();
    prepare_slices(r, 3);
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_EQ(r.graph.NSAVED, 0);
    EXPECT_NE(t.console.text().find("ERROR #250"), std::string::npos);
}

// A slice without a per-unit value reaches no results: it is left out of the
// trend, and one slice alone makes no trend.
TEST(SliceCurves, SlicesWithoutResultsAreLeftOutOfTheTrend) {
    StringSession t;
    quor::Run& r = t.run();
    prepare_slices(r, 2);
    r.pairs.VEC_NOW(3) = r.pairs.VEC_NOW(4) = r.fixed.MISSING;
    r.settings.RETAIN = false;
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_EQ(r.results.NRESREC, 1);
    const std::string window = t.console.text();
    EXPECT_NE(window.find(" No valid correlation function observations.\n"), std::string::npos);
    EXPECT_NE(window.find(" A trend summary needs at least two time slices with results; none is drawn.\n"),
              std::string::npos);
    EXPECT_EQ(window.find("ERROR #250"), std::string::npos);  // no trend was attempted
}

TEST(SliceCurves, NoSliceAtAllMakesNoTrend) {
    StringSession t;
    quor::Run& r = t.run();
    prepare_slices(r, 1);
    r.slices.NTIMES = 0;
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_EQ(r.results.NRESREC, 0);
    EXPECT_EQ(t.display.shown(), 0);
}

bool has_colour(const Surface& s, int colour) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) == colour) return true;
    return false;
}

// KEEP copies the last curve drawn; the next graph shows it in the colour of
// the first kept line (3) until DROP forgets it.
TEST(SliceCurves, KeepAndDropBetweenTwoGraphs) {
    StringSession t("\n\n\n\n\n\n");  // the pause and the graph of each DO
    quor::Run& r = t.run();
    prepare_units(r, 3);
    r.pairs.DIST(1, 3) = r.pairs.DIST(3, 1) = 10.0;
    r.pairs.GAM(1, 2) = r.pairs.GAM(2, 1) = 0.5;
    r.file.CORRMODE = CORR_SINGLE;
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    ASSERT_EQ(t.display.frames().size(), 1u);
    EXPECT_FALSE(has_colour(t.display.frames().back(), 3));

    handle_keep(t.session);
    ASSERT_EQ(r.graph.NSAVED, 1);
    EXPECT_EQ(r.graph.SAVE_NAME[0], std::string(8, ' '));  // the current curve's name
    for (int b = 1; b <= r.fixed.NPTS; ++b) ASSERT_EQ(r.graph.SAVE_LINE(1, b), r.graph.SAVE_LINE(NLINES_KEPT, b));
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_TRUE(has_colour(t.display.frames().back(), 3));

    handle_drop(t.session);
    EXPECT_EQ(r.graph.NSAVED, 0);
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_FALSE(has_colour(t.display.frames().back(), 3));
}

TEST(FieldEffectStep, RefusesWithoutDistancesOrCorrelationsOrOfOtherRows) {
    StringSession t;
    quor::Run& r = t.run();
    prepare_units(r, 3);
    r.file.HAVEDIST = false;
    EXPECT_EQ(field_effect_step(t.session), StepResult::abandon);
    r.file.HAVEDIST = true;
    r.file.HAVECORR = false;
    EXPECT_EQ(field_effect_step(t.session), StepResult::abandon);
    r.file.HAVECORR = true;
    r.file.GAMROWS = 2;
    EXPECT_EQ(field_effect_step(t.session), StepResult::abandon);
    r.file.GAMROWS = 3;
    r.file.WEIGHT = true;  // no weights were made
    EXPECT_EQ(field_effect_step(t.session), StepResult::abandon);
    EXPECT_EQ(t.console.text(),
              " No distances computed.\n"
              " No correlation function computed.\n"
              " The distances and the correlation function are not of the same units;\n"
              " compute them again.\n"
              " No pair weights for these units; use WEIGHT CREATE.\n");
    EXPECT_EQ(r.results.NRESREC, 0);
}

// Per-unit values but not one pair with both a distance and a correlation:
// the step says so, prints no figures and writes no record.
TEST(FieldEffectStep, NoValidPairGivesNoFiguresAndNoRecord) {
    StringSession t("", testing::SessionOptions{true});
    quor::Run& r = t.run();
    prepare_units(r, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) r.pairs.DIST(i, j) = r.fixed.MISSING;
    ASSERT_EQ(t.pass({kw::RESULTS}), Flow::next);
    ASSERT_EQ(t.memory.names().size(), 1u);
    const std::string results = t.memory.names()[0];
    t.console.clear_text();
    t.log.clear();
    EXPECT_EQ(field_effect_step(t.session), StepResult::ok);
    EXPECT_EQ(t.console.text(), " No valid pairs for this analysis; no field effect computed.\n");
    EXPECT_EQ(t.log, " No valid pairs for this analysis; no field effect computed.\n");
    EXPECT_EQ(t.memory.contents(results), "");
    EXPECT_EQ(r.results.NRESREC, 0);
    EXPECT_EQ(t.display.shown(), 0);
}

}  // namespace
}  // namespace quor
