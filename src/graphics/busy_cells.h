// How full each of the plot's 10 x 10 cells of 10 x 10 window units is, so
// that a legend can go where the plot is emptiest.
//
// The cell of a position (x, y) is (floor(x / 10) + 1, floor(y / 10) + 1),
// each index held to 1..10: positions outside the plot (a correlation form
// without a lower bound can reach below it) count in the nearest edge cell.
// A position that is not a number counts nowhere.
#pragma once

#include <array>
#include <cmath>

namespace quor {

class BusyCells {
public:
    void add(double x, double y, double count) {
        if (std::isnan(x) || std::isnan(y)) return;
        cells_[static_cast<std::size_t>(index(x) - 1)][static_cast<std::size_t>(index(y) - 1)] += count;
    }
    double at(int cx, int cy) const {
        return cells_[static_cast<std::size_t>(cx - 1)][static_cast<std::size_t>(cy - 1)];
    }
    // The first cell with the smallest count, x cells outer and y cells inner.
    void emptiest(int& bx, int& by) const {
        bx = 1;
        by = 1;
        for (int cx = 1; cx <= 10; ++cx)
            for (int cy = 1; cy <= 10; ++cy)
                if (at(cx, cy) < at(bx, by)) {
                    bx = cx;
                    by = cy;
                }
    }

private:
    static int index(double v) {
        double c = std::floor(v / 10.0) + 1.0;
        if (c < 1) return 1;
        if (c > 10) return 10;
        return static_cast<int>(c);
    }
    std::array<std::array<double, 10>, 10> cells_{};
};

}  // namespace quor
