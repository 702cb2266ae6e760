#include "graphics/correlation_graph.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "graphics/dot_plot.h"
#include "graphics/graph_frame.h"
#include "platform/number_text.h"

namespace quor {

namespace {

// A plot value's height on a cropped scale lo..hi; with no span, mid height.
double cropped(double v, double lo, double hi) { return hi == lo ? 50.0 : 100.0 * (v - lo) / (hi - lo); }

// The correlation that a plot value stands for.
double correlation_of(double plot_value) { return (plot_value - 50.0) / 45.0; }

void fonts_or_status(GraphContext& gc, int& status) {
    gc.g.INITIALIZEFONTS();
    if (gc.g.SETFONT(GRAPH_FONT) < 0) {
        gc.io.log(ff("ERROR--can't find fonts."));
        status = -1;
    }
}

// Everything GRAPHIT works with, so that its steps can be told one by one.
struct CorrelationGraph : CorrelationGraphArgs {
    CorrelationGraph(GraphContext& gc_, const CorrelationGraphArgs& args) : CorrelationGraphArgs(args), gc(gc_) {}

    GraphContext& gc;
    Graphics& g = gc.g;
    int kept_bins = 0;
    std::string name{};
    std::vector<int> colours = std::vector<int>(6);
    DotPlot plot{g};
    bool crop = false;
    int status = 0;  // 0 while the fonts serve, -1 once they fail
    // The scales of the cropped curve and pairs.
    double cmin = 999999, cmax = -999999, pmin = 999999, pmax = -999999;

    double curve_height(double v) const { return crop ? cropped(v, cmin, cmax) : v; }
    double pair_height(double v) const { return crop ? cropped(v, pmin, pmax) : v; }
    // Where bin i stands: at the middle of its distances on the x axis.
    double bin_x(int i) const { return x_on_axis((LIST(1, i) - 0.5) / NPTS); }

    void run();
    void setup();
    bool start();
    void frame();
    void scales();
    void axes();
    void raw_pairs();
    void label(double x, const std::string& text);
    void current_curve();
    void kept_lines();
    void end();
};

void CorrelationGraph::run() {
    setup();
    if (!start()) return;
    frame();
    scales();
    axes();
    raw_pairs();
    label(5, "observed");
    current_curve();
    label(80, name);
    if (!HIDE) kept_lines();
    end();
}

// Counts held to what the arrays hold; the curve's name, the colours, and
// whether the scales are cropped.
void CorrelationGraph::setup() {
    NPTS = std::clamp(NPTS, 0, LIST.ncd());
    NPAIRS = std::clamp(NPAIRS, 0, LIST2.ncd());
    NSAVED = std::clamp(NSAVED, 0, std::min({5, SAVE_LINE.ld(), SAVE_NAME.size()}));
    kept_bins = std::min(NPTS, SAVE_LINE.ncd());
    name = pad_right(SAVE_NAME.size() >= 6 ? SAVE_NAME(6) : std::string(), 8);
    if (name.substr(0, 6) == "      ") name = "smoothed";
    LOADCOLORS(vec_ref(colours), 6);
    crop = CROP && !(NSAVED > 0 && !HIDE);
}

// The graphics mode; false when the window cannot be drawn in.
bool CorrelationGraph::start() {
    status = FIRST ? -1 : 0;
    FIRST = false;
    GRAPHICSMODE(gc, status, MAXX, MAXY);
    g.CLEARSCREEN(GCLEARSCREEN);
    return status != -1;
}

void CorrelationGraph::frame() {
    g.SETVIEWPORT(20, 20, MAXX, MAXY);
    g.SETWINDOW(true, 0, 0, 100, 100);
    DRAWGRID(gc);
    fonts_or_status(gc, status);
}

void CorrelationGraph::scales() {
    if (!crop) return;
    for (int i = 1; i <= NPTS; ++i) {
        cmin = std::min(cmin, LIST(2, i));
        cmax = std::max(cmax, LIST(2, i));
    }
    for (int j = 1; j <= NPAIRS; ++j) {
        pmin = std::min(pmin, LIST2(2, j));
        pmax = std::max(pmax, LIST2(2, j));
    }
    if (LOCK) {
        cmin = pmin = std::min(cmin, pmin);
        cmax = pmax = std::max(cmax, pmax);
    }
}

// The axes, labelled in correlations.
void CorrelationGraph::axes() {
    if (status != 0) return;
    const std::string yname[1] = {"corr-func"};
    const double lo[1] = {crop ? correlation_of(cmin) : -1.0};
    const double hi[1] = {crop ? correlation_of(cmax) : 1.0};
    DRAW_AXES(gc, "distance", VecRef<const std::string>(yname, 1), XMIN, XMAX, VecRef<const double>(lo, 1),
              VecRef<const double>(hi, 1), LABEL_COLOUR, 0, 0, true, 1);
    fonts_or_status(gc, status);
}

void CorrelationGraph::raw_pairs() {
    g.SETCOLOR(PAIR_COLOUR);
    const double d = std::max(static_cast<double>(0.01f), std::min(1.0, 10.0 / std::sqrt(static_cast<double>(NPAIRS))));
    plot.dots(
        static_cast<std::size_t>(NPAIRS),
        [&](std::size_t k) {
            const int j = static_cast<int>(k) + 1;
            return std::pair<double, double>(x_on_axis(LIST2(1, j) / 100), pair_height(LIST2(2, j)));
        },
        d);
}

// A label at height 90, in the colour last drawn.
void CorrelationGraph::label(double x, const std::string& text) {
    if (status != 0) return;
    g.SETFONT("h18");
    g.MOVETO_W(x, 90);
    g.OUTGTEXT(text);
    plot.count(x, 90, 10);
}

// The current curve; clipping leaves out the first and last HW bins.
void CorrelationGraph::current_curve() {
    const double dot = static_cast<double>(0.1f);
    g.SETCOLOR(CURVE_COLOUR);
    const int from = CLIP ? std::max(1, HW) : 1;
    const int to = CLIP ? std::min(NPTS, NPTS - HW) : NPTS;
    for (int i = from; i <= to; ++i) plot.dot(bin_x(i), curve_height(LIST(2, i)), dot);
}

// The kept lines, every bin, and their legend in the emptiest cell.
void CorrelationGraph::kept_lines() {
    const double dot = static_cast<double>(0.1f);
    for (int k = 1; k <= NSAVED; ++k) {
        g.SETCOLOR(colours[static_cast<std::size_t>(k - 1)]);
        for (int i = 1; i <= kept_bins; ++i) plot.dot(bin_x(i), curve_height(SAVE_LINE(k, i)), dot);
    }
    plot.legend(vec_ref(colours), SAVE_NAME, NSAVED, 8);
}

// The capture, a one-shot request, and the end of the graph.
void CorrelationGraph::end() {
    if (CAPTURE) DO_CAPTURE(gc, "QUOR-FIG", 20, 20, MAXX, MAXY);
    CAPTURE = false;
    ENDPROGRAM(gc, WAIT, "QUOR", VERSION, CONFIGOK, WC);
    g.CLEARSCREEN(GVIEWPORT);
}

}  // namespace

void GRAPHIT(GraphContext& gc, CorrelationGraphArgs& args) {
    CorrelationGraph graph(gc, args);
    graph.run();
    args.CAPTURE = graph.CAPTURE;
    args.FIRST = graph.FIRST;
    args.MAXX = graph.MAXX;
    args.MAXY = graph.MAXY;
    args.WC = std::move(graph.WC);
}

}  // namespace quor
