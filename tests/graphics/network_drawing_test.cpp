#include "graphics/network_drawing.h"

#include <cmath>
#include <string>
#include <vector>

#include "graph_fixture.h"

namespace quor {
namespace {

// Points given as (x, y) pairs, stored as the drawing reads them: row 1 y,
// row 2 x.
Mat<int> positions(std::vector<std::pair<int, int>> xy) {
    Mat<int> p(2, static_cast<int>(xy.size()));
    for (int i = 1; i <= static_cast<int>(xy.size()); ++i) {
        p(2, i) = xy[i - 1].first;
        p(1, i) = xy[i - 1].second;
    }
    return p;
}

Mat<int> ties(int n, std::vector<std::pair<int, int>> from_to) {
    Mat<int> m(n, n);
    for (auto [i, j] : from_to) m(i, j) = 1;
    return m;
}

// DRAWMAT and DRAWDOTS on a square viewport of 4 pixels per unit.
struct Square : GraphSetting {
    Square() {
        g.SETVIEWPORT(0, 0, 400, 400);
        g.SETWINDOW(true, 0, 0, 100, 100);
    }
    int at(double x, double y) const { return GraphSetting::at(g.surface(), x, y); }
    void draw(const Mat<int>& m, const Mat<int>& pos, bool dashed, bool dots = false) {
        DRAWMAT(g, m, pos.ncd(), pos, 5, 0.5, 4.0, m.ld(), dashed, 2.0, dots, 9);
    }
};

constexpr int TIE = 5;

TEST(Drawmat, ATieStopsItsGapShortOfEachPointWithAnArrowheadAtTheEndItPointsTo) {
    // (10, 10) to (50, 10), a tie from point 1 to point 2: a line from 12 to
    // 48 and an arrowhead with its tip at 48, its back at 48 - 4 cos 0.5.
    Square s;
    Mat<int> pos = positions({{10, 10}, {50, 10}});
    s.draw(ties(2, {{1, 2}}), pos, false);
    for (double x : {12.0, 30.0, 48.0}) EXPECT_EQ(s.at(x, 10), TIE) << x;
    EXPECT_EQ(s.at(11, 10), 0);
    EXPECT_EQ(s.at(49, 10), 0);
    const double back = 48 - 4 * std::cos(0.5);
    EXPECT_EQ(s.at(back, 9), TIE);
    EXPECT_EQ(s.at(back, 11), TIE);
    EXPECT_EQ(s.at(12 + 4 * std::cos(0.5), 9), 0);  // no head at point 1
    EXPECT_EQ(s.at(10, 10), 0);                     // no dots asked for

    Square both;
    both.draw(ties(2, {{1, 2}, {2, 1}}), pos, false);
    EXPECT_EQ(both.at(12 + 4 * std::cos(0.5), 9), TIE);
    EXPECT_EQ(both.at(back, 11), TIE);
}

TEST(Drawmat, PointsOneAboveTheOtherGetAVerticalTie) {
    Square s;
    s.draw(ties(2, {{2, 1}}), positions({{30, 10}, {30, 60}}), false);
    EXPECT_EQ(s.at(30, 12), TIE);
    EXPECT_EQ(s.at(30, 35), TIE);
    EXPECT_EQ(s.at(30, 58), TIE);
    EXPECT_EQ(s.at(31, 35), 0);
    EXPECT_EQ(s.at(30, 11), 0);
    EXPECT_EQ(s.at(30, 59), 0);
    // The head at point 1's end, its back 4 cos 0.5 above the tip.
    EXPECT_EQ(s.at(29, 12 + 4 * std::cos(0.5)), TIE);
}

TEST(Drawmat, ADashedTieRunsInThreesFromTwoGapsOut) {
    // Dashes at 14-17, 20-23, ... 44-47; none before 14 or after 47.
    Square s;
    s.draw(ties(2, {{1, 2}}), positions({{10, 10}, {50, 10}}), true);
    for (double x : {14.5, 16.5, 20.5, 32.5, 44.5, 46.5}) EXPECT_EQ(s.at(x, 10), TIE) << x;
    for (double x : {12.5, 18.5, 24.5, 42.5, 48.5}) EXPECT_EQ(s.at(x, 10), 0) << x;
    EXPECT_EQ(s.at(48 - 4 * std::cos(0.5), 9), TIE);  // the head stays at the end
}

TEST(Drawmat, DotsInTheirOwnColourAndOnlyWhereTiesAre) {
    Square s;
    Mat<int> pos = positions({{10, 10}, {50, 10}, {30, 80}});
    s.draw(ties(3, {{1, 2}}), pos, false, true);
    EXPECT_EQ(s.at(10, 10), 9);
    EXPECT_EQ(s.at(30, 80), 9);
    EXPECT_EQ(s.at(20, 45), 0);  // no tie from 1 to 3
    EXPECT_EQ(s.at(30, 10), TIE);
    Square d;
    DRAWDOTS(d.g, pos, 3, 3, 12);
    EXPECT_EQ(d.at(50, 10), 12);
    EXPECT_EQ(d.at(50 + 1.6, 10), 0);  // radius sqrt(100/3)/5 = 1.15
    EXPECT_EQ(d.at(50 + 1.0, 10), 12);
}

TEST(NetworkScale, ScalesAThousandToTheScreenSize) {
    // V * (size / 1000) + 0.5 cut toward zero: -2 gives -0.78 and so 0.
    const ScreenSize screen{640, 480};
    struct Case {
        std::int16_t v, x, y;
    } cases[] = {
        {1000, 640, 480}, {500, 320, 240}, {1, 1, 0},   {0, 0, 0},
        {-1, 0, 0},       {-2, 0, 0},      {-3, -1, 0}, {32767, 20971, 15728},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NEWX(screen, c.v), c.x) << c.v;
        EXPECT_EQ(NEWY(screen, c.v), c.y) << c.v;
    }
    EXPECT_EQ(NEWX(ScreenSize{32767, 32767}, 32767), 32767);  // held within 16 bits
}

TEST(NetworkScale, TheScreenSizeComesFromTheWindow) {
    GraphSetting s;
    ScreenSize screen{1, 1};
    ASSERT_TRUE(fill_screen_size(s.g, screen));
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 480);
    s.window.fail_get(true);
    EXPECT_FALSE(fill_screen_size(s.g, screen));
    EXPECT_EQ(screen.width, 640);
}

