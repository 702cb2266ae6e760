// RELATE: reads a file of relations between pairs of units.
#include <algorithm>

#include "console/messages.h"
#include "files/data_reader.h"
#include "files/file_names.h"
#include "files/read_values.h"
#include "matrix/allerr.h"
#include "pipeline/aggregate_file.h"
#include "platform/number_text.h"
#include "session/handlers.h"

namespace quor {

namespace {
constexpr int kRelationVariables = 10;
}  // namespace

Flow handle_relate(Session& s) {
    Run& r = s.run;
    Io& io = s.io;
    // The structures of an earlier RELATE go first; once any is gone the old
    // relations are no longer there to be used.
    int status = ALLOC_OK;
    bool released = false;
    auto release = [&](auto& structure) {
        if (status != ALLOC_OK || !structure.allocated()) return;
        status = structure.release();
        if (status == ALLOC_OK) released = true;
    };
    release(r.relations.RELAT_VARS);
    release(r.relations.RELEGO);
    release(r.relations.RELALTER);
    release(r.relations.DIAGS);
    if (released) r.file.RELLOADED = false;
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return Flow::abandon;
    }

    const long long pairs = static_cast<long long>(r.data.NGROUPS) * r.data.NGROUPS;
    const int n = pairs < 1 ? 0 : static_cast<int>(pairs);
    status = r.relations.RELAT_VARS.allocate(kRelationVariables, n);
    if (status == ALLOC_OK) status = r.relations.RELEGO.allocate(n);
    if (status == ALLOC_OK) status = r.relations.RELALTER.allocate(n);
    // Self-pairs are kept by unit, and the reader takes no unit beyond the
    // units of the loaded file: one row per unit holds them all.
    if (status == ALLOC_OK) status = r.relations.DIAGS.allocate(std::max(r.data.NGROUPS, 1), kRelationVariables);
    if (status != ALLOC_OK) {
        ALLERR(io, status, r.IERR, r.record.STEPNAME);
        return Flow::abandon;
    }

    // A name typed, of a file that exists.
    r.relations.RELFILENAME.clear();
    FileNameArgs name = existing_data_file(r.relations.RELFILENAME, r.data.ROOTNAME, false);
    name.IERR = r.IERR;
    EXTEND(io, s.platform.files, name);
    r.relations.RELFILENAME = name.FILENAME;
    r.data.ROOTNAME = name.SHORTNAME;
    r.IERR = name.IERR;
    if (r.IERR || name.NONE) {
        io.log_window(ff("Relational Data Not Found."));
        return Flow::abandon;
    }

    // Relation records: no group ids, and unit numbers bounded by the units
    // of the loaded file.
    r.record.LAYOUT = 7;
    GetDataArgs a;
    a.DATANAME = r.relations.RELFILENAME;
    a.LAYOUT = r.record.LAYOUT;
    a.SKIPCASES = false;
    a.MAXCASES = n;
    a.MAXVARS = kRelationVariables;
    a.MAXGROUPS = r.data.NGROUPS;
    a.NVARS = r.relations.NRELVARS;
    a.IERR = r.IERR;
    a.EGO = r.relations.RELEGO;
    a.ALTER = r.relations.RELALTER;
    a.VARS = r.relations.RELAT_VARS;
    a.VARNAME = vec_ref(r.relations.RELVARNAME);
    a.CAPSNAME = vec_ref(r.relations.RELCAPSNAME);
    a.DIAGS = r.relations.DIAGS;
    GETDATA(io, s.platform.files, a);
    r.relations.NREL = a.NCASES;
    r.relations.NRELVARS = a.NVARS;
    r.IERR = a.IERR;
    r.record.LAYOUT = 6;
    // A file that gave no relation record has nothing to use: it fails like
    // a data file that gave no case.
    if (r.IERR || r.relations.NREL <= 0) {
        ERRMESS(io, a.READSTATUS == READ_ERROR ? 183 : 179, r.IERR);
        if (a.READSTATUS == READ_ERROR) report_read_error_place(io, a.PLACE);
        return Flow::abandon;
    }
    report_values_read_as_missing(io, a.NREADMISSING);
    r.file.RELLOADED = true;
    note_loaded_file(r, s.platform.files, r.relations.RELFILENAME);
    return Flow::next;
}

}  // namespace quor
