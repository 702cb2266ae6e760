// The drawing of a network: points at given positions with their names, and
// the ties between them from one or two integer matrices, as plain or dashed
// lines with an arrowhead at the end each tie points to.
//
// Positions are in window coordinates 0..100: POSMAT (2 x LD) holds the y of
// point i in row 1 and its x in row 2 of column i. A tie matrix (LD x LD, N x
// N used) has a tie from point i to point j where its entry (i, j) is above 0.
// DRAWDOTS and DRAWMAT draw in the window coordinates the caller has set;
// DRAWLINES sets up its own frame. None of them waits or clears.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mat.h"
#include "graphics/graph_context.h"

namespace quor {

// The window's width and height in pixels, to which the network drawing
// scales. The window configuration's 640 x 480 until filled.
struct ScreenSize {
    std::int16_t width = 640;
    std::int16_t height = 480;
};

// Fills the pair from SCREENINFO (the largest pixel x and y plus one). False,
// with the pair unchanged, when the window configuration cannot be read.
bool fill_screen_size(Graphics& g, ScreenSize& screen);

// A coordinate of a 0..1000 scale in pixels: V * (width / 1000) + 0.5 in
// single precision, cut toward zero, held within the 16-bit range.
std::int16_t NEWX(const ScreenSize& screen, std::int16_t V);
// The same for the height.
std::int16_t NEWY(const ScreenSize& screen, std::int16_t V);

// A filled dot of radius sqrt(100 / N) / 5 in colour COLOR at each of the N
// points.
void DRAWDOTS(Graphics& g, MatRef<const int> POSMAT, int N, int LD, int COLOR);

// The ties of MATRIX among the N points in colour COLOR, each GAP units short
// of its points, plain or (DASHED) in dashes of 3 units with gaps of 3; an
// arrowhead of sides HEADLEN at half-angle ANGLE (radians) at each end a tie
// points to; with DOTS each point's dot first, in DOTCOLOR. Nothing is drawn
// when N does not fit the arrays.
void DRAWMAT(Graphics& g, MatRef<const int> MATRIX, int N, MatRef<const int> POSMAT, int COLOR, double ANGLE,
             double HEADLEN, int LD, bool DASHED, double GAP, bool DOTS, int DOTCOLOR);

// The whole network over the viewport (20, 0, width, height - 20) of the
// screen: its border, the TITLE, with SUBTITLES the XLABEL and YLABEL, the
// NAMES of the points (in a font and with an end gap by their number), the
// ties of MATRIX in plain lines and, with SECOND, those of MATRIX2 dashed in
// red, arrowheads of sides HEADLEN at half-angle ANGLE (radians). The names
// are drawn in the typeface of the font file "helvb.fon"; when it cannot be
// registered "ERROR--can't find fonts." goes to the window and the run log,
// STATUS becomes -1 and nothing beyond the border is drawn. STATUS -1 with
// nothing drawn also when N does not fit the arrays; else 0.
struct NetworkArgs {
    MatRef<const int> POSMAT;  // point i at (POSMAT(2, i), POSMAT(1, i))
    VecRef<const std::string> NAMES;
    int N = 0;
    MatRef<const int> MATRIX, MATRIX2;  // MATRIX(i, j) > 0: a tie from i to j
    bool SECOND = false;
    double HEADLEN = 0.0, ANGLE = 0.0;
    std::string_view TITLE, XLABEL, YLABEL;
    bool SUBTITLES = false;
    int STATUS = 0;  // out
};

void DRAWLINES(GraphContext& gc, const ScreenSize& screen, NetworkArgs& args);

}  // namespace quor
