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
// its distances, x = 5 + 90 (b - 1/2) / NPTS. SAVE_LINE (6 x bins) holds the
// kept curves in rows 1..NSAVED, SAVE_NAME (6 entries of 8 characters) their
// names and, in entry 6, the current curve's name.
struct CorrelationGraphArgs {
    MatRef<const double> LIST, LIST2;
    int NPTS = 0, NPAIRS = 0;
    double XMIN = 0.0, XMAX = 0.0;
    // The kept curves, left out with HIDE.
    MatRef<const double> SAVE_LINE;
    VecRef<const std::string> SAVE_NAME;
    int NSAVED = 0;
    bool HIDE = false;
    // The scales cropped to the values drawn (CROP), the curve's and the
    // pairs' locked together (LOCK); CLIP leaves out the first and last HW
    // bins of the curve.
    bool CROP = false, LOCK = false, CLIP = false;
    int HW = 0;
    // The end of the graph: its wait (WAIT), and the window's title from
    // VERSION when the configuration can be set (CONFIGOK).
    bool WAIT = true;
    double VERSION = 0.0;
    bool CONFIGOK = false;

    // In and out: the capture request, false on return from a drawn graph;
    // FIRST, the first graph (the window size is read), set false; the
    // window's last pixel column and row; the window configuration.
    bool CAPTURE = false;
    bool FIRST = false;
    int MAXX = 0, MAXY = 0;
    WindowConfig WC;
};

void GRAPHIT(GraphContext& gc, CorrelationGraphArgs& args);

}  // namespace quor
