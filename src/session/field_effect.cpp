/*
 * Combines pair distances with the correlation function into field-effect figures, summed over the
 * pairs i < j. field_effect_step checks the inputs, presets the mask and allocates work storage,
 * then runs one slice, or one per time with MOVE on. Each slice is summed by slice_sums, which
 * also rewrites the mask above the diagonal; its figures are then logged, recorded and followed by
 * the correlation curve. Settings, matrices and mask are shared through Run, so the distances and
 * correlations must be computed before the step.
 */
#include "session/field_effect.h"

#include <cmath>
#include <string>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "platform/number_text.h"
#include "relations/line_form.h"
#include "session/analysis_steps.h"
#include "session/results_file.h"
#include "session/smoothing.h"
#include "session/time_slices.h"

namespace quor {

// Zero means the distances and the correlation function have different row counts;
// field_effect_step uses it both to choose n and to refuse the run. Only the counts are compared.
int paired_rows(const Run& r) { return r.DISTROWS == r.GAMROWS ? r.DISTROWS : 0; }

namespace {

std::string sums_text(const SliceSums& s) {
    return " " + fmt_fixed(s.NUM, 20, 4) + " " + fmt_fixed(s.LDEN, 20, 4) + " " + fmt_fixed(s.FDEN, 20, 4);
}

// The pair listing of DEBUG with DO: a counted pair with the running sums.
void debug_pair(Io& io, const Run& r, bool groups, int i, int j, VecRef<const double> UNIT_TIME,
                const SliceSums& s) {
    if (groups) {
        io.log(" " + fmt_int(r.GPID2(i), 4) + " " + fmt_int(r.GPID2(j), 4) + sums_text(s));
    } else if (r.TIMEON) {
        io.log(" " + fmt_int(r.GPID(i), 4) + " " + fmt_fixed(UNIT_TIME(i), 9, 2) + " " + fmt_int(r.GPID(j), 4) + " " +
               fmt_fixed(UNIT_TIME(j), 9, 2) + sums_text(s));
    } else {
        io.log(" " + fmt_int(r.GPID(i), 4) + " " + fmt_int(r.GPID(j), 4) + sums_text(s));
    }
}

// The pair listing of DEBUG with DO: a pair without a distance or a correlation.
void debug_missing(Io& io, const Run& r, bool groups, int i, int j, VecRef<const double> UNIT_TIME) {
    if (groups) {
        io.log(ff("No valid observations for ", r.GPID2(i), r.GPID2(j)));
    } else if (r.MOVE || r.TIMEON) {
        io.log(" No valid observations for group " + fmt_int(r.GPID(i), 4) + " at time " + fmt_fixed(UNIT_TIME(i), 8, 2) +
               " and group " + fmt_int(r.GPID(j), 4) + " at time " + fmt_fixed(UNIT_TIME(j), 8, 2) + ".");
    } else {
        io.log(ff("No valid observations for ", r.GPID(i), r.GPID(j)));
    }
}

// "Press CR to continue...." and "-->" on the window; the line typed is ignored.
void pause(Io& io) {
    io.window(ff("Press CR to continue...."));
    io.prompt("-->");
    (void)io.read_line();
}

// The figures of a slice: the five result lines to the log with the
// separator, and with MOVE off or SLOW on to the window, then the pause.
void show_results(Io& io, const Run& r, const SliceSums& s, double mean_now) {
    // The same quotients go into TIMERESULTS and the result record. With NUM 4, LDEN 1, FDEN 8 and
    // a mean of 3, the range is 4, the standardized effect 0.5 and the field strength 0.5 * 3 =
    // 1.5.
    const std::string lines[] = {
        " Unstandardized field effect: " + fmt_fixed(s.NUM, 20, 5),
        " Range of field effect: " + fmt_fixed(s.NUM / s.LDEN, 20, 5),
        " Standardized field effect: " + fmt_fixed(s.NUM / s.FDEN, 10, 7),
        " Field strength: " + fmt_fixed(s.NUM / s.FDEN * mean_now, 20, 7),
        " Number of valid pairs for this analysis :" + fmt_int(s.NPAIRS, 10),
    };
    for (const std::string& line : lines) io.log(line);
    io.log(ff(" - - - - - - - - - - - - - - - "));
    if (!r.MOVE || r.SLOW) {
        for (const std::string& line : lines) io.window(line);
        pause(io);
    }
}

// Both stop and abandon end the slice loop of field_effect_step, but stop makes the step return
// ok.
enum class SliceEnd { next, stop, abandon };

SliceEnd run_slice(Session& s, int t, int n, VecRef<const double> UNIT_TIME, VecRef<bool> RECORDED) {
    Run& r = s.run;
    Io& io = s.io;
    // Without MOVE there is no slice time; slice_sums reads this value only with MOVE on.
    const double slice_time = r.MOVE ? r.TIMES(t) : 0.0;
    if (r.MOVE) io.log(" Analysis for time : " + fmt_fixed(slice_time, 8, 2));
    if (r.MOVE || r.TIMEON) io.log(" Window for temporal comparability " + fmt_fixed(r.TWINDOW, 8, 2));
    if (r.DEBUGDO)
        io.log(ff(r.TIMEON ? "Gp(i), Time(i), Gp(j), Time(j), Num, L Den, F den" : "Gp(i), Gp(j), Num, L Den, F den"));

    const SliceSums sums = slice_sums(io, r, n, slice_time, UNIT_TIME);
    // Leaving here keeps the mean below from dividing by zero, and RECORDED(t) is not set for the
    // slice.
    if (sums.value_count == 0) {
        io.log_window(ff("No valid correlation function observations."));
        return SliceEnd::next;
    }
    const double mean_now = sums.value_sum / sums.value_count;
    if (r.MOVE) {
        io.log_window(" Results for times " + fmt_fixed(slice_time - r.TWINDOW, 8, 2) + " - " +
                      fmt_fixed(slice_time + r.TWINDOW, 8, 2));
        if (r.SUMMARY) {
            r.TIMERESULTS(1, t) = sums.NPAIRS;
            r.TIMERESULTS(2, t) = sums.NUM / sums.LDEN;
            r.TIMERESULTS(3, t) = sums.NUM / sums.FDEN;
            r.TIMERESULTS(4, t) = sums.NUM / sums.FDEN * mean_now;
            RECORDED(t) = true;
        }
    }
    show_results(io, r, sums, mean_now);
    r.NRESREC += 1;
    write_result_record(r, field_effect_record(r.NRESREC, r.MOVE, slice_time, sums.NUM, sums.NUM / sums.LDEN,
                                               sums.NUM / sums.FDEN, sums.NUM / sums.FDEN * mean_now));
    if (r.NOSHOW) return SliceEnd::stop;
    return correlation_curve(s, t, n) == StepResult::abandon ? SliceEnd::abandon : SliceEnd::next;
}

}  // namespace

// Goes once through the pairs above the diagonal and sets the mask cell of each, whether counted
// or refused, so nothing carries over from the slice before.
SliceSums slice_sums(Io& io, Run& r, int N, double SLICE_TIME, VecRef<const double> UNIT_TIME) {
    SliceSums s;
    const int n = N;
    const bool groups = !correlation_at_case_level(r);
    MatRef<double> MASK = r.MASK;
    MatRef<const double> DIST = r.DIST;
    MatRef<const double> GAM = r.GAM;
    const double missing = r.MISSING;
    for (int i = 1; i <= n; ++i) {
        // A group left out gives neither pairs nor a value to the mean; its cells are zeroed here
        // because the inner loop is not reached.
        if (r.AGGMODE && !r.DOGROUP(i)) {
            for (int j = i + 1; j <= n; ++j) MASK(i, j) = 0.0;
            continue;
        }
        // The mean of magnitudes takes a row by its own value and time alone, even if none of its
        // pairs is counted. With MOVE off no row is refused for its time.
        if (!(r.MOVE && !inside_slice(UNIT_TIME(i), SLICE_TIME, r.TWINDOW, missing)) && r.VEC_NOW(i) != missing) {
            s.value_sum += std::fabs(r.VEC_NOW(i));
            s.value_count += 1;
        }
        const bool i_inside = r.MOVE && inside_slice(UNIT_TIME(i), SLICE_TIME, r.TWINDOW, missing);
        for (int j = i + 1; j <= n; ++j) {
            if (r.AGGMODE && !r.DOGROUP(j)) {
                MASK(i, j) = 0.0;
                continue;
            }
            const double dist = DIST(i, j);
            const double gam = GAM(i, j);
            // Tested before any arithmetic, so that the missing code never enters the sums as if
            // it were a number.
            if (dist == missing || gam == missing) {
                MASK(i, j) = 0.0;
                if (r.DEBUGDO) debug_missing(io, r, groups, i, j, UNIT_TIME);
                continue;
            }
            if (!r.SELF && (groups ? r.GPID2(i) == r.GPID2(j) : r.GPID(i) == r.GPID(j))) {
                MASK(i, j) = 0.0;
                continue;
            }
            const double w = r.WEIGHT ? r.WGHT(i, j) : 1.0;
            // Adding 1 keeps the logarithm finite at distance 0, which stays 0; a distance of 9
            // becomes log(10), about 2.303.
            double d = r.LOG ? std::log(dist + 1.0) : dist;
            // Counted ahead of the window test and taken back below when the pair falls outside,
            // so NPAIRS ends with the inside pairs only.
            s.NPAIRS += 1;
            bool inside = true;
            // MOVE takes precedence over TIMEON: both members must lie in the slice, whereas
            // TIMEON alone tests the two times against each other.
            if (r.MOVE)
                inside = i_inside && inside_slice(UNIT_TIME(j), SLICE_TIME, r.TWINDOW, missing);
            else if (r.TIMEON)
                inside = inside_pair_window(UNIT_TIME(i), UNIT_TIME(j), r.TWINDOW, missing);
            MASK(i, j) = inside ? 1.0 : 0.0;
            if (!inside) s.NPAIRS -= 1;
            // The mask turns the distance of an outside pair to 0, which removes it from NUM and
            // FDEN; LDEN has no distance in it and needs the mask as a factor of its own. An
            // inside pair with gam 0.5, d 4 and w 2 adds 4 to NUM, 1 to LDEN and 8 to FDEN.
            d = MASK(i, j) * d;
            s.NUM = s.NUM + gam * d * w;
            s.LDEN = s.LDEN + gam * w * MASK(i, j);
            s.FDEN = s.FDEN + d * w;
            if (r.DEBUGDO && inside) debug_pair(io, r, groups, i, j, UNIT_TIME, s);
        }
    }
    return s;
}

StepResult field_effect_step(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    // The rows of the pairs: the units, or the cases when both were paired at
    // case level.
    const int n = paired_rows(r) > 0 ? paired_rows(r) : r.NUNITS;
    // The mask is filled for n rows and columns just below, ahead of the checks that may refuse
    // the run, so its size has to be tested first.
    if (n > r.MASK.ld() || n > r.MASK.ncd() || n > r.DIST.ld() || n > r.GAM.ld() || n > r.VEC_NOW.size() ||
        n > r.DOGROUP.size()) {
        ERRMESS(io, 138, r.IERR);
        return StepResult::abandon;
    }
    // slice_sums overwrites the cells above the diagonal, so this preset lasts on and below it, or
    // throughout when a later check ends the step early.
    if (r.AGGMODE && !r.SOCIALSEL)
        SET_MASK(r.MASK, r.MASK.ld(), n, r.DOGROUP);
    else
        SETRMAT(r.MASK, r.MASK.ld(), n, n, 1.0);
    r.IERR = false;
    if (!r.HAVEDIST) {
        io.both(ff("No distances computed."));
        return StepResult::abandon;
    }
    if (!r.HAVECORR) {
        io.both(ff("No correlation function computed."));
        return StepResult::abandon;
    }
    if (paired_rows(r) == 0) {
        io.log_window(ff("The distances and the correlation function are not of the same units;"));
        io.log_window(ff("compute them again."));
        return StepResult::abandon;
    }
    // A weight matrix larger than needed is accepted; the test matters only with WEIGHT on, as
    // slice_sums otherwise takes 1.0 for each pair.
    if (r.WEIGHT && !(r.WGHT.allocated() && r.WGHT.ld() >= n && r.WGHT.ncd() >= n)) {
        io.log_window(ff("No pair weights for these units; use WEIGHT CREATE."));
        return StepResult::abandon;
    }

    const int nslices = r.MOVE ? r.NTIMES : 1;
    Vec<bool> recorded;
    Vec<double> unit_time;
    // Left empty without MOVE, since run_slice sets a flag only with MOVE and SUMMARY both on.
    int status = recorded.allocate(std::max(0, r.MOVE ? nslices : 0));
    if (status == ALLOC_OK) status = unit_time.allocate(n);
    // A table with enough columns is used again without clearing, so a slice without observations
    // may leave older figures in its column; the recorded flags mark the columns written in this
    // run.
    if (status == ALLOC_OK && r.MOVE && r.SUMMARY &&
        !(r.TIMERESULTS.allocated() && r.TIMERESULTS.ncd() >= nslices)) {
        r.TIMERESULTS.release();
        status = r.TIMERESULTS.allocate(5, std::max(1, nslices));
    }
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        return StepResult::abandon;
    }
    // The times are filled in under the same two settings that make slice_sums and its listings
    // read them.
    if (r.MOVE || r.TIMEON) unit_times(r, unit_time);

    for (int t = 1; t <= nslices; ++t) {
        SliceEnd end = run_slice(s, t, n, unit_time, recorded);
        if (end == SliceEnd::abandon) return StepResult::abandon;
        if (end == SliceEnd::stop) return StepResult::ok;
    }
    r.DEBUGDO = false;
    if (r.MOVE) time_slice_summary(s, recorded);
    return StepResult::ok;
}

}  // namespace quor