// The network of the points at `pos`, named `names`, with the ties of `m`
// (and of `m` again as the second matrix, not drawn), under the title
// "Kinship" with the axis labels "Lineage" and "Rank".
NetworkArgs network(const Mat<int>& pos, const std::vector<std::string>& names, const Mat<int>& m) {
    NetworkArgs a;
    a.POSMAT = pos;
    a.NAMES = VecRef<const std::string>(names.data(), static_cast<int>(names.size()));
    a.N = pos.ncd();
    a.MATRIX = m;
    a.MATRIX2 = m;
    a.HEADLEN = 3.0;
    a.ANGLE = 0.4;
    a.TITLE = "Kinship";
    a.XLABEL = "Lineage";
    a.YLABEL = "Rank";
    return a;
}

// A whole network on the 640 x 480 window.
struct Network : GraphSetting {
    using GraphSetting::GraphSetting;
    int at(double x, double y) const { return GraphSetting::at(g.surface(), x, y); }
    int draw(const Mat<int>& pos, const std::vector<std::string>& names, const Mat<int>& m, const Mat<int>& m2,
             bool second, bool subtitles = false) {
        NetworkArgs a = network(pos, names, m);
        a.MATRIX2 = m2;
        a.SECOND = second;
        a.SUBTITLES = subtitles;
        a.STATUS = 7;
        DRAWLINES(gc, ScreenSize{640, 480}, a);
        return a.STATUS;
    }
    // The number of pixels of a colour within a box of window coordinates.
    int count(int colour, double x1, double y1, double x2, double y2) const {
        int ax, ay, bx, by, n = 0;
        g.to_pixel(x1, y2, ax, ay);
        g.to_pixel(x2, y1, bx, by);
        for (int y = ay; y <= by; ++y)
            for (int x = ax; x <= bx; ++x) n += g.surface().at(x, y) == colour;
        return n;
    }
};

