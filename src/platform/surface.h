// The drawing surface: the window's pixels as palette indices (0..15).
//
// Pixel (0, 0) is the upper-left corner; x grows to the right and y downwards.
#pragma once

#include <cstdint>
#include <vector>

namespace quor {

class Surface {
public:
    Surface(int width, int height) { resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The palette index at a pixel (0 outside the surface).
    std::uint8_t at(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
    void set(int x, int y, std::uint8_t colour) {
        if (inside(x, y)) pixels_[index(x, y)] = colour;
    }
    // Unchecked access for callers that clip first.
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    void fill(std::uint8_t colour);
    // Fills the rectangle x1..x2, y1..y2 (inclusive), cut to the surface.
    void fill_rect(int x1, int y1, int x2, int y2, std::uint8_t colour);
    // A new size; the picture is cleared.
    void resize(int width, int height);

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quor
