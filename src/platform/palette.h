// The 16 colours of the drawing surface: the standard PC palette.
//
// The surface holds palette indices; the colours are needed only where a
// picture leaves the program (a bitmap file, a desktop window).
#pragma once

#include <array>
#include <cstdint>

namespace quor {

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 0 black (the background), 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white (light grey), 8 dark grey, 9 light blue, 10 light green,
// 11 light cyan, 12 light red, 13 light magenta, 14 yellow, 15 bright white.
inline constexpr std::array<Rgb, 16> PC_PALETTE = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

}  // namespace quor
