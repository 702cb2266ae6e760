#include <gtest/gtest.h>

#include "console/messages.h"
#include "graph_fixture.h"
#include "graphics/trend_plot.h"

namespace quor {
namespace {

const std::vector<std::string> NAMES = {"Pairs", "Range", "Std. Effect", "Strength"};

// The cells of the frame's plot area that hold colour c on the shown picture.
int count_in_frame(const Surface& s, int c) {
    int n = 0;
    for (int y = 20; y < 480; ++y)
        for (int x = 20; x < 640; ++x) n += s.at(x, y) == c;
    return n;
}

// The trend plot of series 1..nvar of `lists` over nt time points from xmin to
// xmax, named from NAMES, in a window whose configuration can be set, for the
// program's version 1.29.
TrendPlotArgs trends(Mat<double>& lists, int nvar, int nt, double xmin, double xmax, double dotsize) {
    TrendPlotArgs a;
    a.LISTS = lists;
    a.NVAR = nvar;
    a.NT = nt;
    a.XMIN = xmin;
    a.XMAX = xmax;
    a.VNAME = VecRef<const std::string>(NAMES.data(), nvar);
    a.VERSION = 1.29;
    a.CONFIGOK = true;
    a.DOTSIZE = dotsize;
    return a;
}

TEST(DrawTrends, DotsStandAtEvenStepsAndEachSeriesFillsTheHeight) {
    GraphSetting s("\n");
    Mat<double> lists(5, 4);
    // Series 1: 10, 20, 30, 10; series 2 constant.
    double v[2][4] = {{10, 20, 30, 10}, {4, 4, 4, 4}};
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 4; ++j) lists(k, j) = v[k - 1][j - 1];
    TrendPlotArgs a = trends(lists, 2, 4, 1990, 2000, -1);
    a.STATUS = 7;
    DRAWTRENDS(s.gc, a);
    EXPECT_EQ(a.STATUS, 0);
    EXPECT_EQ(a.DOTSIZE, static_cast<double>(0.1f));
    // Rescaled in place: heights 0, 50, 100, 0; the constant series at 50.
    EXPECT_EQ(lists(1, 1), 0);
    EXPECT_EQ(lists(1, 2), 50);
    EXPECT_EQ(lists(1, 3), 100);
    EXPECT_EQ(lists(2, 3), 50);
    // The dots on the picture shown, on the time axis's scale (1990 at x = 5,
    // 2000 at 95): x = 27.5, 50, 72.5, 95.
    const Surface& shown = s.shown();
    s.g.SETVIEWPORT(20, 20, 639, 479);
    s.g.SETWINDOW(true, 0, 0, 100, 100);
    EXPECT_EQ(s.at(shown, 27.5, 0), 3);
    EXPECT_EQ(s.at(shown, 72.5, 100), 3);
    EXPECT_EQ(s.at(shown, 95, 0), 3);
    EXPECT_NE(s.at(shown, 94.7, 0), 3);
    EXPECT_EQ(s.at(shown, 50, 50), 2);  // series 2 over series 1
    EXPECT_EQ(s.at(shown, 72.5, 50), 2);
    // Labels: the old range of each series at its x.
    EXPECT_EQ(s.drawn("   10.00    ").at(0).x, 2);
    EXPECT_EQ(s.drawn("   10.00    ").at(0).y, 5);
    EXPECT_EQ(s.drawn("   30.00    ").at(0).y, 95);
    EXPECT_EQ(s.drawn("    4.00    ").size(), 2u);
    EXPECT_EQ(s.drawn(" 1990.00    ").at(0).x, 5);
    EXPECT_EQ(s.drawn(" 2000.00    ").at(0).x, 95);
    // Always waits; then the title carries the program version.
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(a.WC.title.substr(0, 10), "QUOR 1.29 ");
    EXPECT_TRUE(s.g.cursor_shown());
}

TEST(DrawTrends, FourSeriesLabelsNamesColoursAndLegend) {
    GraphSetting s("\n");
    Mat<double> lists(5, 500);
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 500; ++j) lists(k, j) = k * 1000 + j;
    TrendPlotArgs a = trends(lists, 4, 500, 1, 9, static_cast<double>(0.3f));
    DRAWTRENDS(s.gc, a);
    const int colours[4] = {3, 2, 9, 4};
    for (int k = 1; k <= 4; ++k) {
        std::string name = NAMES[static_cast<std::size_t>(k - 1)];
        name.resize(12, ' ');
        auto drawn = s.drawn(name);
        ASSERT_EQ(drawn.size(), 2u) << name;  // the axis name and the legend entry
        EXPECT_EQ(drawn[0].x, 10 * k - 8);
        EXPECT_EQ(drawn[0].y, (k % 2 == 1) ? 35 : 55);
        EXPECT_EQ(drawn[0].rotation, 900);
        EXPECT_EQ(drawn[0].colour, colours[k - 1]);
        EXPECT_EQ(drawn[1].rotation, 0);
        EXPECT_EQ(drawn[1].colour, colours[k - 1]);
        // Every series runs diagonally through cells (c, c); cell (1, 2) is
        // the first empty one, so the legend starts at (10, 28).
        EXPECT_EQ(drawn[1].x, 10);
        EXPECT_EQ(drawn[1].y, 30 - 2 * k);
        EXPECT_EQ(drawn[1].font, "t'Arial'h14pi");
    }
    for (int c : colours) EXPECT_GT(count_in_frame(s.shown(), c), 100);
}

TEST(DrawTrends, AFrameThatCannotStartGivesMessage250AndNoWait) {
    GraphSetting s("\n", false);
    Mat<double> lists(5, 3);
    TrendPlotArgs a = trends(lists, 1, 3, 0, 1, 0.3);
    a.WC.title = "before";
    DRAWTRENDS(s.gc, a);
    EXPECT_EQ(a.STATUS, -1);
    EXPECT_EQ(s.log, " ERROR--can't find fonts.\n" + errmess_line(250) + "\n");
    EXPECT_EQ(s.con.text(), errmess_line(250) + "\n");
    EXPECT_EQ(s.con.reads(), 0);
    EXPECT_EQ(a.WC.title, "before");
    EXPECT_EQ(s.g.surface().at(20, 100), 2);  // the grid stays
}

}  // namespace
}  // namespace quor
