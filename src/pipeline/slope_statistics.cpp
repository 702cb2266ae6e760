#include "pipeline/slope_statistics.h"

#include "console/text.h"
#include "matrix/copies.h"
#include "platform/number_text.h"
#include "stats/descriptive_stats.h"

namespace quor {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

// What one coefficient row prints: the smallest and largest estimate, the
// centre and the spread.
struct RowFigures {
    double smallest, largest, centre, spread;
};

void print_row(Io& io, bool box, const std::string& name, const RowFigures& f) {
    io.both(" Slopes for variable " + fixed_text(name, 8) + " went from " + fmt_fixed(f.smallest, 15, 8) + " to " +
            fmt_fixed(f.largest, 15, 8) + (box ? " with a median of " : " with a mean of ") +
            fmt_fixed(f.centre, 15, 8) + (box ? " and a range of " : " and a variance of ") +
            fmt_fixed(f.spread, 15, 8));
}

struct Summary {
    StepContext& s;
    Run& r;
    Vec<double> UNITVEC{MAXUNITS, 0.0};
    int k = 0;

    void store(double low, double high, double mid) {
        ModelState& m = r.model;
        m.LOWBOUND(k) = low;
        m.HIGHBOUND(k) = high;
        m.MIDPOINT(k) = mid;
    }

    // Mean and variance of the present estimates in UNITVEC (VARIANCE(k) and
    // the bounds MISSING when there are fewer than two).
    double mean_and_variance() {
        ModelState& m = r.model;
        const double missing = r.fixed.MISSING;
        int n = r.data.NUNITS;
        if (r.settings.CUTOUTLIERS) CUT_OUT(s.io, UNITVEC, n, missing);
        double mean = missing, median = missing, sd = missing, var = missing;
        int nvalid = 0;
        MEAN_MED_SD(s.io, UNITVEC, n, mean, median, sd, nvalid, var, missing, true);
        if (nvalid < 2) {
            m.VARIANCE(k) = missing;
            store(missing, missing, nvalid == 1 ? mean : missing);
            return m.MIDPOINT(k);
        }
        m.VARIANCE(k) = var;
        store(mean - sd * kSqrt2, sd * kSqrt2 + mean, mean);
        return mean;
    }

    void row(const std::string& name, bool warn) {
        ModelState& m = r.model;
        const double missing = r.fixed.MISSING;
        const int nunits = r.data.NUNITS;
        ++k;
        EXTRACT(UNITVEC, m.BMAIN, m.BMAIN.ld(), nunits, m.BMAIN.ld(), MAXUNITS, k, true);
        int present = 0;
        for (int J = 1; J <= nunits; ++J) present += UNITVEC(J) != missing;
        RowFigures f{missing, missing, missing, missing};
        bool flag = false;
        double low = missing, high = missing;
        MINMAXMISS(s.io, UNITVEC, nunits, f.smallest, f.largest, r.settings.BOXFRAC, low, high, f.spread, f.centre,
                   missing, flag);
        if (present == 0) {
            // No unit has an estimate: nothing can be formed.
            m.VARIANCE(k) = missing;
            store(missing, missing, missing);
            print_row(s.io, r.settings.BOX, name, RowFigures{missing, missing, missing, missing});
            return;
        }
        m.VARIANCE(k) = f.spread;
        if (r.settings.BOX) {
            if (flag && warn) {
                s.io.both(ff("You might have too few cases to use BOX."));
                s.io.both(ff("Check your data and results carefully."));
            }
            store(low, high, f.centre);
        } else {
            f.centre = mean_and_variance();
            f.spread = m.VARIANCE(k);
        }
        print_row(s.io, r.settings.BOX, name, f);
    }
};

}  // namespace

void slope_statistics(StepContext& s) {
    Run& r = s.run;
    Summary sum{s, r};
    for (int i = 1; i <= r.data.NVARS; ++i)
        if (r.model.IVDO(i)) sum.row(r.data.VARNAME[static_cast<std::size_t>(i - 1)].substr(0, 8), true);
    sum.row("constant", false);
    r.model.NSLOPES = sum.k;
}

}  // namespace quor
