#include "relations/distances.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/parallel.h"

#include "console/messages.h"
#include "console/word_matching.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "relations/pair_steps.h"

namespace quor {

namespace {

// The earth's radius in statute miles: 3959.873 as a 32-bit float.
constexpr double EARTH_RADIUS = static_cast<double>(3959.873f);

void report_missing_pairs(Io& io, int missing) {
    if (missing > 0) io.window_log(" Number of pairs with missing distance: " + fmt_int_whole(missing, 5));
}

void mark(MatRef<bool> DIST_DONE, int i, int j) {
    DIST_DONE(i, j) = true;
    DIST_DONE(j, i) = true;
}

void store(MatRef<double> DIST, int i, int j, double d) {
    DIST(i, j) = d;
    DIST(j, i) = d;
}

}  // namespace

namespace {

// Per unit: whether both coordinates are present, and the values the pair
// formula needs (for geographic distances the radians and the cosine and sine
// of the latitude, which are the same numbers a per-pair evaluation gives).
struct GeoPoints {
    bool geographic = true;
    Vec<double> first{}, second{}, cos_first{}, sin_first{};
    Vec<bool> valid{};

    // The values of rows 1..n of VARS; an allocation status.
    int fill(MatRef<const double> VARS, int LATVAR, int LONVAR, int n, double XMISS);
    // The distance of two units whose coordinates are present.
    double distance(int i, int j) const;
};

int GeoPoints::fill(MatRef<const double> VARS, int LATVAR, int LONVAR, int n, double XMISS) {
    for (int st : {first.allocate(n), second.allocate(n), cos_first.allocate(n), sin_first.allocate(n),
                   valid.allocate(n)})
        if (st != ALLOC_OK) return st;
    const double to_radians = geographic ? std::acos(-1.0) / 180.0 : 1.0;
    for (int i = 1; i <= n; ++i) {
        const double a = VARS(LATVAR, i), b = VARS(LONVAR, i);
        valid(i) = a != XMISS && b != XMISS;
        first(i) = geographic ? a * to_radians : a;
        second(i) = geographic ? b * to_radians : b;
        cos_first(i) = std::cos(first(i));
        sin_first(i) = std::sin(first(i));
    }
    return ALLOC_OK;
}

double GeoPoints::distance(int i, int j) const {
    if (geographic) {
        double a =
            std::acos(cos_first(i) * cos_first(j) * std::cos(second(j) - second(i)) + sin_first(i) * sin_first(j));
        if (std::isnan(a)) a = 0.0;
        return EARTH_RADIUS * a;
    }
    const double dx = first(i) - first(j), dy = second(i) - second(j);
    return std::sqrt(dx * dx + dy * dy);
}

// One coordinate DO_GEO_DIST looks for: the name it is found by silently,
// the line announcing it found, the word of the question asking for it, and
// which remembered answer the question offers.
struct Coordinate {
    const char* name;
    const char* found_line;
    const char* kind;
    bool which;
};

constexpr Coordinate LATITUDE{"Lat", " LAT variable found...", "latitude", false};
constexpr Coordinate LONGITUDE{"Lon", " LON variable found...", "longitude", true};
constexpr Coordinate HORIZONTAL{"X", " X variable found...", "horizontal", false};
constexpr Coordinate VERTICAL{"Y", " Y variable found...", "vertical", true};

// Everything DO_GEO_DIST works with, so that its steps can be told one by
// one: its arguments and each unit's values.
struct GeoDist {
    Io& io;
    ChooserMemory& choosers;
    GeoDistArgs& a;

    bool geographic = a.DISTTYPE == 2;
    GeoPoints points{geographic};

