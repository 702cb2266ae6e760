// The variance plots of the permutation test: for each plotted coefficient
// the histogram of its spread over the permutations, with the spread of the
// real data marked; one histogram a page, or four a page in the window's
// quarters; on request each page is captured as a bitmap file.
#pragma once

#include <string>

#include "core/mat.h"
#include "graphics/graph_context.h"

namespace quor {

// The u-th entry k of IVDO(1..NROWS) that is true plots row u of VRNC (LDV x
// NPERM) with VARIANCE(u) marked, titled VARNAME(k); spreads equal to the
// missing code -99.0 are left out, and a missing VARIANCE(u) is not marked.
// FIRST is not consulted. CAPTURE is false on return.
void PLOT_VARIANCE(GraphContext& gc, MatRef<const double> VRNC, VecRef<const double> VARIANCE, int LDV, int NROWS,
                   VecRef<const bool> IVDO, VecRef<const std::string> VARNAME, int NPERM, bool FIRST, bool TRIM,
                   bool COMPACT, bool& CAPTURE);

}  // namespace quor
