/*
 * Draws on an in-memory 640 x 480 surface through the graphics calls and compares single pixels,
 * pixel counts and ink boxes with values worked out by hand. A test builds a Fixture, picks a
 * viewport and colour, draws, and then reads the surface back, the saved bitmap file or the frames
 * handed to the display. Calls depend on the state left by earlier ones (viewport, window, colour,
 * line style, font, current position), so their order matters. The font tests load real faces from
 * the machine, so they check bounds on the text rather than exact shapes.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bitmap_file.h"
#include "platform/palette.h"
#include "platform/posix_file_system.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// One graphics state on a 640 x 480 window (by default with the machine's fonts).
struct Fixture {
    WindowConfigStore window;
    MemoryDisplay display;
    Fonts own;
    Fonts& fonts;
    // Members are built in declaration order, so the window, the display and the fonts reference
    // must stay above g, which takes them in its initializer. Moving g higher would hand it an
    // unbound reference.
    Graphics g{window, fonts, display};
    PosixFileSystem files;
    Fixture() : fonts(own) {}
    // The caller's Fonts is held by reference and must outlive the fixture.
    explicit Fixture(Fonts& f) : fonts(f) {}
};

int count_colour(const Surface& s, int colour) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.at(x, y) == colour;
    return n;
}

// How many pixels of a colour there are, and the box around them.
struct Ink {
    // With no matching pixel the box stays inside out (minx 9999, maxx -1). One-sided bounds then
    // pass on their own, so n has to be checked as well.
    int n = 0, minx = 9999, maxx = -1, miny = 9999, maxy = -1;
};

Ink ink(const Surface& s, int colour) {
    Ink k;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) == colour) {
                ++k.n;
                k.minx = std::min(k.minx, x);
                k.maxx = std::max(k.maxx, x);
                k.miny = std::min(k.miny, y);
                k.maxy = std::max(k.maxy, y);
            }
    return k;
}

// The graph frame: viewport (20, 20, 639, 479), window 0..100 with y upwards.
void frame(Graphics& g) {
    // Both corners are inclusive: columns 20 to 639 are 620 pixels and rows 20 to 479 are 460, the
    // sizes used in the counts below.
    g.SETVIEWPORT(20, 20, 639, 479);
    g.SETWINDOW(true, 0, 0, 100, 100);
}

TEST(Surface, WindowCoordinatesMapOntoTheViewportWithYUpwards) {
    Fixture f;
    EXPECT_EQ(f.g.surface().width(), 640);
    EXPECT_EQ(f.g.surface().height(), 480);
    frame(f.g);
    // The offset from the lower-left corner is rounded, halves upwards. For (50, 50), 0.5 * 619 =
    // 309.5 becomes 310 and x is 20 + 310 = 330; 0.5 * 459 = 229.5 becomes 230 and y is 479 - 230
    // = 249.
    struct Case {
        double x, y;
        int px, py;
    } cases[] = {{0, 0, 20, 479}, {100, 100, 639, 20}, {50, 50, 330, 249}, {10, 90, 82, 66}};
    for (const Case& c : cases) {
        int px, py;
        ASSERT_TRUE(f.g.to_pixel(c.x, c.y, px, py));
        EXPECT_EQ(px, c.px) << c.x;
        EXPECT_EQ(py, c.py) << c.y;
    }
    int px, py;
    // NaN has no pixel, so the conversion reports failure instead of giving coordinates.
    EXPECT_FALSE(f.g.to_pixel(std::nan(""), 5, px, py));
}

TEST(Surface, FilledRectanglePaintsItsColourInsideTheViewportOnly) {
    Fixture f;
    frame(f.g);
    f.g.SETCOLOR(14);
    f.g.RECTANGLE_W(GFILLINTERIOR, 40, 10, 60, 30);
    // (50, 20) in window units is pixel (330, 387).
    EXPECT_EQ(f.g.surface().at(330, 387), 14);
    // The top edge, y = 30, lies at row 479 - 138 = 341, so row 300 is above the rectangle.
    EXPECT_EQ(f.g.surface().at(330, 300), 0);
    // A rectangle that reaches past the viewport is cut at its edges.
    f.g.CLEARSCREEN(GCLEARSCREEN);
    f.g.SETCOLOR(4);
    f.g.RECTANGLE_W(GFILLINTERIOR, -50, -50, 150, 150);
    // This reference follows the live surface, so the checks after the next clear and fill read
    // the new picture through it.
    const Surface& s = f.g.surface();
    EXPECT_EQ(count_colour(s, 4), 620 * 460);
    EXPECT_EQ(s.at(19, 100), 0);
    EXPECT_EQ(s.at(20, 100), 4);
    EXPECT_EQ(s.at(100, 19), 0);
    EXPECT_EQ(s.at(100, 20), 4);
    // Clearing the viewport leaves the margin alone.
    f.g.SETVIEWPORT(0, 0, 639, 479);
    f.g.SETCOLOR(2);
    f.g.RECTANGLE_W(GFILLINTERIOR, 0, 0, 639, 479);
    // The whole surface is now colour 2. Going back to the smaller viewport limits the clear to
    // 620 x 460 pixels and leaves 307200 - 285200 = 22000 in the margin.
    frame(f.g);
    f.g.CLEARSCREEN(GVIEWPORT);
    EXPECT_EQ(s.at(10, 10), 2);
    EXPECT_EQ(s.at(300, 300), 0);
    EXPECT_EQ(count_colour(s, 2), 640 * 480 - 620 * 460);
}

TEST(Surface, DottedLinePaintsOnePixelInFourAndSolidEveryPixel) {
    Fixture f;
    frame(f.g);
    f.g.SETCOLOR(2);
    // The mask is read from its highest bit down. 0x1111 starts 0001, so three pixels are skipped
    // and the fourth is painted: the first dot on the row below is at x = 23.
    f.g.SETLINESTYLE(0x1111);
    f.g.MOVETO_W(0, 0);
    f.g.LINETO_W(100, 0);  // pixel row 479 from x 20 to 639
    const Surface& s = f.g.surface();
    for (int k = 0; k < 620; ++k) ASSERT_EQ(s.at(20 + k, 479), (k % 4 == 3) ? 2 : 0) << k;
    // The pattern starts again with the next line, here a vertical one.
    f.g.MOVETO_W(0, 0);
    f.g.LINETO_W(0, 100);
    for (int k = 0; k < 460; ++k) ASSERT_EQ(s.at(20, 479 - k), (k % 4 == 3) ? 2 : 0) << k;
    f.g.SETLINESTYLE(0xFFFF);
    f.g.SETCOLOR(7);
    f.g.MOVETO_W(0, 50);
    f.g.LINETO_W(100, 50);
    for (int k = 0; k < 620; ++k) ASSERT_EQ(s.at(20 + k, 249), 7);
    // A line running off the viewport is clipped, not wrapped.
    f.g.CLEARSCREEN(GCLEARSCREEN);
    // At 6.19 pixels per unit these ends lie about 6e12 pixels away, more than a 32-bit int holds,
    // so they must be cut before they become pixel numbers. The clear above removes the earlier
    // line of colour 7, which would otherwise satisfy the count by itself.
    f.g.MOVETO_W(-1e12, 50);
    f.g.LINETO_W(1e12, 50);
    EXPECT_EQ(count_colour(s, 7), 620);
}

TEST(Surface, EveryFilledDotPaintsAtLeastOnePixel) {
    Fixture f;
    frame(f.g);
    f.g.SETCOLOR(13);
    // 0.01 units is about 0.06 pixels, so both corners round to the same pixel, (330, 249).
    f.g.ELLIPSE_W(GFILLINTERIOR, 50, 50, 50.01, 50.01);
    EXPECT_EQ(count_colour(f.g.surface(), 13), 1);
    EXPECT_EQ(f.g.surface().at(330, 249), 13);
    // A filled rectangle of no width or height still paints its one line.
    f.g.SETCOLOR(14);
    // x = 10 maps to column 82 and x = 20 to column 144, so the line has 144 - 82 + 1 = 63 pixels.
    f.g.RECTANGLE_W(GFILLINTERIOR, 10, 5, 20, 5);
    EXPECT_EQ(count_colour(f.g.surface(), 14), 63);
    // A dot outside the viewport paints nothing, a NaN dot neither.
    f.g.SETCOLOR(3);
    f.g.ELLIPSE_W(GFILLINTERIOR, -5, 50, -4.99, 50.01);
    f.g.ELLIPSE_W(GFILLINTERIOR, std::nan(""), 50, 1, 1);
    EXPECT_EQ(count_colour(f.g.surface(), 3), 0);
}

TEST(Surface, FilledEllipseStaysInItsBoxAndIsRound) {
    Fixture f;
    f.g.SETVIEWPORT(0, 0, 639, 479);  // window coordinates are pixels
    f.g.SETCOLOR(9);
    f.g.ELLIPSE_W(GFILLINTERIOR, 100, 100, 120, 120);
    const Surface& s = f.g.surface();
    for (int y = 95; y <= 125; ++y)
        for (int x = 95; x <= 125; ++x)
            if (x < 100 || x > 120 || y < 100 || y > 120) {
                ASSERT_EQ(s.at(x, y), 0) << x << "," << y;
            }
    EXPECT_EQ(s.at(110, 110), 9);
    EXPECT_EQ(s.at(100, 110), 9);
    EXPECT_EQ(s.at(110, 100), 9);
    EXPECT_EQ(s.at(100, 100), 0);  // the corners are outside
    EXPECT_EQ(s.at(120, 120), 0);
    int n = count_colour(s, 9);
    // The box spans 21 pixels each way, hence the radius of 10.5 and an area near 346. The
    // tolerance of 25 still rules out a filled square, which would have 441.
    EXPECT_NEAR(n, 3.14159 * 10.5 * 10.5, 25);
}

TEST(Fonts, OptionTextsAreRead) {
    FontRequest r;
    ASSERT_TRUE(parse_font_options("t'Arial'h14pi", r));
    EXPECT_EQ(r.typeface, "Arial");
    EXPECT_EQ(r.height, 14);
    EXPECT_TRUE(r.italic);
    EXPECT_FALSE(r.fixed);
    // The same request is reused on purpose: the typeface and italic flag from the first text must
    // not survive the second parse.
    ASSERT_TRUE(parse_font_options("h8", r));
    EXPECT_EQ(r.typeface, "");
    EXPECT_EQ(r.height, 8);
    EXPECT_FALSE(r.italic);
    // These are an unclosed quote, a height without digits, heights of 0 and 9999, and a t without
    // a quoted name.
    for (const char* bad : {"t'Arial", "h", "h0", "h9999", "t"}) EXPECT_FALSE(parse_font_options(bad, r)) << bad;
}

TEST(Fonts, ArialMatchesAnInstalledFaceAndTextDrawsFromTheCurrentPosition) {
    Fixture f;
    EXPECT_GT(f.g.INITIALIZEFONTS(), 0);
    ASSERT_EQ(f.g.SETFONT("t'Arial'h14pi"), 0);
    f.g.SETVIEWPORT(0, 0, 639, 479);
    f.g.SETCOLOR(7);
    f.g.SETGTEXTROTATION(0);
    f.g.MOVETO_W(100, 200);
    f.g.OUTGTEXT("observed");
    const Surface& s = f.g.surface();
    Ink a = ink(s, 7);
    EXPECT_GT(a.n, 40);
    EXPECT_GE(a.minx, 99);
    // Eight characters, each allowed a full 14 pixels, give a loose upper bound of 112 on the
    // width, whichever face was matched.
    EXPECT_LT(a.maxx, 100 + 8 * 14);
    EXPECT_GE(a.miny, 200);  // the text hangs below its position, within the 14-pixel cell
    EXPECT_LT(a.maxy, 214);

    // Upwards: the text stands right of its position and rises from it.
    f.g.CLEARSCREEN(GCLEARSCREEN);
    f.g.SETGTEXTROTATION(900);
    f.g.MOVETO_W(300, 300);
    f.g.OUTGTEXT("corr-func");
    Ink b = ink(s, 7);
    EXPECT_GT(b.n, 40);
    EXPECT_GE(b.minx, 300);
    // With the text upright the limits swap axes: the 14-pixel cell now bounds the columns, 300 to
    // 313, and nine characters bound the rise to less than 126 rows.
    EXPECT_LT(b.maxx, 314);
    EXPECT_LE(b.maxy, 301);
    EXPECT_GT(b.miny, 300 - 9 * 14);
}

TEST(Fonts, ArialIsAFaceOfTheSameMetricsAndHeightsAreCellHeights) {
    Fonts fonts;
    FontRequest r;
    ASSERT_TRUE(parse_font_options("t'Arial'h14pi", r));
    const FontFace* face = fonts.load(r);
    ASSERT_NE(face, nullptr);
    const std::string family = Fonts::family_of(*face);
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family;
    EXPECT_EQ(Fonts::height_of(*face), 14);
    // A capital and a descender together stay within the 14-pixel cell.
    TextPixels t = fonts.render(*face, "Hg", 0, 0, 0);
    // If nothing were rendered, the first two checks would pass on these start values, but bottom
    // - top would be -198 and fail the last one.
    int top = 99, bottom = -99;
    for (const auto& [x, y] : t.pixels) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, 13);
    EXPECT_GE(bottom - top, 9);
}

TEST(Fonts, TrailingBlanksAdvanceWithoutPainting) {
    Fixture f;
    ASSERT_EQ(f.g.SETFONT("t'Arial'h12"), 0);
    f.g.SETVIEWPORT(0, 0, 639, 479);
    f.g.MOVETO_W(10, 10);
    f.g.OUTGTEXT("1.00");
    // Copies the whole picture from the pointer to row 0, which relies on the rows lying one after
    // another without gaps.
    std::vector<std::uint8_t> before(f.g.surface().row(0), f.g.surface().row(0) + 640 * 480);
    double x_short = 0;
    {
        Fixture h;
        h.g.SETFONT("t'Arial'h12");
        h.g.SETVIEWPORT(0, 0, 639, 479);
        h.g.MOVETO_W(10, 10);
        h.g.OUTGTEXT("1.00");
        h.g.OUTGTEXT("");
        std::vector<DrawnText> trace;
        // Tracing starts just before the x is drawn, so entry 0 is that text and its x is where
        // the earlier text left the current position.
        h.g.trace_text(&trace);
        h.g.OUTGTEXT("x");
        x_short = trace.at(0).x;
    }
    f.g.CLEARSCREEN(GCLEARSCREEN);
    f.g.MOVETO_W(10, 10);
    f.g.OUTGTEXT("1.00    ");
    std::vector<std::uint8_t> after(f.g.surface().row(0), f.g.surface().row(0) + 640 * 480);
    EXPECT_EQ(before, after);
    std::vector<DrawnText> trace;
    f.g.trace_text(&trace);
    f.g.OUTGTEXT("x");
    // The four blanks must move the position by more than 8 pixels in total, over 2 each, although
    // the pictures are identical.
    EXPECT_GT(trace.at(0).x, x_short + 4 * 2);
}

TEST(Fonts, NoFaceToLoadMakesTheSelectionFail) {
    // An empty list leaves no face to load, whatever is installed on the machine. It is declared
    // before the fixture so that it is destroyed after it.
    Fonts none(std::vector<std::string>{});
    Fixture f(none);
    EXPECT_EQ(f.g.INITIALIZEFONTS(), 0);
    EXPECT_LT(f.g.SETFONT("t'Arial'h14pi"), 0);
    EXPECT_LT(f.g.SETFONT("h12"), 0);
    // Text without a font draws nothing and does not fail.
    f.g.MOVETO_W(10, 10);
    f.g.OUTGTEXT("observed");
    EXPECT_EQ(count_colour(f.g.surface(), 15), 0);
}

struct Bmp {
    std::vector<std::uint8_t> bytes;
    std::uint32_t u32(std::size_t at) const {
        // Little-endian. The top byte is cast before shifting because a value of 128 or more
        // shifted by 24 would not fit a signed int.
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
    // The colour of pixel (x, y), y counted from the top, by the file's palette.
    Rgb pixel(int x, int y) const {
        std::uint32_t w = u32(18), h = u32(22);
        // Two pixels share a byte, and rows are padded to a multiple of four bytes: width 620
        // needs 310 bytes and takes 312.
        std::uint32_t row_bytes = ((w + 1) / 2 + 3) / 4 * 4;
        // Rows are stored bottom up, so y = 0 is the last row in the file. The left pixel of a
        // pair is in the high four bits.
        std::size_t at = u32(10) + (h - 1 - y) * row_bytes + x / 2;
        int index = (x % 2 == 0) ? (bytes[at] >> 4) : (bytes[at] & 0x0F);
        // The palette follows the 14-byte and 40-byte headers. Its entries are four bytes in the
        // order blue, green, red, unused, so the bytes are taken in reverse.
        std::size_t p = 54 + 4 * index;
        return Rgb{bytes[p + 2], bytes[p + 1], bytes[p]};
    }
};

Bmp read_bmp(const fs::path& p) {
    // Binary mode keeps the bytes as they are, without line-end translation. A file that cannot be
    // opened gives an empty vector.
    std::ifstream in(p, std::ios::binary);
    return Bmp{std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
}

TEST(SaveImage, WritesAFourBitBitmapOfTheRectangle) {
    Fixture f;
    frame(f.g);
    f.g.SETCOLOR(14);
    f.g.RECTANGLE_W(GFILLINTERIOR, 0, 0, 10, 10);  // lower-left corner of the plot
    f.g.SETCOLOR(4);
    f.g.ELLIPSE_W(GFILLINTERIOR, 100, 100, 100.01, 100.01);  // upper-right pixel (639, 20)
    fs::path dir = fs::temp_directory_path() / "quor_saveimage";
    // Leftovers of an earlier run must go first, because SAVEIMAGE refuses a file that already
    // exists. This also covers a run that stopped at a failed ASSERT before its own clean-up.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "QUOR-FIG 21-Dec-25--- 4-43 PM.bmp";
    // The blanks added to the name must be dropped while those inside it stay, since the file is
    // read back under the plain name.
    ASSERT_EQ(f.g.SAVEIMAGE(f.files, file.string() + "            ", 20, 20, 639, 479), 0);
    Bmp b = read_bmp(file);
    ASSERT_GE(b.bytes.size(), 118u);
    EXPECT_EQ(b.bytes[0], 'B');
    EXPECT_EQ(b.bytes[1], 'M');
    const std::uint32_t row_bytes = (620 / 2 + 3) / 4 * 4;  // 312
    // The 54 header bytes and 16 palette entries of 4 bytes make 118, and 118 + 312 * 460 =
    // 143638.
    EXPECT_EQ(b.u32(2), 118 + row_bytes * 460);
    EXPECT_EQ(b.bytes.size(), b.u32(2));
    EXPECT_EQ(b.u32(10), 118u);
    EXPECT_EQ(b.u32(14), 40u);
    EXPECT_EQ(b.u32(18), 620u);
    EXPECT_EQ(b.u32(22), 460u);
    EXPECT_EQ(b.u16(26), 1);
    EXPECT_EQ(b.u16(28), 4);
    EXPECT_EQ(b.u32(30), 0u);
    // File coordinates start at the saved corner (20, 20), so window pixel (639, 20) is (619, 0)
    // here.
    EXPECT_EQ(b.pixel(619, 0), PC_PALETTE[4]);
    EXPECT_EQ(b.pixel(0, 459), PC_PALETTE[14]);
    EXPECT_EQ(b.pixel(300, 200), PC_PALETTE[0]);
    EXPECT_EQ(f.g.GRSTATUS(), GR_OK);

    // An existing file is never replaced.
    f.g.CLEARSCREEN(GCLEARSCREEN);
    EXPECT_EQ(f.g.SAVEIMAGE(f.files, file.string(), 20, 20, 639, 479), GR_FILE_OPEN_ERROR);
    EXPECT_EQ(f.g.GRSTATUS(), GR_FILE_OPEN_ERROR);
    EXPECT_EQ(read_bmp(file).pixel(619, 0), PC_PALETTE[4]);
    // A rectangle off the window or inside out writes nothing.
    EXPECT_EQ(f.g.SAVEIMAGE(f.files, (dir / "a.bmp").string(), 20, 20, 640, 479), GR_INVALID_PARAMETER);
    EXPECT_EQ(f.g.SAVEIMAGE(f.files, (dir / "a.bmp").string(), 30, 20, 20, 479), GR_INVALID_PARAMETER);
    EXPECT_FALSE(fs::exists(dir / "a.bmp"));
    // A folder that does not exist cannot be opened.
    EXPECT_EQ(f.g.SAVEIMAGE(f.files, (dir / "none" / "a.bmp").string(), 0, 0, 9, 9), GR_FILE_OPEN_ERROR);
    // An odd width pads its rows to four bytes.
    ASSERT_EQ(f.g.SAVEIMAGE(f.files, (dir / "odd.bmp").string(), 0, 0, 2, 1), 0);
    // Three pixels need 2 bytes, padded to 4, and there are two rows: 118 + 8 = 126 bytes.
    EXPECT_EQ(read_bmp(dir / "odd.bmp").bytes.size(), 118u + 2 * 4);
    fs::remove_all(dir);
}

TEST(WindowConfig, TitleGoesToTheDisplayAndThePictureIsShownOnRequest) {
    Fixture f;
    WindowConfig wc;
    ASSERT_TRUE(f.g.GETWINDOWCONFIG(wc));
    // Nine characters and 71 blanks make an 80-character title; the display must receive it
    // without the blanks.
    wc.title = "QUOR 1.29" + std::string(71, ' ');
    EXPECT_TRUE(f.g.SETWINDOWCONFIG(wc));
    EXPECT_EQ(f.display.title(), "QUOR 1.29");
    // Makes the window store refuse the next change. SETWINDOWCONFIG has to report that, and
    // drawing below still works.
    f.window.fail_set(true);
    EXPECT_FALSE(f.g.SETWINDOWCONFIG(wc));
    f.g.SETCOLOR(5);
    f.g.RECTANGLE_W(GFILLINTERIOR, 0, 0, 0, 0);
    f.g.show();
    // Exactly one frame arrives, so drawing alone sends nothing to the display.
    EXPECT_EQ(f.display.shown(), 1);
    EXPECT_EQ(f.display.frames().back().at(0, 0), 5);
    EXPECT_EQ(f.g.DISPLAYCURSOR(0), 1);
    EXPECT_FALSE(f.g.cursor_shown());
}

}  // namespace
}  // namespace quor
