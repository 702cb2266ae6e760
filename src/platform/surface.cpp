/*
 * Changes many pixels at once and sets the dimensions from which row() computes its offsets.
 */
#include "platform/surface.h"

#include <algorithm>

namespace quor {

void Surface::fill(std::uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Surface::fill_rect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, height_ - 1);
    // The + 1 turns the inclusive x2 into the exclusive end std::fill expects.
    for (int y = y1; y <= y2; ++y) std::fill(row(y) + x1, row(y) + x2 + 1, colour);
}

void Surface::resize(int width, int height) {
    // Sizes below 1 become 1, so at least one pixel exists.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

}  // namespace quor
