#include "pipeline/field_effect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/messages.h"
#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "platform/number_text.h"
#include "relations/line_form.h"
#include "pipeline/analysis_steps.h"
#include "pipeline/results_file.h"
#include "pipeline/smoothing.h"
#include "pipeline/time_slices.h"

namespace quor {

int paired_rows(const Run& r) { return r.file.DISTROWS == r.file.GAMROWS ? r.file.DISTROWS : 0; }

namespace {

std::string sums_text(const SliceSums& s) {
    return " " + fmt_fixed(s.NUM, 20, 4) + " " + fmt_fixed(s.LDEN, 20, 4) + " " + fmt_fixed(s.FDEN, 20, 4);
}

// The pair listing of DEBUG with DO: a counted pair with the running sums.
void debug_pair(Io& io, const Run& r, bool groups, int i, int j, VecRef<const double> UNIT_TIME,
                const SliceSums& s) {
    if (groups) {
        io.log(" " + fmt_int(r.data.GPID2(i), 4) + " " + fmt_int(r.data.GPID2(j), 4) + sums_text(s));
    } else if (r.file.TIMEON) {
        io.log(" " + fmt_int(r.data.GPID(i), 4) + " " + fmt_fixed(UNIT_TIME(i), 9, 2) + " " +
               fmt_int(r.data.GPID(j), 4) + " " + fmt_fixed(UNIT_TIME(j), 9, 2) + sums_text(s));
    } else {
        io.log(" " + fmt_int(r.data.GPID(i), 4) + " " + fmt_int(r.data.GPID(j), 4) + sums_text(s));
    }
}

// The pair listing of DEBUG with DO: a pair without a distance or a correlation.
void debug_missing(Io& io, const Run& r, bool groups, int i, int j, VecRef<const double> UNIT_TIME) {
    if (groups) {
        io.log(ff("No valid observations for ", r.data.GPID2(i), r.data.GPID2(j)));
    } else if (r.file.MOVE || r.file.TIMEON) {
        io.log(" No valid observations for group " + fmt_int(r.data.GPID(i), 4) + " at time " +
               fmt_fixed(UNIT_TIME(i), 8, 2) + " and group " + fmt_int(r.data.GPID(j), 4) + " at time " +
               fmt_fixed(UNIT_TIME(j), 8, 2) + ".");
    } else {
        io.log(ff("No valid observations for ", r.data.GPID(i), r.data.GPID(j)));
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
    const std::string lines[] = {
        " Unstandardized field effect: " + fmt_fixed(s.NUM, 20, 5),
        " Range of field effect: " + fmt_fixed(s.NUM / s.LDEN, 20, 5),
        " Standardized field effect: " + fmt_fixed(s.NUM / s.FDEN, 10, 7),
        " Field strength: " + fmt_fixed(s.NUM / s.FDEN * mean_now, 20, 7),
        " Number of valid pairs for this analysis :" + fmt_int(s.NPAIRS, 10),
    };
    for (const std::string& line : lines) io.log(line);
    io.log(ff(" - - - - - - - - - - - - - - - "));
    if (!r.file.MOVE || r.settings.SLOW) {
        for (const std::string& line : lines) io.window(line);
        pause(io);
    }
}

enum class SliceEnd { next, stop, abandon };

SliceEnd run_slice(StepContext& s, int t, int n, VecRef<const double> UNIT_TIME, VecRef<const bool> FINITE,
                   VecRef<bool> RECORDED) {
    Run& r = s.run;
    Io& io = s.io;
    const double slice_time = r.file.MOVE ? r.slices.TIMES(t) : 0.0;
    if (r.file.MOVE) io.log(" Analysis for time : " + fmt_fixed(slice_time, 8, 2));
    if (r.file.MOVE || r.file.TIMEON)
        io.log(" Window for temporal comparability " + fmt_fixed(r.settings.TWINDOW, 8, 2));
    if (r.settings.DEBUGDO)
        io.log(ff(r.file.TIMEON ? "Gp(i), Time(i), Gp(j), Time(j), Num, L Den, F den"
                                : "Gp(i), Gp(j), Num, L Den, F den"));

    const SliceSums sums = slice_sums(io, r, n, slice_time, UNIT_TIME, FINITE);
    if (sums.value_count == 0) {
        io.log_window(ff("No valid correlation function observations."));
        return SliceEnd::next;
    }
    // Without a pair every quotient is 0 / 0: nothing to report or record.
    if (sums.NPAIRS == 0) {
        io.log_window(ff("No valid pairs for this analysis; no field effect computed."));
        return SliceEnd::next;
    }
    const double mean_now = sums.value_sum / sums.value_count;
    if (r.file.MOVE) {
        io.log_window(" Results for times " + fmt_fixed(slice_time - r.settings.TWINDOW, 8, 2) + " - " +
                      fmt_fixed(slice_time + r.settings.TWINDOW, 8, 2));
        if (r.settings.SUMMARY) {
            r.slices.TIMERESULTS(1, t) = sums.NPAIRS;
            r.slices.TIMERESULTS(2, t) = sums.NUM / sums.LDEN;
            r.slices.TIMERESULTS(3, t) = sums.NUM / sums.FDEN;
            r.slices.TIMERESULTS(4, t) = sums.NUM / sums.FDEN * mean_now;
            RECORDED(t) = true;
        }
    }
    show_results(io, r, sums, mean_now);
    r.results.NRESREC += 1;
    write_result_record(r,
                        field_effect_record(r.results.NRESREC, r.file.MOVE, slice_time, sums.NUM, sums.NUM / sums.LDEN,
                                            sums.NUM / sums.FDEN, sums.NUM / sums.FDEN * mean_now));
    if (r.settings.NOSHOW) return SliceEnd::stop;
    // MASK selects exactly the pairs counted.
    return correlation_curve(s, t, n, sums.NPAIRS) == StepResult::abandon ? SliceEnd::abandon : SliceEnd::next;
}

}  // namespace

namespace {

// Row i of a pair matrix, entry j at data[(j - 1) * stride + offset]: a row
// of a column-major matrix (stride its leading dimension, offset i - 1) or a
// row buffer (stride 1, offset 0).
template <class T>
struct RowView {
    T* data = nullptr;
    std::ptrdiff_t stride = 1;
    std::ptrdiff_t offset = 0;
    T& operator[](int j) const { return data[static_cast<std::ptrdiff_t>(j - 1) * stride + offset]; }
};

template <class T>
RowView<T> matrix_row(MatRef<T> M, int i) {
    return {M.data(), M.ld(), i - 1};
}

// The pairs (i, j), j = i + 1 .. n, of one row in their order: MASK entries
// and sums. i_inside: row i lies inside the slice window (with MOVE).
void sum_row(Io& io, const Run& r, int i, int n, bool groups, bool i_inside, const std::vector<char>& in_slice,
             RowView<const double> dist_row, RowView<const double> gam_row, RowView<const double> weight_row,
             RowView<double> mask_row, VecRef<const double> UNIT_TIME, SliceSums& s) {
    const double missing = r.fixed.MISSING;
    for (int j = i + 1; j <= n; ++j) {
        if (r.file.AGGMODE && !r.file.DOGROUP(j)) {
            mask_row[j] = 0.0;
            continue;
        }
        const double dist = dist_row[j];
        const double gam = gam_row[j];
        if (dist == missing || gam == missing) {
            mask_row[j] = 0.0;
            if (r.settings.DEBUGDO) debug_missing(io, r, groups, i, j, UNIT_TIME);
            continue;
        }
        if (!r.settings.SELF && (groups ? r.data.GPID2(i) == r.data.GPID2(j) : r.data.GPID(i) == r.data.GPID(j))) {
            mask_row[j] = 0.0;
            continue;
        }
        const double w = r.file.WEIGHT ? weight_row[j] : 1.0;
        double d = r.file.LOG ? std::log(dist + 1.0) : dist;
        s.NPAIRS += 1;
        bool inside = true;
        if (r.file.MOVE)
            inside = i_inside && in_slice[static_cast<std::size_t>(j)];
        else if (r.file.TIMEON)
            inside = inside_pair_window(UNIT_TIME(i), UNIT_TIME(j), r.settings.TWINDOW, missing);
        const double mask = inside ? 1.0 : 0.0;
        mask_row[j] = mask;
        if (!inside) s.NPAIRS -= 1;
        d = mask * d;
        s.NUM = s.NUM + gam * d * w;
        s.LDEN = s.LDEN + gam * w * mask;
        s.FDEN = s.FDEN + d * w;
        if (r.settings.DEBUGDO && inside) debug_pair(io, r, groups, i, j, UNIT_TIME, s);
    }
}

// The upper-triangle entries of rows i0..i1 of a pair matrix, columns i0 + 1
// .. n, copied into row buffers (row i at rows[(i - i0) * n + j - 1]) and
// back. The matrix is stored by columns, so the rows of a tile share the
// cache lines of each column.
constexpr int TILE = 32;

void gather_rows(MatRef<const double> M, int i0, int i1, int n, std::vector<double>& rows) {
    for (int j = i0 + 1; j <= n; ++j) {
        const double* column = M.col(j).data();
        const int top = std::min(i1, j - 1);
        for (int i = i0; i <= top; ++i) rows[static_cast<std::size_t>(i - i0) * n + (j - 1)] = column[i - 1];
    }
}

void scatter_rows(MatRef<double> M, int i0, int i1, int n, const std::vector<double>& rows) {
    for (int j = i0 + 1; j <= n; ++j) {
        double* column = M.col(j).data();
        const int top = std::min(i1, j - 1);
        for (int i = i0; i <= top; ++i) column[i - 1] = rows[static_cast<std::size_t>(i - i0) * n + (j - 1)];
    }
}

RowView<const double> buffer_row(const std::vector<double>& rows, int i, int i0, int n) {
    return {rows.data() + static_cast<std::size_t>(i - i0) * n, 1, 0};
}

// The rows of DIST, GAM and (with WEIGHT) WGHT, read a tile at a time.
class PairTiles {
public:
    PairTiles(const Run& r, int n)
        : r_(r), n_(n), size_(static_cast<std::size_t>(TILE) * n), dist_(size_), gam_(size_),
          weight_(r.file.WEIGHT ? size_ : 0) {}
    // Reads rows i0 .. i1.
    void gather(int i0, int i1) {
        i0_ = i0;
        gather_rows(r_.pairs.DIST, i0, i1, n_, dist_);
        gather_rows(r_.pairs.GAM, i0, i1, n_, gam_);
        if (r_.file.WEIGHT) gather_rows(r_.on_demand.WGHT, i0, i1, n_, weight_);
    }
    RowView<const double> dist(int i) const { return buffer_row(dist_, i, i0_, n_); }
    RowView<const double> gam(int i) const { return buffer_row(gam_, i, i0_, n_); }
    RowView<const double> weight(int i) const {
        return r_.file.WEIGHT ? buffer_row(weight_, i, i0_, n_) : RowView<const double>{};
    }
    std::size_t size() const { return size_; }

private:
    const Run& r_;
    int n_;
    std::size_t size_;
    std::vector<double> dist_, gam_, weight_;
    int i0_ = 1;
};

// Whether unit i counts in the per-unit values of the slice.
void count_value(const Run& r, int i, bool i_inside, SliceSums& s) {
    if (!(r.file.MOVE && !i_inside) && r.pairs.VEC_NOW(i) != r.fixed.MISSING) {
        s.value_sum += std::fabs(r.pairs.VEC_NOW(i));
        s.value_count += 1;
    }
}

}  // namespace

void finite_rows(const Run& r, int N, VecRef<bool> FINITE) {
    const int n = N;
    PairTiles tiles(r, n);
    const bool groups = !correlation_at_case_level(r);
    for (int i0 = 1; i0 <= n; i0 += TILE) {
        const int i1 = std::min(n, i0 + TILE - 1);
        tiles.gather(i0, i1);
        for (int i = i0; i <= i1; ++i) {
            const RowView<const double> dist = tiles.dist(i), gam = tiles.gam(i), weight = tiles.weight(i);
            bool finite = true;
            for (int j = i + 1; j <= n && finite; ++j) {
                if (r.file.AGGMODE && !r.file.DOGROUP(j)) continue;
                if (dist[j] == r.fixed.MISSING || gam[j] == r.fixed.MISSING) continue;
                if (!r.settings.SELF &&
                    (groups ? r.data.GPID2(i) == r.data.GPID2(j) : r.data.GPID(i) == r.data.GPID(j)))
                    continue;
                const double d = r.file.LOG ? std::log(dist[j] + 1.0) : dist[j];
                const double w = r.file.WEIGHT ? weight[j] : 1.0;
                finite = std::isfinite(gam[j]) && std::isfinite(d) && std::isfinite(w) && std::isfinite(gam[j] * w);
            }
            FINITE(i) = finite;
        }
    }
}

SliceSums slice_sums(Io& io, Run& r, int N, double SLICE_TIME, VecRef<const double> UNIT_TIME,
                     VecRef<const bool> FINITE) {
    SliceSums s;
    const int n = N;
    if (n < 1) return s;
    const bool groups = !correlation_at_case_level(r);
    // Which rows lie inside the slice window.
    std::vector<char> in_slice(static_cast<std::size_t>(n) + 1, 1);
    if (r.file.MOVE)
        for (int i = 1; i <= n; ++i)
            in_slice[static_cast<std::size_t>(i)] =
                inside_slice(UNIT_TIME(i), SLICE_TIME, r.settings.TWINDOW, r.fixed.MISSING);
    const RowView<const double> no_weights{};

    if (r.file.MOVE && !r.settings.DEBUGDO && FINITE.size() >= n) {
        // Every pair of a row outside the slice gets MASK 0.0 and adds a zero
        // to each sum, which leaves the sums as they are when its values are
        // finite: such rows are passed over, their MASK entries cleared.
        for (int j = 2; j <= n; ++j) {
            double* column = r.pairs.MASK.col(j).data();
            for (int i = 1; i < j; ++i) column[i - 1] = 0.0;
        }
        for (int i = 1; i <= n; ++i) {
            if (r.file.AGGMODE && !r.file.DOGROUP(i)) continue;
            const bool i_inside = in_slice[static_cast<std::size_t>(i)];
            count_value(r, i, i_inside, s);
            if (!i_inside && FINITE(i)) continue;
            sum_row(io, r, i, n, groups, i_inside, in_slice, matrix_row<const double>(r.pairs.DIST, i),
                    matrix_row<const double>(r.pairs.GAM, i),
                    r.file.WEIGHT ? matrix_row<const double>(r.on_demand.WGHT, i) : no_weights,
                    matrix_row<double>(r.pairs.MASK, i), UNIT_TIME, s);
        }
        return s;
    }

    // The pairs are visited row by row, i ascending and j ascending within a
    // row, as the sums require; the rows are read and written a tile at a time.
    PairTiles tiles(r, n);
    std::vector<double> mask_rows(tiles.size());
    for (int i0 = 1; i0 <= n; i0 += TILE) {
        const int i1 = std::min(n, i0 + TILE - 1);
        tiles.gather(i0, i1);
        for (int i = i0; i <= i1; ++i) {
            RowView<double> mask_row{mask_rows.data() + static_cast<std::size_t>(i - i0) * n, 1, 0};
            if (r.file.AGGMODE && !r.file.DOGROUP(i)) {
                for (int j = i + 1; j <= n; ++j) mask_row[j] = 0.0;
                continue;
            }
            const bool i_inside = in_slice[static_cast<std::size_t>(i)];
            count_value(r, i, i_inside, s);
            sum_row(io, r, i, n, groups, i_inside, in_slice, tiles.dist(i), tiles.gam(i), tiles.weight(i), mask_row,
                    UNIT_TIME, s);
        }
        scatter_rows(r.pairs.MASK, i0, i1, n, mask_rows);
    }
    return s;
}

StepResult field_effect_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    // The rows of the pairs: the units, or the cases when both were paired at
    // case level.
    const int n = paired_rows(r) > 0 ? paired_rows(r) : r.data.NUNITS;
    if (n > r.pairs.MASK.ld() || n > r.pairs.MASK.ncd() || n > r.pairs.DIST.ld() || n > r.pairs.GAM.ld() ||
        n > r.pairs.VEC_NOW.size() || n > r.file.DOGROUP.size()) {
        ERRMESS(io, 138, r.IERR);
        return StepResult::abandon;
    }
    if (r.file.AGGMODE && !r.file.SOCIALSEL)
        SET_MASK(r.pairs.MASK, r.pairs.MASK.ld(), n, r.file.DOGROUP);
    else
        SETRMAT(r.pairs.MASK, r.pairs.MASK.ld(), n, n, 1.0);
    r.IERR = false;
    if (!r.file.HAVEDIST) {
        io.both(ff("No distances computed."));
        return StepResult::abandon;
    }
    if (!r.file.HAVECORR) {
        io.both(ff("No correlation function computed."));
        return StepResult::abandon;
    }
    if (paired_rows(r) == 0) {
        io.log_window(ff("The distances and the correlation function are not of the same units;"));
        io.log_window(ff("compute them again."));
        return StepResult::abandon;
    }
    if (r.file.WEIGHT && !(r.on_demand.WGHT.allocated() && r.on_demand.WGHT.ld() >= n && r.on_demand.WGHT.ncd() >= n)) {
        io.log_window(ff("No pair weights for these units; use WEIGHT CREATE."));
        return StepResult::abandon;
    }

