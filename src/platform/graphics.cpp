/*
 * Turns window coordinates into pixels and paints them as palette indices on one surface, keeping
 * the drawing state between calls. Positions pass through to_pixel, whose scales update_mapping
 * must recompute after each change of the viewport or the window range. Lines, outlines, ellipses
 * and text then go through set_pixel, which clips to the viewport, while filled rectangles are cut
 * before they reach the surface. MOVETO_W, LINETO_W and OUTGTEXT share a current position held in
 * window coordinates, and OUTGTEXT paints only after SETFONT has succeeded.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/bitmap_file.h"
#include "platform/files.h"
#include "platform/font_files.h"

namespace quor {

namespace {

// The largest window and the largest pixel offset a position may reach; far
// positions are pinned there, which keeps every conversion to int defined.
constexpr int MAX_SIDE = 32767;
constexpr double FAR = 1.0e8;

// Halves round towards plus infinity: 2.5 becomes 3 and -2.5 becomes -2. The clamp has to come
// before the cast, since casting a double outside int's range is undefined; infinities end at FAR.
int nearest(double v) {
    v = std::clamp(v, -FAR, FAR);
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

Graphics::Graphics(WindowConfigStore& window, Fonts& fonts, Display& display)
    : window_(window), fonts_(fonts), display_(display), surface_(1, 1) {
    WindowConfig wc;
    int w = 640, h = 480;
    // Both sides must be usable or neither is taken: a stored 800 by 0 still gives 640 by 480.
    if (window_.GETWINDOWCONFIG(wc) && wc.numxpixels > 0 && wc.numypixels > 0 && wc.numxpixels <= MAX_SIDE &&
        wc.numypixels <= MAX_SIDE) {
        w = wc.numxpixels;
        h = wc.numypixels;
    }
    surface_.resize(w, h);
    // Viewport corners are inclusive, so a width of 640 ends at column 639.
    vx2_ = w - 1;
    vy2_ = h - 1;
    update_mapping();
}

bool Graphics::SETWINDOWCONFIG(const WindowConfig& in) {
    status_ = GR_OK;
    // The store decides first; when it refuses, the surface, viewport and title stay as they were.
    if (!window_.SETWINDOWCONFIG(in)) {
        status_ = GR_ERROR;
        return false;
    }
    // An unchanged size skips this block, which keeps the picture and the viewport. After a resize
    // the viewport is reset, because its old corners could lie beyond a smaller surface; the
    // resize must come first, as SETVIEWPORT clamps against the surface's current size.
    if (in.numxpixels > 0 && in.numypixels > 0 && in.numxpixels <= MAX_SIDE && in.numypixels <= MAX_SIDE &&
        (in.numxpixels != surface_.width() || in.numypixels != surface_.height())) {
        surface_.resize(in.numxpixels, in.numypixels);
        SETVIEWPORT(0, 0, in.numxpixels - 1, in.numypixels - 1);
    }
    std::string title = in.title.substr(0, std::min<std::size_t>(in.title.size(), 80));
    display_.set_title(trim_name(title));
    return true;
}

void Graphics::CLEARSCREEN(int area) {
    status_ = GR_OK;
    // Any value other than GVIEWPORT clears the whole surface.
    if (area == GVIEWPORT)
        surface_.fill_rect(vx1_, vy1_, vx2_, vy2_, 0);
    else
        surface_.fill(0);
}

void Graphics::SETVIEWPORT(int x1, int y1, int x2, int y2) {
    status_ = GR_OK;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // After ordering and clamping, 0 <= vx1_ <= vx2_ < width holds, and likewise for rows;
    // set_pixel relies on this to stay inside the surface. A rectangle wholly outside collapses
    // onto the edge: columns 700..800 on a width of 640 become column 639 alone.
    vx1_ = std::clamp(x1, 0, surface_.width() - 1);
    vx2_ = std::clamp(x2, 0, surface_.width() - 1);
    vy1_ = std::clamp(y1, 0, surface_.height() - 1);
    vy2_ = std::clamp(y2, 0, surface_.height() - 1);
    update_mapping();
}

bool Graphics::SETWINDOW(bool invert, double wx1, double wy1, double wx2, double wy2) {
    status_ = GR_OK;
    // Everything is checked before anything is stored, so a refused range leaves the old mapping
    // in force. Equal ends would divide by zero in update_mapping. Descending ranges are accepted
    // and give a negative scale, which mirrors that axis.
    if (!(wx1 != wx2) || !(wy1 != wy2) || !std::isfinite(wx1) || !std::isfinite(wx2) || !std::isfinite(wy1) ||
        !std::isfinite(wy2)) {
        status_ = GR_INVALID_PARAMETER;
        return false;
    }
    invert_ = invert;
    wx1_ = wx1;
    wy1_ = wy1;
    wx2_ = wx2;
    wy2_ = wy2;
    window_set_ = true;
    update_mapping();
    return true;
}

void Graphics::update_mapping() {
    if (!window_set_) {
        // Window coordinates are the viewport's own pixels until a window is set.
        sx_ = 1;
        sy_ = 1;
        return;
    }
    // The span is last pixel minus first, so both range ends land on viewport edges: 0..10 over
    // columns 0..639 gives 63.9 pixels per unit, and 10 maps to 639. A viewport one pixel wide
    // gives scale 0.
    sx_ = (vx2_ - vx1_) / (wx2_ - wx1_);
    sy_ = (vy2_ - vy1_) / (wy2_ - wy1_);
}

// The pixel may lie outside the viewport; clipping is left to the callers.
bool Graphics::to_pixel(double x, double y, int& px, int& py) const {
    if (std::isnan(x) || std::isnan(y)) return false;
    if (!window_set_) {
        px = vx1_ + nearest(x);
        py = vy1_ + nearest(y);
        return true;
    }
    px = vx1_ + nearest((x - wx1_) * sx_);
    // When inverted, rows are counted up from the bottom: with 0..10 over rows 0..479, y = 0 gives
    // row 479 and y = 10 gives row 0.
    py = invert_ ? vy2_ - nearest((y - wy1_) * sy_) : vy1_ + nearest((y - wy1_) * sy_);
    return true;
}

int Graphics::SETCOLOR(int index) {
    status_ = GR_OK;
    int previous = colour_;
    // The second modulo handles negatives, whose remainder is negative in C++: -1 gives -1, then
    // 15. An index of 17 gives 1.
    colour_ = static_cast<std::uint8_t>(((index % 16) + 16) % 16);
    return previous;
}

// No pixel is computed yet, so a later SETVIEWPORT or SETWINDOW changes where this position falls.
void Graphics::MOVETO_W(double x, double y) {
    status_ = GR_OK;
    cx_ = x;
    cy_ = y;
}

void Graphics::draw_line(int x0, int y0, int x1, int y1) {
    // Bresenham, both ends included; bit 15 of the style for the first pixel.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int k = 0;
    for (;;) {
        // k advances for clipped and blank pixels too, so the pattern keeps its phase when a line
        // enters the viewport midway.
        if (style_ & (0x8000u >> (k & 15))) set_pixel(x0, y0);
        ++k;
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the same e2, so one pass can step in x and y together. From (0, 0) to (3,
        // 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Graphics::LINETO_W(double x, double y) {
    status_ = GR_OK;
    int x0, y0, x1, y1;
    if (to_pixel(cx_, cy_, x0, y0) && to_pixel(x, y, x1, y1)) {
        // Cut very long lines to the surface's neighbourhood first: a far end
        // would otherwise walk millions of pixels off the window.
        auto pin = [&](int v, int hi) { return std::clamp(v, -MAX_SIDE, hi + MAX_SIDE); };
        // Only coordinates beyond 131068 pixels trigger the cut; nearer lines keep their exact
        // ends.
        if (std::max({std::abs(x0), std::abs(x1), std::abs(y0), std::abs(y1)}) > 4 * MAX_SIDE) {
            x0 = pin(x0, surface_.width());
            x1 = pin(x1, surface_.width());
            y0 = pin(y0, surface_.height());
            y1 = pin(y1, surface_.height());
        }
        draw_line(x0, y0, x1, y1);
    }
    // The position moves even when nothing was drawn. After an end that is not a number, the next
    // line is skipped too, and drawing resumes with the one after it.
    cx_ = x;
    cy_ = y;
}

bool Graphics::pixel_box(double x1, double y1, double x2, double y2, int& ax, int& ay, int& bx, int& by) const {
    if (!to_pixel(x1, y1, ax, ay) || !to_pixel(x2, y2, bx, by)) return false;
    // Ordering happens after the mapping, because an inverted or descending window range can swap
    // which corner is upper-left.
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    return true;
}

void Graphics::RECTANGLE_W(int control, double x1, double y1, double x2, double y2) {
    status_ = GR_OK;
    int ax, ay, bx, by;
    if (!pixel_box(x1, y1, x2, y2, ax, ay, bx, by)) return;
    if (control == GFILLINTERIOR) {
        // fill_rect is called directly, without set_pixel's clipping, so the box is intersected
        // with the viewport here.
        int cx1 = std::max(ax, vx1_), cx2 = std::min(bx, vx2_);
        int cy1 = std::max(ay, vy1_), cy2 = std::min(by, vy2_);
        if (cx1 > cx2 || cy1 > cy2) return;
        surface_.fill_rect(cx1, cy1, cx2, cy2, colour_);
        return;
    }
    // The sides are parallel to the axes, so pinning corners does not tilt them, and the limits
    // lie beyond any size accepted above, so a side off the surface stays off it.
    ax = std::clamp(ax, -MAX_SIDE, 2 * MAX_SIDE);
    bx = std::clamp(bx, -MAX_SIDE, 2 * MAX_SIDE);
    ay = std::clamp(ay, -MAX_SIDE, 2 * MAX_SIDE);
    by = std::clamp(by, -MAX_SIDE, 2 * MAX_SIDE);
    draw_line(ax, ay, bx, ay);
    draw_line(bx, ay, bx, by);
    draw_line(bx, by, ax, by);
    draw_line(ax, by, ax, ay);
}

void Graphics::ELLIPSE_W(int control, double x1, double y1, double x2, double y2) {
    status_ = GR_OK;
    int ax, ay, bx, by;
    if (!pixel_box(x1, y1, x2, y2, ax, ay, bx, by)) return;
    // The common case of the correlation graph: a dot within one pixel.
    if (ax == bx && ay == by) {
        set_pixel(ax, ay);
        return;
    }
    // Cut to the viewport before walking the box.
    if (bx < vx1_ || ax > vx2_ || by < vy1_ || ay > vy2_) return;
    // Pixel centres inside the ellipse whose half-axes reach the box's outer
    // pixel edges; the centre pixel is always inside.
    const double cx = 0.5 * (ax + bx), cy = 0.5 * (ay + by);
    // The extra half keeps both half-axes above zero, even for a box one pixel wide. Columns
    // 10..14 give centre 12 and half-axis 2.5.
    const double rx = 0.5 * (bx - ax) + 0.5, ry = 0.5 * (by - ay) + 0.5;
    auto inside = [&](int x, int y) {
        double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    const int ylo = std::max(ay, vy1_), yhi = std::min(by, vy2_);
    const int xlo = std::max(ax, vx1_), xhi = std::min(bx, vx2_);
    for (int y = ylo; y <= yhi; ++y) {
        double v = (y - cy) / ry;
        double w = 1.0 - v * v;
        if (w < 0) continue;
        // Solves the ellipse equation for this row's half-width. In the box 10..14 by 10..14, row
        // 10 has v = -0.8 and half = 1.5, so columns 11..13 are covered; row 12 covers 10..14.
        double half = rx * std::sqrt(w);
        int from = std::max(xlo, static_cast<int>(std::ceil(cx - half)));
        int to = std::min(xhi, static_cast<int>(std::floor(cx + half)));
        for (int x = from; x <= to; ++x) {
            // An outline pixel has at least one of its four neighbours outside the ellipse. The
            // test ignores the viewport, so a clipped ellipse gets no false edge along the cut.
            if (control == GFILLINTERIOR || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                !inside(x, y + 1))
                set_pixel(x, y);
        }
    }
}

int Graphics::DISPLAYCURSOR(int toggle) {
    status_ = GR_OK;
    int previous = cursor_ ? 1 : 0;
    cursor_ = toggle != 0;
    return previous;
}

int Graphics::INITIALIZEFONTS() {
    int n = fonts_.INITIALIZEFONTS();
    status_ = n < 0 ? GR_ERROR : GR_OK;
    return n;
}

int Graphics::SETFONT(std::string_view options) {
    status_ = GR_OK;
    FontRequest r;
    if (!parse_font_options(options, r)) {
        status_ = GR_INVALID_PARAMETER;
        return -1;
    }
    // Gaps are filled from font_request_, whose typeface REGISTERFONTS may have replaced since the
    // last SETFONT.
    if (r.typeface.empty()) r.typeface = font_request_.typeface;
    if (r.height == 0) r.height = font_request_.height > 0 ? font_request_.height : 12;
    const FontFace* face = fonts_.load(r);
    if (!face) {
        status_ = GR_ERROR;
        return -1;
    }
    // State changes only once a face is loaded. font_ is a borrowed pointer, and font_options_
    // keeps the caller's text without the filled-in defaults.
    font_ = face;
    font_request_ = r;
    font_options_ = std::string(options);
    return 0;
}

int Graphics::REGISTERFONTS(std::string_view filename) {
    status_ = GR_OK;
    FontRequest r;
    r.typeface = font_file_typeface(filename);
    r.height = font_request_.height > 0 ? font_request_.height : 12;
    // The load is only a trial: font_ is untouched, so OUTGTEXT keeps its present face until the
    // next SETFONT.
    if (r.typeface.empty() || !fonts_.load(r)) {
        status_ = GR_ERROR;
        return -1;
    }
    font_request_.typeface = r.typeface;
    return 1;
}

void Graphics::OUTGTEXT(std::string_view text) {
    status_ = GR_OK;
    // Recorded before the checks below, so text that cannot be drawn is traced as well, at its
    // starting position.
    if (trace_) trace_->push_back(DrawnText{std::string(text), cx_, cy_, colour_, rotation_, font_options_});
    int px, py;
    if (!font_ || !to_pixel(cx_, cy_, px, py)) return;
    TextPixels t = fonts_.render(*font_, text, rotation_, px, py);
    for (const auto& [x, y] : t.pixels) set_pixel(x, y);
    // Back to window coordinates for the new current position.
    if (window_set_ && sx_ != 0 && sy_ != 0) {
        cx_ = wx1_ + (t.end_x - vx1_) / sx_;
        cy_ = invert_ ? wy1_ + (vy2_ - t.end_y) / sy_ : wy1_ + (t.end_y - vy1_) / sy_;
    } else if (!window_set_) {
        cx_ = t.end_x - vx1_;
        cy_ = t.end_y - vy1_;
    }
}

int Graphics::SAVEIMAGE(FileSystem& fs, std::string_view filename, int x1, int y1, int x2, int y2) {
    status_ = GR_OK;
    // Unlike SETVIEWPORT, bad corners are refused, not swapped or clamped.
    if (x1 > x2 || y1 > y2 || x1 < 0 || y1 < 0 || x2 >= surface_.width() || y2 >= surface_.height()) {
        status_ = GR_INVALID_PARAMETER;
        return status_;
    }
    std::string name = trim_name(filename);
    std::vector<std::uint8_t> bytes;
    // Encoding finishes before any file is created, so running out of memory here leaves no
    // partial file behind.
    try {
        bytes = encode_bitmap(surface_, x1, y1, x2, y2);
    } catch (const std::bad_alloc&) {
        status_ = GR_INSUFFICIENT_MEMORY;
        return status_;
    }
    switch (write_new_file(fs, name, bytes)) {
        case NewFileResult::written: return GR_OK;
        case NewFileResult::cannot_open: status_ = GR_FILE_OPEN_ERROR; break;
        case NewFileResult::cannot_write: status_ = GR_FILE_WRITE_ERROR; break;
    }
    return status_;
}

}  // namespace quor
