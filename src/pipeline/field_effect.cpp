#include "pipeline/field_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

SliceEnd run_slice(StepContext& s, int t, int n, VecRef<const double> UNIT_TIME, SliceRows* ROWS, bool listed,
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

    PairList list{r.pairs.LIST};
    const SliceSums sums = slice_sums(io, r, n, slice_time, UNIT_TIME, ROWS, listed ? &list : nullptr);
    if (sums.value_count == 0) {
        io.log_window(ff("No valid correlation function observations."));
        return SliceEnd::next;
    }
    // Without a pair every quotient is 0 / 0: nothing to report or record.
    if (sums.NPAIRS == 0) {
        io.log_window(ff("No valid pairs for this analysis; no field effect computed."));
        return SliceEnd::next;
    }
    // Sums beyond the range of a double (or the logarithm of a distance of -1
    // or less under LOG) give no figure either.
    if (!std::isfinite(sums.NUM) || !std::isfinite(sums.LDEN) || !std::isfinite(sums.FDEN)) {
        io.log_window(ff("The sums of this analysis are not finite numbers; no field effect computed."));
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
    write_result_record(io, r,
                        field_effect_record(r.results.NRESREC, r.file.MOVE, slice_time, sums.NUM, sums.NUM / sums.LDEN,
                                            sums.NUM / sums.FDEN, sums.NUM / sums.FDEN * mean_now));
    if (r.settings.NOSHOW) return SliceEnd::stop;
    // MASK selects exactly the pairs counted, and the list holds them.
    const StepResult curve = correlation_curve(s, t, n, sums.NPAIRS, listed ? &list : nullptr);
    return curve == StepResult::abandon ? SliceEnd::abandon : SliceEnd::next;
}

}  // namespace

