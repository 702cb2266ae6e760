// A rectangle of the drawing surface as a Windows bitmap (BMP) file.
//
// The file holds 4 bits per pixel with the 16-colour palette, so it keeps the
// surface's palette indices exactly: a 14-byte file header, a 40-byte
// information header (bottom-up rows, no compression, 16 colours), the 16
// palette entries (blue, green, red, 0), then the rows from the bottom up, two
// pixels a byte (the left one in the high half), each row padded to 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/surface.h"

namespace quor {

// The bytes of the file for the pixels x1..x2, y1..y2 (inclusive), which the
// caller has checked to lie on the surface.
std::vector<std::uint8_t> encode_bitmap(const Surface& surface, int x1, int y1, int x2, int y2);

enum class NewFileResult { written, cannot_open, cannot_write };

// Writes the bytes to a file that must not exist yet: an existing file is
// never replaced, and a file that could not be written whole is removed.
NewFileResult write_new_file(FileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quor