TEST(Drawlines, DrawsTheFrameTitleNamesAndBothSetsOfTies) {
    Network s;
    Mat<int> pos = positions({{20, 30}, {70, 30}, {98, 80}});
    const int status = s.draw(pos, {"Anna", "Ben", "Cleo"}, ties(3, {{1, 2}}), ties(3, {{1, 3}}), true, true);
    EXPECT_EQ(status, 0);
    // The frame over the viewport (20, 0, 639, 460): window x 0 is pixel 20.
    EXPECT_EQ(s.g.surface().at(20, 230), 2);
    EXPECT_EQ(s.g.surface().at(19, 230), 0);
    EXPECT_EQ(s.g.surface().at(300, 460), 2);
    // Texts: 3 points take "h28" and an end gap of 3; the name of the point
    // at x 98 starts at 90 - 3 / 2.5.
    struct Text {
        const char* text;
        double x, y;
        const char* font;
    } texts[] = {
        {"Kinship     ", 5, 10, "h18"},    {"Lineage ", 40, 5, "h12"},        {"Rank    ", 5, 50, "h12"},
        {"Anna        ", 18.8, 30, "h28"}, {"Ben         ", 68.8, 30, "h28"}, {"Cleo        ", 88.8, 80, "h28"},
    };
    ASSERT_EQ(s.texts.size(), std::size(texts));
    for (std::size_t k = 0; k < std::size(texts); ++k) {
        EXPECT_EQ(s.texts[k].text, texts[k].text);
        EXPECT_NEAR(s.texts[k].x, texts[k].x, 1e-12) << k;
        EXPECT_EQ(s.texts[k].y, texts[k].y) << k;
        EXPECT_EQ(s.texts[k].font, texts[k].font) << k;
        EXPECT_EQ(s.texts[k].colour, 14) << k;
    }
    // The names are painted in yellow below and right of where they start.
    EXPECT_GT(s.count(14, 18.8, 22, 30, 30), 20);
    // The first matrix in plain green lines with a head at point 2.
    EXPECT_EQ(s.at(45, 30), 2);
    EXPECT_EQ(s.at(67 - 3 * std::cos(0.4), 30 + 3 * std::sin(0.4)), 2);
    // The second matrix dashed in red, from point 1 towards the point that
    // stays at x 98: along the line, red pixels with gaps between them.
    const double len = std::hypot(78.0, 50.0), ux = 78 / len, uy = 50 / len;
    int red = 0, dark = 0;
    for (double t = 8; t < len - 8; t += 0.5) {
        const int c = s.at(20 + t * ux, 30 + t * uy);
        red += c == 4;
        dark += c == 0;
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(dark, 30);
    EXPECT_EQ(s.at(98 - 3 * ux, 80 - 3 * uy), 4);  // the head's tip, 3 units short of point 3
}

TEST(Drawlines, ManyPointsTakeTheSmallestFontAndGap) {
    Network s;
    std::vector<std::pair<int, int>> xy;
    std::vector<std::string> names;
    for (int i = 0; i < 35; ++i) {
        xy.push_back({10 + 2 * i, 50});
        names.push_back("P" + std::to_string(i + 1));
    }
    Mat<int> pos = positions(xy);
    Mat<int> none(35, 35);
    ASSERT_EQ(s.draw(pos, names, ties(35, {{1, 35}}), none, false), 0);
    ASSERT_EQ(s.texts.size(), 36u);
    EXPECT_EQ(s.texts[1].font, "h10");
    EXPECT_DOUBLE_EQ(s.texts[1].x, 10 - 0.5 / 2.5);
    // The tie from 10 to 78 starts half a unit from point 1 (the names are
    // drawn first, and the tie over them).
    EXPECT_EQ(s.at(10.5, 50), 2);
    EXPECT_EQ(s.at(77.5, 50), 2);
}

TEST(Drawlines, WithoutTheFontOnlyTheFrameAndTheMessage) {
    Network s("", false);
    Mat<int> pos = positions({{20, 30}, {70, 30}});
    Mat<int> none(2, 2);
    EXPECT_EQ(s.draw(pos, {"Anna", "Ben"}, ties(2, {{1, 2}}), none, false), -1);
    EXPECT_EQ(s.con.text(), " ERROR--can't find fonts.\n");
    EXPECT_EQ(s.log, " ERROR--can't find fonts.\n");
    EXPECT_TRUE(s.texts.empty());
    EXPECT_EQ(s.g.surface().at(20, 230), 2);
    EXPECT_EQ(s.at(45, 30), 0);
}

TEST(Drawlines, PointsBeyondTheArraysDrawNothing) {
    Network s;
    Mat<int> pos = positions({{20, 30}, {70, 30}});
    Mat<int> small(1, 1);
    std::vector<std::string> names = {"Anna", "Ben"};
    NetworkArgs a = network(pos, names, small);
    a.N = 2;
    a.TITLE = "T";
    a.XLABEL = "";
    a.YLABEL = "";
    DRAWLINES(s.gc, ScreenSize{}, a);
    EXPECT_EQ(a.STATUS, -1);
    EXPECT_EQ(s.g.surface().at(20, 230), 0);
    EXPECT_EQ(s.con.text(), "");
}

}  // namespace
}  // namespace quor
