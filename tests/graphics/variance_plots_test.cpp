#include <gtest/gtest.h>

#include <filesystem>

#include "graph_fixture.h"
#include "graphics/variance_plots.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Spreads of `rows` coefficients over `nperm` permutations: row u runs over
// 100 u + 1 .. 100 u + nperm, so its smallest value names it on the x axis.
struct Spreads {
    Spreads(int rows, int nperm) : vrnc(29, nperm), variance(28, 0.0), ivdo(28, false), names(28) {
        for (int u = 1; u <= rows; ++u)
            for (int p = 1; p <= nperm; ++p) vrnc(u, p) = 100.0 * u + p;
        for (int u = 1; u <= 28; ++u) {
            variance(u) = 100.0 * u + 5;
            names(u) = "COEF" + std::to_string(u);
        }
    }
    Mat<double> vrnc;
    Vec<double> variance;
    Vec<bool> ivdo;
    Vec<std::string> names;
    void plot(GraphSetting& s, int nrows, int nperm, bool compact, bool& capture) {
        PLOT_VARIANCE(s.gc, vrnc, variance, 29, nrows, ivdo, names, nperm, false, false, compact, capture);
    }
};

// Where the titles were drawn, and in which order.
std::vector<std::string> titles(const GraphSetting& s) {
    std::vector<std::string> out;
    for (const DrawnText& t : s.texts)
        if (t.text.rfind("COEF", 0) == 0) out.push_back(t.text.substr(0, t.text.find(' ')));
    return out;
}

// Whether a pixel rectangle of a picture holds a colour: histogram bars
// (14) or the observed mark (4).
bool has_colour(const Surface& p, int colour, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (p.at(x, y) == colour) return true;
    return false;
}

bool has_bars(const Surface& p, int x1, int y1, int x2, int y2) { return has_colour(p, 14, x1, y1, x2, y2); }

int bitmap_files(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".bmp";
    return n;
}

TEST(PlotVariance, FourPanelPagesWaitAtEachPageAndCaptureEveryPage) {
    InTempDir dir("quor_variance_compact");
    GraphSetting s("\n\n");
    Spreads sp(6, 100);
    for (int k = 1; k <= 6; ++k) sp.ivdo(k) = true;
    bool capture = true;
    sp.plot(s, 6, 100, true, capture);
    EXPECT_FALSE(capture);
    EXPECT_EQ(s.con.reads(), 2);
    EXPECT_EQ(titles(s), (std::vector<std::string>{"COEF1", "COEF2", "COEF3", "COEF4", "COEF5", "COEF6"}));
    // Page 1 (shown at the first wait) fills the four quarters of the page
    // region (30..639 x 0..459), page 2 the upper two.
    ASSERT_EQ(s.display.frames().size(), 2u);
    const Surface& page1 = s.display.frames()[0];
    const Surface& page2 = s.display.frames()[1];
    EXPECT_TRUE(has_bars(page1, 30, 0, 318, 228));
    EXPECT_TRUE(has_bars(page1, 320, 0, 639, 228));
    EXPECT_TRUE(has_bars(page1, 30, 230, 318, 459));
    EXPECT_TRUE(has_bars(page1, 320, 230, 639, 459));
    EXPECT_TRUE(has_bars(page2, 30, 0, 318, 228));
    EXPECT_TRUE(has_bars(page2, 320, 0, 639, 228));
    EXPECT_FALSE(has_bars(page2, 30, 230, 639, 459));
    // One file per page: page 1 when page 2 began, page 2 at the end.
    EXPECT_EQ(bitmap_files(dir.path()), 2);
    EXPECT_TRUE(fs::exists(dir.path() / "QUOR-VAR 21-Dec-25--- 4-43 PM.bmp"));
    EXPECT_TRUE(fs::exists(dir.path() / "QUOR-VAR 21-Dec-25--- 4-43 P1.bmp"));
    EXPECT_EQ(fs::file_size(dir.path() / "QUOR-VAR 21-Dec-25--- 4-43 PM.bmp"), 118u + 320 * 480);
    // The window is cleared at the end; the cursor stays hidden.
    EXPECT_FALSE(has_bars(s.g.surface(), 0, 0, 639, 479));
    EXPECT_FALSE(s.g.cursor_shown());
}

