// Unit merging against the straightforward method, kept here as the
// reference: every pass lists every pair of the current units, sorts the list
// with THREESORT, scans it, packs every unit array and pair matrix to the
// surviving units and works out the distances of every unmarked pair again.
// Both run on the same session of a few hundred units: many pairs at one
// distance (units that share a place), units without coordinates (missing
// distances), pairs whose distance is not a number or lies below the missing
// value, pairs left unmarked, and merged units that still cannot be fitted and
// merge again. The merges, the lines written and every unit array and pair
// matrix afterwards must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "matrix/sorts.h"
#include "pipeline/model_fits.h"
#include "pipeline/unit_merging.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "relations/compaction.h"
#include "relations/distances.h"
#include "session/session_fixture.h"

namespace quor {
namespace {

using testing::SessionOptions;
using testing::StringSession;

constexpr double kMissing = -99.0;

// The reference: one pass after another, each from the whole pair list.
struct Reference {
    StepContext& s;
    Run& r;
    ModelDesign* design;
    Vec<bool> KILLED{MAXUNITS, false}, NOTKILLED{MAXUNITS, false}, MERGED{MAXUNITS, false};
    Vec<std::int32_t> SURVIVOR{MAXUNITS, 0};
    int merges = 0;
    bool merged = false, fresh = true;

    double threshold() const {
        return r.settings.PCTRADIUS ? r.pairs.MAXDIST * r.settings.RADIUS / 100.0 : r.settings.RADIUS;
    }

    void merge(int i, int j) {
        LoadedData& d = r.data;
        KILLED(j) = true;
        SURVIVOR(j) = i;
        MERGED(i) = true;
        r.model.DOGROUP3(i) = r.model.DOGROUP3(j) = false;
        s.io.window_log(" Group " + fmt_int(d.GPID2(j), 4) + " has been aggregated with group " +
                        fmt_int(d.GPID2(i), 4));
        const double size = d.GPSIZE(i) + d.GPSIZE(j);
        for (int k = 1; k <= r.file.NVAR2; ++k) {
            const double vi = d.VARS2(k, i), vj = d.VARS2(k, j);
            const bool has_i = vi != kMissing, has_j = vj != kMissing;
            if (has_i && has_j)
                d.VARS2(k, i) = (vi * d.GPSIZE(i) + vj * d.GPSIZE(j)) / size;
            else if (has_j)
                d.VARS2(k, i) = vj;
            else if (!has_i)
                d.VARS2(k, i) = kMissing;
            d.VARS2(k, j) = kMissing;
        }
        d.GPSIZE(i) = size;
        d.GPSIZE(j) = 0.0;
        merged = true;
        r.file.HAVECORR = r.file.HAVEDIST = false;
        ++merges;
    }

    void scan() {
        const int n = r.data.NUNITS;
        const int K = n * (n - 1) / 2;
        Mat<double> LIST(3, std::max(K, 1));
        int k = 0;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                ++k;
                LIST(1, k) = i;
                LIST(2, k) = j;
                LIST(3, k) = r.pairs.DIST(i, j);
            }
        THREESORT(LIST, K);
        const double t = threshold();
        const int limit = std::min(K, r.settings.NCOLLAPSE);
        for (k = 1; k <= K && merges < limit; ++k) {
            const double d = LIST(3, k);
            if (d > t) break;
            if (d == kMissing || !(d <= t)) continue;
            const int i = static_cast<int>(LIST(1, k)), j = static_cast<int>(LIST(2, k));
            if (!r.file.DOGROUP2(i) && !r.file.DOGROUP2(j) && r.model.DOGROUP3(i) && r.model.DOGROUP3(j)) merge(i, j);
        }
    }

