#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph_fixture.h"
#include "graphics/histogram.h"

namespace quor {
namespace {

std::vector<double> one_to(int n) {
    std::vector<double> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// HISTOGRAM on the histogram page: viewport (30, 0, 639, 459), window 0..100.
struct Page : GraphSetting {
    using GraphSetting::GraphSetting;
    Page() {
        g.SETVIEWPORT(30, 0, 639, 459);
        g.SETWINDOW(true, 0, 0, 100, 100);
    }
    int at(double x, double y) const { return GraphSetting::at(g.surface(), x, y); }
};

TEST(Histogram, HundredValuesGiveSeventyTwoBinsWithTheLargestInTheLast) {
    Page p;
    std::vector<double> v = one_to(100);
    double xmin, xmax, ymax;
    HISTOGRAM(p.gc, vec_ref(v), 100, static_cast<double>(0.8f), false, 0, xmin, xmax, ymax, false);
    EXPECT_EQ(xmin, 1);
    EXPECT_EQ(xmax, 100);
    EXPECT_EQ(ymax, 2);
    // Bars 1.25 units wide from x 5, the tallest (2 values) reaching 95.
    // Bin 1 holds 1 and 2; bin 2 holds 3 only; bin 72 holds 99 and 100.
    EXPECT_EQ(p.at(5.6, 94), 14);
    EXPECT_EQ(p.at(5.6 + 1.25, 45), 14);
    EXPECT_EQ(p.at(5.6 + 1.25, 55), 0);
    EXPECT_EQ(p.at(94.4, 94), 14);
    EXPECT_EQ(p.at(96, 10), 0);
    EXPECT_EQ(p.g.colour(), 14);
    EXPECT_EQ(p.log, "");
}

TEST(Histogram, TrimCutsWhereNinetyFivePercentAreReached) {
    struct Case {
        int n;
        double w, xmax;
    } cases[] = {
        {100, static_cast<double>(0.8f), 95.875},  // bin 69 holds the 95th value: 1 + 69/72 * 99
        {12, 0.12, 12},                            // 10 bins only: nothing is cut
    };
    for (const Case& c : cases) {
        Page p;
        std::vector<double> v = one_to(c.n);
        double xmin, xmax, ymax;
        HISTOGRAM(p.gc, vec_ref(v), c.n, c.w, false, 0, xmin, xmax, ymax, true);
        EXPECT_DOUBLE_EQ(xmax, c.xmax) << c.n;
        EXPECT_EQ(xmin, 1);
    }
    // 69 bars fill 5..95: the last one, holding 95 alone, ends at 95.
    Page p;
    std::vector<double> v = one_to(100);
    double xmin, xmax, ymax;
    HISTOGRAM(p.gc, vec_ref(v), 100, static_cast<double>(0.8f), false, 0, xmin, xmax, ymax, true);
    EXPECT_EQ(p.at(94.5, 45), 14);
    EXPECT_EQ(p.at(94.5, 55), 0);
    EXPECT_EQ(ymax, 2);
}

TEST(Histogram, TwentyValuesGiveEighteenBinsFiveUnitsWide) {
    Page p;
    std::vector<double> v = one_to(20);
    double xmin, xmax, ymax;
    HISTOGRAM(p.gc, vec_ref(v), 20, 0.2, false, 0, xmin, xmax, ymax, false);
    EXPECT_EQ(ymax, 2);
    // Bin 1 (1, 2) is full height, bin 2 (3) half: the step lies at x 10.
    EXPECT_EQ(p.at(9.5, 90), 14);
    EXPECT_EQ(p.at(10.5, 90), 0);
    EXPECT_EQ(p.at(10.5, 45), 14);
}

TEST(Histogram, ObservedMarkerStandsAtItsValueOrJustOutsideTheBars) {
    // Past the largest value: right of the bars; below the smallest (an
    // observed spread smaller than every permuted one): left of them.
    struct Case {
        double obs, x;
    } cases[] = {{1, 5}, {500, 96}, {0.5, 3.7}, {-1e6, 3.7}};
    for (const Case& c : cases) {
        Page p;
        std::vector<double> v = one_to(100);
        double xmin, xmax, ymax;
        HISTOGRAM(p.gc, vec_ref(v), 100, static_cast<double>(0.8f), true, c.obs, xmin, xmax, ymax, false);
        EXPECT_EQ(p.at(c.x + 0.1, 99), 4) << c.obs;
        EXPECT_EQ(p.at(c.x + 0.1, 5.5), 4) << c.obs;
        ASSERT_EQ(p.drawn("observed").size(), 1u);
        EXPECT_EQ(p.drawn("observed").at(0).x, 50);
        EXPECT_EQ(p.drawn("observed").at(0).y, 80);
        EXPECT_EQ(p.drawn("observed").at(0).font, "h12");
        EXPECT_EQ(p.g.colour(), 4);
    }
}

TEST(Histogram, EqualValuesNotNumbersAndBadFractions) {
    {
        Page p;
        std::vector<double> v(5, 3.5);
        double xmin, xmax, ymax;
        HISTOGRAM(p.gc, vec_ref(v), 5, 0.05, false, 0, xmin, xmax, ymax, false);
        EXPECT_EQ(p.log, " No variance found; plot suppressed.\n");
        EXPECT_EQ(p.con.text(), " No variance found; plot suppressed.\n");
        EXPECT_EQ(xmin, 3.5);
        EXPECT_EQ(xmax, 3.5);
        EXPECT_EQ(ymax, 5);
    }
    {
        // A value that is not a number is reported and left out of the bins.
        Page p;
        std::vector<double> v = one_to(20);
        v[2] = std::numeric_limits<double>::quiet_NaN();
        double xmin, xmax, ymax;
        HISTOGRAM(p.gc, vec_ref(v), 20, 0.2, false, 0, xmin, xmax, ymax, false);
        EXPECT_EQ(p.log, " Error in histogram vector at position 3\n");
        EXPECT_EQ(p.con.text(), "");
        EXPECT_EQ(xmin, 1);
        EXPECT_EQ(ymax, 2);
    }
    for (double w : {0.0, static_cast<double>(0.0005f), 1.5, std::numeric_limits<double>::quiet_NaN()}) {
        Page p;
        std::vector<double> v = one_to(20);
        double xmin = 9, xmax = 9, ymax = 9;
        HISTOGRAM(p.gc, vec_ref(v), 20, w, true, 3, xmin, xmax, ymax, false);
        EXPECT_EQ(p.texts.size(), 0u) << w;
        EXPECT_EQ(ymax, 0);
        int painted = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) painted += p.g.surface().at(x, y) != 0;
        EXPECT_EQ(painted, 0) << w;
    }
}

TEST(Histogram, InfiniteValuesStayInsideTheBins) {
    // An infinite value has no place on the range: it goes to bin 1, which
    // exists even when the fraction gives no bins at all (one value, W 0.01).
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> v;
        double w;
        bool bars;
        double ymax;
    } cases[] = {{{inf}, 0.01, false, 1}, {{-inf, inf}, 0.005, false, 2}, {{1, inf}, 0.02, true, 2}};
    for (const Case& c : cases) {
        Page p;
        double xmin, xmax, ymax;
        HISTOGRAM(p.gc, VecRef<const double>(c.v.data(), static_cast<int>(c.v.size())), static_cast<int>(c.v.size()),
                  c.w, false, 0, xmin, xmax, ymax, true);
        int painted = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) painted += p.g.surface().at(x, y) != 0;
        EXPECT_EQ(painted > 0, c.bars) << c.w;
        EXPECT_EQ(ymax, c.ymax) << c.w;
    }
    // One infinite value through the histogram page: the page and its wait.
    GraphSetting s("\n");
    std::vector<double> one = {inf};
    OUTERHIST(s.gc, vec_ref(one), 1, -99.0, false, false, "X");
    EXPECT_EQ(s.log, "");
    EXPECT_EQ(s.con.reads(), 1);
}