    void run();
    bool find_coordinates();
    bool find_coordinate(const Coordinate& wanted, int& column);
    bool unit_values();
    bool all_pairs(int& missing);
    bool no_nan_possible() const;
    void pairs_by_columns(int& missing);
};

void GeoDist::run() {
    a.MAXDIST = 0.0;
    const int rows = a.HAVEGEO ? a.NUNITS : a.NPAIRED;
    if (!pairs_fit(io, rows, {room_of(a.DIST), room_of(a.SAVEDIST), room_of(a.DIST_DONE), a.DOGROUP.size()},
                   a.IERR)) {
        a.HAVEGEO = false;
        return;
    }
    if (a.HAVEGEO) {
        restore_both_triangles(a.DIST, a.SAVEDIST, a.NUNITS, false, a.MAXDIST);
        return;
    }
    if (a.SOCIALDATA) {
        io.window_log(" You can't use geographic for social distance data!");
        a.IERR = true;
        return;
    }
    int missing = 0;
    if (!find_coordinates() || !unit_values() || !all_pairs(missing)) return;
    a.HAVEGEO = true;
    report_missing_pairs(io, missing);
}

bool GeoDist::find_coordinates() {
    return find_coordinate(geographic ? LATITUDE : HORIZONTAL, a.LATVAR) &&
           find_coordinate(geographic ? LONGITUDE : VERTICAL, a.LONVAR);
}

// Finds a coordinate column by name (silently), else asks for it. Announces a
// name found. False when the user gave up; IERR then stays set.
bool GeoDist::find_coordinate(const Coordinate& wanted, int& column) {
    std::string name = wanted.name;
    std::int32_t status = -1;  // silent when nothing matches
    GETNAME(io, name, a.NAMES, status, column, a.NV, a.ABBREVOK, a.NABBR, a.MAXLEN, a.OKEMPTY, a.LISTED);
    if (status == 0) {
        a.IERR = false;
        io.log_window(wanted.found_line);
        return true;
    }
    if (!choose_variable(io, choosers, a.NAMES, a.NV, wanted.kind, wanted.which, column, a.IERR)) return false;
    a.IERR = false;
    return true;
}

bool GeoDist::unit_values() {
    const int st = points.fill(a.VARS, a.LATVAR, a.LONVAR, a.NPAIRED, a.XMISS);
    if (st != ALLOC_OK) ALLERR(io, st, a.IERR, "Distances           ");
    return st == ALLOC_OK;
}

// Every pair of units of the groups in use, into DIST and the upper triangle
// of SAVEDIST, counting the pairs without coordinates. False after a distance
// that is not a number.
bool GeoDist::all_pairs(int& missing) {
    if (!a.SHOWPAIRS && no_nan_possible()) {
        pairs_by_columns(missing);
        return true;
    }
    if (a.SHOWPAIRS) io.log(ff("  Gp1   Gp2   Lat1   Lon1   Lat2   Lon2  Distance"));
    for (int i = 1; i < a.NPAIRED; ++i) {
        if (!a.DOGROUP(i)) continue;
        for (int j = i + 1; j <= a.NPAIRED; ++j) {
            if (!a.DOGROUP(j)) continue;
            if (!points.valid(i) || !points.valid(j)) {
                store(a.DIST, i, j, a.XMISS);
                a.SAVEDIST(i, j) = a.XMISS;
                mark(a.DIST_DONE, i, j);
                ++missing;
                continue;
            }
            const double d = points.distance(i, j);
            if (std::isnan(d)) {
                report_nan_pair(io, a.GPID, i, j, a.IERR);
                return false;
            }
            store(a.DIST, i, j, d);
            if (d > a.MAXDIST) a.MAXDIST = d;
            a.SAVEDIST(i, j) = d;
            if (a.SHOWPAIRS)
                io.log(" " + fmt_int(a.GPID(i), 4) + " " + fmt_int(a.GPID(j), 4) + fmt_fixed(points.first(i), 6, 2) +
                       " " + fmt_fixed(points.second(i), 6, 2) + " " + fmt_fixed(points.first(j), 6, 2) + " " +
                       fmt_fixed(points.second(j), 6, 2) + " " + fmt_fixed(d, 9, 2));
            mark(a.DIST_DONE, i, j);
        }
    }
    return true;
}

// Whether no pair can give a distance that is not a number: a great-circle
// distance never does (an arc that is not a number counts as 0), a flat one
// only from coordinates that are not finite.
bool GeoDist::no_nan_possible() const {
    if (geographic) return true;
    for (int i = 1; i <= a.NPAIRED; ++i)
        if (points.valid(i) && !(std::isfinite(points.first(i)) && std::isfinite(points.second(i)))) return false;
    return true;
}

// The pairs column by column of the upper triangle, the columns split over a
// few threads: each pair's distance is the same number whichever thread
// works it out, the largest distance and the count of pairs without
// coordinates are put together afterwards, and the lower triangles are
// mirrored from the upper ones. As no distance can fail, the pairs stored are
// those of the row-by-row walk.
void GeoDist::pairs_by_columns(int& missing) {
    const int n = a.NPAIRED;
    (void)a.DIST(n, n);
    (void)a.SAVEDIST(n, n);
    (void)a.DIST_DONE(n, n);
    const int parts = std::max(1, std::min(work_threads(), n / 64));
    const std::vector<int> bounds = column_runs(n, parts);
    std::vector<int> missing_of(static_cast<std::size_t>(parts), 0);
    std::vector<double> largest_of(static_cast<std::size_t>(parts), 0.0);
    split_work(static_cast<std::size_t>(parts), 1, [&](int, std::size_t first_part, std::size_t last_part) {
        for (std::size_t k = first_part; k < last_part; ++k) {
            int lacking = 0;
            double largest = 0.0;
            for (int j = bounds[k]; j < bounds[k + 1]; ++j) {
                if (!a.DOGROUP(j)) continue;
                double* dist = a.DIST.col(j).data();
                double* save = a.SAVEDIST.col(j).data();
                bool* done = a.DIST_DONE.col(j).data();
                for (int i = 1; i < j; ++i) {
                    if (!a.DOGROUP(i)) continue;
                    double d = a.XMISS;
                    if (!points.valid(i) || !points.valid(j)) {
                        ++lacking;
                    } else {
                        d = points.distance(i, j);
                        if (d > largest) largest = d;
                    }
                    dist[i - 1] = d;
                    save[i - 1] = d;
                    done[i - 1] = true;
                }
            }
            missing_of[k] = lacking;
            largest_of[k] = largest;
        }
    });
    mirror_upper(a.DIST, n, a.DOGROUP);
    mirror_upper(a.DIST_DONE, n, a.DOGROUP);
    for (int k = 0; k < parts; ++k) {
        missing += missing_of[static_cast<std::size_t>(k)];
        if (largest_of[static_cast<std::size_t>(k)] > a.MAXDIST) a.MAXDIST = largest_of[static_cast<std::size_t>(k)];
    }
}

}  // namespace

void DO_GEO_DIST(Io& io, ChooserMemory& choosers, GeoDistArgs& args) {
    GeoDist g{io, choosers, args};
    g.run();
}

bool refresh_unit_distances(const UnitDistances& units, VecRef<const bool> REDO, bool UNMARKED) {
    // Plain copies, not a structured binding: the work below is a lambda,
    // and clang before 16 cannot capture a binding.
    const MatRef<double> DIST = units.DIST, SAVEDIST = units.SAVEDIST;
    const MatRef<bool> DIST_DONE = units.DIST_DONE;
    const VecRef<const std::int32_t> AT = units.AT;
    const int NUNITS = units.NUNITS, DISTTYPE = units.DISTTYPE, LATVAR = units.LATVAR, LONVAR = units.LONVAR;
    const MatRef<const double> VARS = units.VARS;
    const double XMISS = units.XMISS;
    if (NUNITS < 1) return true;
    const int room = std::min({room_of(DIST), room_of(SAVEDIST), room_of(DIST_DONE)});
    if (AT(NUNITS) > room) return false;
    GeoPoints points{DISTTYPE == 2};
    if (points.fill(VARS, LATVAR, LONVAR, NUNITS, XMISS) != ALLOC_OK) return false;
    std::size_t redo = 0;
    for (int u = 1; u <= NUNITS; ++u) redo += REDO(u);
    // The partners v are shared out over a few threads when there are many
    // pairs; a pair of two units to be worked out is taken from the first, so
    // that each pair is worked out (and its entries written) once, the same
    // number on any thread.
    const std::size_t run = std::max<std::size_t>(256, (std::size_t{1} << 16) / std::max<std::size_t>(redo, 1));
    split_work(static_cast<std::size_t>(NUNITS), run, [&](int, std::size_t first, std::size_t last) {
        for (int u = 1; u <= NUNITS; ++u) {
            if (!REDO(u)) continue;
            for (int v = static_cast<int>(first) + 1; v <= static_cast<int>(last); ++v) {
                if (v == u || (v < u && REDO(v))) continue;
                const int i = std::min(u, v), j = std::max(u, v);
                const int p = AT(i), q = AT(j);
                if (UNMARKED && DIST_DONE(p, q)) continue;
                double d = XMISS;
                if (points.valid(i) && points.valid(j)) d = points.distance(i, j);
                if (std::isnan(d)) d = XMISS;
                store(DIST, p, q, d);
                SAVEDIST(p, q) = d;
                mark(DIST_DONE, p, q);
            }
        }
    });
    return true;
}

void DO_DIFF_DIST(Io& io, ChooserMemory& choosers, DiffDistArgs& a) {
    const int rows = a.HAVEDIFF ? a.NUNITS : a.NPAIRED;
    if (!pairs_fit(io, rows, {room_of(a.DIST), room_of(a.SAVEDIST), room_of(a.DIST_DONE)}, a.IERR)) {
        a.HAVEDIFF = false;
        return;
    }
    if (a.HAVEDIFF) {
        restore_both_triangles(a.DIST, a.SAVEDIST, a.NUNITS, true, a.MAXDIST);
        return;
    }
    if (a.SOCIALDATA && !a.SOCIALBUILT) {
        io.window_log(" You must first create groups.");
        a.IERR = true;
        return;
    }
    int k = 0;
    if (!choose_variable(io, choosers, a.NAMES, a.NV, "position", false, k, a.IERR)) return;
    a.IERR = false;

    a.MAXDIST = 0.0;
    if (a.SHOWPAIRS) io.log(ff(" Gp1  Gp2  pos1  pos2  distance"));
    int missing = 0;
    for (int i = 1; i < a.NPAIRED; ++i) {
        const double x = a.VARS(k, i);
        for (int j = i + 1; j <= a.NPAIRED; ++j) {
            const double y = a.VARS(k, j);
            if (x == a.XMISS || y == a.XMISS) {
                store(a.DIST, i, j, a.XMISS);
                a.SAVEDIST(j, i) = a.XMISS;
                mark(a.DIST_DONE, i, j);
                ++missing;
                continue;
            }
            const double d = std::fabs(x - y);
            if (std::isnan(d)) {
                report_nan_pair(io, a.GPID, i, j, a.IERR);
                return;
            }
            store(a.DIST, i, j, d);
            if (d > a.MAXDIST) a.MAXDIST = d;
            a.SAVEDIST(j, i) = d;
            if (a.SHOWPAIRS) io.log(ff(a.GPID(i), a.GPID(j), x, y, d));
            mark(a.DIST_DONE, i, j);
        }
    }
    a.HAVEDIFF = true;
    report_missing_pairs(io, missing);
}

void DO_OUT_DIST(Io& io, ChooserMemory& choosers, OutDistArgs& a) {
    a.IERR = false;
    if (!pairs_fit(io, a.NUNITS, {room_of(a.DIST), room_of(a.SAVEDIST3), room_of(a.DIST_DONE)}, a.IERR)) {
        a.HAVEOUT = false;
        return;
    }
    if (a.HAVEOUT) {
        restore_both_triangles(a.DIST, a.SAVEDIST3, a.NUNITS, false, a.MAXDIST);
        return;
    }
    // Every record must name two units of the pair matrices.
    for (int r = 1; r <= a.NREL; ++r) {
        const int ego = a.RELEGO(r), alter = a.RELALTER(r);
        if (ego < 1 || ego > a.NUNITS || alter < 1 || alter > a.NUNITS) {
            ERRMESS(io, 173, a.IERR);
            return;
        }
    }
    if (a.SOCIALDATA)
        io.log_window(" What are the chances that you have external data for these recently constructed groups???");
    int k = 0;
    if (!choose_variable(io, choosers, a.RELVARNAME, a.NRELVARS, "distance", false, k, a.IERR)) return;

    // Pairs without a record have no distance; the diagonal is not a pair and
    // changes only for a record whose two ends are the same unit.
    a.MAXDIST = 0.0;
    for (int j = 1; j <= a.NUNITS; ++j) {
        for (int i = 1; i <= a.NUNITS; ++i)
            if (i != j) a.DIST(i, j) = a.XMISS;
        for (int i = 1; i <= j; ++i) a.SAVEDIST3(i, j) = a.XMISS;
    }
    for (int r = 1; r <= a.NREL; ++r) {
        const int ego = a.RELEGO(r), alter = a.RELALTER(r);
        const double v = a.RELAT_VARS(k, r);
        store(a.DIST, ego, alter, v);
        a.SAVEDIST3(std::min(ego, alter), std::max(ego, alter)) = v;
        mark(a.DIST_DONE, ego, alter);
        if (v > a.MAXDIST) a.MAXDIST = v;
    }
    a.HAVEOUT = true;
}

}  // namespace quor
