#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/messages.h"
#include "graph_fixture.h"
#include "graphics/correlation_graph.h"
#include "graphics/graph_frame.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// The arguments of one correlation-function graph, with the command loop's
// start-up settings: no cropping, shared scale, kept lines shown, clipping.
struct Graph {
    Mat<double> list, list2, save_line{6, 1500};
    int npts = 0, npairs = 0;
    bool capture = false, first = true;
    int maxx = 0, maxy = 0;
    bool crop = false, lock = true, hide = false, wait = true, clip = true, configok = true;
    double xmin = 0, xmax = 1000;
    std::vector<std::string> save_name = std::vector<std::string>(6, std::string(8, ' '));
    int nsaved = 0, hw = 31;
    WindowConfig wc;

    // A curve of n bins at one plot value.
    void curve(int n, double value) {
        npts = n;
        list = Mat<double>(2, n);
        for (int i = 1; i <= n; ++i) {
            list(1, i) = i;
            list(2, i) = value;
        }
    }
    void pairs(const std::vector<std::pair<double, double>>& p) {
        npairs = static_cast<int>(p.size());
        list2 = Mat<double>(2, std::max(npairs, 1));
        for (int j = 1; j <= npairs; ++j) {
            list2(1, j) = p[static_cast<std::size_t>(j - 1)].first;
            list2(2, j) = p[static_cast<std::size_t>(j - 1)].second;
        }
    }
    void kept(int k, double value, const std::string& name) {
        for (int i = 1; i <= 1500; ++i) save_line(k, i) = value;
        save_name[static_cast<std::size_t>(k - 1)] = name;
        nsaved = std::max(nsaved, k);
    }
    void draw(GraphSetting& s) {
        if (!list.allocated()) curve(639, 50);
        if (!list2.allocated()) pairs({});
        CorrelationGraphArgs a;
        a.LIST = list;
        a.LIST2 = list2;
        a.NPTS = npts;
        a.NPAIRS = npairs;
        a.XMIN = xmin;
        a.XMAX = xmax;
        a.SAVE_LINE = save_line;
        a.SAVE_NAME = VecRef<const std::string>(save_name.data(), 6);
        a.NSAVED = nsaved;
        a.HIDE = hide;
        a.CROP = crop;
        a.LOCK = lock;
        a.CLIP = clip;
        a.HW = hw;
        a.WAIT = wait;
        a.VERSION = 1.29;
        a.CONFIGOK = configok;
        a.CAPTURE = capture;
        a.FIRST = first;
        a.MAXX = maxx;
        a.MAXY = maxy;
        a.WC = wc;
        GRAPHIT(s.gc, a);
        capture = a.CAPTURE;
        first = a.FIRST;
        maxx = a.MAXX;
        maxy = a.MAXY;
        wc = a.WC;
    }
};

// The frame's coordinates, for reading pixels of a shown picture.
void frame(GraphSetting& s) {
    s.g.SETVIEWPORT(20, 20, 639, 479);
    s.g.SETWINDOW(true, 0, 0, 100, 100);
}

// Pixels of colour c in the pixel rows around a plot height.
int colour_near_height(GraphSetting& s, const Surface& p, double height, int c) {
    int px, py;
    s.g.to_pixel(0, height, px, py);
    int n = 0;
    for (int y = py - 1; y <= py + 1; ++y)
        for (int x = 20; x < 640; ++x) n += p.at(x, y) == c;
    return n;
}

