// The graphics state of the window: its drawing surface and everything the
// primitives remember from call to call (viewport, window coordinates,
// colour, line style, current position, font, text rotation, cursor, the
// status of the last call). The graphs draw only through this object.
//
// Coordinates:
//   - pixels: (0, 0) the window's upper-left corner, y downwards;
//   - the viewport: a pixel rectangle (inclusive) to which all drawing is
//     clipped and onto which the window coordinates are mapped;
//   - window coordinates: SETWINDOW maps x from wx1..wx2 onto the viewport's
//     columns and y from wy1..wy2 onto its rows (upwards when inverted), a
//     position standing at the nearest pixel.
// Every filled rectangle or ellipse paints at least one pixel, however small.
// A position that is not a number draws nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/fonts.h"
#include "platform/surface.h"
#include "platform/window_config.h"

namespace quor {

// CLEARSCREEN areas and the fill controls of RECTANGLE_W / ELLIPSE_W.
inline constexpr int GCLEARSCREEN = 0;
inline constexpr int GVIEWPORT = 1;
inline constexpr int GBORDER = 2;
inline constexpr int GFILLINTERIOR = 3;

// GRSTATUS values. Negative values are failures.
inline constexpr int GR_OK = 0;
inline constexpr int GR_NO_ACTION = 1;
inline constexpr int GR_CLIPPED = 2;
inline constexpr int GR_ERROR = -1;
inline constexpr int GR_INVALID_PARAMETER = -4;
inline constexpr int GR_INSUFFICIENT_MEMORY = -8;
inline constexpr int GR_IMAGE_DATA_INCONSISTENT = -9;
inline constexpr int GR_NO_BITMAP_FILE = -10;
inline constexpr int GR_FILE_OPEN_ERROR = -16;
inline constexpr int GR_FILE_WRITE_ERROR = -17;

// One text drawn by OUTGTEXT, for tests that check where labels stand.
struct DrawnText {
    std::string text;
    double x = 0, y = 0;  // window coordinates of the current position
    int colour = 0;
    int rotation = 0;  // tenths of a degree
    std::string font;  // the option text of the font in use
};

class Graphics {
public:
    // The surface takes the window's pixel size from the configuration.
    Graphics(WindowConfigStore& window, Fonts& fonts, Display& display);

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }

    // The window configuration; a new pixel size gives the surface that size
    // (cleared), and the title goes to the display.
    bool GETWINDOWCONFIG(WindowConfig& out) const { return window_.GETWINDOWCONFIG(out); }
    bool SETWINDOWCONFIG(const WindowConfig& in);

    // GCLEARSCREEN clears the whole window, GVIEWPORT the current viewport.
    void CLEARSCREEN(int area);
    // A pixel rectangle, corners in either order; cut to the window.
    void SETVIEWPORT(int x1, int y1, int x2, int y2);
    // Window coordinates over the viewport; false (and no change) when a range is empty.
    bool SETWINDOW(bool invert, double wx1, double wy1, double wx2, double wy2);
    // A palette index 0..15 (others are taken modulo 16); the previous one.
    int SETCOLOR(int index);
    int colour() const { return colour_; }
    // 16 bits, one per pixel along a line, the highest bit first, the pattern
    // starting again with every line.
    void SETLINESTYLE(std::uint16_t mask) { style_ = mask; }
    std::uint16_t line_style() const { return style_; }

    void MOVETO_W(double x, double y);
    // A line from the current position, which then moves to its end.
    void LINETO_W(double x, double y);
    void RECTANGLE_W(int control, double x1, double y1, double x2, double y2);
    // The ellipse inscribed in the box (x1, y1)-(x2, y2).
    void ELLIPSE_W(int control, double x1, double y1, double x2, double y2);

    // 0 hides and 1 shows the text cursor; the previous setting.
    int DISPLAYCURSOR(int toggle);
    bool cursor_shown() const { return cursor_; }
    // The status of the last call.
    int GRSTATUS() const { return status_; }

    // The number of faces (negative when the font system cannot start).
    int INITIALIZEFONTS();
    // Selects a font by option text (see fonts.h). A text without a typeface
    // keeps the typeface of the font in use (fontconfig's default at first);
    // without a height it keeps the height in use (12 at first). 0 on
    // success; negative (the font in use unchanged) when no face can be loaded.
    int SETFONT(std::string_view options);
    // Registers a font file (see font_files.h): the typeface its name stands
    // for becomes the one that option texts without a typeface take. The
    // number of typefaces registered (1), or negative (nothing changes) when
    // the name stands for no typeface or no face of it can be loaded.
    int REGISTERFONTS(std::string_view filename);
    // Tenths of a degree, counterclockwise; 0 horizontal, 900 reading upwards.
    void SETGTEXTROTATION(int tenths) { rotation_ = tenths; }
    int rotation() const { return rotation_; }
    // Draws the text from the current position (the upper-left corner of its
    // box in its reading direction) and moves the position to its end.
    // Without a selected font nothing is drawn.
    void OUTGTEXT(std::string_view text);

    // Writes the pixels x1..x2, y1..y2 of the window (inclusive) to a new
    // bitmap file of fs; an existing file is never replaced. 0 on success, else the
    // (negative) status, also kept for GRSTATUS.
    int SAVEIMAGE(FileSystem& fs, std::string_view filename, int x1, int y1, int x2, int y2);

    // The picture is ready to be looked at: hands it to the display.
    void show() { display_.show(surface_); }
    // The graph's wait, which the display carries out (see display.h).
    void wait(Io& io) { display_.wait(io); }

    // Test hook: every OUTGTEXT is also recorded here while a sink is set.
    void trace_text(std::vector<DrawnText>* sink) { trace_ = sink; }

    // Pixel of a window position (false when the position is not a number).
    bool to_pixel(double x, double y, int& px, int& py) const;

private:
    void set_pixel(int x, int y) {
        if (x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_) surface_.row(y)[x] = colour_;
    }
    void draw_line(int x0, int y0, int x1, int y1);
    // The pixel corners of a box of window coordinates, upper-left first.
    bool pixel_box(double x1, double y1, double x2, double y2, int& ax, int& ay, int& bx, int& by) const;
    void update_mapping();

    WindowConfigStore& window_;
    Fonts& fonts_;
    Display& display_;
    Surface surface_;

    int vx1_ = 0, vy1_ = 0, vx2_ = 0, vy2_ = 0;
    bool invert_ = false;
    double wx1_ = 0, wy1_ = 0, wx2_ = 0, wy2_ = 0;
    bool window_set_ = false;
    double sx_ = 1, sy_ = 1;  // pixels per window unit

    std::uint8_t colour_ = 15;
    std::uint16_t style_ = 0xFFFF;
    double cx_ = 0, cy_ = 0;  // current position, window coordinates
    bool cursor_ = true;
    int status_ = GR_OK;

    const FontFace* font_ = nullptr;
    FontRequest font_request_;  // of the font in use; its typeface may be a registered one
    std::string font_options_;
    int rotation_ = 0;
    std::vector<DrawnText>* trace_ = nullptr;
};

}  // namespace quor
