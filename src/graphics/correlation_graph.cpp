#include "graphics/correlation_graph.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

void GRAPHIT(GraphContext& gc, MatRef<const double> LIST, MatRef<const double> LIST2, int NPTS, int NPAIRS,
             bool& CAPTURE, bool& FIRST, int& MAXX, int& MAXY, bool CROP, bool LOCK, double XMIN, double XMAX,
             MatRef<const double> SAVE_LINE, int LDS, VecRef<const std::string> SAVE_NAME, int NSAVED, bool HIDE,
             double VERSION, bool CONFIGOK, WindowConfig& WC, bool WAIT, bool CLIP, int HW) {
    Graphics& g = gc.g;
    // Counts held to what the arrays hold.
    NPTS = std::clamp(NPTS, 0, LIST.ncd());
    NPAIRS = std::clamp(NPAIRS, 0, LIST2.ncd());
    NSAVED = std::clamp(NSAVED, 0, std::min({5, SAVE_LINE.ld(), SAVE_NAME.size()}));
    const int kept_bins = std::min({NPTS, LDS, SAVE_LINE.ncd()});

    // 1. Setup.
    std::string name = pad_right(SAVE_NAME.size() >= 6 ? SAVE_NAME(6) : std::string(), 8);
    if (name.substr(0, 6) == "      ") name = "smoothed";
    std::vector<int> colours(6);
    LOADCOLORS(vec_ref(colours), 6);
    DotPlot plot(g);
    const bool crop = CROP && !(NSAVED > 0 && !HIDE);

    // 2. Start.
    int status = FIRST ? -1 : 0;
    FIRST = false;
    GRAPHICSMODE(gc, status, MAXX, MAXY);
    g.CLEARSCREEN(GCLEARSCREEN);
    if (status == -1) return;

    // 3. Frame.
    g.SETVIEWPORT(20, 20, MAXX, MAXY);
    g.SETWINDOW(true, 0, 0, 100, 100);
    DRAWGRID(gc);
    fonts_or_status(gc, status);

    // 4. Scales.
    double cmin = 999999, cmax = -999999, pmin = 999999, pmax = -999999;
    if (crop) {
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
    auto curve_height = [&](double v) { return crop ? cropped(v, cmin, cmax) : v; };
    auto pair_height = [&](double v) { return crop ? cropped(v, pmin, pmax) : v; };

    // 5. Axes, labelled in correlations.
    if (status == 0) {
        const std::string yname[1] = {"corr-func"};
        const double lo[1] = {crop ? correlation_of(cmin) : -1.0};
        const double hi[1] = {crop ? correlation_of(cmax) : 1.0};
        DRAW_AXES(gc, "distance", VecRef<const std::string>(yname, 1), XMIN, XMAX, VecRef<const double>(lo, 1),
                  VecRef<const double>(hi, 1), LABEL_COLOUR, 0, 0, true, 1);
        fonts_or_status(gc, status);
    }

    // 6. Raw pairs.
    g.SETCOLOR(PAIR_COLOUR);
    const double d = std::max(static_cast<double>(0.01f), std::min(1.0, 10.0 / std::sqrt(static_cast<double>(NPAIRS))));
    for (int j = 1; j <= NPAIRS; ++j) {
        plot.dot(x_on_axis(LIST2(1, j) / 100), pair_height(LIST2(2, j)), d);
    }

    // 7. Label of the pairs.
    if (status == 0) {
        g.SETFONT("h18");
        g.MOVETO_W(5, 90);
        g.OUTGTEXT("observed");
        plot.count(5, 90, 10);
    }

    // 8. Current curve; clipping leaves out the first and last HW bins.
    const double dot = static_cast<double>(0.1f);
    auto bin_x = [&](int i) { return x_on_axis((LIST(1, i) - 0.5) / NPTS); };
    g.SETCOLOR(CURVE_COLOUR);
    const int from = CLIP ? std::max(1, HW) : 1;
    const int to = CLIP ? std::min(NPTS, NPTS - HW) : NPTS;
    for (int i = from; i <= to; ++i) {
        plot.dot(bin_x(i), curve_height(LIST(2, i)), dot);
    }

    // 9. Name of the curve.
    if (status == 0) {
        g.SETFONT("h18");
        g.MOVETO_W(80, 90);
        g.OUTGTEXT(name);
        plot.count(80, 90, 10);
    }

    if (!HIDE) {
        // 10. Kept lines, every bin.
        for (int k = 1; k <= NSAVED; ++k) {
            g.SETCOLOR(colours[static_cast<std::size_t>(k - 1)]);
            for (int i = 1; i <= kept_bins; ++i) plot.dot(bin_x(i), curve_height(SAVE_LINE(k, i)), dot);
        }
        // 11. Legend in the emptiest cell.
        plot.legend(vec_ref(colours), SAVE_NAME, NSAVED, 8);
    }

    // 12. Capture, a one-shot request.
    if (CAPTURE) DO_CAPTURE(gc, "QUOR-FIG", 20, 20, MAXX, MAXY);
    CAPTURE = false;

    // 13, 14. End.
    ENDPROGRAM(gc, WAIT, "QUOR", VERSION, CONFIGOK, WC);
    g.CLEARSCREEN(GVIEWPORT);
}

}  // namespace quor
