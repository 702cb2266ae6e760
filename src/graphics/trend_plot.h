// The trend plot: each summary measure of the time slices as a row of dots
// over time, every measure stretched to the plot's full height, with its own
// labels and a legend.
#pragma once

#include <string>

#include "core/mat.h"
#include "graphics/graph_context.h"
#include "platform/window_config.h"

namespace quor {

// Rows 1..NVAR (at most 10) of LISTS (NT columns) are the series; they are
// rescaled in place to 0..100. Time point j stands at x = 5 + 90 j / NT, on
// the scale of the time axis, which labels XMIN at x = 5 and XMAX at 95. STATUS
// is 0, or -1 (after message 250) when the graph could not be started.
// DOTSIZE <= 0 becomes 0.1. The window title becomes "QUOR" and VERSION, the
// program version.
struct TrendPlotArgs {
    MatRef<double> LISTS;
    int NVAR = 0, NT = 0;
    double XMIN = 0.0, XMAX = 0.0;
    VecRef<const std::string> VNAME;  // the series' names
    double VERSION = 0.0;
    bool CONFIGOK = false;  // the window's configuration can be set
    // In and out: the dots' size, and the window configuration.
    double DOTSIZE = 0.0;
    WindowConfig WC;
    int STATUS = 0;  // out
};

void DRAWTRENDS(GraphContext& gc, TrendPlotArgs& args);

}  // namespace quor
