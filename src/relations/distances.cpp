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
    if (missing > 0) io.both(" Number of pairs with missing distance: " + fmt_int_whole(missing, 5));
}

void mark(MatRef<bool> DIST_DONE, int i, int j) {
    DIST_DONE(i, j) = true;
    DIST_DONE(j, i) = true;
}

void store(MatRef<double> DIST, int i, int j, double d) {
    DIST(i, j) = d;
    DIST(j, i) = d;
}

// Finds a coordinate column by name (silently), else asks for it. Announces a
// name found. False when the user gave up; IERR then stays set.
bool find_coordinate(Io& io, ChooserMemory& choosers, const char* name, const char* found_line, const char* kind,
                     bool which, VecRef<std::string> NAMES, int NV, bool ABBREVOK, int NABBR, int MAXLEN,
                     bool OKEMPTY, bool& LISTED, int& column, bool& IERR) {
    std::string wanted = name;
    std::int32_t status = -1;  // silent when nothing matches
    GETNAME(io, wanted, NAMES, status, column, NV, ABBREVOK, NABBR, MAXLEN, OKEMPTY, LISTED);
    if (status == 0) {
        IERR = false;
        io.log_window(found_line);
        return true;
    }
    if (!choose_variable(io, choosers, NAMES, NV, kind, which, column, IERR)) return false;
    IERR = false;
    return true;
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

// Everything DO_GEO_DIST works with, so that its steps can be told one by
// one: the coordinate columns, each unit's values, and the pairs.
struct GeoDist {
    Io& io;
    ChooserMemory& choosers;
    bool& HAVEGEO;
    MatRef<double> DIST, SAVEDIST;
    int NUNITS;
    bool SOCIALDATA;
    int DISTTYPE;
    VecRef<std::string> NAMES;
    bool& IERR;
    int& LATVAR;
    int& LONVAR;
    int NPAIRED;
    VecRef<const std::int32_t> GPID;
    MatRef<const double> VARS;
    int NV;
    bool ABBREVOK;
    int NABBR, MAXLEN;
    bool OKEMPTY;
    bool& LISTED;
    MatRef<bool> DIST_DONE;
    double XMISS;
    bool SHOWPAIRS;
    VecRef<const bool> DOGROUP;
    double& MAXDIST;

    bool geographic = DISTTYPE == 2;
    GeoPoints points{geographic};

    void run();
    bool find_coordinates();
    bool unit_values();
    bool all_pairs(int& missing);
    bool no_nan_possible() const;
    void pairs_by_columns(int& missing);
};

void GeoDist::run() {
    MAXDIST = 0.0;
    const int rows = HAVEGEO ? NUNITS : NPAIRED;
    if (!pairs_fit(io, rows, {room_of(DIST), room_of(SAVEDIST), room_of(DIST_DONE), DOGROUP.size()}, IERR)) {
        HAVEGEO = false;
        return;
    }
    if (HAVEGEO) {
        restore_both_triangles(DIST, SAVEDIST, NUNITS, false, MAXDIST);
        return;
    }
    if (SOCIALDATA) {
        io.both(" You can't use geographic for social distance data!");
        IERR = true;
        return;
    }
    int missing = 0;
    if (!find_coordinates() || !unit_values() || !all_pairs(missing)) return;
    HAVEGEO = true;
    report_missing_pairs(io, missing);
}

bool GeoDist::find_coordinates() {
    return find_coordinate(io, choosers, geographic ? "Lat" : "X",
                           geographic ? " LAT variable found..." : " X variable found...",
                           geographic ? "latitude" : "horizontal", false, NAMES, NV, ABBREVOK, NABBR, MAXLEN, OKEMPTY,
                           LISTED, LATVAR, IERR) &&
           find_coordinate(io, choosers, geographic ? "Lon" : "Y",
                           geographic ? " LON variable found..." : " Y variable found...",
                           geographic ? "longitude" : "vertical", true, NAMES, NV, ABBREVOK, NABBR, MAXLEN, OKEMPTY,
                           LISTED, LONVAR, IERR);
}

bool GeoDist::unit_values() {
    const int st = points.fill(VARS, LATVAR, LONVAR, NPAIRED, XMISS);
    if (st != ALLOC_OK) ALLERR(io, st, IERR, "Distances           ");
    return st == ALLOC_OK;
}

// Every pair of units of the groups in use, into DIST and the upper triangle
// of SAVEDIST, counting the pairs without coordinates. False after a distance
// that is not a number.
bool GeoDist::all_pairs(int& missing) {
    if (!SHOWPAIRS && no_nan_possible()) {
        pairs_by_columns(missing);
        return true;
    }
    if (SHOWPAIRS) io.log(ff("  Gp1   Gp2   Lat1   Lon1   Lat2   Lon2  Distance"));
    for (int i = 1; i < NPAIRED; ++i) {
        if (!DOGROUP(i)) continue;
        for (int j = i + 1; j <= NPAIRED; ++j) {
            if (!DOGROUP(j)) continue;
            if (!points.valid(i) || !points.valid(j)) {
                store(DIST, i, j, XMISS);
                SAVEDIST(i, j) = XMISS;
                mark(DIST_DONE, i, j);
                ++missing;
                continue;
            }
            const double d = points.distance(i, j);
            if (std::isnan(d)) {
                report_nan_pair(io, GPID, i, j, IERR);
                return false;
            }
            store(DIST, i, j, d);
            if (d > MAXDIST) MAXDIST = d;
            SAVEDIST(i, j) = d;
            if (SHOWPAIRS)
                io.log(" " + fmt_int(GPID(i), 4) + " " + fmt_int(GPID(j), 4) + fmt_fixed(points.first(i), 6, 2) + " " +
                       fmt_fixed(points.second(i), 6, 2) + " " + fmt_fixed(points.first(j), 6, 2) + " " +
                       fmt_fixed(points.second(j), 6, 2) + " " + fmt_fixed(d, 9, 2));
            mark(DIST_DONE, i, j);
        }
    }
    return true;
}

// Whether no pair can give a distance that is not a number: a great-circle
// distance never does (an arc that is not a number counts as 0), a flat one
// only from coordinates that are not finite.
bool GeoDist::no_nan_possible() const {
    if (geographic) return true;
    for (int i = 1; i <= NPAIRED; ++i)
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
    const int n = NPAIRED;
    (void)DIST(n, n);
    (void)SAVEDIST(n, n);
    (void)DIST_DONE(n, n);
    const int parts = std::max(1, std::min(work_threads(), n / 64));
    const std::vector<int> bounds = column_runs(n, parts);
    std::vector<int> missing_of(static_cast<std::size_t>(parts), 0);
    std::vector<double> largest_of(static_cast<std::size_t>(parts), 0.0);
    split_work(static_cast<std::size_t>(parts), 1, [&](int, std::size_t first_part, std::size_t last_part) {
        for (std::size_t k = first_part; k < last_part; ++k) {
            int lacking = 0;
            double largest = 0.0;
            for (int j = bounds[k]; j < bounds[k + 1]; ++j) {
                if (!DOGROUP(j)) continue;
                double* dist = DIST.col(j).data();
                double* save = SAVEDIST.col(j).data();
                bool* done = DIST_DONE.col(j).data();
                for (int i = 1; i < j; ++i) {
                    if (!DOGROUP(i)) continue;
                    double d = XMISS;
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
    mirror_upper(DIST, n, DOGROUP);
    mirror_upper(DIST_DONE, n, DOGROUP);
    for (int k = 0; k < parts; ++k) {
        missing += missing_of[static_cast<std::size_t>(k)];
        if (largest_of[static_cast<std::size_t>(k)] > MAXDIST) MAXDIST = largest_of[static_cast<std::size_t>(k)];
    }
}

}  // namespace

void DO_GEO_DIST(Io& io, ChooserMemory& choosers, bool& HAVEGEO, MatRef<double> DIST, MatRef<double> SAVEDIST,
                 int NUNITS, bool SOCIALDATA, int DISTTYPE, VecRef<std::string> NAMES, bool& IERR, int& LATVAR,
                 int& LONVAR, int NPAIRED, VecRef<const std::int32_t> GPID, MatRef<const double> VARS, int NV,
                 bool ABBREVOK, int NABBR, int MAXLEN, bool OKEMPTY, bool& LISTED, MatRef<bool> DIST_DONE, double XMISS,
                 bool SHOWPAIRS, VecRef<const bool> DOGROUP, double& MAXDIST) {
    GeoDist g{io,     choosers, HAVEGEO, DIST,      SAVEDIST, NUNITS,    SOCIALDATA, DISTTYPE, NAMES,
              IERR,   LATVAR,   LONVAR,  NPAIRED,   GPID,     VARS,      NV,         ABBREVOK, NABBR,
              MAXLEN, OKEMPTY,  LISTED,  DIST_DONE, XMISS,    SHOWPAIRS, DOGROUP,    MAXDIST};
    g.run();
}

bool refresh_unit_distances(MatRef<double> DIST, MatRef<double> SAVEDIST, MatRef<bool> DIST_DONE,
                            VecRef<const std::int32_t> AT, int NUNITS, VecRef<const bool> REDO, bool UNMARKED,
                            int DISTTYPE, MatRef<const double> VARS, int LATVAR, int LONVAR, double XMISS) {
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

void DO_DIFF_DIST(Io& io, ChooserMemory& choosers, bool& HAVEDIFF, MatRef<double> DIST, MatRef<double> SAVEDIST,
                  int NUNITS, bool SOCIALDATA, VecRef<std::string> NAMES, bool& IERR, int NPAIRED,
                  VecRef<const std::int32_t> GPID, MatRef<const double> VARS, int NV, MatRef<bool> DIST_DONE,
                  double XMISS, bool SOCIALBUILT, bool SHOWPAIRS, double& MAXDIST) {
    const int rows = HAVEDIFF ? NUNITS : NPAIRED;
    if (!pairs_fit(io, rows, {room_of(DIST), room_of(SAVEDIST), room_of(DIST_DONE)}, IERR)) {
        HAVEDIFF = false;
        return;
    }
    if (HAVEDIFF) {
        restore_both_triangles(DIST, SAVEDIST, NUNITS, true, MAXDIST);
        return;
    }
    if (SOCIALDATA && !SOCIALBUILT) {
        io.both(" You must first create groups.");
        IERR = true;
        return;
    }
    int k = 0;
    if (!choose_variable(io, choosers, NAMES, NV, "position", false, k, IERR)) return;
    IERR = false;

    MAXDIST = 0.0;
    if (SHOWPAIRS) io.log(ff(" Gp1  Gp2  pos1  pos2  distance"));
    int missing = 0;
    for (int i = 1; i < NPAIRED; ++i) {
        const double a = VARS(k, i);
        for (int j = i + 1; j <= NPAIRED; ++j) {
            const double b = VARS(k, j);
            if (a == XMISS || b == XMISS) {
                store(DIST, i, j, XMISS);
                SAVEDIST(j, i) = XMISS;
                mark(DIST_DONE, i, j);
                ++missing;
                continue;
            }
            const double d = std::fabs(a - b);
            if (std::isnan(d)) {
                report_nan_pair(io, GPID, i, j, IERR);
                return;
            }
            store(DIST, i, j, d);
            if (d > MAXDIST) MAXDIST = d;
            SAVEDIST(j, i) = d;
            if (SHOWPAIRS) io.log(ff(GPID(i), GPID(j), a, b, d));
            mark(DIST_DONE, i, j);
        }
    }
    HAVEDIFF = true;
    report_missing_pairs(io, missing);
}

void DO_OUT_DIST(Io& io, ChooserMemory& choosers, int NUNITS, bool& HAVEOUT, MatRef<double> DIST,
                 MatRef<double> SAVEDIST3, bool SOCIALDATA, int NREL, VecRef<std::string> RELVARNAME, int NRELVARS,
                 MatRef<const double> RELAT_VARS, MatRef<bool> DIST_DONE, bool& IERR,
                 VecRef<const std::int32_t> RELEGO, VecRef<const std::int32_t> RELALTER, double& MAXDIST,
                 double XMISS) {
    IERR = false;
    if (!pairs_fit(io, NUNITS, {room_of(DIST), room_of(SAVEDIST3), room_of(DIST_DONE)}, IERR)) {
        HAVEOUT = false;
        return;
    }
    if (HAVEOUT) {
        restore_both_triangles(DIST, SAVEDIST3, NUNITS, false, MAXDIST);
        return;
    }
    // Every record must name two units of the pair matrices.
    for (int r = 1; r <= NREL; ++r) {
        const int e = RELEGO(r), a = RELALTER(r);
        if (e < 1 || e > NUNITS || a < 1 || a > NUNITS) {
            ERRMESS(io, 173, IERR);
            return;
        }
    }
    if (SOCIALDATA)
        io.log_window(" What are the chances that you have external data for these recently constructed groups???");
    int k = 0;
    if (!choose_variable(io, choosers, RELVARNAME, NRELVARS, "distance", false, k, IERR)) return;

    // Pairs without a record have no distance; the diagonal is not a pair and
    // changes only for a record whose two ends are the same unit.
    MAXDIST = 0.0;
    for (int j = 1; j <= NUNITS; ++j) {
        for (int i = 1; i <= NUNITS; ++i)
            if (i != j) DIST(i, j) = XMISS;
        for (int i = 1; i <= j; ++i) SAVEDIST3(i, j) = XMISS;
    }
    for (int r = 1; r <= NREL; ++r) {
        const int e = RELEGO(r), a = RELALTER(r);
        const double v = RELAT_VARS(k, r);
        store(DIST, e, a, v);
        SAVEDIST3(e < a ? e : a, e < a ? a : e) = v;
        mark(DIST_DONE, e, a);
        if (v > MAXDIST) MAXDIST = v;
    }
    HAVEOUT = true;
}

}  // namespace quor
