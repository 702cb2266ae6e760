// Frequency histograms: the bars of a vector's values in the current
// viewport, and the one-page histogram graph of the DISTHIST, CORRHIST and
// HISTOGRAM commands.
#pragma once

#include <string_view>

#include "core/mat.h"
#include "graphics/graph_context.h"

namespace quor {

// Draws the bars of X(1..N) in floor(90 W) bins (W in (0.0005, 1], else
// nothing is drawn and the outputs are 0) from x 5 to 95 and y 5 to 95;
// with TRIM cut at the first bin beyond the tenth where 95 % of the values
// are reached; with OBSFLAG a marker at OBS labelled "observed". Returns the
// smallest value, the largest value shown and the tallest count. When all
// values are equal nothing is drawn: XMIN = XMAX = that value and YMAX the
// number of values.
void HISTOGRAM(GraphContext& gc, VecRef<const double> X, int N, double W, bool OBSFLAG, double OBS, double& XMIN,
               double& XMAX, double& YMAX, bool TRIM);

// The histogram graph of the values of X(1..N) that differ from XMISS, with
// the axes, the title, and a wait for Enter. FIRST is not consulted: the
// window size is read on every call.
void OUTERHIST(GraphContext& gc, VecRef<const double> X, int N, double XMISS, bool FIRST, bool TRIM,
               std::string_view TITLE);

}  // namespace quor
