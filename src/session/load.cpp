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

// The stages of the load after the reader.
struct Load {
    Session& s;
    Run& r = s.run;
    Io& io = s.io;
    // Per location variable: its column among the cases (0: not found) and in
    // the group-level data.
    std::array<int, kLocations.size()> found{};
    std::array<int, kLocations.size()> column{};

    bool number_groups();
    void unit_ids();
    void nested_units();
    void look_up_locations();
    void group_values();
    void case_units();
    bool size_pairs();
};

bool Load::number_groups() {
    r.data.NESTED = false;
    r.file.SOCIALDATA = false;
    int groups = 0;
    FIXIDS(io, r.data.GPID, r.data.NESTED, r.data.FIXGPID, r.data.NCASES, r.data.GPTOT, r.data.IDLOOKUP, r.data.GPPTR,
           groups, MAXID);
    if (groups > MAXUNITS) {
        ERRMESS(io, 138, r.IERR);
        return false;
    }
    // Every case is its own first member, whatever the grouping, so that no
    // later step reads a stale entry.
    for (int i = 1; i <= r.data.NCASES; ++i) r.data.EGO(i) = i;
    if (groups == 1) {
        // A single group id: the groups are built by the social grouping.
        r.file.SOCIALDATA = true;
        r.data.GROUPSMADE = false;
    }
    r.data.NGROUPS = groups;
    return true;
}

// The ids and sizes of the units: of the groups when the cases are nested in
// them, otherwise of the cases, each a unit of its own with a size of one.
void Load::unit_ids() {
    if (r.data.NESTED) {
        for (int g = 1; g <= MAXUNITS; ++g) {
            r.data.GPID2(g) = r.data.GPPTR(g);
            r.data.GPSIZE(g) = r.data.GPTOT(g);
        }
    } else {
        for (int i = 1; i <= r.data.NCASES && i <= MAXUNITS; ++i) {
            r.data.GPID2(i) = r.data.GPID(i);
            r.data.GPSIZE(i) = 1.0;
        }
    }
    r.data.NCUR = r.data.NCASES;
    r.data.NUNITS = r.data.NGROUPS;
}

// Cases nested in groups: each group a unit, with the location and time
// variables of its first case.
void Load::nested_units() {
    r.file.NVAR2 = 0;
    look_up_locations();
    group_values();
    r.data.NVAR2BASE = r.file.NVAR2;
    r.data.NSIZENAMES = r.file.NVAR2;
    set_group_keys(r, 1, r.file.NVAR2);
}

// The location and time variables found among the cases, each announced and
// given its group-level column.
void Load::look_up_locations() {
    for (std::size_t v = 0; v < kLocations.size(); ++v) {
        std::string name = kLocations[v].looked_up;
        bool quiet = true;
        bool listed = false;
        int index = 0;
        GETNAME(io, name, vec_ref(r.data.VARNAME), quiet, index, r.data.NVARS, r.fixed.ABBREV, r.fixed.NABBR,
                r.fixed.NAMELEN, false, listed);
        if (!quiet) found[v] = index;
    }
    for (std::size_t v = 0; v < kLocations.size(); ++v) {
        if (!found[v]) continue;
        r.file.NVAR2 += 1;
        column[v] = r.file.NVAR2;
        r.data.VAR2NAME[static_cast<std::size_t>(r.file.NVAR2 - 1)] = fixed_text(kLocations[v].group_name, NAME_LEN);
        io.log_window(ff(kLocations[v].message));
        if (kLocations[v].disttype >= 0) r.file.DISTTYPE = kLocations[v].disttype;
    }
}

// Each group's location and time are those of its first case.
void Load::group_values() {
    int g = 0;
    for (int i = 1; i <= r.data.NCASES; ++i) {
        if (i > 1 && r.data.GPID(i) == r.data.GPID(i - 1)) continue;
        g += 1;
        r.data.GPID2(g) = r.data.GPID(i);
        for (std::size_t v = 0; v < kLocations.size(); ++v)
            if (found[v]) r.data.VARS2(column[v], g) = r.data.VARS(found[v], i);
    }
}

// Cases not nested: the group-level keys are those of the cases.
void Load::case_units() {
    r.data.CAPSNAME2 = r.data.CAPSNAME;
    r.data.NVAR2BASE = r.file.NVAR2;
    r.data.NSIZENAMES = r.data.NVARS;
}

// The pair matrices hold one row and column per unit; for a single group id
// they must hold the groups the social grouping may build. None is allocated
// here: each step allocates the ones it uses.
bool Load::size_pairs() {
    int units = r.data.NUNITS;
    if (r.file.SOCIALDATA) units = std::min(r.data.NCASES, MAXUNITS);
    int status = r.pairs.set_rows(units);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return false;
    }
    return true;
}

}  // namespace

bool Session::finish_load() {
    Load load{*this};
    if (!load.number_groups()) return false;
    load.unit_ids();
    if (run.data.NESTED)
        load.nested_units();
    else
        load.case_units();
    return load.size_pairs();
}

bool Session::number_groups() {
    Load load{*this};
    if (!load.number_groups()) return false;
    load.unit_ids();
    return true;
}

bool Session::size_pair_matrices() { return Load{*this}.size_pairs(); }

void set_group_keys(Run& r, int first, int last) {
    for (int k = first; k <= last; ++k) {
        std::string& key = r.data.CAPSNAME2[static_cast<std::size_t>(k - 1)];
        const std::string& name = r.data.VAR2NAME[static_cast<std::size_t>(k - 1)];
        // The whole key: what a longer name left in it behind this one would
        // keep the column from being found by its own name.
        UPCASE(name, key, NAME_LEN);
    }
}

}  // namespace quor
