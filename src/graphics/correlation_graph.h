// The correlation-function graph: the raw pairs of groups as dots, the
// smoothed curve, up to five kept curves with their legend, the axes, the
// window title and, on request, a bitmap capture.
#pragma once

#include <string>

#include "core/mat.h"
#include "graphics/graph_context.h"
#include "platform/window_config.h"

namespace quor {

// LIST (2 x NPTS): bin number and plot value of the current curve; LIST2
// (2 x NPAIRS): x position (0..100 over the distances XMIN..XMAX) and plot
// value of each pair. A plot value is 45 c + 50 for a correlation c. The pairs
// and the curve share the x axis's scale, XMIN at x = 5 and XMAX at x = 95: a
// pair at position p stands at x = 5 + 0.9 p, bin b of NPTS at the middle of
// its distances, x = 5 + 90 (b - 1/2) / NPTS. SAVE_LINE (6 x LDS) holds the
// kept curves in rows 1..NSAVED, SAVE_NAME (6 entries of 8 characters) their
// names and, in entry 6, the current curve's name.
// FIRST is set false (the window size is read on the first graph only);
// CAPTURE is false on return from a drawn graph.
void GRAPHIT(GraphContext& gc, MatRef<const double> LIST, MatRef<const double> LIST2, int NPTS, int NPAIRS,
             bool& CAPTURE, bool& FIRST, int& MAXX, int& MAXY, bool CROP, bool LOCK, double XMIN, double XMAX,
             MatRef<const double> SAVE_LINE, int LDS, VecRef<const std::string> SAVE_NAME, int NSAVED, bool HIDE,
             double VERSION, bool CONFIGOK, WindowConfig& WC, bool WAIT, bool CLIP, int HW);

}  // namespace quor
