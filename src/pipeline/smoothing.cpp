#include "pipeline/smoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/correlation_graph.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "matrix/sorts.h"
#include "platform/number_text.h"
#include "relations/line_form.h"

namespace quor {

int bins_for_window(int maxx) { return std::clamp(maxx, 2, MAXBINS); }

void bin_means(Io& io, MatRef<const double> LIST, int NLISTED, double dmin, double dmax, int NPTS,
               MatRef<double> SMOOTH) {
    for (int b = 1; b <= NPTS; ++b) {
        SMOOTH(1, b) = b;
        SMOOTH(2, b) = EMPTY_BIN;
    }
    if (NLISTED < 1) return;
    if (!(dmax > dmin)) {
        // Every pair stands at one distance: the bins have no width, the first
        // takes every record and the list runs out before the second, which
        // is said as for any list that runs out early; the curve is the one
        // mean of all the correlations.
        if (NPTS > 1) io.window_log(ff("Problem in smoothing routine"));
        double sum = 0.0;
        for (int k = 1; k <= NLISTED; ++k) sum += LIST(1, k);
        for (int b = 1; b <= NPTS; ++b) SMOOTH(2, b) = sum / NLISTED;
        return;
    }
    const double width = (dmax - dmin) / NPTS;
    int ii = 1;
    for (int b = 1; b <= NPTS; ++b) {
        const double edge = b * width + dmin;
        double sum = 0.0;
        int count = 0;
        // The last bin takes what is left, whatever the rounding of its edge.
        while (ii <= NLISTED && (b == NPTS || !(LIST(2, ii) > edge))) {
            sum += LIST(1, ii);
            ++count;
            ++ii;
        }
        if (count > 0) SMOOTH(2, b) = sum / count;
        if (ii > NLISTED && b < NPTS) {
            io.window_log(ff("Problem in smoothing routine"));
            return;
        }
    }
}

bool fill_gaps(MatRef<double> SMOOTH, int NPTS) {
    std::vector<char> empty(static_cast<std::size_t>(NPTS) + 2, 1);
    int first = 0, last = 0;
    for (int b = 1; b <= NPTS; ++b) {
        if (SMOOTH(2, b) == EMPTY_BIN) continue;
        empty[static_cast<std::size_t>(b)] = 0;
        if (first == 0) first = b;
        last = b;
    }
    if (first == 0) return false;
    // The next bin above b that had a value before the filling.
    std::vector<int> next_valued(static_cast<std::size_t>(NPTS) + 2, 0);
    for (int b = NPTS; b >= 1; --b)
        next_valued[static_cast<std::size_t>(b)] = empty[static_cast<std::size_t>(b)] ? next_valued[static_cast<std::size_t>(b) + 1] : b;
    for (int b = 1; b <= NPTS; ++b) {
        if (!empty[static_cast<std::size_t>(b)]) continue;
        if (b < first) {
            SMOOTH(2, b) = SMOOTH(2, first);
        } else if (b > last) {
            SMOOTH(2, b) = SMOOTH(2, b - 1);
        } else {
            const int lo = b - 1;
            const int hi = next_valued[static_cast<std::size_t>(b)];
            SMOOTH(2, b) = SMOOTH(2, lo) + (SMOOTH(2, hi) - SMOOTH(2, lo)) / (hi - lo);
        }
    }
    return true;
}

void kernel_passes(MatRef<double> SMOOTH, MatRef<double> SMOOTHED, int NPTS, int HW, int TEXTURE,
                   MatRef<double> SAVE_LINE) {
    for (int p = 1; p <= TEXTURE; ++p) {
        for (int b = 1; b <= NPTS; ++b) {
            const int lo = std::max(1, b - HW);
            const int hi = std::min(b + HW, NPTS);
            double sum = 0.0;
            for (int k = lo; k <= hi; ++k) sum += SMOOTH(2, k);
            const double m = sum / (hi - lo + 1);
            SMOOTHED(2, b) = p == TEXTURE ? m * 45.0 + 50.0 : m;
            SMOOTHED(1, b) = SMOOTH(1, b);
            SAVE_LINE(NLINES_KEPT, b) = SMOOTHED(2, b);
        }
        if (TEXTURE >= 2) MATCOPY(SMOOTHED, SMOOTH, 2, 2, 2, NPTS);
    }
}

void raw_points(MatRef<const double> LIST, int NLISTED, double dmin, double dmax, MatRef<double> SMOOTH) {
    const bool spread = dmax > dmin;
    for (int k = 1; k <= NLISTED; ++k) {
        // Both values are read before either is written: SMOOTH may be LIST.
        const double c = LIST(1, k), d = LIST(2, k);
        SMOOTH(1, k) = spread ? 100.0 * (d - dmin) / (dmax - dmin) : 50.0;
        SMOOTH(2, k) = c * 45.0 + 50.0;
    }
}

std::string slice_name(double time) {
    if (std::isnan(time)) return "******  ";
    const double whole = std::trunc(std::clamp(time, -1.0e12, 1.0e12));
    return fmt_int(static_cast<long long>(whole), 6) + "  ";
}

namespace {

// Releases a work vector; a failure is reported and the step goes on.
void release_reported(Io& io, Vec<double>& v, Run& r) {
    int status = v.release();
    bool ignored = false;
    if (status != ALLOC_OK) ALLERR(io, status, ignored, r.record.STEPNAME);
}

// The pair list LIST(1..2, 1..NLISTED) of the `selected` pairs MASK selects
// over rows 1..n, from the line forms of DIST and GAM, with its smallest and
// largest distance. False after an allocation failure (reported).
bool list_from_line_forms(StepContext& s, int n, int selected, int& NLISTED, double& dmin, double& dmax) {
    Run& r = s.run;
    Io& io = s.io;
    const int room = std::max(1, selected);
    Vec<double> GAMLINE, DISTLINE;
    int status = GAMLINE.allocate(room);
    if (status == ALLOC_OK) status = DISTLINE.allocate(room);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return false;
    }
    // The pairs of the upper triangle, without the diagonal, under the mask.
    LineFormArgs dist;
    dist.MATRIX = r.pairs.DIST;
    dist.NROW = dist.NCOL = n;
    dist.SYMM = true;
    dist.DIAG = false;
    dist.VERBOSE = r.settings.DEBUGDO;
    dist.LINE = DISTLINE;
    LineFormArgs gam = dist;
    gam.MATRIX = r.pairs.GAM;
    gam.LINE = GAMLINE;
    MAT2LINM(io, dist, r.pairs.MASK);
    MAT2LINM(io, gam, r.pairs.MASK);
    NLISTED = 0;
    STRIPMISS2(DISTLINE, GAMLINE, std::min(dist.NLINE, gam.NLINE), NLISTED, r.fixed.MISSING);

