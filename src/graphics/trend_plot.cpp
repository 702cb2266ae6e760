#include "graphics/trend_plot.h"

#include <algorithm>
#include <vector>

#include "console/messages.h"
#include "graphics/dot_plot.h"
#include "graphics/graph_frame.h"
#include "platform/number_text.h"

namespace quor {

void DRAWTRENDS(GraphContext& gc, MatRef<double> LISTS, int LDL, int NVAR, int NT, double XMIN, double XMAX,
                int& STATUS, VecRef<const std::string> VNAME, bool CONFIGOK, WindowConfig& WC, double& DOTSIZE,
                double VERSION) {
    Graphics& g = gc.g;
    // Counts held to what the arrays and the colour sequence hold.
    NVAR = std::clamp(NVAR, 0, std::min({10, LISTS.ld(), VNAME.size()}));
    NT = std::clamp(NT, 0, LISTS.ncd());

    if (DOTSIZE <= 0) DOTSIZE = static_cast<double>(0.1f);
    STATUS = 0;
    DotPlot plot(g);
    std::vector<int> colours(10);
    LOADCOLORS(vec_ref(colours), 10);

    bool first = true;
    GRAPH_FIRST(gc, STATUS, first);
    if (STATUS == -1) {
        ERRMESS(gc.io, 250, STATUS);
        return;
    }

    std::vector<double> mins(static_cast<std::size_t>(NVAR), 0.0), maxs(static_cast<std::size_t>(NVAR), 100.0);
    RESCALEN(LISTS, LDL, NVAR, NT, vec_ref(mins), vec_ref(maxs));
    DRAW_AXES(gc, "Time", VNAME, XMIN, XMAX, vec_ref(mins), vec_ref(maxs), LABEL_COLOUR, 0, 0, true, NVAR);

    g.INITIALIZEFONTS();
    if (g.SETFONT(GRAPH_FONT) < 0) {
        gc.io.log(ff("ERROR--can't find fonts."));
        STATUS = -1;
    }

    for (int k = 1; k <= NVAR; ++k) {
        g.SETCOLOR(colours[static_cast<std::size_t>(k - 1)]);
        for (int j = 1; j <= NT; ++j) plot.dot(x_on_axis(static_cast<double>(j) / NT), LISTS(k, j), DOTSIZE);
    }

    plot.legend(vec_ref(colours), VNAME, NVAR, 12);

    ENDPROGRAM(gc, true, "QUOR", VERSION, CONFIGOK, WC);
    g.CLEARSCREEN(GVIEWPORT);
}

}  // namespace quor
