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
#include <cstddef>
#include <string>
#include <vector>

#include "core/mat.h"
#include "core/parallel.h"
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
    // dot(x, y, size) for the positions (x, y) = at(k), k = 0 .. n - 1, one
    // colour all: the positions are worked out and their pixels and cells
    // marked a part of them per thread, then painted at once and the cells'
    // counts added up in the order of the parts (whole numbers, so exactly
    // the counts of the dots one by one).
    template <class At>
    void dots(std::size_t n, At at, double size);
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
    // The cell of a position; false for one that is not a number.
    static bool cell_of(double x, double y, int& cx, int& cy);

    Graphics& g_;
    std::array<std::array<double, 10>, 10> cells_{};
};

template <class At>
void DotPlot::dots(std::size_t n, At at, double size) {
    using Counts = std::array<std::array<long long, 10>, 10>;
    constexpr std::size_t RUN = std::size_t{1} << 15;
    const int parts = work_parts(n, RUN);
    std::vector<PixelMask> masks(static_cast<std::size_t>(parts));
    std::vector<Counts> counts(static_cast<std::size_t>(parts), Counts{});
    split_work(n, RUN, [&](int k, std::size_t first, std::size_t last) {
        PixelMask& mask = masks[static_cast<std::size_t>(k)];
        mask = g_.pixel_mask();
        Counts& tally = counts[static_cast<std::size_t>(k)];
        for (std::size_t e = first; e < last; ++e) {
            const auto [x, y] = at(e);
            g_.mark_ellipse(GFILLINTERIOR, x, y, x + size, y + size, mask);
            int cx, cy;
            if (cell_of(x, y, cx, cy)) ++tally[static_cast<std::size_t>(cx - 1)][static_cast<std::size_t>(cy - 1)];
        }
    });
    g_.paint_marked(masks, n);
    for (const Counts& tally : counts)
        for (std::size_t cx = 0; cx < 10; ++cx)
            for (std::size_t cy = 0; cy < 10; ++cy) cells_[cx][cy] += static_cast<double>(tally[cx][cy]);
}

}  // namespace quor