TEST(Graphit, DrawsPairsCurveLabelsAndEndsTheGraph) {
    GraphSetting s("\n");
    Graph gr;
    gr.curve(639, 72.5);  // correlation 0.5
    gr.pairs({{10.5, 95}, {60.5, 5}});
    gr.draw(s);
    EXPECT_FALSE(gr.first);
    EXPECT_EQ(gr.maxx, 639);  // read again on the first graph
    EXPECT_EQ(gr.maxy, 479);
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(s.con.text(), kMemoryWait + "\n");
    EXPECT_EQ(s.log, "");
    // Labels: correlations -1 and 1 without cropping, distances on x.
    EXPECT_EQ(s.drawn("   -1.00    ").at(0).y, 5);
    EXPECT_EQ(s.drawn("    1.00    ").at(0).y, 95);
    EXPECT_EQ(s.drawn("    0.00    ").at(0).x, 5);
    EXPECT_EQ(s.drawn(" 1000.00    ").at(0).x, 95);
    EXPECT_EQ(s.drawn("distance    ").size(), 1u);
    EXPECT_EQ(s.drawn("corr-func   ").at(0).rotation, 900);
    DrawnText obs = s.drawn("observed").at(0), name = s.drawn("smoothed").at(0);
    EXPECT_EQ(obs.x, 5);
    EXPECT_EQ(obs.y, 90);
    EXPECT_EQ(obs.colour, 13);
    EXPECT_EQ(obs.font, "h18");
    EXPECT_EQ(name.x, 80);
    EXPECT_EQ(name.colour, 14);
    // The picture shown: grid, pairs at their plot values (positions 10.5 and
    // 60.5 at x = 14.45 and 59.45), the curve at 72.5.
    const Surface& p = s.shown();
    frame(s);
    EXPECT_EQ(s.at(p, 14.45 + 0.3, 95 + 0.3), 13);
    EXPECT_EQ(s.at(p, 59.45 + 0.3, 5 + 0.3), 13);
    EXPECT_EQ(s.at(p, 50, 72.5), 14);
    EXPECT_EQ(s.at(p, 0, 50), 2);
    EXPECT_GT(colour_near_height(s, p, 72.5, 14), 490);  // bins 31..608 of 639: x = 9.3 .. 90.6
    // The end: the title with the version, the cursor back, the plot cleared.
    EXPECT_EQ(gr.wc.title.substr(0, 10), "QUOR 1.29 ");
    EXPECT_EQ(s.display.title(), "QUOR 1.29");
    EXPECT_TRUE(s.g.cursor_shown());
    EXPECT_EQ(s.g.surface().at(330, 200), 0);
    EXPECT_EQ(s.display.shown(), 1);
}

TEST(Graphit, PairsAndCurveStandUnderTheDistanceLabels) {
    // Distances 20.69 .. 120.69 labelled at x = 5 and 95: the pairs at the
    // smallest, the middle and the largest distance stand at 5, 50 and 95, and
    // each of the 10 bins at the middle of its tenth of the distances.
    GraphSetting s("\n");
    Graph gr;
    gr.xmin = 20.69;
    gr.xmax = 120.69;
    gr.clip = false;
    gr.curve(10, 0);
    for (int b = 1; b <= 10; ++b) gr.list(2, b) = 8 * b;
    gr.pairs({{0, 95}, {50, 95}, {100, 95}});
    gr.draw(s);
    EXPECT_EQ(s.drawn("   20.69    ").at(0).x, 5);
    EXPECT_EQ(s.drawn("  120.69    ").at(0).x, 95);
    const Surface& p = s.shown();
    frame(s);
    for (double x : {5.0, 50.0, 95.0}) {
        EXPECT_EQ(s.at(p, x + 0.2, 95.2), 13) << x;  // the dot's box starts at x
        EXPECT_NE(s.at(p, x - 0.3, 95.2), 13) << x;
    }
    for (int b = 1; b <= 10; ++b) {
        const double x = 5 + 9 * (b - 0.5);
        EXPECT_EQ(s.at(p, x + 0.05, 8 * b + 0.05), 14) << b;
        EXPECT_NE(s.at(p, x - 0.3, 8 * b + 0.05), 14) << b;
    }
}