    if (!r.pairs.LIST.allocated() || r.pairs.LIST.ncd() < NLISTED) {
        r.pairs.LIST.release();
        status = r.pairs.LIST.allocate(2, std::max(1, NLISTED));
        if (status != ALLOC_OK) {
            ALLERR(io, status, r.IERR, r.record.STEPNAME);
            return false;
        }
    }
    dmin = 999999999999.0;
    dmax = 0.0;
    for (int k = 1; k <= NLISTED; ++k) {
        r.pairs.LIST(1, k) = GAMLINE(k);
        r.pairs.LIST(2, k) = r.file.LOG ? std::log(DISTLINE(k) + 1.0) : DISTLINE(k);
        if (r.pairs.LIST(2, k) < dmin) dmin = r.pairs.LIST(2, k);
        if (r.pairs.LIST(2, k) > dmax) dmax = r.pairs.LIST(2, k);
    }
    release_reported(io, DISTLINE, r);
    release_reported(io, GAMLINE, r);
    return true;
}

// The pair list of the slice (from LISTED, or from the line forms), sorted
// by distance, with its smallest and largest distance. False after an
// allocation failure (reported).
bool build_pair_list(StepContext& s, int n, int selected, const PairList* LISTED, int& NLISTED, double& dmin,
                     double& dmax) {
    Run& r = s.run;
    Io& io = s.io;
    if (LISTED) {
        NLISTED = LISTED->NLISTED;
        dmin = LISTED->dmin;
        dmax = LISTED->dmax;
    } else if (!list_from_line_forms(s, n, selected, NLISTED, dmin, dmax)) {
        return false;
    }
    REALSORT2(r.pairs.LIST, NLISTED);

    if (r.settings.SPIT) {
        io.log(ff(r.file.LOG ? "            Corr-Func            Log-Distance"
                             : "            Corr-Func                Distance"));
        for (int k = 1; k <= NLISTED; ++k)
            io.log(" " + fmt_fixed(r.pairs.LIST(1, k), 20, 5) + "     " + fmt_fixed(r.pairs.LIST(2, k), 20, 5));
    }
    return true;
}

// With MOVE and RETAIN the curve just drawn joins the kept curves; beyond
// five the oldest goes.
void keep_slice_curve(Run& r, int t) {
    r.graph.NSAVED += 1;
    if (r.graph.NSAVED > NLINES_KEPT - 1) {
        for (int k = 1; k <= NLINES_KEPT - 2; ++k) {
            for (int p = 1; p <= MAXLINEPTS; ++p) r.graph.SAVE_LINE(k, p) = r.graph.SAVE_LINE(k + 1, p);
            r.graph.SAVE_NAME[static_cast<std::size_t>(k - 1)] = r.graph.SAVE_NAME[static_cast<std::size_t>(k)];
        }
        r.graph.NSAVED = NLINES_KEPT - 1;
    }
    for (int p = 1; p <= MAXLINEPTS; ++p) r.graph.SAVE_LINE(r.graph.NSAVED, p) = r.graph.SAVE_LINE(NLINES_KEPT, p);
    r.graph.SAVE_NAME[static_cast<std::size_t>(r.graph.NSAVED - 1)] = slice_name(r.slices.TIMES(t));
}

}  // namespace