TEST(OuterHist, DrawsTheHistogramPageWaitsAndClears) {
    GraphSetting s("\n");
    std::vector<double> v = one_to(100);
    v.push_back(-99.0);  // missing: not counted
    OUTERHIST(s.gc, vec_ref(v), 101, -99.0, false, false, "Distances");
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(s.con.text(), kMemoryWait + "\n");
    EXPECT_EQ(s.log, "");
    // The x axis runs from the smallest to the largest present value.
    ASSERT_EQ(s.drawn("    1.00    ").size(), 1u);
    EXPECT_EQ(s.drawn("    1.00    ").at(0).x, 5);
    EXPECT_EQ(s.drawn("  100.00    ").at(0).x, 95);
    EXPECT_EQ(s.drawn("    2.00    ").at(0).y, 95);  // the tallest count
    ASSERT_EQ(s.drawn("Count       ").size(), 1u);
    EXPECT_EQ(s.drawn("Count       ").at(0).rotation, 900);
    // The title twice: as the x title and at the top, in colour 10.
    auto title = s.drawn("Distances   ");
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[1].x, 40);
    EXPECT_EQ(title[1].y, 90);
    EXPECT_EQ(title[1].colour, 10);
    // The page shown at the wait: bars over the histogram viewport; the
    // window is cleared afterwards.
    const Surface& shown = s.shown();
    s.g.SETVIEWPORT(30, 0, 639, 459);
    s.g.SETWINDOW(true, 0, 0, 100, 100);
    EXPECT_EQ(s.at(shown, 5.6, 94), 14);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(s.g.surface().at(x, y), 0);
    EXPECT_FALSE(s.g.cursor_shown());
}