TEST(Graphit, CroppingScalesFromTheDataAndLabelsCorrelations) {
    struct Case {
        bool crop, lock, hide;
        int nsaved;
        std::string lo, hi;
    } cases[] = {
        {true, true, false, 2, "   -1.00    ", "    1.00    "},   // kept lines shown: no cropping
        {true, true, true, 3, "   -0.44    ", "    0.89    "},   // hidden: crop to the union 30..90
        {true, false, true, 0, "    0.00    ", "    0.50    "},   // the curve's own 50..72.5
        {false, true, false, 0, "   -1.00    ", "    1.00    "},  // no cropping
    };
    for (const Case& c : cases) {
        GraphSetting s("\n");
        Graph gr;
        gr.crop = c.crop;
        gr.lock = c.lock;
        gr.hide = c.hide;
        gr.curve(100, 50);
        for (int i = 51; i <= 100; ++i) gr.list(2, i) = 72.5;
        gr.xmin = 7;
        gr.pairs({{20, 30}, {40, 90}});
        for (int k = 1; k <= c.nsaved; ++k) gr.kept(k, 15 + 10 * k, "KEPT" + std::to_string(k) + "   ");
        gr.draw(s);
        EXPECT_EQ(s.drawn(c.lo).size(), 1u) << c.crop << c.lock << c.hide << c.nsaved;
        EXPECT_EQ(s.drawn(c.hi).size(), 1u) << c.crop << c.lock << c.hide << c.nsaved;
        // Kept lines and their legend only when not hidden.
        const bool shown = !c.hide && c.nsaved > 0;
        EXPECT_EQ(s.drawn("KEPT1   ").size(), shown ? 1u : 0u);
        frame(s);
        EXPECT_EQ(colour_near_height(s, s.shown(), 25, 3) > 0, shown);
    }
    // With cropping and shared scale the pairs at 30 and 90 go to 0 and 100.
    GraphSetting s("\n");
    Graph gr;
    gr.crop = true;
    gr.curve(100, 60);
    gr.pairs({{20.5, 30}, {40.5, 90}});
    gr.draw(s);
    frame(s);
    EXPECT_EQ(s.at(s.shown(), 23.95, 0.5), 13);  // position 20.5 at x = 23.45
    EXPECT_EQ(s.at(s.shown(), 41.95, 100), 13);  // the dot's lower half, the rest cut at the top
    // A curve without span and no pairs: cropped to mid height.
    GraphSetting flat("\n");
    Graph fl;
    fl.crop = true;
    fl.curve(100, 80);
    fl.draw(flat);
    frame(flat);
    EXPECT_GT(colour_near_height(flat, flat.shown(), 50, 14), 30);
}

TEST(Graphit, CurveNameComesFromTheSixthSlotUnlessItsStartIsBlank) {
    struct Case {
        std::string slot, drawn;
    } cases[] = {{"      AB", "smoothed"}, {"  1990  ", "  1990  "}, {std::string(8, ' '), "smoothed"}};
    for (const Case& c : cases) {
        GraphSetting s("\n");
        Graph gr;
        gr.save_name[5] = c.slot;
        gr.draw(s);
        EXPECT_EQ(s.drawn(c.drawn).size(), 1u) << c.slot;
    }
}

TEST(Graphit, PairDotsShrinkWithTheirNumberDownToOnePixel) {
    // 100 pairs: dots 1 unit wide (about 6 x 5 pixels); a million: 0.01, one pixel.
    for (int n : {100, 1000000}) {
        GraphSetting s("\n");
        Graph gr;
        gr.curve(639, 95);
        std::vector<std::pair<double, double>> p(static_cast<std::size_t>(n), {30, 44.4});
        gr.pairs(p);
        gr.draw(s);
        int count = 0;
        const Surface& shown = s.shown();
        for (int y = 20; y < 480; ++y)
            for (int x = 20; x < 640; ++x) count += shown.at(x, y) == 13;
        int label = 0;  // the "observed" label is drawn in the same colour
        for (int y = 20; y < 120; ++y)
            for (int x = 20; x < 200; ++x) label += shown.at(x, y) == 13;
        if (n == 100)
            EXPECT_GT(count - label, 20);
        else
            EXPECT_EQ(count - label, 1);
    }
}

