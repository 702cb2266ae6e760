/*
 * Reduces the coefficients estimated for the units to a few figures per coefficient row: extremes,
 * centre, spread and bounds. slope_statistics takes the rows of BMAIN one by one, has
 * summarise_slopes work out the figures, stores all but the extremes in the model and prints each
 * row. BOX decides whether centre and spread are median and range or mean and variance.
 * slope_spread gives the spread alone, without printing a row.
 */
#include "pipeline/slope_statistics.h"

#include <cmath>

#include "console/text.h"
#include "matrix/copies.h"
#include "platform/number_text.h"
#include "stats/descriptive_stats.h"

namespace quor {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

void print_row(Io& io, bool box, const std::string& name, const SlopeSummary& f) {
    io.window_log(" Slopes for variable " + fixed_text(name, 8) + " went from " + fmt_fixed(f.smallest, 15, 8) +
                  " to " + fmt_fixed(f.largest, 15, 8) + (box ? " with a median of " : " with a mean of ") +
                  fmt_fixed(f.centre, 15, 8) + (box ? " and a range of " : " and a variance of ") +
                  fmt_fixed(f.spread, 15, 8));
}

// Mean, variance and bounds of the present estimates (the outlier left out
// under CUTOUTLIERS); what fewer than two cannot give stays MISSING.
void mean_and_variance(StepContext& s, VecRef<double> UNITVEC, SlopeSummary& f) {
    const Run& r = s.run;
    const double missing = r.fixed.MISSING;
    int n = r.data.NUNITS;
    if (r.record.CUTOUTLIERS) CUT_OUT(s.io, UNITVEC, n, missing);
    double mean = missing, median = missing, sd = missing, var = missing;
    int nvalid = 0;
    MEAN_MED_SD(s.io, UNITVEC, n, mean, median, sd, nvalid, var, missing, true);
    f.centre = nvalid >= 1 ? mean : missing;
    // A variance beyond the range of a double cannot be formed either.
    if (nvalid < 2 || !std::isfinite(var)) {
        // A single estimate still has a mean, so centre stays; the other three are overwritten
        // because MINMAXMISS was already handed them to fill.
        f.spread = f.low = f.high = missing;
        return;
    }
    f.spread = var;
    // With mean 1 and sd 2 the bounds are about -1.83 and 3.83.
    f.low = mean - sd * kSqrt2;
    f.high = sd * kSqrt2 + mean;
}

}  // namespace

SlopeSummary summarise_slopes(StepContext& s, VecRef<double> UNITVEC, bool warn) {
    const Run& r = s.run;
    const double missing = r.fixed.MISSING;
    const int nunits = r.data.NUNITS;
    SlopeSummary f{missing, missing, missing, missing, missing, missing};
    bool present = false;
    for (int J = 1; J <= nunits && !present; ++J) present = UNITVEC(J) != missing;
    // Without an estimate nothing can be formed.
    if (!present) return f;
    bool flag = false;
    // Runs with or without BOX, since smallest and largest come only from here. It precedes
    // CUT_OUT, so the extremes still cover an outlier that the mean and variance leave out.
    MINMAXMISS(s.io, UNITVEC, nunits, f.smallest, f.largest, r.settings.BOXFRAC, f.low, f.high, f.spread, f.centre,
               missing, flag);
    if (!r.settings.BOX) {
        mean_and_variance(s, UNITVEC, f);
    } else if (flag && warn) {
        s.io.window_log(ff("You might have too few cases to use BOX."));
        s.io.window_log(ff("Check your data and results carefully."));
    }
    return f;
}

// Must stay in step with summarise_slopes: the permutation test counts spreads strictly below
// VARIANCE, so even a rounding difference could change a p-value.
double slope_spread(StepContext& s, VecRef<double> UNITVEC) {
    const Run& r = s.run;
    if (r.settings.BOX) return summarise_slopes(s, UNITVEC, false).spread;
    const double missing = r.fixed.MISSING;
    int n = r.data.NUNITS;
    bool present = false;
    for (int J = 1; J <= n && !present; ++J) present = UNITVEC(J) != missing;
    if (!present) return missing;
    if (r.record.CUTOUTLIERS) CUT_OUT(s.io, UNITVEC, n, missing);
    // MEAN_MED_SD's variance: MEANSD over the present values in index order.
    double mean = missing, sd = missing, var = missing;
    int nvalid = 0;
    for (int J = 1; J <= n; ++J) nvalid += UNITVEC(J) != missing;
    MEANSD(s.io, UNITVEC, n, mean, sd, var, missing, true);
    return nvalid >= 2 && std::isfinite(var) ? var : missing;
}

void slope_statistics(StepContext& s) {
    Run& r = s.run;
    ModelState& m = r.model;
    Vec<double> UNITVEC(MAXUNITS, 0.0);
    int k = 0;
    // Each call moves k to the next row of BMAIN, so the calls must follow its row order. With
    // variables 1 and 3 of 3 marked in IVDO, they take rows 1 and 2, the constant row 3, and
    // NSLOPES becomes 3.
    auto row = [&](const std::string& name, bool warn) {
        ++k;
        EXTRACT(UNITVEC, m.BMAIN, m.BMAIN.ld(), r.data.NUNITS, m.BMAIN.ld(), MAXUNITS, k, true);
        const SlopeSummary f = summarise_slopes(s, UNITVEC, warn);
        m.VARIANCE(k) = f.spread;
        m.LOWBOUND(k) = f.low;
        m.HIGHBOUND(k) = f.high;
        m.MIDPOINT(k) = f.centre;
        print_row(s.io, r.settings.BOX, name, f);
    };
    for (int i = 1; i <= r.data.NVARS; ++i)
        if (m.IVDO(i)) row(r.data.VARNAME[static_cast<std::size_t>(i - 1)].substr(0, 8), true);
    row("constant", false);
    m.NSLOPES = k;
}

}  // namespace quor
