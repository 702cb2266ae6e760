// What all graphs share: the window size, the start of a graph, the frame and
// grid, the series colours, the rescaling of data rows, the labelled axes and
// the end of a graph.
//
// Graphs draw in window coordinates 0..100 (y upwards) over a pixel viewport:
// (20, 20, MAXX, MAXY) for grid graphs, (30, 0, MAXX, MAXY - 20) for
// histograms. A graph status is 0 while the graph can go on and -1 when it
// cannot; a nonzero status on entry to GRAPHICSMODE asks for a fresh query of
// the window size.
#pragma once

#include <string>
#include <string_view>

#include "core/mat.h"
#include "graphics/graph_context.h"
#include "platform/window_config.h"

namespace quor {

// Palette indices with a fixed use.
inline constexpr int GRID_COLOUR = 2;
inline constexpr int MARKER_COLOUR = 4;
inline constexpr int LABEL_COLOUR = 7;
inline constexpr int HISTOGRAM_LABEL_COLOUR = 10;
inline constexpr int PAIR_COLOUR = 13;
inline constexpr int CURVE_COLOUR = 14;

// The graph font, and the font of the variance plots.
inline constexpr std::string_view GRAPH_FONT = "t'Arial'h14pi";
inline constexpr std::string_view VARIANCE_FONT = "t'Arial'h18pi";

// The window's size: MAXX, MAXY its largest pixel x and y, ROWS and COLS its
// text rows and columns. STATUS 0, or -1 (the outputs untouched) when the
// configuration cannot be read.
void SCREENINFO(Graphics& g, int& ROWS, int& COLS, int& MAXX, int& MAXY, int& STATUS);

// The start of every graph: queries the window size when STATUS is nonzero;
// on failure writes "Error:  cannot set graphics mode" to the window and sets
// STATUS -1, otherwise hides the text cursor.
void GRAPHICSMODE(GraphContext& gc, int& STATUS, int& MAXX, int& MAXY);

// Starts a grid graph: STATUS := FIRST, FIRST := false, GRAPHICSMODE, clear,
// viewport (20, 20, MAXX, MAXY), window 0..100, DRAWGRID, the graph font.
void GRAPH_FIRST(GraphContext& gc, int& STATUS, bool& FIRST);

// The frame and the dotted grid every 10 units, in colour 2.
void DRAWGRID(GraphContext& gc);

// COLOR_ORDER(1..N) := the series colours 3, 2, 9, 4, 6, 8, 10, 1, 12, 14, 5, 11, 13, repeated.
void LOADCOLORS(VecRef<int> COLOR_ORDER, int N);

// Rescales rows 1..N (columns 1..M) of X so that each runs from MINS(i) to
// MAXS(i); on return MINS and MAXS hold each row's smallest and largest value
// before. A row whose values are all equal goes to the middle of its range.
void RESCALEN(MatRef<double> X, int LDX, int N, int M, VecRef<double> MINS, VecRef<double> MAXS);

// Where a point at `fraction` (0..1) of the way from XMIN to XMAX stands on
// the plot: DRAW_AXES labels XMIN at x = 5 and XMAX at x = 95.
inline double x_on_axis(double fraction) { return 5.0 + 90.0 * fraction; }

// A number as an axis label: 8 columns with 2 decimals, then 4 blanks.
std::string axis_label(double value);

// Labels a plot: the x title and labels (NXT inner ones), and per series w its
// y labels (NYT - (w mod 2) inner ones) and its name, rotated, in its colour.
// Leaves the rotation 0, the colour COLOR, and the font "h12" (NY = 1) or "h8".
void DRAW_AXES(GraphContext& gc, std::string_view XNAME, VecRef<const std::string> YNAME, double XMIN, double XMAX,
               VecRef<const double> YMIN, VecRef<const double> YMAX, int COLOR, int NXT, int NYT, bool TICKS,
               int NY);

// Ends a graph: shows it and, with WAIT, waits for Enter; restores the window
// configuration WC with the title TAG, a blank and VALUE (F4.2); shows the
// text cursor again.
void ENDPROGRAM(GraphContext& gc, bool WAIT, std::string_view TAG, double VALUE, bool CONFIGOK, WindowConfig& WC);

// Saves the pixel rectangle (X1, Y1)-(X2, Y2) as a new bitmap file named from
// the 8-character root (stamped like the run log, extension "bmp"), and leaves
// the viewport on that rectangle. No file is ever written over: without a free
// name the capture is skipped with message 240. A failed save gives the
// message of its status (241 to 248, else 240); the caller goes on.
void DO_CAPTURE(GraphContext& gc, std::string_view FIGNAME, int X1, int Y1, int X2, int Y2);

// The message number for a failed save's graphics status.
int capture_message(int status);

}  // namespace quor