TEST(Graphit, ClippingLeavesOutTheHalfWidthAtBothEndsOfTheCurveOnly) {
    struct Case {
        bool clip;
        int hw;
        bool ends;
    } cases[] = {{true, 35, false}, {false, 35, true}, {true, 0, true}};
    for (const Case& c : cases) {
        GraphSetting s("\n");
        Graph gr;
        gr.clip = c.clip;
        gr.hw = c.hw;
        gr.curve(700, 60);
        for (int i = 1; i <= 34; ++i) gr.list(2, i) = 20;     // bins left out by clipping
        for (int i = 666; i <= 700; ++i) gr.list(2, i) = 80;  // likewise
        gr.kept(1, 40, "KEPT    ");
        gr.draw(s);
        frame(s);
        const Surface& p = s.shown();
        EXPECT_GT(colour_near_height(s, p, 60, 14), 0);
        EXPECT_EQ(colour_near_height(s, p, 20, 14) > 0, c.ends) << c.clip << c.hw;
        EXPECT_EQ(colour_near_height(s, p, 80, 14) > 0, c.ends) << c.clip << c.hw;
        // The kept line has every bin, from the middle of the first at
        // x = 5 + 90 * 0.5 / 700 to that of the last at 95 - 90 * 0.5 / 700.
        EXPECT_EQ(s.at(p, 5.115, 40.05), 3);
        EXPECT_EQ(s.at(p, 94.985, 40.05), 3);
        EXPECT_NE(s.at(p, 4.9, 40.05), 3);
        EXPECT_NE(s.at(p, 95.2, 40.05), 3);
    }
    // With clipping and HW = 0 the curve starts at bin 1.
    GraphSetting s("\n");
    Graph gr;
    gr.hw = 0;
    gr.curve(700, 60);
    gr.list(2, 1) = 20;
    gr.draw(s);
    frame(s);
    EXPECT_EQ(s.at(s.shown(), 5 + 90 * 0.5 / 700 + 0.05, 20.05), 14);
}

// Pairs, one at the middle of each listed cell.
std::vector<std::pair<double, double>> one_per_cell(int skip_x, int skip_y) {
    std::vector<std::pair<double, double>> p;
    for (int cx = 1; cx <= 10; ++cx)
        for (int cy = 1; cy <= 10; ++cy)
            if (cx != skip_x || cy != skip_y) p.emplace_back(10.0 * cx - 5, 10.0 * cy - 5);
    return p;
}

TEST(Graphit, LegendGoesToTheFirstEmptiestCell) {
    struct Case {
        std::vector<std::pair<double, double>> pairs;
        double x, y;
    } cases[] = {
        {one_per_cell(3, 4), 30, 48},  // every cell used but (3, 4)
        {one_per_cell(0, 0), 10, 18},  // a tie everywhere: (1, 1) comes first
    };
    for (const Case& c : cases) {
        GraphSetting s("\n");
        Graph gr;
        gr.curve(639, 95);  // the curve and kept lines in the top row of cells
        gr.kept(1, 95, "FIRST   ");
        gr.kept(2, 95, "SECOND  ");
        gr.pairs(c.pairs);
        gr.draw(s);
        DrawnText a = s.drawn("FIRST   ").at(0), b = s.drawn("SECOND  ").at(0);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y - 2);
        EXPECT_EQ(a.colour, 3);
        EXPECT_EQ(b.colour, 2);
    }
}

TEST(Graphit, PairsBelowThePlotCountInTheBottomCells) {
    // A correlation form without a lower bound puts pairs below height 0:
    // they count in the bottom row of cells, and the legend avoids it.
    GraphSetting s("\n");
    Graph gr;
    gr.curve(639, 95);
    gr.kept(1, 95, "KEPT    ");
    std::vector<std::pair<double, double>> p;
    for (int cx = 1; cx <= 10; ++cx) p.emplace_back(10.0 * cx - 5, -30);
    p.emplace_back(150, 500);  // and one far above and right: the top right cell
    gr.pairs(p);
    gr.draw(s);
    DrawnText k = s.drawn("KEPT    ").at(0);
    EXPECT_EQ(k.x, 10);
    EXPECT_EQ(k.y, 28);  // cell (1, 2)
}

TEST(Graphit, WithoutFontsTheTextIsLeftOutAndTheGraphStillEnds) {
    GraphSetting s("\n", false);
    Graph gr;
    gr.pairs({{50.5, 30}});
    gr.kept(1, 70, "KEPT    ");
    gr.draw(s);
    EXPECT_EQ(s.log, " ERROR--can't find fonts.\n");
    EXPECT_TRUE(s.drawn("observed").empty());
    EXPECT_TRUE(s.drawn("smoothed").empty());
    EXPECT_TRUE(s.drawn("distance    ").empty());
    EXPECT_EQ(s.drawn("KEPT    ").size(), 1u);  // the legend still is placed
    frame(s);
    EXPECT_EQ(s.at(s.shown(), 51.0, 30.5), 13);
    EXPECT_EQ(s.con.reads(), 1);
    EXPECT_EQ(gr.wc.title.substr(0, 9), "QUOR 1.29");
}

