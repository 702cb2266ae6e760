// Unit merging, pass after pass: the pairs of units in ascending order of
// distance up to the radius, each pair of two unfitted units that may still
// merge joined (the later unit into the earlier, with size-weighted means of
// the unit data), then every unit array packed to the surviving units and
// renumbered, and the distances of the merged units computed afresh.
//
// A pass costs what it changes: the pairs are kept sorted from pass to pass
// and the pair matrices keep the numbering of the units at the start, each
// current unit reading its row through a map, until they are packed to the
// surviving units once when merging ends (see merging_pairs.h).
//
// The loaded data file is never written: the first pass keeps the case data
// as they stand in a copy beside it ("M" and the file's name) and the unit
// data in the aggregate file, and merges nothing when either cannot be saved.
#include "pipeline/unit_merging.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/parallel.h"
#include "files/data_writer.h"
#include "files/file_names.h"
#include "matrix/allerr.h"
#include "pipeline/aggregate_file.h"
#include "pipeline/analysis_steps.h"
#include "pipeline/merging_pairs.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "relations/compaction.h"
#include "relations/distances.h"

namespace quor {

namespace {

// A pair matrix of n units packed to the kept units, into its leading block
// (what lies outside it is of no meaning): the kept rows of each kept column
// packed up, the columns split over a few threads, then the packed columns
// moved to their places in order. Storage that was never allocated, or that
// holds fewer units, has nothing of these units to move.
template <class T>
void compact_pair_matrix(Mat<T>& m, int n, VecRef<const bool> keep) {
    if (!m.allocated() || m.ld() < n || m.ncd() < n) return;
    const MatRef<T> P = m.ref();
    std::vector<int> rows;
    for (int i = 1; i <= n; ++i)
        if (keep(i)) rows.push_back(i - 1);
    const int kept = static_cast<int>(rows.size());
    int same = 0;  // the rows (and columns) before the first dropped one stay
    while (same < kept && rows[static_cast<std::size_t>(same)] == same) ++same;
    split_work(static_cast<std::size_t>(n), 64, [&](int, std::size_t first, std::size_t last) {
        for (int j = static_cast<int>(first) + 1; j <= static_cast<int>(last); ++j) {
            if (!keep(j)) continue;
            T* column = P.col(j).data();
            for (int k = same; k < kept; ++k) column[k] = column[rows[static_cast<std::size_t>(k)]];
        }
    });
    for (int k = same; k < kept; ++k) {
        const int j = rows[static_cast<std::size_t>(k)] + 1;
        std::copy(P.col(j).data(), P.col(j).data() + kept, P.col(k + 1).data());
    }
}

// The pairs of current unit u (matrix row AT(u)) to every current unit 1..n
// lose their distance and their mark.
void forget_distances_of(PairMatrices& p, VecRef<const std::int32_t> AT, int u, int n) {
    const int a = AT(u);
    for (int v = 1; v <= n; ++v) {
        const int b = AT(v);
        p.DIST_DONE(a, b) = p.DIST_DONE(b, a) = false;
        if (v != u) p.DIST(a, b) = p.DIST(b, a) = MISSING_VALUE;
    }
}

// The columns of the unit coordinates a geographic distance is computed from
// (LAT and LON, as the load names them); false when the unit data have none.
bool unit_coordinates(const Run& r, int& lat, int& lon) {
    lat = lon = 0;
    for (int k = r.file.NVAR2; k >= 1; --k) {
        const std::string key = trim_name(r.data.CAPSNAME2[static_cast<std::size_t>(k - 1)]);
        if (key == "LAT") lat = k;
        if (key == "LON") lon = k;
    }
    return lat > 0 && lon > 0;
}

struct Merging {
    StepContext& s;
    Run& r;
    ModelDesign* design;

    MergingPairs pairs{};          // the pairs, kept across the passes
    bool pairs_started = false;
    bool unmarked_left = false;    // pairs not marked when merging began
    Vec<bool> EVERY{};             // every unit
    Vec<bool> KEEP{};              // the keep flags of the pair matrices' rows
    Vec<bool> GAMKEEP{};           // and of the correlation function's
    // The correlation function follows the units from the pass at which it
    // describes them: its rows are those of the units of that pass.
    bool gam_follows = false;
    int gam_units = 0;
    Vec<std::int32_t> GAMAT{};     // the matrix row of each of those units
    Vec<bool> KILLED{};            // merged into another unit in this pass
    Vec<bool> NOTKILLED{};         // the keep flags of the compaction
    Vec<bool> MERGED{};            // took in another unit in this pass
    Vec<std::int32_t> SURVIVOR{};  // the unit a killed unit went into
    Vec<std::int32_t> OLDFIXGPID{};
    Vec<bool> SAVEME{};
    Mat<double> CASES{};           // the case data in the order of their units
    Vec<std::int32_t> CASEIDS{};   // and their ids
    Vec<std::int32_t> NEXTROW{};
    int merges = 0;       // pass merge count
    bool merged = false;  // pass merged flag
    bool any_merged = false;
    // Every merged unit's distances have been computed afresh.
    bool distances_fresh = true;