namespace {

// Row i of a pair matrix, entry j at data[(j - 1) * stride + offset]: a row
// of a column-major matrix (stride its leading dimension, offset i - 1) or a
// row buffer (stride 1).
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

// What the pairs of one row share.
struct RowPass {
    Io& io;
    const Run& r;
    int n;
    bool groups;  // the rows are units of nested cases
    const std::vector<char>& in_slice;
    VecRef<const double> UNIT_TIME;
    PairList* list;  // or none
};

// The pairs (i, j), j = i + 1 .. n, of one row in their order: MASK entries
// and sums, and the pairs counted into the list. i_inside: row i lies inside
// the slice window (with MOVE).
void sum_row(const RowPass& p, int i, bool i_inside, RowView<const double> dist_row, RowView<const double> gam_row,
             RowView<const double> weight_row, RowView<bool> mask_row, SliceSums& s) {
    const Run& r = p.r;
    const double missing = r.fixed.MISSING;
    const bool aggregate = r.file.AGGMODE, self = r.settings.SELF, weight = r.file.WEIGHT, log = r.file.LOG;
    const bool move = r.file.MOVE, timeon = r.file.TIMEON, debug = r.settings.DEBUGDO;
    const std::int32_t* ids = p.groups ? r.data.GPID2.data() : r.data.GPID.data();
    const bool* dogroup = r.file.DOGROUP.data();
    for (int j = i + 1; j <= p.n; ++j) {
        if (aggregate && !dogroup[j - 1]) {
            mask_row[j] = false;
            continue;
        }
        const double dist = dist_row[j];
        const double gam = gam_row[j];
        if (dist == missing || gam == missing) {
            mask_row[j] = false;
            if (debug) debug_missing(p.io, r, p.groups, i, j, p.UNIT_TIME);
            continue;
        }
        if (!self && ids[i - 1] == ids[j - 1]) {
            mask_row[j] = false;
            continue;
        }
        const double w = weight ? weight_row[j] : 1.0;
        double d = log ? std::log(dist + 1.0) : dist;
        s.NPAIRS += 1;
        bool inside = true;
        if (move)
            inside = i_inside && p.in_slice[static_cast<std::size_t>(j)];
        else if (timeon)
            inside = inside_pair_window(p.UNIT_TIME(i), p.UNIT_TIME(j), r.settings.TWINDOW, missing);
        const double mask = inside ? 1.0 : 0.0;
        mask_row[j] = inside;
        if (!inside) s.NPAIRS -= 1;
        if (inside && p.list) p.list->add(gam, d);
        d = mask * d;
        s.NUM = s.NUM + gam * d * w;
        s.LDEN = s.LDEN + gam * w * mask;
        s.FDEN = s.FDEN + d * w;
        if (debug && inside) debug_pair(p.io, r, p.groups, i, j, p.UNIT_TIME, s);
    }
}

// The upper-triangle entries of rows i0..i1 of a pair matrix, columns i0 + 1
// .. n, copied into row buffers (row i at rows[(i - i0) * n + j - 1]) and
// back. The matrix is stored by columns, so the rows of a tile share the
// cache lines of each column.
constexpr int TILE = 32;

template <class T>
void gather_rows(MatRef<const T> M, int i0, int i1, int n, T* rows) {
    constexpr int AHEAD = 8;
    for (int j = i0 + 1; j <= n; ++j) {
        const T* column = M.col(j).data();
        // The columns lie a page or more apart: the one a few steps on is
        // asked for now.
        if (j + AHEAD <= n) {
            const char* ahead = reinterpret_cast<const char*>(M.col(j + AHEAD).data() + (i0 - 1));
            for (int b = 0; b < (i1 - i0 + 1) * static_cast<int>(sizeof(T)); b += 64) __builtin_prefetch(ahead + b);
        }
        const int top = std::min(i1, j - 1);
        for (int i = i0; i <= top; ++i) rows[static_cast<std::size_t>(i - i0) * n + (j - 1)] = column[i - 1];
    }
}

template <class T>
void scatter_rows(MatRef<T> M, int i0, int i1, int n, const T* rows) {
    for (int j = i0 + 1; j <= n; ++j) {
        T* column = M.col(j).data();
        const int top = std::min(i1, j - 1);
        for (int i = i0; i <= top; ++i) column[i - 1] = rows[static_cast<std::size_t>(i - i0) * n + (j - 1)];
    }
}

template <class T>
RowView<T> buffer_row(T* rows, int i, int i0, int n) {
    return {rows + static_cast<std::size_t>(i - i0) * n, 1, 0};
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
        gather_rows<double>(r_.pairs.DIST, i0, i1, n_, dist_.data());
        gather_rows<double>(r_.pairs.GAM, i0, i1, n_, gam_.data());
        if (r_.file.WEIGHT) gather_rows<double>(r_.on_demand.WGHT, i0, i1, n_, weight_.data());
    }
    RowView<const double> dist(int i) const { return buffer_row<const double>(dist_.data(), i, i0_, n_); }
    RowView<const double> gam(int i) const { return buffer_row<const double>(gam_.data(), i, i0_, n_); }
    RowView<const double> weight(int i) const {
        return r_.file.WEIGHT ? buffer_row<const double>(weight_.data(), i, i0_, n_) : RowView<const double>{};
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

std::size_t SliceRows::offset(int i) const {
    // Rows 1 .. i - 1 hold n - 1, n - 2, ..., n - i + 1 entries.
    const std::size_t k = static_cast<std::size_t>(i - 1);
    return k * static_cast<std::size_t>(n) - k * (k + 1) / 2;
}

bool slice_rows(const Run& r, int N, SliceRows& ROWS) {
    const int n = N;
    ROWS = SliceRows{};
    ROWS.n = n;
    const std::size_t entries = std::max<std::size_t>(1, static_cast<std::size_t>(n) * (n - 1) / 2);
    int status = ROWS.DIST.allocate(static_cast<int>(entries));
    if (status == ALLOC_OK) status = ROWS.GAM.allocate(static_cast<int>(entries));
    if (status == ALLOC_OK && r.file.WEIGHT) status = ROWS.WGHT.allocate(static_cast<int>(entries));
    if (status == ALLOC_OK) status = ROWS.FINITE.allocate(n);
    if (status == ALLOC_OK) status = ROWS.MASK_SET.allocate(n);
    if (status != ALLOC_OK) return false;
    ROWS.MASK_SET.fill(true);

    // The tiles are read by columns and written into the packed rows.
    PairTiles tiles(r, n);
    const bool groups = !correlation_at_case_level(r);
    const std::int32_t* ids = groups ? r.data.GPID2.data() : r.data.GPID.data();
    const bool* dogroup = r.file.DOGROUP.data();
    for (int i0 = 1; i0 <= n; i0 += TILE) {
        const int i1 = std::min(n, i0 + TILE - 1);
        tiles.gather(i0, i1);
        for (int i = i0; i <= i1; ++i) {
            const RowView<const double> dist = tiles.dist(i), gam = tiles.gam(i), weight = tiles.weight(i);
            double* pd = ROWS.DIST.data() + ROWS.offset(i);
            double* pg = ROWS.GAM.data() + ROWS.offset(i);
            double* pw = r.file.WEIGHT ? ROWS.WGHT.data() + ROWS.offset(i) : nullptr;
            bool finite = true;
            for (int j = i + 1; j <= n; ++j) {
                const int k = j - i - 1;
                pd[k] = dist[j];
                pg[k] = gam[j];
                if (pw) pw[k] = weight[j];
                if (!finite) continue;
                if (r.file.AGGMODE && !dogroup[j - 1]) continue;
                if (dist[j] == r.fixed.MISSING || gam[j] == r.fixed.MISSING) continue;
                if (!r.settings.SELF && ids[i - 1] == ids[j - 1]) continue;
                const double d = r.file.LOG ? std::log(dist[j] + 1.0) : dist[j];
                const double w = r.file.WEIGHT ? weight[j] : 1.0;
                finite = std::isfinite(gam[j]) && std::isfinite(d) && std::isfinite(w) && std::isfinite(gam[j] * w);
            }
            ROWS.FINITE(i) = finite;
        }
    }
    return true;
}

namespace {

// The slices of a MOVE line over the packed rows: rows outside the slice
// whose pairs are all finite add exact zeros and select nothing, so they are
// passed over and only their MASK entries are cleared, where they may still
// select.
void move_slice(const RowPass& p, Run& r, SliceRows& rows, SliceSums& s) {
    const int n = p.n;
    MatRef<bool> MASK = r.pairs.MASK;
    if (rows.mask_fresh) {
        // The step's start may have selected any pair: the upper triangle is
        // cleared column by column, once.
        for (int j = 2; j <= n; ++j) {
            bool* column = MASK.col(j).data();
            for (int i = 1; i < j; ++i) column[i - 1] = false;
        }
        rows.MASK_SET.fill(false);
        rows.mask_fresh = false;
    }
    for (int i = 1; i <= n; ++i) {
        const bool passed_over = r.file.AGGMODE && !r.file.DOGROUP(i);
        const bool i_inside = p.in_slice[static_cast<std::size_t>(i)];
        if (!passed_over) count_value(r, i, i_inside, s);
        if (passed_over || (!i_inside && rows.FINITE(i))) {
            if (rows.MASK_SET(i)) {
                const RowView<bool> mask = matrix_row<bool>(MASK, i);
                for (int j = i + 1; j <= n; ++j) mask[j] = false;
                rows.MASK_SET(i) = false;
            }
            continue;
        }
        // Row i of the packed rows: entry j at offset(i) + j - i - 1.
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(rows.offset(i)) - i;
        const RowView<const double> dist{rows.DIST.data(), 1, at}, gam{rows.GAM.data(), 1, at};
        const RowView<const double> weight =
            r.file.WEIGHT ? RowView<const double>{rows.WGHT.data(), 1, at} : RowView<const double>{};
        sum_row(p, i, i_inside, dist, gam, weight, matrix_row<bool>(MASK, i), s);
        rows.MASK_SET(i) = true;
    }
}

// One slice read a tile of rows at a time: the pairs are visited row by row,
// i ascending and j ascending within a row, as the sums require.
void tiled_slice(const RowPass& p, Run& r, SliceSums& s) {
    const int n = p.n;
    PairTiles tiles(r, n);
    std::unique_ptr<bool[]> mask_rows(new bool[tiles.size()]);
    for (int i0 = 1; i0 <= n; i0 += TILE) {
        const int i1 = std::min(n, i0 + TILE - 1);
        tiles.gather(i0, i1);
        for (int i = i0; i <= i1; ++i) {
            RowView<bool> mask_row = buffer_row<bool>(mask_rows.get(), i, i0, n);
            if (r.file.AGGMODE && !r.file.DOGROUP(i)) {
                for (int j = i + 1; j <= n; ++j) mask_row[j] = false;
                continue;
            }
            const bool i_inside = p.in_slice[static_cast<std::size_t>(i)];
            count_value(r, i, i_inside, s);
            sum_row(p, i, i_inside, tiles.dist(i), tiles.gam(i), tiles.weight(i), mask_row, s);
        }
        scatter_rows<bool>(r.pairs.MASK, i0, i1, n, mask_rows.get());
    }
}

}  // namespace

SliceSums slice_sums(Io& io, Run& r, int N, double SLICE_TIME, VecRef<const double> UNIT_TIME, SliceRows* ROWS,
                     PairList* LIST) {
    SliceSums s;
    const int n = N;
    if (n < 1) return s;
    // Which rows lie inside the slice window.
    std::vector<char> in_slice(static_cast<std::size_t>(n) + 1, 1);
    if (r.file.MOVE)
        for (int i = 1; i <= n; ++i)
            in_slice[static_cast<std::size_t>(i)] =
                inside_slice(UNIT_TIME(i), SLICE_TIME, r.settings.TWINDOW, r.fixed.MISSING);
    const RowPass pass{io, r, n, !correlation_at_case_level(r), in_slice, UNIT_TIME, LIST};
    if (r.file.MOVE && !r.settings.DEBUGDO && ROWS && ROWS->n == n)
        move_slice(pass, r, *ROWS, s);
    else
        tiled_slice(pass, r, s);
    return s;
}

namespace {

// The storage of the pair lists the sums build: every pair of n rows fits.
// False when it cannot be had; the pair lists then come from the line forms.
// A single slice is about to list most pairs: its pages are brought in at
// once.
bool list_room(Run& r, int n, bool single_slice) {
    const long long pairs = std::max(1LL, static_cast<long long>(n) * (n - 1) / 2);
    if (r.pairs.LIST.allocated() && r.pairs.LIST.ld() == 2 && r.pairs.LIST.ncd() >= pairs) return true;
    r.pairs.LIST.release();
    if (r.pairs.LIST.allocate(2, static_cast<int>(pairs)) != ALLOC_OK) return false;
    if (single_slice) detail::prefault_pages(r.pairs.LIST.data(), static_cast<std::size_t>(pairs) * 2 * sizeof(double));
    return true;
}

}  // namespace

StepResult field_effect_step(StepContext& s) {
    Run& r = s.run;
    Io& io = s.io;
    // The rows of the pairs: the units, or the cases when both were paired at
    // case level.
    const int n = paired_rows(r) > 0 ? paired_rows(r) : r.data.NUNITS;
    if (!need_pairs(s, r.pairs.DIST, r.pairs.GAM, r.pairs.MASK)) return StepResult::abandon;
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
        io.window_log(ff("No distances computed."));
        return StepResult::abandon;
    }
    if (!r.file.HAVECORR) {
        io.window_log(ff("No correlation function computed."));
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
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return StepResult::abandon;
    }
    if (r.file.MOVE || r.file.TIMEON) unit_times(r, unit_time);
    // With several slices the rows are read once for all of them, so that
    // each slice can pass over those outside its window.
    SliceRows rows;
    const bool packed = r.file.MOVE && nslices > 1 && !r.settings.DEBUGDO && slice_rows(r, n, rows);
    // The sums list the pairs of the slice as they count them, unless the
    // line forms are to be listed (DEBUG) or no list is made (NOSHOW).
    const bool listed = !r.settings.DEBUGDO && !r.settings.NOSHOW && list_room(r, n, nslices == 1);

    for (int t = 1; t <= nslices; ++t) {
        SliceEnd end = run_slice(s, t, n, unit_time, packed ? &rows : nullptr, listed, recorded);
        if (end == SliceEnd::abandon) return StepResult::abandon;
        if (end == SliceEnd::stop) return StepResult::ok;
    }
    r.settings.DEBUGDO = false;
    if (r.file.MOVE) time_slice_summary(s, recorded);
    return StepResult::ok;
}

}  // namespace quor