TEST(Graphit, AnUnreadableWindowDrawsNothingAndKeepsTheCaptureRequest) {
    GraphSetting s("\n");
    s.window.fail_get(true);
    Graph gr;
    gr.capture = true;
    gr.maxx = 11;
    gr.draw(s);
    EXPECT_EQ(s.con.text(), " Error:  cannot set graphics mode\n");
    EXPECT_FALSE(gr.first);
    EXPECT_TRUE(gr.capture);
    EXPECT_EQ(gr.maxx, 11);
    EXPECT_EQ(s.con.reads(), 0);
    EXPECT_EQ(gr.wc.title, "");
    EXPECT_TRUE(s.texts.empty());
}

TEST(Capture, SavesThePlotAreaOnceUnderAFreshStampedName) {
    InTempDir dir("quor_capture");
    GraphSetting s("\n\n");
    Graph gr;
    gr.capture = true;
    gr.curve(639, 50);
    gr.draw(s);
    EXPECT_FALSE(gr.capture);
    const fs::path file = dir.path() / "QUOR-FIG 21-Dec-25--- 4-43 PM.bmp";
    ASSERT_TRUE(fs::exists(file));
    const std::uintmax_t size = 118 + 312 * 460;  // 620 x 460 pixels, 4 bits each
    EXPECT_EQ(fs::file_size(file), size);
    // The file's bottom row starts at the frame's lower-left corner: grid colour 2.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ((static_cast<unsigned char>(bytes.at(118)) >> 4), 2);
    EXPECT_EQ(s.log, "");
    // The next graph has no request left: nothing more is written.
    gr.draw(s);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(Capture, AnExistingNameIsLeftAloneAndTheNextFreeOneTaken) {
    InTempDir dir("quor_capture_clash");
    const fs::path taken = dir.path() / "QUOR-FIG 21-Dec-25--- 4-43 PM.bmp";
    { std::ofstream(taken) << "earlier"; }
    GraphSetting s("\n");
    Graph gr;
    gr.capture = true;
    gr.draw(s);
    std::ifstream in(taken);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "earlier");
    EXPECT_TRUE(fs::exists(dir.path() / "QUOR-FIG 21-Dec-25--- 4-43 P1.bmp"));
}

TEST(Capture, WithoutAFreeNameTheCaptureIsSkippedWithMessage240) {
    InTempDir dir("quor_capture_noname");
    // A name whose existence cannot be told (a link to itself): no name is free.
    fs::create_symlink("QUOR-FIG 21-Dec-25--- 4-43 PM.bmp", dir.path() / "QUOR-FIG 21-Dec-25--- 4-43 PM.bmp");
    GraphSetting s;
    DO_CAPTURE(s.gc, "QUOR-FIG", 20, 20, 639, 479);
    EXPECT_EQ(s.log, errmess_line(189) + "\n" + errmess_line(240) + "\n");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += !e.is_symlink();
    EXPECT_EQ(files, 0);
}

TEST(Capture, FailedSavesGiveTheMessageOfTheirStatus) {
    struct Case {
        int status, message;
    } cases[] = {{GR_FILE_OPEN_ERROR, 241},
                 {GR_FILE_WRITE_ERROR, 242},
                 {GR_NO_BITMAP_FILE, 243},
                 {GR_IMAGE_DATA_INCONSISTENT, 244},
                 {GR_INSUFFICIENT_MEMORY, 245},
                 {GR_NO_ACTION, 246},
                 {GR_CLIPPED, 247},
                 {GR_INVALID_PARAMETER, 248},
                 {GR_ERROR, 240},
                 {-99, 240}};
    for (const Case& c : cases) EXPECT_EQ(capture_message(c.status), c.message) << c.status;
    // A rectangle off the window: message 248, no file, the caller goes on.
    InTempDir dir("quor_capture_bad");
    GraphSetting s;
    DO_CAPTURE(s.gc, "QUOR-FIG", 20, 20, 700, 479);
    EXPECT_EQ(s.con.text(), errmess_line(248) + "\n");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace quor