TEST(PlotVariance, OnePageEachWithAWaitAfterEachAndOneCaptureOfTheLast) {
    InTempDir dir("quor_variance_pages");
    GraphSetting s("\n\n\n\n\n\n");
    Spreads sp(6, 100);
    for (int k = 1; k <= 6; ++k) sp.ivdo(k) = true;
    bool capture = true;
    sp.plot(s, 6, 100, false, capture);
    EXPECT_EQ(s.con.reads(), 6);
    EXPECT_EQ(bitmap_files(dir.path()), 1);
    // The page shown at each wait holds its own histogram only.
    ASSERT_EQ(s.display.frames().size(), 6u);
    EXPECT_TRUE(has_bars(s.display.frames()[5], 30, 0, 639, 459));
    EXPECT_EQ(s.drawn("  601.00    ").size(), 1u);  // the smallest spread of row 6
}

TEST(PlotVariance, TheUthMarkedEntryPlotsRowU) {
    GraphSetting s("\n");
    Spreads sp(3, 50);
    sp.ivdo(2) = sp.ivdo(5) = sp.ivdo(9) = true;
    bool capture = false;
    sp.plot(s, 28, 50, true, capture);
    EXPECT_EQ(titles(s), (std::vector<std::string>{"COEF2", "COEF5", "COEF9"}));
    // The x axes start at the smallest spread of rows 1, 2 and 3, in order.
    std::vector<std::string> starts;
    for (const DrawnText& t : s.texts)
        if (t.x == 5 && t.y == 2) starts.push_back(t.text);
    EXPECT_EQ(starts, (std::vector<std::string>{"  101.00    ", "  201.00    ", "  301.00    "}));
    // Axes: "variance" and "proportion" in colour 7, 4 inner x labels.
    EXPECT_EQ(s.drawn("variance    ").size(), 3u);
    EXPECT_EQ(s.drawn("proportion  ").at(0).colour, 7);
    int x_labels = 0;
    for (const DrawnText& t : s.texts) x_labels += t.y == 2;
    EXPECT_EQ(x_labels, 3 * 6);
    // The observed spread of row u is marked.
    EXPECT_EQ(s.drawn("observed").size(), 3u);
    EXPECT_EQ(s.con.reads(), 1);
}

TEST(PlotVariance, AnObservedSpreadBelowEveryPermutedOneIsMarkedLeftOfTheBars) {
    // The common case of a p-value of 0: the observed spread is smaller than
    // every permuted one. Its mark stands just left of the first bar, inside
    // the panel (30..639 x 0..459, window 0..100: x 3.7 is pixel 52).
    GraphSetting s("\n");
    Spreads sp(1, 100);
    sp.ivdo(1) = true;
    sp.variance(1) = 50;  // row 1 runs over 101 .. 200
    bool capture = false;
    sp.plot(s, 1, 100, false, capture);
    ASSERT_EQ(s.display.frames().size(), 1u);
    const Surface& page = s.display.frames()[0];
    EXPECT_EQ(s.drawn("observed").size(), 1u);
    EXPECT_TRUE(has_colour(page, 4, 50, 200, 56, 400));
    EXPECT_FALSE(has_colour(page, 4, 57, 200, 639, 400));  // below the label
    EXPECT_FALSE(has_bars(page, 30, 0, 59, 459));
}

TEST(PlotVariance, NothingMarkedStillWaitsOnceAndCapturesTheWindow) {
    InTempDir dir("quor_variance_none");
    GraphSetting s("\n");
    Spreads sp(1, 10);
    bool capture = true;
    sp.plot(s, 28, 10, true, capture);
    EXPECT_TRUE(s.texts.empty());
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(bitmap_files(dir.path()), 1);
    EXPECT_FALSE(capture);
}

TEST(PlotVariance, AnUnreadableWindowDrawsNothingAndClearsTheRequest) {
    GraphSetting s("\n");
    s.window.fail_get(true);
    Spreads sp(2, 10);
    sp.ivdo(1) = true;
    bool capture = true;
    sp.plot(s, 28, 10, true, capture);
    EXPECT_EQ(s.con.text(), " Error:  cannot set graphics mode\n");
    EXPECT_EQ(s.con.reads(), 0);
    EXPECT_FALSE(capture);
}

TEST(PlotVariance, MoreMarkedEntriesThanRowsStopAtTheLastRow) {
    GraphSetting s("\n");
    Spreads sp(2, 10);
    for (int k = 1; k <= 28; ++k) sp.ivdo(k) = true;
    bool capture = false;
    PLOT_VARIANCE(s.gc, sp.vrnc, sp.variance, 3, 28, sp.ivdo, sp.names, 10, false, false, true, capture);
    EXPECT_EQ(titles(s).size(), 3u);  // the rows the structure declares
}

}  // namespace
}  // namespace quor