    void compact() {
        LoadedData& d = r.data;
        const int n = d.NUNITS;
        for (int c = 1; c <= d.NCASES; ++c)
            if (KILLED(d.FIXGPID(c))) {
                d.FIXGPID(c) = SURVIVOR(d.FIXGPID(c));
                d.GPID(c) = d.GPID2(d.FIXGPID(c));
            }
        for (int row = 1; row <= design->NOBS; ++row)
            if (KILLED(design->GPLIST(row))) design->GPLIST(row) = SURVIVOR(design->GPLIST(row));
        // below[u]: the units merged away that are numbered below u.
        std::vector<int> below(static_cast<std::size_t>(n) + 1, 0);
        for (int u = 1; u <= n; ++u) {
            NOTKILLED(u) = !KILLED(u);
            if (u > 1) below[static_cast<std::size_t>(u)] = below[static_cast<std::size_t>(u - 1)] + KILLED(u - 1);
        }
        for (int c = 1; c <= d.NCASES; ++c) d.FIXGPID(c) -= below[static_cast<std::size_t>(d.FIXGPID(c))];
        for (int row = 1; row <= design->NOBS; ++row)
            design->GPLIST(row) -= below[static_cast<std::size_t>(design->GPLIST(row))];
        int kept = 0, same = 0;
        STRIPMASKI(d.GPID2, d.GPID2, n, kept, NOTKILLED);
        STRIPMASKR(d.GPSIZE, d.GPSIZE, n, same, NOTKILLED);
        STRIPMASKL(r.model.DOGROUP3, r.model.DOGROUP3, n, same, NOTKILLED);
        STRIPMASKL(r.file.DOGROUP2, r.file.DOGROUP2, n, same, NOTKILLED);
        STRIPMASKL(r.file.DOGROUP, r.file.DOGROUP, n, same, NOTKILLED);
        STRIPMASKL(MERGED, MERGED, n, same, NOTKILLED);
        DELETERCMASK(d.VARS2, d.VARS2, MAXVARS_RUN, n, MAXVARS_RUN, n, same, NOTKILLED, false);
        MatRef<double> B = r.model.BMAIN;
        DELETERCMASK(B, B, B.ld(), n, B.ld(), n, same, NOTKILLED, false);
        for (Mat<double>* m : {&r.pairs.DIST, &r.pairs.SAVEDIST})
            keep_pair_rows_and_columns(m->ref(), n, VecRef<const bool>(NOTKILLED));
        keep_pair_rows_and_columns(r.pairs.DIST_DONE.ref(), n, VecRef<const bool>(NOTKILLED));
        r.file.DISTROWS = kept;
        d.NUNITS = kept;
        r.model.UNID[0] -= merges;
    }

    // The merged units' pairs forgotten, then every unmarked pair worked out.
    void refresh() {
        const int n = r.data.NUNITS;
        for (int u = 1; u <= n; ++u) {
            if (!MERGED(u)) continue;
            for (int v = 1; v <= n; ++v) {
                r.pairs.DIST_DONE(u, v) = r.pairs.DIST_DONE(v, u) = false;
                if (v != u) r.pairs.DIST(u, v) = r.pairs.DIST(v, u) = kMissing;
            }
        }
        int lat = 0, lon = 0;
        for (int k = r.file.NVAR2; k >= 1; --k) {
            const std::string key = trim_name(r.data.CAPSNAME2[static_cast<std::size_t>(k - 1)]);
            if (key == "LAT") lat = k;
            if (key == "LON") lon = k;
        }
        Vec<std::int32_t> at(n, 0);
        Vec<bool> every(n, true);
        for (int u = 1; u <= n; ++u) at(u) = u;
        if (r.file.DISTTYPE == DIST_GEO && r.file.HAVEGEO && lat > 0 && lon > 0 &&
            refresh_unit_distances({r.pairs.DIST, r.pairs.SAVEDIST, r.pairs.DIST_DONE, at, n, DIST_GEO, r.data.VARS2,
                                    lat, lon, kMissing},
                                   every, true)) {
            r.pairs.MAXDIST = 0.0;
            for (int i = 1; i < n; ++i)
                for (int j = i + 1; j <= n; ++j)
                    if (r.pairs.DIST(i, j) > r.pairs.MAXDIST) r.pairs.MAXDIST = r.pairs.DIST(i, j);
            return;
        }
        fresh = false;
        r.file.HAVEGEO = false;
    }