    const int nslices = r.file.MOVE ? r.slices.NTIMES : 1;
    Vec<bool> recorded;
    Vec<double> unit_time;
    int status = recorded.allocate(std::max(0, r.file.MOVE ? nslices : 0));
    if (status == ALLOC_OK) status = unit_time.allocate(n);
    if (status == ALLOC_OK && r.file.MOVE && r.settings.SUMMARY &&
        !(r.slices.TIMERESULTS.allocated() && r.slices.TIMERESULTS.ncd() >= nslices)) {
        r.slices.TIMERESULTS.release();
        status = r.slices.TIMERESULTS.allocate(5, std::max(1, nslices));
    }
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.settings.STEPNAME);
        return StepResult::abandon;
    }
    if (r.file.MOVE || r.file.TIMEON) unit_times(r, unit_time);
    // With several slices, the rows whose pairs hold only finite values are
    // found once, so that each slice can pass over those outside its window.
    Vec<bool> finite;
    if (r.file.MOVE && nslices > 1 && !r.settings.DEBUGDO && finite.allocate(n) == ALLOC_OK) finite_rows(r, n, finite);

    for (int t = 1; t <= nslices; ++t) {
        SliceEnd end = run_slice(s, t, n, unit_time, finite, recorded);
        if (end == SliceEnd::abandon) return StepResult::abandon;
        if (end == SliceEnd::stop) return StepResult::ok;
    }
    r.settings.DEBUGDO = false;
    if (r.file.MOVE) time_slice_summary(s, recorded);
    return StepResult::ok;
}

}  // namespace quor