TEST(OuterHist, NoPresentValueIsSaidAndDrawsNoAxes) {
    GraphSetting s("\n");
    std::vector<double> v(4, -99.0);
    OUTERHIST(s.gc, vec_ref(v), 4, -99.0, true, false, "Correlations");
    EXPECT_EQ(s.log, " No valid values; plot suppressed.\n");
    EXPECT_EQ(s.con.text(), " No valid values; plot suppressed.\n" + kMemoryWait + "\n");
    ASSERT_EQ(s.texts.size(), 1u);  // the title only
    EXPECT_EQ(s.texts[0].text, "Correlations");
    EXPECT_EQ(s.con.reads(), 1);
}

TEST(OuterHist, AllEqualValuesStillGetAxesTitleAndWait) {
    GraphSetting s("\n");
    std::vector<double> v(6, 2.0);
    OUTERHIST(s.gc, vec_ref(v), 6, -99.0, false, false, "X");
    EXPECT_EQ(s.log, " No variance found; plot suppressed.\n");
    EXPECT_EQ(s.drawn("    2.00    ").size(), 2u);  // both ends of the x axis
    EXPECT_EQ(s.drawn("    6.00    ").size(), 1u);  // the count of the values
    EXPECT_EQ(s.con.reads(), 1);
}

TEST(OuterHist, GraphicsFailureIsReportedWithoutAWait) {
    GraphSetting s("\n", false);
    std::vector<double> v = one_to(10);
    OUTERHIST(s.gc, vec_ref(v), 10, -99.0, false, false, "X");
    EXPECT_EQ(s.log, " ERROR--can't find fonts.\n Some sort of graphics error with histogram.\n");
    EXPECT_EQ(s.con.text(), " Some sort of graphics error with histogram.\n");
    EXPECT_EQ(s.con.reads(), 0);

    GraphSetting t("\n");
    t.window.fail_get(true);
    OUTERHIST(t.gc, vec_ref(v), 10, -99.0, false, false, "X");
    EXPECT_EQ(t.con.text(), " Error:  cannot set graphics mode\n Some sort of graphics error with histogram.\n");
    EXPECT_EQ(t.log, " Some sort of graphics error with histogram.\n");
    EXPECT_EQ(t.con.reads(), 0);
}

}  // namespace
}  // namespace quor