    void run() {
        r.IERR = false;
        for (;;) {
            const int n = r.data.NUNITS;
            for (int u = 1; u <= n; ++u) KILLED(u) = MERGED(u) = false;
            merges = 0;
            merged = false;
            r.model.PASSNO += 1;
            if (r.model.PASSNO > 1) s.io.log_window(" Beginning pass number " + fmt_int(r.model.PASSNO, 2));
            scan();
            compact();
            if (merged) r.file.HAVEDIFF = r.record.HAVEOUT = r.record.HAVESOCIAL = false;
            if (merged) r.file.HAVESINGLE = r.file.HAVEMULT = r.file.RELLOADED = false;
            s.io.log_window(" In pass number " + fmt_int(r.model.PASSNO, 2) + " QUOR made " + fmt_int(merges, 3) +
                            " collapsings. ");
            if (merged) refresh();
            if (!r.record.COLLAPSEAUTO || !merged) break;
            design->bucket_units();
            fitting_pass(s, *design, r.model.BMAIN, FitReport::model_step);
            if (!(r.settings.COLLAPSE && r.model.UNID[0] > 1.0)) break;
        }
        if (!r.record.COLLAPSEAUTO && !r.file.GEOSEL) return;
        if (r.file.DISTTYPE == DIST_GEO && fresh) {
            if (!r.IERR) r.file.HAVEDIST = true;
            return;
        }
        s.io.log_window(ff("This distance option not supported under COLLAPSE."));
    }
};

// 300 groups at twelve places close together (each group at place 7g mod 12,
// so that many pairs share a distance); every 23rd group has no latitude.
// Every third group has three cases with X1 = 1, 2, 3 and fits Y on X1;
// the others have two cases of one X1, 2 or 3 by the group, so that two of
// them merged fit only when their X1 differ. Two more pairs of groups of two
// cases lie far to the east and far to the west, the two of each pair near
// each other: the largest distances are theirs until they merge.
std::string groups_file() {
    std::ostringstream out;
    out << "$NVAR:  4\nGroup Lat Lon Y X1\n";
    for (int g = 1; g <= 300; ++g) {
        const int place = g * 7 % 12;
        const double lat = g % 23 == 0 ? -99.0 : 40.0 + 0.1 * (place % 4);
        const double lon = -83.0 + 0.1 * (place / 4);
        const int cases = g % 3 == 0 ? 3 : 2;
        for (int k = 1; k <= cases; ++k) {
            const int x1 = cases == 3 ? k : g % 3 + 1;
            out << g << ' ' << lat << ' ' << lon << ' ' << (1.5 * x1 + (g * 5 + k) % 7 * 0.1) << ' ' << x1 << '\n';
        }
    }
    for (const char* far : {"301 40.15 -82.03", "302 40.15 -82.0", "303 40.15 -84.0", "304 40.15 -83.97"})
        out << far << " 1 2\n" << far << " 3 2\n";
    return out.str();
}

struct Settings {
    const char* what;
    bool percent;
    double radius;
    int ncollapse;
    bool autofit;
    bool geographic;  // distances of merged units worked out (else missing)
    bool odd_pairs;   // pairs that are not a number, or unmarked
    bool below;       // pairs below the missing value, which then do not come first
};

// A session after DIST GEO and a REGRESS of Y on X1 without merging, then
// the design rows of that regression fitted again with COLLAPSE on.
struct Merged {
    StringSession t{"groups.dat\n\nGEO DIST\nREGRESS\nR\nY\nX1\n", SessionOptions{true}};
    ModelDesign design;
    std::size_t from = 0;

    void start(const Settings& c) {
        t.memory.put("groups.dat", groups_file());
        ASSERT_TRUE(t.load());
        t.line();
        t.line();
        Run& r = t.run();
        ASSERT_EQ(r.data.NUNITS, 304);
        r.settings.COLLAPSE = true;
        r.record.COLLAPSEAUTO = c.autofit;
        r.settings.PCTRADIUS = c.percent;
        r.settings.RADIUS = c.radius;
        r.settings.NCOLLAPSE = c.ncollapse;
        if (!c.geographic) r.file.HAVEGEO = false;
        for (int i = 1; i <= 280; i += 13) {
            const int j = i + 7, k = i + 11;
            if (c.odd_pairs) {
                r.pairs.DIST(i, j) = r.pairs.DIST(j, i) = std::numeric_limits<double>::quiet_NaN();
                r.pairs.DIST_DONE(i + 1, i + 2) = false;
            }
            if (c.below) r.pairs.DIST(i, k) = r.pairs.DIST(k, i) = -150.0;
        }
        ASSERT_EQ(allocate_design(r, design), ALLOC_OK);
        build_design(t.session, r.data.VARS, MAXVARS_RUN, false, design, r.IERR);
        ASSERT_FALSE(r.IERR);
        r.model.PASSNO = 0;
        fitting_pass(t.session, design, r.model.BMAIN, FitReport::model_step);
        from = t.log.size();
    }

