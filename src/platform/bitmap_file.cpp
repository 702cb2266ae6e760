/*
 * Turns a rectangle of palette indices into a complete bitmap in memory, and stores such bytes as
 * a new file. The encoder works out the sizes first, because the headers state them ahead of the
 * pixels, then appends the fields in file order. The writer knows nothing of the format and tells
 * a failed open from a failed write.
 */
#include "platform/bitmap_file.h"

#include "platform/palette.h"

namespace quor {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Low half first, so the bytes come out little-endian on any host: 2835 (0x0B13) gives 13 0B 00
// 00.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_bitmap(const Surface& s, int x1, int y1, int x2, int y2) {
    const std::uint32_t width = static_cast<std::uint32_t>(x2 - x1 + 1);
    const std::uint32_t height = static_cast<std::uint32_t>(y2 - y1 + 1);
    // Bytes for the pixel pairs, rounded up to a multiple of 4: width 9 needs 5 bytes and takes 8.
    const std::uint32_t row_bytes = ((width + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    const std::uint32_t image = row_bytes * height;

    std::vector<std::uint8_t> b;
    b.reserve(offset + image);
    b.push_back('B');
    b.push_back('M');
    put32(b, offset + image);  // file size
    put32(b, 0);               // reserved
    put32(b, offset);          // where the pixels start
    put32(b, 40);              // information header size
    put32(b, width);
    put32(b, height);  // positive: rows from the bottom up
    put16(b, 1);       // planes
    put16(b, 4);       // bits per pixel
    put32(b, 0);       // no compression
    put32(b, image);
    put32(b, 2835);  // 72 dots per inch, as pixels per metre
    put32(b, 2835);
    put32(b, 16);  // colours used
    put32(b, 0);   // all of them important
    for (const Rgb& c : PC_PALETTE) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
    for (int y = y2; y >= y1; --y) {
        const std::uint8_t* row = s.row(y);
        std::size_t start = b.size();
        for (int x = x1; x <= x2; x += 2) {
            std::uint8_t hi = row[x] & 0x0F;
            // An odd width leaves the last low half 0; the test also keeps the read from going
            // past x2.
            std::uint8_t lo = (x + 1 <= x2) ? (row[x + 1] & 0x0F) : 0;
            b.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
        }
        while (b.size() - start < row_bytes) b.push_back(0);
    }
    return b;
}

NewFileResult write_new_file(FileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes) {
    CreateResult created;
    std::unique_ptr<WriteFile> file = fs.create_new(path, created);
    if (!file) return NewFileResult::cannot_open;
    bool ok = file->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // close() stands first so that it runs even after a failed write, and before the removal
    // below.
    ok = file->close() && ok;
    if (!ok) {
        (void)fs.remove(path);
        return NewFileResult::cannot_write;
    }
    return NewFileResult::written;
}

}  // namespace quor
