/*
 * Plots up to ten series as coloured dots over a shared time axis. The graph screen is started
 * first, and a failed start returns before LISTS is touched. RESCALEN then changes the rows in
 * place, and its ranges label the axes. The dots and the legend use the same colour list, and
 * ENDPROGRAM runs before the viewport is cleared.
 */
#include "graphics/trend_plot.h"

#include <algorithm>
#include <vector>

#include "console/messages.h"
#include "graphics/dot_plot.h"
#include "graphics/graph_frame.h"
#include "platform/number_text.h"

namespace quor {

void DRAWTRENDS(GraphContext& gc, TrendPlotArgs& a) {
    Graphics& g = gc.g;
    MatRef<double> LISTS = a.LISTS;
    // Counts held to what the arrays and the colour sequence hold.
    const int NVAR = std::clamp(a.NVAR, 0, std::min({10, LISTS.ld(), a.VNAME.size()}));
    const int NT = std::clamp(a.NT, 0, LISTS.ncd());

    // The default is the single-precision 0.1 widened to double, so it does not compare equal to
    // the double 0.1.
    if (a.DOTSIZE <= 0) a.DOTSIZE = static_cast<double>(0.1f);
    a.STATUS = 0;
    DotPlot plot(g);
    std::vector<int> colours(10);
    LOADCOLORS(vec_ref(colours), 10);

    bool first = true;
    GRAPH_FIRST(gc, a.STATUS, first);
    if (a.STATUS == -1) {
        ERRMESS(gc.io, 250, a.STATUS);
        return;
    }

    std::vector<double> mins(static_cast<std::size_t>(NVAR), 0.0), maxs(static_cast<std::size_t>(NVAR), 100.0);
    RESCALEN(LISTS, LISTS.ld(), NVAR, NT, vec_ref(mins), vec_ref(maxs));
    DRAW_AXES(gc, "Time", a.VNAME, a.XMIN, a.XMAX, vec_ref(mins), vec_ref(maxs), LABEL_COLOUR, 0, 0, true, NVAR);

    g.INITIALIZEFONTS();
    if (g.SETFONT(GRAPH_FONT) < 0) {
        gc.io.log(ff("ERROR--can't find fonts."));
        a.STATUS = -1;
    }

    for (int k = 1; k <= NVAR; ++k) {
        g.SETCOLOR(colours[static_cast<std::size_t>(k - 1)]);
        // The cast keeps the division fractional: with NT = 4 the dots stand at 0.25, 0.5, 0.75
        // and 1 of the axis. With NT = 0 the loop never runs, so nothing is divided by zero.
        for (int j = 1; j <= NT; ++j) plot.dot(x_on_axis(static_cast<double>(j) / NT), LISTS(k, j), a.DOTSIZE);
    }

    plot.legend(vec_ref(colours), a.VNAME, NVAR, 12);

    ENDPROGRAM(gc, true, "QUOR", a.VERSION, a.CONFIGOK, a.WC);
    g.CLEARSCREEN(GVIEWPORT);
}

}  // namespace quor
