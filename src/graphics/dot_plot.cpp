/*
 * Tallies plotted positions by cell and places a legend by the lowest tally. Counting goes through
 * cell_of, and legend asks emptiest, so the dots must be counted before it is called.
 */
#include "graphics/dot_plot.h"

#include <cmath>

#include "platform/number_text.h"

namespace quor {

namespace {
int cell_index(double v) {
    double c = std::floor(v / 10.0) + 1.0;
    // The limits are tested while c is still a double, since an infinite or huge value cannot be
    // converted to int; 100 gives 11 and is held to 10.
    if (c < 1) return 1;
    if (c > 10) return 10;
    return static_cast<int>(c);
}
}  // namespace

bool DotPlot::cell_of(double x, double y, int& cx, int& cy) {
    if (std::isnan(x) || std::isnan(y)) return false;
    cx = cell_index(x);
    cy = cell_index(y);
    return true;
}

void DotPlot::count(double x, double y, double n) {
    int cx, cy;
    if (cell_of(x, y, cx, cy)) cells_[static_cast<std::size_t>(cx - 1)][static_cast<std::size_t>(cy - 1)] += n;
}

void DotPlot::emptiest(int& bx, int& by) const {
    bx = 1;
    by = 1;
    for (int cx = 1; cx <= 10; ++cx)
        for (int cy = 1; cy <= 10; ++cy)
            if (at(cx, cy) < at(bx, by)) {
                bx = cx;
                by = cy;
            }
}

void DotPlot::legend(VecRef<const int> COLOURS, VecRef<const std::string> NAMES, int N, int WIDTH) {
    int bx, by;
    emptiest(bx, by);
    for (int k = 1; k <= N; ++k) {
        g_.SETCOLOR(COLOURS(k));
        // With by = 3 the first name stands at y = 38 and the second at 36.
        g_.MOVETO_W(10.0 * bx, 10.0 * (by + 1) - 2.0 * k);
        g_.OUTGTEXT(pad_right(NAMES(k), WIDTH));
    }
}

}  // namespace quor
