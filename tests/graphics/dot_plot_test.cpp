#include "graphics/dot_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "graphics/graph_fixture.h"

namespace quor {
namespace {

// The plot's frame: a viewport inside the window and window coordinates
// 0..100 upwards, as the correlation graph sets them.
void frame(Graphics& g) {
    g.SETVIEWPORT(20, 20, 639, 479);
    g.SETWINDOW(true, 0, 0, 100, 100);
    g.SETCOLOR(13);
}

// Positions over the plot and beyond its edges, with some that are not numbers.
std::vector<std::pair<double, double>> positions(std::size_t n) {
    std::vector<std::pair<double, double>> at(n);
    unsigned state = 2024;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
    };
    for (std::size_t k = 0; k < n; ++k) at[k] = {-5.0 + 110.0 * next(), -5.0 + 110.0 * next()};
    at[7].first = NAN;
    at[n / 2].second = NAN;
    return at;
}

TEST(DotPlot, DotsWorkedOutInPartsPaintAndCountWhatTheDotsOneByOneDo) {
    // Enough dots for several parts; sizes within one pixel, across pixel
    // edges and of many pixels.
    const std::vector<std::pair<double, double>> at = positions(200000);
    for (double size : {0.01, 0.4, 3.0}) {
        GraphSetting one(""), many("");
        frame(one.g);
        frame(many.g);
        DotPlot by_one(one.g), by_parts(many.g);
        for (const auto& [x, y] : at) by_one.dot(x, y, size);
        by_parts.dots(at.size(), [&](std::size_t k) { return at[k]; }, size);

        int painted = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                ASSERT_EQ(one.g.surface().at(x, y), many.g.surface().at(x, y)) << size << " at " << x << "," << y;
                painted += one.g.surface().at(x, y) == 13;
            }
        EXPECT_GT(painted, 1000) << size;
        for (int cx = 1; cx <= 10; ++cx)
            for (int cy = 1; cy <= 10; ++cy) EXPECT_EQ(by_one.at(cx, cy), by_parts.at(cx, cy)) << cx << "," << cy;
        EXPECT_EQ(one.g.GRSTATUS(), many.g.GRSTATUS());
    }
}

}  // namespace
}  // namespace quor
