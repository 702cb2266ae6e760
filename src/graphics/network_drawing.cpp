/*
 * Draws a network as named points joined by plain or dashed ties with arrowheads. DRAWLINES checks
 * the array sizes, sets the viewport and window, registers the font and then draws the names
 * before the ties. DRAWMAT goes through the pairs of points and hands each tied pair to draw_tie,
 * which takes the geometry from tie_between and passes it on to the dash and arrowhead routines.
 * The number of points settles the dot radius, the font and the gap at the line ends.
 */
#include "graphics/network_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/text.h"
#include "graphics/graph_frame.h"
#include "platform/number_text.h"

namespace quor {

bool fill_screen_size(Graphics& g, ScreenSize& screen) {
    int rows = 0, cols = 0, maxx = 0, maxy = 0, status = 0;
    SCREENINFO(g, rows, cols, maxx, maxy, status);
    if (status != 0) return false;
    auto pixels = [](int largest) {
        // Clamping comes before the narrowing, so a window wider than 32767 pixels is held there
        // instead of wrapping to a negative size.
        return static_cast<std::int16_t>(std::clamp(largest + 1, 0, static_cast<int>(INT16_MAX)));
    };
    screen.width = pixels(maxx);
    screen.height = pixels(maxy);
    return true;
}

namespace {

std::int16_t scale_coordinate(std::int16_t size, std::int16_t V) {
    const float per_unit = static_cast<float>(size) / 1000.0f;
    // With size 640 and V = 500 this is 320 + 0.5, cut to 320. The clamp below matters for large
    // input: 32767 on a size of 32767 would exceed a million.
    const float v = std::trunc(static_cast<float>(V) * per_unit + 0.5f);
    return static_cast<std::int16_t>(std::clamp(v, static_cast<float>(INT16_MIN), static_cast<float>(INT16_MAX)));
}

// Whether N points fit the position matrix (and a tie matrix, when given).
bool points_fit(int N, MatRef<const int> POSMAT, const MatRef<const int>* ties = nullptr) {
    // Two rows are needed because y is in row 1 and x in row 2. N = 0 passes here, so callers that
    // divide by N test for it themselves.
    if (N < 0 || POSMAT.ld() < 2 || POSMAT.ncd() < N) return false;
    return !ties || (ties->ld() >= N && ties->ncd() >= N);
}

// N must be at least 1. The radius is 1 for 4 points and 0.2 for 100, which keeps the total area
// of the dots the same for every N.
double dot_radius(int N) { return std::sqrt(100.0 / N) / 5.0; }

void draw_dot(Graphics& g, MatRef<const int> POSMAT, int i, double r) {
    const double x = POSMAT(2, i), y = POSMAT(1, i);
    g.ELLIPSE_W(GFILLINTERIOR, x - r, y - r, x + r, y + r);
}

}  // namespace

std::int16_t NEWX(const ScreenSize& screen, std::int16_t V) { return scale_coordinate(screen.width, V); }
std::int16_t NEWY(const ScreenSize& screen, std::int16_t V) { return scale_coordinate(screen.height, V); }

void DRAWDOTS(Graphics& g, MatRef<const int> POSMAT, int N, int /*LD*/, int COLOR) {
    if (N < 1 || !points_fit(N, POSMAT)) return;
    g.SETCOLOR(COLOR);
    const double r = dot_radius(N);
    for (int i = 1; i <= N; ++i) draw_dot(g, POSMAT, i, r);
}

namespace {

struct TieStyle {
    double angle, headlen, gap;
    bool dashed;
};

// One tie from point i to point j, seen from i: its direction and ends.
struct Tie {
    double xi, yi, xj, yj;
    double theta;  // the angle of the slope
    double cos_t, sin_t;
    double sigma, tau;  // -1 when i lies left of (below) j, else 1
    double x0, y0, x1, y1;
};

// Shortens the line by gap at both ends. For i at (10, 20), j at (40, 60) and gap 5, the cosine is
// 0.6, the sine 0.8 and sigma -1, so the line runs from (13, 24) to (37, 56).
Tie tie_between(MatRef<const int> POSMAT, int i, int j, double gap) {
    Tie t;
    t.xi = POSMAT(2, i);
    t.yi = POSMAT(1, i);
    t.xj = POSMAT(2, j);
    t.yj = POSMAT(1, j);
    // Points one above the other get a steep slope instead of a division by 0.
    const double slope = t.xi == t.xj ? (t.yi - t.yj) * 100.0 : (t.yj - t.yi) / (t.xj - t.xi);
    t.theta = std::atan(slope);
    t.cos_t = std::cos(t.theta);
    t.sin_t = std::sin(t.theta);
    // Equal x values give sigma 1, which is why the slope for that case is taken from i minus j:
    // with i at y 80 above j at y 20, theta is close to a right angle and y0 falls about gap below
    // 80, towards j.
    t.sigma = t.xi < t.xj ? -1.0 : 1.0;
    t.tau = t.yi < t.yj ? -1.0 : 1.0;
    t.x0 = t.xi - gap * t.sigma * t.cos_t;
    t.y0 = t.yi - gap * t.sigma * t.sin_t;
    t.x1 = t.xj + gap * t.sigma * t.cos_t;
    t.y1 = t.yj + gap * t.sigma * t.sin_t;
    return t;
}

// Dashes of 3 units and gaps of 3 from 2 gaps beyond point i towards point j,
// until the start of a dash has passed the gap before j; one dash at least.
void draw_dashes(Graphics& g, const Tie& t, double gap) {
    // The arctangent covers only half the circle, so -sigma turns the slope's direction into the
    // one from i to j.
    const double dx = -t.sigma * t.cos_t, dy = -t.sigma * t.sin_t;
    double px = t.xi - 2.0 * gap * t.sigma * t.cos_t, py = t.yi - 2.0 * gap * t.sigma * t.sin_t;
    // The end is tested on the coordinate that changes more, since the other may hardly move. On a
    // level tie from x = 10 to 40 with gap 2, dashes start at 14, 20, 26 and 32; the next start,
    // 38, is no longer below 40 - 2 and ends the loop.
    const bool along_x = std::fabs(t.xj - t.xi) > std::fabs(t.yj - t.yi);
    auto going_on = [&] {
        if (along_x) return t.sigma > 0 ? px > t.xj + gap : px < t.xj - gap;
        return t.tau > 0 ? py > t.yj + gap : py < t.yj - gap;
    };
    do {
        g.MOVETO_W(px, py);
        g.LINETO_W(px + 3.0 * dx, py + 3.0 * dy);
        px += 6.0 * dx;
        py += 6.0 * dy;
    } while (going_on());
}

// The outline of an arrowhead with its tip at (x, y), its sides running back
// along k times the tie's direction.
void draw_arrowhead(Graphics& g, const Tie& t, double x, double y, double k, const TieStyle& s) {
    // The two sides leave the tip at the tie's angle plus and minus the half-angle; the sign of k
    // decides which way along the line they run.
    const double a = t.theta + s.angle, b = t.theta - s.angle;
    g.MOVETO_W(x, y);
    g.LINETO_W(x + s.headlen * k * std::cos(a), y + s.headlen * k * std::sin(a));
    g.LINETO_W(x + s.headlen * k * std::cos(b), y + s.headlen * k * std::sin(b));
    g.LINETO_W(x, y);
}

void draw_tie(Graphics& g, MatRef<const int> MATRIX, MatRef<const int> POSMAT, int i, int j, const TieStyle& s) {
    const Tie t = tie_between(POSMAT, i, j, s.gap);
    if (s.dashed) {
        draw_dashes(g, t, s.gap);
    } else {
        g.MOVETO_W(t.x0, t.y0);
        g.LINETO_W(t.x1, t.y1);
    }
    // Entry (j, i) is a tie towards i, so its head sits at i's end and opens towards j. When both
    // entries are set the one line carries two heads.
    if (MATRIX(j, i) > 0) draw_arrowhead(g, t, t.x0, t.y0, -t.sigma, s);
    if (MATRIX(i, j) > 0) draw_arrowhead(g, t, t.x1, t.y1, t.sigma, s);
}

}  // namespace

void DRAWMAT(Graphics& g, MatRef<const int> MATRIX, int N, MatRef<const int> POSMAT, int COLOR, double ANGLE,
             double HEADLEN, int /*LD*/, bool DASHED, double GAP, bool DOTS, int DOTCOLOR) {
    if (N < 1 || !points_fit(N, POSMAT, &MATRIX)) return;
    const TieStyle style{ANGLE, HEADLEN, GAP, DASHED};
    const double r = dot_radius(N);
    for (int i = 1; i <= N; ++i) {
        if (DOTS) {
            g.SETCOLOR(DOTCOLOR);
            draw_dot(g, POSMAT, i, r);
        }
        g.SETCOLOR(COLOR);
        // Starting at i + 1 draws each pair once and leaves out the diagonal, so a tie from a
        // point to itself is not shown.
        for (int j = i + 1; j <= N; ++j)
            if (MATRIX(i, j) > 0 || MATRIX(j, i) > 0) draw_tie(g, MATRIX, POSMAT, i, j, style);
    }
}

namespace {

struct NameFont {
    int most_points;  // the last point count of the row
    const char* font;
    double gap;
};

// The rows must stay in ascending order of most_points, because the first one that holds n is
// taken: 4 points get "h28", 10 get "h18" with gap 2. The last row accepts any int.
constexpr NameFont NAME_FONTS[] = {
    {4, "h28", 3.0},  {9, "h22", 2.5},  {14, "h18", 2.0},
    {21, "h15", 1.5}, {34, "h12", 1.0}, {std::numeric_limits<int>::max(), "h10", 0.5},
};

const NameFont& name_font(int n) {
    for (const NameFont& f : NAME_FONTS)
        if (n <= f.most_points) return f;
    return NAME_FONTS[std::size(NAME_FONTS) - 1];
}

constexpr int NAME_COLOUR = 14;
constexpr int FIRST_TIES_COLOUR = 2;
constexpr int SECOND_TIES_COLOUR = 4;

struct Network {
    GraphContext& gc;
    MatRef<const int> POSMAT;
    VecRef<const std::string> NAMES;
    int N;
};

void draw_text_at(Graphics& g, double x, double y, std::string_view text) {
    g.MOVETO_W(x, y);
    g.OUTGTEXT(text);
}

// The names of the points, a name near the right edge moved in to x = 90.
void draw_names(Network& net, const NameFont& f) {
    Graphics& g = net.gc.g;
    g.SETFONT(f.font);
    for (int i = 1; i <= net.N; ++i) {
        double x = net.POSMAT(2, i);
        if (x > 95) x = 90;
        g.SETCOLOR(NAME_COLOUR);
        // The text starts a little left of the point, in step with the font: 1.2 units for the gap
        // of 3.
        draw_text_at(g, x - f.gap / 2.5, net.POSMAT(1, i), fixed_text(net.NAMES(i), 12));
    }
}

}  // namespace

void DRAWLINES(GraphContext& gc, const ScreenSize& screen, NetworkArgs& a) {
    // Set first so that both early returns report failure; it becomes 0 only after the font is
    // registered.
    a.STATUS = -1;
    const int N = a.N;
    if (!points_fit(N, a.POSMAT, &a.MATRIX) || a.NAMES.size() < N || (a.SECOND && !points_fit(N, a.POSMAT, &a.MATRIX2)))
        return;
    Graphics& g = gc.g;
    g.SETVIEWPORT(20, 0, screen.width, screen.height - 20);
    g.SETWINDOW(true, 0, 0, 100, 100);
    g.SETCOLOR(FIRST_TIES_COLOUR);
    g.RECTANGLE_W(GBORDER, 0, 0, 100, 100);
    if (g.REGISTERFONTS("helvb.fon") < 0) {
        gc.io.window_log(ff("ERROR--can't find fonts."));
        return;
    }
    a.STATUS = 0;
    g.SETFONT("h18");
    g.SETCOLOR(NAME_COLOUR);
    draw_text_at(g, 5, 10, fixed_text(a.TITLE, 12));
    if (a.SUBTITLES) {
        g.SETFONT("h12");
        draw_text_at(g, 40, 5, fixed_text(a.XLABEL, 8));
        draw_text_at(g, 5, 50, fixed_text(a.YLABEL, 8));
    }
    Network net{gc, a.POSMAT, a.NAMES, N};
    const NameFont& f = name_font(N);
    draw_names(net, f);
    DRAWMAT(g, a.MATRIX, N, a.POSMAT, FIRST_TIES_COLOUR, a.ANGLE, a.HEADLEN, a.MATRIX.ld(), false, f.gap, false, 0);
    // MATRIX2 is size-checked only with SECOND, so it may be read only here. Drawn last, its
    // dashes lie over the plain line of a pair tied in both matrices.
    if (a.SECOND)
        DRAWMAT(g, a.MATRIX2, N, a.POSMAT, SECOND_TIES_COLOUR, a.ANGLE, a.HEADLEN, a.MATRIX2.ld(), true, f.gap, false,
                0);
}

}  // namespace quor
