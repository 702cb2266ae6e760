/*
 * Carries a graph from its first window query to the restored window, with the grid, axes, colours
 * and row scaling in between. A status passes through the opening steps: GRAPH_FIRST derives it
 * from FIRST, GRAPHICSMODE may replace it with the result of SCREENINFO, and a nonzero value stops
 * the set-up before the grid. Drawing relies on the 0..100 window being set first, and colour,
 * font, rotation and line style are shared state of the Graphics object, so each routine's last
 * settings carry over to the next.
 */
#include "graphics/graph_frame.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/messages.h"
#include "platform/number_text.h"

namespace quor {

namespace {
constexpr std::array<int, 13> SERIES_COLOURS = {3, 2, 9, 4, 6, 8, 10, 1, 12, 14, 5, 11, 13};
}  // namespace

void wait_for_enter(GraphContext& gc) {
    gc.g.show();
    gc.g.wait(gc.io);
}

void SCREENINFO(Graphics& g, int& ROWS, int& COLS, int& MAXX, int& MAXY, int& STATUS) {
    STATUS = 0;
    WindowConfig wc;
    if (!g.GETWINDOWCONFIG(wc)) {
        STATUS = -1;
        return;
    }
    MAXX = wc.numxpixels - 1;
    MAXY = wc.numypixels - 1;
    ROWS = wc.numtextrows;
    COLS = wc.numtextcols;
}

void GRAPHICSMODE(GraphContext& gc, int& STATUS, int& MAXX, int& MAXY) {
    // STATUS is a request on entry and a result on exit. With 0 the caller's MAXX and MAXY are
    // kept as they came.
    if (STATUS != 0) {
        int rows = 0, cols = 0;
        SCREENINFO(gc.g, rows, cols, MAXX, MAXY, STATUS);
    }
    if (STATUS != 0) {
        gc.io.window(ff("Error:  cannot set graphics mode"));
        STATUS = -1;
    } else {
        gc.g.DISPLAYCURSOR(0);
    }
}

void GRAPH_FIRST(GraphContext& gc, int& STATUS, bool& FIRST) {
    STATUS = FIRST ? -1 : 0;
    // FIRST is cleared before anything can fail, so a later call skips the query even when this
    // one ends with -1.
    FIRST = false;
    // The routine's own window size; without a query it is the surface's.
    int maxx = gc.g.surface().width() - 1;
    int maxy = gc.g.surface().height() - 1;
    GRAPHICSMODE(gc, STATUS, maxx, maxy);
    gc.g.CLEARSCREEN(GCLEARSCREEN);
    if (STATUS != 0) return;
    gc.g.SETVIEWPORT(20, 20, maxx, maxy);
    gc.g.SETWINDOW(true, 0, 0, 100, 100);
    DRAWGRID(gc);
    gc.g.INITIALIZEFONTS();
    if (gc.g.SETFONT(GRAPH_FONT) < 0) {
        gc.io.log(ff("ERROR--can't find fonts."));
        STATUS = -1;
    }
}

void DRAWGRID(GraphContext& gc) {
    Graphics& g = gc.g;
    g.SETCOLOR(GRID_COLOUR);
    g.RECTANGLE_W(GBORDER, 0, 0, 100, 100);
    // The pattern sets one bit in four, which gives the dotted lines; the solid pattern is put
    // back at the end because the style would otherwise stay for whatever is drawn next.
    g.SETLINESTYLE(0x1111);
    for (int x = 0; x <= 100; x += 10) {
        g.MOVETO_W(x, 0);
        g.LINETO_W(x, 100);
    }
    for (int y = 0; y <= 100; y += 10) {
        g.MOVETO_W(0, y);
        g.LINETO_W(100, y);
    }
    g.SETLINESTYLE(0xFFFF);
}

void LOADCOLORS(VecRef<int> COLOR_ORDER, int N) {
    // The remainder wraps the table, so series 14 gets index 0 and colour 3 again.
    for (int i = 1; i <= N; ++i) COLOR_ORDER(i) = SERIES_COLOURS[static_cast<std::size_t>((i - 1) % 13)];
}

void RESCALEN(MatRef<double> X, int LDX, int N, int M, VecRef<double> MINS, VecRef<double> MAXS) {
    assert(LDX == X.ld());
    (void)LDX;
    for (int i = 1; i <= N; ++i) {
        double lo = 999999999.0, hi = -999999999.0;
        for (int j = 1; j <= M; ++j) {
            double v = X(i, j);
            // A value that is not a number fails both tests, so it leaves the limits alone and
            // stays not a number after the scaling.
            if (v < lo) lo = v;
            if (v > hi) hi = v;
        }
        const double span = hi - lo;
        // For a row 2, 4, 6 with targets 5 and 95, span is 4 and the 4 becomes 2 * 90 / 4 + 5 =
        // 50.
        for (int j = 1; j <= M; ++j) {
            if (span == 0)
                X(i, j) = 0.5 * (MINS(i) + MAXS(i));  // no span: the middle of the target range
            else
                X(i, j) = (X(i, j) - lo) * (MAXS(i) - MINS(i)) / span + MINS(i);
        }
        // The old limits may replace the targets only now, since the loop above reads MINS(i) and
        // MAXS(i) for every column.
        MINS(i) = lo;
        MAXS(i) = hi;
    }
}

std::string axis_label(double value) { return fmt_fixed(value, 8, 2) + "    "; }

void DRAW_AXES(GraphContext& gc, std::string_view XNAME, VecRef<const std::string> YNAME, double XMIN, double XMAX,
               VecRef<const double> YMIN, VecRef<const double> YMAX, int COLOR, int NXT, int NYT, bool TICKS,
               int NY) {
    Graphics& g = gc.g;
    std::vector<int> colours(static_cast<std::size_t>(std::max(NY, 0)));
    LOADCOLORS(vec_ref(colours), NY);
    g.SETGTEXTROTATION(0);
    g.SETCOLOR(COLOR);
    g.SETFONT("h12");
    g.MOVETO_W(40, 5);
    g.OUTGTEXT(pad_right(XNAME, 12));

    g.SETFONT("h8");
    auto x_label = [&](double x, double value) {
        g.MOVETO_W(x, 2);
        g.OUTGTEXT(axis_label(value));
        if (TICKS) {
            g.MOVETO_W(x + 2.5, 2);
            g.LINETO_W(x + 0.5, 4.5);
        }
    };
    x_label(5, XMIN);
    for (int k = 1; k <= NXT; ++k) x_label(5 + k * (90 / (NXT + 1)), XMIN + k * (XMAX - XMIN) / (NXT + 1));
    x_label(95, XMAX);

    for (int w = 1; w <= NY; ++w) {
        // Each series has its own label column 10 units wide: x = 2 for the first, 12 for the
        // second.
        const double x = 10.0 * w - 8;
        g.MOVETO_W(x, 5);
        g.OUTGTEXT(axis_label(YMIN(w)));
        g.MOVETO_W(x, 95);
        g.OUTGTEXT(axis_label(YMAX(w)));
        // Odd series get one inner label fewer, so neighbouring columns are staggered: with NYT =
        // 4 series 1 has labels at 27.5, 50 and 72.5, series 2 at 23, 41, 59 and 77. With NYT = 0
        // n is -1 or 0 and the loop does not run, so n + 1 = 0 is never divided by.
        const int n = NYT - (w % 2);
        for (int k = 1; k <= n; ++k) {
            g.MOVETO_W(x, 5 + k * 90.0 / (n + 1));
            g.OUTGTEXT(axis_label(YMIN(w) + k * (YMAX(w) - YMIN(w)) / (n + 1)));
        }
        if (NY > 1) g.SETCOLOR(colours[static_cast<std::size_t>(w - 1)]);
        g.SETFONT("h12");
        g.SETGTEXTROTATION(900);
        g.MOVETO_W(x, (w % 2 == 1) ? 35 : 55);
        g.OUTGTEXT(pad_right(YNAME(w), 12));
        g.SETGTEXTROTATION(0);
        // The name changed colour and font, and the next series' number labels need COLOR and "h8"
        // again.
        if (NY > 1) {
            g.SETCOLOR(COLOR);
            g.SETFONT("h8");
        }
    }
}

void ENDPROGRAM(GraphContext& gc, bool WAIT, std::string_view TAG, double VALUE, bool CONFIGOK, WindowConfig& WC) {
    if (WAIT)
        wait_for_enter(gc);
    else
        gc.g.show();
    if (!CONFIGOK) {
        WC.numtextcols = -1;
        WC.numtextrows = -1;
        WC.mode = 128;
    }
    const std::string NAMEVER = pad_right(TAG, 4) + " " + fmt_fixed(VALUE, 4, 2);
    WC.title = pad_right(NAMEVER, 80);
    bool gave_up = false;
    // The same request is repeated until it succeeds; the hundredth failure reports message 249
    // and leaves the loop, and the text cursor is then not switched back on.
    for (int failures = 0; !gc.g.SETWINDOWCONFIG(WC);) {
        gc.io.log(ff("At least one setwindowconfig failure...."));
        if (++failures == 100) {
            bool own = false;
            ERRMESS(gc.io, 249, own);
            gave_up = true;
            break;
        }
    }
    if (!gave_up) gc.g.DISPLAYCURSOR(1);
}

}  // namespace quor
