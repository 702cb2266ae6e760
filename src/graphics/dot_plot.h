// A plot of filled dots that keeps count of how full each of its 10 x 10
// cells of 10 x 10 window units is, so that a legend can go where the plot is
// emptiest.
//
// The cell of a position (x, y) is (floor(x / 10) + 1, floor(y / 10) + 1),
// each index held to 1..10: positions outside the plot (a correlation form
// without a lower bound can reach below it) count in the nearest edge cell.
// A position that is not a number counts nowhere.
#pragma once

#include <array>
#include <string>

#include "core/mat.h"
#include "platform/graphics.h"

namespace quor {

class DotPlot {
public:
    explicit DotPlot(Graphics& g) : g_(g) {}

    // A filled dot in the box (x, y)-(x + size, y + size), counted in its cell.
    void dot(double x, double y, double size) {
        g_.ELLIPSE_W(GFILLINTERIOR, x, y, x + size, y + size);
        count(x, y, 1);
    }
    void count(double x, double y, double n);
    double at(int cx, int cy) const {
        return cells_[static_cast<std::size_t>(cx - 1)][static_cast<std::size_t>(cy - 1)];
    }
    // The first cell with the smallest count, x cells outer and y cells inner.
    void emptiest(int& bx, int& by) const;
    // NAMES(1..N), each cut or padded to WIDTH characters, in COLOURS(1..N),
    // from the emptiest cell's right edge at the top of the cell above it,
    // 2 units apart downwards, in the current font.
    void legend(VecRef<const int> COLOURS, VecRef<const std::string> NAMES, int N, int WIDTH);

private:
    Graphics& g_;
    std::array<std::array<double, 10>, 10> cells_{};
};

}  // namespace quor