    bool allocate();
    bool pass();
    bool save_first();
    void cases_by_unit();
    double threshold() const;
    void scan();
    void examine(int i, int j);
    void merge(int i, int j);
    void move_cases();
    bool compact();
    void compact_units(int n, int& kept);
    void refresh_distances();
    void close();
    void run();
    void pack_pairs();
};

bool Merging::allocate() {
    const int n = r.data.NUNITS;
    const int rows = std::max({r.data.NCASES, r.data.NCUR, n, 1});
    int status = ALLOC_OK;
    for (Vec<bool>* v : {&KILLED, &NOTKILLED, &MERGED, &EVERY, &KEEP, &GAMKEEP})
        if (status == ALLOC_OK) status = v->allocate(std::max(n, 1));
    if (status == ALLOC_OK) status = SURVIVOR.allocate(std::max(n, 1));
    if (status == ALLOC_OK) status = GAMAT.allocate(std::max(n, 1));
    if (status == ALLOC_OK) status = OLDFIXGPID.allocate(rows);
    if (status == ALLOC_OK) status = SAVEME.allocate(rows);
    if (status == ALLOC_OK) status = CASES.allocate(MAXVARS_RUN, rows);
    if (status == ALLOC_OK) status = CASEIDS.allocate(rows);
    if (status == ALLOC_OK) status = NEXTROW.allocate(n + 1);
    if (status != ALLOC_OK) {
        bool ignored = false;
        ALLERR(s.io, status, ignored, r.record.STEPNAME);
        s.io.log_window(ff("Nothing merged."));
        return false;
    }
    SAVEME.fill(true);
    EVERY.fill(true);
    return true;
}

// The cases unit by unit, each unit's in their order: a data file forms its
// groups from runs of equal ids, so the cases an earlier merge moved into a
// unit must stand with the unit's other cases to read back as one group. The
// order of the loaded cases stays as it is until a merge moves some.
void Merging::cases_by_unit() {
    const LoadedData& d = r.data;
    const int n = d.NUNITS;
    // A counting sort by unit (a case of no unit last): NEXTROW(u) becomes the
    // row of unit u's next case.
    auto unit = [&](int c) { return std::clamp<int>(d.FIXGPID(c), 1, n + 1); };
    for (int u = 1; u <= n + 1; ++u) NEXTROW(u) = 0;
    for (int c = 1; c <= d.NCASES; ++c) NEXTROW(unit(c)) += 1;
    for (int u = 1, at = 1; u <= n + 1; ++u) {
        const int count = NEXTROW(u);
        NEXTROW(u) = at;
        at += count;
    }
    for (int c = 1; c <= d.NCASES; ++c) {
        const int row = NEXTROW(unit(c))++;
        CASEIDS(row) = d.GPID(c);
        for (int k = 1; k <= d.NVARS; ++k) CASES(k, row) = d.VARS(k, c);
    }
}

// The case data and the unit data as they stand, saved before the first
// pass changes them. False, after saying so, when either cannot be saved.
bool Merging::save_first() {
    const std::string copy = free_output_name(s, case_copy_file_name(r.data.FILENAME), "the case data");
    bool failed = copy.empty();
    if (!failed) {
        cases_by_unit();
        // The cases in the layout of the data file, without a size column.
        SaveFileArgs a;
        a.FILENAME = copy;
        a.NG = r.data.NCASES;
        a.V = r.data.NVARS;
        a.GPID = CASEIDS;
        a.VARS = CASES;
        a.SAVEME = SAVEME;
        a.WITHSIZE = false;
        a.HASNAMES = r.data.HASNAMES;
        a.VARNAME = vec_ref(r.data.VARNAME);
        SAVEFILE(s.io, s.platform.files, a);
        r.IERR = a.IERR;
        failed = r.IERR;
    }
    if (!failed) {
        s.io.log_window(ff("Case data before merging saved in ", copy));
        write_aggregate_file(s, SAVEME);
        failed = r.IERR;
    }
    if (failed) {
        s.io.log_window(ff("Nothing merged: the data could not be saved first."));
        return false;
    }
    r.data.AGGCASES = copy;
    s.io.log(ff("---------------------"));
    s.io.log(ff("Attempting Collapsing"));
    s.io.log(ff("---------------------"));
    return true;
}

double Merging::threshold() const {
    const Settings& set = r.settings;
    return set.PCTRADIUS ? r.pairs.MAXDIST * set.RADIUS / 100.0 : set.RADIUS;
}

// The pairs up to the radius in the order of the sorted pair list: each pair
// of two unfitted units that may still merge in this pass is merged, up to
// the pass limit. A pair without a distance (missing, or not a number) never
// qualifies.
void Merging::scan() {
    const int n = r.data.NUNITS;
    const long long K = static_cast<long long>(n) * (n - 1) / 2;
    const long long limit = std::min<long long>(K, r.settings.NCOLLAPSE);
    pairs.begin_pass(threshold());
    int i = 0, j = 0;
    double d = 0.0;
    while (merges < limit && pairs.next(i, j, d))
        if (d != r.fixed.MISSING) examine(i, j);
}

void Merging::examine(int i, int j) {
    const Vec<bool>& fitted = r.file.DOGROUP2;
    const Vec<bool>& may = r.model.DOGROUP3;
    if (!fitted(i) && !fitted(j) && may(i) && may(j)) merge(i, j);
}

// Unit j into unit i: the sizes add up, and each unit variable becomes the
// size-weighted mean of the two (the present one when only one is present).
void Merging::merge(int i, int j) {
    LoadedData& d = r.data;
    KILLED(j) = true;
    SURVIVOR(j) = i;
    MERGED(i) = true;
    r.model.DOGROUP3(i) = false;
    r.model.DOGROUP3(j) = false;
    s.io.window_log(" Group " + fmt_int(d.GPID2(j), 4) + " has been aggregated with group " + fmt_int(d.GPID2(i), 4));
    const double size = d.GPSIZE(i) + d.GPSIZE(j);
    for (int k = 1; k <= r.file.NVAR2; ++k) {
        const double vi = d.VARS2(k, i), vj = d.VARS2(k, j);
        const bool has_i = vi != r.fixed.MISSING, has_j = vj != r.fixed.MISSING;
        if (has_i && has_j)
            d.VARS2(k, i) = (vi * d.GPSIZE(i) + vj * d.GPSIZE(j)) / size;
        else if (has_j)
            d.VARS2(k, i) = vj;
        else if (!has_i)
            d.VARS2(k, i) = MISSING_VALUE;
        d.VARS2(k, j) = MISSING_VALUE;
    }
    d.GPSIZE(i) = size;
    d.GPSIZE(j) = 0.0;
    merged = true;
    r.file.HAVECORR = false;
    r.file.HAVEDIST = false;
    merges += 1;
}

// The cases, and the design rows, of each unit merged away go to the unit
// that took it in; the cases carry that unit's id.
void Merging::move_cases() {
    LoadedData& d = r.data;
    const int n = d.NUNITS;
    auto killed = [&](int u) { return u >= 1 && u <= n && KILLED(u); };
    for (int c = 1; c <= d.NCASES; ++c) {
        const int u = d.FIXGPID(c);
        if (!killed(u)) continue;
        d.FIXGPID(c) = SURVIVOR(u);
        d.GPID(c) = d.GPID2(SURVIVOR(u));
    }
    if (!design) return;
    for (int row = 1; row <= design->NOBS; ++row)
        if (killed(design->GPLIST(row))) design->GPLIST(row) = SURVIVOR(design->GPLIST(row));
}

// Every per-unit array of units 1..n packed to the surviving units.
void Merging::compact_units(int n, int& kept) {
    LoadedData& d = r.data;
    STRIPMASKI(d.GPID2, d.GPID2, n, kept, NOTKILLED);
    int same = 0;  // the count of every other array: the same
    STRIPMASKR(d.GPSIZE, d.GPSIZE, n, same, NOTKILLED);
    STRIPMASKL(r.model.DOGROUP3, r.model.DOGROUP3, n, same, NOTKILLED);
    STRIPMASKL(r.file.DOGROUP2, r.file.DOGROUP2, n, same, NOTKILLED);
    STRIPMASKL(r.file.DOGROUP, r.file.DOGROUP, n, same, NOTKILLED);
    STRIPMASKL(MERGED, MERGED, n, same, NOTKILLED);
    if (r.slices.TIMEBYUNIT)
        STRIPMASKR(r.slices.TIME, r.slices.TIME, std::min(n, r.slices.TIME.size()), same, NOTKILLED);
    // Every row of the unit data: the coefficients a regression has just
    // written after NVAR2 go with their units too.
    DELETERCMASK(d.VARS2, d.VARS2, MAXVARS_RUN, n, MAXVARS_RUN, n, same, NOTKILLED, false);
    MatRef<double> B = r.model.BMAIN;
    DELETERCMASK(B, B, B.ld(), n, B.ld(), n, same, NOTKILLED, false);
    // The pair matrices follow through the map of surviving units, and are
    // packed once when merging ends.
    if (r.file.GAMROWS == n) {
        if (!gam_follows) {
            gam_follows = true;
            gam_units = n;
            for (int u = 1; u <= n; ++u) GAMAT(u) = pairs.at()(u);
        }
        STRIPMASKR(r.pairs.VEC_NOW, r.pairs.VEC_NOW, n, same, NOTKILLED);
        r.file.GAMROWS = kept;
    }
    pairs.keep(NOTKILLED);
    r.file.DISTROWS = kept;
}

// The units renumbered after the pass: the cases' units and the design rows'
// units, then every unit array packed. False, after saying so, when a case
// or a design row names no surviving unit.
bool Merging::compact() {
    LoadedData& d = r.data;
    const int n = d.NUNITS;
    move_cases();
    for (int u = 1; u <= n; ++u) NOTKILLED(u) = !KILLED(u);
    for (int c = 1; c <= d.NCASES; ++c) OLDFIXGPID(c) = d.FIXGPID(c);
    bool renumbered = DOCKMASKI2(d.FIXGPID, d.FIXGPID, OLDFIXGPID, d.NCASES, n, KILLED);
    if (renumbered && design)
        renumbered = DOCKMASKI2(design->GPLIST, design->GPLIST, design->GPLIST, design->NOBS, n, KILLED);
    if (!renumbered) {
        s.io.log_window(ff("Merging stopped: a case belongs to no unit."));
        return false;
    }
    int kept = n;
    compact_units(n, kept);
    d.NUNITS = kept;
    // Each merge joined two unfitted units into one.
    r.model.UNID[0] -= merges;
    if (merged) {
        any_merged = true;
        // The restore copies of the other kinds describe the units before the
        // merge; so do the correlation functions and the relation records.
        r.file.HAVEDIFF = r.record.HAVEOUT = r.record.HAVESOCIAL = false;
        r.file.HAVESINGLE = r.file.HAVEMULT = false;
        r.file.RELLOADED = false;
    }
    return true;
}

// The merged units' distances computed afresh from their merged coordinates
// (geographic distances), or else taken away so that no later pass pairs
// them by the distances of the units before the merge.
void Merging::refresh_distances() {
    const int n = r.data.NUNITS;
    const VecRef<const std::int32_t> AT = pairs.at();
    auto forget = [&] {
        for (int u = 1; u <= n; ++u)
            if (MERGED(u)) forget_distances_of(r.pairs, AT, u, n);
    };
    int lat = 0, lon = 0;
    if (r.file.DISTTYPE == DIST_GEO && r.file.HAVEGEO && unit_coordinates(r, lat, lon)) {
        PairMatrices& p = r.pairs;
        const UnitDistances units{p.DIST, p.SAVEDIST, p.DIST_DONE, AT, n, DIST_GEO, r.data.VARS2, lat, lon,
                                  r.fixed.MISSING};
        bool fresh = false;
        if (unmarked_left) {
            // Pairs left unmarked before merging are worked out with the
            // first merged units' pairs.
            forget();
            fresh = refresh_unit_distances(units, EVERY, true);
        } else {
            // Every pair of a merged unit, and its own pair unmarked.
            fresh = refresh_unit_distances(units, MERGED, false);
            if (fresh) {
                for (int u = 1; u <= n; ++u)
                    if (MERGED(u)) p.DIST_DONE(AT(u), AT(u)) = false;
            } else {
                forget();
            }
        }
        if (fresh) {
            if (unmarked_left)
                pairs.restart();
            else
                pairs.renew(MERGED, true);
            unmarked_left = false;
            p.MAXDIST = pairs.largest();
            return;
        }
    } else {
        forget();
    }
    pairs.renew(MERGED, false);
    distances_fresh = false;
    r.file.HAVEGEO = false;
}

bool Merging::pass() {
    ModelState& m = r.model;
    KILLED.fill(false);
    MERGED.fill(false);
    merges = 0;
    merged = false;
    m.PASSNO += 1;
    if (m.PASSNO == 1) {
        if (!save_first()) return false;
    } else {
        s.io.log_window(" Beginning pass number " + fmt_int_whole(m.PASSNO, 2));
    }
    if (!pairs_started) {
        pairs.start(r.pairs.DIST, r.pairs.DIST_DONE, r.data.NUNITS, threshold(), r.fixed.MISSING);
        pairs_started = true;
        unmarked_left = pairs.unmarked_at_start();
    }
    scan();
    if (!compact()) return false;
    s.io.log_window(" In pass number " + fmt_int_whole(m.PASSNO, 2) + " QUOR made " + fmt_int_whole(merges, 3) +
                    " collapsings. ");
    if (merged) refresh_distances();
    return true;
}

// The end of merging: with AUTO or a geographic kind chosen, the distances
// count as computed again when every merged unit's distances were.
void Merging::close() {
    if (!r.record.COLLAPSEAUTO && !r.file.GEOSEL) return;
    if (r.file.DISTTYPE == DIST_GEO && distances_fresh) {
        if (!r.IERR) r.file.HAVEDIST = true;
        return;
    }
    s.io.log_window(ff("This distance option not supported under COLLAPSE."));
}

void Merging::run() {
    for (;;) {
        if (!pass()) return;
        // A COLLAPSE NOW line has no design rows to fit again: its merging
        // ends with its pass.
        if (!r.record.COLLAPSEAUTO || !merged || !design) break;
        design->bucket_units();
        fitting_pass(s, *design, r.model.BMAIN, FitReport::model_step);
        if (!collapse_may_merge(r, CollapseCheck::unfitted)) break;
    }
    close();
}

// The pair matrices packed to the surviving units, in the numbering of the
// unit arrays: what the passes would have left had they packed them one by
// one (the entries outside the surviving units' block are not used).
void Merging::pack_pairs() {
    if (!pairs_started) return;
    pairs_started = false;
    const int n0 = pairs.first_units();
    if (pairs.units() == n0) return;
    PairMatrices& p = r.pairs;
    for (int u = 1; u <= n0; ++u) KEEP(u) = pairs.survives(u);
    for (Mat<double>* m : {&p.DIST, &p.SAVEDIST, &p.SAVEDIST3}) compact_pair_matrix(*m, n0, KEEP);
    compact_pair_matrix(p.DIST_DONE, n0, KEEP);
    compact_pair_matrix(p.MASK, n0, KEEP);
    if (!gam_follows) return;
    for (int u = 1; u <= gam_units; ++u) GAMKEEP(u) = pairs.survives(GAMAT(u));
    for (Mat<double>* m : {&p.GAM, &p.SAVEGAM}) compact_pair_matrix(*m, gam_units, GAMKEEP);
}

}  // namespace

bool collapse_may_merge(const Run& r, CollapseCheck check) {
    switch (check) {
        case CollapseCheck::distances: return r.file.HAVEDIST;
        case CollapseCheck::unfitted: return r.settings.COLLAPSE && r.model.UNID[0] > 1.0;
        case CollapseCheck::unit_pairs: return r.file.DISTROWS == r.data.NUNITS;
    }
    return false;
}

void say_collapse_aborted(Io& io) { io.log_window(ff("Collapsing aborted due to lack of distance info.")); }

StepResult merge_units(StepContext& s, ModelDesign* design) {
    Run& r = s.run;
    if (!collapse_may_merge(r, CollapseCheck::unit_pairs)) {
        say_collapse_aborted(s.io);
        return StepResult::ok;
    }
    // The distances and their done flags are read and rewritten by every
    // pass; a kind of distance that never needed the flags has them now.
    if (!need_pairs(s, r.pairs.DIST, r.pairs.DIST_DONE)) return StepResult::ok;
    Merging m{s, r, design};
    if (!m.allocate()) return StepResult::ok;
    try {
        m.run();
    } catch (...) {
        // Work storage that could not be had drops the line: the pair
        // matrices still follow the units merged so far.
        m.pack_pairs();
        throw;
    }
    m.pack_pairs();
    return StepResult::ok;
}

}  // namespace quor
