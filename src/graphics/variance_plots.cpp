/*
 * Draws a histogram of the permutation spreads for each selected coefficient, either alone on the
 * screen or in quarters of a page. For each one a row of VRNC goes into a work vector, loses its
 * missing entries and passes to HISTOGRAM, whose ranges then scale the axes. In compact mode a
 * page is captured and cleared only when the next one begins, so the last page is handled after
 * the loop.
 */
#include "graphics/variance_plots.h"

#include <algorithm>
#include <vector>

#include "core/missing_value.h"
#include "graphics/graph_frame.h"
#include "graphics/histogram.h"
#include "matrix/copies.h"
#include "matrix/strip_missing.h"
#include "platform/number_text.h"

namespace quor {

namespace {
// The missing code of a spread.
constexpr double kMissing = MISSING_VALUE;
}  // namespace

void PLOT_VARIANCE(GraphContext& gc, MatRef<const double> VRNC, VecRef<const double> VARIANCE, int LDV, int NROWS,
                   VecRef<const bool> IVDO, VecRef<const std::string> VARNAME, int NPERM, bool FIRST, bool TRIM,
                   bool COMPACT, bool& CAPTURE) {
    (void)FIRST;  // the window size is read on every call
    Graphics& g = gc.g;
    // Counts held to what the arrays hold.
    NROWS = std::clamp(NROWS, 0, std::min(IVDO.size(), VARNAME.size()));
    NPERM = std::clamp(NPERM, 0, VRNC.ncd());
    // Row u is read from both VRNC and VARIANCE, so the smallest of the three extents limits it.
    const int rows_held = std::min({LDV, VRNC.ld(), VARIANCE.size()});

    // At least one element is kept, so the vector is not empty even when NPERM is 0.
    std::vector<double> work(static_cast<std::size_t>(std::max(NPERM, 1)));
    int status = -1, maxx = 0, maxy = 0;
    GRAPHICSMODE(gc, status, maxx, maxy);
    if (status != -1) {
        // The plots leave the bottom 20 pixels of the screen free.
        const int h = maxy - 20;
        if (!COMPACT) {
            g.SETVIEWPORT(30, 0, maxx, h);
            g.SETWINDOW(true, 0, 0, 100, 100);
        }
        // W follows NPERM up to a ceiling: 50 permutations give 0.5, and from 81 on it stays at
        // the single-precision 0.8.
        const double W = std::min(NPERM / 100.0, static_cast<double>(0.8f));
        g.INITIALIZEFONTS();
        g.SETFONT(VARIANCE_FONT);
        // u counts the selected rows and k all rows: with IVDO true, false, true, k = 3 plots row
        // 2 of VRNC under the title VARNAME(3).
        int panel = 0, u = 0;
        bool page_drawn = false;
        for (int k = 1; k <= NROWS; ++k) {
            if (!IVDO(k)) continue;
            if (u + 1 > rows_held) break;  // no row of spreads for it
            if (COMPACT) {
                // A fifth panel has no quarter left: the full page stays up until Enter is
                // pressed, and the plot becomes panel 1 of a new page.
                if (++panel == 5) {
                    wait_for_enter(gc);
                    panel = 1;
                }
                if (panel == 1) {
                    // The capture must come before the clear, while the finished page is still on
                    // the screen. page_drawn is false for the first panel of the call, when there
                    // is no earlier page to save.
                    if (CAPTURE && page_drawn) DO_CAPTURE(gc, "QUOR-VAR", 0, 0, maxx, maxy);
                    g.CLEARSCREEN(GCLEARSCREEN);
                    page_drawn = true;
                }
                const int mx = maxx / 2, mh = h / 2;
                switch (panel) {
                    case 1: g.SETVIEWPORT(30, 0, mx, mh); break;
                    case 2: g.SETVIEWPORT(mx, 0, maxx, mh); break;
                    case 3: g.SETVIEWPORT(30, mh, mx, h); break;
                    default: g.SETVIEWPORT(mx, mh, maxx, h); break;
                }
                g.CLEARSCREEN(GVIEWPORT);
                g.SETWINDOW(true, 0, 0, 100, 100);
            } else {
                g.CLEARSCREEN(GCLEARSCREEN);
            }
            ++u;
            // The column count comes first in this call; with ROWFLAG true the row count is not
            // read, so 0 is passed for it.
            EXTRACT(vec_ref(work), VRNC, VRNC.ld(), NPERM, 0, NPERM, u, true);
            // A permutation that gave no spread has no place in the histogram,
            // and an observed value that is missing no mark.
            int present = 0;
            STRIPMISS(vec_ref(work), vec_ref(work), NPERM, present, kMissing);
            double xmin = 0, xmax = 0, ymax = 0;
            HISTOGRAM(gc, vec_ref(work), present, W, VARIANCE(u) != kMissing, VARIANCE(u), xmin, xmax, ymax, TRIM);
            const std::string yname[1] = {"proportion"};
            const double lo[1] = {0}, hi[1] = {ymax};
            // The axes come after HISTOGRAM because xmin, xmax and ymax are still 0 until it has
            // been given them to fill.
            DRAW_AXES(gc, "variance", VecRef<const std::string>(yname, 1), xmin, xmax, VecRef<const double>(lo, 1),
                      VecRef<const double>(hi, 1), LABEL_COLOUR, 4, 4, true, 1);
            g.MOVETO_W(40, 90);
            g.OUTGTEXT(pad_right(VARNAME(k), 60));
            if (!COMPACT) wait_for_enter(gc);
        }
        if (CAPTURE) DO_CAPTURE(gc, "QUOR-VAR", 0, 0, maxx, maxy);
        if (COMPACT) {
            wait_for_enter(gc);
            g.CLEARSCREEN(GCLEARSCREEN);
        } else {
            g.CLEARSCREEN(GVIEWPORT);
        }
    }
    // The request is dropped even when graphics mode could not be entered, so it does not carry
    // over to the next call.
    CAPTURE = false;
}

}  // namespace quor