    // The run log since the merging began, without the lines about the files
    // the first pass saves (which the reference does not write).
    std::string lines() const {
        std::istringstream in(t.log.substr(from));
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.find("saved") == std::string::npos && line.find("---------------------") == std::string::npos &&
                line.find("Attempting Collapsing") == std::string::npos)
                kept += line + "\n";
        return kept;
    }
};

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether a unit that took in another in one pass takes in one more in a
// later pass (the lines of the run log tell).
bool merges_into_merged_units(const std::string& lines) {
    std::istringstream in(lines);
    std::vector<std::string> earlier, now;
    const std::string took = " has been aggregated with group ";
    for (std::string line; std::getline(in, line);) {
        if (line.find("Beginning pass number") != std::string::npos) {
            earlier.insert(earlier.end(), now.begin(), now.end());
            now.clear();
        }
        const std::size_t at = line.find(took);
        if (at == std::string::npos) continue;
        const std::string survivor = line.substr(at + took.size());
        if (std::find(earlier.begin(), earlier.end(), survivor) != earlier.end()) return true;
        now.push_back(survivor);
    }
    return false;
}

TEST(UnitMergingReference, EveryPassAsTheWholeSortedPairListGivesIt) {
    const Settings cases[] = {
        {"the default radius", true, 5.0, 5, true, true, false, false},
        {"a wide radius", true, 40.0, 12, true, true, false, false},
        {"odd pairs", false, 3.0, 3, true, true, true, true},
        {"no distances of merged units", true, 5.0, 4, true, false, true, false},
        {"one pass", true, 30.0, 50, false, true, true, true},
    };
    for (const Settings& c : cases) {
        SCOPED_TRACE(c.what);
        Merged fast, plain;
        fast.start(c);
        plain.start(c);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(merge_units(fast.t.session, &fast.design), StepResult::ok);
        Reference{plain.t.session, plain.t.run(), &plain.design}.run();

        const std::string lines = plain.lines();
        EXPECT_EQ(fast.lines(), lines);
        // Merged units without distances never merge again.
        if (c.autofit && c.geographic) {
            EXPECT_TRUE(merges_into_merged_units(lines)) << lines;
        }
        const quor::Run &a = fast.t.run(), &b = plain.t.run();
        const int n = b.data.NUNITS;
        ASSERT_EQ(a.data.NUNITS, n);
        EXPECT_LT(n, 304);
        EXPECT_EQ(a.model.PASSNO, b.model.PASSNO);
        EXPECT_EQ(a.model.UNID[0], b.model.UNID[0]);
        EXPECT_TRUE(same_bits(a.pairs.MAXDIST, b.pairs.MAXDIST)) << a.pairs.MAXDIST << " " << b.pairs.MAXDIST;
        EXPECT_EQ(a.file.HAVEDIST, b.file.HAVEDIST);
        EXPECT_EQ(a.file.HAVEGEO, b.file.HAVEGEO);
        EXPECT_EQ(a.file.DISTROWS, b.file.DISTROWS);
        // The first entry that differs, if any.
        std::string differs;
        auto same = [&](bool equal, const char* what, int u, int v = 0) {
            if (equal || !differs.empty()) return;
            differs = std::string(what) + " " + std::to_string(u) + " " + std::to_string(v);
        };
        for (int u = 1; u <= n; ++u) {
            same(a.data.GPID2(u) == b.data.GPID2(u) && a.data.GPSIZE(u) == b.data.GPSIZE(u), "unit", u);
            same(a.file.DOGROUP2(u) == b.file.DOGROUP2(u) && a.model.DOGROUP3(u) == b.model.DOGROUP3(u), "flags", u);
            for (int k = 1; k <= MAXVARS_RUN; ++k)
                same(same_bits(a.data.VARS2(k, u), b.data.VARS2(k, u)), "VARS2", k, u);
            for (int k = 1; k <= a.model.BMAIN.ld(); ++k)
                same(same_bits(a.model.BMAIN(k, u), b.model.BMAIN(k, u)), "BMAIN", k, u);
            for (int v = 1; v <= n; ++v) {
                same(same_bits(a.pairs.DIST(u, v), b.pairs.DIST(u, v)), "DIST", u, v);
                same(same_bits(a.pairs.SAVEDIST(u, v), b.pairs.SAVEDIST(u, v)), "SAVEDIST", u, v);
                same(a.pairs.DIST_DONE(u, v) == b.pairs.DIST_DONE(u, v), "DIST_DONE", u, v);
            }
        }
        for (int k = 1; k <= b.data.NCASES; ++k)
            same(a.data.FIXGPID(k) == b.data.FIXGPID(k) && a.data.GPID(k) == b.data.GPID(k), "case", k);
        for (int row = 1; row <= plain.design.NOBS; ++row)
            same(fast.design.GPLIST(row) == plain.design.GPLIST(row), "GPLIST", row);
        EXPECT_EQ(differs, "");
    }
}

}  // namespace
}  // namespace quor
