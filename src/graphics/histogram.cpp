#include "graphics/histogram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/graph_frame.h"
#include "matrix/strip_missing.h"
#include "platform/number_text.h"

namespace quor {

void HISTOGRAM(GraphContext& gc, VecRef<const double> X, int N, double W, bool OBSFLAG, double OBS, double& XMIN,
               double& XMAX, double& YMAX, bool TRIM) {
    Graphics& g = gc.g;
    N = std::clamp(N, 0, X.size());
    // A fraction that is not a number lies in no range and gives no bins either.
    if (!(W <= 1 && W > static_cast<double>(0.0005f))) {
        XMIN = XMAX = YMAX = 0;
        return;
    }
    int nb = static_cast<int>(std::floor(90 * W));
    const int nb0 = nb;

    XMIN = 99999999999.0;
    XMAX = -99999999999.0;
    int numbers = 0;
    for (int i = 1; i <= N; ++i) {
        double v = X(i);
        if (std::isnan(v)) continue;
        ++numbers;
        if (v < XMIN) XMIN = v;
        if (v > XMAX) XMAX = v;
    }
    if (numbers == 0) {
        // Nothing to count: every entry is reported, nothing is drawn.
        for (int i = 1; i <= N; ++i) gc.io.log(ff("Error in histogram vector at position ", i));
        XMIN = XMAX = YMAX = 0;
        return;
    }
    const double range = XMAX - XMIN;
    if (range == 0) {
        gc.io.log_window(ff("No variance found; plot suppressed."));
        YMAX = numbers;
        return;
    }

    // Bin 1 exists even when the fraction gives no bins at all.
    std::vector<int> bins(static_cast<std::size_t>(std::max(nb, 1)) + 1, 0);
    int largest = 0, last_used = 0;
    g.SETCOLOR(CURVE_COLOUR);
    for (int i = 1; i <= N; ++i) {
        double v = X(i);
        if (std::isnan(v)) {
            gc.io.log(ff("Error in histogram vector at position ", i));
            continue;
        }
        // The largest value falls in the last bin; an infinite range puts
        // everything in the first.
        double t = (v - XMIN) / range * nb;
        int b = (t >= 0 && t < nb) ? static_cast<int>(std::floor(t)) + 1 : (t >= nb ? nb : 1);
        b = std::clamp(b, 1, std::max(nb, 1));
        int& count = bins[static_cast<std::size_t>(b)];
        ++count;
        last_used = std::max(last_used, b);
        largest = std::max(largest, count);
    }

    double shown_max = XMAX, span = range;
    if (TRIM) {
        long sum = 0;
        for (int k = 1; k <= last_used; ++k) {
            sum += bins[static_cast<std::size_t>(k)];
            if (k > 10 && static_cast<double>(sum) / N >= static_cast<double>(0.95f)) {
                nb = k;
                shown_max = XMIN + static_cast<double>(k) / nb0 * range;
                span = shown_max - XMIN;
                break;
            }
        }
    }

    const double width = 90.0 / nb, unit = 90.0 / largest;
    for (int b = 1; b <= nb; ++b)
        g.RECTANGLE_W(GFILLINTERIOR, 5 + (b - 1) * width, 5, 5 + b * width,
                      5 + bins[static_cast<std::size_t>(b)] * unit);

    if (OBSFLAG) {
        g.SETCOLOR(MARKER_COLOUR);
        // A value beyond the bars stands one unit outside them, on its own
        // side: right of the last bar, or left of the first, where a spread
        // smaller than every permuted one falls (its mark would otherwise
        // lie left of the panel and not be drawn).
        const double mark_width = static_cast<double>(0.3f);
        double x = 5 + 90 * (OBS - XMIN) / span;
        if (x > 92) x = 96;
        if (x < 5) x = 4 - mark_width;
        g.RECTANGLE_W(GFILLINTERIOR, x, 5, x + mark_width, 100);
        g.SETFONT("h12");
        g.MOVETO_W(50, 80);
        g.OUTGTEXT("observed");
    }
    XMAX = shown_max;
    YMAX = largest;
}

}  // namespace quor

namespace quor {

void OUTERHIST(GraphContext& gc, VecRef<const double> X, int N, double XMISS, bool FIRST, bool TRIM,
               std::string_view TITLE) {
    (void)FIRST;  // the window size is read on every call
    Graphics& g = gc.g;
    N = std::clamp(N, 0, X.size());
    std::vector<double> work(static_cast<std::size_t>(N));
    int n = 0;
    STRIPMISS(X, vec_ref(work), N, n, XMISS);

    int status = -1, maxx = 0, maxy = 0;
    GRAPHICSMODE(gc, status, maxx, maxy);
    g.CLEARSCREEN(GCLEARSCREEN);
    g.INITIALIZEFONTS();
    if (g.SETFONT(GRAPH_FONT) < 0) {
        gc.io.log(ff("ERROR--can't find fonts."));
        status = -1;
    }
    if (status == -1) {
        gc.io.log_window(ff("Some sort of graphics error with histogram."));
        return;
    }

    g.SETVIEWPORT(30, 0, maxx, maxy - 20);
    g.SETWINDOW(true, 0, 0, 100, 100);
    if (n == 0) {
        // No value to count: said so, and no axes labelled from nothing.
        gc.io.log_window(ff("No valid values; plot suppressed."));
        g.SETCOLOR(HISTOGRAM_LABEL_COLOUR);
        g.SETFONT("h12");
    } else {
        const double W = std::min(n / 100.0, static_cast<double>(0.8f));
        double xmin = 0, xmax = 0, ymax = 0;
        HISTOGRAM(gc, vec_ref(work).sub(1, n), n, W, false, 0, xmin, xmax, ymax, TRIM);
        const std::string yname[1] = {"Count"};
        const double lo[1] = {0}, hi[1] = {ymax};
        DRAW_AXES(gc, TITLE, VecRef<const std::string>(yname, 1), xmin, xmax, VecRef<const double>(lo, 1),
                  VecRef<const double>(hi, 1), HISTOGRAM_LABEL_COLOUR, 0, 0, true, 1);
    }
    g.MOVETO_W(40, 90);
    g.OUTGTEXT(pad_right(TITLE, 12));
    wait_for_enter(gc);
    g.CLEARSCREEN(GCLEARSCREEN);
}

}  // namespace quor
