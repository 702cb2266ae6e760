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
        // Every pair stands at one distance: one mean for the whole curve.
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
            io.both(ff("Problem in smoothing routine"));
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
        SMOOTH(1, k) = spread ? 100.0 * (LIST(2, k) - dmin) / (dmax - dmin) : 50.0;
        SMOOTH(2, k) = LIST(1, k) * 45.0 + 50.0;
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
    if (status != ALLOC_OK) ALLERR(io, status, ignored, r.STEPNAME);
}

// The pair list LIST(1..2, 1..NLISTED) of the `selected` pairs MASK selects
// over rows 1..n, sorted by distance, with its smallest and largest distance.
// The line forms hold just those pairs. False after an allocation failure
// (reported).
bool build_pair_list(StepContext& s, int n, int selected, int& NLISTED, double& dmin, double& dmax) {
    Run& r = s.run;
    Io& io = s.io;
    const int room = std::max(1, selected);
    Vec<double> GAMLINE, DISTLINE;
    int status = GAMLINE.allocate(room);
    if (status == ALLOC_OK) status = DISTLINE.allocate(room);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        return false;
    }
    int ndist = 0, ngam = 0;
    MAT2LINM(io, r.DIST, n, n, r.DIST.ld(), DISTLINE, r.DEBUGDO, true, false, ndist, r.MASK);
    MAT2LINM(io, r.GAM, n, n, r.GAM.ld(), GAMLINE, r.DEBUGDO, true, false, ngam, r.MASK);
    NLISTED = 0;
    STRIPMISS2(DISTLINE, GAMLINE, std::min(ndist, ngam), NLISTED, r.MISSING);

    if (!r.LIST.allocated() || r.LIST.ncd() < NLISTED) {
        r.LIST.release();
        status = r.LIST.allocate(2, std::max(1, NLISTED));
        if (status != ALLOC_OK) {
            ALLERR(io, status, r.IERR, r.STEPNAME);
            return false;
        }
    }
    dmin = 999999999999.0;
    dmax = 0.0;
    for (int k = 1; k <= NLISTED; ++k) {
        r.LIST(1, k) = GAMLINE(k);
        r.LIST(2, k) = r.LOG ? std::log(DISTLINE(k) + 1.0) : DISTLINE(k);
        if (r.LIST(2, k) < dmin) dmin = r.LIST(2, k);
        if (r.LIST(2, k) > dmax) dmax = r.LIST(2, k);
    }
    REALSORT2(r.LIST, NLISTED);

    if (r.SPIT) {
        io.log(ff(r.LOG ? "            Corr-Func            Log-Distance" : "            Corr-Func                Distance"));
        for (int k = 1; k <= NLISTED; ++k)
            io.log(" " + fmt_fixed(r.LIST(1, k), 20, 5) + "     " + fmt_fixed(r.LIST(2, k), 20, 5));
    }
    release_reported(io, DISTLINE, r);
    release_reported(io, GAMLINE, r);
    return true;
}

// With MOVE and RETAIN the curve just drawn joins the kept curves; beyond
// five the oldest goes.
void keep_slice_curve(Run& r, int t) {
    r.NSAVED += 1;
    if (r.NSAVED > NLINES_KEPT - 1) {
        for (int k = 1; k <= NLINES_KEPT - 2; ++k) {
            for (int p = 1; p <= MAXLINEPTS; ++p) r.SAVE_LINE(k, p) = r.SAVE_LINE(k + 1, p);
            r.SAVE_NAME[static_cast<std::size_t>(k - 1)] = r.SAVE_NAME[static_cast<std::size_t>(k)];
        }
        r.NSAVED = NLINES_KEPT - 1;
    }
    for (int p = 1; p <= MAXLINEPTS; ++p) r.SAVE_LINE(r.NSAVED, p) = r.SAVE_LINE(NLINES_KEPT, p);
    r.SAVE_NAME[static_cast<std::size_t>(r.NSAVED - 1)] = slice_name(r.TIMES(t));
}

}  // namespace

StepResult correlation_curve(StepContext& s, int t, int N, int NSELECTED) {
    Run& r = s.run;
    Io& io = s.io;
    int NLISTED = 0;
    double dmin = 0.0, dmax = 0.0;
    if (!build_pair_list(s, N, NSELECTED, NLISTED, dmin, dmax)) return StepResult::abandon;
    if (r.RUSH) return StepResult::ok;

    r.STEPNAME = "Smoothing";
    Vec<double> smooth_store;
    int status = smooth_store.allocate(2 * std::max(r.NPTS, NLISTED));
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        return StepResult::abandon;
    }
    MatRef<double> SMOOTH(smooth_store.data(), 2, std::max(r.NPTS, NLISTED));
    if (r.NPTS > MAXBINS) {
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

    bin_means(io, r.LIST, NLISTED, dmin, dmax, r.NPTS, SMOOTH);
    if (!fill_gaps(SMOOTH, r.NPTS)) {
        io.log_window(ff("No pairs to smooth; no correlation graph is drawn."));
        return StepResult::ok;
    }
    Mat<double> SMOOTHED;
    status = SMOOTHED.allocate(2, MAXBINS);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        return StepResult::abandon;
    }
    const int half_width = r.NPTS / r.KERNEL;
    kernel_passes(SMOOTH, SMOOTHED, r.NPTS, half_width, r.TEXTURE, r.SAVE_LINE);
    raw_points(r.LIST, NLISTED, dmin, dmax, SMOOTH);

    r.SAVE_NAME[NLINES_KEPT - 1] = r.MOVE ? slice_name(r.TIMES(t)) : std::string(8, ' ');
    GraphContext gc{io, s.graphics, s.platform.clock};
    int maxx = r.MAXX, maxy = r.MAXY;
    const bool wait = !(r.MOVE && !r.SLOW);
    GRAPHIT(gc, SMOOTHED, SMOOTH, r.NPTS, NLISTED, r.CAPTUREREQ, r.FIRSTGRAPH, maxx, maxy, r.CROP, r.LOCK,
            std::min(dmin, dmax), dmax, r.SAVE_LINE, MAXLINEPTS, vec_ref(r.SAVE_NAME), r.NSAVED, r.HIDE, r.VERSION,
            r.WINCONFIGOK, r.WINCONFIG, wait, r.CLIP, half_width);
    r.MAXX = static_cast<std::int16_t>(maxx);
    r.MAXY = static_cast<std::int16_t>(maxy);
    release_reported(io, smooth_store, r);

    if (r.MOVE && r.RETAIN) keep_slice_curve(r, t);
    return StepResult::ok;
}

}  // namespace quor
