// The load of a data file after its cases are read: the groups are numbered,
// nested cases get their group-level location and time variables, and the
// pair matrices are sized by the units.
#include <algorithm>
#include <array>

#include "console/messages.h"
#include "console/text.h"
#include "console/word_matching.h"
#include "files/group_numbering.h"
#include "matrix/allerr.h"
#include "platform/number_text.h"
#include "session/session.h"

namespace quor {

namespace {

// The location and time variables of nested data, in the order of the look-ups.
struct LocationVariable {
    const char* looked_up;
    const char* group_name;
    const char* message;
    int disttype;  // DISTTYPE afterwards, or -1 for unchanged
};
constexpr std::array<LocationVariable, 6> kLocations = {{
    {"Lat", "LAT", "Found latitude variable....", DIST_GEO},
    {"X", "X", "Found X variable....", DIST_FLAT},
    {"Lon", "LON", "Found longitude variable....", DIST_GEO},
    {"Y", "Y", "Found Y variable....", DIST_FLAT},
    {"Pos", "POS", "Found position variable....", -1},
    {"Time", "Time", "Found time variable....", -1},
}};

}  // namespace

bool Session::finish_load() {
    Run& r = run;
    r.NESTED = false;
    r.SOCIALDATA = false;
    int groups = 0;
    FIXIDS(io, r.GPID, r.NESTED, r.FIXGPID, r.NCASES, r.GPTOT, r.IDLOOKUP, r.GPPTR, groups, MAXID);
    if (groups > MAXUNITS) {
        ERRMESS(io, 138, r.IERR);
        return false;
    }
    // Every case is its own first member, whatever the grouping, so that no
    // later step reads a stale entry.
    for (int i = 1; i <= r.NCASES; ++i) r.EGO(i) = i;
    if (groups == 1) {
        // A single group id: the groups are built by the social grouping.
        r.SOCIALDATA = true;
        r.GROUPSMADE = false;
    }
    r.NGROUPS = groups;

    if (r.NESTED) {
        for (int g = 1; g <= MAXUNITS; ++g) {
            r.GPID2(g) = r.GPPTR(g);
            r.GPSIZE(g) = r.GPTOT(g);
        }
        r.NVAR2 = 0;
        std::array<int, kLocations.size()> found{};
        for (std::size_t v = 0; v < kLocations.size(); ++v) {
            std::string name = kLocations[v].looked_up;
            bool quiet = true;
            bool listed = false;
            int index = 0;
            GETNAME(io, name, vec_ref(r.VARNAME), quiet, index, r.NVARS, r.ABBREV, r.NABBR, r.NAMELEN, false, listed);
            if (!quiet) found[v] = index;
        }
        std::array<int, kLocations.size()> column{};
        for (std::size_t v = 0; v < kLocations.size(); ++v) {
            if (!found[v]) continue;
            r.NVAR2 += 1;
            column[v] = r.NVAR2;
            r.VAR2NAME[static_cast<std::size_t>(r.NVAR2 - 1)] = fixed_text(kLocations[v].group_name, NAME_LEN);
            io.log_window(ff(kLocations[v].message));
            if (kLocations[v].disttype >= 0) r.DISTTYPE = kLocations[v].disttype;
        }
        // Each group's location and time are those of its first case.
        int g = 0;
        for (int i = 1; i <= r.NCASES; ++i) {
            if (i > 1 && r.GPID(i) == r.GPID(i - 1)) continue;
            g += 1;
            r.GPID2(g) = r.GPID(i);
            for (std::size_t v = 0; v < kLocations.size(); ++v)
                if (found[v]) r.VARS2(column[v], g) = r.VARS(found[v], i);
        }
        r.NVAR2BASE = r.NVAR2;
        r.NCUR = r.NCASES;
        r.NSIZENAMES = r.NVAR2;
        for (int k = 1; k <= r.NVAR2; ++k) {
            std::string& key = r.CAPSNAME2[static_cast<std::size_t>(k - 1)];
            const std::string& name = r.VAR2NAME[static_cast<std::size_t>(k - 1)];
            UPCASE(name, key, trimmed_length(name, NAME_LEN));
        }
        r.NUNITS = r.NGROUPS;
    } else {
        r.CAPSNAME2 = r.CAPSNAME;
        // Each case is a unit of its own: its id and a size of one.
        for (int i = 1; i <= r.NCASES && i <= MAXUNITS; ++i) {
            r.GPID2(i) = r.GPID(i);
            r.GPSIZE(i) = 1.0;
        }
        r.NVAR2BASE = r.NVAR2;
        r.NCUR = r.NCASES;
        r.NSIZENAMES = r.NVARS;
        r.NUNITS = r.NGROUPS;
    }

    // The pair matrices hold one row and column per unit; for a single group
    // id they must hold the groups the social grouping may build.
    int units = r.NUNITS;
    if (r.SOCIALDATA) units = std::min(r.NCASES, MAXUNITS);
    int status = r.size_pair_matrices(units);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.STEPNAME);
        return false;
    }
    return true;
}

}  // namespace quor
