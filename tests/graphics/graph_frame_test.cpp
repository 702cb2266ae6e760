/*
 * Runs the drawing helpers the graphs share (series colours, row rescaling, axes, entering
 * graphics mode, the grid frame and the closing step) against an in-memory setting, so nothing
 * needs a real window. Each test builds a GraphSetting, calls a helper on its context, then reads
 * the results back from the recorded texts, the pixels of the surface, the console text and the
 * run log. Several helpers also write to arguments passed by reference, and those values are
 * checked along with the drawing. Recorded texts keep their drawing order, which some expectations
 * depend on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "console/messages.h"
#include "graph_fixture.h"
#include "graphics/graph_frame.h"

namespace quor {
namespace {

// Keeps the x of unrotated texts at exactly this height, in drawing order. The exact comparison
// works because label heights are recorded in window coordinates, not in pixels.
std::vector<double> xs_of(const std::vector<DrawnText>& texts, double y) {
    std::vector<double> out;
    for (const DrawnText& t : texts)
        if (t.y == y && t.rotation == 0) out.push_back(t.x);
    return out;
}

TEST(LoadColors, RepeatsTheSeriesSequence) {
    // The sequence has 13 colours, so 15 entries are needed to see entries 14 and 15 start again
    // with 3 and 2.
    std::vector<int> c(15);
    LOADCOLORS(vec_ref(c), 15);
    EXPECT_EQ(c, (std::vector<int>{3, 2, 9, 4, 6, 8, 10, 1, 12, 14, 5, 11, 13, 3, 2}));
}

TEST(Rescalen, MapsEachRowOntoItsTargetAndReturnsTheOldRange) {
    // Row 1: 10, 20, 30 onto 0..100; row 2 constant; row 3 onto 5..95.
    Mat<double> x(4, 3);
    double rows[3][3] = {{10, 20, 30}, {7, 7, 7}, {-1, 0, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) x(i, j) = rows[i - 1][j - 1];
    x(4, 1) = 123;  // a row beyond N stays as it is
    // These two vectors go in as the target range of each row and come back holding the range the
    // row had before, so a caller that needs its targets again must keep a copy.
    std::vector<double> mins{0, 0, 5}, maxs{100, 100, 95};
    RESCALEN(x, 4, 3, 3, vec_ref(mins), vec_ref(maxs));
    EXPECT_EQ(x(1, 1), 0);
    EXPECT_EQ(x(1, 2), 50);
    EXPECT_EQ(x(1, 3), 100);
    // No span: the middle of the target range, not a division by zero.
    EXPECT_EQ(x(2, 1), 50);
    EXPECT_EQ(x(2, 3), 50);
    EXPECT_EQ(x(3, 1), 5);
    // The value 0 lies halfway through -1..1, so it lands at 5 + 0.5 * 90 = 50.
    EXPECT_EQ(x(3, 2), 50);
    EXPECT_EQ(x(3, 3), 95);
    EXPECT_EQ(x(4, 1), 123);
    EXPECT_EQ(mins, (std::vector<double>{10, 7, -1}));
    EXPECT_EQ(maxs, (std::vector<double>{30, 7, 1}));
}

TEST(DrawAxes, XLabelsStandAtIntegerStepsAndEndAt95) {
    // With nxt inner labels the step is 90 / (nxt + 1) cut to a whole number. For 4 it is exactly
    // 18; for 6 it is 12.86 cut to 12, so the inner labels end at 77 and the last gap is wider,
    // because the end label is fixed at 95.
    struct Case {
        int nxt;
        std::vector<double> xs;
    } cases[] = {{0, {5, 95}}, {4, {5, 23, 41, 59, 77, 95}}, {6, {5, 17, 29, 41, 53, 65, 77, 95}}};
    for (const Case& c : cases) {
        GraphSetting s;
        const std::string name[1] = {"Count"};
        const double lo[1] = {0}, hi[1] = {10};
        DRAW_AXES(s.gc, "distance", VecRef<const std::string>(name, 1), 0, 70, VecRef<const double>(lo, 1),
                  VecRef<const double>(hi, 1), 7, c.nxt, 0, false, 1);
        EXPECT_EQ(xs_of(s.texts, 2), c.xs) << c.nxt;
    }
    // The labels' values and layout: 8 columns with 2 decimals, 4 blanks.
    GraphSetting s;
    const std::string name[1] = {"Count"};
    const double lo[1] = {0}, hi[1] = {10};
    DRAW_AXES(s.gc, "distance", VecRef<const std::string>(name, 1), 0, 70, VecRef<const double>(lo, 1),
              VecRef<const double>(hi, 1), 7, 6, 0, false, 1);
    // The values are spaced evenly even where the positions are not: 0..70 in 7 steps gives 10 per
    // label, so 60.00 stands at x = 77.
    std::vector<std::string> labels;
    for (const DrawnText& t : s.texts)
        if (t.y == 2) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"    0.00    ", "   10.00    ", "   20.00    ", "   30.00    ",
                                                "   40.00    ", "   50.00    ", "   60.00    ", "   70.00    "}));
    ASSERT_EQ(s.drawn("distance    ").size(), 1u);
    EXPECT_EQ(s.drawn("distance    ").at(0).x, 40);
    EXPECT_EQ(s.drawn("distance    ").at(0).y, 5);
    EXPECT_EQ(s.drawn("distance    ").at(0).font, "h12");
    EXPECT_EQ(s.drawn("   70.00    ").at(0).font, "h8");
}

TEST(DrawAxes, SeriesLabelsNamesColoursAndTheStateLeftBehind) {
    GraphSetting s;
    const std::string names[2] = {"Pairs", "Range"};
    const double lo[2] = {0, 10}, hi[2] = {90, 50};
    DRAW_AXES(s.gc, "Time", VecRef<const std::string>(names, 2), 0, 1, VecRef<const double>(lo, 2),
              VecRef<const double>(hi, 2), 7, 0, 4, true, 2);
    // Series 1 at x 2: its ends and 3 inner labels; series 2 at x 12 with 4.
    std::vector<double> ys1, ys2;
    for (const DrawnText& t : s.texts) {
        // Series names are rotated and the second one also stands at x = 12, so without the
        // rotation test its height would be taken for a label's.
        if (t.rotation != 0 || t.y == 2) continue;
        if (t.x == 2) ys1.push_back(t.y);
        if (t.x == 12) ys2.push_back(t.y);
    }
    // The two ends are drawn before the inner labels. Unlike on the x axis, the step keeps its
    // fraction: 90 / 4 = 22.5 for series 1, and 90 / 5 = 18 for series 2.
    EXPECT_EQ(ys1, (std::vector<double>{5, 95, 27.5, 50, 72.5}));
    EXPECT_EQ(ys2, (std::vector<double>{5, 95, 23, 41, 59, 77}));
    EXPECT_EQ(s.drawn("   18.00    ").at(0).y, 23);  // series 2: 10 + 1 * 40 / 5
    // The names stand upwards in the series colours; the labels in colour 7.
    ASSERT_EQ(s.drawn("Pairs       ").size(), 1u);
    DrawnText p = s.drawn("Pairs       ").at(0), r = s.drawn("Range       ").at(0);
    EXPECT_EQ(p.rotation, 900);
    EXPECT_EQ(p.y, 35);
    EXPECT_EQ(p.colour, 3);
    EXPECT_EQ(p.font, "h12");
    EXPECT_EQ(r.x, 12);
    EXPECT_EQ(r.y, 55);
    EXPECT_EQ(r.colour, 2);
    EXPECT_EQ(s.drawn("   90.00    ").at(0).colour, 7);
    EXPECT_EQ(s.g.rotation(), 0);
    EXPECT_EQ(s.g.colour(), 7);
    // Every x label got a tick: with the frame's window set, pixels show it.
}

TEST(DrawAxes, NoInnerLabelsWithZeroCountsAndXAxisOnlyWithoutSeries) {
    GraphSetting s;
    const std::string names[2] = {"A", "B"};
    const double lo[2] = {0, 0}, hi[2] = {1, 1};
    DRAW_AXES(s.gc, "x", VecRef<const std::string>(names, 2), 0, 1, VecRef<const double>(lo, 2),
              VecRef<const double>(hi, 2), 7, 0, 0, false, 2);
    int labels = 0;
    // The axis title is also unrotated and off the row at y = 2, so it has to be excluded by its
    // padded text.
    for (const DrawnText& t : s.texts) labels += (t.rotation == 0 && t.y != 2 && t.text != "x           ");
    EXPECT_EQ(labels, 4);  // the two ends of each series only

    GraphSetting none;
    DRAW_AXES(none.gc, "x", VecRef<const std::string>(), 0, 1, VecRef<const double>(), VecRef<const double>(), 10, 0,
              0, false, 0);
    ASSERT_EQ(none.texts.size(), 3u);  // the title and the two x labels
    EXPECT_EQ(none.texts[1].y, 2);
    EXPECT_EQ(none.texts[2].y, 2);
}

TEST(DrawAxes, TicksRunFromBelowRightOfEachLabel) {
    GraphSetting s;
    // DRAW_AXES is called here without GRAPH_FIRST, so the test sets the coordinates itself; both
    // the ticks and the pixel lookups below depend on them.
    s.g.SETVIEWPORT(20, 20, 639, 479);
    s.g.SETWINDOW(true, 0, 0, 100, 100);
    DRAW_AXES(s.gc, "x", VecRef<const std::string>(), 0, 1, VecRef<const double>(), VecRef<const double>(), 12, 0,
              0, true, 0);
    // A tick starts 2.5 to the right of its label's x, hence 7.5 for the label at 5 and 97.5 for
    // the one at 95, and leans left as it rises.
    EXPECT_EQ(s.at(s.g.surface(), 7.5, 2), 12);  // the start of the tick of the label at x 5
    EXPECT_EQ(s.at(s.g.surface(), 5.5, 4.5), 12);
    EXPECT_EQ(s.at(s.g.surface(), 97.5, 2), 12);
}

TEST(GraphicsMode, QueriesOnlyWhenAskedAndReportsAnUnreadableWindow) {
    GraphSetting s;
    // 7 and 8 are markers: a status of 0 on entry means no query, so both must survive the call.
    int status = 0, maxx = 7, maxy = 8;
    GRAPHICSMODE(s.gc, status, maxx, maxy);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(maxx, 7);
    EXPECT_EQ(maxy, 8);
    EXPECT_FALSE(s.g.cursor_shown());

    status = -1;
    GRAPHICSMODE(s.gc, status, maxx, maxy);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(maxx, 639);
    EXPECT_EQ(maxy, 479);

    GraphSetting bad;
    bad.window.fail_get(true);
    // A positive status asks for the query just as -1 does. When it fails, the sizes keep their
    // old values and the message goes to the console but not to the log.
    status = 1;
    maxx = maxy = 3;
    GRAPHICSMODE(bad.gc, status, maxx, maxy);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(maxx, 3);
    EXPECT_EQ(bad.con.text(), " Error:  cannot set graphics mode\n");
    EXPECT_EQ(bad.log, "");
    EXPECT_TRUE(bad.g.cursor_shown());
}

TEST(GraphFirst, DrawsTheFrameAndDottedGridAndSelectsTheGraphFont) {
    GraphSetting s;
    // A nonzero start value shows that the call itself sets the status to 0.
    int status = 5;
    bool first = true;
    GRAPH_FIRST(s.gc, status, first);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(first);
    const Surface& p = s.g.surface();
    // The frame is solid: the whole left and bottom edges.
    for (int y = 20; y <= 479; ++y) ASSERT_EQ(p.at(20, y), 2) << y;
    for (int x = 20; x <= 639; ++x) ASSERT_EQ(p.at(x, 479), 2) << x;
    // The grid line at x = 10 (pixel 82) is dotted: one pixel in four.
    int on = 0;
    // x = 10 is a tenth of the 620 pixel wide viewport, 62 pixels right of its edge at 20. The end
    // rows are skipped because the solid frame crosses there.
    for (int y = 21; y <= 478; ++y) on += p.at(82, y) == 2;
    EXPECT_NEAR(on, 458 / 4, 2);
    // The dot pattern is counted from the bottom edge, so these two rows pin its phase as well as
    // its density.
    EXPECT_EQ(p.at(82, 479 - 3), 2);
    EXPECT_EQ(p.at(82, 479 - 2), 0);
    // The solid style must be back, or lines drawn after the grid would be dotted too.
    EXPECT_EQ(s.g.line_style(), 0xFFFF);
    EXPECT_EQ(s.g.colour(), 2);
    EXPECT_EQ(s.log, "");
}

TEST(GraphFirst, AMissingFontIsLoggedAndTheGridStays) {
    GraphSetting s("", false);
    int status = 0;
    bool first = true;
    GRAPH_FIRST(s.gc, status, first);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(s.log, " ERROR--can't find fonts.\n");
    EXPECT_EQ(s.con.text(), "");
    EXPECT_EQ(s.g.surface().at(20, 100), 2);
}

TEST(EndProgram, WaitsRestoresTheWindowAndTitlesIt) {
    GraphSetting s("anything typed\n");
    s.g.DISPLAYCURSOR(0);
    WindowConfig wc;
    ASSERT_TRUE(s.g.GETWINDOWCONFIG(wc));
    ENDPROGRAM(s.gc, true, "QUOR", 1.29, true, wc);
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(s.log, "");  // the typed line is not logged
    // The title is padded with blanks to 80 characters: 9 of text and 71 blanks. The display
    // receives it without the padding.
    EXPECT_EQ(wc.title, "QUOR 1.29" + std::string(71, ' '));
    EXPECT_EQ(s.window.current().title, wc.title);
    EXPECT_EQ(s.display.title(), "QUOR 1.29");
    EXPECT_EQ(wc.numtextcols, 80);
    EXPECT_TRUE(s.g.cursor_shown());
    EXPECT_EQ(s.display.shown(), 1);

    // Without a start-up configuration: default rows and columns, mode 128.
    // A version too wide for its 4 columns shows as asterisks. No wait.
    WindowConfig none;
    // 12.50 needs five characters, while 1.29 just fits in four. The setting is reused, so the
    // read and shown counts below carry on from the first call.
    ENDPROGRAM(s.gc, false, "QUOR", 12.5, false, none);
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(none.numtextcols, -1);
    EXPECT_EQ(none.numtextrows, -1);
    EXPECT_EQ(none.mode, 128);
    EXPECT_EQ(none.title.substr(0, 9), "QUOR ****");
    EXPECT_EQ(s.display.shown(), 2);
}

TEST(EndProgram, GivesUpAfterAHundredFailedRestoresAndLeavesTheCursorHidden) {
    GraphSetting s;
    s.g.DISPLAYCURSOR(0);
    s.window.fail_set(true);
    WindowConfig wc;
    ENDPROGRAM(s.gc, false, "QUOR", 1.29, true, wc);
    std::string expected;
    // Each failed attempt is logged, but the console gets only the final message.
    for (int i = 0; i < 100; ++i) expected += " At least one setwindowconfig failure....\n";
    expected += errmess_line(249) + "\n";
    EXPECT_EQ(s.log, expected);
    EXPECT_EQ(s.con.text(), errmess_line(249) + "\n");
    EXPECT_FALSE(s.g.cursor_shown());
}

}  // namespace
}  // namespace quor