StepResult correlation_curve(StepContext& s, int t, int N, int NSELECTED, const PairList* LISTED) {
    Run& r = s.run;
    Io& io = s.io;
    int NLISTED = 0;
    double dmin = 0.0, dmax = 0.0;
    if (!build_pair_list(s, N, NSELECTED, LISTED, NLISTED, dmin, dmax)) return StepResult::abandon;
    if (r.settings.RUSH) return StepResult::ok;

    r.record.STEPNAME = "Smoothing";
    // The bins take 2 x NPTS entries; the raw pairs' plot positions take the
    // place of the pair list itself, which the graph is the last to read.
    Vec<double> smooth_store;
    int status = smooth_store.allocate(2 * r.fixed.NPTS);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return StepResult::abandon;
    }
    MatRef<double> SMOOTH(smooth_store.data(), 2, r.fixed.NPTS);
    if (r.fixed.NPTS > MAXBINS) {
        const std::string over = ff("Number of points for computation exceeds maximum");
        const std::string aborted = ff("Analyses aborted.");
        io.log(over);
        io.log(aborted);
        io.window(over);
        io.window(aborted);
        return StepResult::abandon;
    }
    if (NLISTED == 0) {
        io.log_window(ff("No pairs to smooth; no correlation graph is drawn."));
        return StepResult::ok;
    }

    bin_means(io, r.pairs.LIST, NLISTED, dmin, dmax, r.fixed.NPTS, SMOOTH);
    if (!fill_gaps(SMOOTH, r.fixed.NPTS)) {
        io.log_window(ff("No pairs to smooth; no correlation graph is drawn."));
        return StepResult::ok;
    }
    Mat<double> SMOOTHED;
    status = SMOOTHED.allocate(2, MAXBINS);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return StepResult::abandon;
    }
    const int half_width = r.fixed.NPTS / r.settings.KERNEL;
    kernel_passes(SMOOTH, SMOOTHED, r.fixed.NPTS, half_width, r.settings.TEXTURE, r.graph.SAVE_LINE);
    MatRef<double> RAW(r.pairs.LIST.data(), 2, NLISTED);
    raw_points(RAW, NLISTED, dmin, dmax, RAW);

    r.graph.SAVE_NAME[NLINES_KEPT - 1] = r.file.MOVE ? slice_name(r.slices.TIMES(t)) : std::string(8, ' ');
    GraphContext gc{io, s.graphics, s.platform.clock, s.platform.files};
    CorrelationGraphArgs graph;
    graph.LIST = SMOOTHED;
    graph.LIST2 = RAW;
    graph.NPTS = r.fixed.NPTS;
    graph.NPAIRS = NLISTED;
    graph.XMIN = std::min(dmin, dmax);
    graph.XMAX = dmax;
    graph.SAVE_LINE = r.graph.SAVE_LINE;
    graph.SAVE_NAME = vec_ref(r.graph.SAVE_NAME);
    graph.NSAVED = r.graph.NSAVED;
    graph.HIDE = r.settings.HIDE;
    graph.CROP = r.settings.CROP;
    graph.LOCK = r.settings.LOCK;
    graph.CLIP = r.settings.CLIP;
    graph.HW = half_width;
    // The time slices of MOVE follow one another without a wait, unless SLOW.
    graph.WAIT = !(r.file.MOVE && !r.settings.SLOW);
    graph.VERSION = r.fixed.VERSION;
    graph.CONFIGOK = r.window.WINCONFIGOK;
    graph.CAPTURE = r.line.CAPTUREREQ;
    graph.FIRST = r.graph.FIRSTGRAPH;
    graph.MAXX = r.window.MAXX;
    graph.MAXY = r.window.MAXY;
    graph.WC = r.window.WINCONFIG;
    GRAPHIT(gc, graph);
    r.line.CAPTUREREQ = graph.CAPTURE;
    r.graph.FIRSTGRAPH = graph.FIRST;
    r.window.MAXX = static_cast<std::int16_t>(graph.MAXX);
    r.window.MAXY = static_cast<std::int16_t>(graph.MAXY);
    r.window.WINCONFIG = graph.WC;
    release_reported(io, smooth_store, r);

    if (r.file.MOVE && r.settings.RETAIN) keep_slice_curve(r, t);
    return StepResult::ok;
}

}  // namespace quor
