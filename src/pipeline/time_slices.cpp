/*
 * Decides which units and pairs fall inside a time window, gives each unit its time, and draws the
 * trends once the slices are done. The two window tests share one check for a usable time, so a
 * missing or NaN time puts a unit or pair outside. The summary reads the results stored per slice,
 * so those must be filled before it is called.
 */
#include "pipeline/time_slices.h"

#include <cmath>
#include <string>
#include <vector>

#include "console/choosers.h"
#include "console/prompts.h"
#include "console/text.h"
#include "console/word_matching.h"
#include "graphics/trend_plot.h"
#include "matrix/allerr.h"
#include "pipeline/analysis_steps.h"
#include "platform/number_text.h"
#include "relations/time_trends.h"

namespace quor {

bool is_time(double t, double missing) { return t != missing && !std::isnan(t); }

bool inside_slice(double unit_time, double slice_time, double window, double missing) {
    if (!is_time(unit_time, missing)) return false;
    // With a window of 2, a unit at 12.9 is inside the slice at 10, since 2.9 is cut to 2; a unit
    // at 13 is outside.
    return !(std::trunc(std::fabs(unit_time - slice_time)) > window);
}

bool inside_pair_window(double ti, double tj, double window, double missing) {
    if (!is_time(ti, missing) || !is_time(tj, missing)) return false;
    // No cut to whole numbers here: times 2.9 apart fail a window of 2.
    return !(std::fabs(ti - tj) > window);
}

void unit_times(const Run& r, VecRef<double> UNIT_TIME) {
    const int n = UNIT_TIME.size();
    // Filled first, because every path below skips units it finds no time for.
    for (int u = 1; u <= n; ++u) UNIT_TIME(u) = r.fixed.MISSING;
    if (!correlation_at_case_level(r)) {
        if (r.slices.TIMEBYUNIT) {
            for (int u = 1; u <= n && u <= r.slices.TIME.size(); ++u) UNIT_TIME(u) = r.slices.TIME(u);
            return;
        }
        // Walking the cases backwards leaves each group with its first case's time.
        for (int i = std::min(r.data.NCASES, r.slices.TIME.size()); i >= 1; --i) {
            const int g = r.data.FIXGPID(i);
            if (g >= 1 && g <= n) UNIT_TIME(g) = r.slices.TIME(i);
        }
        return;
    }
    for (int i = 1; i <= n && i <= r.slices.TIME.size(); ++i) {
        if (!r.slices.TIMEBYUNIT) {
            UNIT_TIME(i) = r.slices.TIME(i);
        } else {
            // A case beyond the end of FIXGPID gets group 0, which fails the range test and leaves
            // its time missing.
            const int g = i <= r.data.FIXGPID.size() ? r.data.FIXGPID(i) : 0;
            if (g >= 1 && g <= r.slices.TIME.size()) UNIT_TIME(i) = r.slices.TIME(g);
        }
    }
}

// The trend summary.
void time_slice_summary(StepContext& s, VecRef<const bool> RECORDED) {
    Run& r = s.run;
    Io& io = s.io;
    if (!(r.file.MOVE && r.settings.SUMMARY)) return;
    constexpr int NPOINTS = 500;
    constexpr int NSERIES = 4;
    constexpr int ROWS = 5;

    std::vector<int> slices;
    for (int t = 1; t <= RECORDED.size(); ++t)
        if (RECORDED(t)) slices.push_back(t);
    if (slices.size() < 2) {
        io.log_window(ff("A trend summary needs at least two time slices with results; none is drawn."));
        return;
    }
    const int n = static_cast<int>(slices.size());
    Mat<double> control, stretched;
    int status = control.allocate(ROWS, n);
    if (status == ALLOC_OK) status = stretched.allocate(ROWS, NPOINTS);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return;
    }
    // Recorded slices are closed up: if slices 2, 5 and 6 have results, they fill columns 1, 2 and
    // 3.
    for (int c = 1; c <= n; ++c)
        for (int row = 1; row <= NSERIES; ++row)
            control(row, c) = r.slices.TIMERESULTS(row, slices[static_cast<std::size_t>(c - 1)]);
    INTERPOLATE(control, ROWS, NSERIES, n, n, NPOINTS, stretched);

    // The order must match rows 1 to 4 of TIMERESULTS.
    std::vector<std::string> names = {pad_right("Pairs", 12), pad_right("Range", 12), pad_right("Std. Effect", 12),
                                      pad_right("Strength", 12)};
    GraphContext gc{io, s.graphics, s.platform.clock, s.platform.files};
    TrendPlotArgs trends;
    trends.LISTS = stretched;
    trends.NVAR = NSERIES;
    trends.NT = NPOINTS;
    // The slice numbers were gathered in ascending order, so front and back are the first and last
    // recorded slices.
    trends.XMIN = r.slices.TIMES(slices.front());
    trends.XMAX = r.slices.TIMES(slices.back());
    trends.VNAME = vec_ref(names);
    trends.VERSION = r.fixed.VERSION;
    trends.CONFIGOK = r.window.WINCONFIGOK;
    trends.DOTSIZE = static_cast<double>(0.3f);
    trends.WC = r.window.WINCONFIG;
    DRAWTRENDS(gc, trends);
    r.window.WINCONFIG = trends.WC;
    // Only ever set here, so an earlier error is not cleared by a successful plot.
    if (trends.STATUS != 0) r.IERR = true;
    r.graph.NSAVED = 0;
}

}  // namespace quor
