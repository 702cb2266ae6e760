// RESTORE: the group-level data from the aggregate data file and the case
// data that go with it, read back as the last SAVE (or the first merging pass
// of COLLAPSE) left them: after SAVE the case data of the data file, after a
// merging pass the copy of the case data it wrote beside the data file (the
// data file itself is never written).
//
// Both files are read into data of their own first; the run changes only
// when both have been read and the aggregate file's groups are groups of the
// data file, in the data file's order. Then the case data are loaded as a
// load loads them (groups numbered, unit ids, sizes, EGO, the unit flags),
// each unit takes the saved values of its group, and the distances and
// correlations must be built again. A unit the aggregate file holds no line
// for (SAVE leaves out the units without a created value) keeps its size and
// has every other group-level value missing.
#include <algorithm>
#include <vector>

#include "console/messages.h"
#include "files/data_reader.h"
#include "files/file_names.h"
#include "files/read_values.h"
#include "matrix/allerr.h"
#include "pipeline/aggregate_file.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "session/handlers.h"

namespace quor {

namespace {

// The values an aggregate line can hold: every group-level column (the
// reader keeps three of its slots for the caller).
constexpr int kAggregateSlots = MAXVARS_RUN + 3;

// What one read of a data file gave.
struct FileRead {
    std::string name;
    int rows = 0;
    int nvars = 0;
    bool hasnames = false;
    Mat<double> values;
    std::vector<std::string> names;
    std::vector<std::string> keys;
    Vec<std::int32_t> ids;
};

// Room for `rows` rows of `slots` values; false after an allocation failure.
bool make_room(Session& s, FileRead& f, int slots, int rows) {
    int status = f.values.allocate(slots, rows);
    if (status == ALLOC_OK) status = f.ids.allocate(rows);
    if (status != ALLOC_OK) {
        ALLERR(s.io, status, s.run.IERR, s.run.record.STEPNAME);
        return false;
    }
    f.names = blank_names(slots, NAME_LEN);
    f.keys = blank_names(slots, NAME_LEN);
    return true;
}

// Reads the file f.name (layout 6, no question for the number of cases) with
// room for `rows` rows of `slots` slots. False, with the reader's failure
// reported (for a read error, the line that could not be read), when it
// failed or gave no row. After a read that succeeded it says how many values
// were read as missing.
bool read_file(Session& s, FileRead& f, int slots, int rows, int nvars) {
    if (!make_room(s, f, slots, rows)) return false;
    // Cases, without the question for their number.
    GetDataArgs a;
    a.DATANAME = f.name;
    a.LAYOUT = 6;
    a.SKIPCASES = true;
    a.MAXCASES = rows;
    a.MAXVARS = slots;
    a.MAXGROUPS = MAXUNITS;
    a.NVARS = nvars;
    a.GPID = f.ids;
    a.VARS = f.values;
    a.HASNAMES = f.hasnames;
    a.VARNAME = vec_ref(f.names);
    a.CAPSNAME = vec_ref(f.keys);
    GETDATA(s.io, s.platform.files, a);
    f.rows = a.NCASES;
    f.nvars = a.NVARS;
    f.hasnames = a.HASNAMES;
    const bool failed = a.IERR;
    if (!failed && f.rows > 0) {
        report_values_read_as_missing(s.io, a.NREADMISSING);
        return true;
    }
    bool flag = false;
    const int code = a.READSTATUS == READ_ERROR ? 183 : a.READSTATUS == READ_NO_VARIABLE_COUNT ? 184 : 179;
    ERRMESS(s.io, code, flag);
    // Which line could not be read, as a load and RELATE show it.
    if (code == 183) report_read_error_place(s.io, a.PLACE);
    return false;
}

// The name of a file that must exist, as EXTEND takes it (asked again when it
// is missing); false when the user gave up.
bool existing_name(Session& s, std::string& name, std::string& root) {
    FileNameArgs a = existing_data_file(name, root, true);
    EXTEND(s.io, s.platform.files, a);
    name = a.FILENAME;
    root = a.SHORTNAME;
    return !a.IERR && !a.NONE;
}

// The number of groups of the cases: runs of equal ids.
int groups_of(const FileRead& cases) {
    int groups = 0;
    for (int i = 1; i <= cases.rows; ++i) groups += i == 1 || cases.ids(i) != cases.ids(i - 1);
    return groups;
}

// For each group of the cases, in order, the aggregate line that holds it
// (0: none); the aggregate lines must be groups of the cases in their order.
// Empty when they are not.
std::vector<int> lines_of_groups(const FileRead& cases, const FileRead& aggregate) {
    std::vector<int> line_of;
    int p = 1;
    for (int i = 1; i <= cases.rows; ++i) {
        if (i > 1 && cases.ids(i) == cases.ids(i - 1)) continue;
        const bool held = p <= aggregate.rows && aggregate.ids(p) == cases.ids(i);
        line_of.push_back(held ? p++ : 0);
    }
    if (p <= aggregate.rows) return {};
    return line_of;
}

// The case data into the run.
void take_cases(Run& r, FileRead& cases) {
    r.data.NCASES = cases.rows;
    r.data.NVARS = cases.nvars;
    r.data.HASNAMES = cases.hasnames;
    for (int i = 1; i <= cases.rows; ++i) {
        r.data.GPID(i) = cases.ids(i);
        for (int k = 1; k <= cases.nvars; ++k) r.data.VARS(k, i) = cases.values(k, i);
    }
    for (int k = 1; k <= cases.nvars; ++k) {
        r.data.VARNAME[static_cast<std::size_t>(k - 1)] = cases.names[static_cast<std::size_t>(k - 1)];
        r.data.CAPSNAME[static_cast<std::size_t>(k - 1)] = cases.keys[static_cast<std::size_t>(k - 1)];
    }
}

// The saved group-level data into the units, by the lines of their groups.
void take_groups(Run& r, const FileRead& aggregate, const std::vector<int>& line_of) {
    const int nv = aggregate.nvars;
    for (int g = 1; g <= r.data.NUNITS; ++g) {
        const int p = line_of[static_cast<std::size_t>(g - 1)];
        for (int k = 1; k <= nv; ++k) r.data.VARS2(k, g) = p > 0 ? aggregate.values(k, p) : r.fixed.MISSING;
        // The "Size" column of a unit without a saved line is its size.
        if (p == 0 && nv >= 1) r.data.VARS2(1, g) = r.data.GPSIZE(g);
    }
    for (int k = 1; k <= nv; ++k) {
        r.data.VAR2NAME[static_cast<std::size_t>(k - 1)] = aggregate.names[static_cast<std::size_t>(k - 1)];
        r.data.CAPSNAME2[static_cast<std::size_t>(k - 1)] = aggregate.keys[static_cast<std::size_t>(k - 1)];
    }
    set_group_keys(r, 1, nv);
    r.file.NVAR2 = nv;
    // From now on only the "Size" column counts as loaded.
    r.data.NVAR2BASE = std::min(1, nv);
    r.data.NSIZENAMES = nv;
}

// Distances and correlation functions must be built again; every unit takes
// part and none has a fitted model.
void forget_pairs(Run& r) {
    r.file.HAVEDIST = r.file.HAVECORR = r.file.HAVEGEO = r.file.HAVEDIFF = false;
    r.file.HAVESINGLE = r.file.HAVEMULT = false;
    r.record.HAVEOUT = r.record.HAVESOCIAL = false;
    r.file.TIMEFLAG = false;
    r.file.DISTROWS = r.file.GAMROWS = 0;
    r.file.DOGROUP.fill(true);
    r.file.DOGROUP2.fill(false);
}

}  // namespace

Flow handle_restore(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    if (r.data.AGGNAME.empty() || r.data.AGGSOURCE != trim_name(r.data.FILENAME)) {
        io.log_window(ff("There is no saved aggregate data."));
        return Flow::abandon;
    }
    FileRead cases, aggregate;
    const bool from_data_file = r.data.AGGCASES.empty() || r.data.AGGCASES == trim_name(r.data.FILENAME);
    cases.name = from_data_file ? r.data.FILENAME : r.data.AGGCASES;
    aggregate.name = r.data.AGGNAME;
    std::string case_root, aggregate_root;
    if (!existing_name(s, cases.name, case_root) || !existing_name(s, aggregate.name, aggregate_root)) {
        io.log(ff("Error in finding original data"));
        return Flow::abandon;
    }
    io.log_window(ff("Restoring Aggregate Data...."));
    if (!read_file(s, aggregate, kAggregateSlots, MAXUNITS, r.file.NVAR2)) return Flow::abandon;
    io.log_window(ff("Restoring Individual Data...."));
    if (!read_file(s, cases, MAXVARS_RUN, MAXCASES_RUN, r.data.NVARS)) return Flow::abandon;
    if (groups_of(cases) > MAXUNITS) {
        ERRMESS(io, 138, r.IERR);
        return Flow::abandon;
    }
    const std::vector<int> line_of = lines_of_groups(cases, aggregate);
    if (line_of.empty()) {
        io.log_window(" The groups of " + aggregate.name + " are not those of " + cases.name + "; nothing restored.");
        return Flow::abandon;
    }

    const int old_groups = r.data.NGROUPS;
    take_cases(r, cases);
    if (!s.number_groups()) return Flow::abandon;
    take_groups(r, aggregate, line_of);
    forget_pairs(r);
    // Relation records name units by their place; other units are not theirs.
    if (r.data.NGROUPS != old_groups) r.file.RELLOADED = false;
    if (from_data_file) {
        r.data.FILENAME = cases.name;
        note_loaded_file(r, s.platform.files, cases.name);
    }
    r.data.AGGNAME = aggregate.name;
    r.data.AGGSOURCE = trim_name(r.data.FILENAME);
    r.data.AGGCASES = trim_name(cases.name);
    r.data.ROOTNAME = aggregate_root;
    return s.size_pair_matrices() ? Flow::next : Flow::abandon;
}

}  // namespace quor
